#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

class QWidget;

// The one way the program talks to the user through standard boxes: message
// boxes, file dialogs and the web browser. Tests install responders that
// record each request and answer it.
namespace Boites {

using Bouton = QMessageBox::StandardButton;
using Boutons = QMessageBox::StandardButtons;
using Icone = QMessageBox::Icon;

struct Demande {
    QWidget* proprietaire = nullptr;
    QString texte;
    QString titre;
    Boutons boutons = QMessageBox::Ok;
    Icone icone = QMessageBox::NoIcon;
};

// A box with exactly this owner, text, caption, buttons and icon.
Bouton Message(QWidget* proprietaire, const QString& texte, const QString& titre, Boutons boutons = QMessageBox::Ok,
               Icone icone = QMessageBox::NoIcon);

// A question with "Oui" and "Non", the question icon: true on "Oui".
bool Oui(QWidget* proprietaire, const QString& texte, const QString& titre);

// The application's box: caption = the application's name ("Tonnelix"),
// owner = the active window. Without an icon, an OK or OK/Cancel box takes
// the exclamation icon and a Yes/No box the question icon.
Bouton Appli(const QString& texte, Boutons boutons = QMessageBox::Ok, Icone icone = QMessageBox::NoIcon);

// The program's error box: caption "Erreur", stop icon, OK.
void Erreur(QWidget* proprietaire, const QString& texte);

// The active window, owner of most boxes; never the splash window (its
// owner instead), which can go away while a box is open.
QWidget* FenetreActive();
// The window itself, or the owner of the splash window when it is one: the
// owner every box and file dialog actually gets.
QWidget* PasUnSplash(QWidget* fenetre);

struct DemandeFichier {
    QWidget* proprietaire = nullptr;
    bool enregistrer = false; // save dialog rather than open dialog
    QString titre;
    QString dossier;                // where the dialog starts ("" for the current one)
    QString filtre;                 // Qt filter, e.g. "Fichiers base (*.mdb)"
    bool doitExister = true;        // the chosen file must exist
    bool confirmeEcrasement = true; // save dialog: ask before replacing a file
};

// The chosen file, or "" when the user cancelled.
QString Fichier(const DemandeFichier& demande);

// While it lives, every file dialog that a dialog of Qt's own opens (the
// print dialog's button for a file) is one of Qt's widgets and tells the
// kind of each file it lists by its name alone, as ours do: a dialog that
// looks into the cellar's files would make the engine lose its locks.
class GardeFichiers {
public:
    GardeFichiers();
    ~GardeFichiers();
    GardeFichiers(const GardeFichiers&) = delete;
    GardeFichiers& operator=(const GardeFichiers&) = delete;

private:
    struct Etat;
    std::unique_ptr<Etat> m_etat;
};

// While it lives, the window under a dialog or a box that closes (the
// window that owns it) takes the keyboard back once it is free again. A
// window manager gives it back by itself only when nothing else closes
// meanwhile: after a box and then its dialog closed at once, no window of
// the program would have the keyboard until a click.
class GardeClavier {
public:
    GardeClavier();
    ~GardeClavier();
    GardeClavier(const GardeClavier&) = delete;
    GardeClavier& operator=(const GardeClavier&) = delete;

private:
    struct Etat;
    std::unique_ptr<Etat> m_etat;
};

// Opens the address in the user's web browser; false when none could start.
bool OuvreNavigateur(const QUrl& adresse);

// Turns a filter text of the program's string table ("Name|*.ext|...|") into
// a Qt filter ("Name (*.ext);;...").
QString FiltreQt(const QString& filtreBarres);

// --- test seam -------------------------------------------------------------
using RepondeurMessage = std::function<Bouton(const Demande&)>;
using RepondeurFichier = std::function<QString(const DemandeFichier&)>;
using RepondeurNavigateur = std::function<bool(const QUrl&)>;
void FixeRepondeurMessage(RepondeurMessage r);
void FixeRepondeurFichier(RepondeurFichier r);
void FixeRepondeurNavigateur(RepondeurNavigateur r);

} // namespace Boites
