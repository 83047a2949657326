#pragma once

// Fixtures shared by the tests: a temporary cellar database at any schema
// version, a recorder that answers the message boxes, fresh settings, and a
// termination handler that throws instead of ending the test process.

#include "core/db/accesbase.h"
#include "core/services/boites.h"

#include <QDateTime>
#include <QList>
#include <QProcess>
#include <QQueue>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <memory>

class QFileDialog;
class QWidget;

namespace Fixture {

// Removes every setting of the program (the tests' own settings folder).
void EffaceReglages();

// The settings file as it is on disk ("" when there is none).
QByteArray FichierReglages();

// While it lives, the settings folder is a file: no save of settings can be
// made (root included) and no value is read. The folder comes back empty.
class ReglagesBloques {
public:
    ReglagesBloques();
    ~ReglagesBloques();
    ReglagesBloques(const ReglagesBloques&) = delete;
    ReglagesBloques& operator=(const ReglagesBloques&) = delete;

private:
    QString m_dossier;
};

// Replaces the settings file by bytes that are no settings text, the same
// at each call: a damaged file, which Qt reads with a format error.
void AbimeReglages();

// While it lives, a folder stands in place of the settings file: the file
// can be neither read nor written (root included). It goes with it.
class ReglagesIllisibles {
public:
    ReglagesIllisibles();
    ~ReglagesIllisibles();
    ReglagesIllisibles(const ReglagesIllisibles&) = delete;
    ReglagesIllisibles& operator=(const ReglagesIllisibles&) = delete;

private:
    QString m_chemin;
};

// While it lives, the program's clock (Horloge) stands where it is put, by
// the constructor or by Fixe; when it goes, however the test ends (a failed
// QVERIFY leaves at once), the clock is the real one again.
class HorlogeFixee {
public:
    explicit HorlogeFixee(const QDateTime& instant = QDateTime());
    ~HorlogeFixee();
    HorlogeFixee(const HorlogeFixee&) = delete;
    HorlogeFixee& operator=(const HorlogeFixee&) = delete;
    void Fixe(const QDateTime& instant);
};

// While it lives, every write of this process to a regular file fails as on
// a full disk (its file-size limit at 0, root included): the settings file,
// like every other, keeps what it holds. Pipes, so the test's output
// through ctest, are not concerned.
class DisquePlein {
public:
    DisquePlein();
    ~DisquePlein();
    DisquePlein(const DisquePlein&) = delete;
    DisquePlein& operator=(const DisquePlein&) = delete;

private:
    unsigned long long m_limite;
    void (*m_signal)(int);
};

// A new cellar file at a schema version ("base", "2.00", "3.00", "5.00",
// "6.00"), in its own temporary folder. With depart = true it also holds
// the starter data (wine types, growths, vintage ratings).
class FichierBase {
public:
    explicit FichierBase(const QString& version = QStringLiteral("6.00"), bool depart = false);
    const QString& Chemin() const { return m_chemin; }
    QString Dossier() const { return m_dossier.path(); }

private:
    QTemporaryDir m_dossier;
    QString m_chemin;
};

// A cellar file opened as the program's g_pAccesBase (ParaDB set to it).
class BaseOuverte : public FichierBase {
public:
    explicit BaseOuverte(const QString& version = QStringLiteral("6.00"), bool depart = false);
    ~BaseOuverte();
};

// Quick rows in the file open as g_pAccesBase (bound values); each gives the
// new key where there is one.
int AjouteType(const QString& type, const QString& appellation, const QString& etat,
               const QString& nic = QStringLiteral("FR"));
struct Achat {
    QString nom = QStringLiteral("Château Test");
    int relType = 1;
    QString proprietaire;
    QString cru;
    int millesime = 2015;
    double nbAchat = 6;
    int stock = 6;
    double prix = 60;
    QString date = QStringLiteral("05/11/2016");
    int cote = 10;
    QString contenance = QStringLiteral("0,75 L");
};
int AjouteAchat(const Achat& a);
void AjoutePays(const QString& nic, const QString& pays);
// Runs the statements on the file through a plain SQLite connection of its
// own (none of the program's functions), as another program would; false
// when one fails. Makes the file when it does not exist.
bool ExecuteAPart(const QString& chemin, const QStringList& sql);
// The cellar open as g_pAccesBase still takes a purchase, and another
// program (sqlite3, in a process of its own) reads there the purchases
// named avant and the new one: "" when so, else what it read.
QString CaveVivante(const QStringList& avant = {});
// One value of a query (first column of the first row).
QVariant Valeur(const QString& sql, const QVariantList& valeurs = {});
int Compte(const QString& table);
// The POSIX locks that process pid (this one when 0) holds on the file at
// chemin, as the system lists them under its descriptors of that file; -1
// when the file or the list cannot be read.
int Verrous(const QString& chemin, qint64 pid = 0);
// Whether the file dialog lists every one of chemins with its icon and its
// kind: what its model asks its icon provider about each file.
bool ListeAvecGenre(const QFileDialog* dlg, const QStringList& chemins);

// Records every message box and answers it: the queued answers first, then
// OK (or Yes) when the box has it. File dialogs and the browser the same way.
class Repondeur {
public:
    Repondeur();
    ~Repondeur();
    QList<Boites::Demande> boites;
    QQueue<Boites::Bouton> reponses;
    QList<Boites::DemandeFichier> fichiersDemandes;
    QQueue<QString> fichiers; // "" = the user cancels
    QList<QUrl> adresses;
    bool navigateurOk = true;

