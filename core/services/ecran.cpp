/*
 * Measures the window manager's frame and the free area of a window's screen, and uses both to
 * widen a window or pull it back inside that area.
 */
#include "core/services/ecran.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Ecran {

QMargins Cadre(const QWidget* fenetre)
{
    if (fenetre->isVisible()) {
        const QRect dedans = fenetre->geometry();
        const QRect dehors = fenetre->frameGeometry();
        // Before the window is framed, geometry and frameGeometry are equal, so the fixed margins
        // below are used instead.
        if (dehors != dedans)
            return QMargins(dedans.left() - dehors.left(), dedans.top() - dehors.top(), dehors.right() - dedans.right(),
                            dehors.bottom() - dedans.bottom());
    }
    // A title bar of up to 40 pixels, borders of up to 8.
    return QMargins(8, 48, 8, 8);
}

QRect Disponible(const QWidget* fenetre)
{
    const QScreen* ecran = fenetre->screen();
    if (!ecran)
        ecran = QGuiApplication::primaryScreen();
    return ecran ? ecran->availableGeometry() : QRect();
}

void Elargit(QWidget* fenetre, int largeur)
{
    const QRect dispo = Disponible(fenetre);
    const QMargins cadre = Cadre(fenetre);
    if (dispo.isValid())
        largeur = qMin(largeur, dispo.width() - cadre.left() - cadre.right());
    // A width already reached, or capped below the current one, leaves the window as it is. With
    // 1920 free pixels and 8-pixel borders, the cap is 1904.
    if (largeur <= fenetre->width())
        return;
    // Taken before the resize so that the new frame can be centred on the old one.
    const int centre = fenetre->frameGeometry().center().x();
    fenetre->resize(largeur, fenetre->height());
    if (!fenetre->isVisible() || !dispo.isValid())
        return;
    // A window on screen grows on both sides of where it stood, and stays
    // whole on the screen.
    QRect dehors = fenetre->frameGeometry();
    dehors.moveLeft(centre - dehors.width() / 2);
    dehors.moveLeft(qMax(dispo.left(), qMin(dehors.left(), dispo.right() + 1 - dehors.width())));
    fenetre->move(dehors.topLeft());
}

void RentreDansLEcran(QWidget* fenetre)
{
    const QRect dispo = Disponible(fenetre);
    const QRect dedans = fenetre->geometry();
    const QRect dehors = fenetre->frameGeometry();
    if (!fenetre->isVisible() || !dispo.isValid() || dispo.contains(dehors))
        return;
    const QSize cadre = dehors.size() - dedans.size();
    // The minimum size wins over the free area, so a window whose minimum is larger than that area
    // stays larger; the clamps below then keep its top-left corner inside the area.
    const QSize taille = dedans.size().boundedTo(dispo.size() - cadre).expandedTo(fenetre->minimumSize());
    if (taille != dedans.size())
        fenetre->resize(taille);
    QRect place(dehors.topLeft(), taille + cadre);
    place.moveLeft(qMax(dispo.left(), qMin(place.left(), dispo.right() + 1 - place.width())));
    place.moveTop(qMax(dispo.top(), qMin(place.top(), dispo.bottom() + 1 - place.height())));
    fenetre->move(place.topLeft());
}

} // namespace Ecran
