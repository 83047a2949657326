// The wine-type library: page 5's list and characteristics, the dialog that
// changes one characteristic of a type, and the reading of a type's dishes.
#include "cellar/cpage5.h"
#include "cellar/decoupageplats.h"
#include "cellar/dmajtype.h"
#include "cellar/dplats.h"
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/colorstatic.h"
#include "outilsachat.h"
#include "outilsplats.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QTreeWidget>

using Fixture::AjoutePlat;
using Fixture::Choisit;
using Fixture::Tape;
using Fixture::Textes;

namespace {

// What a screen reader hears of a widget: its name, then its description.
QString Entendu(QWidget* w)
{
    // A null interface gives the marker "(rien)", so a comparison fails with readable text instead
    // of crashing. The name and the description are joined by " / ", which is the form the textes
    // and plats checks expect, for example "Ancienne Valeur / ancienne".
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) + " / " + i->text(QAccessible::Description) : QString("(rien)");
}

// Reads one column of the TYPEVIN row picked by type and appellation. The column name is put into
// the text with arg because a placeholder can bind only values, not identifiers. The two keys are
// bound. The defaults point at Bordeaux Rouge - Margaux, the row most checks work on.
QString Colonne(const QString& colonne, const QString& type = "Bordeaux Rouge", const QString& appellation = "Margaux")
{
    return Fixture::Valeur(QStringLiteral("SELECT %1 FROM TYPEVIN WHERE Type = ? AND Appellation = ?").arg(colonne),
                           {type, appellation})
        .toString();
}

// Writes a value straight into one column of a TYPEVIN row, without going through any dialog. It
// sets up the state that the page or the dialog later reads. Both keys are bound; the column name
// is put into the text with arg, as in Colonne.
void Fixe(const QString& colonne, const QString& valeur, const QString& type = "Bordeaux Rouge",
          const QString& appellation = "Margaux")
{
    g_pAccesBase->Execute(QStringLiteral("UPDATE TYPEVIN SET %1 = ? WHERE Type = ? AND Appellation = ?").arg(colonne),
                          {valeur, type, appellation});
}

// Page 5 on the starter cellar, shown.
struct Bibliotheque {
    // Initialise runs before show, so the list is built from the database before the page is first
    // laid out. The 1000x640 size is the one the layout checks use unless they resize.
    Bibliotheque()
    {
        page.Initialise();
        page.resize(1000, 640);
        page.show();
    }
    // A linear search on the first two columns. It returns nullptr when no row matches, so a row
    // deleted from the table but still listed is still found here.
    QTreeWidgetItem* Ligne(const QString& type, const QString& appellation) const
    {
        for (int i = 0; i < page.m_ListeType->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = page.m_ListeType->topLevelItem(i);
            if (it->text(0) == type && it->text(1) == appellation)
                return it;
        }
        return nullptr;
    }
    // Scrolls the row into view first, because visualItemRect of a row off screen lies outside the
    // viewport and the click would miss it. A false return lets the caller's QVERIFY fail instead
    // of clicking nothing. The modifiers allow a Ctrl-click, which majSansType uses to deselect.
    bool Clique(const QString& type, const QString& appellation, Qt::KeyboardModifiers m = {})
    {
        QTreeWidgetItem* it = Ligne(type, appellation);
        if (!it)
            return false;
        page.m_ListeType->scrollToItem(it);
        QTest::mouseClick(page.m_ListeType->viewport(), Qt::LeftButton, m,
                          page.m_ListeType->visualItemRect(it).center());
        return true;
    }
    // Finds a button by its object name; the caller gets null when no button has that name.
    QPushButton* Bouton(const char* nom) const { return page.findChild<QPushButton*>(nom); }
    // What the page shows of the selected type, in one line.
    QString Carac() const
    {
        QStringList t;
        for (QListWidget* l : {page.m_ListeRaisin, page.m_ListeTerroir, page.m_ListeCaracteres, page.m_ListeMillesimes})
            t << Textes(l).join('+');
        t << page.m_pSuperficie->text() << page.m_Garde->text() << page.m_pTemperature->text() << page.m_pPays->text()
          << page.m_Plats->text();
        return t.join('|');
    }
    // Members are built in the order they are declared, so the database is open before CPage5 is
    // constructed and before the constructor body calls Initialise.
    Fixture::BaseOuverte base{QStringLiteral("6.00"), true};
    CPage5 page;
};

// The characteristic dialog on Bordeaux Rouge - Margaux, ready.
struct Dialogue {
    // The dialog has no parent and is fixed on Bordeaux Rouge - Margaux. The mode picks which
    // characteristic it edits.
    explicit Dialogue(int mode) : dlg(nullptr, mode, "Bordeaux Rouge", "Margaux") {}
    // When Initialise refuses, the dialog is not shown and false goes back to the caller's
    // QVERIFY.
    bool Ouvre()
    {
        if (!dlg.Initialise())
            return false;
        dlg.show();
        return true;
    }
    CDMajType dlg;
};

} // namespace

