// The main frame: its menus, toolbar and keys, each command reaching its
// dialog with its mode, the status bar with its prompts, lock indicators and
// clock, the help window.
#include "cellar/dajout.h"
#include "cellar/dajoutvin.h"
#include "cellar/dchoiximport.h"
#include "cellar/ddomaines.h"
#include "cellar/dmodifvat.h"
#include "commun/appli.h"
#include "commun/testmain.h"
#include "core/app/fenetreaide.h"
#include "core/pageonglet.h"
#include "core/services/horloge.h"

#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWhatsThis>

// Registers QKeySequence with the meta-type system so commandes_data and touches_data can use it
// as a column type and QFETCH can read it back.
Q_DECLARE_METATYPE(QKeySequence)

namespace {

// The item of a menu of the menu bar ("&Fichier", then "E&xporter" for an
// item of a sub-menu).
QAction* ArticleMenu(QMenuBar* barre, const QStringList& chemin, const QString& texte)
{
    // Starts from the bar's top-level actions and narrows the list by one menu level for each
    // title in chemin. For example, {"&Fichier", "E&xporter"} goes to the bar's Fichier menu, then
    // to its Exporter sub-menu, and the item is then looked up there.
    QList<QAction*> actions = barre->actions();
    for (const QString& titre : chemin) {
        QMenu* menu = nullptr;
        // Texts are compared with their ampersands, so titles must be spelled as the code sets
        // them. If two sub-menus at one level share a title, the later one wins because menu is
        // overwritten.
        for (QAction* a : actions)
            if (a->menu() && a->text() == titre)
                menu = a->menu();
        // A title missing at any level ends the search with null instead of searching the wrong
        // level.
        if (!menu)
            return nullptr;
        actions = menu->actions();
    }
    // Only leaf items match, so a sub-menu whose text equals texte is skipped. With an empty
    // chemin the bar's own top-level actions are searched.
    for (QAction* a : actions)
        if (!a->menu() && a->text() == texte)
            return a;
    return nullptr;
}

// The program started on a temporary cellar, its dialogs recorded.
struct Programme {
    // Started in the constructor. A failed start is fatal, so every test built on Programme stops
    // the run instead of failing one row.
    Fixture::Appli appli;
    // Answers the requests the program makes through it. Tests queue file names in fichiers before
    // a command and read fichiersDemandes and boites afterwards.
    Fixture::Repondeur repondeur;
    // Every dialog call the frame reports through the recorder, in the order made. Tests expect
    // exactly one entry after a single command.
    QList<AppelDialogue> appels;
    Programme()
    {
        // A constructor cannot hand a QTest failure back to the test function, so qFatal is used
        // here.
        if (!appli.Demarre())
            qFatal("the program did not start");
        // Keys reach the frame's shortcuts when it is the active window.
        appli.Frame()->activateWindow();
        if (!QTest::qWaitForWindowActive(appli.Frame()))
            qFatal("the frame is not active");
        // Installed only after the frame is active. From here the frame hands each dialog call to
        // this lambda, which appends it to appels. The lambda captures this, so it reads this
        // Programme's list.
        appli.Frame()->FixeEnregistreur([this](const AppelDialogue& a) { appels << a; });
    }
    CMainFrame* Frame() const { return appli.Frame(); }
};

} // namespace