    // Texts of the boxes shown, in order.
    QStringList Textes() const;
    void Vide();
};

// While it lives, Programme::Termine throws FinProcessus{code}.
class Terminaison {
public:
    Terminaison();
    ~Terminaison();
};

// The companion programs the upgrade chain starts are not started for real:
// each start succeeds and does nothing. The test main sets it up for every
// test; a test that replaces the chain's start puts it back with this.
void CompagnonsFictifs();

// Saves a picture of the widget under the tests' capture folder
// (build/tests/captures) and gives its path.
QString Capture(QWidget* w, const QString& nom);

// Answers the real boxes (no responder installed) as a user would, from a
// timer: a box is left open while a splash window still shows (its timer
// then fires inside the box's modal loop, as at a real start-up) and at
// least `attenteMs`, then its button is clicked with the mouse: the next
// queued answer, else OK or Yes. A file dialog is cancelled.
class BoitesReelles {
public:
    explicit BoitesReelles(int attenteMs = 50);
    ~BoitesReelles();
    BoitesReelles(const BoitesReelles&) = delete;
    BoitesReelles& operator=(const BoitesReelles&) = delete;
    struct Vue {
        QString titre;
        QString texte;
        QString classeProprietaire; // class of the box's parent widget, "" when it has none
    };
    QList<Vue> vues;
    QQueue<Boites::Bouton> reponses;
    // When set, each box is also saved as a picture (Capture), named this
    // and its rank.
    QString capture;
    QStringList Textes() const;

private:
    struct Etat;
    std::unique_ptr<Etat> m_etat;
};

// Runs f as soon as a modal dialog of class T (or any top-level dialog when T
// is QDialog) is shown; f gets it. For dialogs that the code under test runs
// with exec(). A dialog still open after delaiMaxMs fails the test and is
// closed; the wait ends with the test function (or row) that started it.
void QuandDialogue(std::function<bool(QWidget*)> f, int delaiMaxMs = 30000);

// Starts a helper program of the tests (in the tests' own folder) and waits
// until it writes signal on its output: false (and a test failure) when it
// does not.
bool LanceAide(QProcess& p, const QString& programme, const QStringList& arguments, const QByteArray& signal);

} // namespace Fixture
