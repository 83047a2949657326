// The reference-table dialogs in the whole program: each command opens its
// dialog from the menu and from the toolbar, and a new user's round of
// additions, renames and a delete, with real boxes, shows on page 2 and in
// the next dialog.
#include "cellar/cpage2.h"
#include "cellar/dajout.h"
#include "cellar/dajoutvin.h"
#include "cellar/ddomaines.h"
#include "cellar/dmodifvat.h"
#include "cellar/dplats.h"
#include "commun/appli.h"
#include "commun/testmain.h"
#include "outilsachat.h"
#include "outilstables.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

using Fixture::Choisit;
using Fixture::Clique;
using Fixture::Tape;

namespace {

// The program on the starter cellar with three countries.
struct Programme {
    // Owns the temporary cellar file and, once started, the running program; both last as long as
    // the Programme.
    Fixture::Appli appli;
    Programme()
    {
        {
            // The countries go in through a separate access object before Demarre(), in their own
            // block, so that object is gone before the program opens the file.
            CAccesBase b(appli.fichier.Chemin(), 1);
            // FRANCE with code FR backs the later "FR - FRANCE" choices and the 'FR' checked in
            // TYPEVIN.
            for (const QStringList& p : QList<QStringList>{{"FRANCE", "FR"}, {"ITALIE", "IT"}, {"SUISSE", "CHE"}})
                b.Execute("INSERT INTO PAYS (Pays, Nic) VALUES (?, ?)", {p[0], p[1]});
        }
        // Without a started program there is no frame to drive, so the whole test process stops
        // here.
        if (!appli.Demarre())
            qFatal("the program did not start");
        // The Ctrl+C key click below reaches the frame's shortcuts only when its window is active.
        appli.Frame()->activateWindow();
        if (!QTest::qWaitForWindowActive(appli.Frame()))
            qFatal("the frame is not active");
    }
    CMainFrame* Frame() const { return appli.Frame(); }
};

// The title is compared with its mnemonic ampersand, for example "A&jouter"; the result is null
// when no menu bar entry matches.
QMenu* MenuDe(CMainFrame* f, const QString& titre)
{
    for (QAction* a : f->menuBar()->actions())
        if (a->menu() && a->text() == titre)
            return a->menu();
    return nullptr;
}

// A click on the item of the menu, as the user opens the menu and picks it.
bool CliqueMenu(CMainFrame* f, const QString& titre, int id)
{
    // Nothing is clicked, and false is returned, when the menu or the action is missing, when the
    // action is not in that menu or when it is disabled.
    QMenu* menu = MenuDe(f, titre);
    QAction* a = f->Action(id);
    if (!menu || !a || !menu->actions().contains(a) || !a->isEnabled())
        return false;
    // Setting the bar's active action opens the menu as a click on its title would; the item is
    // clicked only once the popup shows.
    f->menuBar()->setActiveAction(menu->menuAction());
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }))
        return false;
    // Clicks the centre of the item's rectangle, so the action fires through the menu's own mouse
    // handling.
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
    return true;
}

bool CliqueBarre(CMainFrame* f, int id)
{
    // Returns false when the action has no button on the bar or its button is disabled.
    QWidget* bouton = f->BarreOutils()->widgetForAction(f->Action(id));
    if (!bouton || !bouton->isEnabled())
        return false;
    QTest::mouseClick(bouton, Qt::LeftButton);
    return true;
}

// When the dialog of class T opens, `f` works in it (and closes it).
template <class T> void Dans(std::function<void(T*)> f, bool* vu)
{
    // A modal of another class makes the handler return false, so QuandDialogue keeps polling and
    // leaves that modal alone.
    Fixture::QuandDialogue([f, vu](QWidget* w) {
        auto* d = qobject_cast<T*>(w);
        if (!d)
            return false;
        *vu = true;
        // f runs while the dialog's exec() is still under way, started by the click that opened
        // it.
        f(d);
        // When f only read the dialog, rejecting it lets that exec() return so the test can go on.
        if (d->isVisible())
            d->reject();
        return true;
    });
}

} // namespace

