#include "calculator/monnaies.h"

#include "core/db/profil.h"
#include "core/db/reglages.h"

#include <QLocale>
#include <cmath>

double g_TauxDollar = 0;

const Parite TableParites[NbParites] = {
    {"Allemagne", "1.95583"},   {"Autriche", "13.7603"},  {"Belgique", "40.3399"}, {"Espagne", "166.386"},
    {"Finlande", "5.94573"},    {"France", "6.55957"},    {"Italie", "1936.27"},   {"Irlande", "0.787564"},
    {"Luxembourg", "40.3399"},  {"Pays-Bas", "2.20371"},  {"Portugal", "200.482"}, {"Royaume-Uni", "0.0"},
    {"Danemark", "0.0"},        {"Suede", "0.0"},         {"Gréce", "340.750"},    {"Etats-Unis", "0.0"},
};

const Monnaie TableMonnaies[NbMonnaies] = {
    {"Euro", 117, nullptr},      {"Etats-Unis", 162, nullptr}, {"Allemagne", 135, "TAL"}, {"Autriche", 139, "TAU"},
    {"Belgique", 118, "TBE"},    {"Espagne", 128, "TES"},      {"Finlande", 140, "TFI"},  {"France", 132, "TFR"},
    {"Irlande", 138, "TIR"},     {"Italie", 170, "TIL"},       {"Luxembourg", 171, "TLU"}, {"Pays-Bas", 142, "TPA"},
    {"Portugal", 143, "TPO"},
};

const Monnaie* TrouveMonnaie(const QString& nom)
{
    for (const Monnaie& m : TableMonnaies)
        if (nom == QString::fromUtf8(m.nom))
            return &m;
    return nullptr;
}

QString PariteDe(const QString& nom)
{
    for (const Parite& p : TableParites)
        if (nom == QString::fromUtf8(p.nom))
            return QString::fromLatin1(p.parite);
    return QString();
}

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
    if (chiffres == 0)
        return 0;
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

} // namespace

double ValeurTexte(const QString& texte, int* longueur)
{
    const int debut = blancs(texte, 0);
    const int n = longueurNombre(texte, debut);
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
    if (fin == 0 || blancs(texte, fin) != texte.size() || !std::isfinite(v))
        return false;
    if (valeur)
        *valeur = v;
    return true;
}

QString Fixe(double v, int decimales) { return QLocale::c().toString(v, 'f', decimales); }

QString TexteFormule(double v)
{
    QString t = Fixe(v, 6);
    if (QLocale::c().toDouble(t) != v)
        t = QLocale::c().toString(v, 'g', QLocale::FloatingPointShortest).replace(QLatin1Char('e'), QLatin1Char('E'));
    if (v < 0)
        t = QLatin1Char('(') + t + QLatin1Char(')');
    return t;
}

void ChargeTauxDollar()
{
    double v = 0;
    const QString texte = Profil::LitTexte(QString::fromLatin1(Profil::Config), QString::fromLatin1(Reglages::Dollar),
                                           QStringLiteral("0"));
    g_TauxDollar = EstNombre(texte, &v) && v > 0 ? v : 0;
}
