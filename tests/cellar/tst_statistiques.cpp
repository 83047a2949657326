// Page 4 "Stat sur la Cave": the figures of each colour group over the
// cellar, a vintage and a growth, the count of purchases, and the wines to
// drink.
#include "cellar/cpage4.h"
#include "cellar/daboire.h"
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/colorstatic.h"
#include "core/services/horloge.h"
#include "outilsachat.h"

#include <QAccessible>
#include <QComboBox>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>
#include <QTreeView>

using Fixture::Choisit;
using Fixture::Elements;

namespace {

// What row `ligne` of a list shows in column c, and its icon.
QString Cellule(const QAbstractItemView* liste, int ligne, int c)
{
    // Reads the display role through the model, so it sees the text the view is given; a row past
    // the end gives an invalid index, whose data converts to an empty string.
    return liste->model()->index(ligne, c).data().toString();
}
QIcon Icone(const QAbstractItemView* liste, int ligne)
{
    // Only column 0 is asked for its decoration; an item with no image yields a null QIcon, which
    // aboireImages expects for an unknown colour code.
    return qvariant_cast<QIcon>(liste->model()->index(ligne, 0).data(Qt::DecorationRole));
}

// Fields are built in the order written: the base opens first, so the page and the five wine types
// added after it share that database. Codes 0 to 3 feed the three groups, with 2 and 3 both
// counted under Rose, as choix shows; code 7 feeds no group, but its purchases still count in the
// total.
struct Page {
    Fixture::BaseOuverte base{QStringLiteral("6.00"), false};
    CPage4 page;
    int rouge = Fixture::AjouteType("Bordeaux Rouge", "Margaux", "0");
    int blanc = Fixture::AjouteType("Alsace", "Riesling", "1");
    int rose = Fixture::AjouteType("Provence", "Bandol", "2");
    int autre = Fixture::AjouteType("Champagne", "Champagne", "3");
    int inconnu = Fixture::AjouteType("Vin de table", "Vin de table", "7");

    Page()
    {
        // The growths go in unsorted, so the sorted order that caveEntiere expects in each growth
        // list must come from the page itself.
        for (const char* cru : {"Premier Cru", "Grand Cru", "Cru d'exception"})
            g_pAccesBase->Execute("INSERT INTO CRUS (Nom) VALUES (?)", {QString::fromUtf8(cru)});
    }
    // nb is a double so that bouteillesEntieres can buy fractional bottles; any Fixture::Achat
    // field not set here keeps its default.
    void achat(int type, int millesime, const QString& cru, double nb, int stock, double prix)
    {
        Fixture::Achat a;
        a.relType = type;
        a.millesime = millesime;
        a.cru = cru;
        a.nbAchat = nb;
        a.stock = stock;
        a.prix = prix;
        Fixture::AjouteAchat(a);
    }
    // Initialise must succeed before OnSetActive, which computes the figures; tests call
    // OnSetActive again to make the page recompute them.
    bool demarre()
    {
        if (!page.Initialise())
            return false;
        page.OnSetActive();
        return true;
    }
    // Bought, left, invested and the price of a bottle of a group.
    QStringList groupe(int g) const
    {
        // Reads the four labels of group g straight from the page's widgets, so the text is
        // checked as shown: formatted by the French locale that init sets, hence "156,00".
        const CPage4::Champs& c = page.m_Groupes[g];
        return {c.achetees->text(), c.restantes->text(), c.somme->text(), c.soit->text()};
    }
};

} // namespace

// Each slot builds its own Page or BaseOuverte, so no purchase carries over from one test to the
// next.
class TestStatistiques : public QObject {
    Q_OBJECT
    // The clock of every function: a fixed day.
    const Fixture::HorlogeFixee m_horloge{QDateTime(QDate(2024, 6, 15), QTime(10, 30))};

private slots:
    void init()
    {
        // Runs before every test, so choices saved by one test cannot reach the next, and every
        // figure uses the decimal comma.
        Fixture::EffaceReglages();
        QLocale::setDefault(QLocale(QLocale::French));
    }

