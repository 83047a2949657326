#pragma once

#include <QString>
#include <functional>

// Opens the rack view for the bottles of a purchase, modally and with no
// parent window: mode "Création" to place new bottles, "Sortie" to take
// bottles out, "Visualisation" to see where they lie. The rack view writes
// its rows itself; the caller does not look at its result.
void OuvreRangement(int cleAchat, const QString& mode, int nbBouteilles);

// Tests: stands in for the rack view (an empty function goes back to it).
void FixeRangement(std::function<void(int cleAchat, const QString& mode, int nbBouteilles)> f);
