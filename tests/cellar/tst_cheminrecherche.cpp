// A new user's road through the whole program: finds a wine by type and
// vintages, then by dish, opens its rack view from the result, reads page 4
// over the whole cellar and one year, and sees the wines to drink, from the
// menu, the toolbar and the page. Real dialogs and real boxes throughout.
#include "cellar/cpage4.h"
#include "cellar/daboire.h"
#include "cellar/drecherche.h"
#include "cellar/racks/rayonnage.h"
#include "commun/appli.h"
#include "commun/testmain.h"
#include "core/colorstatic.h"
#include "core/services/horloge.h"
#include "core/services/profil.h"
#include "outilsachat.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>

using Fixture::Choisit;

namespace {

// Builds a cellar of three purchases under two wine types, each type linked to dishes, with two
// bottles of the first purchase placed in a rack, before the program starts.
struct Cave {
    Fixture::Appli appli;
    int cleMargaux = 0;
    int cleEtoile = 0;

    Cave()
    {
        // Written through its own connection before Demarre, so the program finds these rows when
        // it opens the file.
        CAccesBase b(appli.fichier.Chemin(), 1);
        b.Execute("INSERT INTO PLATS (IndexPlats, Plat) VALUES (1, 'Agneau'), (11, 'Gibier'), (12, 'Volaille')");
        const int margaux =
            b.Valeur("SELECT [Index] FROM TYPEVIN WHERE Type = 'Bordeaux Rouge' AND Appellation = 'Margaux'").toInt();
        const int etoile =
            b.Valeur("SELECT [Index] FROM TYPEVIN WHERE Type = 'Jura' AND Appellation = 'L''Étoile'").toInt();
        // Links the Margaux type to dishes 11 and 1, so a search on Agneau (1) returns both
        // Margaux-appellation purchases, Château Margaux and Château Palmer; L'Étoile links only
        // to Volaille (12).
        b.Execute("UPDATE TYPEVIN SET RelPlats = '*11,*1,' WHERE [Index] = ?", {margaux});
        b.Execute("UPDATE TYPEVIN SET RelPlats = '*12,' WHERE [Index] = ?", {etoile});
        const auto achat = [&](const QString& nom, int type, int millesime, double nb, int stock, double prix,
                               int cote) {
            b.Execute(
                "INSERT INTO CAVE ([Nom vin], RelType, Proprietaire, Cru, Millesime, [Nbr Achat], Stock, "
                "[Prix Achat], [Date Achat], Cote, Contenance) VALUES (?, ?, '', '', ?, ?, ?, ?, '', ?, '0,75 L')",
                {nom, type, millesime, nb, stock, prix, cote});
            // The greatest key is the row just inserted, since each call adds exactly one
            // purchase.
            return b.Valeur("SELECT max([Index]) FROM CAVE").toInt();
        };
        // Margaux 2004 with cote 10 gives 2014 and Palmer 2010 with cote 20 gives 2030, against
        // the fixed 2024 clock; its key is kept to place its bottles in the rack below.
        cleMargaux = achat("Château Margaux", margaux, 2004, 6, 4, 60, 10);
        achat("Château Palmer", margaux, 2010, 12, 12, 96, 20);
        cleEtoile = achat("Domaine de Montbourgeau", etoile, 2015, 3, 3, 36, 5);
        // Its bottles stand in rack 3, at B2 and C2.
        for (int y : {2, 3})
            b.Execute("INSERT INTO RAYONNAGE (Relation, Casier, [Coordonnees X], [Coordonnees Y]) VALUES (?, 3, 2, ?)",
                      {cleMargaux, y});
    }
};

// A user's double-click on a row of the list, or below its rows (-1).
void DoubleClic(QTreeView* liste, int ligne)
{
    QWidget* vue = liste->viewport();
    // Row -1 aims at a point near the bottom-left of the viewport, below the few rows the list
    // holds here.
    const QPoint p =
        ligne >= 0 ? liste->visualRect(liste->model()->index(ligne, 0)).center() : QPoint(5, vue->height() - 3);
    // A click, a press, the double-click and a release, in the order a real mouse sends them.
    QTest::mouseClick(vue, Qt::LeftButton, {}, p);
    QTest::mousePress(vue, Qt::LeftButton, {}, p);
    QTest::mouseDClick(vue, Qt::LeftButton, {}, p);
    QTest::mouseRelease(vue, Qt::LeftButton, {}, p);
}

QStringList Noms(const QAbstractItemView* liste)
{
    // Texts of the first column of each row, in model order.
    QStringList t;
    for (int i = 0; i < liste->model()->rowCount(); ++i)
        t << liste->model()->index(i, 0).data().toString();
    return t;
}

} // namespace

