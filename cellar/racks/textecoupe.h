#pragma once

#include <QStyledItemDelegate>

// The delegate of a list or a tree whose columns may cut their texts: a
// cell whose text its column (after a tree's indentation) cuts shows the
// whole text as its tool tip; a cell shown whole has none (a tip the item
// gives itself is kept).
class CDelegueTexteCoupe : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool helpEvent(QHelpEvent* e, QAbstractItemView* vue, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};
