// The formula compiler and evaluator: values, errors and their places,
// the byte code, folding, the evaluator's checks, and properties over
// random formulas.
#include "calculator/formule.h"
#include "commun/testmain.h"

#include <cerrno>
#include <cmath>
#include <dlfcn.h>
#include <functional>
#include <limits>
#include <new>
#include <random>

namespace {
// Allocations that fail on demand: when armed with n >= 0, the n-th next
// allocation of this thread (0 = the next one) throws std::bad_alloc, once.
thread_local long t_AvantEchec = -1;
} // namespace

// Every other allocation goes to the operator this one stands in for (the
// sanitizer's or the library's), so that its own delete frees it.
void* operator new(std::size_t taille)
{
    // The counter drops on each allocation while armed and throws when it reaches zero, which
    // leaves it at -1 and so disarms it. Armed with 2, the first two allocations take it to 1 and
    // 0 and the third throws. Other threads keep their own counter and are never refused.
    if (t_AvantEchec >= 0 && t_AvantEchec-- == 0)
        throw std::bad_alloc();
    using Alloue = void* (*)(std::size_t);
    // Resolved once, at the first allocation that is not refused, to the next definition of
    // operator new(std::size_t) after this one. _Znwm is its mangled name where size_t is unsigned
    // long.
    static const auto suivant = reinterpret_cast<Alloue>(dlsym(RTLD_NEXT, "_Znwm"));
    return suivant(taille);
}

