#pragma once

#include <QMargins>
#include <QRect>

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

// Widens the window to `largeur` (its width inside its frame), within the
// free area of its screen with its frame; never narrows it. A window on
// screen grows on both sides of where it stood, whole on its screen.
void Elargit(QWidget* fenetre, int largeur);

// Puts a window on screen whole into the free area of its screen, with the
// frame the window manager really draws (none before it is framed):
// smaller where it is larger than that area, moved in where it lies across
// an edge.
void RentreDansLEcran(QWidget* fenetre);

} // namespace Ecran
