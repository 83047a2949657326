#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class QComboBox;
class QLabel;

// The lists shared by the new purchase page and the purchase modification
// dialog, and the searches their combo boxes need.

// The container sizes offered for a purchase, from "0,15 CL" to "150 L".
const QStringList& Contenances();

// Keeping periods: an empty item, then "1" to "98".
void RempliGarde(QComboBox* cb);
// Vintages from the current year + 2 down to 1801; `croissant` puts them the
// other way round, as a sorted list shows them.
void RempliMillesimes(QComboBox* cb, bool croissant = false);

// A sorted list keeps its items in French order (ListeTriee): the item goes
// where it belongs. Gives its position.
int AjouteTrie(QComboBox* cb, const QString& texte);
// Adds the item (sorted) unless the same name, whatever the case of its
// letters, is there.
void AjouteSansDouble(QComboBox* cb, const QString& texte);

// The first item after position `apres` whose text begins with `debut`,
// whatever the case of its letters, going on from the top when the end is reached; -1 when none.
int ChercheDebut(const QComboBox* cb, const QString& debut, int apres = -1);

// The picture at the top left of the page or dialog: icon `id` drawn at
// 32 x 32, with its name for screen readers.
QLabel* IconeEnTete(int id, const QString& nom);

// The value written into a text column: an empty text, never a null one.
QVariant TexteColonne(const QString& texte);