    void caveEntiere()
    {
        // Red: bought 6 + 12 = 18, left 4 + 12 = 16, invested 60 + 96 = 156, and 156 / 18 = 8.666…
        // is shown as 8,67. White has no purchase: zeros and an empty price text, with no division
        // by zero.
        Page p;
        p.achat(p.rouge, 2004, "", 6, 4, 60);
        p.achat(p.rouge, 2005, "", 12, 12, 96);
        p.achat(p.rose, 2004, "", 6, 6, 30);
        QVERIFY(p.demarre());
        QCOMPARE(p.groupe(CPage4::Rouge), (QStringList{"18", "16", "156,00", "Soit 8,67 par bouteille"}));
        QCOMPARE(p.groupe(CPage4::Rose), (QStringList{"6", "6", "30,00", "Soit 5,00 par bouteille"}));
        QCOMPARE(p.groupe(CPage4::Blanc), (QStringList{"0", "0", "0,00", ""}));
        // Counts purchase rows, three here, not the 24 bottles, despite the label's wording.
        QCOMPARE(p.page.m_Total->text(), QString("3 bouteilles dans la cave"));

        // The lists: every period, the growths in French order, none chosen.
        QCOMPARE(p.page.m_CbPeriode->itemText(0), QString("Toutes les années contenues dans la cave"));
        QCOMPARE(p.page.m_CbPeriode->itemText(1), QString("Pour l'année 2026"));
        QCOMPARE(p.page.m_CbPeriode->itemText(p.page.m_CbPeriode->count() - 1), QString("Pour l'année 1801"));
        QCOMPARE(p.page.m_CbPeriode->currentIndex(), 0);
        // Every group's growth list holds all the growths with none selected, so at start no
        // growth filter applies.
        for (const CPage4::Champs& c : p.page.m_Groupes) {
            QCOMPARE(Elements(c.cru), (QStringList{"Cru d'exception", "Grand Cru", "Premier Cru"}));
            QCOMPARE(c.cru->currentIndex(), -1);
        }
        // Recomputed at each showing: a purchase added since counts.
        p.achat(p.autre, 2010, "", 2, 1, 50);
        // The code 3 purchase joins the Rose group: 6 + 2 = 8 bought, 6 + 1 = 7 left, 30 + 50 = 80
        // invested, and 80 / 8 = 10,00.
        p.page.OnSetActive();
        QCOMPARE(p.groupe(CPage4::Rose), (QStringList{"8", "7", "80,00", "Soit 10,00 par bouteille"}));
        QCOMPARE(p.page.m_Total->text(), QString("4 bouteilles dans la cave"));
    }

    // One cellar, then a period and a growth chosen in one group: the
    // figures of that group and the count of purchases.
    void choix_data()
    {
        QTest::addColumn<QString>("periode");
        QTest::addColumn<int>("groupe"); // -1: the period alone
        QTest::addColumn<QStringList>("chiffres");
        QTest::addColumn<QString>("total");

        const QString tout = "Toutes les années contenues dans la cave";
        // The total counts the purchases that match the period and the chosen growth, over every
        // colour: six Premier Cru purchases across all years. The 100 Grand Cru red bottles stay
        // out of the 18.
        QTest::newRow("rouge, toutes années")
            << tout << int(CPage4::Rouge) << QStringList{"18", "16", "156,00", "Soit 8,67 par bouteille"} << "6";
        QTest::newRow("rouge, 2004") << "Pour l'année 2004" << int(CPage4::Rouge)
                                     << QStringList{"6", "4", "60,00", "Soit 10,00 par bouteille"} << "3";
        // The period still filters once a growth is chosen: the 2005 white is left out, which
        // leaves 6 bottles and 90 / 6 = 15,00. Three Premier Cru purchases fall in 2004.
        QTest::newRow("blanc, 2004 : l'année compte aussi")
            << "Pour l'année 2004" << int(CPage4::Blanc) << QStringList{"6", "6", "90,00", "Soit 15,00 par bouteille"}
            << "3";
        QTest::newRow("blanc, toutes années")
            << tout << int(CPage4::Blanc) << QStringList{"9", "7", "135,00", "Soit 15,00 par bouteille"} << "6";
        QTest::newRow("rosés et autres, 2005 : l'année compte aussi")
            << "Pour l'année 2005" << int(CPage4::Rose) << QStringList{"2", "2", "20,00", "Soit 10,00 par bouteille"}
            << "3";
        // Codes 2 and 3 add up: 6 + 2 = 8 bottles, 30 + 20 = 50, and 50 / 8 = 6,25.
        QTest::newRow("rosés et autres (2 et 3), toutes années")
            << tout << int(CPage4::Rose) << QStringList{"8", "8", "50,00", "Soit 6,25 par bouteille"} << "6";
        QTest::newRow("rien ne répond : zéros et un compte à 0")
            << "Pour l'année 2006" << int(CPage4::Rouge) << QStringList{"0", "0", "0,00", ""} << "0";
        // With the period alone, every growth counts: red 6 + 100 = 106 bought, 4 + 100 = 104
        // left, 1060 invested. The total of 5 includes the code 7 purchase that no group shows.
        QTest::newRow("une année seule, le code inconnu compté à part")
            << "Pour l'année 2004" << -1 << QStringList{"106", "104", "1060,00", "Soit 10,00 par bouteille"} << "5";
        QTest::newRow("une année sans achat") << "Pour l'année 1990" << -1 << QStringList{"0", "0", "0,00", ""} << "0";
    }
    void choix()
    {
        QFETCH(QString, periode);
        QFETCH(int, groupe);
        QFETCH(QStringList, chiffres);
        QFETCH(QString, total);
        Page p;
        p.achat(p.rouge, 2004, "Premier Cru", 6, 4, 60);
        p.achat(p.rouge, 2005, "Premier Cru", 12, 12, 96);
        p.achat(p.blanc, 2004, "Premier Cru", 6, 6, 90);
        p.achat(p.blanc, 2005, "Premier Cru", 3, 1, 45);
        p.achat(p.rose, 2004, "Premier Cru", 6, 6, 30);
        p.achat(p.autre, 2005, "Premier Cru", 2, 2, 20);
        p.achat(p.inconnu, 2004, "Grand Cru", 5, 5, 5);
        p.achat(p.rouge, 2004, "Grand Cru", 100, 100, 1000);
        QVERIFY(p.demarre());
        QVERIFY(Choisit(p.page.m_CbPeriode, periode));
        // When only the period is chosen, the red group's figures are the ones checked.
        const int montre = groupe < 0 ? int(CPage4::Rouge) : groupe;
        if (groupe >= 0) {
            // The other groups keep what they showed.
            QStringList autres[CPage4::NbGroupes];
            for (int g = 0; g < CPage4::NbGroupes; ++g)
                autres[g] = p.groupe(g);
            QVERIFY(Choisit(p.page.m_Groupes[groupe].cru, "Premier Cru"));
            for (int g = 0; g < CPage4::NbGroupes; ++g)
                if (g != groupe)
                    QCOMPARE(p.groupe(g), autres[g]);
        }
        QCOMPARE(p.groupe(montre), chiffres);
        QCOMPARE(p.page.m_Total->text(), total + " bouteilles dans la cave");
        // The growth goes to the database bound.
        QVERIFY(!p.page.m_Requete.contains("Premier"));
    }

