/*
 * Two dialogs work on the PLATS table: CDAjoutPlat adds a dish and CDModifPlat renames one. Both
 * fill their list with every dish through RempliPlats, each item carrying the dish number as data.
 * Both check a new name against that list with PlatExiste before writing. The add goes through
 * AjouteLigne, and the rename reopens the row by IndexPlats in MAJ and edits its Plat field.
 * Either success announces Changement::Plats and closes with accept.
 */
#include "cellar/dplats.h"

#include "cellar/decoupageplats.h"
#include "cellar/tablesref.h"
#include "core/colorstatic.h"
#include "core/db/accesbase.h"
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

namespace {

// Shared by both dialogs, so a duplicate name is refused with the same words.
const QString TexteDouble = QStringLiteral("Ce plat existe déjà.");

// Every dish into the list, in French order, its number as item data.
bool RempliPlats(QListWidget* liste, const QString& label, QString& requete)
{
    // The dish query's text is kept in the caller's m_Requete before the list is filled.
    requete = RequeteTousLesPlats();
    return RempliListePlats(liste, label);
}

// Whether another dish (not the one numbered `sauf`) bears the name.
bool PlatExiste(const QListWidget* liste, const QString& nom, int sauf = -1)
{
    // Names are compared with Texte::MemeNom, not ==. With the default sauf of -1 every dish
    // counts. When renaming, the dish itself is skipped, so giving dish 4 its own name again is
    // not taken as a duplicate.
    for (int i = 0; i < liste->count(); ++i)
        if (Texte::MemeNom(liste->item(i)->text(), nom) && liste->item(i)->data(Qt::UserRole).toInt() != sauf)
            return true;
    return false;
}

} // namespace

