/*
 * Builds the program's main window and routes all of its commands. One command table drives
 * everything: creeActions makes one action per row, creeMenus and creeBarres place those same
 * actions by id, and ExecuteCommande dispatches a triggered action by its kind. Commands that open
 * a dialog name it, and OuvreDialogue either builds that dialog from the opener table or, when a
 * recorder is set, hands the call to the recorder instead. majActivation enables each action from
 * the same two sources. The status bar holds lock indicators and two clock panes refreshed every
 * second, hidden while menus are open, and a debounce timer re-places the frame after it leaves
 * the maximized state.
 */
#include "core/app/mainframe.h"

#include "cellar/daboire.h"
#include "cellar/dajout.h"
#include "cellar/dajoutvin.h"
#include "cellar/dchoiximport.h"
#include "cellar/ddomaines.h"
#include "cellar/dmodifvat.h"
#include "cellar/dplats.h"
#include "cellar/drecherche.h"
#include "cellar/racks/majrange.h"
#include "cellar/racks/rayonnage.h"
#include "core/app/aboutdlg.h"
#include "core/app/doption.h"
#include "core/app/fenetreaide.h"
#include "core/app/sauvegarde.h"
#include "core/app/splashwnd.h"
#include "core/app/tonnelixview.h"
#include "core/icones.h"
#include "core/services/boites.h"
#include "core/services/chaines.h"
#include "core/services/ecran.h"
#include "core/services/horloge.h"

#include <QAbstractSpinBox>
#include <algorithm>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QWhatsThis>
#include <QWindowStateChangeEvent>

