// Reading and writing a wine type's dish list (TYPEVIN.RelPlats).
#include "cellar/relplats.h"
#include "commun/testmain.h"

// Checks the conversion between a dish list's text and its numbers, in both directions. Numeros
// keeps the order written and takes an item only when it is a star followed by digits that fit an
// int, so blanks, letters, a bare star or an overflowing number are dropped while the rest of the
// list still counts. A missing final comma is accepted. Texte writes each number as star, number,
// comma, and an empty list gives an empty string.
class TestRelPlats : public QObject {
    Q_OBJECT
private slots:
    void numeros_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QList<int>>("numeros");
        QTest::newRow("deux plats") << "*3,*12," << QList<int>{3, 12};
        QTest::newRow("ordre gardé") << "*12,*3," << QList<int>{12, 3};
        QTest::newRow("un blanc") << " " << QList<int>{};
        QTest::newRow("vide") << "" << QList<int>{};
        QTest::newRow("pas un nombre") << "*x,*4," << QList<int>{4};
        QTest::newRow("nombre partiel") << "*3a,*5," << QList<int>{5};
        QTest::newRow("sans étoile") << "7,*8," << QList<int>{8};
        QTest::newRow("sans virgule finale") << "*3,*12" << QList<int>{3, 12};
        QTest::newRow("étoile seule") << "*,*9," << QList<int>{9};
        QTest::newRow("trop grand") << "*99999999999,*2," << QList<int>{2};
    }
    void numeros()
    {
        QFETCH(QString, texte);
        QFETCH(QList<int>, numeros);
        QCOMPARE(RelPlats::Numeros(texte), numeros);
    }

    void compareLesNombresEntiers()
    {
        // 1 must not match inside 11 or 21, so Contient compares whole numbers between the
        // delimiters, not substrings of the text.
        QVERIFY(!RelPlats::Contient("*11,*21,", 1));
        QVERIFY(RelPlats::Contient("*3,*1,", 1));
        QVERIFY(RelPlats::Contient("*11,*21,", 21));
    }

    void texte()
    {
        QCOMPARE(RelPlats::Texte({12, 3}), QString("*12,*3,"));
        QCOMPARE(RelPlats::Texte({}), QString());
        QCOMPARE(RelPlats::Numeros(RelPlats::Texte({1, 11, 111})), QList<int>({1, 11, 111}));
    }
};

TONNELIX_TEST(TestRelPlats)
#include "tst_relplats.moc"
