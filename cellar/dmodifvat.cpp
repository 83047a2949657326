/*
 * Renames, by mode, either a growth in CRUS or one appellation of one wine type in TYPEVIN.
 * OnInitDialog fills the left list with growth names or wine types. In appellation mode, choosing
 * a type fills the appellation list and selects its first row, which puts the value to replace in
 * the disabled field. OK checks that the new name is not empty, OnModifbase checks the choices,
 * and the rename runs in one transaction. A clash is caught first against the shown list, then
 * from the database refusal through TexteRefus. Name matching in SQL goes through PLIE, which the
 * code's own comment ties to case.
 */
#include "cellar/dmodifvat.h"

#include "cellar/tablesref.h"
#include "core/db/accesbase.h"
#include "core/services/boites.h"
#include "core/services/chaines.h"
#include "core/services/texte.h"
#include "core/vuecave.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace TablesRef;

CDModifVAT::CDModifVAT(QWidget* parent, Mode mode) : CDialogue(parent), m_Mode(mode)
{
    setObjectName(QStringLiteral("CDModifVAT"));
    setWindowTitle(QStringLiteral("Modification Vin Appellation Type"));

    m_ListeVAT = Liste("m_ListeVAT");
    m_ListeAppellation = Liste("m_ListeAppellation");
    m_ListeAppellation->setAccessibleName(QStringLiteral("Appellations"));
    m_ListeAppellation->hide();
    m_Consigne = new QLabel(QStringLiteral("<-- Choisir un vin pour obtenir les Appelation"));
    m_Consigne->setObjectName(QStringLiteral("m_Consigne"));
    m_Consigne->setBuddy(m_ListeAppellation);
    m_Ancien = Saisie("m_Ancien");
    // Shows the value being replaced; it is never typed in.
    m_Ancien->setEnabled(false);
    // The new name is limited to the size of the column the mode writes.
    m_Nouveau = Saisie("m_Nouveau", modeCru() ? TailleCru : TailleAppellation);
    m_BOk = Bouton("IDOK", QStringLiteral("Enregistrer"));
    m_BOk->setDefault(true);
    m_BAnnuler = Bouton("IDCANCEL", QStringLiteral("Annuler"));

    const QString quoi = modeCru() ? QStringLiteral("cru") : QStringLiteral("appellation");
    m_ListeVAT->setAccessibleName(modeCru() ? QStringLiteral("Crus") : QStringLiteral("Vins"));

    auto* gauche = new QGridLayout;
    gauche->addWidget(m_ListeVAT, 0, 0);
    gauche->addWidget(m_ListeAppellation, 1, 0);
    gauche->addWidget(m_Consigne, 1, 1, Qt::AlignTop);

    auto* champs = new QGridLayout;
    champs->addWidget(Libelle(QStringLiteral("Valeur actuelle (%1) :").arg(quoi), m_Ancien), 0, 0);
    champs->addWidget(m_Ancien, 0, 1);
    champs->addWidget(Libelle(QStringLiteral("Nouvelle valeur :"), m_Nouveau), 1, 0);
    champs->addWidget(m_Nouveau, 1, 1);
    champs->setColumnStretch(1, 1);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(m_BOk);
    boutons->addWidget(m_BAnnuler);

    auto* l = new QVBoxLayout(this);
    l->addLayout(gauche, 1);
    l->addLayout(champs);
    l->addLayout(boutons);
    resize(660, 420);

    connect(m_ListeVAT, &QListWidget::itemSelectionChanged, this, &CDModifVAT::OnLbnSelchangeListvat);
    connect(m_ListeAppellation, &QListWidget::itemSelectionChanged, this, &CDModifVAT::OnLbnSelchangeListappellation);
    connect(m_BOk, &QPushButton::clicked, this, &CDModifVAT::OnBnClickedOk);
    connect(m_BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

CDModifVAT::~CDModifVAT() = default;

bool CDModifVAT::OnInitDialog()
{
    // The hint and the appellation list are shown only in appellation mode; the constructor hid
    // the list.
    m_Consigne->hide();
    QString colonne;
    if (modeCru()) {
        setWindowTitle(QStringLiteral("Modification d'un Cru"));
        colonne = QStringLiteral("Nom");
        m_Requete = QStringLiteral("SELECT Nom FROM CRUS");
    } else {
        setWindowTitle(QStringLiteral("Modification d'une Appellation"));
        m_ListeAppellation->show();
        m_Consigne->show();
        colonne = QStringLiteral("Type");
        m_Requete = QStringLiteral("SELECT Type FROM TYPEVIN");
    }
    // The dialog's result is whether the left list could be filled.
    return AjouteNoms(m_ListeVAT, QStringLiteral("CDModifVAT::OnInitDialog"), m_Requete, colonne);
}

void CDModifVAT::OnLbnSelchangeListvat()
{
    const QString texte = TexteChoisi(m_ListeVAT);
    // A cleared selection changes nothing, leaving the appellations of the type chosen before.
    if (texte.isEmpty())
        return;
    if (modeCru()) {
        m_Ancien->setText(texte);
        return;
    }
    m_ListeAppellation->clear();
    m_Ancien->clear();
    // The type is matched through PLIE on both sides, so a type spelt in another case still finds
    // its appellations.
    m_Requete = QStringLiteral("SELECT Appellation FROM TYPEVIN WHERE PLIE(Type) = PLIE(?)");
    if (!AjouteNoms(m_ListeAppellation, QStringLiteral("CDModifVAT::OnInitDialog"), m_Requete,
                    QStringLiteral("Appellation"), {texte}))
        return;
    // The first appellation is chosen, and shown as the value replaced.
    if (m_ListeAppellation->count() > 0)
        m_ListeAppellation->setCurrentRow(0);
}

void CDModifVAT::OnLbnSelchangeListappellation() { m_Ancien->setText(TexteChoisi(m_ListeAppellation)); }

void CDModifVAT::OnBnClickedOk()
{
    if (Nom(m_Nouveau).isEmpty()) {
        Boites::Erreur(this, Chaine(233));
        return;
    }
    // A failed rename has already shown its box; the dialog stays open for another try.
    if (!OnModifbase())
        return;
    // A growth renamed shows so in the purchases that carry it, an
    // appellation in the tree and in the lists of wine types.
    AnnonceChangement(modeCru() ? Changement::Crus : Changement::TypesVin);
    accept();
}

bool CDModifVAT::OnModifbase()
{
    // In appellation mode this is the wine type.
    const QString nom = TexteChoisi(m_ListeVAT);
    const QString nouveau = Nom(m_Nouveau);
    if (modeCru()) {
        if (nom.isEmpty()) {
            Alerte(this, QStringLiteral("Choisissez dans la liste le cru à modifier."));
            return false;
        }
        return renommeCru(nom, nouveau);
    }
    const QString appellation = TexteChoisi(m_ListeAppellation);
    if (nom.isEmpty() || appellation.isEmpty()) {
        Alerte(this, QStringLiteral("Choisissez dans les listes le vin puis l'appellation à modifier."));
        return false;
    }
    return renommeAppellation(nom, appellation, nouveau);
}

bool CDModifVAT::renommeCru(const QString& ancien, const QString& nouveau)
{
    // Another growth of that name: the two would be one.
    const int autre = TrouveNom(m_ListeVAT, nouveau);
    // A match is let through when Texte::MemeNom holds for the old and new names, so respelling a
    // growth's own name is not taken for a clash.
    if (autre >= 0 && !Texte::MemeNom(ancien, nouveau)) {
        Alerte(this, QStringLiteral("Déja présent dans les CRUS"));
        return false;
    }
    QString refus;
    try {
        // Every row of that growth, and the purchases that carry its name.
        // Rows of the growth spelt in other cases become one row.
        Transaction t;
        // The extra rows are deleted before the UPDATE so that it leaves a single row, the one
        // with the lowest rowid.
        g_pAccesBase->Execute(QStringLiteral("DELETE FROM CRUS WHERE PLIE(Nom) = PLIE(?) AND rowid <> "
                                             "(SELECT min(rowid) FROM CRUS WHERE PLIE(Nom) = PLIE(?))"),
                              {ancien, ancien});
        g_pAccesBase->Execute(QStringLiteral("UPDATE CRUS SET Nom = ? WHERE PLIE(Nom) = PLIE(?)"), {nouveau, ancien});
        g_pAccesBase->Execute(QStringLiteral("UPDATE CAVE SET Cru = ? WHERE PLIE(Cru) = PLIE(?)"), {nouveau, ancien});
        // Valide is reached only when all three statements succeeded.
        t.Valide();
    } catch (const DbError& e) {
        // TexteRefus builds the message from the database error, given the general text and the
        // duplicate text.
        refus = TexteRefus(e, QStringLiteral("Impossible de modifier le cru"),
                           QStringLiteral("Déja présent dans les CRUS"));
    }
    // The box is shown after the catch, once the transaction object is gone.
    if (!refus.isEmpty()) {
        Alerte(this, refus);
        return false;
    }
    return true;
}

bool CDModifVAT::renommeAppellation(const QString& type, const QString& ancien, const QString& nouveau)
{
    const QString doublon = QStringLiteral("Ce vin a déjà une appellation de ce nom.");
    // The appellation list holds only this type's appellations, so a clash is only looked for
    // within the type.
    const int autre = TrouveNom(m_ListeAppellation, nouveau);
    if (autre >= 0 && !Texte::MemeNom(ancien, nouveau)) {
        Alerte(this, doublon);
        return false;
    }
    QString refus;
    try {
        Transaction t;
        // Only the row of this type and old appellation is renamed, both matched through PLIE.
        g_pAccesBase->Execute(
            QStringLiteral(
                "UPDATE TYPEVIN SET Appellation = ? WHERE PLIE(Type) = PLIE(?) AND PLIE(Appellation) = PLIE(?)"),
            {nouveau, type, ancien});
        t.Valide();
    } catch (const DbError& e) {
        refus = TexteRefus(e, QStringLiteral("Impossible de modifier l'Appellation"), doublon);
    }
    if (!refus.isEmpty()) {
        Alerte(this, refus);
        return false;
    }
    return true;
}
