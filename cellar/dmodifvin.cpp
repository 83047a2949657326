/*
 * Edits one purchase row of CAVE, chosen by the key the caller passes. OnInitDialog runs charge,
 * which fills the growth, vintage, keeping and size lists. It then reads the purchase with its
 * wine type and selects each stored value, adding any value a list lacks so that an unchanged save
 * writes it back. m_Charge is set only once that read succeeds, and both the OK button and OnOK
 * depend on it. OnOK reads the row again by key, writes every editable field in one Edit/Update
 * and announces the change to purchases.
 */
#include "cellar/dmodifvin.h"

#include "cellar/cpage1.h"
#include "cellar/listesachat.h"
#include "core/db/accesbase.h"
#include "core/db/schema.h"
#include "core/services/boites.h"
#include "core/services/chaines.h"
#include "core/vuecave.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Selects the item that reads exactly the stored value; a value the list
// does not offer is added to it (at `position`, or in order for a sorted
// list), so that OK writes back what was stored unless the user changes it.
void SelectionneValeur(QComboBox* cb, const QString& valeur, bool trie, int position = -1)
{
    // Only an exact, case-sensitive match counts. A stored "bordeaux" is not matched by an item
    // "Bordeaux"; it is added as its own item, so what is written back keeps its letters.
    int i = cb->findText(valeur, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i < 0) {
        if (trie) {
            // The result of AjouteTrie is used as the index of the added item, which becomes the
            // current item below.
            i = AjouteTrie(cb, valeur);
        } else {
            // An unsorted list gets the value at the index asked for, or at its end when none was
            // given.
            i = position < 0 ? cb->count() : position;
            cb->insertItem(i, valeur);
        }
    }
    cb->setCurrentIndex(i);
}

// Where a keeping period missing from the list goes: among the numbers, in order.
int PlaceGarde(const QComboBox* cb, int cote)
{
    // Item 0 is skipped because it is the empty item used for no keeping period, and the scan
    // stops at the first number not below the period. Example: with items "", "2", "5", "10" and a
    // period of 7, the result is 3, so 7 goes before 10.
    int i = 1;
    while (i < cb->count() && cb->itemText(i).toInt() < cote)
        ++i;
    return i;
}

QComboBox* Liste(const char* nom)
{
    auto* cb = new QComboBox;
    cb->setObjectName(QLatin1String(nom));
    cb->setMaxVisibleItems(20);
    return cb;
}

QLineEdit* Saisie(const char* nom)
{
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(nom));
    return e;
}

} // namespace

