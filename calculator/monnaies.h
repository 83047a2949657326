#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringList>

// The calculator's countries and currencies: one table of the countries,
// with their flags, the irrevocable euro parities of the former euro-zone
// currencies, the settings of their VAT rates and the keys of those rates
// in the VAT download's page; the names offered as source and target are
// the euro and the table's currencies.

// A country of the calculator.
struct Pays {
    const char* nom;
    int icone; // flag in the icon table
    // Units of its currency for one euro, as text with a point; "0.0" marks
    // a country outside the euro zone.
    const char* parite;
    // Setting of its VAT rate in hundredths of a percent (Reglages), empty
    // for none; the key before that rate in the VAT download's page
    // ("France="), nullptr for none.
    QLatin1String tva;
    const char* cleTelechargement;
    bool monnaie; // offered as source and target
};
inline constexpr int NbPays = 16;
// Rows 0 to 14 are the countries of the settings dialog's VAT list, in its
// order; row 15 is the US, without VAT.
inline constexpr int NbPaysTVA = 15;
extern const Pays TablePays[NbPays];

inline constexpr const char* NomEuro = "Euro";
inline constexpr int IconeEuro = 117;
inline constexpr const char* NomEtatsUnis = "Etats-Unis";

// The row of a country name; nullptr for a name outside the table.
const Pays* TrouvePays(const QString& nom);
// The names offered as source and target, in table order: the euro, then
// the table's currencies.
QStringList NomsMonnaies();

// The US dollars for one euro, the setting "Dollar" read as a number above
// 0, 0 when it is missing, empty, 0 or no number. Loaded by the calculator
// page when it starts, after its settings dialog, after each download.
extern double g_TauxDollar;
void ChargeTauxDollar();
