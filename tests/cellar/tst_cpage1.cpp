// Page 1, "Etat du vin sélectionné": the list of a branch's purchases and
// the details of the row clicked, driven through the real page of the
// running program.
#include "cellar/cpage1.h"
#include "cellar/dmodifvin.h"
#include "commun/appli.h"
#include "commun/testmain.h"
#include "core/colorstatic.h"
#include "core/services/horloge.h"

#include <QAccessible>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolTip>
#include <QTreeWidget>

using enum ColonnesAchat::Colonne;

namespace {

// Describes one wine type, with the values each test starts from; a test changes only the fields
// it needs. `etat` is the colour code, and `nic` is the country code shown in the details.
struct Type {
    QString type = QStringLiteral("Bordeaux Rouge");
    QString appellation = QStringLiteral("Pauillac");
    QString etat = QStringLiteral("0");
    QString nic = QStringLiteral("FR");
    // Left empty by default, so the temperature detail reads empty unless a test sets it.
    QString temperature;
    // Stored as given, for example `*3,*12,`; the page must hand it back unchanged in
    // `m_RelPlats`.
    QString relPlats;
};

// Adds a type and returns its key, which goes in `relType` of a purchase so the purchase is listed
// under that type and appellation.
int ajouteType(const Type& t)
{
    // `AjouteType` takes only the four naming fields, so temperature and `relPlats` are written
    // afterwards by the key it returns.
    const int cle = Fixture::AjouteType(t.type, t.appellation, t.etat, t.nic);
    // Bound parameters, so a temperature or `relPlats` text with quotes goes in as written.
    g_pAccesBase->Execute("UPDATE TYPEVIN SET Temperature = ?, RelPlats = ? WHERE [Index] = ?",
                          {t.temperature, t.relPlats, cle});
    return cle;
}

// The purchase list of the page that the program itself created, not a copy built for the test.
QTreeWidget* liste() { return g_pPage1->m_ListeVin; }

// Clicks the centre of the row's visible rectangle through the viewport, so the page reacts as it
// does to a real mouse click, not to a programmatic selection.
void cliqueLigne(int ligne)
{
    // The row must exist and be laid out, or there is no rectangle to click.
    const QRect r = liste()->visualItemRect(liste()->topLevelItem(ligne));
    QTest::mouseClick(liste()->viewport(), Qt::LeftButton, {}, r.center());
}

// Reads a detail by its object name, whether the page built it as an edit field or as a label.
QString texte(const char* nom)
{
    // Edit fields are tried first; a name found as neither gives the marker below.
    if (auto* e = g_pPage1->findChild<QLineEdit*>(nom))
        return e->text();
    if (auto* l = g_pPage1->findChild<QLabel*>(nom))
        return l->text();
    // A marker no detail ever shows, so a renamed or missing widget fails a comparison instead of
    // passing as an empty text.
    return QStringLiteral("<absent>");
}

// The detail texts a user sees, in one line.
QString details()
{
    // The eleven fields in a fixed order; an empty field leaves two bars side by side, as the
    // empty growth does in `Premier||Bordeaux Rouge`.
    QStringList t;
    for (const char* nom : {"m_NomVin", "m_Cru", "m_TypeVin", "m_Appellation", "m_Stock", "m_Millesime", "m_Garde",
                            "m_EtatGarde", "m_Contenance", "m_Pays", "m_Temperature"})
        t << texte(nom);
    // One string, so a whole set of details is checked in a single comparison that shows every
    // field when it fails.
    return t.join(QLatin1Char('|'));
}

// The program started on the starter cellar, French numbers, a fixed year.
class Page1 {
public:
    // The members are built first, so `Demarre` runs before the clock is fixed; the year set here
    // applies to everything the test does afterwards.
    Page1()
    {
        // `ok` is false when the program fails to start or leaves no page 1; each test checks it
        // before touching `g_pPage1`.
        ok = a.Demarre() && g_pPage1;
        // French numbers: the decimal comma expected in texts such as `6,04` and `0,75 L`.
        QLocale::setDefault(QLocale(QLocale::French));
        // With 2020 as the current year, a 2015 wine kept 10 years reaches 2025 and still reads
        // `Vin à garder`.
        horloge.Fixe(QDateTime(QDate(2020, 1, 10), QTime(9, 0)));
    }
    // Declared before `horloge`, so it is destroyed after it.
    Fixture::Appli a;
    // Set in the constructor body; a test that finds it false stops before anything else runs.
    bool ok = false;
    // Last: the real clock is back before the program goes.
    Fixture::HorlogeFixee horloge;
};

} // namespace

