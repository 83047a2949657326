// The in-memory vintage table built from ANNEES.
#include "commun/appli.h"
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/tableannees.h"
#include "core/vuecave.h"

namespace {
void ajouteAnnee(const QString& annee, const QStringList& cotes)
{
    g_pAccesBase->Execute("INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', ?)", {annee});
    for (int i = 0; i < cotes.size(); ++i)
        g_pAccesBase->Execute("INSERT INTO ANNEES (Type, Cote) VALUES (?, ?)",
                              {i < NbRegionsAnnees ? RegionsAnnees[i] : "??", cotes[i]});
}
} // namespace

class TestTableAnnees : public QObject {
    Q_OBJECT
private slots:
    // Frees the global table after each test so that counts never build up from one test to the
    // next.
    void cleanup() { LibereTableAnnees(); }

    void deuxAnnees()
    {
        Fixture::BaseOuverte b;
        // Two full groups of nine make 18 records: index 8 is the ninth region of the first year,
        // and index 9 starts the second year.
        ajouteAnnee("2009", {"19", "19", "18", "17", "16", "16", "17", "18", "16"});
        ajouteAnnee("2010", {"19", "17", "18", "18", "18", "13", "17", "19", ""});
        QVERIFY(RempliTableAnnees());
        QCOMPARE(g_NbEnrAnnees, 18);
        QCOMPARE(int(g_TableAnnees.size()), 18);
        QCOMPARE(g_TableAnnees[0].region, QString("BR"));
        QCOMPARE(g_TableAnnees[8].region, QString("Alsace"));
        QCOMPARE(g_TableAnnees[8].cote, QString("16")); // the Alsace rating of the first year
        QCOMPARE(g_TableAnnees[9].annee, QString("2010"));
        QCOMPARE(g_TableAnnees[17].cote, QString("")); // a region without rating
        const EnrAnnee* e = PremierEnrAnnee("2010");
        // PremierEnrAnnee returns a pointer into g_TableAnnees, so e[6] is the seventh region of
        // that year and no copy is made.
        QVERIFY(e == &g_TableAnnees[9]);
        QCOMPARE(e[6].cote, QString("17")); // Loire
        QVERIFY(!PremierEnrAnnee("1999"));
    }

    // Rows typed 'XX' still get their region from their position: the third row, index 2, takes
    // the third region and rating 10 + 2 = 12.
    void regionParPositionPasParTexte()
    {
        Fixture::BaseOuverte b;
        g_pAccesBase->Execute("INSERT INTO ANNEES (Type, Cote) VALUES ('Tonnelix', '2005')");
        for (int i = 0; i < 9; ++i)
            g_pAccesBase->Execute("INSERT INTO ANNEES (Type, Cote) VALUES ('XX', ?)", {QString::number(10 + i)});
        QVERIFY(RempliTableAnnees());
        QCOMPARE(g_TableAnnees[2].region, QString("BoR"));
        QCOMPARE(g_TableAnnees[2].cote, QString("12"));
    }

    // A last year with only three ratings is dropped: the count stays at the first year's 9 and
    // the short year is not found.
    void groupeIncompletEnFin()
    {
        Fixture::BaseOuverte b;
        ajouteAnnee("2001", {"16", "20", "14", "17", "14", "", "13", "18", "16"});
        ajouteAnnee("2002", {"14", "15", "18"});
        QVERIFY(RempliTableAnnees());
        QCOMPARE(g_NbEnrAnnees, 9);
        QVERIFY(!PremierEnrAnnee("2002"));
    }

