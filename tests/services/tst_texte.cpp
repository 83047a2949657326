// Names folded and sorted as a French user reads them, in code and in SQL.
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/services/texte.h"

// Each test feeds names with accents, case and composed or decomposed letters to the Texte
// services and checks folding, ordering and the SQL-side function.
class TestTexte : public QObject {
    Q_OBJECT
private slots:
    // Folding ignores case and the composed or decomposed form of a letter, but not a missing
    // accent or extra words; the last row writes "o" followed by a combining circumflex, which
    // must still equal "RHÔNE".
    void memeNom_data()
    {
        // clang-format off
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("meme");
        QTest::newRow("accent majuscule") << "CHÂTEAU" << "Château" << true;
        QTest::newRow("rhône") << "RHÔNE" << "Rhône" << true;
        QTest::newRow("e accent aigu") << "ÉCLAIR" << "éclair" << true;
        QTest::newRow("accent différent") << "Côte" << "Cote" << false;
        QTest::newRow("préfixe") << "Château X" << "Château X Grand" << false;
        QTest::newRow("forme décomposée") << QString("Rho\u0302ne") << "RHÔNE" << true;
        // clang-format on
    }
    void memeNom()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, meme);
        QCOMPARE(Texte::MemeNom(a, b), meme);
    }

    // Accented initials sort with their base letter, so "Éclair" falls between "agneau" and
    // "escargot", and case does not push lowercase "zébu" before the capitals.
    void ordreFrancais()
    {
        QStringList l{"Moulis-en-Médoc",    "Médoc",    "Saint-Julien", "Saint-Émilion", "Lynch-Bages",
                      "Léoville Las Cases", "escargot", "zébu",         "Éclair",        "agneau"};
        Texte::Trie(l);
        QCOMPARE(l,
                 QStringList({"agneau", "Éclair", "escargot", "Léoville Las Cases", "Lynch-Bages", "Médoc",
                              "Moulis-en-Médoc", "Saint-Émilion", "Saint-Julien", "zébu"}));
        // "Margaux" sorts before "Médoc", which sits at index 5, so Position gives the index where
        // the name would be inserted.
        QCOMPARE(Texte::Position(l, "Margaux"), 5);
        // Case alone never makes two names equal in the order: it is total.
        QVERIFY(Texte::Compare("rhône", "Rhône") != 0);
        QCOMPARE(Texte::Compare("Rhône", "Rhône"), 0);
    }

    // PLIE in SQL folds case only: the unaccented spelling matches no row, and a NULL argument
    // gives NULL rather than an empty text.
    void plieEnSql()
    {
        // The open database makes g_pAccesBase available and provides the CRUS table.
        Fixture::BaseOuverte base;
        g_pAccesBase->Execute("INSERT INTO CRUS (Nom) VALUES (?)", {QString("Château Rhône")});
        QCOMPARE(
            Fixture::Valeur("SELECT count(*) FROM CRUS WHERE PLIE(Nom) = PLIE(?)", {QString("CHÂTEAU RHÔNE")}).toInt(),
            1);
        QCOMPARE(
            Fixture::Valeur("SELECT count(*) FROM CRUS WHERE PLIE(Nom) = PLIE(?)", {QString("CHATEAU RHONE")}).toInt(),
            0);
        QVERIFY(Fixture::Valeur("SELECT PLIE(NULL)").isNull());
    }
};

TONNELIX_TEST(TestTexte)
#include "tst_texte.moc"
