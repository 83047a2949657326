// Dishes and wines: the dishes of a wine type (page 1's "Plats associés"),
// the wine types for a dish (page 5's button), and the road of a new user
// through the vintage ratings and the library in the running program.
#include "cellar/cpage1.h"
#include "cellar/cpage2.h"
#include "cellar/cpage3.h"
#include "cellar/cpage5.h"
#include "cellar/dajoutannee.h"
#include "cellar/dassovinplat.h"
#include "cellar/decoupageplats.h"
#include "cellar/dmajtype.h"
#include "cellar/dplats.h"
#include "cellar/dplatvin.h"
#include "commun/appli.h"
#include "commun/testmain.h"
#include "core/colorstatic.h"
#include "core/services/horloge.h"
#include "outilsachat.h"
#include "outilsplats.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using Fixture::AjoutePlat;
using Fixture::Choisit;
using Fixture::Tape;
using Fixture::Textes;

namespace {

// Creates a type named "Essai" in state "0" with the given appellation, then writes its dish text
// straight into RelPlats. This lets the tests store any text, malformed or not, and returns the
// new type's key.
int AjouteTypePlats(const QString& appellation, const QString& relPlats)
{
    const int cle = Fixture::AjouteType("Essai", appellation, "0");
    g_pAccesBase->Execute("UPDATE TYPEVIN SET RelPlats = ? WHERE [Index] = ?", {relPlats, cle});
    return cle;
}

// Gives one entry per top-level row, as "column 0 - column 1". For example, "Essai - Un seul" is
// vineyard Essai and wine name "Un seul".
QStringList Vins(const QTreeWidget* l)
{
    QStringList t;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        t << l->topLevelItem(i)->text(0) + " - " + l->topLevelItem(i)->text(1);
    return t;
}

// Clicks the first top-level row whose column 0 matches, scrolling to it first so its rectangle
// lies in the viewport. A null col1 skips the column 1 test, but an empty non-null one requires
// column 1 to be empty. Returns false when no row matches, without clicking.
bool Clique(QTreeWidget* l, const QString& col0, const QString& col1)
{
    for (int i = 0; i < l->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = l->topLevelItem(i);
        if (it->text(0) == col0 && (col1.isNull() || it->text(1) == col1)) {
            l->scrollToItem(it);
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(it).center());
            return true;
        }
    }
    return false;
}

// Walks every item of the main view's tree and returns the first one whose text is the appellation
// and whose parent's text is the type. Returns nullptr if none matches, and top-level items never
// match.
QTreeWidgetItem* Noeud(const QString& type, const QString& appellation)
{
    QTreeWidget* arbre = static_cast<CTonnelixView*>(g_CView)->Arbre();
    for (QTreeWidgetItemIterator it(arbre); *it; ++it)
        if ((*it)->text(0) == appellation && (*it)->parent() && (*it)->parent()->text(0) == type)
            return *it;
    return nullptr;
}

// Answers the next message box (a real one) with OK; its caption and text
// go into `vu`.
void RepondOk(QString* vu)
{
    Fixture::QuandDialogue([vu](QWidget* w) {
        auto* m = qobject_cast<QMessageBox*>(w);
        // Any widget that is not a QMessageBox makes the handler return false without touching it.
        if (!m)
            return false;
        // A null vu answers the box without recording it, as in route's correction step.
        if (vu)
            *vu += m->windowTitle() + "|" + m->text() + "\n";
        m->button(QMessageBox::Ok)->click();
        return true;
    });
}

} // namespace

class TestPlatsVins : public QObject {
    Q_OBJECT
private slots:
    void init() { Fixture::EffaceReglages(); }

