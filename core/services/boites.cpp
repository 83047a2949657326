#include "core/services/boites.h"

#include "core/services/chaines.h"
#include "core/services/curseurattente.h"
#include "core/services/ecran.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

namespace {
Boites::RepondeurMessage g_repMessage;
Boites::RepondeurFichier g_repFichier;
Boites::RepondeurNavigateur g_repNavigateur;

// The icon and the kind of a listed file told by its name alone. Qt's own
// provider (and the desktop's native dialogs) open a file whose name says
// nothing to find its kind in its first bytes, then close it: the cellar's
// shared memory, or a cellar with no extension, listed so would lose every
// lock the engine holds on it, and another program could then write under
// the open cellar.
class IconesParLeNom : public QFileIconProvider {
public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isDir())
            return icon(Folder);
        const QMimeType m = m_types.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return QIcon::fromTheme(m.iconName(), QIcon::fromTheme(m.genericIconName(), icon(File)));
    }
    QString type(const QFileInfo& info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType m = m_types.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return m.comment().isEmpty() ? m.name() : m.comment();
    }

private:
    QMimeDatabase m_types;
};

// What makes a file dialog safe on the cellar's folder. The desktop's own
// dialogs look into the files too, and are no widgets to give our icons.
void Garde(QFileDialog& dlg, IconesParLeNom& icones)
{
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setIconProvider(&icones);
}

// Each column of a file dialog's list as wide as what it shows, a name at
// most half the screen, and the dialog wide enough for them, within its
// screen. Qt gives the columns fixed widths (a short name, a size in
// bytes) whatever the folder holds.
void AjusteColonnes(QFileDialog& dlg)
{
    auto* liste = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!liste || !liste->isVisible())
        return; // shown as icons: no columns
    QHeaderView* entete = liste->header();
    const QRect dispo = Ecran::Disponible(&dlg);
    // Qt gives a new dialog the widths of the last one, fitted to another
    // folder: the first fitting starts from this one's.
    const char* const ajuste = "tonnelixColonnesAjustees";
    const bool premiere = !dlg.property(ajuste).toBool();
    dlg.setProperty(ajuste, true);
    int colonnes = 0;
    for (int v = 0; v < entete->count(); ++v) {
        const int i = entete->logicalIndex(v);
        if (entete->isSectionHidden(i))
            continue;
        int largeur = qMax(entete->sectionSizeHint(i), static_cast<QAbstractItemView*>(liste)->sizeHintForColumn(i));
        // Then never narrower than it was; the last one stretches to the edge.
        if (!premiere && (v < entete->count() - 1 || !entete->stretchLastSection()))
            largeur = qMax(largeur, entete->sectionSize(i));
        // The names at most half the screen.
        if (i == 0 && dispo.isValid())
            largeur = qMin(largeur, dispo.width() / 2);
        entete->resizeSection(i, largeur);
        colonnes += largeur;
    }
    // Room for the vertical scroll bar, which comes with a long folder.
    const int barre = liste->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, liste);
    // What the columns can have with the dialog as wide as the screen: the
    // names give up what the others need, down to their header.
    const int noms = 0;
    if (dispo.isValid() && entete->count() > noms && !entete->isSectionHidden(noms)) {
        const int autour = dlg.frameGeometry().width() - liste->width() + 2 * liste->frameWidth();
        const int trop = colonnes + barre + autour - dispo.width();
        if (trop > 0 && entete->sectionSize(noms) > entete->sectionSizeHint(noms)) {
            const int largeur = qMax(entete->sectionSizeHint(noms), entete->sectionSize(noms) - trop);
            colonnes -= entete->sectionSize(noms) - largeur;
            entete->resizeSection(noms, largeur);
        }
    }
    const int manque = colonnes + barre - (liste->width() - 2 * liste->frameWidth());
    if (manque > 0)
        Ecran::Elargit(&dlg, dlg.width() + manque);
}

// For a dialog about to show: its columns are fitted as soon as it shows,
// and again for each folder it reads (after the model has sorted its rows
// in). With attendre, it first waits a moment for the folder it opens on,
// so that it opens with its columns fitted.
void ElargitPourSesColonnes(QFileDialog& dlg, bool attendre)
{
    auto* modele = dlg.findChild<QFileSystemModel*>();
    if (!modele)
        return;
    if (attendre) {
        QEventLoop boucle;
        QObject::connect(modele, &QFileSystemModel::directoryLoaded, &boucle, &QEventLoop::quit);
        QTimer::singleShot(500, &boucle, &QEventLoop::quit);
        boucle.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const auto ajuste = [d = &dlg] { QTimer::singleShot(0, d, [d] { AjusteColonnes(*d); }); };
    ajuste();
    QObject::connect(modele, &QFileSystemModel::directoryLoaded, &dlg, ajuste);
}

// Guards the file dialogs that Qt's own dialogs make and run themselves. A
// file dialog is polished as it is shown, before the event loop hands its
// model the files of its folder, which is when it asks their kind.
class Gardien : public QObject {
public:
    bool eventFilter(QObject* objet, QEvent* e) override
    {
        if (e->type() == QEvent::Polish)
            if (auto* dlg = qobject_cast<QFileDialog*>(objet)) {
                Garde(*dlg, m_icones);
                ElargitPourSesColonnes(*dlg, false);
            }
        return false;
    }

private:
    IconesParLeNom m_icones;
};

// Gives the keyboard back to the window under each dialog or box that
// closes.
class GardienClavier : public QObject {
public:
    bool eventFilter(QObject* objet, QEvent* e) override
    {
        if (e->type() == QEvent::Hide && !e->spontaneous())
            if (auto* w = qobject_cast<QWidget*>(objet); w && w->isWindow() && w->windowType() == Qt::Dialog)
                if (QWidget* dessous = w->parentWidget())
                    RendLeClavier(dessous->window());
        return false;
    }

private:
    // Once the closing is over: the window may have closed meanwhile (a
    // dialog that closes right after its box), or stand under another
    // dialog opened since, which keeps the keyboard.
    static void RendLeClavier(QWidget* fenetre)
    {
        QTimer::singleShot(0, fenetre, [fenetre] {
            QWidget* modal = QApplication::activeModalWidget();
            if (fenetre->isVisible() && !fenetre->isMinimized() && (!modal || modal == fenetre))
                fenetre->activateWindow();
        });
    }
};
} // namespace