    void changementDePeriode()
    {
        Page p;
        p.achat(p.rouge, 2004, "Premier Cru", 6, 4, 60);
        p.achat(p.rouge, 2005, "Premier Cru", 12, 12, 96);
        p.achat(p.rouge, 2005, "Grand Cru", 1, 1, 10);
        QVERIFY(p.demarre());
        QVERIFY(Choisit(p.page.m_CbPeriode, "Pour l'année 2004"));
        QVERIFY(Choisit(p.page.m_Groupes[CPage4::Rouge].cru, "Premier Cru"));
        // 2004 with Premier Cru leaves only the first red purchase of 6 bottles.
        QCOMPARE(p.groupe(CPage4::Rouge)[0], QString("6"));
        QVERIFY(Choisit(p.page.m_Groupes[CPage4::Blanc].cru, "Grand Cru"));
        // Another period counts every growth of that year; the three growth
        // lists keep what they show.
        QVERIFY(Choisit(p.page.m_CbPeriode, "Pour l'année 2005"));
        // 13 = 12 Premier Cru + 1 Grand Cru: changing the period drops the growth filter, even
        // though the red list still shows Premier Cru.
        QCOMPARE(p.groupe(CPage4::Rouge)[0], QString("13"));
        QCOMPARE(p.page.m_Groupes[CPage4::Rouge].cru->currentText(), QString("Premier Cru"));
        QCOMPARE(p.page.m_Groupes[CPage4::Blanc].cru->currentText(), QString("Grand Cru"));
        QCOMPARE(p.page.m_Groupes[CPage4::Rose].cru->currentIndex(), -1);
        // The growth shown, chosen again, counts within the new period.
        QVERIFY(Choisit(p.page.m_Groupes[CPage4::Rouge].cru, "Premier Cru"));
        // Choosing Premier Cru again filters once more: only the 12 bottles of 2005.
        QCOMPARE(p.groupe(CPage4::Rouge)[0], QString("12"));
        // Shown again: the whole cellar, and the next growth counts every year.
        QVERIFY(Choisit(p.page.m_CbPeriode, "Pour l'année 2004"));
        p.page.OnSetActive();
        // Showing the page again puts the period back on the whole cellar, although 2004 was
        // chosen; red then counts 6 + 12 + 1 = 19 bottles.
        QCOMPARE(p.page.m_CbPeriode->currentIndex(), 0);
        QCOMPARE(p.groupe(CPage4::Rouge)[0], QString("19"));
        QVERIFY(Choisit(p.page.m_Groupes[CPage4::Rouge].cru, "Premier Cru"));
        // The growth now counts every year: 6 + 12 = 18 bought, 16 left, 156 invested, as in
        // caveEntiere.
        QCOMPARE(p.groupe(CPage4::Rouge), (QStringList{"18", "16", "156,00", "Soit 8,67 par bouteille"}));
    }

