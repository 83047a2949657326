#pragma once

// What the rack view is opened for. The names in quotes are those the
// program's texts give the modes.
enum class ModeRangement {
    Aucun,         // the racks only, from the main frame (the empty mode "")
    Creation,      // "Création": place the bottles of a purchase
    Sortie,        // "Sortie": pick the bottles taken out of the cellar
    Visualisation, // "Visualisation": see where the bottles of a wine stand
};