namespace {

// One compilation's outcome. position starts at -2 and longueur at -1 so a check can tell whether
// the compiler wrote them: success must leave position at -1, and failure must leave longueur at
// 0.
struct Resultat {
    bool ok = false;
    double valeur = 0;
    QString erreur;
    int position = -2;
    int longueur = -1;
    Formule formule;
};

// Evaluates only when the compiler produced code. The error text is read last, so on success it
// also reflects the evaluation at x. The formula stays in the result for the caller to inspect or
// free.
Resultat compile(const QByteArray& texte, double x = 0, const char* variables = "x")
{
    Resultat r;
    // The view carries the explicit byte count, so an embedded NUL reaches the compiler, as
    // finDeTexte needs.
    r.formule =
        CompileFormule(std::string_view(texte.constData(), size_t(texte.size())), variables, r.longueur, r.position);
    r.ok = !r.formule.code.empty();
    if (r.ok)
        r.valeur = EvalueAvecX(r.formule, x);
    r.erreur = QString::fromStdString(ErreurFormule());
    return r;
}

// NaN never equals itself, so two NaNs count as the same value. Infinities and zeros of either
// sign compare with ==.
bool memeValeur(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// Copies the byte code into a QByteArray so it can be compared with literal byte strings, NULs
// included.
QByteArray code(const Formule& f)
{
    return QByteArray(reinterpret_cast<const char*>(f.code.data()), qsizetype(f.code.size()));
}

// Sums of products that nothing folds: x*1+x*2+...+x*n.
QByteArray sommeDeProduits(int n)
{
    // n = 3 gives "x*1+x*2+x*3". Each product has its own literal, so the text needs n constants.
    QByteArray t;
    for (int i = 1; i <= n; ++i)
        t += (i > 1 ? "+x*" : "x*") + QByteArray::number(i);
    return t;
}

QByteArray imbrique(int niveaux)
{
    // niveaux = 2 gives "x+(x+(x))", with 4*niveaux+1 characters.
    return QByteArray("x+(").repeated(niveaux) + "x" + QByteArray(")").repeated(niveaux);
}

} // namespace

// Each *_data slot fills the rows for the test slot of the same name, which QTest runs once per
// row.
class TestFormule : public QObject {
    Q_OBJECT
private slots:
    // Text -> value, or the error text and its place.
    void formules_data()
    {
        QTest::addColumn<QByteArray>("texte");
        QTest::addColumn<double>("valeur");
        QTest::addColumn<QString>("erreur");
        QTest::addColumn<int>("position");
        const double pi = 3.141592653589793;
        // A success row: an empty error and position -1.
        auto v = [](const char* nom, const char* t, double val) {
            QTest::newRow(nom) << QByteArray(t) << val << QString() << -1;
        };
        // A failure row. The value column is unused and the position is the expected error place,
        // or -2 to accept any place inside the text.
        auto e = [](const char* nom, const QByteArray& t, const char* err, int pos) {
            QTest::newRow(nom) << t << 0.0 << QString::fromUtf8(err) << pos;
        };
        v("somme", "2+3", 5);
        v("soustractions à gauche", "8-3-2", 3);
        v("divisions à gauche", "8/4/2", 1);
        // Powers group to the left: (2^3)^2 = 64, not 2^9 = 512.
        v("puissances à gauche", "2^3^2", 64);
        // The sign applies after the power: -(2^2).
        v("signe puis puissance", "-2^2", -4);
        v("signe puis somme", "-3+2", -1);
        v("signe puis produit", "-2*3", -6);
        v("signe entre parenthèses", "2*(-3)", -6);
        v("exposant négatif entre parenthèses", "2^(-1)", 0.5);
        v("priorités", "1+2*3^2", 19);
        v("exposant à signe", "1E-3", 0.001);
        v("exposant positif", "1.5E+2", 150);
        v("fraction seule", ".5*4", 2);
        v("point final", "3.*2", 6);
        v("blancs", "  ( 2 + 3 ) * 2 ", 10);
        v("variable", "x+1", 1);
        v("pi", "pi()", pi);
        v("pi avec blancs", "pi(  )", pi);
        v("fonctions", "rac(16)+abs(-2)+exp(0)+ln(1)", 7);
        v("trigonométrie", "sin(0)+cos(0)+tan(0)+asin(0)+acos(1)+atan(0)", 1);
        v("fonction dans fonction", "rac(abs(-16))", 4);
        // Overflow and division by zero give infinity, not an error.
        v("division par zéro", "1/0", std::numeric_limits<double>::infinity());
        v("dépassement de double", "1E999", std::numeric_limits<double>::infinity());
        v("sous le plus petit double", "1E-400", 0);
        // A subnormal literal is kept rather than flushed to zero.
        v("plus petit que normal", "1E-310", 1E-310);
        // A sign is accepted only where an operand starts a group, so "2*-3" fails at the minus.
        // Row 103 shows the parenthesized form.
        e("produit par un signe", "2*-3", "operande ?", 2);
        e("deux moins", "2--3", "operande ?", 2);
        e("plus en tête", "+5", "operande ?", 0);
        e("vide", "", "operande ?", 0);
        e("opérande finale vide", "2*", "operande ?", 2);
        // Only a capital E starts an exponent, so the lowercase e at 1 is read as an unknown name.
        e("e minuscule", "1e-3", "parametre inconnu", 1);
        e("variable inconnue", "y+1", "parametre inconnu", 0);
        e("chiffre puis variable", "2x", "erreur de syntaxe", 0);
        e("groupes de chiffres", "1 000", "erreur de syntaxe", 0);
        e("pour cent", "50%", "erreur de syntaxe", 0);
        e("exposant sans chiffres", "1E", "erreur de syntaxe", 0);
        e("hexadécimal", "0x10", "erreur de syntaxe", 0);
        e("deux points", "1.2.3", "erreur de syntaxe", 0);
        e("point seul", ".", "erreur de syntaxe", 0);
        e("virgule", "1,5", "erreur de syntaxe", 0);
        e("blancs seuls", "   ", "erreur de syntaxe", 0);
        e("infini en lettres", "inf", "fonction inconnue", 0);
        e("nan en lettres", "2+nan", "fonction inconnue", 2);
        // Position 2 is the end of the text, where the opening parenthesis was expected.
        e("pi sans parenthèses", "pi", "syntaxe de fonction foireuse", 2);
        e("pi avec argument", "pi(1)", "trop de parametres", 3);
        e("exp vide", "exp()", "operande ?", 4);
        e("nom en capitales", "EXP(1)", "fonction inconnue", 0);
        e("blanc avant la parenthèse", "exp (1)", "syntaxe de fonction foireuse", 3);
        // The place is the second argument: 'r' is at 0, so the 9 after the comma is at 6.
        e("deux arguments", "rac(4,9)", "trop de parametres", 6);
        // The place is the closing parenthesis at 8, where the operand after '*' is missing.
        e("erreur dans l'argument", "1+rac(2*)", "operande ?", 8);
        e("parenthèse ouverte", "(2", "Vérifiez parentheses", 1);
        e("parenthèse fermée", "2)", "Vérifiez parentheses", 1);
        e("deux groupes", "(2)(3)", "Vérifiez parentheses", 2);
        // The 255-term text ends where "+x*" starts the 256th term. Those 3 characters put the
        // place on the literal 256, the first constant that does not fit.
        e("256 constantes", sommeDeProduits(256), "Trop de constantes", int(sommeDeProduits(255).size()) + 3);
        // The place is the first character past the allowed length.
        e("trop longue", QByteArray("1").repeated(LongueurMax + 1), "formule trop longue", LongueurMax);
        e("trop imbriquée", imbrique(1100), "formule trop imbriquée", -2);
        // Here the text passes the nesting check, yet it gets a place of -1, which points at no
        // character.
        e("pile trop profonde", imbrique(600), "formule trop complexe", -1);
    }
    void formules()
    {
        QFETCH(QByteArray, texte);
        QFETCH(double, valeur);
        QFETCH(QString, erreur);
        QFETCH(int, position);
        // The formula is not freed here.
        const Resultat r = compile(texte);
        QCOMPARE(r.erreur, erreur);
        if (erreur.isEmpty()) {
            QVERIFY(r.ok);
            QCOMPARE(r.position, -1);
            // Seventeen significant digits show the exact double on failure.
            QVERIFY2(memeValeur(r.valeur, valeur), qPrintable(QString::number(r.valeur, 'g', 17)));
        } else {
            QVERIFY(!r.ok);
            // A failed compilation leaves neither code length nor constants behind.
            QCOMPARE(r.longueur, 0);
            QVERIFY(r.formule.constantes.empty());
            // -2 in the table means only that the place must fall inside the text.
            if (position != -2)
                QCOMPARE(r.position, position);
            else
                QVERIFY(r.position >= 0 && r.position < texte.size());
        }
    }

