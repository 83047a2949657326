// How long the search, the statistics page and the wines to drink take on
// the generated cellar (10,000 purchases, or TONNELIX_BENCH_ACHATS), beside
// the time the sqlite3 command-line program takes to print the same rows,
// or the same sums, from the same file. Run by the "benchmark" target,
// never by ctest.
#include "cavegeneree.h"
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
// processor times.
double Dit(const char* quoi, const QList<double>& ms, const QList<double>& cpu, const QList<double>& moteur,
           const QList<double>& moteurCpu)
{
    const double rapport = Meilleur(ms) / qMax(Meilleur(moteur), 0.001);
    const double rapportCpu = Meilleur(cpu) / qMax(Meilleur(moteurCpu), 0.001);
    qInfo("  %s: %.1f ms (median %.1f), processor %.1f ms (median %.1f); %.2f times sqlite3 (processor %.2f)", quoi,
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

} // namespace

class BenchRecherche : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_horloge.Fixe(QDateTime(QDate(2024, 6, 15), QTime(10, 30)));
        QLocale::setDefault(QLocale(QLocale::French));
        m_base = std::make_unique<Fixture::BaseOuverte>(QStringLiteral("6.00"), true);
        GenereCave();
        QCOMPARE(Fixture::Compte(QStringLiteral("CAVE")), NbAchats());
        qInfo("%d purchases", NbAchats());
    }

    void cleanupTestCase()
    {
        if (!m_audela.isEmpty())
            qWarning("beyond the aims: %s", qPrintable(m_audela.join(QStringLiteral(", "))));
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
        const auto choisit = [](QComboBox* cb, const QString& t) {
            cb->setCurrentIndex(t.isEmpty() ? 0 : cb->findText(t));
            return cb->currentIndex() >= 0;
        };
        QVERIFY(choisit(dlg.m_CbVin, type));
        QVERIFY(choisit(dlg.m_CbAnneeDebut, debut));
        QVERIFY(choisit(dlg.m_CbAnneeFin, fin));
        QVERIFY(choisit(dlg.m_CbPlats, plat));

        // The queries as the search runs them: a type's keys first, then the
        // purchases; sqlite3 runs both and prints the rows the list shows
        // (for a dish, those whose type holds the dish's token).
        QVariantList valeurs;
        CDRecherche::Criteres c;
        c.type = type;
        c.anneeDebut = debut.toInt();
        c.anneeFin = fin.toInt();
        const QString sql = plat.isEmpty() ? CDRecherche::RequeteCriteres(c, &valeurs) : CDRecherche::RequetePlats();
        QStringList pourSqlite3;
        if (!type.isEmpty())
            pourSqlite3 << SansParametres(
                QStringLiteral("SELECT [Index] FROM TYPEVIN WHERE PLIE(Type) = PLIE(?) ORDER BY [Index]"), {type});
        if (plat.isEmpty()) {
            pourSqlite3 << SansParametres(sql, valeurs);
        } else {
            QString filtre = sql;
            const QString jeton = QStringLiteral("*%1,").arg(dlg.m_CbPlats->currentData().toInt());
            filtre.replace(QStringLiteral(" ORDER BY"),
                           QStringLiteral(" WHERE instr(TYPEVIN.RelPlats, '%1') > 0 ORDER BY").arg(jeton));
            QVERIFY(filtre != sql);
            pourSqlite3 << filtre;
        }

        QList<double> m, mCpu;
        if (!Sqlite3(m_base->Chemin(), pourSqlite3, NbMesures, m, mCpu))
            QSKIP("the sqlite3 program is not installed");
        const QList<double> moteur = ParLot(m, int(pourSqlite3.size()));
        const QList<double> moteurCpu = ParLot(mCpu, int(pourSqlite3.size()));
        QList<double> parcours, parcoursCpu;
        int lues = 0;
        Mesure(
            [&] {
                lues = 0;
                QVERIFY(ParcourtRequete(QStringLiteral("bench"), sql, valeurs,
                                        [&](const LigneLue& l) { lues += l.Entier(8) > 0; }));
            },
            parcours, parcoursCpu);
        // From the click on "Lancer la recherche" to the list drawn: the
        // rows read into the model, the columns widened, the view laid out
        // and painted.
        QList<double> liste, listeCpu;
        Mesure(
            [&] {
                QTest::mouseClick(dlg.m_BRecherche, Qt::LeftButton);
                dlg.m_Liste->viewport()->repaint();
            },
            liste, listeCpu);
        const int trouves = dlg.m_Liste->model()->rowCount();
        QVERIFY(trouves > 0);
        // The memory of the list: the heap with the rows listed, less the
        // heap with the list emptied (the criteria kept).
        dlg.m_Modele->Vide();
        dlg.m_Liste->viewport()->repaint();
        const qint64 avant = Tas();
        QTest::mouseClick(dlg.m_BRecherche, Qt::LeftButton);
        dlg.m_Liste->viewport()->repaint();
        const double parLigne = double(Tas() - avant) / trouves;
        qInfo("search, %s: %d rows read, %d purchases listed; sqlite3 printing them %.1f ms (median %.1f), processor "
              "%.1f ms",
              QTest::currentDataTag(), lues, trouves, Meilleur(moteur), Mediane(moteur), Meilleur(moteurCpu));
        Dit("the query walked", parcours, parcoursCpu, moteur, moteurCpu);
        const double rapport = Dit("the search, click to list drawn", liste, listeCpu, moteur, moteurCpu);
        qInfo("  the list's memory: %.0f bytes a row (%.1f MB)", parLigne, parLigne * trouves / 1e6);
        if (rapport > RapportVise)
            m_audela
                << QStringLiteral("search %1 %2 times sqlite3").arg(QTest::currentDataTag()).arg(rapport, 0, 'f', 2);
        if (parLigne > OctetsVises)
            m_audela
                << QStringLiteral("search %1 %2 bytes a row").arg(QTest::currentDataTag()).arg(parLigne, 0, 'f', 0);
        // The list is drawn within 200 ms up to 10,000 purchases, within 1 s
        // beyond.
        if (Meilleur(liste) > (NbAchats() <= 10000 ? 200 : 1000))
            m_audela << QStringLiteral("search %1 %2 ms").arg(QTest::currentDataTag()).arg(Meilleur(liste), 0, 'f', 1);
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
        const QString tout = Sommes(SansParametres(CPage4::Requete(1, QString(), QString(), &valeurs), valeurs));
        QVERIFY(!tout.isEmpty());
        QList<double> moteur, moteurCpu;
        if (!Sqlite3(m_base->Chemin(), {tout}, NbMesures, moteur, moteurCpu))
            QSKIP("the sqlite3 program is not installed");
        QList<double> montre, montreCpu;
        Mesure([&] { page.OnSetActive(); }, montre, montreCpu);
        qInfo("statistics, whole cellar (page shown): sqlite3's sums %.1f ms (median %.1f), processor %.1f ms",
              Meilleur(moteur), Mediane(moteur), Meilleur(moteurCpu));
        const double rapport = Dit("the page", montre, montreCpu, moteur, moteurCpu);
        if (rapport > RapportVise)
            m_audela << QStringLiteral("statistics shown %1 times sqlite3").arg(rapport, 0, 'f', 2);
        if (Meilleur(montre) > 100)
            m_audela << QStringLiteral("statistics shown %1 ms").arg(Meilleur(montre), 0, 'f', 1);

        // Every period of the list, one after the other, as many times.
        QStringList requetes;
        for (int i = 1; i < periodes; ++i) {
            QVariantList v;
            requetes << Sommes(
                SansParametres(CPage4::Requete(5, page.m_CbPeriode->itemText(i).right(4), QString(), &v), v));
        }
        constexpr int Fois = 5;
        QList<double> m, mCpu;
        QVERIFY(Sqlite3(m_base->Chemin(), requetes, Fois, m, mCpu));
        const QList<double> lot = ParLot(m, int(requetes.size()));
        const QList<double> lotCpu = ParLot(mCpu, int(requetes.size()));
        QList<double> annees, anneesCpu;
        Mesure(
            [&] {
                for (int i = 1; i < periodes; ++i) {
                    page.m_CbPeriode->setCurrentIndex(i);
                    page.OnSelchangeCbperiode();
                }
            },
            annees, anneesCpu, Fois);
        qInfo("statistics, each of the %d years of the period list in turn: sqlite3's sums %.1f ms (median %.1f), "
              "processor %.1f ms; %.2f ms a year",
              periodes - 1, Meilleur(lot), Mediane(lot), Meilleur(lotCpu), Meilleur(annees) / (periodes - 1));
        const double rapportAnnees = Dit("the page, every year", annees, anneesCpu, lot, lotCpu);
        if (rapportAnnees > RapportVise)
            m_audela << QStringLiteral("statistics every year %1 times sqlite3").arg(rapportAnnees, 0, 'f', 2);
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
        if (!Sqlite3(m_base->Chemin(), {SansParametres(sql, valeurs)}, NbMesures, moteur, moteurCpu))
            QSKIP("the sqlite3 program is not installed");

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
        qInfo("wines to drink, %d purchases listed: sqlite3 printing them %.1f ms (median %.1f), processor %.1f ms", n,
              Meilleur(moteur), Mediane(moteur), Meilleur(moteurCpu));
        qInfo("  first opening: %.1f ms, processor %.1f ms; %.2f times sqlite3 (processor %.2f)", liste.premier,
              liste.premierCpu, liste.premier / qMax(Meilleur(moteur), 0.001),
              liste.premierCpu / qMax(Meilleur(moteurCpu), 0.001));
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
        if (rapport > RapportVise)
            m_audela << QStringLiteral("wines to drink %1 times sqlite3").arg(rapport, 0, 'f', 2);
        if (qMax(tas, pic) > OctetsVises)
            m_audela << QStringLiteral("wines to drink %1 bytes a row").arg(qMax(tas, pic), 0, 'f', 0);
        if (Meilleur(liste.ms) > (NbAchats() <= 10000 ? 200 : 1000))
            m_audela << QStringLiteral("wines to drink %1 ms").arg(Meilleur(liste.ms), 0, 'f', 1);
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
        for (int i = 0; i <= fois; ++i) {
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

    std::unique_ptr<Fixture::BaseOuverte> m_base;
    QStringList m_audela;
    Fixture::HorlogeFixee m_horloge;
};

TONNELIX_TEST(BenchRecherche)
#include "bench_recherche.moc"
