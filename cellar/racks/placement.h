#pragma once

#include "core/db/dberreur.h"

#include <QString>
#include <functional>
#include <optional>

// Placement rows (table RAYONNAGE). These write with bound values and throw
// DbError; the callers run them inside one Transaction per save.
namespace Placement {

// Adds one bottle of the purchase at the cell. The cell must be free: when
// any row stands on it already (whatever purchase it belongs to, also one
// deleted since), nothing is written and DbError CaseOccupee is thrown.
void Ajoute(int casier, int colonne, int rangee, int relation);
// Deletes one row of the cell: the purchase's own row when it has one there,
// otherwise the first row stored. False when the cell has no row.
bool Supprime(int casier, int colonne, int rangee, int relationPreferee);

// Refused as a unique index on the cell would refuse it.
inline constexpr DbError::Nature CaseOccupee = DbError::Nature::ValeurEnDouble;

// A row of a rack as the grid loads it.
struct Bouteille {
    int colonne = 0;
    int rangee = 0;
    int relation = 0;      // CAVE.Index of its purchase
    bool vinConnu = false; // its purchase and the purchase's wine type are there
    QString etat;          // the wine type's colour code
};
// Reads every row of the rack, also those whose purchase or wine type is
// gone, in the order they were stored. False when the query cannot be
// opened: its error box names the rack view's loading.
bool LitCasier(int casier, const std::function<void(const Bouteille&)>& f);

// What stands on a cell, "Nom vin - Type - Appellation - Millesime": the
// bottle of the purchase given when it has one there, otherwise the one
// stored last; AchatDisparu() when every row of the cell belongs to a
// purchase (or a wine type) gone since; empty when the cell has none. None
// when the query fails; its error box (naming the grid's tool tip) is shown
// only when asked for. It reads through a record set of its own and leaves
// the current record set as it is.
std::optional<QString> DecritCase(int casier, int colonne, int rangee, int relationPreferee, bool boite);
// What stands on a cell taken by a bottle whose purchase is gone.
QString AchatDisparu();

// The queries of LitCasier and DecritCase, for the tests that read their
// plans.
QString RequeteCasier();
QString RequeteCase();

} // namespace Placement
