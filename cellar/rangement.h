#pragma once

#include "cellar/racks/moderangement.h"

#include <functional>

class QWidget;

// Opens the rack view for the bottles of a purchase, modally, over the
// window of the widget that opens it: to place new bottles, to take bottles
// out, or to see where they lie. The rack view writes its rows itself; the
// caller does not look at its result.
void OuvreRangement(QWidget* ouvreur, int cleAchat, ModeRangement mode, int nbBouteilles);

// Tests: stands in for the rack view (an empty function goes back to it).
void FixeRangement(std::function<void(int cleAchat, ModeRangement mode, int nbBouteilles)> f);
