// Reading the amounts and counts the user types.
#include "commun/testmain.h"
#include "core/montant.h"

#include <QLocale>

class TestMontant : public QObject {
    Q_OBJECT
private slots:
    // Each row and its expected text depend on the French locale, where the decimal separator is a
    // comma; cleanupTestCase puts the C locale back.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // Columns: the typed text, whether LitMontant returns a value at all, and that value. The rows
    // show the rules. Either '.' or ',' is the decimal separator, and only one may appear. Blanks
    // around the text are ignored. No digit grouping, sign or exponent is allowed. The bound is
    // 999999999,99, with two decimals at most.
    void montant_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("nombre");
        QTest::addColumn<double>("valeur");
        QTest::newRow("point") << "12.50" << true << 12.5;
        QTest::newRow("virgule") << "12,50" << true << 12.5;
        QTest::newRow("entier") << "100" << true << 100.0;
        QTest::newRow("blancs autour") << "  7,25 " << true << 7.25;
        QTest::newRow("sans partie entière") << ",5" << true << 0.5;
        QTest::newRow("séparateur final") << "3." << true << 3.0;
        // An empty or blank-only field is not refused: it reads as an amount of 0.
        QTest::newRow("vide: aucun montant") << "" << true << 0.0;
        QTest::newRow("blancs seuls") << "   " << true << 0.0;
        QTest::newRow("deux séparateurs") << "1.234,50" << false << 0.0;
        QTest::newRow("groupe de milliers") << "1 234,50" << false << 0.0;
        QTest::newRow("lettres") << "douze" << false << 0.0;
        QTest::newRow("chiffres et lettres") << "12abc" << false << 0.0;
        QTest::newRow("exposant") << "1e3" << false << 0.0;
        QTest::newRow("négatif") << "-5" << false << 0.0;
        QTest::newRow("séparateur seul") << "," << false << 0.0;
        QTest::newRow("le plus grand") << "999999999,99" << true << 999999999.99;
        // Just past the bound, in the whole part ("1000000000") or in the fraction
        // ("999999999,991"): both are refused.
        QTest::newRow("un centime de trop") << "1000000000" << false << 0.0;
        QTest::newRow("une fraction de trop") << "999999999,991" << false << 0.0;
        // A run of 308 nines still fits in a double, while 400 nines overflows it. Both must be
        // refused, because each one is over the bound.
        QTest::newRow("308 neuf") << QString(308, '9') << false << 0.0;
        QTest::newRow("400 chiffres") << QString(400, '9') << false << 0.0;
    }

    // A number too large says so; any other refused text gets the message
    // of a text that is no number.
    void messageMontantInvalide_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("message");
        // Called without text, MessageMontantInvalide gives the message for a text that is no
        // number, which serves as the reference here.
        const QString pasUnNombre = MessageMontantInvalide();
        const QString tropGrand = "Le montant ne peut dépasser 999999999,99.";
        QTest::newRow("lettres") << "douze" << pasUnNombre;
        QTest::newRow("négatif") << "-5" << pasUnNombre;
        QTest::newRow("un milliard") << "1000000000" << tropGrand;
        QTest::newRow("308 neuf") << QString(308, '9') << tropGrand;
        QTest::newRow("400 chiffres") << QString(400, '9') << tropGrand;
        // The fraction makes no difference: the whole part alone already exceeds the bound, so the
        // text gets the too-large message.
        QTest::newRow("décimales") << "1234567890,5" << tropGrand;
    }
    void messageMontantInvalide()
    {
        QFETCH(QString, texte);
        QFETCH(QString, message);
        // Each row must first be refused by LitMontant; the message is only checked for text that
        // really fails.
        QVERIFY(!LitMontant(texte));
        QCOMPARE(MessageMontantInvalide(texte), message);
    }
    void montant()
    {
        QFETCH(QString, texte);
        QFETCH(bool, nombre);
        QFETCH(double, valeur);
        const std::optional<double> v = LitMontant(texte);
        // The value is dereferenced only when the row expects one, so a refused text never reaches
        // *v.
        QCOMPARE(v.has_value(), nombre);
        if (nombre)
            QCOMPARE(*v, valeur);
    }

    void doublePrecision()
    {
        // Stored as a double: 19,99 is 19.99, not the nearest 4-byte float.
        QCOMPARE(*LitMontant("19,99"), 19.99);
        // The float 19.99f, widened to double, differs from 19.99. This line fails if the amount
        // passes through a float anywhere.
        QVERIFY(*LitMontant("19,99") != double(19.99f));
    }

    // Unlike amounts, whole numbers accept a leading '+' or '-' and leading zeros. They refuse
    // empty text and anything that does not fit in 32 bits.
    void entier_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("nombre");
        QTest::addColumn<int>("valeur");
        QTest::newRow("simple") << "6" << true << 6;
        QTest::newRow("zéro devant") << "05" << true << 5;
        QTest::newRow("blancs") << " 12 " << true << 12;
        QTest::newRow("signe moins") << "-3" << true << -3;
        QTest::newRow("signe plus") << "+4" << true << 4;
        QTest::newRow("vide") << "" << false << 0;
        QTest::newRow("lettres") << "abc" << false << 0;
        QTest::newRow("chiffres puis lettres") << "6abc" << false << 0;
        QTest::newRow("décimal") << "6,5" << false << 0;
        QTest::newRow("trop grand pour 32 bits") << "99999999999" << false << 0;
    }
    void entier()
    {
        QFETCH(QString, texte);
        QFETCH(bool, nombre);
        QFETCH(int, valeur);
        const std::optional<int> v = LitEntierSaisi(texte);
        QCOMPARE(v.has_value(), nombre);
        if (nombre)
            QCOMPARE(*v, valeur);
    }

    void texteMontant()
    {
        // 100/6 is 16.666…, which is rounded to two decimals, giving "16,67". Two decimals are
        // always written and thousands are never grouped: 12345.5 gives "12345,50".
        QCOMPARE(TexteMontant(100.0 / 6), QString("16,67"));
        QCOMPARE(TexteMontant(12345.5), QString("12345,50"));
        // The separator follows the default locale at the time of the call; the French locale is
        // put back afterwards for any later test.
        QLocale::setDefault(QLocale(QLocale::English));
        QCOMPARE(TexteMontant(12345.5), QString("12345.50"));
        QLocale::setDefault(QLocale(QLocale::French));
    }
};

TONNELIX_TEST(TestMontant)
#include "tst_montant.moc"