// Each slot builds its own `Page1` and adds its own rows, so no test depends on data or state left
// by another.
class TestCpage1 : public QObject {
    Q_OBJECT
private slots:
    // Checks the list's columns and its five icons, then that `VideListe` leaves no row.
    void colonnesEtIcones()
    {
        Page1 p;
        QVERIFY(p.ok);
        QTreeWidget* l = liste();
        // Twelve columns: eight shown, then four hidden ones that hold the key, the keeping years,
        // the bottle size and the country code for the details.
        QCOMPARE(l->columnCount(), 12);
        // The titles are compared as written, including the leading space in ` Prix unitée`; the
        // three hidden columns with no title have empty ones.
        const QStringList titres{
            "Nom", "Cru", "Propriétaire", "Stock", "Date d'achat", "Nbr Achat", " Prix unitée", "Millesime",
            "",    "",    "Contenance",   ""};
        for (int c = 0; c < 12; ++c) {
            QCOMPARE(l->headerItem()->text(c), titres[c]);
            // Only columns 0 to 7 are visible.
            QCOMPARE(l->isColumnHidden(c), c >= 8);
        }
        QCOMPARE(l->columnWidth(0) >= 110, true);
        QCOMPARE(l->selectionMode(), QAbstractItemView::SingleSelection);
        // Five images; the shown codes use only the first four.
        QCOMPARE(g_pPage1->m_ImageList.size(), 5);

        // The icon of each row follows its colour code; a code the program
        // never writes shows as another wine, as the tree hangs it.
        const QStringList etats{"0", "1", "2", "3", "9", "x", " 1"};
        // Maps each entry of `etats` to an icon index: `0` to `3` keep their own image, while `9`,
        // `x` and ` 1` with its leading space all get image 3.
        const QList<int> images{0, 1, 2, 3, 3, 3, 3};
        for (const QString& e : etats) {
            Type t;
            t.type = "Type " + e;
            t.etat = e;
            Fixture::Achat a;
            a.relType = ajouteType(t);
            a.nom = "Vin " + e;
            Fixture::AjouteAchat(a);
            // The list is not emptied between fills.
            g_pPage1->OnMajListeVin(Branche::TypeAppellation(t.type, t.appellation));
        }
        // One row per fill, seven in all, because each `OnMajListeVin` adds to the rows already
        // there.
        QCOMPARE(l->topLevelItemCount(), etats.size());
        for (int i = 0; i < etats.size(); ++i) {
            QCOMPARE(l->topLevelItem(i)->text(0), "Vin " + etats[i]);
            QCOMPARE(l->topLevelItem(i)->icon(0).cacheKey(), g_pPage1->m_ImageList[images[i]].cacheKey());
        }
        // `VideListe` is the call that removes the rows.
        g_pPage1->VideListe();
        QCOMPARE(l->topLevelItemCount(), 0);
    }