// Each test starts its own program on a temporary cellar. init and cleanup run around every test
// function and every data row, so no row sees state left by another.
class TestCadre : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Settings written by an earlier test would otherwise change what this one finds at start.
        Fixture::EffaceReglages();
        // French is the default for every test. texteDeLHorloge switches to English on purpose to
        // show the clock text ignores it.
        QLocale::setDefault(QLocale(QLocale::French));
    }
    void cleanup()
    {
        // Drops the fixed lock-key source installed by indicateursDeVerrouillage, so later tests
        // read no forced states.
        CMainFrame::FixeSourceVerrous({});
        // A test that fails while in What's This mode returns early. The mode is application-wide
        // and would turn the next test's first click into a help request.
        if (QWhatsThis::inWhatsThisMode())
            QWhatsThis::leaveWhatsThisMode();
    }

    // One row per command: where it sits in the menus, its id, its shortcut, and the dialog name,
    // mode and file the frame must report when the command runs.
    void commandes_data()
    {
        QTest::addColumn<QStringList>("menu"); // empty: no menu item
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("id");
        QTest::addColumn<QKeySequence>("raccourci");
        QTest::addColumn<QString>("dialogue");
        QTest::addColumn<QVariant>("mode");
        QTest::addColumn<QString>("fichier"); // the file answered to the file dialog

        // The empty sequence, expected of every command without a shortcut.
        const QKeySequence aucun;
        const QStringList fichier{"&Fichier"};
        const QStringList ajouter{"A&jouter"};
        const QStringList modifier{"&Modifier"};
        const QStringList rangement{"&Rangement"};
        const QStringList outils{"&Outils"};
        const QStringList aide{"&?"};
        // Queued as the answer to the file dialog for the import and export rows. commandes then
        // checks that the recorded call carries the same path.
        const QString echange = QDir::tempPath() + "/cave-pocket.txt";
        // An invalid variant for dialogs opened without a mode. Together with the typeId check in
        // commandes, it only matches a call that passes no mode at all.
        const QVariant sans;
        // The file argument defaults to an empty string, so no answer is queued and the recorded
        // file must be empty.
        auto ligne = [&](const char* nom, const QStringList& menu, const QString& texte, int id, const QKeySequence& k,
                         const QString& dialogue, const QVariant& mode, const QString& f = QString()) {
            QTest::newRow(nom) << menu << texte << id << k << dialogue << mode << f;
        };
        // clang-format off
        ligne("exporter", {"&Fichier", "E&xporter"}, "Exporter un fichier Tonnelix PC vers un fichier PocketPC", 32787, aucun, "CDChoixImport", QVariant::fromValue(CDChoixImport::Mode::Export), echange);
        ligne("importer", {"&Fichier", "I&mporter"}, "Inportation d'un fichier Tonnelix venant d'un PocketPC", 32777, aucun, "CDChoixImport", QVariant::fromValue(CDChoixImport::Mode::Import), echange);
        ligne("imprimer", fichier, "&Imprimer...\tCtrl+P", 57607, QKeySequence("Ctrl+P"), "Impression", sans);
        ligne("aperçu", fichier, "Aperçu a&vant impression", 57609, aucun, "ApercuImpression", sans);
        ligne("mise en page", fichier, "C&onfiguration de l'impression...", 57606, aucun, "QPageSetupDialog", sans);
        ligne("options", fichier, "Options Générales", 32771, aucun, "CDOption", sans);
        ligne("ajout vin", ajouter, "Vin", 32831, aucun, "CDAjoutVin", QVariant::fromValue(CDAjoutVin::Mode::Creation));
        ligne("ajout cru", ajouter, "&Cru", 32776, aucun, "CDAjout", QVariant::fromValue(CDAjout::Mode::Cru));
        ligne("ajout appellation", ajouter, "&Appellation", 32780, aucun, "CDAjout", QVariant::fromValue(CDAjout::Mode::Appellation));
        ligne("ajout plats", ajouter, "Plats", 32815, aucun, "CDAjoutPlat", sans);
        ligne("ajout domaines", ajouter, "Domaines", 32817, aucun, "CDDomaines", QVariant::fromValue(CDDomaines::Mode::Ajout));
        ligne("modif vin", modifier, "Vin", 32832, aucun, "CDAjoutVin", QVariant::fromValue(CDAjoutVin::Mode::Modification));
        ligne("modif cru", modifier, "Cru", 228, aucun, "CDModifVAT", QVariant::fromValue(CDModifVAT::Mode::Cru));
        ligne("modif appellation", modifier, "Appellation", 229, aucun, "CDModifVAT", QVariant::fromValue(CDModifVAT::Mode::Appellation));
        ligne("modif plat", modifier, "Plat", 32816, aucun, "CDModifPlat", sans);
        ligne("modif domaine", modifier, "Domaine", 32818, aucun, "CDDomaines", QVariant::fromValue(CDDomaines::Mode::Suppression));
        ligne("mise à jour rangement", rangement, "Mise à jour ", 32806, aucun, "CDMajRange", sans);
        // The mode here is an empty QString, not sans. The visualisation dialog must be called
        // with a string mode, and an invalid variant would fail the type check.
        ligne("visualisation", rangement, "&Visualisation ", 32802, aucun, "CDRayonnage", QString(""));
        ligne("rechercher", outils, "Rechercher un vin", 32808, aucun, "CDRecherche", sans);
        ligne("vins à boire", outils, "Liste des vins à boires", 32813, aucun, "CDAboire", sans);
        // An empty menu path: this command is reached only through Action(id). It appears in
        // barreDOutils' expected toolbar list, and its text differs from the menu item two rows
        // up.
        ligne("vins à boire (barre)", {}, "Liste des vins à boire", 32800, aucun, "CDAboire", sans);
        ligne("sauvegarde", outils, "Sauvegarde", 32811, aucun, "SauvegardeBase", sans);
        ligne("restauration", outils, "Restauration", 32812, aucun, "CDRestauration", sans);
        ligne("rubriques", aide, "&Rubriques de l'aide", 57667, aucun, "CFenetreAide", sans);
        // Reached by F1 rather than through a menu, and it records the same help window as the
        // Rubriques item.
        ligne("aide F1", {}, "Aide", 57670, QKeySequence(Qt::Key_F1), "CFenetreAide", sans);
        // Same text as the F1 row but a different id, and no shortcut.
        ligne("aide par défaut", {}, "Aide", 57671, aucun, "CFenetreAide", sans);
        ligne("à propos", aide, "&A propos de Tonnelix...", 57664, aucun, "CAboutDlg", sans);
        // clang-format on
    }
    void commandes()
    {
        QFETCH(QStringList, menu);
        QFETCH(QString, texte);
        QFETCH(int, id);
        QFETCH(QKeySequence, raccourci);
        QFETCH(QString, dialogue);
        QFETCH(QVariant, mode);
        QFETCH(QString, fichier);

        Programme p;
        // For rows without a menu the action comes from Action(id), so the identity check below
        // holds trivially. For menu rows it proves the menu item is the very action the command
        // table returns.
        QAction* a = menu.isEmpty() ? p.Frame()->Action(id) : ArticleMenu(p.Frame()->menuBar(), menu, texte);
        QVERIFY2(a, "no such menu item");
        QCOMPARE(a, p.Frame()->Action(id));
        QCOMPARE(a->text(), texte);
        // The command id travels in the action's data. ExecuteCommande and the enabled-state
        // snapshot in dialoguesManquantsDesactives rely on it too.
        QCOMPARE(a->data().toInt(), id);
        QCOMPARE(a->shortcut(), raccourci);
        // Every command in the table must be enabled while a recorder is installed.
        QVERIFY(a->isEnabled());

        // Queued only for rows that expect a file dialog, so other commands find no answer
        // waiting.
        if (!fichier.isEmpty())
            p.repondeur.fichiers.enqueue(fichier);
        a->trigger();
        // A single trigger must reach exactly one dialog. A second call, or none, fails here
        // before the name is read.
        QCOMPARE(p.appels.size(), 1);
        QCOMPARE(p.appels[0].nom, dialogue);
        QCOMPARE(p.appels[0].mode, mode);
        // QVariant equality can hold across types, such as an enum and its integer value. The type
        // is compared separately, so a mode passed as a plain int fails.
        QCOMPARE(p.appels[0].mode.typeId(), mode.typeId());
        QCOMPARE(p.appels[0].fichier, fichier);
    }

    // Checks the file request each exchange command makes. The export saves and may name a new
    // file, while the import opens an existing one.
    void fichiersDEchange_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("enregistrer");
        QTest::addColumn<bool>("doitExister");
        QTest::addColumn<QString>("titre");
        // The export may name a file that does not exist yet.
        QTest::newRow("export") << 32787 << true << false << "Enregistremet du fichier Tonnelix à Exporter ...";
        QTest::newRow("import") << 32777 << false << true << "Ouverture du fichier Tonnelix à Importer ...";
    }
    void fichiersDEchange()
    {
        QFETCH(int, id);
        QFETCH(bool, enregistrer);
        QFETCH(bool, doitExister);
        QFETCH(QString, titre);
        Programme p;
        // Cancelled: nothing opens.
        p.Frame()->ExecuteCommande(id);
        // Exactly one file request, and since it was cancelled no dialog call follows.
        QCOMPARE(p.repondeur.fichiersDemandes.size(), 1);
        QVERIFY(p.appels.isEmpty());
        const Boites::DemandeFichier& d = p.repondeur.fichiersDemandes[0];
        QCOMPARE(d.enregistrer, enregistrer);
        QCOMPARE(d.doitExister, doitExister);
        QCOMPARE(d.titre, titre);
        // The request names the frame as the owner of the file dialog.
        QCOMPARE(d.proprietaire, p.Frame());
        // Every file, with or without an extension.
        QCOMPARE(d.filtre, QString("Tous Fichiers (*)"));
    }

    void commandesDuCadre()
    {
        Programme p;
        CMainFrame* f = p.Frame();
        // The toolbar and the status bar come and go with their items.
        QAction* outils = ArticleMenu(f->menuBar(), {"&Affichage"}, "&Barre d'outils");
        QAction* etat = ArticleMenu(f->menuBar(), {"&Affichage"}, "Barre d'é&tat");
        QVERIFY(outils && etat);
        // Both bars are shown at start, and their check marks say so.
        QVERIFY(outils->isChecked() && etat->isChecked());
        // Triggered twice, each item hides and then shows its bar again, and its check mark
        // follows.
        outils->trigger();
        QVERIFY(f->BarreOutils()->isHidden());
        QVERIFY(!outils->isChecked());
        outils->trigger();
        QVERIFY(!f->BarreOutils()->isHidden());
        etat->trigger();
        QVERIFY(f->statusBar()->isHidden());
        etat->trigger();
        QVERIFY(!f->statusBar()->isHidden());
        // Run from the command table, they do the same.
        f->ExecuteCommande(CMainFrame::ID_VIEW_TOOLBAR);
        QVERIFY(f->BarreOutils()->isHidden());
        QVERIFY(!outils->isChecked());
        f->ExecuteCommande(CMainFrame::ID_VIEW_STATUS_BAR);
        QVERIFY(f->statusBar()->isHidden());
        QVERIFY(!etat->isChecked());
        // Running each command a second time brings both bars back, with their checks.
        f->ExecuteCommande(CMainFrame::ID_VIEW_TOOLBAR);
        f->ExecuteCommande(CMainFrame::ID_VIEW_STATUS_BAR);
        QVERIFY(!f->BarreOutils()->isHidden() && outils->isChecked());
        QVERIFY(!f->statusBar()->isHidden() && etat->isChecked());

        // Shift+F1 and its button: the "What's This?" pointer.
        QTest::keyClick(f->Vue()->Arbre(), Qt::Key_F1, Qt::ShiftModifier);
        QVERIFY(QWhatsThis::inWhatsThisMode());
        // The mode is left at once, so the checks and clicks that follow run normally.
        QWhatsThis::leaveWhatsThisMode();
        // The pointer shows these texts, so each main widget of the view must carry one.
        QVERIFY(!f->Vue()->Arbre()->whatsThis().isEmpty());
        QVERIFY(!f->Vue()->m_RadioType->whatsThis().isEmpty());
        QVERIFY(!f->Vue()->m_RadioAnnee->whatsThis().isEmpty());
        QVERIFY(!f->Vue()->Feuille()->whatsThis().isEmpty());

        // Nothing run so far opens a dialog: the bars, What's This and (next) Quit are handled by
        // the frame itself.
        QVERIFY(p.appels.isEmpty());
        // Turned off around Quit so closing the frame, the last window, does not end the
        // application under the remaining tests. The saved value is then put back.
        const bool quitte = qApp->quitOnLastWindowClosed();
        qApp->setQuitOnLastWindowClosed(false);
        ArticleMenu(f->menuBar(), {"&Fichier"}, "&Quitter")->trigger();
        qApp->setQuitOnLastWindowClosed(quitte);
        QVERIFY(!f->isVisible());
        // Quitting a cellar with nothing changed asks no question.
        QVERIFY(p.repondeur.boites.isEmpty()); // nothing asks to save
    }

    void touches_data()
    {
        // clang-format off
        QTest::addColumn<QKeySequence>("touche");
        QTest::addColumn<QString>("dialogue");
        QTest::addColumn<QVariant>("mode");
        QTest::newRow("Ctrl+C ajoute un cru") << QKeySequence("Ctrl+C") << "CDAjout" << QVariant::fromValue(CDAjout::Mode::Cru);
        QTest::newRow("Ctrl+P imprime") << QKeySequence("Ctrl+P") << "Impression" << QVariant();
        QTest::newRow("F1 aide") << QKeySequence(Qt::Key_F1) << "CFenetreAide" << QVariant();
        // clang-format on
    }
    // Each key is sent to the tree with focus. It reaches the frame's shortcuts only because
    // Programme made the frame the active window.
    void touches()
    {
        QFETCH(QKeySequence, touche);
        QFETCH(QString, dialogue);
        QFETCH(QVariant, mode);
        Programme p;
        QTreeWidget* arbre = p.Frame()->Vue()->Arbre();
        arbre->setFocus();
        QTest::keySequence(arbre, touche);
        QCOMPARE(p.appels.size(), 1);
        QCOMPARE(p.appels[0].nom, dialogue);
        QCOMPARE(p.appels[0].mode, mode);
    }

    void ctrlCCopieDansUnChamp()
    {
        Programme p;
        // A line edit placed on page 1 of the view. It belongs to that page, so it is deleted
        // along with the frame.
        auto* champ = new QLineEdit("Château Margaux", p.Frame()->Vue()->Page(1));
        champ->show();
        champ->setFocus();
        champ->selectAll();
        // The clipboard is cleared first, so the comparison below proves this key press did the
        // copying.
        QApplication::clipboard()->clear();
        // In a text field Ctrl+C must copy and open nothing, even though the same keys add a
        // growth elsewhere.
        QTest::keySequence(champ, QKeySequence("Ctrl+C"));
        QCOMPARE(QApplication::clipboard()->text(), QString("Château Margaux"));
        QVERIFY(p.appels.isEmpty());
        // Back in the tree, Ctrl+C adds a growth again.
        p.Frame()->Vue()->Arbre()->setFocus();
        // Focus back in the tree, the same keys again reach the frame's command.
        QTest::keySequence(p.Frame()->Vue()->Arbre(), QKeySequence("Ctrl+C"));
        QCOMPARE(p.appels.size(), 1);
        QCOMPARE(p.appels[0].nom, QString("CDAjout"));
    }

    // Uses its own Appli and no Programme, so at start no recorder is installed and each command
    // shows its real enabled state.
    void dialoguesManquantsDesactives()
    {
        Fixture::Appli appli;
        Fixture::Repondeur repondeur;
        QVERIFY(appli.Demarre());
        CMainFrame* f = appli.Frame();
        // The frame's own dialogs are there.
        for (const char* nom : {"CDOption", "CAboutDlg", "QPageSetupDialog", "CFenetreAide"})
            QVERIFY2(CMainFrame::DialogueDisponible(nom), nom);
        // An unknown name must not be reported as available.
        QVERIFY(!CMainFrame::DialogueDisponible("Inconnu"));
        // These commands must be enabled without a recorder, whichever dialogs are part of the
        // program.
        for (int id : {32771, 57664, 57606, 57667, 57670, 57665, 57669, 59392, 59393})
            QVERIFY2(f->Action(id)->isEnabled(), qPrintable(QString::number(id)));

        // Any other command is enabled exactly when what it opens is part of
        // the program.
        QHash<int, bool> actives;
        // A snapshot of each command's enabled state before any recorder, keyed by the id in the
        // action's data. Two actions with the same id would collapse into one entry.
        for (QAction* a : f->actions())
            actives.insert(a->data().toInt(), a->isEnabled());
        // At least 31 distinct ids, so a frame that lost most of its actions cannot pass the loop
        // below.
        QVERIFY(actives.size() >= 31);
        QList<AppelDialogue> appels;
        // With a recorder installed, each command reports the dialog it would open, even one that
        // is not part of the program.
        f->FixeEnregistreur([&](const AppelDialogue& a) { appels << a; });
        for (auto it = actives.cbegin(); it != actives.cend(); ++it) {
            // Quit is skipped because it would close the frame under the rest of the loop.
            if (it.key() == CMainFrame::ID_APP_EXIT)
                continue;
            appels.clear();
            // A file is queued before each command, so import and export get past their file
            // request to their dialog. Answers that a command does not use stay queued for the
            // next one.
            repondeur.fichiers.enqueue("/tmp/echange.txt");
            f->ExecuteCommande(it.key());
            // A command that records no call opens no dialog, so its enabled state is not tied to
            // one.
            if (appels.isEmpty())
                continue; // the frame's own commands (bars, quit, What's This)
            // Enabled without the recorder exactly when the dialog it reaches is available. The
            // failure message names the id.
            QVERIFY2(it.value() == CMainFrame::DialogueDisponible(appels[0].nom),
                     qPrintable(QString::number(it.key())));
        }
        // One of the commands run above may have entered What's This mode.
        if (QWhatsThis::inWhatsThisMode())
            QWhatsThis::leaveWhatsThisMode();
        // The recorder gone, the missing dialogs' commands are disabled again,
        // and with them a sub-menu that holds nothing else.
        f->FixeEnregistreur({});
        for (auto it = actives.cbegin(); it != actives.cend(); ++it)
            QCOMPARE(f->Action(it.key())->isEnabled(), it.value());
        const bool echange = CMainFrame::DialogueDisponible("CDChoixImport");
        for (const char* sousMenu : {"E&xporter", "I&mporter"}) {
            // The sub-menus are found by object names equal to their titles. Each menu action is
            // enabled only when the exchange dialog exists.
            auto* menu = f->findChild<QMenu*>(sousMenu);
            QVERIFY(menu);
            QCOMPARE(menu->menuAction()->isEnabled(), echange);
        }
    }

    void ouvreLesVraisDialogues_data()
    {
        // clang-format off
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("titre");
        QTest::newRow("options") << 32771 << "CDOption" << "Configuration des options";
        QTest::newRow("à propos") << 57664 << "CAboutDlg" << "A propos de Tonnelix";
        QTest::newRow("mise en page") << 57606 << "QPageSetupDialog" << "Configuration de l'impression";
        // The racks seen from the frame: no purchase sought, nothing to save.
        QTest::newRow("visualisation des rangements") << 32802 << "CDRayonnage" << "Rangement de la cave en VISUALISATION";
        QTest::newRow("mise à jour du rangement") << 32806 << "CDMajRange" << "MAJ Manuel du rangement de votre cave";
        // clang-format on
    }
    // Runs the command with no recorder, so the real dialog opens. The hook inspects it and closes
    // it.
    void ouvreLesVraisDialogues()
    {
        QFETCH(int, id);
        QFETCH(QString, classe);
        QFETCH(QString, titre);
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        QString vu, legende;
        QWidget* parent = reinterpret_cast<QWidget*>(1);
        // Called with each dialog as it is shown. It records the class name, title and parent,
        // takes a capture, then rejects the dialog so its modal run ends and ExecuteCommande
        // returns.
        Fixture::QuandDialogue([&](QWidget* w) {
            vu = QString::fromLatin1(w->metaObject()->className());
            legende = w->windowTitle();
            parent = w->parentWidget();
            Fixture::Capture(w, "cadre-" + classe);
            static_cast<QDialog*>(w)->reject();
            return true;
        });
        // By the time this returns, the hook has already run and been answered.
        appli.Frame()->ExecuteCommande(id);
        QCOMPARE(vu, classe);
        QCOMPARE(legende, titre);
        QCOMPARE(parent, appli.Frame()); // owned by the frame
    }

    // The status-bar prompt and the tooltip each command must carry. An empty tooltip means the
    // tooltip is not checked for that row.
    void invites_data()
    {
        // clang-format off
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("invite");
        QTest::addColumn<QString>("bulle");
        QTest::newRow("cru") << 32776 << "Ajouter un cru" << "Ajoute un cru";
        QTest::newRow("import") << 32777 << "Inportation d'un fichier Tonnelix venant d'un PocketPC"
                                << "Importation d'un PocketPC";
        QTest::newRow("export") << 32787 << "Ex&portation d'un fichier Tonnelix PC ver un fichier PocketPC"
                                << "Exportation vers PocketPC";
        QTest::newRow("domaine") << 32818 << "Supprimer un domaine" << "Supprimer un domaine";
        QTest::newRow("options") << 32771 << "Configuration des options générales" << "";
        // Both "wines to drink" commands prompt for what they do, not with
        // the message texts that share their ids.
        QTest::newRow("vins à boire (barre)") << 32800 << "Liste des vins arrivés en fin de garde" << "Vins à boire";
        QTest::newRow("vins à boire") << 32813 << "Liste des vins arrivés en fin de garde" << "Vins à boire";
        QTest::newRow("ajout vin") << 32831 << "Créer un nouveau type de vin" << "Ajoute un vin";
        QTest::newRow("modif vin") << 32832 << "Modifier un type de vin" << "Modifier un vin";
        // clang-format on
    }
    void invites()
    {
        QFETCH(int, id);
        QFETCH(QString, invite);
        QFETCH(QString, bulle);
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        QAction* a = appli.Frame()->Action(id);
        QCOMPARE(a->statusTip(), invite);
        // Options is checked for its prompt only.
        if (!bulle.isEmpty())
            QCOMPARE(a->toolTip(), bulle);
    }

    void inviteDansLaBarreEtatMenuOuvert()
    {
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        CMainFrame* f = appli.Frame();
        // Found directly because ArticleMenu returns leaf items, not sub-menus.
        QMenu* menu = nullptr;
        for (QAction* a : f->menuBar()->actions())
            if (a->text() == "&Fichier")
                menu = a->menu();
        QVERIFY(menu);
        // Before the menu opens, the date pane is shown.
        QVERIFY(f->Pane(CMainFrame::IndexDate)->isVisible());
        // Makes the File title the bar's active item, which opens its menu. QTRY waits because the
        // popup appears asynchronously.
        f->menuBar()->setActiveAction(menu->menuAction());
        QTRY_VERIFY(menu->isVisible());
        // The prompt pane spans the whole bar while the menus are open.
        for (int i = 1; i <= CMainFrame::IndexHeure; ++i)
            QVERIFY(f->Pane(i)->isHidden());
        // Hovering an item puts its prompt in the status bar, here the options prompt.
        menu->setActiveAction(f->Action(32771));
        QCOMPARE(f->statusBar()->currentMessage(), QString("Configuration des options générales"));
        Fixture::Capture(f, "cadre-menu-ouvert");
        menu->hide();
        // Once the menu closes, the panes come back. QTRY waits for the frame to react to the menu
        // hiding.
        QTRY_VERIFY(f->Pane(CMainFrame::IndexDate)->isVisible());
        for (int i = 1; i <= CMainFrame::IndexHeure; ++i)
            QVERIFY(!f->Pane(i)->isHidden());
        // The prompt is cleared, so nothing from the menu stays in the bar.
        QVERIFY(f->statusBar()->currentMessage().isEmpty());
    }

    // Maximised at start; shown normal, the frame with its window frame
    // lies whole in the free area of the screen, its title bar on screen,
    // and fills most of it. Checked in each direction in which the screen
    // holds the frame at its minimum size (the tests' screen is 800x800).
    void tailleNormale()
    {
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        CMainFrame* f = appli.Frame();
        // The frame starts maximised.
        QVERIFY(f->windowState() & Qt::WindowMaximized);
        QVERIFY(QTest::qWaitForWindowExposed(f));
        const QRect dispo = f->screen()->availableGeometry();
        // The minimum size including window decorations: the size hint plus the difference between
        // frame and client sizes. For example, a 640x480 hint with decorations of 0x30 gives
        // 640x510.
        const QSize minimum = f->minimumSizeHint() + (f->frameGeometry().size() - f->size());
        const bool hauteur = minimum.height() <= dispo.height();
        const bool largeur = minimum.width() <= dispo.width();
        // At least one direction must hold the minimum frame, or the checks below would test
        // nothing.
        QVERIFY(hauteur || largeur);
        // Shown normal once the platform has moved it from its maximised place.
        const QRect maximise = f->geometry();
        f->showNormal();
        // Waits until the platform has actually moved the frame off its maximised rectangle before
        // reading its place.
        QTRY_VERIFY(f->geometry() != maximise);
        const QRect r = f->frameGeometry();
        // The place seen and the free area, printed on failure.
        const QByteArray vu = QStringLiteral("%1,%2 %3x%4 dans %5x%6")
                                  .arg(r.x())
                                  .arg(r.y())
                                  .arg(r.width())
                                  .arg(r.height())
                                  .arg(dispo.width())
                                  .arg(dispo.height())
                                  .toUtf8();
        if (hauteur) {
            QVERIFY2(r.top() >= dispo.top() && r.bottom() <= dispo.bottom(), vu);
            // At least nine tenths of the free height, with integer division: on the 800-pixel
            // test screen that is 720.
            QVERIFY2(r.height() >= dispo.height() * 9 / 10, vu);
        }
        if (largeur) {
            QVERIFY2(r.left() >= dispo.left() && r.right() <= dispo.right(), vu);
            QVERIFY2(r.width() >= dispo.width() * 9 / 10, vu);
        }
        QVERIFY(!(f->windowState() & Qt::WindowMaximized));
    }

    // Shown normal again after being maximised, the frame is put whole on
    // the screen where its normal place lies across an edge (a window
    // manager that places the frame where the window was asked for, or a
    // frame larger than the one the program allowed for), and keeps its
    // size where the screen holds it.
    void normalRentreDansLEcran_data()
    {
        QTest::addColumn<QPoint>("decalage"); // of the normal place from the free area's top left
        // A negative value makes the normal size larger than the free area: 800 - (-60) gives 860
        // in each direction.
        QTest::addColumn<QSize>("manque");    // the normal size: the free area less this
        // clang-format off
        QTest::newRow("en bas à droite") << QPoint(60, 80) << QSize(100, 100);
        QTest::newRow("en haut à gauche") << QPoint(-50, -30) << QSize(100, 100);
        QTest::newRow("plus grand que l'écran") << QPoint(0, 20) << QSize(-60, -60);
        // clang-format on
    }
    void normalRentreDansLEcran()
    {
        QFETCH(QPoint, decalage);
        QFETCH(QSize, manque);
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        CMainFrame* f = appli.Frame();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        const QRect dispo = f->screen()->availableGeometry();
        f->showNormal();
        QTRY_VERIFY(!(f->windowState() & Qt::WindowMaximized));
        // Raised to the frame's minimum, so the frame can actually take the size. For example,
        // 800x800 less 100x100 gives 700x700 unless the minimum is larger.
        const QSize taille = (dispo.size() - manque).expandedTo(f->minimumSize());
        f->setGeometry(QRect(dispo.topLeft() + decalage, taille));
        // Waits for the window system to apply the asked size before maximising.
        QTRY_COMPARE(f->geometry().size(), taille);
        // Maximising and restoring makes the frame recompute its normal place, which must now be
        // pulled onto the screen.
        f->showMaximized();
        QTRY_VERIFY(f->windowState() & Qt::WindowMaximized);
        f->showNormal();
        const auto vu = [f] {
            const QRect r = f->frameGeometry();
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toUtf8();
        };
        // Whole in each direction in which the screen holds the frame at its
        // minimum size (the tests' screen is 800x800), else from the edge.
        const QSize cadre = f->frameGeometry().size() - f->size();
        const QSize minimum = f->minimumSize() + cadre;
        const auto place = [&] {
            const QRect r = f->frameGeometry();
            // When the minimum frame fits across the free area, the frame must lie whole inside
            // it. Otherwise it must start at the left edge, so its title bar stays reachable.
            const bool largeur = minimum.width() <= dispo.width()
                ? r.left() >= dispo.left() && r.right() <= dispo.right()
                : r.left() == dispo.left();
            // The same rule vertically: inside the free area, or starting at its top edge when the
            // screen is too short.
            const bool hauteur = minimum.height() <= dispo.height()
                ? r.top() >= dispo.top() && r.bottom() <= dispo.bottom()
                : r.top() == dispo.top();
            return largeur && hauteur;
        };
        QTRY_VERIFY2(place(), vu());
        QVERIFY(!(f->windowState() & Qt::WindowMaximized));
        // The asked size is clamped to the free area less decorations, then raised to the minimum.
        // For example, 860x860 with decorations of 0x30 on 800x800 becomes 800x770, while 700x700
        // is kept as asked.
        QCOMPARE(f->size(), taille.boundedTo(dispo.size() - cadre).expandedTo(f->minimumSize()));
    }

    void barreDOutils()
    {
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        CMainFrame* f = appli.Frame();
        // The toolbar's commands in order, with 0 where a separator stands. Both order and
        // grouping are compared.
        const QList<int> attendus{57607, 0,     32831, 32776, 32780, 32815, 32817, 0,    32832,
                                  228,   229,   32816, 32818, 0,     32777, 32787, 0,    32800,
                                  0,     32802, 32806, 0,     32808, 0,     57664, 57669};
        QList<int> vus;
        for (QAction* a : f->BarreOutils()->actions()) {
            // Separators are recorded as 0 and skipped, so only real buttons must have an icon, a
            // tooltip and text.
            vus << (a->isSeparator() ? 0 : a->data().toInt());
            if (a->isSeparator())
                continue;
            QVERIFY(!a->icon().isNull());
            QVERIFY2(!a->toolTip().isEmpty(), qPrintable(QString::number(a->data().toInt())));
            // Picture-only buttons are named for screen readers by their text.
            auto* bouton = qobject_cast<QToolButton*>(f->BarreOutils()->widgetForAction(a));
            QVERIFY(bouton);
            QVERIFY(!bouton->text().isEmpty());
        }
        QCOMPARE(vus, attendus);
        // The banner with its picture, in the same row.
        auto* bandeau = f->BarreDialogue()->findChild<QLabel*>("186");
        QVERIFY(bandeau);
        // Compared in device-independent pixels, so the check holds at any device pixel ratio.
        QCOMPARE(bandeau->pixmap().deviceIndependentSize().toSize(), QSize(150, 14));
        QCOMPARE(f->toolBarArea(f->BarreDialogue()), Qt::TopToolBarArea);
        // Same area and no break before it, so the banner shares the row with the main toolbar.
        QVERIFY(!f->toolBarBreak(f->BarreDialogue()));
        QCOMPARE(f->windowTitle(), QString("Cave - Tonnelix"));
        QVERIFY(f->windowState() & Qt::WindowMaximized);
        Fixture::Capture(f, "cadre");
    }

    void texteDeLHorloge_data()
    {
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("heure");
        // The date text is day name, two-digit day, month name and year, ending with a space. The
        // time uses 24-hour two-digit fields.
        QTest::newRow("mercredi") << QDateTime(QDate(2007, 3, 7), QTime(14, 5, 9)) << "mercredi, 07, mars 2007 "
                                  << "14:05:09";
        // Midnight is written 00:00:00, not 24:00:00 or 12:00:00.
        QTest::newRow("minuit") << QDateTime(QDate(2006, 12, 31), QTime(0, 0, 0)) << "dimanche, 31, décembre 2006 "
                                << "00:00:00";
        QTest::newRow("jeudi") << QDateTime(QDate(2009, 1, 1), QTime(23, 59, 59)) << "jeudi, 01, janvier 2009 "
                               << "23:59:59";
    }
    void texteDeLHorloge()
    {
        QFETCH(QDateTime, instant);
        QFETCH(QString, date);
        QFETCH(QString, heure);
        // French names whatever the user's language.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(CMainFrame::TexteDate(instant), date);
        QCOMPARE(CMainFrame::TexteHeure(instant), heure);
    }

    void horlogeDeLaBarreEtat()
    {
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        CMainFrame* f = appli.Frame();
        // Ticks every second and runs from the start.
        QCOMPARE(f->Horloge()->interval(), 1000);
        QVERIFY(f->Horloge()->isActive());
        QLabel* date = f->Pane(CMainFrame::IndexDate);
        QLabel* heure = f->Pane(CMainFrame::IndexHeure);
        QCOMPARE(f->statusBar()->findChildren<QLabel*>().indexOf(date) >= 0, true);

        // Fixes the time the clock reads, so the panes show a known text.
        Fixture::HorlogeFixee horloge(QDateTime(QDate(2007, 3, 7), QTime(14, 5, 9)));
        // Waits up to 2.5 s, more than two 1000 ms ticks, for the next tick to show the fixed
        // time.
        QTRY_COMPARE_WITH_TIMEOUT(heure->text(), QString("14:05:09"), 2500);
        QCOMPARE(date->text(), QString("mercredi, 07, mars 2007 "));
        // Lets the layout apply the new text before the width is taken.
        QApplication::processEvents();
        const int large = date->width();
        // The next second, and a shorter day name: the pane shrinks.
        horloge.Fixe(QDateTime(QDate(2007, 3, 8), QTime(14, 5, 10)));
        QTRY_COMPARE_WITH_TIMEOUT(heure->text(), QString("14:05:10"), 2500);
        QCOMPARE(date->text(), QString("jeudi, 08, mars 2007 "));
        QTRY_VERIFY(date->width() < large);
        // However much it shrinks, the pane never cuts off its own text.
        QVERIFY(date->width() >= date->fontMetrics().horizontalAdvance(date->text()));
    }

    void indicateursDeVerrouillage_data()
    {
        QTest::addColumn<bool>("maj");
        QTest::addColumn<bool>("num");
        QTest::addColumn<bool>("defil");
        QTest::newRow("aucun") << false << false << false;
        QTest::newRow("majuscules") << true << false << false;
        QTest::newRow("tous") << true << true << true;
        QTest::newRow("numérique et défilement") << false << true << true;
    }
    void indicateursDeVerrouillage()
    {
        QFETCH(bool, maj);
        QFETCH(bool, num);
        QFETCH(bool, defil);
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        CMainFrame* f = appli.Frame();
        // The caps pane's width before any forced state, to compare afterwards.
        const int largeur = f->Pane(1)->minimumWidth();
        // Captures the three flags by value, so the source returns this row's states on every
        // read.
        CMainFrame::FixeSourceVerrous([=] { return EtatVerrous{maj, num, defil}; });
        // Refreshes the panes now, instead of waiting for the next tick.
        f->MajHorloge();
        // Panes 1 to 3 hold caps, num and scroll in that order, and are blank when unlit.
        QCOMPARE(f->Pane(1)->text(), maj ? QString("MAJ") : QString());
        QCOMPARE(f->Pane(2)->text(), num ? QString("NUM") : QString());
        QCOMPARE(f->Pane(3)->text(), defil ? QString("DEFIL") : QString());
        // Lit or not, an indicator keeps its place.
        QCOMPARE(f->Pane(1)->minimumWidth(), largeur);
        // The reserved width fits the indicator's text, so lighting it does not move the panes
        // after it.
        QVERIFY(largeur >= f->Pane(1)->fontMetrics().horizontalAdvance("MAJ"));
    }

    void fenetreDAide()
    {
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        CFenetreAide* aide = appli.Frame()->MontreAide();
        QVERIFY(aide->isVisible());
        QCOMPARE(aide->windowTitle(), QString("Aide de Tonnelix"));
        // A second request returns the same window and shows it again, rather than creating
        // another.
        QCOMPARE(appli.Frame()->MontreAide(), aide); // one window, shown again
        QStringList rubriques;
        for (int i = 0; i < aide->Sommaire()->count(); ++i)
            rubriques << aide->Sommaire()->item(i)->text();
        // On failure the message lists every topic found.
        QVERIFY2(rubriques.size() >= 10, qPrintable(rubriques.join(" | ")));
        QCOMPARE(rubriques.first(), QString("Guide de Tonnelix"));
        for (const char* r : {"La fenêtre principale", "Échange avec le PocketPC", "Raccourcis clavier"})
            QVERIFY2(rubriques.contains(QString::fromUtf8(r)), r);
        QVERIFY(aide->Texte()->toPlainText().contains("Ctrl+C"));

        // A line of the contents brings its topic to the top.
        aide->resize(700, 400);
        QApplication::processEvents();
        QScrollBar* defilement = aide->Texte()->verticalScrollBar();
        const int avant = defilement->value();
        // Selecting a row puts the text cursor on the topic's heading and scrolls there. A missing
        // title gives index -1, and the heading check below then fails.
        aide->Sommaire()->setCurrentRow(rubriques.indexOf("Ranger les bouteilles"));
        const QTextBlock titre = aide->Texte()->textCursor().block();
        QCOMPARE(titre.text(), QString("Ranger les bouteilles"));
        const int haut = int(aide->Texte()->document()->documentLayout()->blockBoundingRect(titre).top());
        // The view must move by more than 100 pixels, so a selection that leaves the view where it
        // was fails.
        QVERIFY(haut > avant + 100);
        // The heading goes to the top unless it lies on the last page, where the value stops at
        // the maximum. For example, a heading at 1500 with a maximum of 1200 gives 1200.
        QCOMPARE(defilement->value(), qMin(haut, defilement->maximum()));
        Fixture::Capture(aide, "cadre-aide");

        // Escape closes it.
        aide->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(aide));
        QTest::keyClick(aide->Sommaire(), Qt::Key_Escape);
        QVERIFY(!aide->isVisible());
    }

    // What a screen reader says of the status bar's panes and of the tree.
    void nomsPourLesLecteursDEcran()
    {
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        CMainFrame* f = appli.Frame();
        const QStringList panes{"Majuscules", "Verrouillage numérique", "Arrêt défilement", "Date", "Heure"};
        // Panes 1 to 5 are caps, num, scroll, date and time, in that order. Each name is fixed,
        // and each description is the pane's current text, so an unlit indicator has an empty
        // description.
        for (int i = 1; i <= 5; ++i) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(f->Pane(i));
            QVERIFY(a);
            QCOMPARE(a->text(QAccessible::Name), panes[i - 1]);
            QCOMPARE(a->text(QAccessible::Description), f->Pane(i)->text());
        }
        // The time pane is never empty, so at least one description carries text.
        QVERIFY(!f->Pane(5)->text().isEmpty());
        QAccessibleInterface* arbre = QAccessible::queryAccessibleInterface(f->Vue()->Arbre());
        // The tree is exposed as a one-column table whose name and column heading are both the
        // cellar's contents.
        QVERIFY(arbre && arbre->tableInterface());
        QCOMPARE(arbre->text(QAccessible::Name), QString("Contenu de la cave"));
        QCOMPARE(arbre->tableInterface()->columnCount(), 1);
        QCOMPARE(arbre->tableInterface()->columnDescription(0), QString("Contenu de la cave"));
    }

    // The guide tells what the program does: a topic whose command is still
    // greyed out says it is not available yet, and only such a topic.
    void guideSelonLesCommandes_data()
    {
        QTest::addColumn<QString>("rubrique");
        QTest::addColumn<int>("commande");
        using F = CMainFrame;
        QTest::newRow("rangement") << "Ranger les bouteilles" << int(F::ID_RANGEMENT_MAJ);
        QTest::newRow("options") << "Options générales" << int(F::ID_FICHIER_OPTIONS);
        QTest::newRow("listes") << "Les vins, crus, appellations, plats et domaines" << int(F::ID_AJOUTER_CRU);
        QTest::newRow("recherche") << "Rechercher un vin, les vins à boire" << int(F::ID_OUTILS_RECHERCHER);
        QTest::newRow("échange") << "Échange avec le PocketPC" << int(F::ID_FICHIER_EXPORTER);
        QTest::newRow("impression") << "Imprimer" << int(F::ID_FILE_PRINT);
        QTest::newRow("sauvegarde") << "Sauvegarde et restauration" << int(F::ID_OUTILS_SAUVEGARDE);
    }
    void guideSelonLesCommandes()
    {
        QFETCH(QString, rubrique);
        QFETCH(int, commande);
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        CFenetreAide* aide = appli.Frame()->MontreAide();
        // The topic's text: from its title to the next one.
        QString texte;
        bool dedans = false;
        for (QTextBlock b = aide->Texte()->document()->begin(); b.isValid(); b = b.next()) {
            // A positive heading level marks a title block. The first title after the topic ends
            // the search.
            if (b.blockFormat().headingLevel() > 0) {
                if (dedans)
                    break;
                // Titles are compared trimmed, so stray spaces around a heading do not hide the
                // topic.
                dedans = b.text().trimmed() == rubrique;
                continue;
            }
            if (dedans)
                texte += b.text() + '\n';
        }
        // An empty text means either the topic was not found or it has no body; both fail.
        QVERIFY2(!texte.isEmpty(), qPrintable(rubrique));
        QVERIFY(appli.Frame()->Action(commande));
        // The guide says "pas encore disponible" exactly when the command is disabled. A topic
        // that wrongly warns, or a disabled command without the warning, fails.
        QCOMPARE(texte.contains("pas encore disponible"), !appli.Frame()->Action(commande)->isEnabled());
    }
};

TONNELIX_TEST(TestCadre)
#include "tst_cadre.moc"