namespace {

// What a command does.
enum class Genre {
    Dialogue,         // opens the dialog (or runs the routine) it names
    Importe,          // asks for the file to import, then the exchange dialog
    Exporte,          // asks for the file to export to, then the exchange dialog
    Quitte,           // closes the frame
    AideContextuelle, // the pointer becomes the "What's This?" question mark
    Bascule,          // shows or hides a bar: a checked item
};

// One row of the command table; id is the key TrouveCommande searches by and also becomes the
// action's data and object name in creeActions.
struct Commande {
    int id;
    Genre genre;
    QString dialogue; // what it opens (also for the exchange: the dialog after the file)
    QVariant mode;    // the mode given to the dialog; none when it takes none
};

// The command table: every command of the frame and what it does.
const QList<Commande>& Commandes()
{
    using F = CMainFrame;
    // Built once on first call. Rows with an empty dialogue name (exit, the two bars, context
    // help) are always enabled by majActivation; the others depend on an opener or a recorder.
    static const QList<Commande> t = {
        {F::ID_FICHIER_EXPORTER, Genre::Exporte, QStringLiteral("CDChoixImport"),
         QVariant::fromValue(CDChoixImport::Mode::Export)},
        {F::ID_FICHIER_IMPORTER, Genre::Importe, QStringLiteral("CDChoixImport"),
         QVariant::fromValue(CDChoixImport::Mode::Import)},
        {F::ID_FILE_PRINT, Genre::Dialogue, QStringLiteral("Impression"), {}},
        {F::ID_FILE_PRINT_PREVIEW, Genre::Dialogue, QStringLiteral("ApercuImpression"), {}},
        {F::ID_FILE_PRINT_SETUP, Genre::Dialogue, QStringLiteral("QPageSetupDialog"), {}},
        {F::ID_FICHIER_OPTIONS, Genre::Dialogue, QStringLiteral("CDOption"), {}},
        {F::ID_APP_EXIT, Genre::Quitte, {}, {}},
        {F::ID_AJOUTER_VIN, Genre::Dialogue, QStringLiteral("CDAjoutVin"),
         QVariant::fromValue(CDAjoutVin::Mode::Creation)},
        {F::ID_AJOUTER_CRU, Genre::Dialogue, QStringLiteral("CDAjout"), QVariant::fromValue(CDAjout::Mode::Cru)},
        {F::ID_AJOUTER_APPELLATION, Genre::Dialogue, QStringLiteral("CDAjout"),
         QVariant::fromValue(CDAjout::Mode::Appellation)},
        {F::ID_AJOUTER_PLATS, Genre::Dialogue, QStringLiteral("CDAjoutPlat"), {}},
        {F::ID_AJOUTER_DOMAINES, Genre::Dialogue, QStringLiteral("CDDomaines"),
         QVariant::fromValue(CDDomaines::Mode::Ajout)},
        {F::ID_MODIFIER_VIN, Genre::Dialogue, QStringLiteral("CDAjoutVin"),
         QVariant::fromValue(CDAjoutVin::Mode::Modification)},
        {F::ID_MODIFIER_CRU, Genre::Dialogue, QStringLiteral("CDModifVAT"), QVariant::fromValue(CDModifVAT::Mode::Cru)},
        {F::ID_MODIFIER_APPELLATION, Genre::Dialogue, QStringLiteral("CDModifVAT"),
         QVariant::fromValue(CDModifVAT::Mode::Appellation)},
        {F::ID_MODIFIER_PLAT, Genre::Dialogue, QStringLiteral("CDModifPlat"), {}},
        {F::ID_MODIFIER_DOMAINE, Genre::Dialogue, QStringLiteral("CDDomaines"),
         QVariant::fromValue(CDDomaines::Mode::Suppression)},
        {F::ID_RANGEMENT_MAJ, Genre::Dialogue, QStringLiteral("CDMajRange"), {}},
        // Purchase key 0 and bottle count 0 go with the empty mode.
        {F::ID_RANGEMENT_VISUALISATION, Genre::Dialogue, QStringLiteral("CDRayonnage"), QString()},
        {F::ID_OUTILS_RECHERCHER, Genre::Dialogue, QStringLiteral("CDRecherche"), {}},
        {F::ID_OUTILS_VINS_A_BOIRE, Genre::Dialogue, QStringLiteral("CDAboire"), {}},
        {F::ID_VINS_A_BOIRE_BARRE, Genre::Dialogue, QStringLiteral("CDAboire"), {}},
        {F::ID_OUTILS_SAUVEGARDE, Genre::Dialogue, QStringLiteral("SauvegardeBase"), {}},
        {F::ID_OUTILS_RESTAURATION, Genre::Dialogue, QStringLiteral("CDRestauration"), {}},
        {F::ID_VIEW_TOOLBAR, Genre::Bascule, {}, {}},
        {F::ID_VIEW_STATUS_BAR, Genre::Bascule, {}, {}},
        {F::ID_HELP_INDEX, Genre::Dialogue, QStringLiteral("CFenetreAide"), {}},
        {F::ID_HELP, Genre::Dialogue, QStringLiteral("CFenetreAide"), {}},
        {F::ID_DEFAULT_HELP, Genre::Dialogue, QStringLiteral("CFenetreAide"), {}},
        {F::ID_CONTEXT_HELP, Genre::AideContextuelle, {}, {}},
        {F::ID_APP_ABOUT, Genre::Dialogue, QStringLiteral("CAboutDlg"), {}},
    };
    return t;
}

// Linear search of the table; returns null for an id not in it. The pointer refers into the static
// list, so it stays valid for the whole run.
const Commande* TrouveCommande(int id)
{
    for (const Commande& c : Commandes())
        if (c.id == id)
            return &c;
    return nullptr;
}

// Where each dialog of the frame's commands is opened: built on the stack,
// owned by the frame, run modally, its result ignored.
using Ouvreur = void (*)(CMainFrame* frame, const AppelDialogue& appel);
// Keyed by the dialogue names of the command table. A name with an entry here enables its command
// in majActivation, and OuvreDialogue silently drops a name without one.
const QHash<QString, Ouvreur>& Ouvreurs()
{
    static const QHash<QString, Ouvreur> t = {
        {QStringLiteral("CDOption"),
         [](CMainFrame* f, const AppelDialogue&) {
             CDOption dlg(f);
             dlg.exec();
         }},
        {QStringLiteral("CAboutDlg"),
         [](CMainFrame* f, const AppelDialogue&) {
             CAboutDlg dlg(f);
             dlg.exec();
         }},
        {QStringLiteral("QPageSetupDialog"),
         [](CMainFrame* f, const AppelDialogue&) {
             // It edits the frame's single printer from Imprimante, so a later print or preview
             // uses the page chosen here.
             QPageSetupDialog dlg(f->Imprimante(), f);
             dlg.setWindowTitle(QStringLiteral("Configuration de l'impression"));
             dlg.exec();
         }},
        {QStringLiteral("CFenetreAide"), [](CMainFrame* f, const AppelDialogue&) { f->MontreAide(); }},
        {QStringLiteral("CDMajRange"),
         [](CMainFrame* f, const AppelDialogue&) {
             CDMajRange dlg(f);
             dlg.exec();
         }},
        {QStringLiteral("CDRayonnage"),
         [](CMainFrame* f, const AppelDialogue&) {
             // Key 0, ModeRangement::Aucun and count 0: the racks are opened with no purchase and
             // no bottles to place.
             CDRayonnage dlg(f, 0, ModeRangement::Aucun, 0);
             dlg.exec();
         }},
        {QStringLiteral("CDChoixImport"),
         [](CMainFrame* f, const AppelDialogue& appel) {
             // appel.fichier is the path chosen in importeExporte; the mode from the command table
             // tells import from export.
             CDChoixImport dlg(f, appel.fichier, appel.mode.value<CDChoixImport::Mode>());
             dlg.exec();
         }},
        {QStringLiteral("Impression"), [](CMainFrame* f, const AppelDialogue&) { f->Vue()->Imprime(f->Imprimante()); }},
        {QStringLiteral("ApercuImpression"),
         [](CMainFrame* f, const AppelDialogue&) { f->Vue()->ApercuImpression(f->Imprimante()); }},
        {QStringLiteral("SauvegardeBase"), [](CMainFrame*, const AppelDialogue&) { SauvegardeBase(); }},
        {QStringLiteral("CDRestauration"),
         [](CMainFrame* f, const AppelDialogue&) {
             CDRestauration dlg(f);
             dlg.exec();
         }},
        {QStringLiteral("CDRecherche"),
         [](CMainFrame* f, const AppelDialogue&) {
             CDRecherche dlg(f);
             dlg.exec();
         }},
        {QStringLiteral("CDAboire"),
         [](CMainFrame* f, const AppelDialogue&) {
             CDAboire dlg(f);
             dlg.exec();
         }},
        {QStringLiteral("CDAjoutVin"),
         [](CMainFrame* f, const AppelDialogue& appel) {
             // value<>() reads the mode stored in the command row; a call whose mode is empty
             // yields the enum's default-constructed value.
             CDAjoutVin dlg(f, appel.mode.value<CDAjoutVin::Mode>());
             dlg.exec();
         }},
        {QStringLiteral("CDAjout"),
         [](CMainFrame* f, const AppelDialogue& appel) {
             CDAjout dlg(f, appel.mode.value<CDAjout::Mode>());
             dlg.exec();
         }},
        {QStringLiteral("CDAjoutPlat"),
         [](CMainFrame* f, const AppelDialogue&) {
             CDAjoutPlat dlg(f);
             dlg.exec();
         }},
        {QStringLiteral("CDDomaines"),
         [](CMainFrame* f, const AppelDialogue& appel) {
             CDDomaines dlg(f, appel.mode.value<CDDomaines::Mode>());
             dlg.exec();
         }},
        {QStringLiteral("CDModifVAT"),
         [](CMainFrame* f, const AppelDialogue& appel) {
             CDModifVAT dlg(f, appel.mode.value<CDModifVAT::Mode>());
             dlg.exec();
         }},
        {QStringLiteral("CDModifPlat"),
         [](CMainFrame* f, const AppelDialogue&) {
             CDModifPlat dlg(f);
             dlg.exec();
         }},
    };
    return t;
}

// The menu bar: menus, their items (id 0 = separator), and the sub-menu an
// item sits in, when it has one.
struct Article {
    int id;
    const char* texte;
    // Null puts the item straight into the menu; a name makes creeMenus open a new sub-menu with
    // that title holding just this item.
    const char* sousMenu = nullptr;
};
struct Menu {
    const char* titre;
    QList<Article> articles;
};
// Titles and texts are UTF-8, with & before the mnemonic and a tab before the shortcut text shown
// on the right. Every non-zero id must be in the command table, because creeMenus uses its action
// without a null check.
const QList<Menu>& Menus()
{
    using F = CMainFrame;
    static const QList<Menu> t = {
        {"&Fichier",
         {{F::ID_FICHIER_EXPORTER, "Exporter un fichier Tonnelix PC vers un fichier PocketPC", "E&xporter"},
          {F::ID_FICHIER_IMPORTER, "Inportation d'un fichier Tonnelix venant d'un PocketPC", "I&mporter"},
          {0, nullptr},
          {F::ID_FILE_PRINT, "&Imprimer...\tCtrl+P"},
          {F::ID_FILE_PRINT_PREVIEW, "Aperçu a&vant impression"},
          {F::ID_FILE_PRINT_SETUP, "C&onfiguration de l'impression..."},
          {0, nullptr},
          {F::ID_FICHIER_OPTIONS, "Options Générales"},
          {0, nullptr},
          {F::ID_APP_EXIT, "&Quitter"}}},
        {"A&jouter",
         {{F::ID_AJOUTER_VIN, "Vin"},
          {F::ID_AJOUTER_CRU, "&Cru"},
          {F::ID_AJOUTER_APPELLATION, "&Appellation"},
          {F::ID_AJOUTER_PLATS, "Plats"},
          {F::ID_AJOUTER_DOMAINES, "Domaines"}}},
        {"&Modifier",
         {{F::ID_MODIFIER_VIN, "Vin"},
          {F::ID_MODIFIER_CRU, "Cru"},
          {F::ID_MODIFIER_APPELLATION, "Appellation"},
          {F::ID_MODIFIER_PLAT, "Plat"},
          {F::ID_MODIFIER_DOMAINE, "Domaine"}}},
        {"&Rangement", {{F::ID_RANGEMENT_MAJ, "Mise à jour "}, {F::ID_RANGEMENT_VISUALISATION, "&Visualisation "}}},
        {"&Outils",
         {{F::ID_OUTILS_RECHERCHER, "Rechercher un vin"},
          {F::ID_OUTILS_VINS_A_BOIRE, "Liste des vins à boires"},
          {0, nullptr},
          {F::ID_OUTILS_SAUVEGARDE, "Sauvegarde"},
          {F::ID_OUTILS_RESTAURATION, "Restauration"}}},
        {"&Affichage", {{F::ID_VIEW_TOOLBAR, "&Barre d'outils"}, {F::ID_VIEW_STATUS_BAR, "Barre d'é&tat"}}},
        {"&?",
         {{F::ID_HELP_INDEX, "&Rubriques de l'aide"}, {0, nullptr}, {F::ID_APP_ABOUT, "&A propos de Tonnelix..."}}},
    };
    return t;
}

// Commands reached by a key or a toolbar button only: the text of their action.
const QHash<int, const char*>& TextesSansMenu()
{
    // creeActions sets these texts; commands absent from this table get a null value here and take
    // their text from their menu item instead.
    static const QHash<int, const char*> t = {
        {CMainFrame::ID_VINS_A_BOIRE_BARRE, "Liste des vins à boire"},
        {CMainFrame::ID_HELP, "Aide"},
        {CMainFrame::ID_DEFAULT_HELP, "Aide"},
        {CMainFrame::ID_CONTEXT_HELP, "Aide contextuelle"},
    };
    return t;
}

// The toolbar's buttons in order (0 = separator).
constexpr int BoutonsBarre[] = {
    CMainFrame::ID_FILE_PRINT,
    0,
    CMainFrame::ID_AJOUTER_VIN,
    CMainFrame::ID_AJOUTER_CRU,
    CMainFrame::ID_AJOUTER_APPELLATION,
    CMainFrame::ID_AJOUTER_PLATS,
    CMainFrame::ID_AJOUTER_DOMAINES,
    0,
    CMainFrame::ID_MODIFIER_VIN,
    CMainFrame::ID_MODIFIER_CRU,
    CMainFrame::ID_MODIFIER_APPELLATION,
    CMainFrame::ID_MODIFIER_PLAT,
    CMainFrame::ID_MODIFIER_DOMAINE,
    0,
    CMainFrame::ID_FICHIER_IMPORTER,
    CMainFrame::ID_FICHIER_EXPORTER,
    0,
    CMainFrame::ID_VINS_A_BOIRE_BARRE,
    0,
    CMainFrame::ID_RANGEMENT_VISUALISATION,
    CMainFrame::ID_RANGEMENT_MAJ,
    0,
    CMainFrame::ID_OUTILS_RECHERCHER,
    0,
    CMainFrame::ID_APP_ABOUT,
    CMainFrame::ID_CONTEXT_HELP,
};

// The string that holds a command's prompt and tool tip. The strings 32800
// and 32813 are messages of the racks and of the restore, not prompts: both
// "wines to drink" commands take the prompt of their own.
int IdInvite(int id)
{
    // Example: both ID_VINS_A_BOIRE_BARRE and ID_OUTILS_VINS_A_BOIRE give 32900, while
    // ID_FILE_PRINT gives ID_FILE_PRINT itself.
    if (id == CMainFrame::ID_VINS_A_BOIRE_BARRE || id == CMainFrame::ID_OUTILS_VINS_A_BOIRE)
        return 32900;
    return id;
}

// A picture with a small sign (silk "add", "pencil", "delete") in its corner.
QPixmap avecSigne(const QPixmap& base, const char* signe)
{
    // A copy is painted so the caller's pixmap stays untouched; the sign is scaled into the 10×10
    // square at (6,6), the lower-right corner of a 16×16 picture.
    QPixmap pm = base.copy();
    QPainter p(&pm);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(QRect(6, 6, 10, 10), IconeSilk(QString::fromLatin1(signe)).pixmap(16, 16));
    return pm;
}

QPixmap silk(const char* nom) { return IconeSilk(QString::fromLatin1(nom)).pixmap(16, 16); }

QIcon IconeCommande(int id)
{
    using F = CMainFrame;
    // Drawn afresh at each call: the add-wine and modify-wine commands share a 16-pixel red bottle
    // as their base.
    const auto bouteille = [] { return DessineBouteille(Robe::Rouge, 16); };
    switch (id) {
    case F::ID_FILE_PRINT: return QIcon(silk("printer"));
    case F::ID_FILE_PRINT_PREVIEW: return QIcon(silk("magnifier"));
    case F::ID_AJOUTER_VIN: return QIcon(avecSigne(bouteille(), "add"));
    case F::ID_AJOUTER_CRU: return QIcon(silk("medal_gold_add"));
    case F::ID_AJOUTER_APPELLATION: return QIcon(silk("tag_blue_add"));
    case F::ID_AJOUTER_PLATS: return QIcon(avecSigne(silk("cake"), "add"));
    case F::ID_AJOUTER_DOMAINES: return QIcon(avecSigne(silk("house"), "add"));
    case F::ID_MODIFIER_VIN: return QIcon(avecSigne(bouteille(), "pencil"));
    case F::ID_MODIFIER_CRU: return QIcon(avecSigne(silk("medal_gold_1"), "pencil"));
    case F::ID_MODIFIER_APPELLATION: return QIcon(silk("tag_blue_edit"));
    case F::ID_MODIFIER_PLAT: return QIcon(avecSigne(silk("cake"), "pencil"));
    case F::ID_MODIFIER_DOMAINE: return QIcon(avecSigne(silk("house"), "delete"));
    case F::ID_FICHIER_IMPORTER: return QIcon(silk("page_white_get"));
    case F::ID_FICHIER_EXPORTER: return QIcon(silk("page_white_put"));
    case F::ID_VINS_A_BOIRE_BARRE:
    case F::ID_OUTILS_VINS_A_BOIRE: return QIcon(silk("drink"));
    case F::ID_RANGEMENT_VISUALISATION: return QIcon(silk("table"));
    case F::ID_RANGEMENT_MAJ: return QIcon(silk("table_edit"));
    case F::ID_OUTILS_RECHERCHER: return QIcon(silk("find"));
    case F::ID_OUTILS_SAUVEGARDE: return QIcon(silk("database_save"));
    case F::ID_OUTILS_RESTAURATION: return QIcon(silk("database_go"));
    case F::ID_FICHIER_OPTIONS: return QIcon(silk("cog"));
    case F::ID_APP_ABOUT: return QIcon(silk("information"));
    case F::ID_CONTEXT_HELP: return QIcon(silk("help"));
    case F::ID_HELP_INDEX: return QIcon(silk("book_open"));
    // Ids with no picture here, such as exit, print setup, the two bar toggles and the F1 help
    // commands, get an empty icon.
    default: return QIcon();
    }
}

// The keyboard's lock keys as the kernel's keyboard lights show them; all
// off where the machine has none (a virtual screen).
EtatVerrous VerrousDuClavier()
{
    // Starts with every lock off. A light counts as lit when its brightness reads as a positive
    // integer, and one lit light of a kind is enough to turn that lock on, so several keyboards
    // combine.
    EtatVerrous e;
    const QDir leds(QStringLiteral("/sys/class/leds"));
    for (const QString& n : leds.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(leds.filePath(n + QStringLiteral("/brightness")));
        // A light that cannot be read is skipped; with no such directory or no permission the loop
        // simply leaves every lock off.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const bool allume = f.readAll().trimmed().toInt() > 0;
        if (n.endsWith(QLatin1String("::capslock")))
            e.majuscules |= allume;
        else if (n.endsWith(QLatin1String("::numlock")))
            e.numerique |= allume;
        else if (n.endsWith(QLatin1String("::scrolllock")))
            e.defilement |= allume;
    }
    return e;
}

// Set through FixeSourceVerrous; when it is non-empty MajHorloge asks it instead of reading the
// kernel's lights.
std::function<EtatVerrous()> g_sourceVerrous;

// Widgets that copy the selection themselves on Ctrl+C.
bool EstChampTexte(const QWidget* w)
{
    if (!w)
        return false;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w))
        return true;
    // A combo box counts only when it is editable, since only then does it hold text of its own to
    // copy.
    const auto* combo = qobject_cast<const QComboBox*>(w);
    return combo && combo->isEditable();
}

} // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("CMainFrame"));
    // The document's name, then the program's title.
    setWindowTitle(QStringLiteral("Cave - Tonnelix"));
    setWindowIcon(Icone(110));
    m_vue = new CTonnelixView(this);
    setCentralWidget(m_vue);
    // It needs m_vue created first, as it writes What's This texts onto the view's tree, radio
    // buttons and tabs.
    texteAideContextuelle();
    // The window manager returns the window to its normal state in several
    // steps (moves, resizes, the extents of its new frame), each an event of
    // its own: the frame is looked at once they have stopped for a moment,
    // never in between.
    m_rentre = new QTimer(this);
    // Single-shot, and moveEvent and resizeEvent restart it while it is pending, so
    // RentreDansLEcran runs once, 250 ms after the last step of the restore.
    m_rentre->setSingleShot(true);
    m_rentre->setInterval(250);
    connect(m_rentre, &QTimer::timeout, this, [this] { Ecran::RentreDansLEcran(this); });
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange)
        return;
    // The normal place was given before the window manager's frame could be
    // measured: from an estimate, which a frame larger than it, or a window
    // manager that places the frame where the window was asked for, puts
    // partly off the screen.
    const Qt::WindowStates avant = static_cast<QWindowStateChangeEvent*>(e)->oldState();
    // Example: maximized or full screen going back to normal starts the wait; a restore from
    // minimized only, or any change into maximized, does not.
    if (windowState() == Qt::WindowNoState && (avant & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        m_rentre->start();
}

void CMainFrame::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    // Restarted only while already pending, so ordinary moves by the user never trigger a
    // re-placement.
    if (m_rentre->isActive())
        m_rentre->start();
}