    // The code itself: folding leaves one constant for constant parts.
    void codeCompile_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("texte");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QList<double>>("constantes");
        // Per these rows the code is postfix: 'D' plus a constant index, 'V' plus a variable name
        // byte, 'F' plus a function index, then operator bytes ('M' for the sign), ending with a 0
        // byte. Here 2+3 folds to constant 0, which is 5.
        QTest::newRow("somme repliée") << QByteArray("2+3") << QByteArray("D\0\0", 3) << QList<double>{5};
        // x pushed, constant 0 (2), multiply, constant 1 (3), add, end.
        QTest::newRow("produit puis somme") << QByteArray("x*2+3") << QByteArray("Vx" "D\0*" "D\1+" "\0", 9)
                                            << QList<double>{2, 3};
        QTest::newRow("opérande droite repliée") << QByteArray("x+(2+3)") << QByteArray("VxD\0+\0", 6) << QList<double>{5};
        QTest::newRow("fonction repliée") << QByteArray("rac(16)") << QByteArray("D\0\0", 3) << QList<double>{4};
        QTest::newRow("pi replié") << QByteArray("pi()") << QByteArray("D\0\0", 3) << QList<double>{3.141592653589793};
        QTest::newRow("signe replié") << QByteArray("-(4)") << QByteArray("D\0\0", 3) << QList<double>{-4};
        // Function index 8 is abs, in the same order as the names in arbresAleatoires.
        QTest::newRow("appel sur variable") << QByteArray("abs(x)") << QByteArray("VxF\x08\0", 5) << QList<double>{};
        // The sign 'M' comes after '^', so the power is taken first.
        QTest::newRow("signe de variable") << QByteArray("-x^2") << QByteArray("VxD\0^M\0", 7) << QList<double>{2};
        // clang-format on
    }
    void codeCompile()
    {
        QFETCH(QByteArray, texte);
        QFETCH(QByteArray, code);
        QFETCH(QList<double>, constantes);
        const Resultat r = compile(texte);
        QVERIFY2(r.ok, qPrintable(r.erreur));
        QCOMPARE(::code(r.formule), code);
        // The reported length leaves out the final 0 byte.
        QCOMPARE(r.longueur, code.size() - 1);
        QCOMPARE(QList<double>(r.formule.constantes.begin(), r.formule.constantes.end()), constantes);
    }

