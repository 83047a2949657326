/*
 * Shows a cell's whole text as its tool tip only when its column is too narrow for it; other help
 * events, and items that give their own tip, go to the standard delegate.
 */
#include "cellar/racks/textecoupe.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

bool CDelegueTexteCoupe::helpEvent(QHelpEvent* e, QAbstractItemView* vue, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    if (e->type() != QEvent::ToolTip || !vue || !index.data(Qt::ToolTipRole).isNull())
        return QStyledItemDelegate::helpEvent(e, vue, option, index);
    QStyleOptionViewItem o(option);
    // Filling the option gives it the cell's text, font and tree indentation, so the size hint
    // measures what is actually drawn.
    initStyleOption(&o, index);
    // The cell needs more than its column gives: its text is cut.
    if (sizeHint(o, index).width() > option.rect.width()) {
        QToolTip::showText(e->globalPos(), o.text, vue->viewport(), option.rect);
    } else {
        QToolTip::hideText();
        e->ignore();
    }
    return true;
}
