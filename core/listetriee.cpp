#include "core/listetriee.h"

#include "core/services/texte.h"

#include <QComboBox>
#include <QListWidget>

namespace ListeTriee {

namespace {

// First row at or after debut whose text comes after `texte` (binary search:
// the rows from debut on are in French order).
template <typename Texte_> int Rang(int debut, int fin, const QString& texte, Texte_ texteDe)
{
    int bas = debut, haut = fin;
    while (bas < haut) {
        const int milieu = (bas + haut) / 2;
        if (Texte::Compare(texte, texteDe(milieu)) < 0)
            haut = milieu;
        else
            bas = milieu + 1;
    }
    return bas;
}

} // namespace

int Insere(QComboBox* combo, const QString& texte, const QVariant& donnee, int debut)
{
    const int r =
        Rang(qMin(debut, combo->count()), combo->count(), texte, [combo](int i) { return combo->itemText(i); });
    combo->insertItem(r, texte, donnee);
    return r;
}

int Insere(QListWidget* liste, const QString& texte, const QVariant& donnee, int debut)
{
    const int r =
        Rang(qMin(debut, liste->count()), liste->count(), texte, [liste](int i) { return liste->item(i)->text(); });
    auto* item = new QListWidgetItem(texte);
    if (donnee.isValid())
        item->setData(Qt::UserRole, donnee);
    liste->insertItem(r, item);
    return r;
}

} // namespace ListeTriee