    // Chains of one operator level as long as a formula may be: read in
    // one loop, without a nesting level for each operator.
    void longuesChaines_data()
    {
        QTest::addColumn<QByteArray>("texte");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("valeur");
        // terme "1", op "+" and n = 3 give "1+1+1": n terms joined by n-1 operators.
        const auto chaine = [](const QByteArray& terme, const QByteArray& op, int n) {
            QByteArray t = terme;
            for (int i = 1; i < n; ++i)
                t += op + terme;
            return t;
        };
        QTest::newRow("5000 termes d'une somme") << chaine("1", "+", 5000) << 0.0 << 5000.0;
        // With x = 1: 1 - 4999 = -4998.
        QTest::newRow("5000 termes d'une différence") << chaine("x", "-", 5000) << 1.0 << -4998.0;
        // 2000 products of 6 give 12000.
        QTest::newRow("somme de produits") << chaine("2*3", "+", 2000) << 0.0 << 12000.0;
        // The empty term makes the tail 3299 copies of "^1", so (2^3)^2 = 64 stays unchanged.
        QTest::newRow("puissances à gauche") << QByteArray("2^3^2") + chaine("", "^1", 3300) << 0.0 << 64.0;
    }
    void longuesChaines()
    {
        QFETCH(QByteArray, texte);
        QFETCH(double, x);
        QFETCH(double, valeur);
        // Each chain must itself fit in the length limit, or the row would test the length error
        // instead.
        QVERIFY(texte.size() <= LongueurMax);
        const Resultat r = compile(texte, x);
        QVERIFY2(r.ok, qPrintable(r.erreur + " @" + QString::number(r.position)));
        QCOMPARE(r.valeur, valeur);
    }

    // Each allocation of a compilation failing in turn: the copy of the
    // text says "no memory", any other "memory pleine"; nothing is left
    // allocated (the leak checker sees it) and the compiler goes on working.
    void allocationsRefusees()
    {
        const QByteArray texte("rac(x*x+16)+exp(x)*2-abs(x-3)");
        int refusees = 0;
        // n counts up until a compilation makes fewer than n+1 allocations, so every allocation is
        // refused once.
        for (long n = 0;; ++n) {
            int longueur = -1;
            int position = -2;
            t_AvantEchec = n;
            Formule f =
                CompileFormule(std::string_view(texte.constData(), size_t(texte.size())), "x", longueur, position);
            // A counter still at 0 or above means the armed allocation was never reached.
            const bool refusee = t_AvantEchec < 0;
            // Disarmed before any check, since QCOMPARE and the evaluator may allocate too.
            t_AvantEchec = -1;
            if (!refusee) {
                // Every allocation went through: the whole formula.
                QVERIFY(!f.code.empty());
                // At x = 0: rac(16) = 4, exp(0)*2 = 2, abs(-3) = 3, so 4+2-3 = 3.
                QCOMPARE(EvalueAvecX(f, 0), 4.0 + 2 - 3);
                break;
            }
            if (f.code.empty()) {
                ++refusees;
                // Allocation 0 is the copy of the text; any later refused allocation gives the
                // other text.
                QCOMPARE(QString::fromStdString(ErreurFormule()), QString(n == 0 ? "no memory" : "memory pleine"));
                QCOMPARE(longueur, 0);
                QCOMPARE(position, -1);
                QVERIFY(f.constantes.empty());
            } else {
                // A smaller block that could not be had: the larger one stays.
                QCOMPARE(EvalueAvecX(f, 0), 4.0 + 2 - 3);
            }
            // The partial or whole formula is freed on every refused round, so the leak checker
            // counts nothing.
            LibereFormule(f);
        }
        // More than three refusals must abort the whole compilation, not only the optional blocks.
        QVERIFY(refusees > 3);
    }

