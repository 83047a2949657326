#include "core/ecran.h"

#include <QHeaderView>
#include <QLayout>
#include <QStyle>
#include <QTreeView>

namespace Ecran {

void ElargitPourColonnes(QWidget* fenetre, const QTreeView* liste)
{
    // The columns, the list's frame and room for its vertical scroll bar,
    // and the layout's margins on either side of the list.
    int voulu = liste->header()->length() + 2 * liste->frameWidth()
        + liste->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, liste);
    if (const QLayout* l = fenetre->layout())
        voulu += l->contentsMargins().left() + l->contentsMargins().right();
    Elargit(fenetre, voulu);
}

} // namespace Ecran
