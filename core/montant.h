#pragma once

#include "core/db/schema.h"

#include <QString>
#include <optional>

// Readers of the numbers the user types into the cellar pages and dialogs.
//
// An amount accepts "," and "." alike as its decimal separator, whatever the
// locale, so that "12.50" and "12,50" both read twelve and a half; blanks
// around it are ignored, group separators, signs and exponents are not
// numbers. An empty text is no amount at all and reads 0.
// Amounts above MontantMax are refused as well: nothing sensible is bought
// for more, and longer numbers do not fit where amounts are shown.
std::optional<double> LitMontant(const QString& texte);
inline constexpr double MontantMax = Schema::MontantMax;

// The message shown when the text does not read as an amount: the one of a
// number above MontantMax, or the one of a text that is no number.
QString MessageMontantInvalide(const QString& texte = QString());

// A whole number typed by the user (blanks around it ignored, an optional
// sign); nothing when the text is empty, is not a whole number, or does not
// fit in 32 bits.
std::optional<int> LitEntierSaisi(const QString& texte);

// Bottle counts, stocks, vintages and keeping periods are read back as
// signed 16-bit values in several places: they stay within 0 to this.
inline constexpr int CompteMax = Schema::CompteMax;

// An amount shown to the user: two decimals in the user's locale, without
// group separators ("16,67" in French).
QString TexteMontant(double valeur);

// The price of one bottle of a purchase (its total price over the bottles
// bought), as TexteMontant shows it; empty when no bottle was bought, so
// that no list ever shows "inf" or "nan".
QString TextePrixUnitaire(double prixTotal, double nbAchat);