    void deuxCentCinquanteCinqConstantes()
    {
        // 255 constants, the most the code accepts.
        const Resultat r = compile(sommeDeProduits(255), 2);
        QVERIFY2(r.ok, qPrintable(r.erreur));
        QCOMPARE(int(r.formule.constantes.size()), 255);
        // With x = 2: 2*(1+...+255) = 2*255*256/2 = 65280.
        QCOMPARE(r.valeur, 2.0 * 255 * 256 / 2);
    }

    // The math routines leave their errors in errno, during folding too.
    void erreursMathematiques_data()
    {
        QTest::addColumn<QByteArray>("texte");
        QTest::addColumn<int>("numero");
        QTest::newRow("racine d'un négatif") << QByteArray("rac(0-1)") << EDOM;
        QTest::newRow("logarithme de 0") << QByteArray("ln(0)") << ERANGE;
        QTest::newRow("arc sinus hors domaine") << QByteArray("asin(2)") << EDOM;
        QTest::newRow("puissance trop grande") << QByteArray("10^400") << ERANGE;
        QTest::newRow("littéral trop grand") << QByteArray("1E999") << ERANGE;
        // ln(0) is reached only when evaluating at x = 0, since x stops folding.
        QTest::newRow("sur une variable") << QByteArray("ln(x)") << ERANGE;
        // 1/0 gives infinity without touching errno.
        QTest::newRow("sans erreur") << QByteArray("1/0") << 0;
    }
    void erreursMathematiques()
    {
        QFETCH(QByteArray, texte);
        QFETCH(int, numero);
        // Nothing here clears errno, so it is reset first.
        errno = 0;
        const Resultat r = compile(texte);
        // A math error does not fail the formula: it compiles, evaluates and leaves the error text
        // empty.
        QVERIFY(r.ok);
        QVERIFY(r.erreur.isEmpty());
        QCOMPARE(errno, numero);
    }