CDAjoutPlat::CDAjoutPlat(QWidget* parent) : CDialogue(parent)
{
    setObjectName(QStringLiteral("CDAjoutPlat"));
    setWindowTitle(QStringLiteral("Rajout d'une réference de plat"));

    m_Plat = Saisie("m_Plat", TaillePlat);
    m_ListePlats = Liste("m_ListePlats");
    m_ListePlats->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_ListePlats->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_BOk = Bouton("IDOK", QStringLiteral("Ajouter"));
    m_BAnnuler = Bouton("IDCANCEL", QStringLiteral("Annuler"));

    auto* grille = new QGridLayout;
    grille->addWidget(Libelle(QStringLiteral("Plat à ajouter"), m_Plat), 0, 0);
    grille->addWidget(m_Plat, 1, 0);
    grille->addLayout(Boutons(m_BOk, m_BAnnuler), 2, 0);
    grille->setRowStretch(3, 1);
    grille->addWidget(Libelle(QStringLiteral("Plat déja existants"), m_ListePlats), 0, 1);
    // The list spans rows 1 to 3, beside the field, the buttons and the stretching row 3 of the
    // left column.
    grille->addWidget(m_ListePlats, 1, 1, 3, 1);
    grille->setColumnStretch(0, 1);
    grille->setColumnStretch(1, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(grille);
    resize(620, 300);

    connect(m_BOk, &QPushButton::clicked, this, &CDAjoutPlat::OnOK);
    connect(m_BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

CDAjoutPlat::~CDAjoutPlat() = default;

bool CDAjoutPlat::OnInitDialog()
{
    // Focus goes to the name field, and the dialog's result is that of the list fill.
    m_Plat->setFocus();
    return InitListePlats();
}

bool CDAjoutPlat::InitListePlats()
{
    return RempliPlats(m_ListePlats, QStringLiteral("CDAjoutPlat::InitListePlats"), m_Requete);
}

void CDAjoutPlat::OnOK()
{
    // An empty name is refused before any check or write.
    const QString nom = Nom(m_Plat);
    if (nom.isEmpty()) {
        Alerte(this, QStringLiteral("Vous devez donner le nom du plat à ajouter."));
        return;
    }
    // The check uses the list as it was loaded, not a fresh read of PLATS.
    if (PlatExiste(m_ListePlats, nom)) {
        Alerte(this, TexteDouble);
        return;
    }
    const QString echec = QStringLiteral("Impossible d'écrire l'enregistrement PLATS");
    // One PLATS row is written with only its Plat column given, and the same text serves both
    // failure messages. On failure the dialog stays open with nothing announced.
    if (!AjouteLigne(this, QStringLiteral("CDAjoutPlat::OnOK"), QStringLiteral("PLATS"),
                     {{QStringLiteral("Plat"), nom}}, echec, echec))
        return;
    AnnonceChangement(Changement::Plats);
    accept();
}

CDModifPlat::CDModifPlat(QWidget* parent) : CDialogue(parent)
{
    setObjectName(QStringLiteral("CDModifPlat"));
    setWindowTitle(QStringLiteral("Modification d'un plat"));

    m_ListePlats = Liste("m_ListePlats");
    m_Choisi = new CColorStaticST;
    m_Choisi->setObjectName(QStringLiteral("m_Choisi"));
    m_Choisi->setFrameShape(QFrame::StyledPanel);
    // One text line plus a margin keeps the label's height before a dish is chosen.
    m_Choisi->setMinimumHeight(m_Choisi->fontMetrics().height() + 8);
    m_Nouveau = Saisie("m_Nouveau", TaillePlat);
    m_BOk = Bouton("IDOK", QStringLiteral("Enregistrer"));
    m_BAnnuler = Bouton("IDCANCEL", QStringLiteral("Annuler"));

    auto* grille = new QGridLayout;
    grille->addWidget(Libelle(QStringLiteral("Liste des plats présents"), m_ListePlats), 0, 0);
    grille->addWidget(m_ListePlats, 1, 0, 5, 1);
    QLabel* libChoisi = Libelle(QStringLiteral("Le plat que vous allez modifier"), m_Choisi);
    grille->addWidget(libChoisi, 0, 1);
    grille->addWidget(m_Choisi, 1, 1);
    grille->addWidget(Libelle(QStringLiteral("Rentrez le nouveau libellé"), m_Nouveau), 2, 1);
    grille->addWidget(m_Nouveau, 3, 1);
    grille->addLayout(Boutons(m_BOk, m_BAnnuler), 4, 1);
    grille->setRowStretch(5, 1);
    grille->setColumnStretch(0, 1);
    grille->setColumnStretch(1, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(grille);
    resize(620, 320);

    connect(m_ListePlats, &QListWidget::itemSelectionChanged, this, &CDModifPlat::OnLbnSelchangeListplat);
    connect(m_BOk, &QPushButton::clicked, this, &CDModifPlat::OnBnClickedOk);
    connect(m_BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

CDModifPlat::~CDModifPlat() = default;

bool CDModifPlat::OnInitDialog()
{
    m_Choisi->FixeCouleurFond(QColor(243, 244, 186));
    m_Choisi->FixeCouleurTexte(QColor(255, 0, 0));
    return RempliPlats(m_ListePlats, QStringLiteral("CDModifPlat::InitListePlats"), m_Requete);
}

// The label mirrors the selection, and OnBnClickedOk tests it together with the item data.
void CDModifPlat::OnLbnSelchangeListplat() { m_Choisi->setText(TexteChoisi(m_ListePlats)); }

void CDModifPlat::OnBnClickedOk()
{
    const QVariant choisi = DonneeChoisie(m_ListePlats);
    // Both the label text and the item's number are needed, since the row is found by that number.
    if (m_Choisi->text().isEmpty() || !choisi.isValid()) {
        Alerte(this, QStringLiteral("Vous n'avez pas selectionné de plat\ndonc pas de modification"));
        return;
    }
    const QString nom = Nom(m_Nouveau);
    if (nom.isEmpty()) {
        Alerte(this, QStringLiteral("Vous devez donner une nouvelle valeur à ce plat"));
        return;
    }
    // The chosen dish's own number is excluded, so only another dish of that name blocks the
    // rename.
    if (PlatExiste(m_ListePlats, nom, choisi.toInt())) {
        Alerte(this, TexteDouble);
        return;
    }
    if (!MAJ(choisi.toInt()))
        return;
    // The library page shows the dishes of its type by their names.
    AnnonceChangement(Changement::Plats);
    accept();
}

bool CDModifPlat::MAJ(int indexPlats)
{
    // The row is read again by number, as it may have been deleted since the list was filled.
    m_Requete = QStringLiteral("SELECT * FROM PLATS WHERE IndexPlats = ?");
    if (!OuvreRequete(QStringLiteral("CDModifPlat::MAJ"), m_Requete, {indexPlats}))
        return false;
    FermeRequeteEnSortie fermeture;
    Recordset& rs = *g_pAccesBase->m_pRecordset;
    // refus keeps the first failure: a missing row, a refused Edit, or a failed write. Later steps
    // run only while it is empty, and the query is closed once before the single alert.
    QString refus;
    if (rs.IsEOF()) {
        refus = QStringLiteral("Ce plat n'existe plus : il ne peut pas être modifié.");
    } else {
        try {
            rs.Edit();
        } catch (const DbError&) {
            refus = QStringLiteral("Impossible de modifier le plat");
        }
    }
    if (refus.isEmpty()) {
        try {
            // The name is read from the field again here rather than passed in.
            rs.SetFieldValue(QStringLiteral("Plat"), Nom(m_Nouveau));
            rs.Update();
        } catch (const DbError&) {
            refus = QStringLiteral("Impossible de modifier le Plat");
        }
    }
    fermeture.Ferme();
    if (!refus.isEmpty()) {
        Alerte(this, refus);
        return false;
    }
    return true;
}
