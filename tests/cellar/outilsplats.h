#pragma once

// Helpers of the dish tests: a dish stored under its number, the texts of a
// list, a click on a dish of a list as the user does it.

#include "cellar/decoupageplats.h"
#include "core/db/accesbase.h"

#include <QListWidget>
#include <QtTest>

namespace Fixture {

inline void AjoutePlat(int numero, const QString& nom)
{
    g_pAccesBase->Execute(QStringLiteral("INSERT INTO PLATS (IndexPlats, Plat) VALUES (?, ?)"), {numero, nom});
}

inline QStringList Textes(const QListWidget* l)
{
    QStringList t;
    for (int i = 0; i < l->count(); ++i)
        t << l->item(i)->text();
    return t;
}

// Clicks the item that reads this text (and, when numero is not 0, carries
// this dish number); false when the list has none.
inline bool CliquePlat(QListWidget* l, const QString& texte, int numero = 0)
{
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->text() == texte && (numero == 0 || NumeroPlat(l, i) == numero)) {
            l->scrollToItem(l->item(i));
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(i)).center());
            return true;
        }
    return false;
}

} // namespace Fixture
