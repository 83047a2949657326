// How long the search, the statistics page and the wines to drink take on
// the generated cellar (10,000 purchases, or TONNELIX_BENCH_ACHATS), beside
// the engine printing the same rows, or making the same sums, from the same
// file; and how the search of every purchase and the wines to drink grow
// from a cellar of a tenth as many purchases.
#include "cavegeneree.h"
#include "cellar/achatlu.h"
#include "cellar/colonnesachat.h"
#include "cellar/cpage4.h"
#include "cellar/daboire.h"
#include "cellar/drecherche.h"
#include "commun/testmain.h"
#include "core/colorstatic.h"
#include "core/db/parcours.h"
#include "core/services/horloge.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <malloc.h>
#include <memory>

using namespace Banc;

namespace {

// Says the figures of one measure beside the engine's; gives the ratio of
// processor times (NaN when the engine's did not read).
double Dit(const char* quoi, const QList<double>& ms, const QList<double>& cpu, const QList<double>& moteur,
           const QList<double>& moteurCpu)
{
    const double rapport = Rapport(Meilleur(ms), Meilleur(moteur));
    const double rapportCpu = Rapport(Meilleur(cpu), Meilleur(moteurCpu));
    qInfo("  %s: %.1f ms (median %.1f), processor %.1f ms (median %.1f); %.2f times the engine (processor %.2f)", quoi,
          Meilleur(ms), Mediane(ms), Meilleur(cpu), Mediane(cpu), rapport, rapportCpu);
    return rapportCpu;
}

// Bytes the program holds on its heap, the large blocks mapped apart included.
qint64 Tas()
{
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

// The aim of a list's memory, in bytes a row.
constexpr double OctetsVises = 300;
// The statistics page's own aim, shown for the whole cellar.
constexpr double StatistiquesViseesMs = 100;

// The statistics' query turned into the sums a reader of the engine
// would ask for: the rows counted and their three columns summed by
// colour code. Empty when the query is not the one expected.
QString Sommes(QString sql)
{
    const QString lu = QStringLiteral("SELECT TYPEVIN.Etat, CAVE.[Nbr Achat], CAVE.[Prix Achat], CAVE.Stock FROM");
    if (!sql.startsWith(lu))
        return QString();
    sql.replace(0, lu.size(),
                QStringLiteral("SELECT TYPEVIN.Etat, count(*), SUM(CAVE.[Nbr Achat]), SUM(CAVE.[Prix Achat]), "
                               "SUM(CAVE.Stock) FROM"));
    return sql + QStringLiteral(" GROUP BY TYPEVIN.Etat");
}

// Picks an item of a criterion list by its text ("" the empty item).
bool choisit(QComboBox* cb, const QString& t)
{
    cb->setCurrentIndex(t.isEmpty() ? 0 : cb->findText(t));
    return cb->currentIndex() >= 0;
}

// From the click on "Lancer la recherche" to the list drawn: the rows read
// into the model, the columns widened, the view laid out and painted.
void cliqueRecherche(CDRecherche& dlg, QList<double>& ms, QList<double>& cpu)
{
    Mesure(
        [&] {
            QTest::mouseClick(dlg.m_BRecherche, Qt::LeftButton);
            dlg.m_Liste->viewport()->repaint();
        },
        ms, cpu);
}

} // namespace

class BenchRecherche : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_horloge.Fixe(QDateTime(QDate(2024, 6, 15), QTime(10, 30)));
        QLocale::setDefault(QLocale(QLocale::French));
        ouvreCave(NbAchats());
        qInfo("%d purchases", NbAchats());
    }

    void cleanupTestCase()
    {
        m_buts.Dit();
        m_moteur.reset();
        m_base.reset();
    }

    void recherche_data()
    {
        // clang-format off
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("debut");
        QTest::addColumn<QString>("fin");
        QTest::addColumn<QString>("plat");
        QTest::newRow("no criterion") << "" << "" << "" << "";
        QTest::newRow("a type") << "Bordeaux Rouge" << "" << "" << "";
        QTest::newRow("type and vintages") << "Bordeaux Rouge" << "1990" << "2010" << "";
        QTest::newRow("a dish") << "" << "" << "" << "Plat 7";
        // clang-format on
    }
    void recherche()
    {
        QFETCH(QString, type);
        QFETCH(QString, debut);
        QFETCH(QString, fin);
        QFETCH(QString, plat);
        CDRecherche dlg;
        QVERIFY(dlg.Initialise());
        dlg.show();
        QVERIFY(choisit(dlg.m_CbVin, type));
        QVERIFY(choisit(dlg.m_CbAnneeDebut, debut));
        QVERIFY(choisit(dlg.m_CbAnneeFin, fin));
        QVERIFY(choisit(dlg.m_CbPlats, plat));

        // The queries as the search runs them: a type's keys first, then the
        // purchases; the engine runs both and prints the rows the list shows
        // (for a dish, those whose type holds the dish's token).
        // The engine finds a dish's purchases in one query, matching its
        // token in each purchase's wine type.
        QVariantList valeurs;
        CDRecherche::Criteres c;
        c.type = type;
        c.anneeDebut = debut.toInt();
        c.anneeFin = fin.toInt();
        QString sql;
        QList<Requete> pourMoteur;
        if (!type.isEmpty())
            pourMoteur << Requete{
                QStringLiteral("SELECT [Index] FROM TYPEVIN WHERE PLIE(Type) = PLIE(?) ORDER BY [Index]"), {type}};
        if (plat.isEmpty()) {
            sql = CDRecherche::RequeteCriteres(c, &valeurs);
            pourMoteur << Requete{sql, valeurs};
        } else {
            const int cle = dlg.m_CbPlats->currentData().toInt();
            const std::optional<QString> types = CDRecherche::TypesDuPlat(cle);
            QVERIFY(types);
            sql = CDRecherche::RequetePlats();
            valeurs = {*types};
            pourMoteur << Requete{AchatLu::Requete()
                                      + QStringLiteral(" WHERE instr(TYPEVIN.RelPlats, ?) > 0 ORDER BY CAVE.[Index]"),
                                  {QStringLiteral("*%1,").arg(cle)}};
        }
        QList<double> moteur, moteurCpu;
        Mesure([&] { QVERIFY(m_moteur->Imprime(pourMoteur) >= 0); }, moteur, moteurCpu);

        QList<double> parcours, parcoursCpu;
        int lues = 0;
        Mesure(
            [&] {
                lues = 0;
                QVERIFY(ParcourtRequete(QStringLiteral("bench"), sql, valeurs,
                                        [&](const LigneLue& l) { lues += l.Entier(8) > 0; }));
            },
            parcours, parcoursCpu);
        QList<double> liste, listeCpu;
        cliqueRecherche(dlg, liste, listeCpu);
        const int trouves = dlg.m_Liste->model()->rowCount();
        QVERIFY(trouves > 0);
        // The engine printed the purchases the list shows.
        QCOMPARE(m_moteur->Imprime({pourMoteur.last()}), qint64(trouves));
        // The memory of the list: the heap with the rows listed, less the
        // heap with the list emptied (the criteria kept).
        dlg.m_Modele->Vide();
        dlg.m_Liste->viewport()->repaint();
        const qint64 avant = Tas();
        QTest::mouseClick(dlg.m_BRecherche, Qt::LeftButton);
        dlg.m_Liste->viewport()->repaint();
        const double parLigne = double(Tas() - avant) / trouves;
        qInfo("search, %s: %d rows read, %d purchases listed; the engine printing them %.2f ms (median %.2f), "
              "processor %.2f ms",
              QTest::currentDataTag(), lues, trouves, Meilleur(moteur), Mediane(moteur), Meilleur(moteurCpu));
        Dit("the query walked", parcours, parcoursCpu, moteur, moteurCpu);
        const double rapport = Dit("the search, click to list drawn", liste, listeCpu, moteur, moteurCpu);
        qInfo("  the list's memory: %.0f bytes a row (%.1f MB)", parLigne, parLigne * trouves / 1e6);
        const QString quoi = QStringLiteral("search, %1").arg(QString::fromUtf8(QTest::currentDataTag()));
        m_buts.AuPlusMs(quoi, Meilleur(liste), Meilleur(listeCpu));
        m_buts.AuPlusListe(quoi + QStringLiteral(" beside the engine (processor)"), rapport);
        m_buts.AuPlus(quoi + QStringLiteral(", memory"), parLigne, OctetsVises, QStringLiteral("bytes a row"));
        if (plat.isEmpty() && type.isEmpty())
            m_tout = Meilleur(listeCpu);
    }

    void statistiques()
    {
        CPage4 page;
        QVERIFY(page.Initialise());
        page.show();
        const int periodes = page.m_CbPeriode->count();

        // The whole recomputation the page makes each time it is shown,
        // beside the engine's own sums of the same rows by colour code.
        QVariantList valeurs;
        const QString tout = Sommes(CPage4::Requete(1, QString(), QString(), &valeurs));
        QVERIFY(!tout.isEmpty());
        QList<double> moteur, moteurCpu;
        Mesure([&] { QVERIFY(m_moteur->Imprime({{tout, valeurs}}) > 0); }, moteur, moteurCpu);
        QList<double> montre, montreCpu;
        Mesure([&] { page.OnSetActive(); }, montre, montreCpu);
        qInfo("statistics, whole cellar (page shown): the engine's sums %.2f ms (median %.2f), processor %.2f ms",
              Meilleur(moteur), Mediane(moteur), Meilleur(moteurCpu));
        const double rapport = Dit("the page", montre, montreCpu, moteur, moteurCpu);
        // Time aims hold up to 100,000 purchases, as those of every page.
        if (NbAchats() <= 100000)
            m_buts.AuPlusMs(QStringLiteral("statistics shown"), Meilleur(montre), Meilleur(montreCpu),
                            StatistiquesViseesMs);
        m_buts.AuPlus(QStringLiteral("statistics shown beside the engine's sums"), rapport, RapportVise,
                      QStringLiteral("times the engine (processor)"));

        // Every period of the list, one after the other, as many times.
        QList<Requete> requetes;
        for (int i = 1; i < periodes; ++i) {
            QVariantList v;
            requetes << Requete{Sommes(CPage4::Requete(5, page.m_CbPeriode->itemText(i).right(4), QString(), &v)), v};
        }
        constexpr int FoisAnnees = 5;
        QList<double> lot, lotCpu;
        Mesure([&] { QVERIFY(m_moteur->Imprime(requetes) >= 0); }, lot, lotCpu, FoisAnnees);
        QList<double> annees, anneesCpu;
        Mesure(
            [&] {
                for (int i = 1; i < periodes; ++i) {
                    page.m_CbPeriode->setCurrentIndex(i);
                    page.OnSelchangeCbperiode();
                }
            },
            annees, anneesCpu, FoisAnnees);
        qInfo("statistics, each of the %d years of the period list in turn: the engine's sums %.1f ms (median "
              "%.1f), processor %.1f ms; %.2f ms a year",
              periodes - 1, Meilleur(lot), Mediane(lot), Meilleur(lotCpu), Meilleur(annees) / (periodes - 1));
        const double rapportAnnees = Dit("the page, every year", annees, anneesCpu, lot, lotCpu);
        m_buts.AuPlus(QStringLiteral("statistics of every year beside the engine's sums"), rapportAnnees, RapportVise,
                      QStringLiteral("times the engine (processor)"));
        QCOMPARE(page.m_Total->text(), QString("0 bouteilles dans la cave"));
    }

    void aboire()
    {
        CPage4 page;
        QVERIFY(page.Initialise());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVariantList valeurs;
        const QString sql = CDAboire::Requete(Horloge::Aujourdhui().year(), &valeurs);
        QList<double> moteur, moteurCpu;
        qint64 imprimees = 0;
        Mesure([&] { imprimees = m_moteur->Imprime({{sql, valeurs}}); }, moteur, moteurCpu);

        // The same dialog listing nothing (in a year when no wine is due
        // yet): what the rows add to it is theirs.
        const QDateTime aujourdhui = Horloge::Maintenant();
        Horloge::Fixe(QDateTime(QDate(1900, 1, 1), QTime(12, 0)));
        const Ouvertures vide = ouvreAboire(page, 5);
        Horloge::Fixe(aujourdhui);
        QCOMPARE(vide.lignes, 0);
        const Ouvertures liste = ouvreAboire(page, NbMesures);
        QVERIFY(liste.lignes > 0);
        const int n = liste.lignes;
        QCOMPARE(imprimees, qint64(n));
        qInfo("wines to drink, %d purchases listed: the engine printing them %.2f ms (median %.2f), processor %.2f "
              "ms",
              n, Meilleur(moteur), Mediane(moteur), Meilleur(moteurCpu));
        qInfo("  first opening: %.1f ms, processor %.1f ms; %.2f times the engine (processor %.2f)", liste.premier,
              liste.premierCpu, Rapport(liste.premier, Meilleur(moteur)),
              Rapport(liste.premierCpu, Meilleur(moteurCpu)));
        const double rapport = Dit("click to list drawn", liste.ms, liste.cpu, moteur, moteurCpu);
        qInfo("  the same dialog listing nothing: %.1f ms (median %.1f), processor %.1f ms (median %.1f)",
              Meilleur(vide.ms), Mediane(vide.ms), Meilleur(vide.cpu), Mediane(vide.cpu));
        const double tas = double(liste.tas - vide.tas) / n;
        // The dialog's own first costs came with the empty list's openings.
        const double pic = double(liste.pic) / n;
        qInfo("  the list's memory, beyond the dialog's own: %.0f bytes a row on the heap (%.1f MB); the resident "
              "memory's peak up %.0f bytes a row at its first opening (%.1f MB); %.1f MB more resident once it is "
              "closed",
              tas, tas * n / 1e6, pic, pic * n / 1e6, liste.reste / 1e6);
        m_buts.AuPlusMs(QStringLiteral("wines to drink"), Meilleur(liste.ms), Meilleur(liste.cpu));
        m_buts.AuPlusListe(QStringLiteral("wines to drink beside the engine (processor)"), rapport);
        m_buts.AuPlus(QStringLiteral("wines to drink, memory"), qMax(tas, pic), OctetsVises,
                      QStringLiteral("bytes a row"));
        m_aboire = Meilleur(liste.cpu);
    }

    // The search of every purchase and the wines to drink, in a cellar of a
    // tenth as many purchases (the same first ones): ten times the rows
    // cost at most 11 times the time. Last, since it closes the cellar.
    void croissance()
    {
        if (m_tout <= 0 || m_aboire <= 0)
            QSKIP("the search of every purchase and the wines to drink were not measured");
        const int dixieme = qMax(1, NbAchats() / 10);
        ouvreCave(dixieme);
        if (QTest::currentTestFailed())
            return;
        CDRecherche dlg;
        QVERIFY(dlg.Initialise());
        dlg.show();
        QList<double> liste, listeCpu;
        cliqueRecherche(dlg, liste, listeCpu);
        QCOMPARE(dlg.m_Liste->model()->rowCount(), dixieme);
        CPage4 page;
        QVERIFY(page.Initialise());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const Ouvertures aboire = ouvreAboire(page, NbMesures);
        QVERIFY(aboire.lignes > 0);
        const double tout = Rapport(m_tout, Meilleur(listeCpu));
        const double boire = Rapport(m_aboire, Meilleur(aboire.cpu));
        qInfo("from %d to %d purchases: the search of every purchase %.1f to %.1f ms of processor (%.2f times), the "
              "wines to drink %.1f to %.1f ms (%.2f times)",
              dixieme, NbAchats(), Meilleur(listeCpu), m_tout, tout, Meilleur(aboire.cpu), m_aboire, boire);
        const QString pour = QStringLiteral(" from %1 to %2 purchases").arg(dixieme).arg(NbAchats());
        m_buts.AuPlus(QStringLiteral("growth of the search of every purchase") + pour, tout, CroissanceVisee,
                      QStringLiteral("times (processor)"));
        m_buts.AuPlus(QStringLiteral("growth of the wines to drink") + pour, boire, CroissanceVisee,
                      QStringLiteral("times (processor)"));
    }