// Each function builds its own Programme, so every case starts on a fresh copy of the cellar.
class TestTablesAppli : public QObject {
    Q_OBJECT
private slots:
    // Cleared before each function, so settings saved by the previous program do not change the
    // next start.
    void init() { Fixture::EffaceReglages(); }

    // Each row gives the command id, the menu that holds it, and the class and window title of the
    // dialog it must open.
    void ouvreDuMenuEtDeLaBarre_data()
    {
        // clang-format off
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("titre");
        const QString ajouter = "A&jouter", modifier = "&Modifier";
        QTest::newRow("ajout cru") << 32776 << ajouter << "CDAjout" << "Ajout d'un Cru";
        QTest::newRow("ajout appellation") << 32780 << ajouter << "CDAjout" << "Ajout d'une Appellation";
        QTest::newRow("ajout vin") << 32831 << ajouter << "CDAjoutVin" << "Création d'un Vin";
        QTest::newRow("modif vin") << 32832 << modifier << "CDAjoutVin" << "Modificattion d'un Vin";
        QTest::newRow("modif cru") << 228 << modifier << "CDModifVAT" << "Modification d'un Cru";
        QTest::newRow("modif appellation") << 229 << modifier << "CDModifVAT" << "Modification d'une Appellation";
        QTest::newRow("ajout domaine") << 32817 << ajouter << "CDDomaines" << "Création d'un nom de domaine";
        QTest::newRow("suppression domaine") << 32818 << modifier << "CDDomaines" << "Suppression d'un nom de domaine";
        QTest::newRow("ajout plat") << 32815 << ajouter << "CDAjoutPlat" << "Rajout d'une réference de plat";
        QTest::newRow("modif plat") << 32816 << modifier << "CDModifPlat" << "Modification d'un plat";
        // clang-format on
    }
    void ouvreDuMenuEtDeLaBarre()
    {
        QFETCH(int, id);
        QFETCH(QString, menu);
        QFETCH(QString, classe);
        QFETCH(QString, titre);
        Programme p;
        // Pass 0 opens the command from the menu and pass 1 from the toolbar, on the same running
        // program.
        for (int voie = 0; voie < 2; ++voie) {
            QString vu, legende;
            // Starts at a value no widget has, so the parent check can pass only if the handler
            // ran; it is only compared, never used as a widget.
            QWidget* parent = reinterpret_cast<QWidget*>(1);
            // The lambda captures this pass's locals by reference; the checks below wait for it
            // before the pass ends.
            Fixture::QuandDialogue([&](QWidget* w) {
                vu = QString::fromLatin1(w->metaObject()->className());
                legende = w->windowTitle();
                parent = w->parentWidget();
                // Only the menu pass saves a screenshot, named after the id, because both passes
                // open the same dialog.
                if (voie == 0)
                    Fixture::Capture(w, "appli-" + QString::number(id));
                // The click that opened the dialog is still inside its exec(); rejecting lets the
                // click and the Clique call return.
                static_cast<QDialog*>(w)->reject();
                return true;
            });
            QVERIFY(voie == 0 ? CliqueMenu(p.Frame(), menu, id) : CliqueBarre(p.Frame(), id));
            // QTRY_COMPARE polls, because the handler runs from a 20 ms timer.
            QTRY_COMPARE(vu, classe);
            QCOMPARE(legende, titre);
            // The dialog must be parented to the main frame, whichever way it was opened.
            QCOMPARE(parent, p.Frame());
        }
    }

