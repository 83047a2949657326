/*
 * Keeps the calculator's country table and the US-dollar rate that conversions read. TrouvePays
 * and NomsMonnaies walk the table in row order and compare names after decoding them from UTF-8.
 * ChargeTauxDollar reads the Dollar setting into g_TauxDollar, which the dialog reads each time it
 * converts an amount.
 */
#include "calculator/monnaies.h"

#include "calculator/texteformule.h"
#include "core/services/profil.h"
#include "core/services/reglages.h"

#include <QStringList>

// 0 means no usable rate, and stays so until ChargeTauxDollar runs.
double g_TauxDollar = 0;

namespace {
constexpr QLatin1String Aucune{""}; // no VAT setting
}

// clang-format off
const Pays TablePays[NbPays] = {
    {"Allemagne",   135, "1.95583",  Reglages::TvaAllemagne,  "Allemagne=",   true},
    {"Autriche",    139, "13.7603",  Reglages::TvaAutriche,   "Autriche=",    true},
    {"Belgique",    118, "40.3399",  Reglages::TvaBelgique,   "Belgique=",    true},
    {"Espagne",     128, "166.386",  Reglages::TvaEspagne,    "Espagne=",     true},
    {"Finlande",    140, "5.94573",  Reglages::TvaFinlande,   "Finlande=",    true},
    {"France",      132, "6.55957",  Reglages::TvaFrance,     "France=",      true},
    {"Italie",      170, "1936.27",  Reglages::TvaItalie,     "Italie=",      true},
    {"Irlande",     138, "0.787564", Reglages::TvaIrlande,    "Irlande=",     true},
    {"Luxembourg",  171, "40.3399",  Reglages::TvaLuxembourg, "Luxembourg=",  true},
    {"Pays-Bas",    142, "2.20371",  Reglages::TvaPaysBas,    "Pays-Bas=",    true},
    {"Portugal",    143, "200.482",  Reglages::TvaPortugal,   "Portugal=",    true},
    {"Royaume-Uni", 165, "0.0",      Reglages::TvaRoyaumeUni, "Royaume-Uni=", false},
    {"Danemark",    166, "0.0",      Reglages::TvaDanemark,   "Danemark=",    false},
    {"Suede",       167, "0.0",      Reglages::TvaSuede,      "Suede=",       false},
    {"Gréce",       168, "340.750",  Reglages::TvaGrece,      "Grece=",       false},
    {"Etats-Unis",  162, "0.0",      Aucune,                  nullptr,        true},
};
// clang-format on

const Pays* TrouvePays(const QString& nom)
{
    // Linear search where the first matching row wins; the row name is decoded from UTF-8, so
    // "Gréce" matches only with its accent.
    for (const Pays& p : TablePays)
        if (nom == QString::fromUtf8(p.nom))
            return &p;
    return nullptr;
}

QStringList NomsMonnaies()
{
    // The euro comes first because it has no row of its own.
    QStringList noms{QString::fromLatin1(NomEuro)};
    // Rows with monnaie false (Royaume-Uni, Danemark, Suede, Gréce) are skipped, so the list holds
    // the euro plus 12 rows.
    for (const Pays& p : TablePays)
        if (p.monnaie)
            noms << QString::fromUtf8(p.nom);
    return noms;
}

void ChargeTauxDollar()
{
    double v = 0;
    const QString texte = Profil::LitTexte(Profil::Config, Reglages::Dollar, Reglages::DollarDefaut);
    // A text that is no number, or a number at or below 0 such as "0", leaves 0, which the
    // conversion treats as an invalid rate.
    g_TauxDollar = EstNombre(texte, &v) && v > 0 ? v : 0;
}
