// How long the search and the statistics page take on the generated cellar
// (10,000 purchases, or TONNELIX_BENCH_ACHATS), beside the time the sqlite3
// command-line program takes to print the same rows, or the same sums, from
// the same file. Run by the "benchmark" target, never by ctest.
#include "cavegeneree.h"
#include "cellar/cpage4.h"
#include "cellar/colonnesachat.h"
#include "cellar/drecherche.h"
#include "commun/testmain.h"
#include "core/colorstatic.h"
#include "core/db/horloge.h"
#include "core/db/parcours.h"

#include <QComboBox>
#include <QPushButton>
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

// The aim of the search list's memory, in bytes a row.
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
        Horloge::Fixe(QDateTime(QDate(2024, 6, 15), QTime(10, 30)));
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
        Horloge::Fixe(QDateTime());
    }

    void recherche_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("debut");
        QTest::addColumn<QString>("fin");
        QTest::addColumn<QString>("plat");
        QTest::newRow("no criterion") << "" << "" << "" << "";
        QTest::newRow("a type") << "Bordeaux Rouge" << "" << "" << "";
        QTest::newRow("type and vintages") << "Bordeaux Rouge" << "1990" << "2010" << "";
        QTest::newRow("a dish") << "" << "" << "" << "Plat 7";
    }
    void recherche()
    {
        QFETCH(QString, type);
        QFETCH(QString, debut);
        QFETCH(QString, fin);
        QFETCH(QString, plat);
        CDRecherche dlg;
        QVERIFY(dlg.OnInitDialog());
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
            pourSqlite3 << SansParametres(QStringLiteral("SELECT [Index] FROM TYPEVIN WHERE PLIE(Type) = PLIE(?) ORDER BY [Index]"),
                                          {type});
        if (plat.isEmpty()) {
            pourSqlite3 << SansParametres(sql, valeurs);
        } else {
            QString filtre = sql;
            const QString jeton = QStringLiteral("*%1,").arg(dlg.m_CbPlats->currentData().toInt());
            filtre.replace(QStringLiteral(" ORDER BY"), QStringLiteral(" WHERE instr(TYPEVIN.RelPlats, '%1') > 0 ORDER BY").arg(jeton));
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
                QVERIFY(ParcourtRequete(QStringLiteral("bench"), sql, valeurs, [&](const LigneLue& l) {
                    lues += l.Entier(8) > 0;
                }));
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
            m_audela << QStringLiteral("search %1 %2 times sqlite3").arg(QTest::currentDataTag()).arg(rapport, 0, 'f', 2);
        if (parLigne > OctetsVises)
            m_audela << QStringLiteral("search %1 %2 bytes a row").arg(QTest::currentDataTag()).arg(parLigne, 0, 'f', 0);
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
            requetes << Sommes(SansParametres(CPage4::Requete(5, page.m_CbPeriode->itemText(i).right(4), QString(), &v), v));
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

private:
    std::unique_ptr<Fixture::BaseOuverte> m_base;
    QStringList m_audela;
};

TONNELIX_TEST(BenchRecherche)
#include "bench_recherche.moc"
