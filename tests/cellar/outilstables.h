#pragma once

// Helpers of the reference-table dialog tests: a cellar with countries,
// estates and dishes, a user's click in a list, and real message boxes
// answered by a click on their button.

#include "commun/fixture.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QMessageBox>
#include <QtTest>
#include <memory>

namespace Fixture {

// The starter cellar with three countries, a few estates and dishes.
struct CaveRef : BaseOuverte {
    CaveRef() : BaseOuverte(QStringLiteral("6.00"), true)
    {
        Transaction t; // one write to the disk, not eleven
        AjoutePays(QStringLiteral("FR"), QStringLiteral("FRANCE"));
        AjoutePays(QStringLiteral("IT"), QStringLiteral("ITALIE"));
        AjoutePays(QStringLiteral("CHE"), QStringLiteral("SUISSE"));
        const QList<QStringList> domaines = {{"Château Margaux", "Bordeaux"},
                                             {"Château X Grand", "Bordeaux"},
                                             {"Château d'Arlay", "Jura"},
                                             {"Domaine de Montbourgeau", "Jura"}};
        for (const QStringList& d : domaines)
            g_pAccesBase->Execute(QStringLiteral("INSERT INTO DOMAINES (Domaine, Type) VALUES (?, ?)"), {d[0], d[1]});
        for (const char* p : {"Moules marinières", "escargots", "Agneau de lait", "Écrevisses"})
            g_pAccesBase->Execute(QStringLiteral("INSERT INTO PLATS (Plat) VALUES (?)"), {QString::fromUtf8(p)});
        t.Valide();
    }
};

inline QStringList Elements(const QListWidget* l)
{
    QStringList t;
    for (int i = 0; i < l->count(); ++i)
        t << l->item(i)->text();
    return t;
}

// A click of the user on the item of that text (the row-th of that text);
// the list must be shown.
inline bool Clique(QListWidget* l, const QString& texte, int rang = 0)
{
    const QList<QListWidgetItem*> items = l->findItems(texte, Qt::MatchExactly);
    if (items.size() <= rang)
        return false;
    QListWidgetItem* item = items.at(rang);
    l->scrollToItem(item);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, l->visualItemRect(item).center());
    return item->isSelected();
}

// Real message boxes, answered in turn by a click on the given buttons;
// `vues` gets "caption|text" of each box.
inline void RepondVraiesBoites(std::shared_ptr<QStringList> vues, QList<QMessageBox::StandardButton> reponses)
{
    if (reponses.isEmpty())
        return;
    QuandDialogue([vues, reponses](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box)
            return false;
        *vues << box->windowTitle() + QLatin1Char('|') + box->text();
        QAbstractButton* b = box->button(reponses.first());
        RepondVraiesBoites(vues, reponses.mid(1));
        if (b)
            b->click();
        return true;
    });
}

// Rows of a query, one text a row (columns joined by "|").
inline QStringList Lignes(const QString& sql, const QVariantList& valeurs = {})
{
    QStringList res;
    std::unique_ptr<Recordset> rs = g_pAccesBase->OuvreRecordsetRequete(sql, valeurs);
    for (; !rs->IsEOF(); rs->MoveNext()) {
        QStringList l;
        for (int i = 0; i < rs->GetFieldCount(); ++i)
            l << rs->GetFieldValue(i).toString();
        res << l.join(QLatin1Char('|'));
    }
    return res;
}

// A trigger that makes the database refuse every write of that kind
// ("INSERT", "UPDATE", "DELETE") to the table.
inline void RefuseEcritures(const QString& table, const QString& genre)
{
    g_pAccesBase->Execute(
        QStringLiteral("CREATE TRIGGER refus_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'refus'); END")
            .arg(table, genre));
}

} // namespace Fixture