    // The evaluator refuses every malformed code with its text and 0.
    void codeInvalide_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<int>("nbConstantes");
        QTest::addColumn<QString>("erreur");
        QTest::addColumn<double>("valeur");
        QTest::newRow("absent") << QByteArray() << 0 << "code fonction vide" << 0.0;
        QTest::newRow("opérateur invalide") << QByteArray("Z\0", 2) << 0 << "Aie : opérateur invalide" << 0.0;
        // Two values left on the stack at the end fail just as an empty stack does.
        QTest::newRow("deux valeurs restent") << QByteArray("D\0D\0\0", 5) << 1 << "Aie : Buffer dégagé" << 0.0;
        QTest::newRow("pile vide à la fin") << QByteArray("\0", 1) << 0 << "Aie : Buffer dégagé" << 0.0;
        // Index 1 with only one constant lies past the table.
        QTest::newRow("constante hors table") << QByteArray("D\1\0", 3) << 1 << "Aie : constante inconnue" << 0.0;
        QTest::newRow("aucune constante") << QByteArray("D\0\0", 3) << 0 << "Aie : constante inconnue" << 0.0;
        // Index 11 is one past the last of the 11 functions (NbFonctions).
        QTest::newRow("fonction hors table") << QByteArray("D\0F\x0b\0", 5) << 1 << "Aie : fonction inconnue" << 0.0;
        QTest::newRow("opérande manquante") << QByteArray("D\0+\0", 4) << 1 << "Aie : pile vide" << 0.0;
        QTest::newRow("signe sans valeur") << QByteArray("M\0", 2) << 0 << "Aie : pile vide" << 0.0;
        QTest::newRow("argument manquant") << QByteArray("F\x09\0", 3) << 0 << "Aie : pile vide" << 0.0;
        QTest::newRow("sans octet de fin") << QByteArray("D\0", 2) << 1 << "Aie : code sans fin" << 0.0;
        // The 'D' has no index byte after it.
        QTest::newRow("opérande coupée") << QByteArray("D", 1) << 1 << "Aie : code sans fin" << 0.0;
        // One push more than TaillePile.
        QTest::newRow("pile débordée") << QByteArray("D\0", 2).repeated(TaillePile + 1) + QByteArray(1, '\0') << 1
                                       << "Aie : pile pleine" << 0.0;
        // Exactly TaillePile pushes of 7, then TaillePile-1 additions that leave one value:
        // 7*TaillePile.
        QTest::newRow("pile pleine juste") << QByteArray("D\0", 2).repeated(TaillePile) + QByteArray("+", 1).repeated(TaillePile - 1) + QByteArray(1, '\0')
                                           << 1 << "" << 7.0 * TaillePile;
        QTest::newRow("variable") << QByteArray("Vx\0", 3) << 0 << "" << 0.0;
        // Function 10 is pi, which takes no argument.
        QTest::newRow("pi") << QByteArray("F\x0a\0", 3) << 0 << "" << 3.141592653589793;
        // clang-format on
    }
    void codeInvalide()
    {
        QFETCH(QByteArray, code);
        QFETCH(int, nbConstantes);
        QFETCH(QString, erreur);
        QFETCH(double, valeur);
        Formule f;
        f.code.assign(code.begin(), code.end());
        // Every constant is 7, so valid rows know their value.
        f.constantes.assign(size_t(nbConstantes), 7.0);
        QCOMPARE(EvalueAvecX(f, 0), valeur);
        QCOMPARE(QString::fromStdString(ErreurFormule()), erreur);
    }

    void etatDesErreurs()
    {
        // A failed evaluation's text stays until the next operation clears it.
        Formule vide;
        // Evaluating an empty formula sets the error text.
        EvalueAvecX(vide, 0);
        QCOMPARE(ErreurFormule(), std::string("code fonction vide"));
        Resultat r = compile("1+");
        QCOMPARE(r.erreur, QStringLiteral("operande ?"));
        // Per the next check, freeing clears the error text left by the failed compilation.
        LibereFormule(r.formule);
        QVERIFY(ErreurFormule().empty());
        r = compile("2*x");
        QVERIFY(r.erreur.isEmpty());
        QCOMPARE(EvalueAvecX(r.formule, 4), 8.0);
        LibereFormule(r.formule);
        // Freeing empties both code and constants.
        QVERIFY(r.formule.code.empty() && r.formule.constantes.empty());
        // Eleven functions, indices 0 to 10.
        QCOMPARE(NbFonctions(), 11);
    }

    // A text cut at its first NUL, as a C text is.
    void finDeTexte()
    {
        // The 11 bytes include the NUL. If anything after it were read, "garbage" would be a
        // syntax error.
        const Resultat r = compile(QByteArray("2+3\0garbage", 11));
        QVERIFY(r.ok);
        QCOMPARE(r.valeur, 5.0);
    }

    // A random formula tree printed with parentheses evaluates as the tree.
    void arbresAleatoires()
    {
        // A fixed seed makes every run build the same trees.
        std::mt19937 gen(20031217);
        struct Noeud {
            QByteArray texte;
            std::function<double(double)> valeur;
            bool constant;
        };
        // Builds the text and a reference function side by side. constant is true only when no x
        // occurs below.
        std::function<Noeud(int)> arbre = [&](int profondeur) -> Noeud {
            // At depth 0 only leaves (choices 0-2). Above it, 3 is a sign, 4 a function and 5-9 a
            // binary operator.
            const int choix = profondeur <= 0 ? int(gen() % 3) : int(gen() % 10);
            switch (choix) {
            case 0: {
                const double n = double(gen() % 100);
                return {QByteArray::number(int(n)), [n](double) { return n; }, true};
            }
            case 1: {
                // n/8 with n < 1000 has at most three decimals, so the 'f', 3 text is exact: 999/8
                // prints 124.875.
                const double n = double(gen() % 1000) / 8; // exact in binary
                return {QByteArray::number(n, 'f', 3), [n](double) { return n; }, true};
            }
            case 2: return {"x", [](double x) { return x; }, false};
            case 3: {
                Noeud a = arbre(profondeur - 1);
                // The sign gets its own parentheses because "2*-3" is refused.
                return {"(-" + a.texte + ")", [f = a.valeur](double x) { return -f(x); }, a.constant};
            }
            case 4: {
                Noeud a = arbre(profondeur - 1);
                static const char* noms[] = {"exp", "ln", "sin", "cos", "tan", "asin", "acos", "atan", "abs", "rac"};
                // Same order as noms, so index i picks a name and its matching routine.
                static double (*const f[])(double) = {std::exp,  std::log,  std::sin,  std::cos,  std::tan,
                                                      std::asin, std::acos, std::atan, std::fabs, std::sqrt};
                const int i = int(gen() % 10);
                return {QByteArray(noms[i]) + "(" + a.texte + ")",
                        [g = f[i], h = a.valeur](double x) { return g(h(x)); }, a.constant};
            }
            default: {
                Noeud a = arbre(profondeur - 1);
                Noeud b = arbre(profondeur - 1);
                const char op = "+-*/^"[gen() % 5];
                std::function<double(double, double)> f;
                switch (op) {
                case '+': f = [](double p, double q) { return p + q; }; break;
                case '-': f = [](double p, double q) { return p - q; }; break;
                case '*': f = [](double p, double q) { return p * q; }; break;
                case '/': f = [](double p, double q) { return p / q; }; break;
                default: f = [](double p, double q) { return std::pow(p, q); }; break;
                }
                // Full parentheses make precedence and left grouping irrelevant.
                return {"(" + a.texte + op + b.texte + ")",
                        [f, fa = a.valeur, fb = b.valeur](double x) { return f(fa(x), fb(x)); },
                        a.constant && b.constant};
            }
            }
        };
        int constants = 0;
        for (int i = 0; i < 3000; ++i) {
            const Noeud n = arbre(int(gen() % 7));
            // x runs from -5 to 5 in steps of 0.25: (0-20)/4 = -5 and (40-20)/4 = 5.
            const double x = double(int(gen() % 41) - 20) / 4;
            const Resultat r = compile(n.texte, x);
            QVERIFY2(r.ok, qPrintable(QString::fromLatin1(n.texte) + " : " + r.erreur));
            // NaN from a function out of its domain must match NaN.
            QVERIFY2(memeValeur(r.valeur, n.valeur(x)),
                     qPrintable(QString::fromLatin1(n.texte) + " = " + QString::number(r.valeur, 'g', 17) + ", attendu "
                                + QString::number(n.valeur(x), 'g', 17)));
            if (n.constant) {
                // Constant formulas fold to one constant.
                ++constants;
                // A constant tree folds to constant 0 alone, whatever its size.
                QCOMPARE(code(r.formule), QByteArray("D\0\0", 3));
                QCOMPARE(int(r.formule.constantes.size()), 1);
            }
        }
        // At least 300 of the 3000 trees must be constant for the folding check to mean something.
        QVERIFY(constants > 300);
    }

    // Every error position lies in -1 or 0..length, whatever the text.
    void positionsDesErreurs()
    {
        std::mt19937 gen(1960);
        // The alphabet mixes valid pieces with characters the syntax refuses: %, comma, lowercase
        // e, _ and tab.
        const QByteArray alphabet("0123456789.E+-*/^()%, xyeEpirac_\t");
        int echecs = 0;
        for (int i = 0; i < 20000; ++i) {
            QByteArray t;
            // Lengths 0 to 15, so the empty text occurs too.
            const int n = int(gen() % 16);
            for (int k = 0; k < n; ++k)
                t += alphabet[int(gen() % alphabet.size())];
            const Resultat r = compile(t);
            if (r.ok) {
                QCOMPARE(r.position, -1);
                continue;
            }
            ++echecs;
            QVERIFY2(!r.erreur.isEmpty(), t.constData());
            // The length itself is allowed, since an error can sit at the end of the text, as with
            // "pi".
            QVERIFY2(r.position >= -1 && r.position <= t.size(),
                     qPrintable(QString::fromLatin1(t) + " @" + QString::number(r.position)));
        }
        // Most random texts must fail, at least 1000 of 20000.
        QVERIFY(echecs > 1000);
    }
};

TONNELIX_TEST(TestFormule)
#include "tst_formule.moc"
