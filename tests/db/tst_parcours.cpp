// The forward walk over the rows of a read-only query.
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/db/parcours.h"

#include <stdexcept>

namespace {
const QString Label = QStringLiteral("CTonnelixView::OnInitDialog");
}

class TestParcours : public QObject {
    Q_OBJECT
private slots:
    void init() { Fixture::EffaceReglages(); }

    void lignesDansLOrdreValeursLiees()
    {
        Fixture::BaseOuverte b;
        for (const char* nom : {"Premier Cru", "Grand Cru", "Cru Bourgeois"})
            g_pAccesBase->Execute("INSERT INTO CRUS (Nom) VALUES (?)", {nom});
        Fixture::Repondeur r;
        QStringList noms;
        QList<bool> nuls;
        QCOMPARE(ParcourtRequete(Label, "SELECT Nom, NULL FROM CRUS WHERE Nom LIKE ? ORDER BY rowid", {"%Cru"},
                                 [&](const LigneLue& l) {
                                     noms << l.Texte(0);
                                     nuls << l.EstNul(1);
                                 }),
                 1);
        QCOMPARE(noms, (QStringList{"Premier Cru", "Grand Cru"}));
        QCOMPARE(nuls, (QList<bool>{true, true}));
        QVERIFY(r.boites.isEmpty());
    }

    // Nothing to run, or a read that fails part-way: the caller's box, 0.
    void echecMontreLeLabel_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("lignes");
        QTest::newRow("colonne inconnue") << "SELECT Inconnue FROM CRUS" << 0;
        QTest::newRow("écriture refusée") << "DELETE FROM CRUS" << 0;
        QTest::newRow("échec en cours de lecture")
            << "SELECT CASE WHEN column1 < 3 THEN column1 ELSE abs(-9223372036854775807 - 1) END "
               "FROM (VALUES (1), (2), (3))"
            << 2;
    }
    void echecMontreLeLabel()
    {
        QFETCH(QString, sql);
        QFETCH(int, lignes);
        Fixture::BaseOuverte b;
        g_pAccesBase->Execute("INSERT INTO CRUS (Nom) VALUES ('Grand Cru')");
        Fixture::Repondeur r;
        int vues = 0;
        QCOMPARE(ParcourtRequete(Label, sql, {}, [&](const LigneLue&) { ++vues; }), 0);
        QCOMPARE(vues, lignes);
        QCOMPARE(r.boites.size(), 1);
        QCOMPARE(r.boites[0].texte, "\n" + Label);
        QCOMPARE(r.boites[0].titre, QString());
        QCOMPARE(r.boites[0].icone, QMessageBox::Warning);
        QCOMPARE(Fixture::Compte("CRUS"), 1);
    }

    void gestionnaireQuiLanceNeLaissePasLaLectureOuverte()
    {
        Fixture::BaseOuverte b;
        g_pAccesBase->Execute("INSERT INTO CRUS (Nom) VALUES ('Grand Cru')");
        g_pAccesBase->Execute("INSERT INTO CRUS (Nom) VALUES ('Premier Cru')");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 ParcourtRequete(Label, "SELECT Nom FROM CRUS", {},
                                                 [](const LigneLue&) { throw std::runtime_error("arrêt"); }));
        // A table with a read still running on it cannot be dropped.
        g_pAccesBase->Execute("DROP TABLE CRUS");
        QVERIFY(!g_pAccesBase->TableExiste("CRUS"));
    }
};

TONNELIX_TEST(TestParcours)
#include "tst_parcours.moc"
