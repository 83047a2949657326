/*
 * Adds one entered name, either a growth to CRUS or an appellation to an existing TYPEVIN type,
 * chosen by the mode given at construction. The constructor builds one layout for both modes.
 * OnInitDialog fills only the lists that mode uses and disables the others. In appellation mode,
 * choosing a type refills its appellations for reference. OnOK refuses an empty name, then
 * ajouteCru or ajouteAppellation looks for a duplicate through the shared recordset, closes it,
 * and only then writes the row. On success it announces the change and closes the dialog.
 */
#include "cellar/dajout.h"

#include "cellar/tablesref.h"
#include "core/db/accesbase.h"
#include "core/db/parcours.h"
#include "core/listetriee.h"
#include "core/services/texte.h"
#include "core/vuecave.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace TablesRef;

namespace {
// TexteDouble names CRUS but is shown for a duplicate appellation as well as a duplicate growth.
const QString TitreCru = QStringLiteral("Ajout d'un Cru");
const QString TitreAppellation = QStringLiteral("Ajout d'une Appellation");
const QString TexteVide = QStringLiteral("Impossible d'écrire un enregistrement vide");
const QString TexteDouble = QStringLiteral("Déja présent dans les CRUS");
const QString EchecCru = QStringLiteral("Impossible d'écrire l'enregistrement CRU");
const QString EchecAppellation = QStringLiteral("Impossible d'écrire l'enregistrement Applelation");
const QString Succes = QStringLiteral("Votre enregistrement a été effectué !");

// The growths and the appellations are shown for reference only: each row
// its item (the query's one column), in French order, as stored (two rows
// of one name show twice).
bool AjouteChaqueLigne(QComboBox* cb, const QString& label, const QString& sql, const QVariantList& valeurs = {})
{
    return ParcourtRequete(label, sql, valeurs, [cb](const LigneLue& l) { ListeTriee::Insere(cb, l.Texte(0)); });
}
} // namespace

