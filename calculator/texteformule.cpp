/*
 * Reads and writes the calculator's numbers in the C locale and rewrites expressions for the
 * percent, VAT and "CE" keys. ValeurTexte finds a number with longueurNombre and converts it, and
 * EstNombre and the percent rule build on it. AppliquePourcent splits the expression at its
 * rightmost operator with DernierOperateur and gets the base through EvalueTexte, which drives the
 * formula module. It writes the percentage back with Fixe or the shortest text. AppliqueTva only
 * checks how the expression ends and appends the rate before handing it to AppliquePourcent.
 */
#include "calculator/texteformule.h"

#include "calculator/formule.h"

#include <QList>
#include <QLocale>
#include <cerrno>
#include <cmath>

namespace {

bool chiffre(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The length of the number starting at i (sign, digits, point, exponent);
// 0 when there is none.
int longueurNombre(const QString& t, int i)
{
    const int debut = i;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    int chiffres = 0;
    while (i < t.size() && chiffre(t[i]))
        ++i, ++chiffres;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        while (i < t.size() && chiffre(t[i]))
            ++i, ++chiffres;
    }
    // A sign or a point without digits is no number, so "+" or "." gives 0.
    if (chiffres == 0)
        return 0;
    // An exponent counts only with at least one digit: in "1e+x" the number stops before the "e"
    // and its length is 1, while "-12.5e3x" from 0 gives 7.
    if (i < t.size() && (t[i] == QLatin1Char('E') || t[i] == QLatin1Char('e'))) {
        int j = i + 1;
        if (j < t.size() && (t[j] == QLatin1Char('+') || t[j] == QLatin1Char('-')))
            ++j;
        int exposant = 0;
        while (j < t.size() && chiffre(t[j]))
            ++j, ++exposant;
        if (exposant > 0)
            i = j;
    }
    return i - debut;
}

int blancs(const QString& t, int i)
{
    while (i < t.size() && t[i].isSpace())
        ++i;
    return i;
}

// The shortest text that reads back as the value, upper-case exponent.
QString plusCourt(double v)
{
    return QLocale::c().toString(v, 'g', QLocale::FloatingPointShortest).replace(QLatin1Char('e'), QLatin1Char('E'));
}

// The text of v, in parentheses when v is negative, so that it may follow
// an operator.
QString signe(const QString& t, double v) { return v < 0 ? QLatin1Char('(') + t + QLatin1Char(')') : t; }

QString court(double v) { return signe(plusCourt(v), v); }

// The start of the operand that text ends with: after its last unclosed
// parenthesis, or 0.
int debutDernierOperande(const QString& t)
{
    QList<int> pile;
    for (int k = 0; k < t.size(); ++k) {
        if (t[k] == QLatin1Char('('))
            pile << k;
        else if (t[k] == QLatin1Char(')') && !pile.isEmpty())
            pile.removeLast();
    }
    // Given "2*(3+4", this returns 3, so the operand is "3+4"; a ")" with no open "(" is ignored.
    return pile.isEmpty() ? 0 : pile.last() + 1;
}

} // namespace

double ValeurTexte(const QString& texte, int* longueur)
{
    const int debut = blancs(texte, 0);
    const int n = longueurNombre(texte, debut);
    // The length counts from the text's start, blanks included: " 3.5abc" gives 4 and the value
    // 3.5.
    if (longueur)
        *longueur = n ? debut + n : 0;
    if (n == 0)
        return 0;
    QString nombre = texte.mid(debut, n);
    // The C locale's reader takes neither a lone point before the fraction
    // nor one after the digits everywhere: give it the plain form.
    return QLocale::c().toDouble(nombre.replace(QLatin1Char('e'), QLatin1Char('E')));
}

bool EstNombre(const QString& texte, double* valeur)
{
    int fin = 0;
    const double v = ValeurTexte(texte, &fin);
    // The number must reach the end of the text apart from blanks and be finite: "12 " is one,
    // "12x" is not, and "1e999" overflows to infinity and is refused.
    if (fin == 0 || blancs(texte, fin) != texte.size() || !std::isfinite(v))
        return false;
    if (valeur)
        *valeur = v;
    return true;
}