private:
    // Openings of the wines to drink from the page's button: the first one
    // apart (it finds nothing made yet), then `fois` more; the rise of the
    // resident memory's peak at the first, the most the heap held with the
    // list drawn in the others, and the most the resident memory stayed up
    // once the dialog was closed.
    struct Ouvertures {
        double premier = 0, premierCpu = 0;
        QList<double> ms, cpu;
        int lignes = -1;
        qint64 tas = 0, pic = 0, reste = 0;
    };
    // From the click on "Liste des vins pouvant être bus ?" to the list
    // drawn: the dialog made, its rows read, its columns widened, the
    // dialog shown and its list painted. A zero timer set before the click
    // runs once the dialog's modal loop has begun; it closes the dialog.
    Ouvertures ouvreAboire(CPage4& page, int fois)
    {
        Ouvertures o;
        for (int i = 0; i <= Fois(fois); ++i) {
            const qint64 tasAvant = Tas();
            const qint64 residente = Residente();
            RemetPic();
            QElapsedTimer chrono;
            double debutCpu = 0, t = -1, c = -1;
            int essais = 0;
            std::function<void()> dessine;
            dessine = [&] {
                auto* dlg = qobject_cast<CDAboire*>(QApplication::activeModalWidget());
                if (!dlg || !dlg->isVisible()) {
                    if (++essais < 10000)
                        QTimer::singleShot(0, dessine);
                    return;
                }
                dlg->m_Liste->viewport()->repaint();
                t = chrono.nsecsElapsed() / 1e6;
                c = ProcesseurMs() - debutCpu;
                o.lignes = dlg->m_Liste->model()->rowCount();
                if (i == 0)
                    o.pic = PicResidente() - residente;
                else
                    o.tas = qMax(o.tas, Tas() - tasAvant);
                dlg->accept();
            };
            QTimer::singleShot(0, dessine);
            debutCpu = ProcesseurMs();
            chrono.start();
            QTest::mouseClick(page.m_BAboire, Qt::LeftButton);
            if (t < 0) {
                QTest::qFail("the list was not drawn", __FILE__, __LINE__);
                return o;
            }
            o.reste = qMax(o.reste, Residente() - residente);
            if (i == 0) {
                o.premier = t;
                o.premierCpu = c;
            } else {
                o.ms << t;
                o.cpu << c;
            }
        }
        return o;
    }

    // The generated cellar of `nb` purchases, in place of the one open,
    // with the engine's own connection to it.
    void ouvreCave(int nb)
    {
        m_moteur.reset();
        m_base.reset();
        m_base = std::make_unique<Fixture::BaseOuverte>(QStringLiteral("6.00"), true);
        GenereCave(nb);
        QCOMPARE(Fixture::Compte(QStringLiteral("CAVE")), nb);
        m_moteur = std::make_unique<Moteur>(m_base->Chemin());
        QVERIFY(m_moteur->Ouvert());
    }

    std::unique_ptr<Fixture::BaseOuverte> m_base;
    std::unique_ptr<Moteur> m_moteur;
    Buts m_buts;
    // Processor time of the search of every purchase and of the wines to
    // drink, at full size.
    double m_tout = 0, m_aboire = 0;
    Fixture::HorlogeFixee m_horloge;
};

TONNELIX_TEST(BenchRecherche)
#include "bench_recherche.moc"