    // Each RelPlats text is paired with the dish names the dialog must show, sorted by name and
    // not by order in the text. Keys 3 and 12 in that order give "Agneau", "Écrevisses".
    void assoVinPlat_data()
    {
        QTest::addColumn<QString>("relPlats");
        QTest::addColumn<QStringList>("plats");
        QTest::newRow("deux plats, par nom") << "*3,*12," << QStringList{"Agneau", "Écrevisses"};
        QTest::newRow("un blanc") << " " << QStringList{};
        QTest::newRow("vide") << "" << QStringList{};
        // Among "*x", "3", "*12a" and "*12", only the last is a star followed by a whole number.
        // Only dish 12 ("Agneau") is listed.
        QTest::newRow("pas une étoile et un nombre") << "*x,3,*12a,*12," << QStringList{"Agneau"};
        // Key 40 matches no row of PLATS and is dropped without any box, while key 3 still shows.
        QTest::newRow("plat supprimé") << "*3,*40," << QStringList{"Écrevisses"};
        QTest::newRow("1 n'est pas 11") << "*1," << QStringList{};
        // Dishes 20 and 21 share a name and both appear, so the dialog looks dishes up by key, not
        // by name.
        QTest::newRow("deux du même nom") << "*20,*21," << QStringList{"Poulet", "Poulet"};
    }
    void assoVinPlat()
    {
        QFETCH(QString, relPlats);
        QFETCH(QStringList, plats);
        Fixture::BaseOuverte b;
        AjoutePlat(3, "Écrevisses");
        AjoutePlat(12, "Agneau");
        AjoutePlat(11, "Onze");
        AjoutePlat(20, "Poulet");
        AjoutePlat(21, "Poulet");
        Fixture::Repondeur r;
        // The dialog gets the raw RelPlats text through its constructor, with no parent.
        CDAssoVinPlat dlg(nullptr, relPlats);
        QVERIFY(dlg.Initialise());
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("Plats / Vins"));
        QCOMPARE(Textes(dlg.m_ListePlats), plats);
        // Malformed or dangling texts must show no box at all.
        QVERIFY(r.boites.isEmpty());
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    void platVin_data()
    {
        // clang-format off
        QTest::addColumn<QString>("plat");
        QTest::addColumn<int>("numero"); // which of two dishes of one name
        // A type appears once for each time the dish's key occurs in its RelPlats. For dish 1,
        // "*12,*1,*1," lists "Deux fois" twice, while "*x,1,*1a," of "Abîmé" lists nothing.
        QTest::addColumn<QStringList>("vins");
        // Whole numbers: dish 1 is neither 11 nor 12.
        QTest::newRow("plat 1") << "Un" << 0 << QStringList{"Essai - Un seul", "Essai - Deux fois", "Essai - Deux fois"};
        QTest::newRow("plat 11") << "Onze" << 0 << QStringList{"Essai - Onze et douze"};
        // Dish 777 is the last entry of a RelPlats text exactly 100 characters long, so the search
        // must read the text to its end.
        QTest::newRow("au bout des 100 caractères") << "Loin" << 0 << QStringList{"Essai - Plein"};
        // Dish 40000 is stored and found by its full key.
        QTest::newRow("numéro au-delà de 32767") << "Grand" << 0 << QStringList{"Essai - Grand"};
        QTest::newRow("aucun vin") << "Seul" << 0 << QStringList{};
        // Two dishes of one name: each finds its own wines.
        QTest::newRow("même nom, le premier") << "Poulet" << 20 << QStringList{"Essai - Poulet 20"};
        QTest::newRow("même nom, le second") << "Poulet" << 21 << QStringList{"Essai - Poulet 21"};
        // clang-format on
    }
    void platVin()
    {
        QFETCH(QString, plat);
        QFETCH(int, numero);
        QFETCH(QStringList, vins);
        Fixture::BaseOuverte b;
        AjoutePlat(1, "Un");
        AjoutePlat(11, "Onze");
        AjoutePlat(12, "Douze");
        AjoutePlat(20, "Poulet");
        AjoutePlat(21, "Poulet");
        AjoutePlat(40000, "Grand");
        AjoutePlat(777, "Loin");
        AjoutePlat(30, "Seul");
        AjouteTypePlats("Onze et douze", "*11,*12,");
        AjouteTypePlats("Un seul", "*1,");
        AjouteTypePlats("Deux fois", "*12,*1,*1,");
        AjouteTypePlats("Abîmé", "*x,1,*1a,");
        QString plein;
        // Each pass adds the 4 characters "*12,", so the loop stops at 24 copies, or 96
        // characters. Adding "*777," makes 101.
        while (plein.size() < 96)
            plein += "*12,";
        plein += "*777,";
        // Keeping the last 100 characters drops the first star, so the text starts with "12," (no
        // star, therefore skipped) and still ends with "*777,".
        plein = plein.right(100);
        QCOMPARE(plein.size(), 100);
        QVERIFY(plein.endsWith("*777,"));
        AjouteTypePlats("Plein", plein);
        AjouteTypePlats("Grand", "*40000,");
        AjouteTypePlats("Poulet 20", "*20,");
        AjouteTypePlats("Poulet 21", "*21,");
        Fixture::Repondeur r;
        CDPlatVin dlg;
        QVERIFY(dlg.Initialise());
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("Suggestion pour un plat de vins"));
        QCOMPARE(dlg.m_ListeVins->headerItem()->text(0), QString("Vignoble"));
        QCOMPARE(dlg.m_ListeVins->headerItem()->text(1), QString("Nom du Vin"));
        // The dish list is sorted by name, and both dishes named Poulet appear.
        QCOMPARE(Textes(dlg.m_ListePlats),
                 (QStringList{"Douze", "Grand", "Loin", "Onze", "Poulet", "Poulet", "Seul", "Un"}));
        // No wine is listed before a dish is clicked.
        QCOMPARE(dlg.m_ListeVins->topLevelItemCount(), 0);
        QVERIFY(Fixture::CliquePlat(dlg.m_ListePlats, plat, numero));
        QCOMPARE(Vins(dlg.m_ListeVins), vins);
        QVERIFY(r.boites.isEmpty());
    }

    void route()
    {
        // A new user, in the running program, with the real boxes.
        const Fixture::HorlogeFixee horloge(QDateTime(QDate(2025, 3, 1), QTime(10, 0)));
        QLocale::setDefault(QLocale(QLocale::French));
        Fixture::Appli a;
        {
            // The inner scope ends this CAccesBase before Demarre starts the program on the same
            // file. It adds the country that page 2's first list is then expected to offer.
            CAccesBase b(a.fichier.Chemin(), 1);
            b.Execute("INSERT INTO PAYS (Pays, Nic) VALUES ('FRANCE', 'FR')");
        }
        QVERIFY(a.Demarre());
        QLocale::setDefault(QLocale(QLocale::French));
        a.Frame()->resize(1280, 800);
        AjoutePlat(3, "Entrecôte");
        AjoutePlat(5, "Écrevisses");
        // The Margaux key is read back from TYPEVIN, used for the purchase, and used again to
        // check the RelPlats text that page 5 writes.
        const int margaux = Fixture::Valeur("SELECT [Index] FROM TYPEVIN WHERE Type = 'Bordeaux Rouge' AND "
                                            "Appellation = 'Margaux'")
                                .toInt();
        Fixture::Achat achat;
        achat.nom = "Château Palmer";
        achat.relType = margaux;
        achat.millesime = 2025;
        Fixture::AjouteAchat(achat);
        g_CView->OnRempliArbreType();

        // Page 2 shows no rating for 2025 yet.
        a.Vue()->ActivePage(1);
        // ActivePage counts from zero: 1 is page 2, 2 is page 3 and 4 is page 5.
        CPage2* p2 = g_pPage2;
        QVERIFY(p2);
        QVERIFY(Choisit(p2->m_CbPays, "FR - FRANCE"));
        QVERIFY(Choisit(p2->m_CbVin, "Bordeaux Rouge"));
        QVERIFY(Choisit(p2->m_CbMillesime, "2025"));
        QCOMPARE(p2->m_CoteAnnee->text(), QString("Pas de côte pour ce vin"));

        // Page 3: next year's ratings added.
        a.Vue()->ActivePage(2);
        QVERIFY(g_pPage3);
        QCOMPARE(g_pPage3->m_ListeAnnees->topLevelItemCount(), 35);
        QString boites;
        // The handler fills the first and sixth rating lists of the year dialog.
        Fixture::QuandDialogue([&](QWidget* w) {
            auto* dlg = qobject_cast<CDAjoutAnnee*>(w);
            if (!dlg)
                return false;
            Choisit(dlg->m_CbCote[0], "17");
            Choisit(dlg->m_CbCote[5], "15");
            // RepondOk is set up before the save click because the confirmation box opens during
            // that click.
            RepondOk(&boites);
            QTest::mouseClick(dlg->m_BEnregistrer, Qt::LeftButton);
            return true;
        });
        QTest::mouseClick(g_pPage3->m_BAjout, Qt::LeftButton);
        QCOMPARE(boites, QString("Information|Votre enregistrement a été effectué !\n"));
        // The added year makes 36 rows, the last of which (index 35) is read after the correction.
        QCOMPARE(g_pPage3->m_ListeAnnees->topLevelItemCount(), 36);
        QVERIFY(!g_pPage3->m_BAjout->isVisible());
        // Page 2's rating follows at once.
        QCOMPARE(p2->m_CoteAnnee->text(), QString("La côte de l'année de ce vin est de : 17"));

        // Corrected.
        Fixture::QuandDialogue([&](QWidget* w) {
            // The correction uses the same dialog, opened by the modify button, with year 2025
            // chosen and only the first rating changed.
            auto* dlg = qobject_cast<CDAjoutAnnee*>(w);
            if (!dlg)
                return false;
            Choisit(dlg->m_CbAnnee, "2025");
            Choisit(dlg->m_CbCote[0], "18");
            RepondOk(nullptr);
            QTest::mouseClick(dlg->m_BEnregistrer, Qt::LeftButton);
            return true;
        });
        QTest::mouseClick(g_pPage3->m_BModif, Qt::LeftButton);
        QTreeWidgetItem* l2025 = g_pPage3->m_ListeAnnees->topLevelItem(35);
        // Columns 0, 1 and 6 hold the year, the first rating and the sixth rating. "2025|18|15"
        // shows the first rating replaced and the sixth rating kept from the first entry.
        QCOMPARE(l2025->text(0) + "|" + l2025->text(1) + "|" + l2025->text(6), QString("2025|18|15"));
        QCOMPARE(p2->m_CoteAnnee->text(), QString("La côte de l'année de ce vin est de : 18"));
        g_pPage3->m_ListeAnnees->scrollToBottom();
        Fixture::Capture(a.Frame(), "route-page3");

        // Page 5: grapes, keeping and dishes of Margaux.
        a.Vue()->ActivePage(4);
        // Page 5 is looked up among the view's children by its class.
        auto* p5 = a.Vue()->findChild<CPage5*>();
        QVERIFY(p5);
        // The page laid out in the frame before it is clicked.
        QCoreApplication::processEvents();
        QVERIFY(Clique(p5->m_ListeType, "Bordeaux Rouge", "Margaux"));
        QCOMPARE(p5->m_AppellationSelectionnee, QString("Margaux"));
        // Registers a CDMajType handler that runs f and then saves, and only then clicks the page
        // 5 button with that object name. The dialog opens inside that click, so the handler must
        // already be waiting.
        const auto maj = [&](const char* bouton, const std::function<void(CDMajType*)>& f) {
            Fixture::QuandDialogue([f](QWidget* w) {
                auto* dlg = qobject_cast<CDMajType*>(w);
                if (!dlg)
                    return false;
                f(dlg);
                QTest::mouseClick(dlg->m_BEnregistrer, Qt::LeftButton);
                return true;
            });
            QTest::mouseClick(p5->findChild<QPushButton*>(bouton), Qt::LeftButton);
        };
        maj("1247", [](CDMajType* d) { Tape(d->m_pNouvelleValeur, "Cabernet-Sauvignon, Merlot"); });
        maj("1248", [](CDMajType* d) { Tape(d->m_pNouvelleValeur, "10 à 25 ans"); });
        maj("1126", [](CDMajType* d) {
            // A dish the list lacks, added on the way.
            Fixture::QuandDialogue([](QWidget* w) {
                // This nested handler answers the dish-adding dialog opened from within the type
                // dialog, while the outer handler is still running.
                auto* dlg = qobject_cast<CDAjoutPlat*>(w);
                if (!dlg)
                    return false;
                Tape(dlg->m_Plat, "Agneau");
                Fixture::Capture(dlg, "route-ajoutplat");
                QTest::mouseClick(dlg->m_BOk, Qt::LeftButton);
                return true;
            });
            QTest::mouseClick(d->m_BNouveauPlat, Qt::LeftButton);
            // Both dishes are selected and added one at a time, Agneau being the dish just
            // created.
            for (const char* p : {"Entrecôte", "Agneau"}) {
                Fixture::CliquePlat(d->m_ListePlats, QString::fromUtf8(p));
                QTest::mouseClick(d->m_BAjouter, Qt::LeftButton);
            }
            Fixture::Capture(d, "route-majtype-plats");
        });
        QCOMPARE(p5->m_ListeRaisin->item(0)->text(), QString("Cabernet-Sauvignon, Merlot"));
        QCOMPARE(p5->m_Garde->text(), QString("10 à 25 ans"));
        // Page 5 lists the dishes sorted by name, each followed by "; ", whatever the order in
        // which they were added.
        QCOMPARE(p5->m_Plats->text(), QString("Agneau; Entrecôte; "));
        const int agneau = Fixture::Valeur("SELECT IndexPlats FROM PLATS WHERE Plat = 'Agneau'").toInt();
        // The new dish's key must be above 5, the larger of the two keys added at the start of
        // route.
        QVERIFY(agneau > 5);
        // The stored text follows the same order by name: Agneau first, then Entrecôte (key 3).
        // With a key of 6 it reads "*6,*3,".
        QCOMPARE(Fixture::Valeur("SELECT RelPlats FROM TYPEVIN WHERE [Index] = ?", {margaux}).toString(),
                 QStringLiteral("*%1,*3,").arg(agneau));
        Fixture::Capture(a.Frame(), "route-page5");

        // The wines for a dish.
        QStringList vins;
        // The wine list is read inside the handler, before OK closes the dialog.
        Fixture::QuandDialogue([&](QWidget* w) {
            auto* dlg = qobject_cast<CDPlatVin*>(w);
            if (!dlg)
                return false;
            Fixture::CliquePlat(dlg->m_ListePlats, "Entrecôte");
            vins = Vins(dlg->m_ListeVins);
            Fixture::Capture(dlg, "route-platvin");
            QTest::mouseClick(dlg->m_BOk, Qt::LeftButton);
            return true;
        });
        QTest::mouseClick(p5->m_BPlatVin, Qt::LeftButton);
        // Margaux is the only type whose RelPlats holds Entrecôte's key 3.
        QCOMPARE(vins, QStringList{"Bordeaux Rouge - Margaux"});

        // Page 1: the purchase's dishes.
        QTreeWidgetItem* n = Noeud("Bordeaux Rouge", "Margaux");
        // Every ancestor is expanded so that the node has a visible rectangle to click.
        QVERIFY(n);
        QTreeWidget* arbre = a.Vue()->Arbre();
        for (QTreeWidgetItem* p = n->parent(); p; p = p->parent())
            p->setExpanded(true);
        arbre->scrollToItem(n);
        QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(n).center());
        // Passing a null QString leaves column 1 unchecked, so the purchase is found by its name
        // alone.
        QVERIFY(Clique(g_pPage1->m_ListeVin, "Château Palmer", QString()));
        QStringList plats;
        Fixture::QuandDialogue([&](QWidget* w) {
            auto* dlg = qobject_cast<CDAssoVinPlat*>(w);
            if (!dlg)
                return false;
            plats = Textes(dlg->m_ListePlats);
            Fixture::Capture(dlg, "route-assovinplat");
            QTest::mouseClick(dlg->m_BOk, Qt::LeftButton);
            return true;
        });
        QTest::mouseClick(g_pPage1->findChild<QPushButton*>("1260"), Qt::LeftButton);
        // The dishes of the purchase come from its type's RelPlats and are shown sorted by name.
        QCOMPARE(plats, (QStringList{"Agneau", "Entrecôte"}));
    }
};

TONNELIX_TEST(TestPlatsVins)
#include "tst_platsvins.moc"