void CMainFrame::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    if (m_rentre->isActive())
        m_rentre->start();
}

// Meant to run once, after construction, to finish building the frame.
bool CMainFrame::OnCreate()
{
    // Actions come first: menus, toolbar and status bar all look them up by id in m_actions, and
    // majActivation then needs both the actions and the menus.
    creeActions();
    creeMenus();
    creeBarres();
    creeBarreEtat();
    majActivation();

    // The clock: both panes are refreshed every second.
    m_horloge = new QTimer(this);
    m_horloge->setObjectName(QStringLiteral("4096"));
    m_horloge->setInterval(1000);
    connect(m_horloge, &QTimer::timeout, this, &CMainFrame::MajHorloge);
    m_horloge->start();
    // Called once directly so the panes show the time at once instead of staying blank until the
    // first tick a second later.
    MajHorloge();

    CSplashWnd::ShowSplashScreen(this);
    // statusBar() creates a bar when there is none, so in practice the result depends on the two
    // toolbars.
    return m_wndToolBar && m_wndDlgBar && statusBar();
}

void CMainFrame::creeActions()
{
    for (const Commande& c : Commandes()) {
        auto* a = new QAction(this);
        a->setData(c.id);
        a->setObjectName(QString::number(c.id));
        a->setIcon(IconeCommande(c.id));
        const int invite = IdInvite(c.id);
        a->setStatusTip(LigneChaine(invite, 0));
        a->setToolTip(LigneChaine(invite, 1));
        a->setWhatsThis(LigneChaine(invite, 0));
        if (const char* texte = TextesSansMenu().value(c.id))
            a->setText(QString::fromUtf8(texte));
        // Both bars are shown when created, so their toggles start checked. Toggling alone drives
        // the bar, so no triggered handler is connected.
        if (c.genre == Genre::Bascule) {
            // Its bar follows the check mark (see creeBarres, creeBarreEtat).
            a->setCheckable(true);
            a->setChecked(true);
        } else {
            // The id is captured by value, and each trigger looks the command up in the table
            // again through ExecuteCommande.
            connect(a, &QAction::triggered, this, [this, id = c.id] { ExecuteCommande(id); });
        }
        m_actions.insert(c.id, a);
        // Commands without a menu item still answer their keys.
        addAction(a);
    }
    // These three ids must be in the command table: operator[] on a missing id would insert and
    // return a null action.
    m_actions[ID_FILE_PRINT]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    m_actions[ID_HELP]->setShortcut(QKeySequence(Qt::Key_F1));
    m_actions[ID_CONTEXT_HELP]->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));

    // Ctrl+C adds a growth, but a text field that has the focus keeps it
    // for copying its selection.
    m_ctrlC = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), this);
    m_ctrlC->setObjectName(QStringLiteral("accelerateurCru"));
    // Active whenever the frame is the active window, whatever child has the focus;
    // copieOuAjouteCru then decides between copying and adding.
    m_ctrlC->setContext(Qt::WindowShortcut);
    connect(m_ctrlC, &QShortcut::activated, this, &CMainFrame::copieOuAjouteCru);
}