class TestBibliotheque : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function, so settings saved by one function cannot change what the
    // next one sees.
    void init() { Fixture::EffaceReglages(); }

    void decoupage_data()
    {
        // clang-format off
        QTest::addColumn<QString>("relPlats");
        // Each row gives the stored text of "*n," tokens and the names expected back, joined by ";
        // " with a trailing separator. The rows cover order kept, a deleted dish dropped, blank
        // and empty input, a token that is not a number skipped while later tokens are still read,
        // and "*1" not matching dish 12.
        QTest::addColumn<QString>("noms");
        QTest::newRow("deux plats") << "*3,*12," << "Agneau; Gibier; ";
        QTest::newRow("ordre des jetons") << "*12,*3," << "Gibier; Agneau; ";
        QTest::newRow("plat supprimé") << "*3,*13," << "Agneau; ";
        QTest::newRow("un blanc") << " " << "";
        QTest::newRow("vide") << "" << "";
        QTest::newRow("pas un nombre") << "*x," << "";
        QTest::newRow("pas un nombre puis un plat") << "*x,*12," << "Gibier; ";
        QTest::newRow("1 n'est pas 12") << "*1," << "";
        // clang-format on
    }
    void decoupage()
    {
        QFETCH(QString, relPlats);
        QFETCH(QString, noms);
        // The database is opened without the starter arguments the page tests pass, so the only
        // dishes are the three added below.
        Fixture::BaseOuverte b;
        AjoutePlat(3, "Agneau");
        AjoutePlat(12, "Gibier");
        // Dish 13 is added and then deleted, so its number exists in the text but not in PLATS;
        // the "plat supprimé" row must drop it.
        AjoutePlat(13, "Supprimé");
        g_pAccesBase->Execute("DELETE FROM PLATS WHERE IndexPlats = 13");
        // Set up before the call, so that any message box raised while splitting is caught and the
        // empty check below fails.
        Fixture::Repondeur r;
        QCOMPARE(NomsPlats(DecoupagePlats(relPlats, "test"), "; "), noms);
        QVERIFY(r.boites.isEmpty());
    }

    void page5()
    {
        Bibliotheque b;
        // The list has three columns with the third hidden. It holds one row per TYPEVIN row, and
        // its first row matches the lowest [Index], so the unsorted list follows that order.
        QTreeWidget* l = b.page.m_ListeType;
        QCOMPARE(l->columnCount(), 3);
        QCOMPARE(l->headerItem()->text(0), QString("Vignoble"));
        QCOMPARE(l->headerItem()->text(1), QString("Nom du Vin"));
        QVERIFY(l->isColumnHidden(2));
        QCOMPARE(l->topLevelItemCount(), Fixture::Compte("TYPEVIN"));
        QCOMPARE(l->topLevelItem(0)->text(0), Fixture::Valeur("SELECT Type FROM TYPEVIN ORDER BY [Index]").toString());

        // The characteristics are written after Initialise, yet they show after the click. This
        // proves the page reads a type's values when its row is selected, not when the list is
        // built.
        AjoutePlat(3, "Agneau de lait");
        AjoutePlat(12, "Cèpes");
        Fixe("Raisin", "Cabernet-Sauvignon, Merlot");
        Fixe("Terroir", "Graves");
        Fixe("Caracteres", "Élégant et parfumé");
        Fixe("Millesimesremarquables", "1990, 2000, 2005");
        Fixe("Superficie", "1500");
        Fixe("Garde", "10 à 20 ans");
        Fixe("Temperature", "16-18");
        Fixe("RelPlats", "*3,*12,");
        // A type without area: " hectares".
        Fixe("Superficie", "", "Bordeaux Rouge", "Médoc");
        QVERIFY(b.Clique("Bordeaux Rouge", "Margaux"));
        QCOMPARE(b.page.m_TypeSelectionne, QString("Bordeaux Rouge"));
        QCOMPARE(b.page.m_AppellationSelectionnee, QString("Margaux"));
        // "FR" is not written here; it comes from the starter row. The area gets " hectares"
        // appended, and the dishes are their names in stored order, each followed by "; ".
        QCOMPARE(b.Carac(),
                 QString("Cabernet-Sauvignon, Merlot|Graves|Élégant et parfumé|1990, 2000, 2005|1500 "
                         "hectares|10 à 20 ans|16-18|FR|Agneau de lait; Cèpes; "));
        // The colours are compared exactly, so any change to the label colours fails here.
        QCOMPARE(b.page.m_Plats->LitCouleurTexte(), QColor(5, 165, 13));
        QCOMPARE(b.page.m_Garde->LitCouleurTexte(), QColor(255, 0, 0));
        QCOMPARE(b.page.m_Garde->LitCouleurFond(), QColor(243, 244, 186));
        Fixture::Capture(&b.page, "page5");

        // The emptied area still shows the " hectares" suffix, and the country stays, since Médoc
        // keeps its starter value.
        QVERIFY(b.Clique("Bordeaux Rouge", "Médoc"));
        QCOMPARE(b.Carac(), QString("|||| hectares|||FR|"));

        // A type deleted since the list was made shows nothing of the one before.
        QVERIFY(b.Clique("Bordeaux Rouge", "Margaux"));
        // The row is removed from the table but stays in the list, which is not rebuilt. Margaux
        // was shown just before, so the all-empty result proves every field is cleared, the
        // country included, rather than keeping Margaux's values.
        g_pAccesBase->Execute("DELETE FROM TYPEVIN WHERE Type = 'Bordeaux Rouge' AND Appellation = 'Haut-Médoc'");
        QVERIFY(b.Clique("Bordeaux Rouge", "Haut-Médoc"));
        QCOMPARE(b.Carac(), QString("||||||||"));
    }

    // A characteristic longer than its list can be scrolled whole into view:
    // the lines a wrapped text runs past the list's two, the end of the one
    // that scrolls sideways.
    void caracteristiquesEntieres()
    {
        Bibliotheque b;
        // As wide as the page is in a frame on a 1024x768 screen.
        b.page.resize(730, 620);
        QVERIFY(QTest::qWaitForWindowExposed(&b.page));
        Fixe("Raisin",
             "Cabernet-Sauvignon, Merlot, Cabernet franc, Petit Verdot, Malbec, Carménère, Sémillon, "
             "Sauvignon blanc, Muscadelle");
        Fixe("Terroir",
             "Croupes de graves profondes sur argile et alios, sables et calcaires à astéries des "
             "coteaux");
        Fixe("Caracteres", "Puissant et racé, dominé par le Cabernet-Sauvignon, aux arômes de cassis et de cèdre");
        Fixe("Millesimesremarquables",
             "1982, 1986, 1989, 1990, 1996, 2000, 2005, 2009, 2010, 2015, 2016, 2018, "
             "2019, 2020, 2022");
        QVERIFY(b.Clique("Bordeaux Rouge", "Margaux"));
        // Each characteristic is one list item holding the whole text. QTRY waits until the item
        // has been laid out with a non-empty rect before its size is measured.
        for (QListWidget* l :
             {b.page.m_ListeRaisin, b.page.m_ListeTerroir, b.page.m_ListeCaracteres, b.page.m_ListeMillesimes}) {
            QCOMPARE(l->count(), 1);
            QTRY_VERIFY(!l->visualItemRect(l->item(0)).isEmpty());
            // Scrolled to its far end, the item ends inside the list.
            l->verticalScrollBar()->setValue(l->verticalScrollBar()->maximum());
            l->horizontalScrollBar()->setValue(l->horizontalScrollBar()->maximum());
            const QRect r = l->visualItemRect(l->item(0));
            // One pixel of slack is allowed on the right edge. The message gives the item's size
            // and position and the viewport's size, to show how far it overran.
            QVERIFY2(r.bottom() <= l->viewport()->height() && r.right() <= l->viewport()->width() + 1,
                     qPrintable(QStringLiteral("%1 : élément %2x%3 en %4,%5, vue %6x%7")
                                    .arg(l->objectName())
                                    .arg(r.width())
                                    .arg(r.height())
                                    .arg(r.x())
                                    .arg(r.y())
                                    .arg(l->viewport()->width())
                                    .arg(l->viewport()->height())));
        }
        Fixture::Capture(&b.page, "page5-caracteristiques-longues");
    }

    // At the size the page has on a 1024x768 screen: each characteristic
    // wraps to its list's width, with no scroll bar sideways, and its list
    // shows whole lines, none cut at its foot; the dishes keep their frame,
    // so that what stands under them stays where it is whether a type is
    // shown or not.
    void miseEnPageFixe()
    {
        Bibliotheque b;
        b.page.resize(730, 620);
        QVERIFY(QTest::qWaitForWindowExposed(&b.page));
        // Maps a widget's origin into page coordinates, so a move of any of its parents also
        // changes the rectangle.
        const auto place = [&b](QWidget* w) { return QRect(w->mapTo(&b.page, QPoint()), w->size()); };
        // Positions are taken before any type is shown and compared after the click. Equal
        // rectangles show that the dishes' frame keeps its size whatever it holds.
        const QRect bouton = place(b.page.m_BPlatVin);
        const QRect pays = place(b.page.m_pPays);
        Fixe("Raisin", "Cabernet-Sauvignon, Merlot, Cabernet franc, Petit Verdot, Malbec, Carménère");
        Fixe("Terroir", "Croupes de graves profondes sur argile et alios, sables et calcaires à astéries");
        Fixe("Caracteres",
             "Le plus féminin des Médoc : finesse, parfum de violette, de fruits noirs et "
             "d'épices, tanins soyeux. Grande aptitude au vieillissement.");
        Fixe("Millesimesremarquables",
             "1982, 1986, 1989, 1990, 1996, 2000, 2005, 2009, 2010, 2015, 2016, "
             "2018, 2019, 2020, 2022");
        QString plats;
        // Twelve dishes stored as "*1,*2,…*12," give a dish label taller than its frame, so the
        // frame must scroll.
        for (int i = 1; i <= 12; ++i) {
            AjoutePlat(i, QStringLiteral("Plat de saison numéro %1").arg(i));
            plats += QStringLiteral("*%1,").arg(i);
        }
        Fixe("RelPlats", plats);
        QVERIFY(b.Clique("Bordeaux Rouge", "Margaux"));
        QCOMPARE(b.page.m_pPays->text(), QString("FR"));
        QCOMPARE(place(b.page.m_BPlatVin), bouton);
        QCOMPARE(place(b.page.m_pPays), pays);
        for (QListWidget* l :
             {b.page.m_ListeRaisin, b.page.m_ListeTerroir, b.page.m_ListeCaracteres, b.page.m_ListeMillesimes}) {
            QCOMPARE(l->count(), 1);
            QTRY_VERIFY(!l->visualItemRect(l->item(0)).isEmpty());
            // Wrapped to the list's width: lines of the font's height, with
            // the item's margins beside them.
            const int ligne = l->fontMetrics().height();
            const QRect r = l->visualItemRect(l->item(0));
            QVERIFY2(r.height() >= 2 * ligne && r.width() <= l->viewport()->width(), qPrintable(l->objectName()));
            QCOMPARE(l->horizontalScrollBar()->maximum(), 0);
            // What shows is whole lines of it, three, from the top or
            // scrolled by its steps to the end.
            const int marges = r.height() % ligne;
            QVERIFY2((l->viewport()->height() - marges) == 3 * ligne,
                     qPrintable(QStringLiteral("%1 : vue de %2, lignes de %3, marges de %4")
                                    .arg(l->objectName())
                                    .arg(l->viewport()->height())
                                    .arg(ligne)
                                    .arg(marges)));
            // A scroll range in whole lines and a step of one line mean that each scroll position
            // shows whole lines, never a cut one.
            QCOMPARE(l->verticalScrollBar()->maximum() % ligne, 0);
            QCOMPARE(l->verticalScrollBar()->singleStep(), ligne);
        }
        // The dishes label must sit inside a scroll area with that object name; otherwise the null
        // check stops the test before the frame is used.
        auto* cadre = b.page.findChild<QScrollArea*>("m_Plats_cadre");
        QVERIFY(cadre && cadre->isAncestorOf(b.page.m_Plats));
        // Longer than its frame, it scrolls there, by its lines.
        QTRY_VERIFY(b.page.m_Plats->height() > cadre->viewport()->height());
        const int lignePlats = b.page.m_Plats->fontMetrics().lineSpacing();
        // The frame's viewport, less the label's margin at top and bottom, holds exactly four line
        // spacings.
        QCOMPARE(cadre->viewport()->height() - 2 * b.page.m_Plats->margin(), 4 * lignePlats);
        QCOMPARE(cadre->verticalScrollBar()->singleStep(), lignePlats);
        Fixture::Capture(&b.page, "page5-1024");
    }

    // A long appellation is cut to its column, whole in its tip; both
    // columns stay in view when its row is clicked.
    void colonnesEnVue()
    {
        // Builds its own page instead of using Bibliotheque, because the long appellation must be
        // in TYPEVIN before Initialise fills the list.
        Fixture::BaseOuverte base{QStringLiteral("6.00"), true};
        const QString longue = QStringLiteral("Appellation d'origine contrôlée ") + QString(68, QChar('x'));
        // The prefix is 32 characters and 68 x's follow, making 100 characters.
        QCOMPARE(longue.size(), 100);
        Fixture::AjouteType("Bordeaux Rouge", longue, "0");
        CPage5 page;
        page.Initialise();
        page.resize(1000, 640);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTreeWidget* l = page.m_ListeType;
        QHeaderView* h = l->header();
        QTreeWidgetItem* item = nullptr;
        for (int i = 0; i < l->topLevelItemCount() && !item; ++i)
            if (l->topLevelItem(i)->text(1) == longue)
                item = l->topLevelItem(i);
        QVERIFY(item);
        // True when column 0 starts at the viewport's left edge, column 1 follows it directly, and
        // column 1 ends within the viewport width, so that both columns show whole.
        const auto enVue = [&] {
            return h->sectionViewportPosition(0) == 0 && h->sectionViewportPosition(1) == h->sectionSize(0)
                && h->sectionViewportPosition(1) + h->sectionSize(1) <= l->viewport()->width();
        };
        QVERIFY(enVue());
        QVERIFY(h->sectionSize(0) >= 150);
        QVERIFY(h->sectionSize(1) >= 165);
        // Every starter type reads whole.
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            QVERIFY2(l->fontMetrics().horizontalAdvance(l->topLevelItem(i)->text(0)) < h->sectionSize(0),
                     qPrintable(l->topLevelItem(i)->text(0)));
        l->scrollToItem(item);
        // The click point is the centre of the row's rect clipped to column 1's strip, so the
        // click lands in the appellation cell.
        const QRect cellule = l->visualItemRect(item).intersected(
            QRect(h->sectionViewportPosition(1), 0, h->sectionSize(1), l->viewport()->height()));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, cellule.center());
        QCOMPARE(page.m_AppellationSelectionnee, longue);
        QVERIFY(enVue());
        // The horizontal scroll stays at 0, so selecting the long cell does not scroll the list
        // sideways.
        QCOMPARE(l->horizontalScrollBar()->value(), 0);
        Fixture::Capture(&page, "page5-appellation-longue");

        // The tip: the whole text of a cut cell, none for a cell read whole.
        const auto bulle = [&](const QPoint& p) {
            QToolTip::hideText();
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
                return QString("(toujours là)");
            QHelpEvent e(QEvent::ToolTip, p, l->viewport()->mapToGlobal(p));
            QApplication::sendEvent(l->viewport(), &e);
            return QToolTip::isVisible() ? QToolTip::text() : QString("(aucune)");
        };
        QCOMPARE(bulle(cellule.center()), longue);
        const QRect type = l->visualItemRect(item).intersected(QRect(0, 0, h->sectionSize(0), l->viewport()->height()));
        QCOMPARE(bulle(type.center()), QString("(aucune)"));
        // Hidden here so that a tip left open does not reach the next test.
        QToolTip::hideText();
    }

    void tri()
    {
        Fixture::BaseOuverte base{QStringLiteral("6.00"), true};
        // Names that mix case and accents. "Éclair" needs the UTF-8 reading to stay one accented
        // letter.
        for (const char* t : {"zinfandel", "Éclair", "escargot", "Abricot", "eau"})
            Fixture::AjouteType(QString::fromUtf8(t), QString::fromUtf8(t) + QStringLiteral(" AOC"), "3");
        CPage5 page;
        page.Initialise();
        page.show();
        QTreeWidget* l = page.m_ListeType;
        // Returns the first row whose column holds the text, or -1 when no row does.
        const auto rang = [l](int colonne, const QString& texte) {
            for (int i = 0; i < l->topLevelItemCount(); ++i)
                if (l->topLevelItem(i)->text(colonne) == texte)
                    return i;
            return -1;
        };
        // Clicks 5 pixels into the header section, at half the header's height.
        const auto clique = [l](int colonne) {
            const QHeaderView* h = l->header();
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                              QPoint(h->sectionViewportPosition(colonne) + 5, h->height() / 2));
        };
        const auto ordre = [l](int colonne) {
            QStringList t;
            for (int i = 0; i < l->topLevelItemCount(); ++i)
                t << l->topLevelItem(i)->text(colonne);
            return t;
        };
        QVERIFY(l->header()->sectionsClickable());
        clique(1);
        const QStringList apres = ordre(1);
        // The order ignores case and accents: "eau" < "Éclair" < "escargot" < "zinfandel", with
        // "Abricot" first.
        QVERIFY(rang(1, "Médoc") < rang(1, "Moulis-en-Médoc"));
        QVERIFY(rang(1, "eau AOC") < rang(1, "Éclair AOC"));
        QVERIFY(rang(1, "Éclair AOC") < rang(1, "escargot AOC"));
        QVERIFY(rang(1, "escargot AOC") < rang(1, "zinfandel AOC"));
        QCOMPARE(rang(1, "Abricot AOC"), 0);
        // The same ascending order at the second click; rows keep their texts.
        clique(1);
        QCOMPARE(ordre(1), apres);
        QCOMPARE(l->topLevelItem(rang(1, "Margaux"))->text(0), QString("Bordeaux Rouge"));
        clique(0);
        QCOMPARE(rang(0, "Abricot"), 0);
        QVERIFY(rang(0, "Éclair") < rang(0, "escargot"));
        QCOMPARE(l->topLevelItem(l->topLevelItemCount() - 1)->text(0), QString("zinfandel"));
        // The selection follows its row.
        l->clearSelection();
        l->topLevelItem(rang(1, "Margaux"))->setSelected(true);
        clique(1);
        QCOMPARE(l->selectedItems().size(), 1);
        QCOMPARE(l->selectedItems()[0]->text(1), QString("Margaux"));
        QCOMPARE(page.m_AppellationSelectionnee, QString("Margaux"));
    }

    void majSansType()
    {
        Bibliotheque b;
        Fixture::Repondeur r;
        // With no row ever selected, the button raises one warning box titled "Erreur" and opens
        // no dialog.
        QTest::mouseClick(b.Bouton("1247"), Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{"Vous devez selectionner un Type de vin"});
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Warning);
        // Selected, then deselected: the buttons work on that type.
        QVERIFY(b.Clique("Jura", "Arbois"));
        // After a Ctrl-click the list has no selection, yet the button below still opens the
        // dialog for Jura - Arbois, the type selected last.
        QVERIFY(b.Clique("Jura", "Arbois", Qt::ControlModifier));
        QVERIFY(b.page.m_ListeType->selectedItems().isEmpty());
        QString titre;
        // The handler returns false for any widget that is not a CDMajType. It types the grapes
        // and saves from inside the dialog.
        Fixture::QuandDialogue([&](QWidget* w) {
            auto* dlg = qobject_cast<CDMajType*>(w);
            if (!dlg)
                return false;
            titre = dlg->windowTitle();
            Tape(dlg->m_pNouvelleValeur, "Chardonnay, Savagnin");
            QTest::mouseClick(dlg->m_BEnregistrer, Qt::LeftButton);
            return true;
        });
        QTest::mouseClick(b.Bouton("1247"), Qt::LeftButton);
        QCOMPARE(titre, QString("Modification du cépage"));
        QCOMPARE(Colonne("Raisin", "Jura", "Arbois"), QString("Chardonnay, Savagnin"));
        // The page's grape list is refreshed from the saved value, and the box count stays at the
        // one warning from before.
        QCOMPARE(Textes(b.page.m_ListeRaisin), QStringList{"Chardonnay, Savagnin"});
        QCOMPARE(r.boites.size(), 1);
    }

    void textes_data()
    {
        // clang-format off
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<QString>("colonne");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("valeur");
        QTest::newRow("1 cépage") << 1 << "1247" << "Raisin" << "Modification du cépage" << "Merlot, Cabernet franc";
        QTest::newRow("2 terroir") << 2 << "1122" << "Terroir" << "Modification du terroir" << "Graves profondes";
        QTest::newRow("3 caractère") << 3 << "1123" << "Caracteres" << "Modification du caractère du vin"
                                     << "Fin; élégant";
        QTest::newRow("4 millésimes") << 4 << "1124" << "Millesimesremarquables"
                                      << "Modification des millésimes exeptionnels" << "1961, 1982";
        QTest::newRow("5 superficie") << 5 << "1125" << "Superficie" << "Modification de la superficie" << "1 500";
        QTest::newRow("5 superficie vide") << 5 << "1125" << "Superficie" << "Modification de la superficie" << "";
        QTest::newRow("7 garde") << 7 << "1248" << "Garde" << "Modification de la Garde" << "15 ans";
        // clang-format on
    }
    void textes()
    {
        QFETCH(int, mode);
        QFETCH(QString, bouton);
        QFETCH(QString, colonne);
        QFETCH(QString, titre);
        QFETCH(QString, valeur);
        Bibliotheque b;
        // Margaux gets a known old value. Médoc's value is kept to prove that the save touches
        // only the selected row.
        Fixe(colonne, "ancienne");
        const QString autre = Colonne(colonne, "Bordeaux Rouge", "Médoc");
        QVERIFY(b.Clique("Bordeaux Rouge", "Margaux"));
        Fixture::Repondeur r;
        QString vu;
        Fixture::QuandDialogue([&](QWidget* w) {
            auto* dlg = qobject_cast<CDMajType*>(w);
            if (!dlg)
                return false;
            // Collects the title, the old-value label, the prefilled field, what a screen reader
            // hears and the field's maximum length. "|listes" is added only when a choice list or
            // a temperature box shows, and the expected string below has no such part.
            vu = dlg->windowTitle() + "|" + dlg->m_AncienneValeur->text() + "|" + dlg->m_pNouvelleValeur->text();
            // A screen reader hears the old value too, not only its label.
            vu += "|" + Entendu(dlg->m_AncienneValeur);
            vu += dlg->m_ListeChoix->isVisible() || dlg->m_CbTempMin->isVisible() ? "|listes" : "";
            // The field takes no more than its column holds.
            vu += "|" + QString::number(dlg->m_pNouvelleValeur->maxLength());
            Tape(dlg->m_pNouvelleValeur, valeur);
            QTest::mouseClick(dlg->m_BEnregistrer, Qt::LeftButton);
            return true;
        });
        QTest::mouseClick(b.Bouton(bouton.toLatin1()), Qt::LeftButton);
        QCOMPARE(vu,
                 titre + "|ancienne|ancienne|Ancienne Valeur / ancienne|" + QString::number(CDMajType::Taille(mode)));
        QCOMPARE(Colonne(colonne), valeur);
        // SQL typeof must say "text", so "1 500" and even the empty value are stored as text, not
        // as a number or NULL.
        QCOMPARE(
            Fixture::Valeur(QStringLiteral("SELECT typeof(%1) FROM TYPEVIN WHERE Appellation = 'Margaux'").arg(colonne))
                .toString(),
            QString("text"));
        QCOMPARE(Colonne(colonne, "Bordeaux Rouge", "Médoc"), autre);
        QVERIFY(r.boites.isEmpty());
        // The page shows the new value after the dialog.
        if (mode == 2)
            QCOMPARE(Textes(b.page.m_ListeTerroir), QStringList{valeur});
        // The area label adds " hectares" to whatever was saved, so an empty save shows "
        // hectares".
        if (mode == 5)
            QCOMPARE(b.page.m_pSuperficie->text(), valeur + " hectares");
        if (mode == 7) {
            QCOMPARE(b.page.m_Garde->text(), valeur);
            // The hidden column keeps what the list was made with.
            QCOMPARE(b.Ligne("Bordeaux Rouge", "Margaux")->text(2), QString());
        }
    }

    // Typing or a paste beyond the column's size is refused and told with
    // the tip of the reference dialogs; what the field shows is stored.
    void limiteDite_data()
    {
        // Each text is longer than its column's limit. The "é" row checks that the cut counts
        // characters, not bytes; the superficie pair checks typing and pasting alike.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("colle"); // a paste rather than keys
        QTest::addColumn<QString>("texte");
        QTest::newRow("1 cépage") << 1 << true << QString(230, QChar(u'é'));
        QTest::newRow("2 terroir") << 2 << true << QString(140, QChar('g'));
        QTest::newRow("3 caractère") << 3 << true << QString(300, QChar('c'));
        QTest::newRow("4 millésimes") << 4 << true << QString(210, QChar('1'));
        QTest::newRow("5 superficie tapée") << 5 << false << "1234567890 hectares environ";
        QTest::newRow("5 superficie collée") << 5 << true << "1234567890 hectares environ";
        QTest::newRow("7 garde tapée") << 7 << false << "de 10 a 20 ans environ";
    }
    void limiteDite()
    {
        QFETCH(int, mode);
        QFETCH(bool, colle);
        QFETCH(QString, texte);
        Fixture::BaseOuverte base{QStringLiteral("6.00"), true};
        Fixture::Repondeur r;
        Dialogue d(mode);
        QVERIFY(d.Ouvre());
        QLineEdit* champ = d.dlg.m_pNouvelleValeur;
        const int limite = CDMajType::Taille(mode);
        // The field is cleared and focused and any old tip hidden, so that the tip checked below
        // can only come from this input.
        champ->clear();
        champ->setFocus();
        QToolTip::hideText();
        if (colle) {
            QApplication::clipboard()->setText(texte);
            champ->paste();
        } else {
            QTest::keyClicks(champ, texte);
        }
        // Only the first Taille(mode) characters are kept, whether typed or pasted.
        QCOMPARE(champ->text(), texte.left(limite));
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString("Ce champ prend au plus %1 caractères.").arg(limite));
        // The screenshots are taken for one case only. The tip window is found among the top-level
        // widgets by its class name.
        if (mode == CDMajType::Superficie && !colle) {
            Fixture::Capture(&d.dlg, "majtype-limite");
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->inherits("QTipLabel") && w->isVisible())
                    Fixture::Capture(w, "majtype-limite-bulle");
        }
        QToolTip::hideText();
        // The tip is hidden before saving. No box may appear, and the stored value is exactly the
        // cut text.
        QTest::mouseClick(d.dlg.m_BEnregistrer, Qt::LeftButton);
        QVERIFY(r.boites.isEmpty());
        QCOMPARE(Colonne(CDMajType::Colonne(mode)), texte.left(limite));
    }

    void annuler()
    {
        Bibliotheque b;
        Fixe("Terroir", "Graves");
        QVERIFY(b.Clique("Bordeaux Rouge", "Margaux"));
        Fixture::QuandDialogue([&](QWidget* w) {
            auto* dlg = qobject_cast<CDMajType*>(w);
            if (!dlg)
                return false;
            // The value is typed and then Annuler is clicked, so the column and the page's list
            // must both still hold "Graves".
            Tape(dlg->m_pNouvelleValeur, "Argiles");
            QTest::mouseClick(dlg->m_BAnnuler, Qt::LeftButton);
            return true;
        });
        QTest::mouseClick(b.Bouton("1122"), Qt::LeftButton);
        QCOMPARE(Colonne("Terroir"), QString("Graves"));
        QCOMPARE(Textes(b.page.m_ListeTerroir), QStringList{"Graves"});
    }

    void temperature_data()
    {
        // clang-format off
        QTest::addColumn<QString>("stockee");
        QTest::addColumn<QString>("min0");
        QTest::addColumn<QString>("max0");
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("resultat"); // stored, or the box's text
        QTest::newRow("08-25 préchoisis") << "08-25" << "08" << "25" << "" << "" << "08-25";
        QTest::newRow("12-14 préchoisis") << "12-14" << "12" << "14" << "" << "" << "12-14";
        QTest::newRow("égales") << "08-25" << "08" << "25" << "12" << "12" << "12-12";
        QTest::newRow("maximum sous le minimum") << "12-14" << "12" << "14" << "14" << "12"
                                                 << "!la température maximum doit être supérieure à la mini!";
        QTest::newRow("rien de stocké") << "" << "(aucun)" << "(aucun)" << "" << ""
                                        << "!Vous devez choisr une température de dégustation minimum !";
        QTest::newRow("sans tiret") << "12" << "(aucun)" << "(aucun)" << "12" << ""
                                    << "!Vous devez choisr une température de dégustation maximum !";
        QTest::newRow("choisies") << "" << "(aucun)" << "(aucun)" << "10" << "11" << "10-11";
        // clang-format on
    }
    void temperature()
    {
        QFETCH(QString, stockee);
        QFETCH(QString, min0);
        QFETCH(QString, max0);
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(QString, resultat);
        Fixture::BaseOuverte base{QStringLiteral("6.00"), true};
        Fixe("Temperature", stockee);
        Fixture::Repondeur r;
        Dialogue d(CDMajType::Temperature);
        QVERIFY(d.Ouvre());
        QCOMPARE(d.dlg.windowTitle(), QString("Modification de la température de dégustation"));
        QVERIFY(d.dlg.m_CbTempMin->isVisible() && d.dlg.m_CbTempMax->isVisible());
        QVERIFY(!d.dlg.m_pNouvelleValeur->isVisible() && !d.dlg.m_ListeChoix->isVisible());
        // Eighteen entries run from "08" to "25", one per degree. The text field and the choice
        // list are hidden in this mode.
        QCOMPARE(d.dlg.m_CbTempMin->count(), 18);
        QCOMPARE(d.dlg.m_CbTempMin->itemText(0), QString("08"));
        QCOMPARE(d.dlg.m_CbTempMax->itemText(17), QString("25"));
        // A box with no current item (index -1) reads "(aucun)". A stored value without a dash
        // selects nothing in either box.
        const auto choix = [](QComboBox* cb) {
            return cb->currentIndex() < 0 ? QString("(aucun)") : cb->currentText();
        };
        QCOMPARE(choix(d.dlg.m_CbTempMin), min0);
        QCOMPARE(choix(d.dlg.m_CbTempMax), max0);
        if (!min.isEmpty())
            QVERIFY(Choisit(d.dlg.m_CbTempMin, min));
        if (!max.isEmpty())
            QVERIFY(Choisit(d.dlg.m_CbTempMax, max));
        QTest::mouseClick(d.dlg.m_BEnregistrer, Qt::LeftButton);
        // An error gives one Critical box titled "Erreur" and leaves the dialog open with the
        // column unchanged. Otherwise there is no box, the dialog is accepted, and the stored text
        // is the result.
        if (resultat.startsWith('!')) {
            QCOMPARE(r.Textes(), QStringList{resultat.mid(1)});
            QCOMPARE(r.boites[0].titre, QString("Erreur"));
            QCOMPARE(r.boites[0].icone, QMessageBox::Critical);
            QVERIFY(d.dlg.isVisible());
            QCOMPARE(Colonne("Temperature"), stockee);
        } else {
            QVERIFY(r.boites.isEmpty());
            QCOMPARE(d.dlg.result(), int(QDialog::Accepted));
            QCOMPARE(Colonne("Temperature"), resultat);
        }
    }

    void plats_data()
    {
        // The "ajoute" names are clicked in the full list and added with the add button; the
        // "retire" names are clicked in the chosen list and removed. "ancienne" is the old-value
        // label, with names in stored order and each followed by ";".
        QTest::addColumn<QString>("stockee");
        QTest::addColumn<QStringList>("choisisAvant"); // names shown in the chosen list
        QTest::addColumn<QString>("ancienne");
        QTest::addColumn<QStringList>("ajoute"); // "name" or "name#number", clicked then "<<"
        QTest::addColumn<QStringList>("retire");
        QTest::addColumn<QString>("stockeeApres");
        // The order of the chosen list (by name), not of the numbers.
        QTest::newRow("A=12 et B=3") << "" << QStringList{} << "" << QStringList{"Agneau", "Bœuf"} << QStringList{}
                                     << "*12,*3,";
        QTest::newRow("liste vide") << "*3,*12," << QStringList{"Agneau", "Bœuf"} << "Bœuf;Agneau;" << QStringList{}
                                    << QStringList{"Agneau", "Bœuf"} << "";
        QTest::newRow("un blanc") << " " << QStringList{} << "" << QStringList{"Bœuf"} << QStringList{} << "*3,";
        QTest::newRow("deux fois le même")
            << "" << QStringList{} << "" << QStringList{"Bœuf", "Bœuf"} << QStringList{} << "*3,";
        // Two dishes of one name stay two dishes; a ";" inside a name
        // does not split it.
        QTest::newRow("même nom, premier")
            << "*5," << QStringList{"Poulet"} << "Poulet;" << QStringList{} << QStringList{} << "*5,";
        QTest::newRow("même nom, les deux")
            << "*6," << QStringList{"Poulet"} << "Poulet;" << QStringList{"Poulet#5"} << QStringList{} << "*6,*5,";
        // Stored "*7,*3," shows as "Sel; poivre;Bœuf;" but is saved as "*3,*7,", because the
        // chosen list is ordered by name. The ";" inside the name is not split.
        QTest::newRow("point-virgule") << "*7,*3," << QStringList{"Bœuf", "Sel; poivre"} << "Sel; poivre;Bœuf;"
                                       << QStringList{} << QStringList{} << "*3,*7,";
        // The unknown dish 99 and the unreadable "*x" token are dropped from both the chosen list
        // and the saved text.
        QTest::newRow("plat supprimé") << "*3,*99," << QStringList{"Bœuf"} << "Bœuf;" << QStringList{} << QStringList{}
                                       << "*3,";
        QTest::newRow("jeton illisible") << "*x,*3," << QStringList{"Bœuf"} << "Bœuf;" << QStringList{} << QStringList{}
                                         << "*3,";
        // Adding in any order saves Agneau, Éclairs, escargots, zébu, that is *12,*9,*8,*10, the
        // order that ignores case and accents.
        QTest::newRow("ordre français") << "" << QStringList{} << ""
                                        << QStringList{"escargots", "Éclairs", "Agneau", "zébu"} << QStringList{}
                                        << "*12,*9,*8,*10,";
    }
    void plats()
    {
        QFETCH(QString, stockee);
        QFETCH(QStringList, choisisAvant);
        QFETCH(QString, ancienne);
        QFETCH(QStringList, ajoute);
        QFETCH(QStringList, retire);
        QFETCH(QString, stockeeApres);
        Fixture::BaseOuverte base{QStringLiteral("6.00"), true};
        // The two "Poulet" dishes, 5 and 6, share a name, so only the number tells them apart.
        AjoutePlat(3, "Bœuf");
        AjoutePlat(5, "Poulet");
        AjoutePlat(6, "Poulet");
        AjoutePlat(7, "Sel; poivre");
        AjoutePlat(8, "escargots");
        AjoutePlat(9, "Éclairs");
        AjoutePlat(10, "zébu");
        AjoutePlat(12, "Agneau");
        Fixe("RelPlats", stockee);
        Fixture::Repondeur r;
        Dialogue d(CDMajType::Plats);
        QVERIFY(d.Ouvre());
        QCOMPARE(d.dlg.windowTitle(), QString("Modification des plats associés"));
        QVERIFY(d.dlg.m_ListeChoix->isVisible() && d.dlg.m_ListePlats->isVisible()
                && d.dlg.m_BNouveauPlat->isVisible());
        QVERIFY(!d.dlg.m_pNouvelleValeur->isVisible() && !d.dlg.m_Icone->isVisible());
        // The full list holds every dish, both Poulet rows included, in the same order that
        // ignores case and accents.
        QCOMPARE(Textes(d.dlg.m_ListePlats),
                 (QStringList{"Agneau", "Bœuf", "Éclairs", "escargots", "Poulet", "Poulet", "Sel; poivre", "zébu"}));
        QCOMPARE(Textes(d.dlg.m_ListeChoix), choisisAvant);
        QCOMPARE(d.dlg.m_AncienneValeur->text(), ancienne);
        QCOMPARE(Entendu(d.dlg.m_AncienneValeur), "Ancienne Valeur / " + ancienne);
        for (const QString& a : ajoute) {
            // An entry without '#' gives 0 from toInt, and an entry like "Poulet#5" picks dish 5.
            QVERIFY(Fixture::CliquePlat(d.dlg.m_ListePlats, a.section('#', 0, 0), a.section('#', 1).toInt()));
            QTest::mouseClick(d.dlg.m_BAjouter, Qt::LeftButton);
        }
        for (const QString& a : retire) {
            QVERIFY(Fixture::CliquePlat(d.dlg.m_ListeChoix, a));
            QTest::mouseClick(d.dlg.m_BRetirer, Qt::LeftButton);
        }
        QTest::mouseClick(d.dlg.m_BEnregistrer, Qt::LeftButton);
        QVERIFY(r.boites.isEmpty());
        QCOMPARE(d.dlg.result(), int(QDialog::Accepted));
        QCOMPARE(Colonne("RelPlats"), stockeeApres);
    }

    void platsTropLongs()
    {
        Fixture::BaseOuverte base{QStringLiteral("6.00"), true};
        // 15 dishes of 6-character numbers: 120 characters, more than the column's 100.
        for (int i = 0; i < 15; ++i)
            AjoutePlat(100000 + i, QStringLiteral("Plat %1").arg(i, 2, 10, QLatin1Char('0')));
        // Each token "*100000," is 8 characters, and all 15 make 120.
        Fixe("RelPlats", "*100000,");
        Fixture::Repondeur r;
        Dialogue d(CDMajType::Plats);
        QVERIFY(d.Ouvre());
        for (int i = 1; i < 15; ++i) {
            QVERIFY(Fixture::CliquePlat(d.dlg.m_ListePlats, QStringLiteral("Plat %1").arg(i, 2, 10, QLatin1Char('0'))));
            QTest::mouseClick(d.dlg.m_BAjouter, Qt::LeftButton);
        }
        QCOMPARE(d.dlg.m_ListeChoix->count(), 15);
        QTest::mouseClick(d.dlg.m_BEnregistrer, Qt::LeftButton);
        // The save is refused with one box, the dialog stays open, and the column keeps its
        // earlier value.
        QCOMPARE(r.boites.size(), 1);
        QVERIFY(r.boites[0].texte.startsWith("Trop de plats associés"));
        QVERIFY(d.dlg.isVisible());
        QCOMPARE(Colonne("RelPlats"), QString("*100000,"));
        // Two taken out: 14 x 8 = 112 is still too long; six out leaves 9 x 8 = 72.
        for (int i = 0; i < 6; ++i) {
            d.dlg.m_ListeChoix->setCurrentRow(0);
            QTest::mouseClick(d.dlg.m_BRetirer, Qt::LeftButton);
        }
        QTest::mouseClick(d.dlg.m_BEnregistrer, Qt::LeftButton);
        // The second save adds no box, so the count is still the single refusal.
        QCOMPARE(r.boites.size(), 1);
        QCOMPARE(Colonne("RelPlats").size(), 72);
        QCOMPARE(Colonne("RelPlats").left(8), QString("*100006,"));
    }

    void nouveauPlat()
    {
        Fixture::BaseOuverte base{QStringLiteral("6.00"), true};
        AjoutePlat(3, "Bœuf");
        Fixe("RelPlats", "*3,");
        int appels = 0;
        QWidget* parent = nullptr;
        // The hook stands in for the new-dish action. It counts calls, records the parent it is
        // given, and inserts dish 4.
        CDMajType::FixeAjoutPlat([&](QWidget* p) {
            ++appels;
            parent = p;
            AjoutePlat(4, "Canard");
        });
        Dialogue d(CDMajType::Plats);
        QVERIFY(d.Ouvre());
        QCOMPARE(d.dlg.m_BNouveauPlat->text(), QString("Ajout d'un plat de référence"));
        QVERIFY(d.dlg.m_BNouveauPlat->isEnabled());
        QTest::mouseClick(d.dlg.m_BNouveauPlat, Qt::LeftButton);
        // Cleared right after the click and before any check, so a failing comparison cannot leave
        // the hook set for later tests.
        CDMajType::FixeAjoutPlat({});
        QCOMPARE(appels, 1);
        QCOMPARE(parent, &d.dlg);
        // The new dish can be chosen at once; the chosen list stays.
        QCOMPARE(Textes(d.dlg.m_ListePlats), (QStringList{"Bœuf", "Canard"}));
        QCOMPARE(Textes(d.dlg.m_ListeChoix), QStringList{"Bœuf"});
        QVERIFY(Fixture::CliquePlat(d.dlg.m_ListePlats, "Canard"));
        QTest::mouseClick(d.dlg.m_BAjouter, Qt::LeftButton);
        QTest::mouseClick(d.dlg.m_BEnregistrer, Qt::LeftButton);
        QCOMPARE(Colonne("RelPlats"), QString("*3,*4,"));
    }

    void nouveauPlatReel()
    {
        // The real dish dialog, over the characteristic dialog.
        Fixture::BaseOuverte base{QStringLiteral("6.00"), true};
        AjoutePlat(3, "Bœuf");
        Fixe("RelPlats", "*3,");
        Dialogue d(CDMajType::Plats);
        QVERIFY(d.Ouvre());
        QString titre;
        QWidget* parent = nullptr;
        // No hook is set here, so the click opens a real CDAjoutPlat, whose parent must be the
        // characteristic dialog. The handler types the name and confirms.
        Fixture::QuandDialogue([&](QWidget* w) {
            auto* dlg = qobject_cast<CDAjoutPlat*>(w);
            if (!dlg)
                return false;
            titre = dlg->windowTitle();
            parent = dlg->parentWidget();
            Tape(dlg->m_Plat, "Écrevisses à la nage");
            QTest::mouseClick(dlg->m_BOk, Qt::LeftButton);
            return true;
        });
        QTest::mouseClick(d.dlg.m_BNouveauPlat, Qt::LeftButton);
        QCOMPARE(titre, QString("Rajout d'une réference de plat"));
        QCOMPARE(parent, &d.dlg);
        QCOMPARE(Textes(d.dlg.m_ListePlats), (QStringList{"Bœuf", "Écrevisses à la nage"}));
        QCOMPARE(Textes(d.dlg.m_ListeChoix), QStringList{"Bœuf"});
        QVERIFY(Fixture::CliquePlat(d.dlg.m_ListePlats, "Écrevisses à la nage"));
        QTest::mouseClick(d.dlg.m_BAjouter, Qt::LeftButton);
        QTest::mouseClick(d.dlg.m_BEnregistrer, Qt::LeftButton);
        // The new dish's number is read back from PLATS, since the test does not choose it; it
        // only has to exceed the existing 3.
        const int nouveau = Fixture::Valeur("SELECT IndexPlats FROM PLATS WHERE Plat = 'Écrevisses à la nage'").toInt();
        QVERIFY(nouveau > 3);
        QCOMPARE(Colonne("RelPlats"), QStringLiteral("*3,*%1,").arg(nouveau));
    }

    void typeDisparu()
    {
        // Opened on a type that is gone: a message, and no half-made dialog.
        Bibliotheque b;
        QVERIFY(b.Clique("Jura", "Arbois"));
        // The row is removed after it was selected, so the page still holds Jura - Arbois while
        // the table no longer has it.
        g_pAccesBase->Execute("DELETE FROM TYPEVIN WHERE Type = 'Jura' AND Appellation = 'Arbois'");
        Fixture::Repondeur r;
        // Kept by the wait, which may outlive the test.
        auto montre = std::make_shared<bool>(false);
        Fixture::QuandDialogue(
            [montre](QWidget* w) {
                // Any dialog of this class would be recorded and rejected, so the flag stays false
                // only if none was shown.
                if (!qobject_cast<CDMajType*>(w))
                    return false;
                *montre = true;
                static_cast<QDialog*>(w)->reject();
                return true;
            },
            300);
        QTest::mouseClick(b.Bouton("1126"), Qt::LeftButton);
        // The dialog would have been run within the click, and shown.
        QVERIFY(!*montre);
        // No CDMajType may be left visible at the top level.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<CDMajType*>(w) || !w->isVisible());
        QCOMPARE(r.Textes(),
                 QStringList{"Le type de vin « Jura - Arbois » n'est plus dans la bibliothèque : il ne peut "
                             "pas être modifié."});
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
    }

    void boitesReelles()
    {
        // Page 5 with the real boxes: no type chosen, then a temperature refused.
        Bibliotheque b;
        QString boite;
        const auto repond = [&boite](QWidget* w) {
            auto* m = qobject_cast<QMessageBox*>(w);
            if (!m)
                return false;
            boite += m->windowTitle() + "|" + m->text() + "\n";
            m->button(QMessageBox::Ok)->click();
            return true;
        };
        Fixture::QuandDialogue(repond);
        QTest::mouseClick(b.Bouton("1127"), Qt::LeftButton);
        QCOMPARE(boite, QString("Erreur|Vous devez selectionner un Type de vin\n"));

        Fixe("Temperature", "12-14");
        QVERIFY(b.Clique("Bordeaux Rouge", "Margaux"));
        boite.clear();
        Fixture::QuandDialogue([&](QWidget* w) {
            auto* dlg = qobject_cast<CDMajType*>(w);
            if (!dlg)
                return false;
            // Minimum 16 against the stored maximum 14 is refused. The handler for the box is
            // installed before the save that raises it.
            Choisit(dlg->m_CbTempMin, "16");
            Fixture::Capture(dlg, "majtype-temperature");
            Fixture::QuandDialogue(repond);
            QTest::mouseClick(dlg->m_BEnregistrer, Qt::LeftButton);
            // Still open after the box: put right, then saved.
            Choisit(dlg->m_CbTempMax, "18");
            QTest::mouseClick(dlg->m_BEnregistrer, Qt::LeftButton);
            return true;
        });
        QTest::mouseClick(b.Bouton("1127"), Qt::LeftButton);
        QCOMPARE(boite, QString("Erreur|la température maximum doit être supérieure à la mini!\n"));
        QCOMPARE(Colonne("Temperature"), QString("16-18"));
        // After the dialog, the page's temperature label shows the saved value.
        QCOMPARE(b.page.m_pTemperature->text(), QString("16-18"));
    }

    void captures()
    {
        Fixture::BaseOuverte base{QStringLiteral("6.00"), true};
        AjoutePlat(3, "Bœuf bourguignon");
        AjoutePlat(4, "Canard aux cerises");
        AjoutePlat(5, "Fromages à pâte dure");
        Fixe("RelPlats", "*3,*5,");
        Fixe("Terroir", "Graves profondes sur un sous-sol calcaire");
        Dialogue plats(CDMajType::Plats);
        QVERIFY(plats.Ouvre());
        // Each dialog is resized to its content before its screenshot, so the image shows the
        // dialog at its natural size.
        plats.dlg.adjustSize();
        Fixture::Capture(&plats.dlg, "majtype-plats");
        Dialogue terroir(CDMajType::Terroir);
        QVERIFY(terroir.Ouvre());
        terroir.dlg.adjustSize();
        Fixture::Capture(&terroir.dlg, "majtype-terroir");
    }
};

TONNELIX_TEST(TestBibliotheque)
#include "tst_bibliotheque.moc"
