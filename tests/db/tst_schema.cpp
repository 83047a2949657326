// The schema at each version, and the file making the build uses.
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/db/schema.h"

class TestSchema : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the version the fixture builds, the tables expected at that version and the
    // value INFO must hold as its version; the "base" row has no INFO table, so its info is empty
    // and the INFO checks below are skipped.
    void colonnesParVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<QString>("info");
        // The four tables of every version; each later row adds its own tables to this list.
        const QStringList base{"ANNEES", "CAVE", "CRUS", "TYPEVIN"};
        QTest::newRow("base") << "base" << base << QString();
        QTest::newRow("2.00") << "2.00" << (base + QStringList{"INFO", "RAYONNAGE"}) << "2.00";
        QTest::newRow("3.00") << "3.00" << (base + QStringList{"INFO", "RAYONNAGE"}) << "3.00";
        QTest::newRow("5.00") << "5.00" << (base + QStringList{"DOMAINES", "INFO", "PLATS", "RAYONNAGE"}) << "5.00";
        QTest::newRow("6.00") << "6.00" << (base + QStringList{"DOMAINES", "INFO", "PAYS", "PLATS", "RAYONNAGE"})
                              << "6.00";
    }
    void colonnesParVersion()
    {
        QFETCH(QString, version);
        QFETCH(QStringList, tables);
        QFETCH(QString, info);
        // Opens a database built at that version for the length of the test.
        Fixture::BaseOuverte b(version);
        QStringList trouvees;
        // Lists the user tables by name, leaving out the tables whose names start with "sqlite",
        // so that only the schema's own tables are compared.
        auto rs = g_pAccesBase->OuvreRecordsetRequete(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name");
        for (; !rs->IsEOF(); rs->MoveNext())
            trouvees << rs->Texte("name");
        // The query gives names in sorted order, while the rows append new tables after the base
        // ones (DOMAINES after TYPEVIN), so the expected list is sorted before the comparison.
        tables.sort();
        QCOMPARE(trouvees, tables);

        const QStringList cave = g_pAccesBase->Colonnes("CAVE");
        // v is the version's position in Schema::Versions(); each column is expected from one
        // position on, e.g. "Images" in CAVE only when v >= 2. A version not in the list gives -1,
        // which expects none of these four columns.
        const int v = Schema::Versions().indexOf(version);
        QCOMPARE(cave.contains("Contenance"), v >= 1);
        QCOMPARE(cave.contains("Images"), v >= 2);
        const QStringList typevin = g_pAccesBase->Colonnes("TYPEVIN");
        QCOMPARE(typevin.contains("RelPlats"), v >= 3);
        QCOMPARE(typevin.contains("Nic"), v >= 4);
        // Versions with an INFO table must hold exactly one row naming the version and the owner.
        if (!info.isEmpty()) {
            QCOMPARE(Fixture::Valeur("SELECT [Version Base] FROM INFO").toString(), info);
            QCOMPARE(Fixture::Valeur("SELECT Proprietaire FROM INFO").toString(), QString("Dorvane"));
            QCOMPARE(Fixture::Compte("INFO"), 1);
        }
    }

    void clesAutoNumeroteesJamaisReutilisees()
    {
        Fixture::BaseOuverte b;
        const int k1 = Fixture::AjouteAchat({});
        const int k2 = Fixture::AjouteAchat({});
        // Deletes the newest key before the next insert: if keys were reused, k3 would equal k2,
        // so the test asks for strictly greater.
        g_pAccesBase->Execute("DELETE FROM CAVE WHERE [Index] = ?", {k2});
        const int k3 = Fixture::AjouteAchat({});
        QVERIFY(k3 > k2);
        QVERIFY(k2 > k1);
    }

    void textesSansCasseEtTaillesLimitees()
    {
        Fixture::BaseOuverte b;
        Fixture::AjouteType("Bordeaux Rouge", "Côte d'Or", "0");
        // The type is stored with capitals and found by a lowercase search, so the comparison on
        // Type ignores case.
        QCOMPARE(Fixture::Valeur("SELECT count(*) FROM TYPEVIN WHERE Type = ?", {"bordeaux rouge"}).toInt(), 1);
        // A growth name exists once, whatever its case.
        g_pAccesBase->Execute("INSERT INTO CRUS (Nom) VALUES (?)", {"Grand Cru"});
        // The uniqueness of CRUS.Nom also ignores case, so "grand cru" collides with "Grand Cru"
        // and must raise DbError of the duplicate-value kind; reaching QFAIL means the insert went
        // through.
        try {
            g_pAccesBase->Execute("INSERT INTO CRUS (Nom) VALUES (?)", {"grand cru"});
            QFAIL("duplicate accepted");
        } catch (const DbError& e) {
            QCOMPARE(e.numero(), int(DbError::Nature::ValeurEnDouble));
        }
        // A text longer than its column is refused.
        QVERIFY_THROWS_EXCEPTION(
            DbError, g_pAccesBase->Execute("INSERT INTO PAYS (Pays, Nic) VALUES (?, ?)", {"FRANCE", "FRAN"}));
    }

    void departVraiEtComplet()
    {
        // The checks below read types, growths and vintage ratings, so the database opened here is
        // expected to hold starting data rather than empty tables.
        Fixture::BaseOuverte b("base", true);
        // The types the vintage ratings know are there under their names.
        for (const char* t :
             {"Bordeaux Rouge", "Bordeaux Blanc liquoreux", "Bourgogne Rouge", "Bordeaux Blanc", "Bourgogne Blanc",
              "Champagne", "Loire Rouge", "Loire Blanc", "Rhone", "Alsace", "Beaujolais"})
            QVERIFY2(Fixture::Valeur("SELECT count(*) FROM TYPEVIN WHERE Type = ? COLLATE BINARY", {t}).toInt() > 0, t);
        // These names use the column's own comparison, unlike the BINARY loop above, so their case
        // is not checked.
        for (const char* t : {"Languedoc Rouge", "Provence Rosé", "Sud-Ouest Rouge"})
            QVERIFY2(Fixture::Valeur("SELECT count(*) FROM TYPEVIN WHERE Type = ?", {t}).toInt() > 0, t);
        // Etat holds only the codes "0" to "3".
        QCOMPARE(Fixture::Valeur("SELECT count(*) FROM TYPEVIN WHERE Etat NOT IN ('0','1','2','3')").toInt(), 0);
        // No type and appellation twice: the purchase page looks a key up by both.
        QCOMPARE(
            Fixture::Valeur("SELECT count(*) FROM (SELECT Type, Appellation FROM TYPEVIN GROUP BY Type, Appellation "
                            "HAVING count(*) > 1)")
                .toInt(),
            0);
        QVERIFY(Fixture::Compte("CRUS") >= 10);

        // Vintage ratings: groups of ten rows, years ascending, ratings 0 to 20 or empty.
        auto rs = g_pAccesBase->OuvreRecordsetRequete("SELECT Type, Cote FROM ANNEES ORDER BY rowid");
        // The nine region codes in the order each group lists them after its year row.
        const QStringList regions{"BR", "BBL", "BoR", "BB", "BoB", "Champ", "Loire", "Rhone", "Alsace"};
        // A group is one year row plus nine region rows, so the count is a multiple of ten; three
        // years give 30 rows.
        QCOMPARE(rs->GetRecordCount() % 10, 0);
        int annee = 0;
        // Each pass reads the year row (Type "Tonnelix", Cote the year) and then steps through the
        // nine region rows; the last MoveNext lands on the next group's year row or at the end.
        while (!rs->IsEOF()) {
            QCOMPARE(rs->Texte("Type"), QString("Tonnelix"));
            const int a = rs->Texte("Cote").toInt();
            // Years rise strictly from group to group; starting from 0 accepts any positive first
            // year.
            QVERIFY(a > annee);
            annee = a;
            for (const QString& r : regions) {
                rs->MoveNext();
                QCOMPARE(rs->Texte("Type"), r);
                const QString cote = rs->Texte("Cote");
                // A rating is either empty or a number from 0 to 20.
                QVERIFY(cote.isEmpty() || (cote.toInt() >= 0 && cote.toInt() <= 20));
            }
            rs->MoveNext();
        }
        // The last year read must be 2020 or later.
        QVERIFY(annee >= 2020);
    }

    // A ';' inside a comment or inside a quoted string does not end a statement, '' stays an
    // escaped quote, and trailing comments and the ending semicolons are dropped, so the script
    // gives exactly two statements.
    void instructionsDUnScript()
    {
        const QStringList i = Schema::Instructions("-- a comment; with a semicolon\nINSERT INTO T VALUES ('a;b');\n"
                                                   "INSERT INTO T VALUES ('l''eau');  -- end\n");
        QCOMPARE(i.size(), 2);
        QCOMPARE(i.at(0), QString("INSERT INTO T VALUES ('a;b')"));
        QCOMPARE(i.at(1), QString("INSERT INTO T VALUES ('l''eau')"));
    }

    void fichierExistantRefuse()
    {
        Fixture::FichierBase f;
        // CreeBase must throw DbError when its path already names a file.
        QVERIFY_THROWS_EXCEPTION(DbError, Schema::CreeBase(f.Chemin(), "6.00"));
    }
};

TONNELIX_TEST(TestSchema)
#include "tst_schema.moc"
