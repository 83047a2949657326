#include "calculator/monnaies.h"

#include "calculator/texteformule.h"
#include "core/services/profil.h"
#include "core/services/reglages.h"

double g_TauxDollar = 0;

const Parite TableParites[NbParites] = {
    {"Allemagne", "1.95583"},  {"Autriche", "13.7603"}, {"Belgique", "40.3399"}, {"Espagne", "166.386"},
    {"Finlande", "5.94573"},   {"France", "6.55957"},   {"Italie", "1936.27"},   {"Irlande", "0.787564"},
    {"Luxembourg", "40.3399"}, {"Pays-Bas", "2.20371"}, {"Portugal", "200.482"}, {"Royaume-Uni", "0.0"},
    {"Danemark", "0.0"},       {"Suede", "0.0"},        {"Gréce", "340.750"},    {"Etats-Unis", "0.0"},
};

const Monnaie TableMonnaies[NbMonnaies] = {
    {"Euro", 117, nullptr},   {"Etats-Unis", 162, nullptr}, {"Allemagne", 135, "TAL"},  {"Autriche", 139, "TAU"},
    {"Belgique", 118, "TBE"}, {"Espagne", 128, "TES"},      {"Finlande", 140, "TFI"},   {"France", 132, "TFR"},
    {"Irlande", 138, "TIR"},  {"Italie", 170, "TIL"},       {"Luxembourg", 171, "TLU"}, {"Pays-Bas", 142, "TPA"},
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

void ChargeTauxDollar()
{
    double v = 0;
    const QString texte = Profil::LitTexte(Profil::Config, Reglages::Dollar, QStringLiteral("0"));
    g_TauxDollar = EstNombre(texte, &v) && v > 0 ? v : 0;
}