    // A year cut short by the next year row: left out, and the next year's
    // row is neither taken for a rating nor lost.
    void groupeIncompletAuMilieu()
    {
        Fixture::BaseOuverte b;
        ajouteAnnee("2001", {"16", "20", "14", "17"});
        ajouteAnnee("2002", {"14", "15", "18", "12", "13", "11", "10", "9", "8"});
        QVERIFY(RempliTableAnnees());
        // Only 2002 counts: its nine records fill indexes 0 to 8, while AnneesStockees still lists
        // both year rows.
        QCOMPARE(g_NbEnrAnnees, 9);
        QVERIFY(!PremierEnrAnnee("2001"));
        const EnrAnnee* e = PremierEnrAnnee("2002");
        QVERIFY(e == &g_TableAnnees[0]);
        QCOMPARE(e[0].cote, QString("14"));
        QCOMPARE(e[8].cote, QString("8"));
        QList<int> annees;
        QVERIFY(AnneesStockees("test", annees));
        QCOMPARE(annees, (QList<int>{2001, 2002}));
    }

    // An empty ANNEES still succeeds and leaves zero records and an empty table.
    void videPuisEchecGardeLAncienne()
    {
        Fixture::BaseOuverte b;
        QVERIFY(RempliTableAnnees());
        QCOMPARE(g_NbEnrAnnees, 0);
        QVERIFY(g_TableAnnees.empty());

        ajouteAnnee("2015", {"18", "18", "19", "16", "16", "16", "18", "18", "18"});
        QVERIFY(RempliTableAnnees());
        QCOMPARE(g_NbEnrAnnees, 9);
        // A rebuild that cannot read the table keeps the old one.
        g_pAccesBase->Execute("DROP TABLE ANNEES");
        // Catches the message box the failed rebuild shows; exactly one is expected, and its text
        // names the view method.
        Fixture::Repondeur r;
        QVERIFY(!RempliTableAnnees());
        QCOMPARE(g_NbEnrAnnees, 9);
        QCOMPARE(r.boites.size(), 1);
        QCOMPARE(r.boites[0].texte, QString("\nCTonnelixView::OnRempliTableAnnees"));
    }

    // A year longer than four characters is cut to four, while a four-character rating is kept
    // whole.
    void textesTropLongsCoupes()
    {
        Fixture::BaseOuverte b;
        ajouteAnnee("20155", {"1800", "18", "19", "16", "16", "16", "18", "18", "18"});
        QVERIFY(RempliTableAnnees());
        QCOMPARE(g_TableAnnees[0].annee, QString("2015"));
        QCOMPARE(g_TableAnnees[0].cote, QString("1800"));
    }

    // Inside the scope the started program's view fills the table; leaving the scope frees it,
    // which the two final checks prove.
    void faiteParLaVueLibereeAvecElle()
    {
        {
            Fixture::Appli a;
            QVERIFY(a.Demarre());
            // Each year row brings nine records, so the table holds nine times the number of year
            // rows.
            const int annees = Fixture::Valeur("SELECT count(*) FROM ANNEES WHERE Type = 'Tonnelix'").toInt();
            QVERIFY(annees > 0);
            QCOMPARE(g_NbEnrAnnees, 9 * annees);
            QCOMPARE(int(g_TableAnnees.size()), g_NbEnrAnnees);
            // A rebuild through the view after a change sees the new year.
            ajouteAnnee("2031", {"12", "13", "14", "15", "16", "17", "18", "19", "20"});
            g_CView->OnRempliTableAnnees();
            QCOMPARE(g_NbEnrAnnees, 9 * (annees + 1));
            QCOMPARE(PremierEnrAnnee("2031")[8].cote, QString("20"));
        }
        QCOMPARE(g_NbEnrAnnees, 0);
        QVERIFY(g_TableAnnees.empty());
    }

    void departComplet()
    {
        // The database opened this way must give whole groups of nine only, with 2010 among them.
        Fixture::BaseOuverte b("6.00", true);
        QVERIFY(RempliTableAnnees());
        QCOMPARE(g_NbEnrAnnees % 9, 0);
        QVERIFY(PremierEnrAnnee("2010"));
    }
};

TONNELIX_TEST(TestTableAnnees)
#include "tst_tableannees.moc"
