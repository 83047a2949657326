// The calculator's text rules on their own, without the page: the numbers
// it reads and writes, and the percent, VAT and "CE" rewriting of the
// expression.
#include "calculator/texteformule.h"
#include "commun/testmain.h"

#include <cmath>
#include <limits>
#include <optional>

// Registers std::optional<QString> with Qt's meta-type system so that tva_data can declare a
// column of that type and tva can QFETCH it.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestTexteFormule : public QObject {
    Q_OBJECT
private slots:
    // The last operand is rewritten as a percent. After + or -, it becomes that percent of
    // everything left of the operator, written with `decimales` decimals: "200+10" gives 20.00 and
    // "10/3+50" gives 50% of 3.333…, so 1.67. After * or /, it becomes a plain fraction whatever
    // `decimales` is: "3*1" gives 0.01. A typed % is removed.
    void pourcent_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<QString>("apres");
        // The value of 20% of 100 is still 20, but the text changes because it is rewritten with
        // two decimals.
        QTest::newRow("somme") << "100+20" << 2 << "100+20.00";
        QTest::newRow("somme, % tapé") << "200+10%" << 2 << "200+20.00";
        QTest::newRow("sans décimale") << "200+10" << 0 << "200+20";
        QTest::newRow("différence") << "80-25" << 2 << "80-20.00";
        QTest::newRow("produit: une fraction") << "100*20%" << 2 << "100*0.2";
        QTest::newRow("quotient: une fraction") << "100/20" << 2 << "100/0.2";
        QTest::newRow("fraction sans les décimales") << "3*1" << 0 << "3*0.01";
        QTest::newRow("parenthèse gardée") << "(100+20)%" << 2 << "(100+20.00)";
        // Inside an unclosed parenthesis, the base starts after the "(": 10% of 50 gives 5.00, not
        // 10% of 3*50.
        QTest::newRow("base après la parenthèse ouverte") << "3*(50+10" << 2 << "3*(50+5.00";
        QTest::newRow("base sur tout le côté gauche") << "2*50+10" << 2 << "2*50+10.00";
        QTest::newRow("base calculée") << "10/3+50" << 2 << "10/3+1.67";
        // -200 × 10% = -20. It is wrapped in parentheses so the text never holds "+-".
        QTest::newRow("base négative") << "-200+10" << 2 << "-200+(-20.00)";
        QTest::newRow("pourcentage à exposant") << "100+1E1" << 2 << "100+10.00";
        QTest::newRow("virgules") << "100,5+10%" << 2 << "100.5+10.05";
        // Only the last percent is converted; the earlier % is simply dropped. 5% of the base 10
        // gives 0.50.
        QTest::newRow("plusieurs %") << "10%+5%" << 2 << "10+0.50";
        QTest::newRow("sans opérateur") << "50%" << 2 << "0.5";
        // With no operator, the number itself becomes a fraction, and a negative one is
        // parenthesised.
        QTest::newRow("sans opérateur, négatif") << "-50" << 2 << "(-0.5)";
        // When no rewrite is possible, only a trailing % is removed. This covers a base that does
        // not compile or that gives a math error such as ln(0).
        QTest::newRow("sans opérateur, ne compile pas") << "abc%" << 2 << "abc";
        QTest::newRow("rien après l'opérateur") << "100+%" << 2 << "100+";
        QTest::newRow("pas de nombre après l'opérateur") << "100+x" << 2 << "100+x";
        QTest::newRow("base qui ne compile pas") << "2*+10" << 2 << "2*+10";
        QTest::newRow("base en erreur") << "ln(0)+10" << 2 << "ln(0)+10";
        QTest::newRow("vide") << "" << 2 << "";
    }
    void pourcent()
    {
        QFETCH(QString, expression);
        QFETCH(int, decimales);
        QFETCH(QString, apres);
        QCOMPARE(AppliquePourcent(expression, decimales), apres);
    }

    // The expression must end on an operator, optionally followed by %. The rate is trimmed and
    // may use a comma. After + or -, the left side's share is added: 5.5% of 200 = 11.00. After *,
    // it becomes the fraction 0.2. An empty optional means nothing is inserted.
    void tva_data()
    {
        // clang-format off
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("taux");
        QTest::addColumn<std::optional<QString>>("apres");
        QTest::newRow("somme") << "100+" << "19.60" << std::optional<QString>("100+19.60");
        QTest::newRow("taux à virgule, blancs") << "200-" << " 5,5 " << std::optional<QString>("200-11.00");
        QTest::newRow("produit") << "100*" << "20.00" << std::optional<QString>("100*0.2");
        QTest::newRow("après un %") << "100+%" << "19.60" << std::optional<QString>("100+19.60");
        QTest::newRow("vide") << "" << "19.60" << std::optional<QString>();
        QTest::newRow("sans opérateur") << "100" << "19.60" << std::optional<QString>();
        QTest::newRow("opérande déjà là") << "100+20" << "19.60" << std::optional<QString>();
        // clang-format on
    }
    void tva()
    {
        QFETCH(QString, expression);
        QFETCH(QString, taux);
        QFETCH(std::optional<QString>, apres);
        // The decimals are fixed at 2 here, which is why 11.00 and 19.60 show two places.
        QCOMPARE(AppliqueTva(expression, taux, 2), apres);
    }

    // Removes the last operand together with the operator before it. A leading sign goes with its
    // number, so "-5" becomes empty. A lone trailing operator is removed by itself.
    void effaceDernier_data()
    {
        // clang-format off
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("reste");
        QTest::newRow("somme") << "100+20" << "100";
        QTest::newRow("signe seul") << "-5" << "";
        QTest::newRow("sans opérateur") << "42" << "";
        QTest::newRow("dernier seulement") << "2*3-4/5" << "2*3-4";
        QTest::newRow("opérateur final") << "7*" << "7";
        QTest::newRow("vide") << "" << "";
        // clang-format on
    }
    void effaceDernier()
    {
        QFETCH(QString, expression);
        QFETCH(QString, reste);
        QCOMPARE(SansDernierOperande(expression), reste);
    }

    // True only when the final divisor reads as zero: "0" and "0." are zero, while "05" is 5.
    void divisionParZero_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("zero");
        QTest::newRow("12/0") << "12/0" << true;
        QTest::newRow("12/0.") << "12/0." << true;
        QTest::newRow("12/0.5") << "12/0.5" << false;
        QTest::newRow("12/05") << "12/05" << false;
        QTest::newRow("120") << "120" << false;
        QTest::newRow("vide") << "" << false;
    }
    void divisionParZero()
    {
        QFETCH(QString, expression);
        QFETCH(bool, zero);
        QCOMPARE(DivisionParZero(expression), zero);
    }

    // Compilation and math errors are reported separately. x is the only accepted variable and is
    // evaluated as 0, so ln(x) is a math error. 1/0 is not an error; it gives infinity.
    void evaluation_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("compile");
        QTest::addColumn<bool>("erreurMath");
        QTest::addColumn<double>("valeur");
        QTest::newRow("somme") << "2+3" << true << false << 5.0;
        QTest::newRow("x vaut 0") << "x+1" << true << false << 1.0;
        QTest::newRow("division par 0") << "1/0" << true << false << std::numeric_limits<double>::infinity();
        QTest::newRow("ne compile pas") << "2*" << false << false << 0.0;
        QTest::newRow("autre variable") << "y+1" << false << false << 0.0;
        QTest::newRow("racine de -1") << "rac(0-1)" << true << true << 0.0;
        QTest::newRow("ln(x)") << "ln(x)" << true << true << 0.0;
    }
    void evaluation()
    {
        QFETCH(QString, texte);
        QFETCH(bool, compile);
        QFETCH(bool, erreurMath);
        QFETCH(double, valeur);
        const EvaluationTexte r = EvalueTexte(texte);
        QCOMPARE(r.compile, compile);
        QCOMPARE(r.erreurMath, erreurMath);
        // The value is only meaningful for text that compiled without a math error; the 0.0 in the
        // other rows is never checked.
        if (compile && !erreurMath)
            QCOMPARE(r.valeur, valeur);
    }

    // ValeurTexte reads the longest numeric prefix after leading blanks and reports how many
    // characters it read, leading blanks included: "  -3 " reads 4. An exponent with no digits is
    // not read, so "1E+" stops after "1". EstNombre is true only when the whole text, apart from
    // blanks, is a number that fits in a double: "1E999" is read in full as infinity but is
    // rejected.
    void valeurTexte_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<double>("valeur");
        QTest::addColumn<int>("longueur");
        QTest::addColumn<bool>("nombre"); // EstNombre
        QTest::newRow("décimal") << "19.60" << 19.6 << 5 << true;
        QTest::newRow("blancs autour") << "  -3 " << -3.0 << 4 << true;
        QTest::newRow("suivi de texte") << "12.5abc" << 12.5 << 4 << false;
        QTest::newRow("point d'abord") << ".5" << 0.5 << 2 << true;
        QTest::newRow("point à la fin") << "5." << 5.0 << 2 << true;
        QTest::newRow("exposant") << "1E3" << 1000.0 << 3 << true;
        QTest::newRow("exposant minuscule") << "1e-3" << 0.001 << 4 << true;
        QTest::newRow("exposant sans chiffre") << "1E+" << 1.0 << 1 << false;
        QTest::newRow("hors des doubles") << "1E999" << std::numeric_limits<double>::infinity() << 5 << false;
        QTest::newRow("virgule") << "1,5" << 1.0 << 1 << false;
        QTest::newRow("point seul") << "." << 0.0 << 0 << false;
        QTest::newRow("texte") << "Division par 0 impossible" << 0.0 << 0 << false;
        QTest::newRow("vide") << "" << 0.0 << 0 << false;
    }
    void valeurTexte()
    {
        QFETCH(QString, texte);
        QFETCH(double, valeur);
        QFETCH(int, longueur);
        QFETCH(bool, nombre);
        // The -1 presets show whether each function writes its output: EstNombre must leave v
        // untouched when it returns false.
        int lu = -1;
        QCOMPARE(ValeurTexte(texte, &lu), valeur);
        QCOMPARE(lu, longueur);
        double v = -1;
        QCOMPARE(EstNombre(texte, &v), nombre);
        QCOMPARE(v, nombre ? valeur : -1.0);
    }

    // What the memory key inserts reads back as the very value.
    void texteFormule_data()
    {
        QTest::addColumn<double>("valeur");
        QTest::addColumn<QString>("texte");
        // Six fixed decimals by default. Tiny values switch to exponent form. When six decimals
        // would not round-trip, as with 0.1+0.2, enough significant digits are written to read
        // back exactly. Negatives are parenthesised so they can follow an operator.
        QTest::newRow("six décimales") << 12.5 << "12.500000";
        QTest::newRow("négatif") << -3.0 << "(-3.000000)";
        QTest::newRow("petit") << 1E-7 << "1E-07";
        QTest::newRow("tous les chiffres") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("grand") << 1E20 << "100000000000000000000.000000";
    }
    void texteFormule()
    {
        QFETCH(double, valeur);
        QFETCH(QString, texte);
        QCOMPARE(TexteFormule(valeur), texte);
        const EvaluationTexte r = EvalueTexte(texte);
        QVERIFY(r.compile);
        QVERIFY(r.valeur == valeur); // exactly, not QCOMPARE's fuzzy equality
    }

    // Even with a French default locale, Fixe writes a point and no thousands grouping. The locale
    // is set back to C afterwards for the tests that follow.
    void fixe()
    {
        QLocale::setDefault(QLocale(QLocale::French));
        QCOMPARE(Fixe(6.04, 2), QString("6.04"));
        QCOMPARE(Fixe(1234567.891, 1), QString("1234567.9"));
        QLocale::setDefault(QLocale::c());
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in this .cpp file.
TONNELIX_TEST(TestTexteFormule)
#include "tst_texteformule.moc"
