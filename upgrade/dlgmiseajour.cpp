/*
 * Drives one update from inside the dialog's start-up. OnInitDialog calls the subclass's
 * MajFichiers, which reads its data files with LitFichier, hands their lines to Traite, and writes
 * rows with AjouteLigne or reads them with OuvreSurLaDerniere. Every box asked for meanwhile is
 * queued in m_boites and shown only after the work. A stop is recorded by Arret as the exit code,
 * and its false result is returned up the chain of callers. m_fichierCourant and m_numeroLigne
 * track the line in hand so that LigneInvalide can name it, and m_tableOuverte keeps one table
 * open from row to row.
 */
#include "upgrade/dlgmiseajour.h"

#include "core/db/accesbase.h"
#include "core/db/dberreur.h"
#include "core/icones.h"
#include "core/services/boites.h"
#include "core/services/fichiers.h"
#include "upgrade/codesortie.h"
#include "upgrade/lecturecsv.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <utility>

// Set by InitInstance before the dialog is made; LitFichier reads g_Repertoire to find the data
// files.
QString g_CheminBase;
QString g_Repertoire;

namespace {
bool g_sansAttente = false;
}

CDlgMiseAJour::CDlgMiseAJour(const QString& titre)
    : CDialogue(nullptr, SiEchec::Ouvre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("102"));
    setWindowTitle(titre);
    setModal(true);
    m_Progression = new QProgressBar(this);
    m_Progression->setObjectName(QStringLiteral("1000"));
    m_Progression->setTextVisible(false);
    m_Progression->setAccessibleName(titre);
    m_Texte = new QLabel(QStringLiteral("Veulliez patienter mise à jour de la base"), this);
    m_Texte->setAlignment(Qt::AlignCenter);
    auto* couches = new QVBoxLayout(this);
    couches->addWidget(m_Progression);
    couches->addWidget(m_Texte);
    setMinimumWidth(320);
}

void CDlgMiseAJour::FixeSansAttente(bool sansAttente) { g_sansAttente = sansAttente; }

bool CDlgMiseAJour::OnInitDialog()
{
    const QIcon icone = IconeSilk(QStringLiteral("database_refresh"));
    setWindowIcon(icone);
    m_Progression->setRange(0, 1050);
    m_Progression->setValue(0);
    try {
        MajFichiers();
    } catch (const DbError& e) {
        // The engine itself failed (a lock held too long, a damaged file);
        // the fill has been taken back.
        fermeTable();
        // The current set is dropped as well, because fermeTable closes only a table opened by
        // AjouteLigne, and a query may be open.
        g_pAccesBase->m_pRecordset.reset();
        Refus(QStringLiteral("Erreur de la base de données :\n%1").arg(e.description()));
    }
    // The work's transaction is over: the boxes may wait for their user.
    montreBoites();
    // Unattended, a work that stopped ends the dialog unseen.
    if (g_sansAttente && !FermeAuDemarrage())
        reject();
    return true;
}

void CDlgMiseAJour::montreBoites()
{
    // The queue is emptied before the boxes are shown, so each queued box is shown once.
    const QList<Boites::Demande> boites = std::exchange(m_boites, {});
    for (const Boites::Demande& d : boites)
        Boites::Message(d.proprietaire, d.texte, d.titre, d.boutons, d.icone);
}

bool CDlgMiseAJour::Arret(int code)
{
    // Only records the code; returning false lets a reader write return Arret(...) to stop and
    // report in one step.
    m_code = code;
    return false;
}

void CDlgMiseAJour::Erreur(const QString& texte)
{
    m_boites.append({this, texte, QStringLiteral("Erreur"), QMessageBox::Ok, QMessageBox::Warning});
}

void CDlgMiseAJour::Information(const QString& texte)
{
    m_boites.append({this, texte, QStringLiteral("Information"), QMessageBox::Ok, QMessageBox::Information});
}

bool CDlgMiseAJour::Refus(const QString& texte)
{
    Erreur(texte);
    return Arret(CodeSortie::EcritureRefusee);
}

bool CDlgMiseAJour::LigneInvalide(const QString& raison)
{
    Erreur(QStringLiteral("Fichier « %1 », ligne %2 :\n%3").arg(m_fichierCourant).arg(m_numeroLigne).arg(raison));
    return Arret(CodeSortie::FichierInvalide);
}

bool CDlgMiseAJour::LitFichier(const QString& nom, int tampon, const Csv::Forme& forme, const QString& modele,
                               FichierLu* lu)
{
    const QString chemin = g_Repertoire + nom;
    Csv::Lecture lecture = Csv::LitFichier(chemin);
    // Set before the state is checked, so that a refused line, through LigneInvalide, names this
    // file and the line the reader gave.
    m_fichierCourant = nom;
    m_numeroLigne = 0;
    lu->nom = nom;
    switch (lecture.etat) {
    case Csv::Lecture::Lue: break;
    case Csv::Lecture::Illisible:
        Erreur(QStringLiteral("Le fichier de données « %1 » est introuvable ou illisible :\n%2")
                   .arg(nom, QDir::toNativeSeparators(chemin)));
        return Arret(CodeSortie::FichierAbsent);
    case Csv::Lecture::PasOrdinaire:
        Erreur(QStringLiteral("Le fichier de données « %1 » n'est pas un fichier ordinaire (c'est un tube, un "
                              "périphérique ou une prise) : la mise à jour ne peut pas le lire.\n%2")
                   .arg(nom, QDir::toNativeSeparators(chemin)));
        return Arret(CodeSortie::FichierInvalide);
    case Csv::Lecture::TropGros:
        Erreur(QStringLiteral("Le fichier de données « %1 » fait %2 : un fichier de données ne dépasse pas %3.\n%4")
                   .arg(nom, Fichiers::TexteTaille(lecture.taille), Fichiers::TexteTaille(Csv::TailleMax),
                        QDir::toNativeSeparators(chemin)));
        return Arret(CodeSortie::FichierInvalide);
    case Csv::Lecture::Convertisseur:
        Erreur(QStringLiteral("Le fichier de données « %1 » est en Windows-1252, mais le convertisseur de ce jeu de "
                              "caractères n'a pas pu être créé : la mise à jour ne peut pas le lire.")
                   .arg(nom));
        return Arret(CodeSortie::ConvertisseurAbsent);
    case Csv::Lecture::Refusee: m_numeroLigne = lecture.ligne; return LigneInvalide(lecture.raison);
    }
    lu->tampon = tampon;
    lu->forme = forme;
    lu->modele = modele;
    lu->lignes = std::move(lecture.lignes);
    return true;
}

