#pragma once

#include <QString>

class QComboBox;

// Racks and their sizes ("Casier" + rack number in section "Config").
namespace Casier {

inline constexpr int NbCasiers = 99; // racks 1 to 99
inline constexpr int CoteMin = 2;    // a rack has 2 to 25 columns and rows
inline constexpr int CoteMax = 25;
inline constexpr int TailleGrille = 26; // header column/row + 25 cells
inline constexpr const char* TailleDefaut = "14-14";

// "Casier7" for rack 7.
QString NomReglage(int casier);
// The stored size text of a rack, "14-14" when none is stored.
QString LitTaille(int casier);
// Writes "<columns>-<rows>" as the two list texts give them ("12-08");
// false when the settings could not be written.
bool EcritTaille(int casier, const QString& colonnes, const QString& rangees);

// The parts of a size text: the first two characters are the columns, the
// last two the rows ("10-05" gives "10" and "05").
struct Taille {
    QString colonnes;
    QString rangees;
};
Taille DecoupeTaille(const QString& texte);

// Fills a size list with "02" to "25" and a rack list with "1" to "99".
void RempliListeCotes(QComboBox* liste);
void RempliListeCasiers(QComboBox* liste);
// Selects in the list the first item that begins with the text (without
// regard to case). A text that begins no item (a hand-edited setting) selects
// the default "14", so the rack keeps a usable size.
void SelectionneCote(QComboBox* liste, const QString& texte);
// The number of the selected item of a list, 0 when none is selected.
int NombreSelectionne(const QComboBox* liste);

// The letter of a row: 1 = "A".
QString LettreRangee(int rangee);

} // namespace Casier
