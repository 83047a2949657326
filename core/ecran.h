#pragma once

#include "core/services/ecran.h"

class QTreeView;

namespace Ecran {

// Widens the window so that the list, which spans the width of the
// window's layout, shows its visible columns without scrolling, within the
// free area of its screen with its frame; never narrows it. A window on
// screen grows on both sides of where it stood, whole on its screen.
void ElargitPourColonnes(QWidget* fenetre, const QTreeView* liste);

} // namespace Ecran
