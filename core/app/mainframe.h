#pragma once

#include <QDateTime>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>

class CFenetreAide;
class CTonnelixView;
class QLabel;
class QMenu;
class QPrinter;
class QShortcut;
class QTimer;
class QToolBar;

// What a command asks for: a dialog (or a routine) by its class name, its
// mode, and for the handheld exchange the file chosen first.
struct AppelDialogue {
    QString nom;
    QVariant mode;
    QString fichier;
    bool operator==(const AppelDialogue&) const = default;
};

// The state of the keyboard's lock keys, shown by the status bar.
struct EtatVerrous {
    bool majuscules = false;
    bool numerique = false;
    bool defilement = false;
};

// The program's main window around the form view: the menu bar, the toolbar
// and the title banner, the status bar with its date and time panes. Every
// menu item, toolbar button and key of the frame runs its command through
// one table (command id -> what it does).
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // Command ids of the frame (menus, toolbar, keys).
    enum IdCommande {
        ID_FICHIER_OPTIONS = 32771,
        ID_AJOUTER_CRU = 32776,
        ID_FICHIER_IMPORTER = 32777,
        ID_AJOUTER_APPELLATION = 32780,
        ID_FICHIER_EXPORTER = 32787,
        ID_VINS_A_BOIRE_BARRE = 32800,
        ID_RANGEMENT_VISUALISATION = 32802,
        ID_RANGEMENT_MAJ = 32806,
        ID_OUTILS_RECHERCHER = 32808,
        ID_OUTILS_SAUVEGARDE = 32811,
        ID_OUTILS_RESTAURATION = 32812,
        ID_OUTILS_VINS_A_BOIRE = 32813,
        ID_AJOUTER_PLATS = 32815,
        ID_MODIFIER_PLAT = 32816,
        ID_AJOUTER_DOMAINES = 32817,
        ID_MODIFIER_DOMAINE = 32818,
        ID_AJOUTER_VIN = 32831,
        ID_MODIFIER_VIN = 32832,
        ID_MODIFIER_CRU = 228,
        ID_MODIFIER_APPELLATION = 229,
        ID_FILE_PRINT_SETUP = 57606,
        ID_FILE_PRINT = 57607,
        ID_FILE_PRINT_PREVIEW = 57609,
        ID_APP_ABOUT = 57664,
        ID_APP_EXIT = 57665,
        ID_HELP_INDEX = 57667,
        ID_CONTEXT_HELP = 57669,
        ID_HELP = 57670,
        ID_DEFAULT_HELP = 57671,
        ID_VIEW_TOOLBAR = 59392,
        ID_VIEW_STATUS_BAR = 59393,
    };
    // Places of the clock panes in the status bar (after the message pane
    // and the three lock indicators).
    enum { IndexDate = 4, IndexHeure = 5 };

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;
    CTonnelixView* Vue() const { return m_vue; }

    // The frame's bars, the clock and the splash; false when a bar cannot be
    // made.
    bool OnCreate();

    // Runs a command as its menu item, toolbar button or key does.
    void ExecuteCommande(int id);
    // The action of a command id (menu item and toolbar button share it).
    QAction* Action(int id) const { return m_actions.value(id); }
    // True when the dialog or routine of that name is part of the program;
    // the commands of the others stay disabled.
    static bool DialogueDisponible(const QString& nom);
    // Opens what a command asks for (built on the stack, no parent, modal,
    // result ignored), or hands the call to the recorder.
    void OuvreDialogue(const AppelDialogue& appel);
    // Tests: every call of OuvreDialogue goes to f instead, and every command
    // is enabled; an empty f goes back to the dialogs.
    void FixeEnregistreur(std::function<void(const AppelDialogue&)> f);

    // The help window with the user's guide (made on first use).
    CFenetreAide* MontreAide();
    // The printer of the page set-up and of the printing.
    QPrinter* Imprimante();

    // Texts of the date and time panes for an instant, with French names
    // whatever the system's language.
    static QString TexteDate(const QDateTime& instant);
    static QString TexteHeure(const QDateTime& instant);
    // One tick of the status-bar clock (the timer calls it every second).
    void MajHorloge();
    QLabel* Pane(int index) const { return m_panes.value(index); }
    QTimer* Horloge() const { return m_horloge; }

    QToolBar* BarreOutils() const { return m_wndToolBar; }
    QToolBar* BarreDialogue() const { return m_wndDlgBar; }
    // The title banner of the dialog bar, drawn by the program.
    static QPixmap DessineBandeau();

    // Tests: where the lock indicators take the keyboard's state from.
    static void FixeSourceVerrous(std::function<EtatVerrous()> source);

protected:
    // Shown normal again after being maximised, the frame is put whole on
    // the screen once the window manager has placed it with its real frame.
    void changeEvent(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void creeActions();
    void creeMenus();
    void creeBarres();
    void creeBarreEtat();
    void texteAideContextuelle();
    void majActivation();
    void importeExporte(bool exporter);
    void copieOuAjouteCru();
    void menuOuvert();
    void menuFerme();

    CTonnelixView* m_vue = nullptr;
    QToolBar* m_wndToolBar = nullptr;
    QToolBar* m_wndDlgBar = nullptr;
    QHash<int, QAction*> m_actions;
    QList<QMenu*> m_menus;
    QShortcut* m_ctrlC = nullptr;
    QList<QLabel*> m_panes; // index 0 stands for the message pane itself
    QTimer* m_horloge = nullptr;
    // Panes hidden while the menus are open (empty when nothing is saved).
    QList<QLabel*> m_panesCaches;
    std::function<void(const AppelDialogue&)> m_enregistreur;
    QPointer<CFenetreAide> m_aide;
    std::unique_ptr<QPrinter> m_imprimante;
    // Puts the frame whole on the screen once the moves and resizes of the
    // window manager's return to the normal state are over (inactive
    // otherwise).
    QTimer* m_rentre = nullptr;
};
