#include "core/ecran.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QTreeView>

namespace Ecran {

QMargins Cadre(const QWidget* fenetre)
{
    if (fenetre->isVisible()) {
        const QRect dedans = fenetre->geometry();
        const QRect dehors = fenetre->frameGeometry();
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

void ElargitPourColonnes(QWidget* fenetre, const QTreeView* liste)
{
    // The columns, the list's frame and room for its vertical scroll bar,
    // and the layout's margins on either side of the list.
    int voulu = liste->header()->length() + 2 * liste->frameWidth()
        + liste->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, liste);
    if (const QLayout* l = fenetre->layout())
        voulu += l->contentsMargins().left() + l->contentsMargins().right();
    const QRect dispo = Disponible(fenetre);
    const QMargins cadre = Cadre(fenetre);
    if (dispo.isValid())
        voulu = qMin(voulu, dispo.width() - cadre.left() - cadre.right());
    if (voulu <= fenetre->width())
        return;
    const int centre = fenetre->frameGeometry().center().x();
    fenetre->resize(voulu, fenetre->height());
    if (!fenetre->isVisible() || !dispo.isValid())
        return;
    // A window on screen grows on both sides of where it stood, and stays
    // whole on the screen.
    QRect dehors = fenetre->frameGeometry();
    dehors.moveLeft(centre - dehors.width() / 2);
    dehors.moveLeft(qMax(dispo.left(), qMin(dehors.left(), dispo.right() + 1 - dehors.width())));
    fenetre->move(dehors.topLeft());
}

} // namespace Ecran