CDAjout::CDAjout(QWidget* parent, Mode mode) : CDialogue(parent), m_Mode(mode)
{
    setObjectName(QStringLiteral("CDAjout"));
    setWindowTitle(QStringLiteral("Ajout d'un cru"));

    m_CbVin = Combo("m_CbVin");
    m_CbAppellation = Combo("m_CbAppellation");
    m_CbCru = Combo("m_CbCru");
    // The entry's length limit follows the mode: TailleAppellation for an appellation, TailleCru
    // for a growth.
    m_Saisie = Saisie("m_Saisie", m_Mode == Mode::Appellation ? TailleAppellation : TailleCru);
    m_Saisie2 = Saisie("m_Saisie2");
    // This second entry and its label stay disabled and empty; OnOK reads only m_Saisie.
    m_Saisie2->setEnabled(false);
    m_Saisie2->setAccessibleName(QStringLiteral("Vin à ajouter"));
    m_Libelle = Libelle(QString(), m_Saisie);
    m_Libelle->setObjectName(QStringLiteral("m_Libelle"));
    m_Libelle2 = new QLabel;
    m_Libelle2->setObjectName(QStringLiteral("m_Libelle2"));
    m_Libelle2->setBuddy(m_Saisie2);
    m_BOk = Bouton("IDOK", QStringLiteral("Enregistrer"));
    m_BOk->setDefault(true);
    m_BAnnuler = Bouton("IDCANCEL", QStringLiteral("Cancel"));

    auto* grille = new QGridLayout;
    grille->addWidget(Libelle(QStringLiteral("Vin"), m_CbVin), 0, 0);
    grille->addWidget(m_CbVin, 0, 1);
    grille->addWidget(Libelle(QStringLiteral("Appellation"), m_CbAppellation), 1, 0);
    grille->addWidget(m_CbAppellation, 1, 1);
    grille->addWidget(Libelle(QStringLiteral("Cru :"), m_CbCru), 2, 0);
    grille->addWidget(m_CbCru, 2, 1);
    grille->addWidget(m_Libelle, 3, 0);
    grille->addWidget(m_Saisie, 3, 1);
    grille->addWidget(m_Libelle2, 4, 0);
    grille->addWidget(m_Saisie2, 4, 1);
    grille->setColumnStretch(1, 1);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(m_BOk);
    boutons->addWidget(m_BAnnuler);

    auto* l = new QVBoxLayout(this);
    l->addLayout(grille);
    l->addStretch(1);
    l->addLayout(boutons);
    setMinimumWidth(480);

    // activated fires only on a user's choice, so OnInitDialog calls the slot itself for the first
    // type.
    connect(m_CbVin, &QComboBox::activated, this, &CDAjout::OnSelchangeCbvin);
    connect(m_BOk, &QPushButton::clicked, this, &CDAjout::OnOK);
    connect(m_BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

CDAjout::~CDAjout() = default;

bool CDAjout::OnInitDialog()
{
    const QString label = QStringLiteral("CDAjout::OnInitDialog");
    // In growth mode the type and appellation lists stay empty and disabled; only the growth list
    // is filled.
    if (m_Mode == Mode::Cru) {
        m_CbAppellation->setEnabled(false);
        m_CbVin->setEnabled(false);
        m_Libelle->setText(QStringLiteral("Cru à ajouter"));
        setWindowTitle(TitreCru);
        m_Requete = QStringLiteral("SELECT Nom FROM CRUS");
        if (!AjouteChaqueLigne(m_CbCru, label, m_Requete))
            return false;
        // Index 0 when at least one growth was read, -1 when CRUS is empty.
        m_CbCru->setCurrentIndex(m_CbCru->count() > 0 ? 0 : -1);
    } else {
        m_CbCru->setEnabled(false);
        m_Libelle->setText(QStringLiteral("Appellation à ajouter"));
        setWindowTitle(TitreAppellation);
        m_Requete = QStringLiteral("SELECT Type FROM TYPEVIN");
        // A failed read ends the initialisation with false.
        if (!AjouteNoms(m_CbVin, label, m_Requete, QStringLiteral("Type")))
            return false;
        m_CbVin->setCurrentIndex(m_CbVin->count() > 0 ? 0 : -1);
        // setCurrentIndex does not emit activated, so the appellations of the first type are
        // filled here.
        OnSelchangeCbvin();
    }
    m_Saisie->setFocus();
    return true;
}

void CDAjout::OnSelchangeCbvin()
{
    // Cleared first, so that no type, or a failed query, leaves none of the previous type's
    // appellations shown.
    m_CbAppellation->clear();
    if (m_CbVin->currentIndex() < 0)
        return;
    // Type names match with PLIE applied to both sides; each row of the type adds one appellation.
    m_Requete = QStringLiteral("SELECT Appellation FROM TYPEVIN WHERE PLIE(Type) = PLIE(?)");
    if (!AjouteChaqueLigne(m_CbAppellation, QStringLiteral("CDAjout::OnSelchangeCbvin"), m_Requete,
                           {m_CbVin->currentText()}))
        return;
    m_CbAppellation->setCurrentIndex(m_CbAppellation->count() > 0 ? 0 : -1);
}

void CDAjout::OnOK()
{
    const QString nom = Nom(m_Saisie);
    // A name that is empty after Nom is refused before any query runs.
    if (nom.isEmpty()) {
        Alerte(this, TexteVide);
        return;
    }
    const bool cru = m_Mode == Mode::Cru;
    // On false the dialog stays open, so the name can be changed and saved again.
    if (!(cru ? ajouteCru(nom) : ajouteAppellation(nom)))
        return;
    Information(this, Succes);
    // Page 2 offers it at once, and so do the statistics page a growth and
    // the library page an appellation.
    AnnonceChangement(cru ? Changement::NouveauCru : Changement::NouveauType);
    accept();
}

bool CDAjout::ajouteCru(const QString& nom)
{
    // Growth names are compared whole, whatever the case of their letters.
    m_Requete = QStringLiteral("SELECT Nom FROM CRUS WHERE PLIE(Nom) = PLIE(?)");
    if (!OuvreRequete(QStringLiteral("CDAjout::OnOK"), m_Requete, {nom}))
        return false;
    // The recordset is closed explicitly right after the check, before the alert or the write,
    // rather than at scope end.
    FermeRequeteEnSortie fermeture;
    // Any row at all means a growth equal under PLIE is already stored.
    const bool existe = !g_pAccesBase->m_pRecordset->IsEOF();
    fermeture.Ferme();
    if (existe) {
        Alerte(this, TexteDouble);
        return false;
    }
    return AjouteLigne(this, QStringLiteral("CDAjout::OnOK"), QStringLiteral("CRUS"), {{QStringLiteral("Nom"), nom}},
                       EchecCru, EchecCru, TexteDouble);
}

bool CDAjout::ajouteAppellation(const QString& nom)
{
    const QString label = QStringLiteral("CDAjout::OnOK");
    // No current type means TYPEVIN gave no types, so there is nothing to attach the appellation
    // to.
    if (m_CbVin->currentIndex() < 0) {
        Alerte(this, QStringLiteral("Choisissez d'abord le vin auquel ajouter cette appellation."));
        return false;
    }
    const QString type = m_CbVin->currentText();
    // ORDER BY rowid makes the first row the earliest stored one, whose Etat and Nic the new row
    // copies.
    m_Requete = QStringLiteral("SELECT * FROM TYPEVIN WHERE PLIE(Type) = PLIE(?) ORDER BY rowid");
    if (!OuvreRequete(label, m_Requete, {type}))
        return false;
    FermeRequeteEnSortie fermeture;
    // The new row takes the colour and country of the type's first row, so
    // that a purchase of it finds its place in the cellar tree.
    Recordset* rs = g_pAccesBase->m_pRecordset.get();
    bool existe = false;
    QString etat;
    QString nic;
    // Nic is copied only when the table has that column; otherwise the new row is written without
    // it.
    const bool aNic = rs->HasField(QStringLiteral("Nic"));
    for (bool premier = true; !rs->IsEOF(); rs->MoveNext(), premier = false) {
        if (premier) {
            etat = rs->Texte(QStringLiteral("Etat"));
            if (aNic)
                nic = rs->Texte(QStringLiteral("Nic"));
        }
        // Every row of the type is compared with Texte::MemeNom. For example, if the type has the
        // appellations "Médoc" and "Graves" and the name entered is "graves", existe becomes true
        // on the second row, provided MemeNom treats those two as equal.
        existe = existe || Texte::MemeNom(rs->Texte(QStringLiteral("Appellation")), nom);
    }
    fermeture.Ferme();
    if (existe) {
        Alerte(this, TexteDouble);
        return false;
    }
    QList<Valeur> valeurs{
        {QStringLiteral("Type"), type}, {QStringLiteral("Appellation"), nom}, {QStringLiteral("Etat"), etat}};
    if (aNic)
        valeurs.append({QStringLiteral("Nic"), nic});
    // The same failure text is passed for both failure arguments of AjouteLigne.
    return AjouteLigne(this, label, QStringLiteral("TYPEVIN"), valeurs, EchecAppellation, EchecAppellation,
                       TexteDouble);
}
