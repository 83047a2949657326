#pragma once

// The cellar tree as a user reads it and clicks it: a node named by the
// texts of its path ("Rouge/FR/Bordeaux Rouge/Margaux").

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

namespace Fixture {

// The texts from the root down to the node, joined by "/".
inline QString CheminNoeud(const QTreeWidgetItem* n)
{
    QStringList parts;
    for (; n; n = n->parent())
        parts.prepend(n->text(0));
    return parts.join(QLatin1Char('/'));
}

// The node of that path; null when the tree has none.
inline QTreeWidgetItem* TrouveNoeud(QTreeWidget* arbre, const QString& chemin)
{
    for (QTreeWidgetItemIterator it(arbre); *it; ++it)
        if (CheminNoeud(*it) == chemin)
            return *it;
    return nullptr;
}

// Clicks a node as the user does: its branch opened, the node in view.
inline void CliqueNoeud(QTreeWidget* arbre, QTreeWidgetItem* n)
{
    for (QTreeWidgetItem* p = n->parent(); p; p = p->parent())
        p->setExpanded(true);
    arbre->scrollToItem(n);
    const QRect r = arbre->visualItemRect(n);
    QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace Fixture