    // Each row gives the bottles bought and the total price, then the expected texts of the `Nbr
    // Achat` and ` Prix unitée` columns.
    void textesDesColonnes_data()
    {
        // clang-format off
        QTest::addColumn<double>("nbAchat");
        QTest::addColumn<double>("prix");
        QTest::addColumn<QString>("nbrAchat");
        QTest::addColumn<QString>("prixUnitaire");
        // 72.5 / 12 = 6.0416…, shown as `6,04`: two decimals and a comma.
        QTest::newRow("12 pour 72,5") << 12.0 << 72.5 << "12" << "6,04";
        // The count shows as `12`, but the price is divided by the untruncated 12.7: 10 / 12.7 =
        // 0.787 gives `0,79`, where dividing by 12 would give `0,83`.
        QTest::newRow("fraction tronquée") << 12.7 << 10.0 << "12" << "0,79";
        // 12345.6 / 6 = 2057.6, written `2057,60` with no space between thousands.
        QTest::newRow("sans séparateur de milliers") << 6.0 << 12345.6 << "6" << "2057,60";
        // With no bottle bought, the unit price is left empty rather than divided by zero.
        QTest::newRow("aucune bouteille achetée") << 0.0 << 50.0 << "0" << "";
        // clang-format on
    }
    // Reads all twelve cells of the single row, hidden ones included, so the details' sources are
    // checked along with the visible texts.
    void textesDesColonnes()
    {
        QFETCH(double, nbAchat);
        QFETCH(double, prix);
        QFETCH(QString, nbrAchat);
        QFETCH(QString, prixUnitaire);
        Page1 p;
        QVERIFY(p.ok);
        Fixture::Achat a;
        a.relType = ajouteType(Type{});
        a.nom = "Château d'Armailhac";
        a.cru = "5e cru";
        a.proprietaire = "Famille Rothschild";
        a.nbAchat = nbAchat;
        a.prix = prix;
        a.stock = 12;
        a.millesime = 2015;
        a.cote = 20;
        a.contenance = "1,5 L";
        const int cle = Fixture::AjouteAchat(a);
        // The type and appellation given to `ajouteType(Type{})`, so the purchase is found by this
        // branch.
        g_pPage1->OnMajListeVin(Branche::TypeAppellation("Bordeaux Rouge", "Pauillac"));
        QCOMPARE(liste()->topLevelItemCount(), 1);
        QStringList vus;
        for (int c = 0; c < 12; ++c)
            vus << liste()->topLevelItem(0)->text(c);
        // The hidden cells hold the purchase key, the keeping years, the bottle size and the
        // country code of the type.
        QCOMPARE(vus,
                 (QStringList{"Château d'Armailhac", "5e cru", "Famille Rothschild", "12", "05/11/2016", nbrAchat,
                              prixUnitaire, "2015", QString::number(cle), "20", "1,5 L", "FR"}));
        // Only the horizontal alignment bits are compared, so any vertical flag the page adds does
        // not matter.
        QCOMPARE(liste()->topLevelItem(0)->textAlignment(0) & Qt::AlignHorizontal_Mask, int(Qt::AlignLeft));
        QCOMPARE(liste()->topLevelItem(0)->textAlignment(6) & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
    }

    // The vintage is 2000 and the clock is 2010; each row gives the keeping years, the text of
    // `m_Garde` and the state shown.
    void etatDeGarde_data()
    {
        // clang-format off
        QTest::addColumn<int>("cote");
        QTest::addColumn<QString>("garde");
        QTest::addColumn<QString>("etat");
        // 99 years means no keeping: the field stays empty.
        QTest::newRow("99: pas de garde") << 99 << "" << "Pas de garde";
        // 0 years shows `0`, yet still reads as no keeping.
        QTest::newRow("0: pas de garde") << 0 << "0" << "Pas de garde";
        // 2000 + 10 = 2010, the current year, which counts as ready to drink.
        QTest::newRow("2000 + 10 en 2010: à boire") << 10 << "10" << "Vin à boire";
        // 2000 + 11 = 2011, after 2010, so the wine is still to be kept.
        QTest::newRow("2000 + 11 en 2010: à garder") << 11 << "11" << "Vin à garder";
        // 2000 + 1 = 2001, long past: to drink.
        QTest::newRow("2000 + 1 en 2010: à boire") << 1 << "1" << "Vin à boire";
        // clang-format on
    }
    // The state appears only in the details, so a row is clicked before reading it.
    void etatDeGarde()
    {
        QFETCH(int, cote);
        QFETCH(QString, garde);
        QFETCH(QString, etat);
        Page1 p;
        QVERIFY(p.ok);
        // Replaces the 2020 set by `Page1` for this test only; the fixture member restores the
        // real clock when `p` goes.
        Horloge::Fixe(QDateTime(QDate(2010, 6, 15), QTime(12, 0)));
        Fixture::Achat a;
        a.relType = ajouteType(Type{});
        a.millesime = 2000;
        a.cote = cote;
        Fixture::AjouteAchat(a);
        g_pPage1->OnMajListeVin(Branche::TypeAppellation("Bordeaux Rouge", "Pauillac"));
        cliqueLigne(0);
        // `m_Garde` shows the keeping years as stored, not the year the wine is ready.
        QCOMPARE(texte("m_Garde"), garde);
        QCOMPARE(texte("m_EtatGarde"), etat);
        QCOMPARE(texte("m_Millesime"), QString("2000"));
    }

    // Two purchases of different types are listed under one colour and year; each click must show
    // only its own row's details and leave its key in `m_IndexVin`.
    void detailsDeLaLigneCliquee()
    {
        Page1 p;
        QVERIFY(p.ok);
        Fixture::AjoutePays("FR", "FRANCE");
        Type t1;
        t1.temperature = "16-18";
        t1.relPlats = "*3,*12,";
        Type t2;
        t2.type = "Bourgogne Rouge";
        t2.appellation = "Pommard";
        // Kept so the country code is shown by itself.
        t2.nic = "NL"; // no name in PAYS: the code shows
        t2.temperature = "14-16";
        t2.relPlats = "*7,";
        Fixture::Achat a;
        a.relType = ajouteType(t1);
        a.nom = "Premier";
        a.stock = 4;
        const int cle1 = Fixture::AjouteAchat(a);
        a.relType = ajouteType(t2);
        a.nom = "Second";
        a.stock = 2;
        a.contenance = "1,5 L";
        const int cle2 = Fixture::AjouteAchat(a);

        // Both purchases are listed together, since they share the colour and the default vintage
        // 2015.
        g_pPage1->OnMajListeVin(Branche::CouleurAnnee(Robe::Rouge, "2015"));
        QCOMPARE(liste()->topLevelItemCount(), 2);
        // Listing shows nothing of its own in the details.
        QCOMPARE(texte("m_Temperature"), QString());

        cliqueLigne(0);
        // The type's temperature and the country name from `PAYS` appear alongside the purchase's
        // own fields; cru is empty, and 0,75 L is the default size.
        QCOMPARE(details(), QString("Premier||Bordeaux Rouge|Pauillac|4|2015|10|Vin à garder|0,75 L|FRANCE|16-18"));
        QCOMPARE(g_pPage1->m_RelPlats, QString("*3,*12,"));
        QCOMPARE(g_pPage1->m_IndexVin, QString::number(cle1));
        QCOMPARE(g_pPage1->m_ItemSelectionne, 0);

        cliqueLigne(1);
        // `NL`, with no name in `PAYS`, appears as the raw code; temperature and size come from
        // the second type and purchase.
        QCOMPARE(details(), QString("Second||Bourgogne Rouge|Pommard|2|2015|10|Vin à garder|1,5 L|NL|14-16"));
        QCOMPARE(g_pPage1->m_RelPlats, QString("*7,"));
        QCOMPARE(g_pPage1->m_IndexVin, QString::number(cle2));
        QCOMPARE(g_pPage1->m_ItemSelectionne, 1);
        // The hidden edit field holds the same key as the member, so code that reads either one
        // finds the clicked purchase.
        QCOMPARE(g_pPage1->findChild<QLineEdit*>("m_IndexVin")->text(), QString::number(cle2));
    }

    // A name longer than its read-only field shows its first letters, and
    // whole in the field's tip; a short one after it leaves no stale tip.
    void nomLongLuDuDebut()
    {
        // Two purchases in one list: one name too long for the field, one short.
        Page1 p;
        QVERIFY(p.ok);
        Fixture::Achat a;
        a.relType = ajouteType(Type());
        a.nom = "Château Pichon-Longueville Comtesse de Lalande";
        Fixture::AjouteAchat(a);
        a.nom = "Latour";
        Fixture::AjouteAchat(a);
        g_pPage1->OnMajListeVin(Branche::CouleurAnnee(Robe::Rouge, "2015"));
        QCOMPARE(liste()->topLevelItemCount(), 2);
        // Shrinking the window to its minimum makes the name field narrower than the long name;
        // the check below stops the test if it is not.
        g_pPage1->window()->resize(g_pPage1->window()->minimumSize());
        auto* nom = g_pPage1->findChild<QLineEdit*>("m_NomVin");
        QVERIFY(nom);
        // The order of the rows is not fixed here, so the long name's row is found by its text.
        const int longue = liste()->topLevelItem(0)->text(0).startsWith("Château") ? 0 : 1;
        cliqueLigne(longue);
        QCOMPARE(nom->text(), QString("Château Pichon-Longueville Comtesse de Lalande"));
        QTRY_VERIFY(nom->isVisible());
        // If the whole name fits, nothing about cutting can be checked, and the test fails with
        // that message instead of passing.
        QVERIFY2(nom->fontMetrics().horizontalAdvance(nom->text()) > nom->width(), "le nom tient : rien à vérifier");
        // Cursor at 0: the field shows the start of the name, not its end.
        QCOMPARE(nom->cursorPosition(), 0);
        QCOMPARE(nom->toolTip(), nom->text());
        // The short name must replace the tip as well, or the long name would still appear on
        // hover.
        cliqueLigne(1 - longue);
        QCOMPARE(nom->text(), QString("Latour"));
        QCOMPARE(nom->toolTip(), QString("Latour"));
    }

    // The page as a frame shows it on a 1024x768 screen (maximised, beside
    // a panel): a long name, growth and owner take what the short columns
    // leave, every column within the list, the cut texts whole in their
    // tips; on a wide screen every text shows whole.
    void colonnesDansLaLargeur_data()
    {
        // clang-format off
        QTest::addColumn<QSize>("cadre");
        QTest::addColumn<bool>("coupe");
        // A maximised frame next to a panel on 1024x768 leaves 1024x740; there the long texts must
        // be cut.
        QTest::newRow("écran 1024x768") << QSize(1024, 740) << true;
        QTest::newRow("écran 1920x1080") << QSize(1920, 1050) << false;
        // clang-format on
    }
    // The branch is chosen by clicking the tree, so the list fills and lays out as it does in use,
    // inside a frame of the given size.
    void colonnesDansLaLargeur()
    {
        QFETCH(QSize, cadre);
        QFETCH(bool, coupe);
        Page1 p;
        QVERIFY(p.ok);
        Fixture::Achat a;
        a.relType = ajouteType(Type{});
        a.nom = "Château Cœur d'Été Réservé";
        a.cru = "Troisième Grand Cru Classé";
        a.proprietaire = "Société Civile du Domaine de la Grande Réserve";
        a.prix = 1234.56;
        Fixture::AjouteAchat(a);
        a.nom = "Latour";
        a.cru = "1er";
        a.proprietaire = "";
        Fixture::AjouteAchat(a);
        // Rebuilds the tree so it contains the type just added.
        p.a.Vue()->OnRempliArbreType();
        CMainFrame* f = p.a.Frame();
        f->showNormal();
        f->resize(cadre);
        QVERIFY(QTest::qWaitForWindowExposed(f));
        // The window manager may resize in steps, so the test waits until the frame has the
        // requested size.
        QTRY_COMPARE(f->size(), cadre);

        // The branch chosen in the tree, as the user does.
        QTreeWidget* arbre = p.a.Vue()->Arbre();
        arbre->expandAll();
        // The appellation appears exactly once in the fully expanded tree, so that node is the
        // branch under test.
        const QList<QTreeWidgetItem*> noeuds = arbre->findItems("Pauillac", Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(noeuds.size(), 1);
        arbre->scrollToItem(noeuds[0]);
        QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(noeuds[0]).center());
        QTRY_COMPARE(liste()->topLevelItemCount(), 2);
        QTRY_VERIFY(liste()->isVisible());

        // Every column ends inside the list; the short ones show their texts
        // whole.
        QHeaderView* h = liste()->header();
        // Millesime is the last visible column, so its right edge is where the visible columns
        // end.
        const auto droite = [&] { return h->sectionViewportPosition(ColMillesime) + h->sectionSize(ColMillesime); };
        QTRY_VERIFY2(droite() <= liste()->viewport()->width(),
                     qPrintable(QString("%1 > %2").arg(droite()).arg(liste()->viewport()->width())));
        // No horizontal scroll: the whole visible width fits within the list.
        QVERIFY(!liste()->horizontalScrollBar()->isVisible());
        const QFontMetrics fm = liste()->fontMetrics();
        QTreeWidgetItem* l = liste()->topLevelItem(0);
        QCOMPARE(l->text(ColNom), QString("Château Cœur d'Été Réservé"));
        // The short columns must be wider than their texts, so a number or a date is never cut.
        for (int c : {ColStock, ColDateAchat, ColNbrAchat, ColPrixUnitaire, ColMillesime})
            QVERIFY2(liste()->columnWidth(c) > fm.horizontalAdvance(l->text(c)), qPrintable(l->text(c)));
        // The unit price also gets at least the width the header asks for its title.
        QVERIFY(liste()->columnWidth(ColPrixUnitaire) >= h->sectionSizeHint(ColPrixUnitaire));

        // A cut text reads whole in its tip; a text shown whole has none.
        const auto bulle = [&](int c) {
            // Hides the tip of the previous column first; otherwise a tip still shown could be
            // read as this column's tip.
            QToolTip::hideText();
            // Returns a marker instead of failing, so the comparison that follows shows which
            // column's tip stayed.
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
                return QString("(toujours là)");
            // The row's rectangle, clipped to the viewport, gives a height inside the visible area
            // for the event.
            const QRect r = liste()->visualItemRect(l).intersected(liste()->viewport()->rect());
            const QPoint centre(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, r.center().y());
            QHelpEvent e(QEvent::ToolTip, centre, liste()->viewport()->mapToGlobal(centre));
            QApplication::sendEvent(liste()->viewport(), &e);
            // `(aucune)` stands for no tip, which is expected for any text shown whole.
            return QToolTip::isVisible() ? QToolTip::text() : QString("(aucune)");
        };
        // Name, growth and owner have tips only when cut, which happens in the narrow frame only.
        for (int c : {ColNom, ColCru, ColProprietaire})
            QCOMPARE(bulle(c), coupe ? l->text(c) : QString("(aucune)"));
        // The vintage is never cut, so it never has a tip.
        QCOMPARE(bulle(ColMillesime), QString("(aucune)"));
        QToolTip::hideText();
        // The screenshot is named by screen size, so the two data rows do not overwrite each
        // other's image.
        Fixture::Capture(f, coupe ? "page1-colonnes-1024" : "page1-colonnes-1920");
    }

    // Only a mouse click on a row changes the details: clicks below the rows, the arrow keys and
    // the typed entry fields leave them as they were.
    void seulUnClicMontreUnAchat()
    {
        Page1 p;
        QVERIFY(p.ok);
        Fixture::AjoutePays("FR", "FRANCE");
        Fixture::Achat a;
        a.relType = ajouteType(Type{});
        a.nom = "Premier";
        Fixture::AjouteAchat(a);
        a.nom = "Second";
        Fixture::AjouteAchat(a);
        g_pPage1->OnMajListeVin(Branche::TypeAppellation("Bordeaux Rouge", "Pauillac"));
        cliqueLigne(0);
        const QString montres = details();
        QVERIFY(montres.startsWith("Premier|"));
        QVERIFY(montres.contains("|FRANCE|"));

        // A click below the rows, then the keyboard: no detail changes.
        QTest::mouseClick(liste()->viewport(), Qt::LeftButton, {}, QPoint(20, liste()->viewport()->height() - 5));
        // With two rows, a point 5 pixels above the bottom of the viewport is below both, so it
        // hits no row.
        QCOMPARE(details(), montres);
        cliqueLigne(0);
        // Focus is needed for `Key_Down` to move the current row.
        liste()->setFocus();
        QTest::keyClick(liste(), Qt::Key_Down);
        // The current row moves to the second purchase, while the details still show the first.
        QCOMPARE(liste()->currentItem(), liste()->topLevelItem(1));
        QCOMPARE(details(), montres);

        // What the user typed into the entry fields survives a click.
        QTest::keyClicks(g_pPage1->m_pNbSortie, "3");
        QTest::keyClicks(g_pPage1->m_pPrixEntree, "12,50");
        // The values typed just before are kept when the details change to the second purchase.
        cliqueLigne(1);
        QVERIFY(details().startsWith("Second|"));
        QCOMPARE(g_pPage1->m_pNbSortie->text(), QString("3"));
        QCOMPARE(g_pPage1->m_pPrixEntree->text(), QString("12,50"));
    }

    // With nothing shown, the modify button refuses; once shown, a purchase stays usable after the
    // list empties.
    void listeVideEtBoutons()
    {
        Page1 p;
        QVERIFY(p.ok);
        // `r.boites` lists the message boxes asked for while `r` lives, with their text, title,
        // icon and buttons.
        Fixture::Repondeur r;
        // The button is found by its object name, as the page names it.
        auto* modif = g_pPage1->findChild<QPushButton*>("1129");
        QVERIFY(modif);
        // Nothing shown yet: the modification asks for a wine, the
        // double-click does nothing.
        QTest::mouseClick(modif, Qt::LeftButton);
        // Exactly one box, an error with only an OK button.
        QCOMPARE(r.boites.size(), 1);
        QCOMPARE(r.boites[0].texte,
                 QString("Vous ne pouvez modifier des données d'un vin \nsans l'avoir préalablement selectionné !"));
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Critical);
        QCOMPARE(r.boites[0].boutons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // The double-click asks for nothing, so the count stays at one.
        g_pPage1->OnDblclkList1();
        QCOMPARE(r.boites.size(), 1);

        Fixture::Achat a;
        a.relType = ajouteType(Type{});
        Fixture::AjouteAchat(a);
        g_pPage1->OnMajListeVin(Branche::TypeAppellation("Bordeaux Rouge", "Pauillac"));
        cliqueLigne(0);
        const QString montres = details();
        // A selection that finds nothing: an empty list, the details stay,
        // and the buttons still act on the purchase shown.
        g_pPage1->VideListe();
        // An appellation with no purchase: the list is empty, but the details of the last click
        // remain.
        g_pPage1->OnMajListeVin(Branche::TypeAppellation("Bordeaux Rouge", "Margaux"));
        QCOMPARE(liste()->topLevelItemCount(), 0);
        QCOMPARE(details(), montres);
        // The modification dialog opens on the purchase shown.
        QString nomCharge;
        // Handles the next dialog that opens: the handler returns false for any other widget, and
        // for the modify dialog it copies the name it loaded and closes the dialog.
        Fixture::QuandDialogue([&](QWidget* w) {
            auto* dlg = qobject_cast<CDModifVin*>(w);
            if (!dlg)
                return false;
            nomCharge = dlg->m_NomVin->text();
            dlg->reject();
            return true;
        });
        QTest::mouseClick(modif, Qt::LeftButton);
        // The name comes from the purchase still shown, even though the list is empty; no new
        // error box appears.
        QCOMPARE(nomCharge, QString("Château Test"));
        QCOMPARE(r.boites.size(), 1);
    }

    // Each row is a mode, colour, type, appellation and year, with the number of rows expected
    // from the two purchases added below.
    void valeursLiees_data()
    {
        // clang-format off
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("couleur");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("appellation");
        QTest::addColumn<QString>("annee");
        QTest::addColumn<int>("lignes");
        using M = Branche::Mode;
        QTest::newRow("apostrophes") << int(M::TypeAppellation) << 0 << "Vin d'Étoile" << "L'Étoile" << "" << 1;
        QTest::newRow("apostrophes et année") << int(M::TypeAppellationAnnee) << 0 << "Vin d'Étoile" << "L'Étoile" << "2015" << 1;
        QTest::newRow("apostrophes, couleur et année") << int(M::CouleurAnneeTypeAppellation) << int(Robe::Blanc) << "Vin d'Étoile" << "L'Étoile" << "2015" << 1;
        // Quotes and `OR` clauses are taken as plain text, so no type matches and nothing is
        // listed.
        QTest::newRow("texte qui se croit du SQL") << int(M::TypeAppellation) << 0 << "x' OR '1'='1" << "x' OR '1'='1" << "" << 0;
        // `FR` in place of a year matches nothing and raises no error.
        QTest::newRow("un pays pour année (couleur)") << int(M::CouleurAnnee) << int(Robe::Rouge) << "" << "" << "FR" << 0;
        QTest::newRow("un pays pour année (type)") << int(M::TypeAnnee) << 0 << "Bordeaux Rouge" << "" << "FR" << 0;
        QTest::newRow("année suivie de SQL") << int(M::CouleurAnnee) << int(Robe::Rouge) << "" << "" << "2015 OR 1=1" << 0;
        // An empty year matches no vintage and raises no error.
        QTest::newRow("année vide") << int(M::TypeAppellationAnnee) << 0 << "Bordeaux Rouge" << "Pauillac" << "" << 0;
        QTest::newRow("année") << int(M::TypeAnnee) << 0 << "Bordeaux Rouge" << "" << "2015" << 1;
        QTest::newRow("couleur et type") << int(M::CouleurType) << int(Robe::Rouge) << "Bordeaux Rouge" << "" << "" << 1;
        // With no mode, nothing is listed.
        QTest::newRow("aucun mode") << int(M::Aucune) << 0 << "Bordeaux Rouge" << "Pauillac" << "2015" << 0;
        // A number outside the enum behaves like no mode: no rows and no error.
        QTest::newRow("mode inexistant") << 99 << 0 << "Bordeaux Rouge" << "Pauillac" << "2015" << 0;
        // clang-format on
    }
    // Two purchases: one in the type with apostrophes, with colour code `1`, and one in the
    // default type. The count shows what was matched; the empty `boites` shows nothing raised an
    // error.
    void valeursLiees()
    {
        QFETCH(int, mode);
        QFETCH(int, couleur);
        QFETCH(QString, type);
        QFETCH(QString, appellation);
        QFETCH(QString, annee);
        QFETCH(int, lignes);
        Page1 p;
        QVERIFY(p.ok);
        Type t;
        t.type = "Vin d'Étoile";
        t.appellation = "L'Étoile";
        t.etat = "1";
        Fixture::Achat a;
        a.relType = ajouteType(t);
        Fixture::AjouteAchat(a);
        a.relType = ajouteType(Type{});
        Fixture::AjouteAchat(a);
        Fixture::Repondeur r;
        // Builds the branch field by field, so unusual combinations and an out-of-range mode reach
        // `OnMajListeVin`.
        g_pPage1->OnMajListeVin({Branche::Mode(mode), Robe::Couleur(couleur), type, appellation, annee});
        QCOMPARE(liste()->topLevelItemCount(), lignes);
        // Every case, matching or not, must list without an error box.
        QVERIFY(r.boites.isEmpty());
        // No text of the caller ever stands in the SQL itself.
        for (const QString& t : {type, appellation, annee})
            if (t.size() > 3)
                QVERIFY2(!g_pPage1->m_Requete.contains(t), qPrintable(g_pPage1->m_Requete));
    }

    // Renaming the purchase table makes the listing query fail; the page reports it once and keeps
    // the list and details it had.
    void requeteEnEchec()
    {
        Page1 p;
        QVERIFY(p.ok);
        Fixture::Achat a;
        a.relType = ajouteType(Type{});
        Fixture::AjouteAchat(a);
        g_pPage1->OnMajListeVin(Branche::TypeAppellation("Bordeaux Rouge", "Pauillac"));
        cliqueLigne(0);
        const QString montres = details();
        // Changes only the table name, so the same query fails.
        g_pAccesBase->Execute("ALTER TABLE CAVE RENAME TO CAVE_AILLEURS");
        Fixture::Repondeur r;
        g_pPage1->OnMajListeVin(Branche::TypeAppellation("Bordeaux Rouge", "Pauillac"));
        // A single box, whose text ends with the method name.
        QCOMPARE(r.Textes(), QStringList{"\nCpage1::OnMajListeVin"});
        // The list stays as the caller left it.
        QCOMPARE(liste()->topLevelItemCount(), 1);
        // Neither the row nor the details were cleared before the failed query.
        QCOMPARE(details(), montres);
    }

    // Each row is a case, whether the path is saved, and the error texts expected.
    void enregistreImage_data()
    {
        // clang-format off
        QTest::addColumn<QString>("cas");
        QTest::addColumn<bool>("enregistre");
        QTest::addColumn<QStringList>("boites");
        QTest::newRow("achat montré") << "montre" << true << QStringList{};
        QTest::newRow("aucun achat montré") << "aucun" << false << QStringList{};
        // 8 + 250 + 4 = 262 characters, which the update refuses.
        QTest::newRow("chemin trop long") << "long" << false << QStringList{"Impossible de modifier l'enregistrement CAVE"};
        QTest::newRow("achat supprimé depuis") << "supprime" << false
                                               << QStringList{"Impossible d'écrire l'enregistrement CAVE"};
        // clang-format on
    }
    // Two purchases; only the one shown may receive the path, and the other keeps an empty
    // `Images` in every case.
    void enregistreImage()
    {
        QFETCH(QString, cas);
        QFETCH(bool, enregistre);
        QFETCH(QStringList, boites);
        Page1 p;
        QVERIFY(p.ok);
        Fixture::Achat a;
        a.relType = ajouteType(Type{});
        // `autre` comes first and `cle` second; the click on row 1 below expects the second to be
        // shown.
        const int autre = Fixture::AjouteAchat(a);
        const int cle = Fixture::AjouteAchat(a);
        g_pPage1->OnMajListeVin(Branche::TypeAppellation("Bordeaux Rouge", "Pauillac"));
        if (cas != "aucun")
            cliqueLigne(1);
        // The row is deleted after it is shown, so the page still holds its key when it writes.
        if (cas == "supprime")
            g_pAccesBase->Execute("DELETE FROM CAVE WHERE [Index] = ?", {cle});
        // The short path contains an apostrophe and an accented letter, which are stored as
        // written.
        const QString chemin = cas == "long" ? "/images/" + QString(250, 'x') + ".bmp" : "/images/Château d'Yquem.bmp";

        Fixture::Repondeur r;
        // The result is false in every case where nothing is written, including when no purchase
        // is shown and no box appears.
        QCOMPARE(g_pPage1->EnregistreImage(chemin), enregistre);
        QCOMPARE(r.Textes(), boites);
        for (const Boites::Demande& d : r.boites) {
            QCOMPARE(d.titre, QString("Erreur"));
            QCOMPARE(d.icone, QMessageBox::Critical);
        }
        // Reads the database directly: the path is stored only when the call succeeded, otherwise
        // the column stays empty.
        QCOMPARE(Fixture::Valeur("SELECT Images FROM CAVE WHERE [Index] = ?", {cle}).toString(),
                 enregistre ? chemin : QString());
        // Only the shown purchase is written, never the other row.
        QVERIFY(Fixture::Valeur("SELECT Images FROM CAVE WHERE [Index] = ?", {autre}).toString().isEmpty());
    }

    // Fills a list of two purchases in a 1280x800 frame and saves the page with its details
    // showing.
    void capture()
    {
        Page1 p;
        QVERIFY(p.ok);
        Fixture::AjoutePays("FR", "FRANCE");
        Type t;
        t.temperature = "16-18";
        Fixture::Achat a;
        a.relType = ajouteType(t);
        a.nom = "Château Pontet-Canet";
        a.cru = "5e cru classé";
        a.proprietaire = "Tesseron";
        a.nbAchat = 12;
        a.prix = 72.5;
        a.stock = 11;
        a.millesime = 2010;
        a.cote = 25;
        Fixture::AjouteAchat(a);
        a.nom = "Château Lynch-Bages";
        a.millesime = 2005;
        a.cote = 12;
        Fixture::AjouteAchat(a);
        // A fixed frame size, so each capture has the same layout.
        p.a.Frame()->resize(1280, 800);
        g_pPage1->OnMajListeVin(Branche::TypeAppellation("Bordeaux Rouge", "Pauillac"));
        cliqueLigne(0);
        QCOMPARE(texte("m_Temperature"), QString("16-18"));
        // Captures the page alone, not the whole frame.
        Fixture::Capture(g_pPage1, "page1");
    }

    // A screen reader hears what each value label of the details shows, not
    // only what it stands for, and hears it change with the wine picked.
    void lecteurDEcran()
    {
        // A 1,5 L (Magnum) size and a temperature make every checked label non-empty.
        Page1 p;
        QVERIFY(p.ok);
        Fixture::AjoutePays("FR", "FRANCE");
        Type t;
        t.temperature = "16-18";
        Fixture::Achat a;
        a.relType = ajouteType(t);
        a.nom = "Château Pontet-Canet";
        a.millesime = 2010;
        a.cote = 25;
        a.contenance = "1,5 L (Magnum)";
        Fixture::AjouteAchat(a);
        g_pPage1->OnMajListeVin(Branche::TypeAppellation("Bordeaux Rouge", "Pauillac"));
        g_pPage1->show();
        // Returns the label's accessible name and description, or an empty list when there is no
        // label or no interface, so the comparison fails there.
        const auto lu = [](const char* nom) {
            auto* l = g_pPage1->findChild<QLabel*>(nom);
            QAccessibleInterface* i = l ? QAccessible::queryAccessibleInterface(l) : nullptr;
            return i ? QStringList{i->text(QAccessible::Name), i->text(QAccessible::Description)} : QStringList{};
        };
        // The four labels checked, each with the fixed accessible name a screen reader announces.
        const struct {
            const char* nom;
            const char* accessible;
        } valeurs[] = {{"m_EtatGarde", "Etat de garde"},
                       {"m_Contenance", "Contenance des bouteilles"},
                       {"m_Pays", "Pays"},
                       {"m_Temperature", "Température de dégustation"}};
        cliqueLigne(0);
        QCOMPARE(texte("m_Contenance"), QString("1,5 L (Magnum)"));
        QCOMPARE(texte("m_Temperature"), QString("16-18"));
        for (const auto& v : valeurs) {
            QVERIFY2(!texte(v.nom).isEmpty(), v.nom);
            // The name stays fixed and the description carries the text shown, so the value is
            // heard, not just its title.
            QCOMPARE(lu(v.nom), (QStringList{QString::fromUtf8(v.accessible), texte(v.nom)}));
        }
        // The purchase forgotten: nothing left to hear.
        g_pPage1->BaseRemplacee();
        // After `BaseRemplacee`, only the names remain and every description is empty.
        for (const auto& v : valeurs)
            QCOMPARE(lu(v.nom), (QStringList{QString::fromUtf8(v.accessible), QString()}));
    }
};

TONNELIX_TEST(TestCpage1)
#include "tst_cpage1.moc"