void CMainFrame::creeMenus()
{
    for (const Menu& m : Menus()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(m.titre));
        menu->setObjectName(QString::fromUtf8(m.titre));
        m_menus << menu;
        for (const Article& art : m.articles) {
            // Id 0 marks a separator and has no action.
            if (!art.id) {
                menu->addSeparator();
                continue;
            }
            // The same QAction may also sit on the toolbar, so its text, enabled state and check
            // mark are shared by both.
            QAction* a = m_actions.value(art.id);
            a->setText(QString::fromUtf8(art.texte));
            QMenu* cible = menu;
            if (art.sousMenu) {
                cible = menu->addMenu(QString::fromUtf8(art.sousMenu));
                cible->setObjectName(QString::fromUtf8(art.sousMenu));
                // Sub-menus join m_menus so that they also hide the panes while open and fall
                // under majActivation's rule for disabled sub-menus.
                m_menus << cible;
            }
            cible->addAction(a);
        }
    }
    // Connected only once every menu exists, so sub-menus get the same handlers as the top menus.
    for (QMenu* menu : m_menus) {
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::menuOuvert);
        connect(menu, &QMenu::aboutToHide, this, &CMainFrame::menuFerme);
    }
}

void CMainFrame::creeBarres()
{
    m_wndToolBar = new QToolBar(QStringLiteral("Barre d'outils"), this);
    m_wndToolBar->setObjectName(QStringLiteral("m_wndToolBar"));
    m_wndToolBar->setIconSize(QSize(16, 16));
    for (int id : BoutonsBarre) {
        if (id)
            m_wndToolBar->addAction(m_actions.value(id));
        else
            m_wndToolBar->addSeparator();
    }
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);

    // The banner beside the toolbar, in the same row.
    m_wndDlgBar = new QToolBar(QStringLiteral("Bandeau"), this);
    m_wndDlgBar->setObjectName(QStringLiteral("m_wndDlgBar"));
    auto* bandeau = new QLabel(m_wndDlgBar);
    bandeau->setObjectName(QStringLiteral("186"));
    bandeau->setPixmap(DessineBandeau());
    bandeau->setAccessibleName(QStringLiteral("Tonnelix"));
    m_wndDlgBar->addWidget(bandeau);
    addToolBar(Qt::TopToolBarArea, m_wndDlgBar);

    // Two-way link: the check mark shows or hides the bar, and a bar closed some other way clears
    // the check mark. setChecked with an unchanged value emits nothing, which stops the loop.
    connect(m_actions[ID_VIEW_TOOLBAR], &QAction::toggled, m_wndToolBar, &QToolBar::setVisible);
    connect(m_wndToolBar, &QToolBar::visibilityChanged, m_actions[ID_VIEW_TOOLBAR], &QAction::setChecked);
}

