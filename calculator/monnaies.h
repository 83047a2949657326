#pragma once

#include <QString>

// The calculator's currencies: the irrevocable euro parities of the former
// euro-zone currencies, the names offered as source and target, their flags
// and the settings holding their VAT rates.

// A parity: units of the currency for one euro, as text with a point;
// "0.0" marks a country outside the euro zone.
struct Parite {
    const char* nom;
    const char* parite;
};
inline constexpr int NbParites = 16;
// Rows 0 to 14 are the countries of the settings dialog's VAT list; row 15
// is the US.
extern const Parite TableParites[NbParites];

// A currency of the two lists.
struct Monnaie {
    const char* nom;
    int icone;       // flag in the icon table
    const char* tva; // setting of its VAT rate in hundredths of a percent; nullptr: none
};
inline constexpr int NbMonnaies = 13;
extern const Monnaie TableMonnaies[NbMonnaies];

inline constexpr const char* NomEuro = "Euro";
inline constexpr const char* NomEtatsUnis = "Etats-Unis";

// The row of a currency name; nullptr for a name outside the lists.
const Monnaie* TrouveMonnaie(const QString& nom);
// The parity text of a euro-zone name in TableParites; empty when none.
QString PariteDe(const QString& nom);

// The US dollars for one euro, the setting "Dollar" read as a number above
// 0, 0 when it is missing, empty, 0 or no number. Loaded by the calculator
// page when it starts, after its settings dialog, after each download.
extern double g_TauxDollar;
void ChargeTauxDollar();
