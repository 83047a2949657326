/*
 * Lets the user add an estate name to a wine type, or delete one, in the DOMAINES table.
 * OnInitDialog fills the type list. Choosing a type refills the estate list from DOMAINES, and
 * choosing an estate copies its name into the edit box. Saving inserts a Type/Domaine row once a
 * type is chosen and the name is neither blank nor already among that type's estates. Deleting
 * removes the chosen row by its rowid. Both announce Changement::Domaines when they succeed, and
 * m_Requete keeps the last SQL text run.
 */
#include "cellar/ddomaines.h"

#include "cellar/tablesref.h"
#include "core/db/accesbase.h"
#include "core/listetriee.h"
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

CDDomaines::CDDomaines(QWidget* parent, Mode mode) : CDialogue(parent), m_Mode(mode)
{
    setObjectName(QStringLiteral("CDDomaines"));
    setWindowTitle(QStringLiteral("Création d'un nom de domaine"));

    m_ListeType = Liste("m_ListeType");
    m_ListeDomaine = Liste("m_ListeDomaine");
    m_Domaine = Saisie("m_Domaine", TailleDomaine);
    m_Libelle = Libelle(QString(), m_Domaine);
    m_Libelle->setObjectName(QStringLiteral("m_Libelle"));
    m_BOk = Bouton("IDOK", QStringLiteral("Enregistrer"));
    m_BSupprimer = Bouton("1121", QStringLiteral("Supprimer le domaine sélectionné"));
    m_BAnnuler = Bouton("IDCANCEL", QStringLiteral("Annuler"));

    auto* listes = new QGridLayout;
    listes->addWidget(Libelle(QStringLiteral("Sélectionné le type du vin"), m_ListeType), 0, 0);
    listes->addWidget(Libelle(QStringLiteral("Liste des domaines déja existants"), m_ListeDomaine), 0, 1);
    listes->addWidget(m_ListeType, 1, 0);
    listes->addWidget(m_ListeDomaine, 1, 1);
    // The estate column gets three fifths of any extra width and the type column two fifths.
    listes->setColumnStretch(0, 2);
    listes->setColumnStretch(1, 3);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(m_BOk);
    boutons->addWidget(m_BSupprimer);
    boutons->addWidget(m_BAnnuler);

    auto* l = new QVBoxLayout(this);
    l->addLayout(listes, 1);
    l->addWidget(m_Libelle);
    l->addWidget(m_Domaine);
    l->addLayout(boutons);
    resize(560, 460);

    connect(m_ListeType, &QListWidget::itemSelectionChanged, this, &CDDomaines::OnLbnSelchangeListtype);
    connect(m_ListeDomaine, &QListWidget::itemSelectionChanged, this, &CDDomaines::OnLbnSelchangeListdomaine);
    connect(m_BOk, &QPushButton::clicked, this, &CDDomaines::OnBnClickedOk);
    connect(m_BSupprimer, &QPushButton::clicked, this, &CDDomaines::OnBnClickedButton1);
    connect(m_BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

CDDomaines::~CDDomaines() = default;

bool CDDomaines::OnInitDialog()
{
    // Both modes share one dialog; only the caption, the title and which action button is shown
    // and made default differ.
    if (m_Mode == Mode::Suppression) {
        m_Libelle->setText(QStringLiteral("Nom du domaine à supprimer"));
        setWindowTitle(QStringLiteral("Suppression d'un nom de domaine"));
        m_BOk->hide();
        m_BSupprimer->setDefault(true);
    } else {
        m_Libelle->setText(QStringLiteral("Nom du domaine à ajouter"));
        m_BSupprimer->hide();
        m_BOk->setDefault(true);
        setWindowTitle(QStringLiteral("Création d'un nom de domaine"));
    }
    // The types that have estates, and (to add) every wine type under the
    // name the new purchase page finds its estates by, so that a type can
    // get its first one.
    const QString label = QStringLiteral("CDDomaines::OnInitDialog");
    m_Requete = QStringLiteral("SELECT Type FROM DOMAINES");
    // A failure here ends the setup with false before the Ajout-only TYPEVIN query is tried.
    if (!AjouteNoms(m_ListeType, label, m_Requete, QStringLiteral("Type")))
        return false;
    if (m_Mode == Mode::Ajout) {
        m_Requete = QStringLiteral("SELECT Type FROM TYPEVIN");
        if (!OuvreRequete(label, m_Requete))
            return false;
        FermeRequeteEnSortie fermeture;
        Recordset* rs = g_pAccesBase->m_pRecordset.get();
        for (; !rs->IsEOF(); rs->MoveNext()) {
            const QString cle = CleDomaines(rs->Texte(QStringLiteral("Type")));
            // An empty key is skipped, so a TYPEVIN type that yields none never reaches the list.
            if (!cle.isEmpty())
                AjouteNom(m_ListeType, cle);
        }
    }
    return true;
}

void CDDomaines::OnLbnSelchangeListtype()
{
    // Cleared first, so a deselected type or a failed query leaves the estate list empty instead
    // of showing the previous type's estates.
    m_ListeDomaine->clear();
    const QString type = TexteChoisi(m_ListeType);
    if (type.isEmpty())
        return;
    // Both sides pass through PLIE, so the stored Type and the listed text are compared after the
    // same transformation rather than as raw text.
    m_Requete = QStringLiteral("SELECT rowid AS Ligne, Domaine FROM DOMAINES WHERE PLIE(Type) = PLIE(?)");
    if (!OuvreRequete(QStringLiteral("CDDomaines::OnLbnSelchangeListtype"), m_Requete, {type}))
        return;
    FermeRequeteEnSortie fermeture;
    Recordset& rs = *g_pAccesBase->m_pRecordset;
    // Each estate goes in at its sorted place with its rowid as item data, which
    // OnBnClickedButton1 deletes by.
    for (; !rs.IsEOF(); rs.MoveNext())
        ListeTriee::Insere(m_ListeDomaine, rs.Texte(QStringLiteral("Domaine")),
                           rs.GetFieldValue(QStringLiteral("Ligne")));
}

void CDDomaines::OnLbnSelchangeListdomaine()
{
    const QString domaine = TexteChoisi(m_ListeDomaine);
    // An empty selection leaves whatever the user typed untouched.
    if (!domaine.isEmpty())
        m_Domaine->setText(domaine);
}

void CDDomaines::OnBnClickedOk()
{
    const QString type = TexteChoisi(m_ListeType);
    if (type.isEmpty()) {
        Alerte(this, QStringLiteral("Vous devez sélectionner un type de vin"));
        return;
    }
    const QString nom = Nom(m_Domaine);
    if (nom.isEmpty()) {
        Alerte(this, QStringLiteral("Vous ne pouvez ajouter un domaine à blanc"));
        return;
    }
    // The whole name: "Château X Grand" is not "Château X".
    if (TrouveNom(m_ListeDomaine, nom) >= 0) {
        Alerte(this, QStringLiteral("Ce domaine existe déja !!!"));
        return;
    }
    // When the insert fails, the dialog stays open with the user's entries.
    if (!AjouteLigne(this, QStringLiteral("CDDomaines::OnBnClickedOk"), QStringLiteral("DOMAINES"),
                     {{QStringLiteral("Type"), type}, {QStringLiteral("Domaine"), nom}},
                     QStringLiteral("Impossible d'écrire l'enregistrement DOMAINES"),
                     QStringLiteral("Impossible d'écrire l'enregistrement DOMAINE")))
        return;
    // The new purchase page offers it among the type's estates.
    AnnonceChangement(Changement::Domaines);
    accept();
}

void CDDomaines::OnBnClickedButton1()
{
    QListWidgetItem* item = m_ListeDomaine->currentItem();
    // Both a selected text and a current item are required before anything is asked or deleted.
    if (TexteChoisi(m_ListeDomaine).isEmpty() || !item) {
        Alerte(this, QStringLiteral("Pour supprimer un domaine, vous devez le sélectionner !"));
        return;
    }
    // The text is read before the row and the item go, so the question can name it.
    const QString domaine = item->text();
    if (!Question(this, QStringLiteral("Voulez-vous supprimer le domaine « %1 » ?").arg(domaine)))
        return;
    bool refuse = false;
    // A database refusal is only recorded here; its box is shown after the catch.
    try {
        // Exactly the row chosen: another row of the same name keeps its own entry.
        g_pAccesBase->Execute(QStringLiteral("DELETE FROM DOMAINES WHERE rowid = ?"), {item->data(Qt::UserRole)});
    } catch (const DbError&) {
        refuse = true;
    }
    if (refuse) {
        Alerte(this, QStringLiteral("Impossible de supprimer l'enregistrement DOMAINES"));
        return;
    }
    // The item is removed and freed only once the row is gone, so the list still matches the
    // table. The edit box is then cleared because it may hold the deleted name.
    delete m_ListeDomaine->takeItem(m_ListeDomaine->row(item));
    m_ListeDomaine->clearSelection();
    m_Domaine->clear();
    // The new purchase page no longer offers it.
    AnnonceChangement(Changement::Domaines);
}