void CMainFrame::creeBarreEtat()
{
    QStatusBar* barre = statusBar();
    barre->setObjectName(QStringLiteral("m_wndStatusBar"));
    // Pane 0 is the message area of the bar; then the lock indicators and
    // the two clock panes.
    m_panes = {nullptr};
    // Each number becomes a pane's object name; for the three indicators it is also the number of
    // the string they show when lit.
    const int ids[] = {59137, 59138, 59139, 102, 104};
    for (int id : ids) {
        auto* pane = new QLabel(barre);
        pane->setObjectName(QString::number(id));
        pane->setAlignment(Qt::AlignCenter);
        pane->setFrameShape(QFrame::StyledPanel);
        pane->setFrameShadow(QFrame::Sunken);
        barre->addPermanentWidget(pane);
        m_panes << pane;
    }
    // The indicators keep the width of their text, lit or not.
    for (int i = 1; i <= 3; ++i) {
        QLabel* pane = m_panes[i];
        // The width of the lit text plus 8 pixels, so a light turning on or off never moves the
        // panes beside it.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(Chaine(pane->objectName().toInt())) + 8);
    }
    // Names for screen readers, in French (the string table's own texts
    // of the two clock panes are "Date" and "Time").
    const char* noms[] = {"Majuscules", "Verrouillage numérique", "Arrêt défilement", "Date", "Heure"};
    // noms[i - 1] names pane i, for the indicators and then the date and time panes.
    for (int i = 1; i < m_panes.size(); ++i)
        m_panes[i]->setAccessibleName(QString::fromUtf8(noms[i - 1]));
    // Here the check mark only drives the bar; nothing connects the bar back to the action.
    connect(m_actions[ID_VIEW_STATUS_BAR], &QAction::toggled, barre, &QStatusBar::setVisible);
}

