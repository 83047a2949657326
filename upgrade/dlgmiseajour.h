#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>

#include "core/dialogue.h"
#include "core/services/boites.h"
#include "upgrade/lecturecsv.h"

class QLabel;
class QProgressBar;

// Where the companion program works: the database file (its one argument,
// else "Tonnelix.mdb" beside the program) and the folder of its data files
// (the program's own, followed by a separator).
extern QString g_CheminBase;
extern QString g_Repertoire;

// The progress dialog of a companion program: caption = the program's name,
// a progress bar (0 to 1050, one step a line read) and a centred text, no
// buttons, owned by no window. Its start-up (OnInitDialog) does all the
// work (MajFichiers) before the dialog is shown: when the work ends, the
// dialog closes by itself and never shows; when it stops early (the reason
// told in a box), the dialog stays on screen until Enter or Escape, and the
// database is as it was before.
//
// The work runs in one transaction, which holds the database's write lock:
// its data files are all read before it begins, and every box
// the work asks for waits until the work is over (committed or taken back),
// so that neither a file nor a box waiting for its user ever keeps the
// other programs from writing.
class CDlgMiseAJour : public CDialogue {
    Q_OBJECT
public:
    explicit CDlgMiseAJour(const QString& titre);

    // How the program ends: CodeSortie::Reussite or the reason of the stop.
    int CodeDeSortie() const { return m_code; }

    // Unattended: a stopped work does not wait for the user (the dialog
    // ends as cancelled, unseen).
    static void FixeSansAttente(bool sansAttente);

    QProgressBar* m_Progression; // control 1000

protected:
    bool OnInitDialog() override;
    // The work; on full success it ends with EndDialog(QDialog::Accepted).
    virtual void MajFichiers() = 0;

    void EndDialog(int resultat) { done(resultat); }

    // A data file read, with the shape of its lines.
    struct FichierLu {
        QString nom;
        int tampon = 0;
        Csv::Forme forme{};
        QString modele;
        QStringList lignes;
    };
    // Reads g_Repertoire + nom (Csv::LitFichier) into *lu, before the work
    // writes anything. A file that is missing, no regular file, too large or
    // not text stops the work with its message.
    bool LitFichier(const QString& nom, int tampon, const Csv::Forme& forme, const QString& modele, FichierLu* lu);
    // Hands the lines of a file read on: one progress step a line, then
    // traite(the fields of the line). A line longer than the line buffer
    // allows (tampon - 2 characters, its line end not counted) or not of the
    // file's form is refused; modele shows the form in the message ("" when
    // the reason says enough). A refused line stops the work with its
    // message; so does traite returning false, having said why (Arret,
    // LigneInvalide). True when the whole file was handed on.
    bool Traite(const FichierLu& lu, const std::function<bool(const QStringList& champs)>& traite);
    // The line being handed on (from 1).
    int NumeroLigne() const { return m_numeroLigne; }

    // Stops the work for this reason; false, for the readers to return.
    bool Arret(int code);
    // The dialog's error box (caption "Erreur", warning icon), shown once
    // the work is over.
    void Erreur(const QString& texte);
    // A box of information (caption "Information"), shown once the work is
    // over.
    void Information(const QString& texte);
    // A read or write the database refused: the box, then the stop.
    bool Refus(const QString& texte);
    // The current line of the file being read is wrong: a message that
    // names the file and the line, then the stop.
    bool LigneInvalide(const QString& raison);

    // A new row of the table (left open for the next row of the same file):
    // the values set, the row written. On a refused write the box (enDouble
    // for a duplicate, when given, else erreur) and false. The new key is
    // read from champCle into *cle when asked.
    struct NouvelleLigne {
        QString label;
        QString table;
        QList<QPair<QString, QVariant>> valeurs;
        QString erreur;
        QString enDouble;
        QString champCle;
    };
    bool AjouteLigne(const NouvelleLigne& l, QVariant* cle = nullptr);

    // Opens the query as the current set and stands on its last row.
    // Vide: no row (the set is closed again, silently); Echec: the open
    // failed (its box will say so, with the label) and the work is stopped.
    enum class Ouverture { Lignes, Vide, Echec };
    Ouverture OuvreSurLaDerniere(const QString& label, const QString& sql, const QVariantList& valeurs = {});

    void keyPressEvent(QKeyEvent* e) override;

private:
    void fermeTable();
    // The open of the current set (OuvreTable for a table, else
    // OuvreRequete), its box deferred to the end of the work; false when it
    // failed.
    bool ouvreJeu(const QString& label, const QString& table, const QString& sql = {},
                  const QVariantList& valeurs = {});
    void montreBoites();

    QList<Boites::Demande> m_boites; // waiting for the end of the work

    QLabel* m_Texte;
    QString m_tableOuverte; // by AjouteLigne
    int m_code = 0;
    int m_lignesLues = 0;
    QString m_fichierCourant;
    int m_numeroLigne = 0;
};