    void bouteillesEntieres()
    {
        // Bottles bought are whole numbers: each purchase's part is cut as
        // it is added; the money keeps its cents.
        Page p;
        p.achat(p.rouge, 2004, "", 2.5, 2, 10.25);
        p.achat(p.rouge, 2004, "", 2.5, 2, 11.75);
        QVERIFY(p.demarre());
        // Each 2.5 becomes 2, so 4 bottles are bought; 10.25 + 11.75 = 22,00, and 22 / 4 = 5,50.
        QCOMPARE(p.groupe(CPage4::Rouge), (QStringList{"4", "4", "22,00", "Soit 5,50 par bouteille"}));
    }

    void caveVide()
    {
        Page p;
        // Every group must show zeros and an empty price on an empty database, with no division by
        // zero.
        QVERIFY(p.demarre());
        for (int g = 0; g < CPage4::NbGroupes; ++g)
            QCOMPARE(p.groupe(g), (QStringList{"0", "0", "0,00", ""}));
        QCOMPARE(p.page.m_Total->text(), QString("0 bouteilles dans la cave"));
    }

    // A screen reader hears what each label counts and its value, read
    // through the accessibility interface, the value kept current.
    void lecteurDEcran()
    {
        Page p;
        p.achat(p.rouge, 2004, "", 6, 4, 60);
        p.achat(p.rouge, 2005, "", 12, 12, 96);
        p.achat(p.blanc, 2005, "", 4, 4, 50);
        QVERIFY(p.demarre());
        p.page.show();
        // Returns the name and description that the accessibility interface gives; with no
        // interface it returns an empty list, so the comparison fails instead of dereferencing
        // null.
        const auto lu = [](QWidget* w) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            return a ? QStringList{a->text(QAccessible::Name), a->text(QAccessible::Description)} : QStringList{};
        };
        const auto soit = [&](int g) { return lu(p.page.m_Groupes[g].soit); };
        QCOMPARE(lu(p.page.m_Total), (QStringList{"Nombre d'achats comptés", "3 bouteilles dans la cave"}));
        QCOMPARE(soit(CPage4::Rouge), (QStringList{"Prix moyen d'une bouteille (Rouge)", "Soit 8,67 par bouteille"}));
        // 50 / 4 = 12,50; Rose has no purchase, so its description is empty like its label.
        QCOMPARE(soit(CPage4::Blanc), (QStringList{"Prix moyen d'une bouteille (Blanc)", "Soit 12,50 par bouteille"}));
        QCOMPARE(soit(CPage4::Rose), (QStringList{"Prix moyen d'une bouteille (Rosés et Autres)", ""}));

