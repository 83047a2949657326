#pragma once

#include "core/branche.h"

#include <QIcon>
#include <QString>
#include <QVector>

class QTreeWidget;
class QTreeWidgetItem;

// The cellar tree: everything in the cellar under four colour branches, then
// the countries, then type, appellation and vintage ("Type" view) or vintage,
// type and appellation (" Année" view). The tree holds texts and icons, and
// each colour root its colour: a selection is turned back into what page 1
// lists from the texts of the node and its parents and the colour of its
// root.
namespace ArbreCave {

enum class Vue { ParType, ParAnnee };

// Indexes into the tree's image list (Images() below).
enum Image {
    ImgBouteilleRouge = 0,
    ImgBouteilleBlanc = 1,
    ImgBouteilleAutre = 2,
    ImgCave = 3,
    ImgRaisinRouge = 4,
    ImgRaisinBlanc = 5,
    ImgRaisinAutre = 6,
    ImgBouteilleRose = 7,
    ImgRaisinRose = 8,
    ImgGlobe = 9,
    NbImages = 30
};

// The thirty icons of the tree in image-list order (bottles, grapes, the
// cellar, the globe, then twenty flags). An icon that cannot be made is left
// out, so a short list tells the caller that the tree cannot be shown.
QVector<QIcon> Images();

// Image of a country code: the flag of the twenty codes the list holds,
// compared exactly (case included); the globe for any other code.
int IndexDrapeau(const QString& code);

// Texts of the five roots in insertion order. The rosé root reads "Rosé"
// by type and "Rose" by year; both stand for colour code "2".
QString TexteRacine(int racine, Vue vue);
inline constexpr int NbRacines = 5;

// The one query of a fill: colour, country, type, appellation and vintage
// of each pair of a wine type and a vintage found among the purchases, once,
// in the order the pair's first purchase was recorded. The country
// column can be an empty text (a file whose wine types have no country
// code yet, before the upgrade to 6.00).
QString Requete(const QString& colonneNic = QStringLiteral("TYPEVIN.Nic"));

// Rebuilds the whole tree from the purchases (one grouped query over CAVE
// joined to TYPEVIN), with the wait cursor shown throughout. The roots stay when the
// query cannot be opened (its box has been shown): false then.
bool Remplit(QTreeWidget* arbre, const QVector<QIcon>& images, Vue vue);

// The branch a selected node asks page 1 to list; of mode Aucune when it
// lists nothing (no node, a root, a country, an empty type).
Branche BrancheDe(const QTreeWidgetItem* noeud, Vue vue);

} // namespace ArbreCave