    // A new user's round, every box a real one.
    void tourDUnNouvelUtilisateur()
    {
        Programme p;
        CMainFrame* f = p.Frame();
        // Page 2 is reached through the program's global g_pPage2, so its combos can be read after
        // each dialog.
        CPage2* page = g_pPage2;
        QVERIFY(page);
        // Shared, so the list outlives each lambda copy that QuandDialogue stores and can be read
        // once the dialog has closed.
        auto boites = std::make_shared<QStringList>();
        // vu is reset before each dialog, so each QTRY_VERIFY waits for that dialog and not an
        // earlier one.
        bool vu = false;

        // A growth, by Ctrl+C; page 2 lists it at once.
        Dans<CDAjout>(
            [boites](CDAjout* d) {
                Tape(d->m_Saisie, "Cru de l'Été");
                // The real message box is answered with Ok, and its title and text are recorded as
                // "title|text".
                Fixture::RepondVraiesBoites(boites, {QMessageBox::Ok});
                QTest::mouseClick(d->m_BOk, Qt::LeftButton);
            },
            &vu);
        // The key is sent to the frame, so here the dialog is reached by its shortcut, not by menu
        // or bar.
        QTest::keyClick(f, Qt::Key_C, Qt::ControlModifier);
        QTRY_VERIFY(vu);
        // Exactly one box is expected; an extra warning would fail the compare.
        QCOMPARE(*boites, QStringList{"Information|Votre enregistrement a été effectué !"});
        // The combo is read without reopening the page, so adding a growth must refresh it.
        QVERIFY(Fixture::Elements(page->m_CbCru).contains("Cru de l'Été"));

        // A wine type with its country and colour, from the toolbar.
        vu = false;
        boites->clear();
        Dans<CDAjoutVin>(
            [boites](CDAjoutVin* d) {
                Tape(d->m_NomVin, "Bugey");
                Tape(d->m_Appellation, "Cerdon");
                Choisit(d->m_CbCouleur, "Rosé");
                Choisit(d->m_CbPays, "FR - FRANCE");
                // Two boxes are expected: the confirmation and then the notice, each answered Ok.
                Fixture::RepondVraiesBoites(boites, {QMessageBox::Ok, QMessageBox::Ok});
                QTest::mouseClick(d->m_BOk, Qt::LeftButton);
            },
            &vu);
        QVERIFY(CliqueBarre(f, 32831));
        QTRY_VERIFY(vu);
        QCOMPARE(boites->size(), 2);
        QVERIFY(boites->at(0).startsWith("Attention|Merci de confirmer cette Création !"));
        // A single row holding "2|FR" shows that the colour and country chosen in the dialog were
        // stored with the new type, once.
        QCOMPARE(Fixture::Lignes("SELECT Etat, Nic FROM TYPEVIN WHERE Type = 'Bugey'"), QStringList{"2|FR"});

        // An appellation of the new type, from the menu: the next dialog lists the type.
        vu = false;
        boites->clear();
        Dans<CDAjout>(
            [boites](CDAjout* d) {
                // A failing QVERIFY here only leaves the lambda; the failure is still recorded and
                // Dans then rejects the dialog.
                QVERIFY(Choisit(d->m_CbVin, "Bugey"));
                Tape(d->m_Saisie, "Montagnieu");
                Fixture::RepondVraiesBoites(boites, {QMessageBox::Ok});
                QTest::mouseClick(d->m_BOk, Qt::LeftButton);
            },
            &vu);
        QVERIFY(CliqueMenu(f, "A&jouter", 32780));
        QTRY_VERIFY(vu);
        // A second box, such as a warning, would fail this count.
        QCOMPARE(boites->size(), 1);

        // The type's first estate.
        vu = false;
        // No box is answered: the estate is expected to be added without a question.
        Dans<CDDomaines>(
            [](CDDomaines* d) {
                QVERIFY(Clique(d->m_ListeType, "Bugey"));
                Tape(d->m_Domaine, "Domaine de l'Île");
                QTest::mouseClick(d->m_BOk, Qt::LeftButton);
            },
            &vu);
        QVERIFY(CliqueMenu(f, "A&jouter", 32817));
        QTRY_VERIFY(vu);

        // Page 2 offers the type, its appellations and its estate.
        p.appli.Vue()->ActivePage(1);
        // The country is chosen before the type, as a user would; the appellation and estate
        // combos are read once the type is set.
        QVERIFY(Choisit(page->m_CbPays, "FR - FRANCE"));
        QVERIFY(Choisit(page->m_CbVin, "Bugey"));
        // Cerdon came with the type itself and Montagnieu from the appellation dialog, in that
        // order.
        QCOMPARE(Fixture::Elements(page->m_CbAppellation), (QStringList{"Cerdon", "Montagnieu"}));
        QCOMPARE(Fixture::Elements(page->m_CbNom), QStringList{"Domaine de l'Île"});
        Fixture::Capture(f, "appli-page2");

        // A dish, then its rename in the next dialog.
        vu = false;
        Dans<CDAjoutPlat>(
            [](CDAjoutPlat* d) {
                Tape(d->m_Plat, "Poulet de Bresse");
                QTest::mouseClick(d->m_BOk, Qt::LeftButton);
            },
            &vu);
        QVERIFY(CliqueBarre(f, 32815));
        QTRY_VERIFY(vu);
        vu = false;
        Dans<CDModifPlat>(
            [](CDModifPlat* d) {
                // The rename dialog must already list the dish just added.
                QVERIFY(Clique(d->m_ListePlats, "Poulet de Bresse"));
                Tape(d->m_Nouveau, "Poularde de Bresse");
                QTest::mouseClick(d->m_BOk, Qt::LeftButton);
            },
            &vu);
        QVERIFY(CliqueMenu(f, "&Modifier", 32816));
        QTRY_VERIFY(vu);
        // A single row shows the rename replaced the dish instead of adding a second one.
        QCOMPARE(Fixture::Lignes("SELECT Plat FROM PLATS"), QStringList{"Poularde de Bresse"});

        // The growth renamed, purchases too; the next dialog lists the new name.
        Fixture::Achat achat;
        achat.cru = "Cru de l'Été";
        Fixture::AjouteAchat(achat);
        vu = false;
        Dans<CDModifVAT>(
            [](CDModifVAT* d) {
                QVERIFY(Clique(d->m_ListeVAT, "Cru de l'Été"));
                Tape(d->m_Nouveau, "Cru de l'Automne");
                QTest::mouseClick(d->m_BOk, Qt::LeftButton);
            },
            &vu);
        QVERIFY(CliqueBarre(f, 228));
        QTRY_VERIFY(vu);
        // The only CAVE row now names the new growth.
        QCOMPARE(Fixture::Lignes("SELECT Cru FROM CAVE"), QStringList{"Cru de l'Automne"});
        vu = false;
        QStringList crus;
        // Only reads the combo; Dans rejects the dialog afterwards.
        Dans<CDAjout>([&crus](CDAjout* d) { crus = Fixture::Elements(d->m_CbCru); }, &vu);
        QVERIFY(CliqueBarre(f, 32776));
        QTRY_VERIFY(vu);
        // The new name must be listed and the old one gone.
        QVERIFY(crus.contains("Cru de l'Automne") && !crus.contains("Cru de l'Été"));

        // The estate deleted, after a real question.
        vu = false;
        boites->clear();
        Dans<CDDomaines>(
            [boites](CDDomaines* d) {
                QVERIFY(Clique(d->m_ListeType, "Bugey"));
                QVERIFY(Clique(d->m_ListeDomaine, "Domaine de l'Île"));
                // The deletion question is answered Yes.
                Fixture::RepondVraiesBoites(boites, {QMessageBox::Yes});
                QTest::mouseClick(d->m_BSupprimer, Qt::LeftButton);
                // Checked inside the dialog, before it closes: the estate list empties at once.
                QCOMPARE(d->m_ListeDomaine->count(), 0);
            },
            &vu);
        QVERIFY(CliqueBarre(f, 32818));
        QTRY_VERIFY(vu);
        QCOMPARE(*boites, QStringList{"Question !|Voulez-vous supprimer le domaine « Domaine de l'Île » ?"});
        // The table is empty, so the delete reached the file and not only the list.
        QCOMPARE(Fixture::Compte("DOMAINES"), 0);
    }
};

TONNELIX_TEST(TestTablesAppli)
#include "tst_tablesappli.moc"