void CMainFrame::texteAideContextuelle()
{
    m_vue->Arbre()->setWhatsThis(
        QStringLiteral("<b>Contenu de la cave</b><br>Vos achats classés par couleur, pays, type et appellation "
                       "(ou par millésime). Choisissez une branche : la page « Etat du vin sélectionné » liste les "
                       "vins qu'elle contient."));
    m_vue->m_RadioType->setWhatsThis(QStringLiteral(
        "<b>Affichage par type</b><br>Classe l'arbre de la cave par couleur, pays, type et appellation."));
    m_vue->m_RadioAnnee->setWhatsThis(
        QStringLiteral("<b>Affichage par année</b><br>Classe l'arbre de la cave par millésime."));
    const QString onglets = QStringLiteral(
        "<b>Les pages de la cave</b><br>« Etat du vin sélectionné » : les vins de la branche choisie, sorties et "
        "ajouts de "
        "bouteilles ; « Ajout de bouteilles » : enregistrer un achat ; « Années » : les cotes des millésimes ; "
        "« Stat sur la Cave » : le contenu et la valeur de la cave ; « Bibliothéque » : les types de vin et leurs "
        "caractéristiques ; « Numerelle Euro » : la calculatrice de conversion.");
    // The tab widget and its tab bar both carry the text, so What's This answers over the tabs as
    // well as over the pages.
    m_vue->Feuille()->setWhatsThis(onglets);
    m_vue->Feuille()->tabBar()->setWhatsThis(onglets);
}

