// The forward walk over the rows of a read-only query.
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/db/parcours.h"

#include <stdexcept>

namespace {
// Every walk below passes this label, and a failing walk's box text is checked as a newline
// followed by it.
const QString Label = QStringLiteral("CTonnelixView::OnInitDialog");
}

// Each test opens its own base through Fixture::BaseOuverte and, where boxes matter, a
// Fixture::Repondeur whose boites list holds each box the walk raised, with its text, title and
// icon.
class TestParcours : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this before every test function, data rows included, so settings left by one
    // test do not reach the next.
    void init() { Fixture::EffaceReglages(); }

    void lignesDansLOrdreValeursLiees()
    {
        Fixture::BaseOuverte b;
        // Of these three names the pattern '%Cru' matches only the two ending in "Cru", so "Cru
        // Bourgeois" is never handed to the handler.
        for (const char* nom : {"Premier Cru", "Grand Cru", "Cru Bourgeois"})
            g_pAccesBase->Execute("INSERT INTO CRUS (Nom) VALUES (?)", {nom});
        Fixture::Repondeur r;
        QStringList noms;
        QList<bool> nuls;
        // The second column is a literal NULL, so EstNul(1) is true on each row; a walk that
        // reaches its end returns 1.
        QCOMPARE(ParcourtRequete(Label, "SELECT Nom, NULL FROM CRUS WHERE Nom LIKE ? ORDER BY rowid", {"%Cru"},
                                 [&](const LigneLue& l) {
                                     noms << l.Texte(0);
                                     nuls << l.EstNul(1);
                                 }),
                 1);
        QCOMPARE(noms, (QStringList{"Premier Cru", "Grand Cru"}));
        QCOMPARE(nuls, (QList<bool>{true, true}));
        // A successful walk raises no box.
        QVERIFY(r.boites.isEmpty());
    }

    // Nothing to run, or a read that fails part-way: the caller's box, 0.
    void echecMontreLeLabel_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("lignes");
        // The unknown column fails before any row, so the handler runs 0 times.
        QTest::newRow("colonne inconnue") << "SELECT Inconnue FROM CRUS" << 0;
        // The DELETE is refused and deletes nothing, which the count of 1 at the end confirms.
        QTest::newRow("écriture refusée") << "DELETE FROM CRUS" << 0;
        // Rows 1 and 2 pass through unchanged; on row 3 abs() of the smallest 64-bit integer
        // overflows in SQLite, so the error comes after two rows were handed out.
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
        // Whatever the failure, the walk returns 0; vues shows how many rows reached the handler
        // before it.
        QCOMPARE(ParcourtRequete(Label, sql, {}, [&](const LigneLue&) { ++vues; }), 0);
        QCOMPARE(vues, lignes);
        QCOMPARE(r.boites.size(), 1);
        // The box holds a newline and the caller's label, an empty title and a warning icon.
        QCOMPARE(r.boites[0].texte, "\n" + Label);
        QCOMPARE(r.boites[0].titre, QString());
        QCOMPARE(r.boites[0].icone, QMessageBox::Warning);
        // The refused DELETE left the one row in place.
        QCOMPARE(Fixture::Compte("CRUS"), 1);
    }

    // A column by its name: whatever the case of its letters, under its AS
    // name, the first of two of one name; wherever the query puts it.
    void colonnesParNom_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QStringList>("lus");
        QTest::newRow("son nom") << "SELECT rowid, Nom FROM CRUS ORDER BY rowid"
                                 << "Nom" << QStringList{"Premier Cru", "Grand Cru"};
        QTest::newRow("autre casse") << "SELECT rowid, Nom FROM CRUS ORDER BY rowid"
                                     << "nOM" << QStringList{"Premier Cru", "Grand Cru"};
        // Columns written as CRUS.Nom are still found under the bare name Nom.
        QTest::newRow("colonne d'une table nommée") << "SELECT CRUS.rowid, CRUS.Nom FROM CRUS ORDER BY rowid"
                                                    << "Nom" << QStringList{"Premier Cru", "Grand Cru"};
        QTest::newRow("nom AS") << "SELECT upper(Nom) AS Majuscules, Nom FROM CRUS ORDER BY rowid"
                                << "majuscules" << QStringList{"PREMIER CRU", "GRAND CRU"};
        // Two columns are named Nom here; the first, lower(Nom), wins, so the lowercase texts are
        // read.
        QTest::newRow("le premier de deux") << "SELECT 'x', lower(Nom) AS Nom, Nom FROM CRUS ORDER BY rowid"
                                            << "Nom" << QStringList{"premier cru", "grand cru"};
    }
    void colonnesParNom()
    {
        QFETCH(QString, sql);
        QFETCH(QString, nom);
        QFETCH(QStringList, lus);
        Fixture::BaseOuverte b;
        for (const char* n : {"Premier Cru", "Grand Cru"})
            g_pAccesBase->Execute("INSERT INTO CRUS (Nom) VALUES (?)", {n});
        Fixture::Repondeur r;
        const QByteArray nomColonne = nom.toUtf8();
        const ColonneLue colonne(nomColonne.constData());
        QStringList textes;
        QCOMPARE(ParcourtRequete(Label, sql, {}, [&](const LigneLue& l) { textes << l.Texte(colonne); }), 1);
        QCOMPARE(textes, lus);
        QVERIFY(r.boites.isEmpty());
    }

    // A column kept from one walk to the next is looked up again in each:
    // another query may hold it elsewhere.
    void colonneDeDeuxParcours()
    {
        Fixture::BaseOuverte b;
        g_pAccesBase->Execute("INSERT INTO CRUS (Nom) VALUES ('Grand Cru')");
        Fixture::Repondeur r;
        // These two are built once and used across three queries.
        const ColonneLue nom("Nom"), cle("Cle");
        QStringList lus;
        // Cle sits at position 0, 1 and 1 and Nom at 1, 0 and 2; a position kept from the first
        // query would read the wrong columns in the second and third.
        for (const char* sql : {"SELECT rowid AS Cle, Nom FROM CRUS", "SELECT Nom, rowid AS Cle FROM CRUS",
                                "SELECT 7 AS Autre, rowid AS Cle, Nom FROM CRUS"})
            QVERIFY(ParcourtRequete(Label, sql, {}, [&](const LigneLue& l) {
                lus << l.Texte(nom) + QLatin1Char('/') + QString::number(l.Entier(cle));
            }));
        QCOMPARE(lus, (QStringList{"Grand Cru/1", "Grand Cru/1", "Grand Cru/1"}));
        QVERIFY(r.boites.isEmpty());
    }

    // A name the query does not have stops the walk at its first row as a
    // query that cannot be run: the caller's box, 0, no read left open.
    void colonneAbsente()
    {
        Fixture::BaseOuverte b;
        g_pAccesBase->Execute("INSERT INTO CRUS (Nom) VALUES ('Grand Cru')");
        g_pAccesBase->Execute("INSERT INTO CRUS (Nom) VALUES ('Premier Cru')");
        Fixture::Repondeur r;
        // "Cru" is the table's name, not one of the query's columns.
        const ColonneLue nom("Nom"), absente("Cru");
        QStringList lus;
        QCOMPARE(ParcourtRequete(Label, "SELECT Nom FROM CRUS ORDER BY rowid", {},
                                 [&](const LigneLue& l) {
                                     lus << l.Texte(nom);
                                     // On the first row Texte(nom) has already added "Grand Cru"
                                     // when this read fails; the second row is never reached.
                                     lus << l.Texte(absente);
                                 }),
                 0);
        QCOMPARE(lus, QStringList{"Grand Cru"});
        QCOMPARE(r.Textes(), QStringList{"\n" + Label});
        QCOMPARE(r.boites[0].titre, QString());
        QCOMPARE(r.boites[0].icone, QMessageBox::Warning);
        // The drop can only go through if the failed walk left no read open on CRUS.
        g_pAccesBase->Execute("DROP TABLE CRUS");
        QVERIFY(!g_pAccesBase->TableExiste("CRUS"));
    }

    // The same with the real box, answered as a user would.
    void colonneAbsenteBoiteReelle()
    {
        Fixture::BaseOuverte b;
        g_pAccesBase->Execute("INSERT INTO CRUS (Nom) VALUES ('Grand Cru')");
        // Boxes here are shown and answered as a user would, not recorded by a Repondeur.
        Fixture::BoitesReelles boites;
        const ColonneLue absente("Cru");
        // Entier on an absent name fails as Texte does.
        QCOMPARE(ParcourtRequete(Label, "SELECT Nom FROM CRUS", {}, [&](const LigneLue& l) { l.Entier(absente); }), 0);
        QCOMPARE(boites.Textes(), QStringList{"\n" + Label});
        // The walk that follows reads as any other.
        int lignes = 0;
        // After the failure the next walk on the same query returns 1 and sees its row.
        QCOMPARE(ParcourtRequete(Label, "SELECT Nom FROM CRUS", {}, [&](const LigneLue&) { ++lignes; }), 1);
        QCOMPARE(lignes, 1);
    }

    void gestionnaireQuiLanceNeLaissePasLaLectureOuverte()
    {
        Fixture::BaseOuverte b;
        g_pAccesBase->Execute("INSERT INTO CRUS (Nom) VALUES ('Grand Cru')");
        g_pAccesBase->Execute("INSERT INTO CRUS (Nom) VALUES ('Premier Cru')");
        // An exception from the handler comes out of ParcourtRequete as it is, not turned into a 0
        // return.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 ParcourtRequete(Label, "SELECT Nom FROM CRUS", {},
                                                 [](const LigneLue&) { throw std::runtime_error("arrêt"); }));
        // A table with a read still running on it cannot be dropped.
        g_pAccesBase->Execute("DROP TABLE CRUS");
        // The drop succeeded, so the throwing handler left no read running on CRUS.
        QVERIFY(!g_pAccesBase->TableExiste("CRUS"));
    }
};

TONNELIX_TEST(TestParcours)
#include "tst_parcours.moc"