namespace Boites {

QWidget* PasUnSplash(QWidget* fenetre)
{
    // The splash window hides and deletes itself on a timer or at the first
    // click, also while a box is open: a box it owned would go with it. Its
    // own owner takes its place.
    while (fenetre && fenetre->windowType() == Qt::SplashScreen)
        fenetre = fenetre->parentWidget() ? fenetre->parentWidget()->window() : nullptr;
    return fenetre;
}

QWidget* FenetreActive()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) ? PasUnSplash(QApplication::activeWindow())
                                                                     : nullptr;
}

Bouton Message(QWidget* proprietaire, const QString& texte, const QString& titre, Boutons boutons, Icone icone)
{
    const Demande d{PasUnSplash(proprietaire), texte, titre, boutons, icone};
    if (g_repMessage)
        return g_repMessage(d);
    // A box is placed over its owner: an owner not shown yet (a dialog still
    // being made) hands that over to its first shown ancestor, or the screen.
    QWidget* dessus = d.proprietaire;
    while (dessus && !dessus->isVisible())
        dessus = dessus->parentWidget();
    QMessageBox box(icone, titre, texte, boutons, dessus);
    const CurseurNormal fleche;
    return static_cast<Bouton>(box.exec());
}

bool Oui(QWidget* proprietaire, const QString& texte, const QString& titre)
{
    return Message(proprietaire, texte, titre, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        == QMessageBox::Yes;
}

void Erreur(QWidget* proprietaire, const QString& texte)
{
    Message(proprietaire, texte, Chaine(32790), QMessageBox::Ok, QMessageBox::Critical);
}

Bouton Appli(const QString& texte, Boutons boutons, Icone icone)
{
    if (icone == QMessageBox::NoIcon)
        icone = (boutons & QMessageBox::Yes) ? QMessageBox::Question : QMessageBox::Warning;
    return Message(FenetreActive(), texte, QCoreApplication::applicationName(), boutons, icone);
}

QString Fichier(const DemandeFichier& demande)
{
    DemandeFichier d = demande;
    d.proprietaire = PasUnSplash(d.proprietaire);
    if (g_repFichier)
        return g_repFichier(d);
    IconesParLeNom icones;
    QFileDialog dlg(d.proprietaire, d.titre, d.dossier, d.filtre);
    Garde(dlg, icones);
    dlg.setAcceptMode(d.enregistrer ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(d.doitExister ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !d.confirmeEcrasement);
    ElargitPourSesColonnes(dlg, true);
    const CurseurNormal fleche;
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

struct GardeFichiers::Etat {
    Gardien gardien;
    bool natifsAvant = false;
};

GardeFichiers::GardeFichiers() : m_etat(std::make_unique<Etat>())
{
    // Whether a file dialog is the desktop's own is settled when it is
    // made, before anything could guard it.
    m_etat->natifsAvant = QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    qApp->installEventFilter(&m_etat->gardien);
}

GardeFichiers::~GardeFichiers()
{
    qApp->removeEventFilter(&m_etat->gardien);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, m_etat->natifsAvant);
}

struct GardeClavier::Etat {
    GardienClavier gardien;
};

GardeClavier::GardeClavier() : m_etat(std::make_unique<Etat>()) { qApp->installEventFilter(&m_etat->gardien); }

GardeClavier::~GardeClavier() { qApp->removeEventFilter(&m_etat->gardien); }

bool OuvreNavigateur(const QUrl& adresse)
{
    if (g_repNavigateur)
        return g_repNavigateur(adresse);
    return QDesktopServices::openUrl(adresse);
}

QString FiltreQt(const QString& filtreBarres)
{
    // "Name(*.ext)|*.ext|" : pairs of a description and a pattern.
    const QStringList morceaux = filtreBarres.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filtres;
    for (int i = 0; i + 1 < morceaux.size(); i += 2) {
        QString nom = morceaux.at(i);
        nom.remove(QRegularExpression(QStringLiteral("\\s*\\(.*\\)\\s*$")));
        filtres << QStringLiteral("%1 (%2)").arg(
            nom.trimmed(), QString(morceaux.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' ')));
    }
    return filtres.join(QStringLiteral(";;"));
}

void FixeRepondeurMessage(RepondeurMessage r) { g_repMessage = std::move(r); }
void FixeRepondeurFichier(RepondeurFichier r) { g_repFichier = std::move(r); }
void FixeRepondeurNavigateur(RepondeurNavigateur r) { g_repNavigateur = std::move(r); }

} // namespace Boites
