#pragma once

#include <QMargins>
#include <QRect>

class QTreeView;
class QWidget;

// Windows fitted to the free area of the screen they show on, with the
// frame the window manager puts around them.
namespace Ecran {

// The window manager's frame around the window: the real one once the
// window shows framed; before that none can be measured, and this is room
// for a title bar and borders.
QMargins Cadre(const QWidget* fenetre);

// The free area (without panels) of the window's screen; empty when there
// is no screen.
QRect Disponible(const QWidget* fenetre);

// Widens the window so that the list, which spans the width of the
// window's layout, shows its visible columns without scrolling, within the
// free area of its screen with its frame; never narrows it. A window on
// screen grows on both sides of where it stood, whole on its screen.
void ElargitPourColonnes(QWidget* fenetre, const QTreeView* liste);

} // namespace Ecran