QString Fixe(double v, int decimales) { return QLocale::c().toString(v, 'f', decimales); }

QString TexteFormule(double v)
{
    // 0.1 gives "0.100000", which reads back as 0.1 and is kept; 1e-7 gives "0.000000", which
    // reads back as 0, so the shortest form is used instead.
    const QString t = Fixe(v, 6);
    return signe(QLocale::c().toDouble(t) == v ? t : plusCourt(v), v);
}

EvaluationTexte EvalueTexte(const QString& texte)
{
    EvaluationTexte r;
    const QByteArray t = texte.toUtf8();
    int longueur = 0;
    int position = -1;
    // errno is cleared first so that an EDOM or ERANGE set while compiling or evaluating is the
    // one seen afterwards.
    errno = 0;
    Formule f = CompileFormule(std::string_view(t.constData(), size_t(t.size())), "x", longueur, position);
    // With no code the result stays all false, with value 0.
    if (f.code.empty())
        return r;
    r.valeur = EvalueAvecX(f, 0);
    const bool fauteCode = !ErreurFormule().empty();
    // errno is read before LibereFormule so that freeing the formula cannot change what is
    // reported.
    const int numero = errno;
    LibereFormule(f);
    r.compile = !fauteCode;
    r.erreurMath = numero == EDOM || numero == ERANGE;
    return r;
}

bool EstOperateur(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('*') || c == QLatin1Char('/');
}

int DernierOperateur(const QString& texte, int debut)
{
    for (int i = int(texte.size()) - 1; i >= debut; --i)
        if (EstOperateur(texte[i]))
            return i;
    return -1;
}

bool DivisionParZero(const QString& expression)
{
    return expression.endsWith(QLatin1String("/0")) || expression.endsWith(QLatin1String("/0."));
}

QString SansDernierOperande(const QString& expression)
{
    const int i = DernierOperateur(expression);
    return i < 0 ? QString() : expression.left(i);
}

QString AppliquePourcent(const QString& expression, int decimales)
{
    QString e = expression;
    e.remove(QLatin1Char('%'));
    e.replace(QLatin1Char(','), QLatin1Char('.'));
    // The search stops before the first character so that a leading sign is no operator: "-50%"
    // has none and becomes "(-0.5)".
    const int i = DernierOperateur(e, 1);
    if (i < 0) {
        const EvaluationTexte r = EvalueTexte(e);
        return r.compile && !r.erreurMath ? court(r.valeur / 100) : e;
    }
    const QString g = e.left(i);
    const QChar op = e[i];
    const QString v = e.mid(i + 1);
    int longueur = 0;
    const double b = ValeurTexte(v, &longueur);
    if (longueur == 0)
        return e;
    const QString suite = v.mid(longueur);
    // For "50*20%" this gives "50*0.2".
    if (op == QLatin1Char('*') || op == QLatin1Char('/'))
        return g + op + court(b / 100) + suite;
    // The base is the whole last operand, evaluated. In "2*3+50%" it is 6, giving 3. In
    // "(100+10%)" with two decimals, g is "(100", the base is "100" and suite is ")", giving
    // "(100+10.00)".
    const EvaluationTexte base = EvalueTexte(g.mid(debutDernierOperande(g)));
    if (!base.compile || base.erreurMath)
        return e;
    const double pourcentage = b * base.valeur / 100;
    return g + op + signe(Fixe(pourcentage, decimales), pourcentage) + suite;
}

std::optional<QString> AppliqueTva(const QString& expression, const QString& taux, int decimales)
{
    // With two decimals, "100+" and the rate " 19,6 " become "100+19.6" and then "100+19.60".
    if (expression.isEmpty() || !(EstOperateur(expression.back()) || expression.back() == QLatin1Char('%')))
        return std::nullopt;
    QString t = taux.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return AppliquePourcent(expression + t, decimales);
}