// A name counts as available exactly when the opener table has a non-null entry for it.
bool CMainFrame::DialogueDisponible(const QString& nom) { return Ouvreurs().value(nom) != nullptr; }

void CMainFrame::majActivation()
{
    for (const Commande& c : Commandes())
        if (QAction* a = m_actions.value(c.id))
            a->setEnabled(c.dialogue.isEmpty() || m_enregistreur || DialogueDisponible(c.dialogue));
    // A sub-menu whose items are all disabled is disabled too.
    for (QMenu* menu : std::as_const(m_menus))
        if (qobject_cast<QMenu*>(menu->parentWidget())) {
            const QList<QAction*> articles = menu->actions();
            // any_of over an empty list gives false, so a sub-menu with no actions would be
            // disabled as well.
            menu->menuAction()->setEnabled(
                std::any_of(articles.cbegin(), articles.cend(), [](const QAction* a) { return a->isEnabled(); }));
        }
    // m_ctrlC exists only after creeActions, which also created the add-growth action read here; a
    // FixeEnregistreur call before OnCreate therefore skips this.
    if (m_ctrlC)
        m_ctrlC->setEnabled(m_actions.value(ID_AJOUTER_CRU)->isEnabled());
}

void CMainFrame::FixeEnregistreur(std::function<void(const AppelDialogue&)> f)
{
    // Setting or clearing the recorder changes which commands can run, so the activation is
    // refreshed at once.
    m_enregistreur = std::move(f);
    majActivation();
}

void CMainFrame::ExecuteCommande(int id)
{
    const Commande* c = TrouveCommande(id);
    // An id absent from the table is ignored.
    if (!c)
        return;
    switch (c->genre) {
    // Plain dialog commands carry no file, hence the empty path.
    case Genre::Dialogue: OuvreDialogue({c->dialogue, c->mode, QString()}); break;
    case Genre::Importe: importeExporte(false); break;
    case Genre::Exporte: importeExporte(true); break;
    case Genre::Quitte: close(); break;
    case Genre::AideContextuelle: QWhatsThis::enterWhatsThisMode(); break;
    // Toggling emits toggled, which shows or hides the bar through the connections made in
    // creeBarres and creeBarreEtat.
    case Genre::Bascule: m_actions[id]->toggle(); break;
    }
}

void CMainFrame::OuvreDialogue(const AppelDialogue& appel)
{
    // With a recorder set, every call goes to it and no dialog is built, including the exchange
    // dialog after the file has been chosen.
    if (m_enregistreur) {
        m_enregistreur(appel);
        return;
    }
    // A name with no opener does nothing.
    if (const Ouvreur ouvre = Ouvreurs().value(appel.nom))
        ouvre(this, appel);
}

void CMainFrame::importeExporte(bool exporter)
{
    // Both ids are in the command table, so c is not null; its dialogue name and mode travel on
    // with the chosen path.
    const Commande* c = TrouveCommande(exporter ? ID_FICHIER_EXPORTER : ID_FICHIER_IMPORTER);
    Boites::DemandeFichier d;
    d.proprietaire = this;
    d.enregistrer = exporter;
    // The export may name a new file: the exchange dialog creates it.
    d.doitExister = !exporter;
    // The exchange dialog asks before it replaces a file.
    d.confirmeEcrasement = false;
    d.titre = exporter ? QStringLiteral("Enregistremet du fichier Tonnelix à Exporter ...")
                       : QStringLiteral("Ouverture du fichier Tonnelix à Importer ...");
    // "*.*" stands for every file, with or without an extension.
    d.filtre = Boites::FiltreQt(Chaine(115)).replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
    const QString chemin = Boites::Fichier(d);
    // Cancelling the file box returns an empty path, and nothing is opened.
    if (chemin.isEmpty())
        return;
    OuvreDialogue({c->dialogue, c->mode, chemin});
}

