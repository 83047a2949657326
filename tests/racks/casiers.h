#pragma once

// Helpers of the rack tests: cells named as the user reads them ("B3" is row
// B, column 3), placement rows written and read back as "P@1:B3" (purchase
// P, rack 1, cell B3), and the mouse and keyboard moves of a user on the
// real grid, its lists and its fill menu.

#include "cellar/racks/grillecasier.h"
#include "commun/fixture.h"
#include "core/services/profil.h"
#include "modes.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMap>
#include <QMenu>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace Casiers {

// "B3" -> column 3, row 2.
inline QPoint Case(const QString& nom) { return QPoint(nom.mid(1).toInt(), nom.at(0).unicode() - 'A' + 1); }
inline QString NomCase(int colonne, int rangee) { return QChar(char16_t('A' + rangee - 1)) + QString::number(colonne); }

// The purchases of a test, by the short names its tables use.
struct Cave {
    QMap<QString, int> cles;

    // A purchase of a new wine type of that colour code ("0" to "3").
    int Ajoute(const QString& alias, const QString& nom, const QString& etat, int stock = 6, int millesime = 2015)
    {
        const int type =
            Fixture::AjouteType(QStringLiteral("Type ") + alias, QStringLiteral("Appellation ") + alias, etat);
        Fixture::Achat a;
        a.nom = nom;
        a.relType = type;
        a.stock = stock;
        a.nbAchat = stock;
        a.millesime = millesime;
        cles[alias] = Fixture::AjouteAchat(a);
        return cles[alias];
    }
    int Cle(const QString& alias) const { return cles.value(alias, alias.toInt()); }

    // "P@1:B3"
    void Place(const QString& placement) const
    {
        const QString alias = placement.section('@', 0, 0);
        const int casier = placement.section('@', 1).section(':', 0, 0).toInt();
        const QPoint c = Case(placement.section(':', 1));
        g_pAccesBase->Execute(
            QStringLiteral("INSERT INTO RAYONNAGE (Relation, Casier, [Coordonnees X], [Coordonnees Y]) "
                           "VALUES (?, ?, ?, ?)"),
            {Cle(alias), casier, c.x(), c.y()});
    }
    void Place(const QStringList& placements) const
    {
        for (const QString& p : placements)
            Place(p);
    }

    // Every row of RAYONNAGE, sorted, written as Place takes them.
    QStringList Placements() const
    {
        QStringList res;
        std::unique_ptr<Recordset> rs = g_pAccesBase->OuvreRecordsetRequete(QStringLiteral("SELECT * FROM RAYONNAGE"));
        for (; !rs->IsEOF(); rs->MoveNext()) {
            const int relation = rs->Entier(QStringLiteral("Relation"));
            const QString alias = cles.key(relation, QString::number(relation));
            res << QStringLiteral("%1@%2:%3")
                       .arg(alias)
                       .arg(rs->Entier(QStringLiteral("Casier")))
                       .arg(NomCase(rs->Entier(QStringLiteral("Coordonnees X")),
                                    rs->Entier(QStringLiteral("Coordonnees Y"))));
        }
        res.sort();
        return res;
    }
};

// The usual cellar of the tests: the purchase P (red), whose bottles the
// dialog places or takes out, and two other wines F (white) and G (rosé).
struct CaveTroisVins : Cave {
    explicit CaveTroisVins(int stockP = 6)
    {
        Ajoute(QStringLiteral("P"), QStringLiteral("Château Pétrus"), QStringLiteral("0"), stockP);
        Ajoute(QStringLiteral("F"), QStringLiteral("Chablis"), QStringLiteral("1"));
        Ajoute(QStringLiteral("G"), QStringLiteral("Tavel"), QStringLiteral("2"));
    }
};

inline QStringList Trie(QStringList l)
{
    l.sort();
    return l;
}

inline QPoint Centre(CGrilleCasier* g, const QString& cellule)
{
    const QPoint c = Case(cellule);
    return g->RectCase(c.x(), c.y()).center();
}

inline void Clique(CGrilleCasier* g, const QString& cellule)
{
    QTest::mouseClick(g, Qt::LeftButton, {}, Centre(g, cellule));
}

// Picks an item of a drop-down list from the keyboard, as a user does: one
// arrow key per item between (the dialog may put the list back meanwhile).
inline void Choisit(QComboBox* liste, const QString& texte)
{
    const int cible = liste->findText(texte);
    QVERIFY2(cible >= 0, qPrintable(texte));
    liste->setFocus();
    const int depart = liste->currentIndex();
    for (int n = qAbs(cible - depart); n > 0; --n)
        QTest::keyClick(liste, depart < cible ? Qt::Key_Down : Qt::Key_Up);
}

// Runs f on the next pop-up menu shown.
inline void QuandMenu(std::function<void(QMenu*)> f)
{
    // Owned by the application, so that a wait left pending goes at the end.
    auto* timer = new QTimer(qApp);
    auto debut = std::make_shared<QElapsedTimer>();
    debut->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, f, debut] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            timer->stop();
            timer->deleteLater();
            f(menu);
        } else if (debut->elapsed() > 5000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// Right-click on a widget at a point and choose in the fill menu: 'l' the
// row, 'c' the column (their mnemonics), Escape nothing. Gives the texts of
// the menu's items.
inline QStringList MenuRemplir(QWidget* w, const QPoint& point, Qt::Key touche)
{
    auto textes = std::make_shared<QStringList>();
    QuandMenu([touche, textes](QMenu* menu) {
        for (QAction* a : menu->actions())
            *textes << a->text();
        QTest::keyClick(menu, touche);
    });
    QTest::mouseClick(w, Qt::RightButton, {}, point);
    QContextMenuEvent e(QContextMenuEvent::Mouse, point, w->mapToGlobal(point));
    QCoreApplication::sendEvent(w, &e);
    return *textes;
}

inline void Remplit(CGrilleCasier* g, const QString& cellule, bool ligne)
{
    MenuRemplir(g, Centre(g, cellule), ligne ? Qt::Key_L : Qt::Key_C);
}

inline QString Reglage(int casier)
{
    return Profil::Existe(Profil::Config, Casier::NomReglage(casier)) ? Casier::LitTaille(casier)
                                                                      : QStringLiteral("(aucun)");
}

} // namespace Casiers
