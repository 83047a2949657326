#pragma once

// The colour of a wine, as TYPEVIN.Etat stores it: one character, "0" red,
// "1" white, "2" rosé, "3" other; and its name as the program shows it (the
// cellar tree's roots, the colour list of the wine type dialog). The program
// writes only these four codes, but a cellar kept with another tool may hold
// any text there, the empty one or none at all (read as empty) among them.
// Each place that shows a colour reads the code through one of the rules
// below; each rule names the places that follow it.

#include <QString>
#include <optional>

namespace Robe {

enum Couleur : int { Rouge = 0, Blanc = 1, Rose = 2, Autre = 3 };
inline constexpr int NbCouleurs = 4;

// The code stored for a colour: "0" to "3".
QString Code(Couleur c);

// The name of a colour: "Rouge", "Blanc", "Rosé", "Autres".
QString Nom(Couleur c);
// The same without its accent ("Rose"), as the by-year view of the cellar
// tree names its rosé root.
QString NomSansAccent(Couleur c);

// The colour of exactly one of the four codes; none for any other text, the
// empty one included. The statistics count such a purchase in no group, and
// the list of the rack update dialog gives it the icon of the row before.
std::optional<Couleur> DuCode(const QString& etat);

// The cellar tree and the list of page 1: any text but the four codes is
// "other", so that every purchase hangs under a colour of the tree and
// page 1 lists it from there.
Couleur DuCodeOuAutre(const QString& etat);

// The lists that read the code as a number (the search, the wines to drink,
// the rack grid): the whole number it holds, blanks around it aside; 0 (red)
// when it holds none, the empty code among them.
int Nombre(const QString& etat);

// The rack grid: the colour of that number, and "other" for a number that
// is none of the four codes.
Couleur DuNombre(const QString& etat);

} // namespace Robe