bool CDlgMiseAJour::Traite(const FichierLu& lu, const std::function<bool(const QStringList&)>& traite)
{
    m_fichierCourant = lu.nom;
    // Two characters of the buffer are kept for the line end: tampon 256 allows lines of at most
    // 254 characters.
    const int longueurMax = lu.tampon - 2;
    bool fait = true;
    for (int i = 0; fait && i < lu.lignes.size(); ++i) {
        m_numeroLigne = i + 1;
        // The count runs across all the files of the work, and the bar is held at its maximum
        // instead of going past it: the 1051st line still shows 1050.
        m_Progression->setValue(qMin(++m_lignesLues, m_Progression->maximum()));
        const QString& ligne = lu.lignes.at(i);
        QStringList champs;
        QString raison;
        if (ligne.size() > longueurMax)
            fait = LigneInvalide(QStringLiteral("la ligne est trop longue (%1 caractères, %2 au plus).")
                                     .arg(ligne.size())
                                     .arg(longueurMax));
        else if (!Csv::Champs(ligne, lu.forme, &champs, &raison))
            fait = LigneInvalide(lu.modele.isEmpty() ? raison
                                                     : raison + QStringLiteral(" Forme attendue : %1").arg(lu.modele));
        else if (!traite(champs))
            fait = m_code == CodeSortie::Reussite ? Arret(CodeSortie::EcritureRefusee) : false;
    }
    // The table that AjouteLigne left open is closed after the file, whether the file was stopped
    // or not.
    fermeTable();
    return fait;
}

bool CDlgMiseAJour::ouvreJeu(const QString& label, const QString& table, const QString& sql,
                             const QVariantList& valeurs)
{
    const BoiteDifferee differee{&m_boites, this};
    return table.isEmpty() ? OuvreRequete(label, sql, valeurs, differee) : OuvreTable(label, table, differee);
}

bool CDlgMiseAJour::AjouteLigne(const NouvelleLigne& l, QVariant* cle)
{
    // The table stays open from one row to the next of the same file: each
    // open asks the file for the table's name, columns and key again.
    if (m_tableOuverte != l.table || !g_pAccesBase->m_pRecordset) {
        fermeTable();
        if (!ouvreJeu(l.label, l.table))
            return false;
        m_tableOuverte = l.table;
    }
    try {
        Recordset& rs = *g_pAccesBase->m_pRecordset;
        rs.AddNew();
        // The key is read after AddNew and before the values are set, from the new row's key
        // field.
        if (cle)
            *cle = CleLue(rs.GetFieldValue(l.champCle));
        for (const auto& [champ, valeur] : l.valeurs)
            rs.SetFieldValue(champ, valeur);
        rs.Update();
    } catch (const DbError& e) {
        // Closed on a failed write, so that the next row opens the table afresh.
        fermeTable();
        // The duplicate message is used only when the failure is a duplicate value and such a
        // message was given; otherwise the general one is used.
        const bool enDouble = e.nature() == DbError::Nature::ValeurEnDouble && !l.enDouble.isEmpty();
        Erreur(enDouble ? l.enDouble : l.erreur);
        return false;
    }
    return true;
}

void CDlgMiseAJour::fermeTable()
{
    // Nothing to close unless AjouteLigne opened a table; in that case FermeTable is called once
    // and the name is forgotten.
    if (m_tableOuverte.isEmpty())
        return;
    FermeTable();
    m_tableOuverte.clear();
}

CDlgMiseAJour::Ouverture CDlgMiseAJour::OuvreSurLaDerniere(const QString& label, const QString& sql,
                                                           const QVariantList& valeurs)
{
    // ouvreJeu has already queued the box for the query; this step only records the stop.
    if (!ouvreJeu(label, QString(), sql, valeurs)) {
        Arret(CodeSortie::EcritureRefusee);
        return Ouverture::Echec;
    }
    try {
        // A DbError from MoveLast is taken as an empty set: the query is closed and Vide is
        // returned, with no box and no stop.
        g_pAccesBase->m_pRecordset->MoveLast();
    } catch (const DbError&) {
        FermeRequete();
        return Ouverture::Vide;
    }
    return Ouverture::Lignes;
}

void CDlgMiseAJour::keyPressEvent(QKeyEvent* e)
{
    // No buttons: Enter closes as OK, Escape as Cancel.
    if (e->modifiers() == Qt::NoModifier && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
