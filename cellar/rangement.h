#pragma once

#include "cellar/racks/moderangement.h"

#include <functional>

// Opens the rack view for the bottles of a purchase, modally and with no
// parent window: to place new bottles, to take bottles out, or to see where
// they lie. The rack view writes its rows itself; the caller does not look
// at its result.
void OuvreRangement(int cleAchat, ModeRangement mode, int nbBouteilles);

// Tests: stands in for the rack view (an empty function goes back to it).
void FixeRangement(std::function<void(int cleAchat, ModeRangement mode, int nbBouteilles)> f);