CDModifVin::CDModifVin(QWidget* parent, int* pIndex) : CDialogue(parent), m_pIndex(pIndex)
{
    setObjectName(QStringLiteral("CDModifVin"));
    setWindowTitle(QStringLiteral("Modification d'un vin"));

    m_NomVin = Saisie("m_NomVin");
    m_Proprietaire = Saisie("m_Proprietaire");
    m_TypeVin = Saisie("m_TypeVin");
    // The type and appellation come from the wine type joined in charge, and OnOK never writes
    // them, so these fields are read-only.
    m_TypeVin->setEnabled(false);
    m_Appellation = Saisie("m_Appellation");
    m_Appellation->setEnabled(false);
    m_CbCru = Liste("m_CbCru");
    m_CbMillesime = Liste("m_CbMillesime");
    m_CbGarde = Liste("m_CbGarde");
    m_CbContenance = Liste("m_CbContenance");
    m_BOk = new QPushButton(QStringLiteral("OK"));
    m_BOk->setObjectName(QStringLiteral("IDOK"));
    m_BOk->setDefault(true);
    m_BAnnuler = new QPushButton(QStringLiteral("Annuler"));
    m_BAnnuler->setObjectName(QStringLiteral("IDCANCEL"));

    QLabel* icone = IconeEnTete(179, QStringLiteral("Modification d'un vin"));

    auto* vin = new QFormLayout;
    vin->addRow(QStringLiteral("Nom du Vin"), m_NomVin);
    vin->addRow(QStringLiteral("Propriétaire :"), m_Proprietaire);
    vin->addRow(QStringLiteral("Type de Vin :"), m_TypeVin);
    vin->addRow(QStringLiteral("Appellation :"), m_Appellation);

    auto* optionnel = new QGroupBox(QStringLiteral("Données optionnelles"));
    auto* opt = new QFormLayout(optionnel);
    opt->addRow(QStringLiteral("Cru :"), m_CbCru);
    opt->addRow(QStringLiteral("Millesime :"), m_CbMillesime);
    opt->addRow(QStringLiteral("Nbr d'années de Garde"), m_CbGarde);
    opt->addRow(QStringLiteral("Contenance :"), m_CbContenance);

    auto* haut = new QHBoxLayout;
    haut->addWidget(icone, 0, Qt::AlignTop);
    haut->addLayout(vin, 1);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(m_BOk);
    boutons->addWidget(m_BAnnuler);

    auto* l = new QVBoxLayout(this);
    l->addLayout(haut);
    l->addWidget(optionnel);
    l->addLayout(boutons);
    setMinimumWidth(420);

    connect(m_BOk, &QPushButton::clicked, this, &CDModifVin::OnOK);
    connect(m_BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

CDModifVin::~CDModifVin() = default;

bool CDModifVin::OnInitDialog()
{
    // charge returns false only when a query fails to open. A purchase that has vanished returns
    // true but leaves m_Charge false, which is why the button follows m_Charge and not this
    // result.
    const bool ok = charge();
    // What could not be loaded cannot be saved.
    m_BOk->setEnabled(m_Charge);
    return ok;
}

bool CDModifVin::charge()
{
    const QString label = QStringLiteral("CDModifVin::OnInitDialog");
    RempliGarde(m_CbGarde);
    RempliMillesimes(m_CbMillesime, true);

    m_Requete = QStringLiteral("SELECT * FROM CRUS");
    if (!OuvreRequete(label, m_Requete))
        return false;
    FermeRequeteEnSortie fermeture;
    // The empty first item lets a purchase have no growth selected.
    m_CbCru->addItem(QString());
    Recordset* rs = g_pAccesBase->m_pRecordset.get();
    for (; !rs->IsEOF(); rs->MoveNext())
        AjouteTrie(m_CbCru, rs->Texte(QStringLiteral("Nom")));
    // Both queries read through g_pAccesBase->m_pRecordset, so the growth query is closed before
    // the purchase query is opened on it.
    fermeture.Ferme();

    m_CbContenance->addItem(QString());
    m_CbContenance->addItems(Contenances());

    // A purchase whose wine type is gone still loads, with an empty type.
    m_Requete = QStringLiteral("SELECT CAVE.[Nom vin], CAVE.Proprietaire, CAVE.Cru, CAVE.Millesime, CAVE.Cote, "
                               "CAVE.Contenance, TYPEVIN.Type, TYPEVIN.Appellation FROM CAVE LEFT JOIN TYPEVIN "
                               "ON TYPEVIN.[Index] = CAVE.RelType WHERE CAVE.[Index] = ?");
    // A null key pointer reads key 0.
    if (!OuvreRequete(label, m_Requete, {m_pIndex ? *m_pIndex : 0}))
        return false;
    rs = g_pAccesBase->m_pRecordset.get();
    if (rs->IsEOF()) {
        fermeture.Ferme();
        Boites::Erreur(this, QStringLiteral("Ce vin n'est plus dans votre cave : il ne peut pas être modifié."));
        // The queries worked and only the row is missing, so the result is true; m_Charge stays
        // false, so nothing can be saved.
        return true;
    }
    // The vintage and growth lists are sorted, so a missing value goes into its place; a missing
    // size goes at the end of its list.
    SelectionneValeur(m_CbMillesime, QString::number(rs->Entier(QStringLiteral("Millesime"))), true);
    SelectionneValeur(m_CbContenance, rs->Texte(QStringLiteral("Contenance")), false);
    m_NomVin->setText(rs->Texte(QStringLiteral("Nom vin")));
    SelectionneValeur(m_CbCru, rs->Texte(QStringLiteral("Cru")), true);
    m_Proprietaire->setText(rs->Texte(QStringLiteral("Proprietaire")));
    m_TypeVin->setText(rs->Texte(QStringLiteral("Type")));
    m_Appellation->setText(rs->Texte(QStringLiteral("Appellation")));
    // No keeping period: the empty item.
    const int cote = rs->Entier(QStringLiteral("Cote"));
    // For a period the list lacks, PlaceGarde gives the ordered slot, for instance 7 between 5 and
    // 10.
    if (cote == Schema::CoteSansGarde)
        m_CbGarde->setCurrentIndex(0);
    else
        SelectionneValeur(m_CbGarde, QString::number(cote), false, PlaceGarde(m_CbGarde, cote));
    fermeture.Ferme();
    // Set last, so any earlier return leaves the dialog unable to save.
    m_Charge = true;
    return true;
}

void CDModifVin::OnOK()
{
    // Without a loaded purchase there is nothing to write back.
    if (!m_Charge)
        return;
    // The row is read again by key, as it may have been deleted since the dialog loaded it.
    m_Requete = QStringLiteral("SELECT * FROM CAVE WHERE [Index] = ?");
    if (!OuvreRequete(QStringLiteral("CDModifVin::OnOK"), m_Requete, {*m_pIndex}))
        return;
    FermeRequeteEnSortie fermeture;
    Recordset& rs = *g_pAccesBase->m_pRecordset;
    if (rs.IsEOF()) {
        fermeture.Ferme();
        Boites::Erreur(this,
                       QStringLiteral("Ce vin n'est plus dans votre cave : la modification n'est pas enregistrée."));
        return;
    }
    try {
        // If editing cannot start, the query is closed and the user told, with nothing written.
        rs.Edit();
    } catch (const DbError&) {
        fermeture.Ferme();
        Boites::Erreur(this, Chaine(32781));
        return;
    }
    try {
        rs.SetFieldValue(QStringLiteral("Nom vin"), TexteColonne(m_NomVin->text()));
        rs.SetFieldValue(QStringLiteral("Proprietaire"), TexteColonne(m_Proprietaire->text()));
        rs.SetFieldValue(QStringLiteral("Cru"), TexteColonne(m_CbCru->currentText()));
        rs.SetFieldValue(QStringLiteral("Contenance"), TexteColonne(m_CbContenance->currentText()));
        // A vintage text that is not a number is written as 0 by toInt.
        rs.SetFieldValue(QStringLiteral("Millesime"), m_CbMillesime->currentText().toInt());
        // Index 0 (the empty item) and -1 (nothing selected) both store Schema::CoteSansGarde; any
        // other item stores its number.
        rs.SetFieldValue(QStringLiteral("Cote"),
                         m_CbGarde->currentIndex() <= 0 ? Schema::CoteSansGarde : m_CbGarde->currentText().toInt());
        rs.Update();
    } catch (const DbError&) {
        // CancelUpdate drops the edit begun above before the query is closed.
        rs.CancelUpdate();
        fermeture.Ferme();
        Boites::Erreur(this, Chaine(32793));
        return;
    }
    fermeture.Ferme();
    // Page 1's list is emptied, as the tree it followed is rebuilt; its
    // details show the purchase as it now stands.
    if (g_pPage1)
        g_pPage1->VideListe();
    // Other views learn of the change before the dialog closes with accept.
    AnnonceChangement(Changement::Achats);
    accept();
}