void CMainFrame::copieOuAjouteCru()
{
    QWidget* focus = QApplication::focusWidget();
    // Only a text field in this frame keeps Ctrl+C; with the focus in another window, or on a tree
    // or button, Ctrl+C adds a growth.
    if (focus && focus->window() == this && EstChampTexte(focus)) {
        // Hand the keys to the field itself, past the shortcuts.
        QKeyEvent appui(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
        QKeyEvent relache(QEvent::KeyRelease, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
        // Sent straight to the widget, so the events skip the shortcut map and the frame's Ctrl+C
        // does not fire again.
        QCoreApplication::sendEvent(focus, &appui);
        QCoreApplication::sendEvent(focus, &relache);
        return;
    }
    ExecuteCommande(ID_AJOUTER_CRU);
}

CFenetreAide* CMainFrame::MontreAide()
{
    // Created once as a child of the frame and reused later, so it keeps its scroll position and
    // selected contents line.
    if (!m_aide)
        m_aide = new CFenetreAide(this);
    // show() goes through CFenetreAide::setVisible, which re-centres the window over the frame
    // only when it was hidden.
    m_aide->show();
    m_aide->raise();
    m_aide->activateWindow();
    return m_aide;
}

QPrinter* CMainFrame::Imprimante()
{
    // Created on first use and owned by the frame; the same printer serves printing, preview and
    // page setup, so their settings carry over.
    if (!m_imprimante)
        m_imprimante = std::make_unique<QPrinter>();
    return m_imprimante.get();
}

QString CMainFrame::TexteDate(const QDateTime& instant)
{
    // French names whatever the system locale: weekday, two-digit day, full month and four-digit
    // year, separated by commas and ending with a space.
    return QLocale(QLocale::French).toString(instant.date(), QStringLiteral("dddd, dd, MMMM yyyy "));
}

QString CMainFrame::TexteHeure(const QDateTime& instant)
{
    // 24-hour clock with seconds, e.g. 09:05:07.
    return QLocale(QLocale::French).toString(instant.time(), QStringLiteral("HH:mm:ss"));
}

void CMainFrame::MajHorloge()
{
    // Until creeBarreEtat has filled m_panes there is nothing to update, whether the timer or a
    // direct call gets here.
    if (m_panes.size() <= IndexHeure)
        return;
    const QDateTime maintenant = Horloge::Maintenant();
    m_panes[IndexDate]->setText(TexteDate(maintenant));
    m_panes[IndexHeure]->setText(TexteHeure(maintenant));
    const EtatVerrous v = g_sourceVerrous ? g_sourceVerrous() : VerrousDuClavier();
    const bool allumes[] = {v.majuscules, v.numerique, v.defilement};
    for (int i = 1; i <= 3; ++i)
        m_panes[i]->setText(allumes[i - 1] ? Chaine(m_panes[i]->objectName().toInt()) : QString());
    // A pane's name stands for its text with screen readers: they read the
    // text as its description.
    for (int i = 1; i <= IndexHeure; ++i)
        if (m_panes[i]->accessibleDescription() != m_panes[i]->text())
            m_panes[i]->setAccessibleDescription(m_panes[i]->text());
}

// Stored in the file-wide g_sourceVerrous, shared by every frame; an empty function brings back
// the reading of the kernel's lights.
void CMainFrame::FixeSourceVerrous(std::function<EtatVerrous()> source) { g_sourceVerrous = std::move(source); }

void CMainFrame::menuOuvert()
{
    // While the menus are open the prompt takes the whole bar.
    if (!m_panesCaches.isEmpty())
        return;
    // The null message slot is skipped, and panes the user had already hidden stay out of the list
    // so that they stay hidden afterwards.
    for (QLabel* pane : m_panes)
        if (pane && !pane->isHidden()) {
            pane->hide();
            m_panesCaches << pane;
        }
}

void CMainFrame::menuFerme()
{
    // A sub-menu closing, or the user moving to the next menu, leaves the
    // menus in use: wait for the popups to settle.
    QTimer::singleShot(0, this, [this] {
        // A menu popup is still open, such as a sub-menu's parent or the next menu along the bar,
        // so the panes stay hidden.
        if (qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            return;
        for (QLabel* pane : std::as_const(m_panesCaches))
            pane->show();
        m_panesCaches.clear();
        // Otherwise the last prompt shown while moving through the menus would remain in the bar.
        statusBar()->clearMessage();
    });
}

QPixmap CMainFrame::DessineBandeau()
{
    const QSize taille(150, 14);
    // Drawn at the screen's pixel ratio so that it stays sharp; with no application object the
    // ratio falls back to 1.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // Example: ratio 2 gives a 300×28 bitmap that still lays out as 150×14.
    QPixmap pm(taille * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fond(0, 0, taille.width(), 0);
    fond.setColorAt(0, QColor(90, 10, 30));
    fond.setColorAt(1, QColor(160, 40, 60));
    p.setPen(Qt::NoPen);
    p.setBrush(fond);
    p.drawRoundedRect(QRectF(0, 0, taille.width(), taille.height()), 3, 3);
    // The 28-pixel grape is scaled into 14×14 at x=2, which leaves the title free to start at
    // x=18.
    p.drawPixmap(QRectF(2, 0, 14, 14), DessineRaisin(Robe::Blanc, 28), QRectF(0, 0, 28, 28));
    p.setFont(CSplashWnd::PoliceTitre(11));
    p.setPen(QColor(245, 215, 120));
    p.drawText(QRectF(18, 0, taille.width() - 20, taille.height()), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Tonnelix"));
    return pm;
}