        // Another period: the values heard follow the figures shown.
        QVERIFY(Choisit(p.page.m_CbPeriode, "Pour l'année 2004"));
        // Only the first red purchase falls in 2004: one purchase, 60 / 6 = 10,00, and the white,
        // bought in 2005, drops to an empty price.
        QCOMPARE(lu(p.page.m_Total), (QStringList{"Nombre d'achats comptés", "1 bouteilles dans la cave"}));
        QCOMPARE(soit(CPage4::Rouge)[1], QString("Soit 10,00 par bouteille"));
        QCOMPARE(soit(CPage4::Blanc)[1], QString());
        // For each group the description heard must equal the label's current text.
        for (int g = 0; g < CPage4::NbGroupes; ++g)
            QCOMPARE(soit(g)[1], p.page.m_Groupes[g].soit->text());
    }

    // A wine is listed from its vintage plus its cote onward: 2000 + 6 = 2006, so it is kept in
    // 2005 and listed in 2006 and later. A cote of 99 is left out even in 2100, past 2000 + 99; an
    // empty stock is never listed; and a cote of 0 lists a wine in its own vintage year.
    void aboire_data()
    {
        QTest::addColumn<int>("millesime");
        QTest::addColumn<int>("cote");
        QTest::addColumn<int>("stock");
        QTest::addColumn<int>("annee");
        QTest::addColumn<bool>("listee");
        QTest::newRow("2000 + 6 en 2005 : à garder") << 2000 << 6 << 3 << 2005 << false;
        QTest::newRow("2000 + 6 en 2006 : à boire") << 2000 << 6 << 3 << 2006 << true;
        QTest::newRow("2000 + 6 en 2030") << 2000 << 6 << 3 << 2030 << true;
        QTest::newRow("sans garde (99), même un siècle plus tard") << 2000 << 99 << 3 << 2100 << false;
        QTest::newRow("plus de bouteille") << 2000 << 6 << 0 << 2010 << false;
        QTest::newRow("garde 0") << 2010 << 0 << 1 << 2010 << true;
    }
    void aboire()
    {
        QFETCH(int, millesime);
        QFETCH(int, cote);
        QFETCH(int, stock);
        QFETCH(int, annee);
        QFETCH(bool, listee);
        Fixture::BaseOuverte base;
        // The clock is set to the chosen year before Initialise, because the list is filled from
        // the year the clock gives when the dialog is set up.
        Horloge::Fixe(QDateTime(QDate(annee, 3, 1), QTime(12, 0)));
        Fixture::Achat a;
        a.nom = "Château Talbot";
        a.relType = Fixture::AjouteType("Bordeaux Rouge", "Saint-Julien", "0");
        a.millesime = millesime;
        a.cote = cote;
        a.stock = stock;
        Fixture::AjouteAchat(a);
        CDAboire dlg;
        QVERIFY(dlg.Initialise());
        // The clock goes back to the usual fixed day; the list is already filled, so the rows
        // checked still reflect the chosen year.
        Horloge::Fixe(QDateTime(QDate(2024, 6, 15), QTime(10, 30)));
        QCOMPARE(dlg.m_Liste->model()->rowCount(), listee ? 1 : 0);
        if (listee) {
            QStringList t;
            // The six columns in order: name, type, appellation, vintage, stock, cote.
            for (int c = 0; c < CDAboire::NbColonnes; ++c)
                t << Cellule(dlg.m_Liste, 0, c);
            QCOMPARE(t,
                     (QStringList{"Château Talbot", "Bordeaux Rouge", "Saint-Julien", QString::number(millesime),
                                  QString::number(stock), QString::number(cote)}));
        }
    }

    void aboireListe()
    {
        Fixture::BaseOuverte base;
        // An empty cellar: an empty list, no box.
        {
            // The responder records message boxes within this block; an empty cellar must raise
            // none.
            Fixture::Repondeur r;
            CDAboire dlg;
            QVERIFY(dlg.Initialise());
            QCOMPARE(dlg.m_Liste->model()->rowCount(), 0);
            QCOMPARE(r.boites.size(), 0);
        }
        // The codes go in as 3, 0, 1, 2, so a list in this order proves it follows the purchases
        // and not the colours. The fixed 2024 clock is past 2000 + 5, so all four are listed.
        const char* etats[] = {"3", "0", "1", "2"};
        for (const char* etat : etats) {
            Fixture::Achat a;
            a.nom = QStringLiteral("Etat %1").arg(etat);
            a.relType = Fixture::AjouteType("Type", QStringLiteral("Appellation %1").arg(etat), etat);
            a.millesime = 2000;
            a.cote = 5;
            Fixture::AjouteAchat(a);
        }
        CDAboire dlg;
        QVERIFY(dlg.Initialise());
        QCOMPARE(dlg.windowTitle(), QString("Liste de vos vins étant arrivés a la fin de leur garde"));
        QStringList noms, entetes;
        for (int i = 0; i < dlg.m_Liste->model()->rowCount(); ++i)
            noms << Cellule(dlg.m_Liste, i, 0);
        for (int c = 0; c < CDAboire::NbColonnes; ++c)
            entetes << dlg.m_Liste->model()->headerData(c, Qt::Horizontal).toString();
        // In the order of the purchases, each with the image of its colour.
        QCOMPARE(noms, (QStringList{"Etat 3", "Etat 0", "Etat 1", "Etat 2"}));
        QCOMPARE(entetes, (QStringList{"Nom", "Type", "Appellation", "Millesime", "Stock", "Garde"}));
        const auto image = [](const QIcon& i) { return i.pixmap(16, 16).toImage(); };
        // Rows 1 to 3 hold codes 0 to 2, each with the image of the same index.
        QCOMPARE(image(Icone(dlg.m_Liste, 1)), image(dlg.m_ImageList[0]));
        QCOMPARE(image(Icone(dlg.m_Liste, 2)), image(dlg.m_ImageList[1]));
        QCOMPARE(image(Icone(dlg.m_Liste, 3)), image(dlg.m_ImageList[2]));
        // Row 0 holds code 3, whose image must equal the rosé's one at index 2.
        QCOMPARE(image(Icone(dlg.m_Liste, 0)), image(dlg.m_ImageList[2]));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        Fixture::Capture(&dlg, "vins-a-boire");
    }

    // The list opens wide enough for its six columns, within the screen.
    void aboireLargeur_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("entier");
        QTest::newRow("noms d'une cave") << "Château Lynch-Bages" << true;
        QTest::newRow("nom plus large que l'écran") << QString(255, QLatin1Char('W')) << false;
    }
    void aboireLargeur()
    {
        QFETCH(QString, nom);
        QFETCH(bool, entier);
        Fixture::BaseOuverte base;
        Fixture::Achat a;
        a.nom = nom;
        a.relType = Fixture::AjouteType("Bordeaux Supérieur", "Saint-Émilion Grand Cru", "0");
        a.millesime = 2000;
        a.stock = 120;
        a.cote = 12;
        Fixture::AjouteAchat(a);
        CDAboire dlg;
        QVERIFY(dlg.Initialise());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QRect dispo = dlg.screen()->availableGeometry();
        // In both rows the whole frame, borders included, must stay within the screen's available
        // area.
        QVERIFY2(dlg.frameGeometry().width() <= dispo.width(),
                 qPrintable(QString::number(dlg.frameGeometry().width())));
        QHeaderView* h = dlg.m_Liste->header();
        // Right edge of the last column, in viewport coordinates, compared with the viewport's
        // width.
        const int derniere = h->sectionViewportPosition(CDAboire::ColGarde) + h->sectionSize(CDAboire::ColGarde);
        QCOMPARE(derniere <= dlg.m_Liste->viewport()->width(), entier);
        QCOMPARE(dlg.m_Liste->horizontalScrollBar()->isVisible(), !entier);
        if (entier) {
            QCOMPARE(Cellule(dlg.m_Liste, 0, CDAboire::ColNom), nom);
            // Column 0 also carries the colour icon, so it must hold the name's width plus the
            // icon's.
            QVERIFY(h->sectionSize(CDAboire::ColNom)
                    >= dlg.m_Liste->fontMetrics().horizontalAdvance(nom) + dlg.m_Liste->iconSize().width());
            Fixture::Capture(&dlg, "vins-a-boire-large");
        }
    }

    // The image of each colour code: red, white, the rosé's for rosé and
    // the others; a text that is no number is red, a code past the images
    // has none.
    void aboireImages_data()
    {
        QTest::addColumn<QString>("etat");
        QTest::addColumn<int>("image");
        QTest::newRow("rouge") << "0" << 0;
        QTest::newRow("blanc") << "1" << 1;
        QTest::newRow("rosé") << "2" << 2;
        QTest::newRow("autre") << "3" << 3;
        // -1 means no image is expected: code 7 has no entry among the images, while a text that
        // is no number gets image 0.
        QTest::newRow("code inconnu") << "7" << -1;
        QTest::newRow("pas un nombre") << "x" << 0;
    }
    void aboireImages()
    {
        QFETCH(QString, etat);
        QFETCH(int, image);
        Fixture::BaseOuverte base;
        // A fixed 2024 clock puts 2000 + 5 past the end of its keeping, so the row is listed.
        Horloge::Fixe(QDateTime(QDate(2024, 6, 15), QTime(10, 30)));
        Fixture::Achat a;
        a.relType = Fixture::AjouteType("Type", "Appellation", etat);
        a.millesime = 2000;
        a.cote = 5;
        Fixture::AjouteAchat(a);
        CDAboire dlg;
        QVERIFY(dlg.Initialise());
        QCOMPARE(dlg.m_Liste->model()->rowCount(), 1);
        const QIcon icone = Icone(dlg.m_Liste, 0);
        if (image < 0) {
            QVERIFY(icone.isNull());
        } else {
            QVERIFY(!icone.isNull());
            QCOMPARE(icone.pixmap(16, 16).toImage(), dlg.m_ImageList[image].pixmap(16, 16).toImage());
        }
        // Only the first column has an image.
        for (int c = 1; c < CDAboire::NbColonnes; ++c)
            QVERIFY(!dlg.m_Liste->model()->index(0, c).data(Qt::DecorationRole).isValid());
    }

    void aboireColonnes()
    {
        // Each column aligned as its header, at least as wide as the
        // dialog's own widths; a name left empty in the file reads empty;
        // the list has its name for a screen reader.
        Fixture::BaseOuverte base;
        Horloge::Fixe(QDateTime(QDate(2024, 6, 15), QTime(10, 30)));
        Fixture::Achat a;
        a.relType = Fixture::AjouteType("Côtes du Rhône", "Châteauneuf-du-Pape", "0");
        a.millesime = 1998;
        a.stock = 11;
        a.cote = 20;
        const int cle = Fixture::AjouteAchat(a);
        // The name is set to NULL in the table after the insert, so the first cell checks that
        // NULL reads as an empty text.
        g_pAccesBase->Execute("UPDATE CAVE SET [Nom vin] = NULL WHERE [Index] = ?", {cle});
        CDAboire dlg;
        QVERIFY(dlg.Initialise());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QAbstractItemModel* m = dlg.m_Liste->model();
        QCOMPARE(m->columnCount(), int(CDAboire::NbColonnes));
        QStringList t;
        for (int c = 0; c < CDAboire::NbColonnes; ++c)
            t << Cellule(dlg.m_Liste, 0, c);
        QCOMPARE(t, (QStringList{"", "Côtes du Rhône", "Châteauneuf-du-Pape", "1998", "11", "20"}));
        const int gauche = int(Qt::AlignLeft | Qt::AlignVCenter);
        const int droite = int(Qt::AlignRight | Qt::AlignVCenter);
        // Each cell and its header must share one alignment: left for the name and the
        // appellation, right for the other columns.
        const QList<int> alignements{gauche, droite, gauche, droite, droite, droite};
        // Lower bounds in pixels for each column, in column order.
        const QList<int> largeurs{110, 75, 75, 55, 55, 45};
        for (int c = 0; c < CDAboire::NbColonnes; ++c) {
            QCOMPARE(m->index(0, c).data(Qt::TextAlignmentRole).toInt(), alignements[c]);
            QCOMPARE(m->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), alignements[c]);
            QVERIFY(!dlg.m_Liste->isColumnHidden(c));
            QVERIFY(dlg.m_Liste->columnWidth(c) >= largeurs[c]);
        }
        QCOMPARE(dlg.m_Liste->accessibleName(), QString("Vins arrivés à la fin de leur garde"));
        // The name must also reach the interface a screen reader queries, not only the widget
        // property.
        QAccessibleInterface* acc = QAccessible::queryAccessibleInterface(dlg.m_Liste);
        QVERIFY(acc);
        QCOMPARE(acc->text(QAccessible::Name), QString("Vins arrivés à la fin de leur garde"));
    }

    void aboireLargeursMesureesCommeLaVue()
    {
        // Each column as wide as its widest text measured by the list
        // itself (and never narrower than its header or its own width),
        // though the list measures each text only once.
        Fixture::BaseOuverte base;
        Horloge::Fixe(QDateTime(QDate(2024, 6, 15), QTime(10, 30)));
        const QList<int> types{Fixture::AjouteType("Bordeaux Rouge", "Pauillac", "0"),
                               Fixture::AjouteType("Côtes du Rhône Villages", "Châteauneuf-du-Pape", "2"),
                               Fixture::AjouteType("Alsace", "Gewurztraminer Vendanges Tardives", "1"),
                               Fixture::AjouteType("Vin de table", "Vin de table", "7")};
        {
            // The 300 inserts run in one transaction, committed by Valide before the block ends.
            Transaction t;
            for (int i = 0; i < 300; ++i) {
                Fixture::Achat a;
                // Names of 0 to 36 W (odd i) or i (even i) vary the widest text, since W is far
                // wider than i.
                a.nom = QStringLiteral("Château %1").arg(QString(i % 37, QLatin1Char(i % 2 ? 'W' : 'i')));
                a.relType = types[i % types.size()];
                a.millesime = 1950 + i % 60;
                a.stock = 1 + i * 7 % 1500;
                a.cote = i % 40;
                Fixture::AjouteAchat(a);
            }
            t.Valide();
        }
        CDAboire dlg;
        QVERIFY(dlg.Initialise());
        QVERIFY(dlg.m_Liste->model()->rowCount() > 100);
        QHeaderView* h = dlg.m_Liste->header();
        const QAbstractItemView* vue = dlg.m_Liste;
        const QList<int> largeurs{110, 75, 75, 55, 55, 45};
        // The expected width is the largest of the column's own minimum, its header's hint and the
        // view's measure of the column.
        for (int c = 0; c < CDAboire::NbColonnes; ++c)
            QCOMPARE(dlg.m_Liste->columnWidth(c),
                     qMax(qMax(largeurs[c], h->sectionSizeHint(c)), vue->sizeHintForColumn(c)));
    }

    void aboireLargeurParmiBeaucoupDeLignes()
    {
        // The widest name lies among many rows, far from the first and the
        // last ones: its column is wide enough for it all the same.
        Fixture::BaseOuverte base;
        Horloge::Fixe(QDateTime(QDate(2024, 6, 15), QTime(10, 30)));
        const int type = Fixture::AjouteType("Bordeaux Rouge", "Pauillac", "0");
        const QString large = QStringLiteral("Château Mouton Rothschild Grand Vin");
        // A recursive query inserts 3000 rows in one statement; only row 1200, index 1199 in the
        // list, gets the long name, far from both ends.
        g_pAccesBase->Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                              "INSERT INTO CAVE ([Nom vin], RelType, Millesime, Stock, Cote) "
                              "SELECT CASE WHEN i <> 1200 THEN 'Vin ' || i ELSE ? END, ?, 2000, 1, 5 FROM n",
                              {large, type});
        CDAboire dlg;
        QVERIFY(dlg.Initialise());
        QCOMPARE(dlg.m_Liste->model()->rowCount(), 3000);
        QCOMPARE(Cellule(dlg.m_Liste, 1199, CDAboire::ColNom), large);
        // The name column must take in the size hint of that one cell, not only of the rows near
        // the start or the end.
        QVERIFY(dlg.m_Liste->columnWidth(CDAboire::ColNom)
                >= dlg.m_Liste->sizeHintForIndex(dlg.m_Liste->model()->index(1199, CDAboire::ColNom)).width());
        QVERIFY(dlg.m_Liste->columnWidth(CDAboire::ColNom)
                > dlg.m_Liste->fontMetrics().horizontalAdvance(large) + dlg.m_Liste->iconSize().width());
    }

    void aboireBulleDesCellulesCoupees()
    {
        // A column the user narrows cuts its texts: a cut cell's tip shows
        // its text whole; a cell read whole has none.
        Fixture::BaseOuverte base;
        Horloge::Fixe(QDateTime(QDate(2024, 6, 15), QTime(10, 30)));
        const QString nom = QStringLiteral("Château Lynch-Bages");
        Fixture::Achat a;
        a.nom = nom;
        a.relType = Fixture::AjouteType("Bordeaux Rouge", "Pauillac", "0");
        a.millesime = 2000;
        a.cote = 5;
        Fixture::AjouteAchat(a);
        CDAboire dlg;
        QVERIFY(dlg.Initialise());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTreeView* l = dlg.m_Liste;
        // Half the name's width is enough to cut the name while the other columns keep their size.
        l->header()->resizeSection(CDAboire::ColNom, l->fontMetrics().horizontalAdvance(nom) / 2);
        const auto bulle = [&](int c) {
            // Any tip still showing is hidden first, and the wait makes sure it is gone, so a tip
            // from an earlier cell cannot be read as this one's.
            QToolTip::hideText();
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
                return QString("(toujours là)");
            const QModelIndex i = l->model()->index(0, c);
            l->scrollTo(i);
            // The point is taken inside the visible part of the cell, so the help event lands on
            // it even if the cell runs past the viewport.
            const QRect r = l->visualRect(i).intersected(l->viewport()->rect());
            QHelpEvent e(QEvent::ToolTip, r.center(), l->viewport()->mapToGlobal(r.center()));
            QApplication::sendEvent(l->viewport(), &e);
            return QToolTip::isVisible() ? QToolTip::text() : QString("(aucune)");
        };
        QCOMPARE(bulle(CDAboire::ColNom), nom);
        QCOMPARE(bulle(CDAboire::ColType), QString("(aucune)"));
        // Hidden at the end so no tip stays on screen into the next test.
        QToolTip::hideText();
    }

    void aboireRequeteRateeBoitesReelles()
    {
        // The list's query fails (a file whose wine types lack their colour):
        // its box, then the dialog with its columns and no row; OK closes it.
        // Real boxes and a real modal dialog, from the page's button.
        Page p;
        p.achat(p.rouge, 2000, "", 6, 6, 60);
        QVERIFY(p.demarre());
        // Done after demarre, so the page's figures were computed first; only the list's query
        // then meets the renamed column.
        g_pAccesBase->Execute("ALTER TABLE TYPEVIN RENAME COLUMN Etat TO Couleur");
        Fixture::BoitesReelles boites;
        int lignes = -1;
        int colonnes = -1;
        // The handler returns false for any widget that is not the list, leaving it untouched; for
        // the list it counts the visible columns and clicks OK so the modal run returns.
        Fixture::QuandDialogue([&](QWidget* w) {
            auto* dlg = qobject_cast<CDAboire*>(w);
            if (!dlg)
                return false;
            lignes = dlg->m_Liste->model()->rowCount();
            colonnes = 0;
            for (int c = 0; c < CDAboire::NbColonnes; ++c)
                colonnes += !dlg->m_Liste->isColumnHidden(c);
            QTest::mouseClick(dlg->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
            return true;
        });
        QTest::mouseClick(p.page.m_BAboire, Qt::LeftButton);
        // One box (the real boxes may have seen the dialog too, without text).
        QStringList textes = boites.Textes();
        textes.removeAll(QString());
        // Exactly one box with text, which names CDAboire::OnListe.
        QCOMPARE(textes, QStringList{"\nCDAboire::OnListe"});
        QCOMPARE(lignes, 0);
        QCOMPARE(colonnes, int(CDAboire::NbColonnes));
    }

    void boutonAboire()
    {
        // The page's button runs the list modally; OK closes it.
        Page p;
        p.achat(p.rouge, 2000, "", 6, 6, 60);
        QVERIFY(p.demarre());
        int lignes = -1;
        // Clicking OK inside the handler ends the modal run; without it, the click on the button
        // below would not return.
        Fixture::QuandDialogue([&](QWidget* w) {
            auto* dlg = qobject_cast<CDAboire*>(w);
            if (!dlg)
                return false;
            lignes = dlg->m_Liste->model()->rowCount();
            QTest::mouseClick(dlg->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
            return true;
        });
        QTest::mouseClick(p.page.m_BAboire, Qt::LeftButton);
        // Stays -1 if the dialog never opened; 1 means the 2000 red purchase was listed.
        QCOMPARE(lignes, 1);
    }
};

TONNELIX_TEST(TestStatistiques)
#include "tst_statistiques.moc"