class TestCheminRecherche : public QObject {
    Q_OBJECT
    // The clock of every function: a fixed day.
    const Fixture::HorlogeFixee m_horloge{QDateTime(QDate(2024, 6, 15), QTime(10, 30))};

private slots:

    void chemin()
    {
        Cave c;
        QVERIFY(c.appli.Demarre());
        // French decimals make the page read "156,00" and "8,67" rather than with a point.
        QLocale::setDefault(QLocale(QLocale::French));
        CMainFrame* f = c.appli.Frame();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        for (int id :
             {CMainFrame::ID_OUTILS_RECHERCHER, CMainFrame::ID_OUTILS_VINS_A_BOIRE, CMainFrame::ID_VINS_A_BOIRE_BARRE})
            QVERIFY2(f->Action(id)->isEnabled(), qPrintable(QString::number(id)));

        // The search, from the menu.
        QStringList parType, parPlat;
        QString casier, legende;
        bool nonTrouveVisible = true;
        QStringList ouverts;
        // The handler answers false for any widget that is not the search dialog; it must be in
        // place before the trigger below, which blocks until the dialog closes.
        Fixture::QuandDialogue([&](QWidget* w) {
            auto* dlg = qobject_cast<CDRecherche*>(w);
            if (!dlg)
                return false;
            // Bordeaux Rouge from 2004 to 2009 keeps Margaux 2004 and leaves out Palmer 2010.
            Choisit(dlg->m_CbVin, "Bordeaux Rouge");
            Choisit(dlg->m_CbAnneeDebut, "2004");
            Choisit(dlg->m_CbAnneeFin, "2009");
            QTest::mouseClick(dlg->m_BRecherche, Qt::LeftButton);
            parType = Noms(dlg->m_Liste);
            Fixture::Capture(dlg, "chemin-recherche-type");
            // Its rack view, a real dialog over the search.
            Fixture::QuandDialogue([&](QWidget* r) {
                auto* rayonnage = qobject_cast<CDRayonnage*>(r);
                if (!rayonnage)
                    return false;
                casier = rayonnage->findChild<QComboBox*>("m_CbCasier")->currentText();
                legende = rayonnage->findChild<QLabel*>("m_Legende")->text();
                nonTrouveVisible = rayonnage->findChild<QWidget*>("m_NonTrouve")->isVisible();
                ouverts << casier;
                Fixture::Capture(rayonnage, "chemin-rangement");
                rayonnage->reject();
                return true;
            });
            // With no row, no double-click happens, ouverts stays short and the comparison after
            // the trigger fails.
            if (dlg->m_Liste->model()->rowCount() > 0)
                DoubleClic(dlg->m_Liste, 0);
            // A double-click below the rows opens the same purchase again:
            // the rack where its bottles stand.
            Fixture::QuandDialogue([&](QWidget* r) {
                auto* rayonnage = qobject_cast<CDRayonnage*>(r);
                if (!rayonnage)
                    return false;
                ouverts << rayonnage->findChild<QComboBox*>("m_CbCasier")->currentText();
                rayonnage->reject();
                return true;
            });
            DoubleClic(dlg->m_Liste, -1);
            // Then by dish alone.
            QTest::mouseClick(dlg->m_BInit, Qt::LeftButton);
            const int agneau = dlg->m_CbPlats->findText("Agneau");
            dlg->m_CbPlats->setCurrentIndex(agneau);
            // setCurrentIndex never emits activated, so the signal is sent by hand to run the
            // dialog's own slot.
            emit dlg->m_CbPlats->activated(agneau);
            QTest::mouseClick(dlg->m_BRecherche, Qt::LeftButton);
            parPlat = Noms(dlg->m_Liste);
            QTest::mouseClick(dlg->m_BQuitter, Qt::LeftButton);
            return true;
        });
        // Every value checked below was filled in while this call ran the dialog.
        f->Action(CMainFrame::ID_OUTILS_RECHERCHER)->trigger();
        QCOMPARE(parType, QStringList{"Château Margaux"});
        QCOMPARE(ouverts, (QStringList{"3", "3"}));
        QCOMPARE(parPlat, (QStringList{"Château Margaux", "Château Palmer"}));
        // The rack view shows the rack where its bottles stand, found.
        QCOMPARE(legende, QString("Vin rechercher"));
        QCOMPARE(casier, QString("3"));
        QVERIFY(!nonTrouveVisible);

        // Page 4: the whole cellar, then one year.
        c.appli.Vue()->ActivePage(3);
        auto* page = qobject_cast<CPage4*>(c.appli.Vue()->Page(3));
        QVERIFY(page);
        const auto rouge = [&] {
            const CPage4::Champs& g = page->m_Groupes[CPage4::Rouge];
            return QStringList{g.achetees->text(), g.restantes->text(), g.somme->text(), g.soit->text()};
        };
        // Red: bought 6+12=18, in stock 4+12=16, spent 60+96=156, and 156/18 gives 8,67 a bottle.
        QCOMPARE(rouge(), (QStringList{"18", "16", "156,00", "Soit 8,67 par bouteille"}));
        QCOMPARE(page->m_Groupes[CPage4::Blanc].achetees->text(), QString("3"));
        // Three is the number of purchases, not the bottles in stock (4+12+3=19).
        QCOMPARE(page->m_Total->text(), QString("3 bouteilles dans la cave"));
        Fixture::Capture(f, "chemin-page4");
        // For 2004 only Château Margaux counts: 6 bought, 4 left, 60 spent, 60/6 = 10,00; the
        // white count falls to 0.
        QVERIFY(Choisit(page->m_CbPeriode, "Pour l'année 2004"));
        QCOMPARE(rouge(), (QStringList{"6", "4", "60,00", "Soit 10,00 par bouteille"}));
        QCOMPARE(page->m_Groupes[CPage4::Blanc].achetees->text(), QString("0"));
        QCOMPARE(page->m_Total->text(), QString("1 bouteilles dans la cave"));
        Fixture::Capture(f, "chemin-page4-2004");
        // Another page, then page 4 again: the whole cellar once more.
        auto* onglets = f->findChild<QTabWidget*>("m_pSheet");
        // Leaving the page and coming back must set the period back to its first entry, the whole
        // cellar.
        onglets->setCurrentIndex(0);
        onglets->setCurrentIndex(3);
        QCOMPARE(page->m_CbPeriode->currentIndex(), 0);
        QCOMPARE(rouge()[0], QString("18"));

        // The wines to drink: from the page, the menu and the toolbar.
        QList<QStringList> listes;
        // Each call registers a handler for the next wines-to-drink dialog only, so it precedes
        // every opening.
        const auto lit = [&] {
            Fixture::QuandDialogue([&](QWidget* w) {
                auto* dlg = qobject_cast<CDAboire*>(w);
                if (!dlg)
                    return false;
                listes << Noms(dlg->m_Liste);
                // Only the first opening is captured; the other two are the same list.
                if (listes.size() == 1)
                    Fixture::Capture(dlg, "chemin-vins-a-boire");
                // Escape closes the dialog, and the handler ends the wait.
                QTest::keyClick(dlg, Qt::Key_Escape);
                return true;
            });
        };
        lit();
        QTest::mouseClick(page->m_BAboire, Qt::LeftButton);
        lit();
        f->Action(CMainFrame::ID_OUTILS_VINS_A_BOIRE)->trigger();
        lit();
        f->Action(CMainFrame::ID_VINS_A_BOIRE_BARRE)->trigger();
        // One list for each road: the page's button, the menu and the toolbar.
        QCOMPARE(listes.size(), 3);
        // 2004 + 10 and 2015 + 5 are past; 2010 + 20 is not.
        for (const QStringList& l : listes)
            QCOMPARE(l, (QStringList{"Château Margaux", "Domaine de Montbourgeau"}));
        // Closing the frame ends the program before the cellar is destroyed.
        f->close();
    }
};

TONNELIX_TEST(TestCheminRecherche)
#include "tst_cheminrecherche.moc"
