/*
 * Creates a wine type or changes one, working on the TYPEVIN rows that share a type name.
 * OnInitDialog fills the list of types from TYPEVIN and the country box from PAYS. Picking a type
 * fills the name, the appellation box, the colour and, in modification, the country. OnOK sends
 * the work to creeVin or modifieVin by m_Mode. m_Requete always holds the SQL of the last query
 * opened.
 */
#include "cellar/dajoutvin.h"

#include "cellar/tablesref.h"
#include "core/db/accesbase.h"
#include "core/listetriee.h"
#include "core/robe.h"
#include "core/services/boites.h"
#include "core/services/texte.h"
#include "core/vuecave.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace TablesRef;

namespace {

// First item of the appellation box in modification; when it is the one chosen, the update has no
// appellation clause and reaches every row of the type.
const QString Toutes = QStringLiteral("_TOUTES");
// Box texts handed to AjouteLigne and TexteRefus when a write is refused.
const QString TexteDouble = QStringLiteral("Déja présent dans les CRUS");
const QString Echec = QStringLiteral("Impossible d'écrire l'enregistrement Applelation");

// A centred instruction line.
QLabel* Consigne(const char* nom)
{
    // The label has no parent here; it gets one when its layout is installed on the dialog.
    auto* l = new QLabel;
    l->setObjectName(QLatin1String(nom));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

} // namespace

CDAjoutVin::CDAjoutVin(QWidget* parent, Mode mode) : CDialogue(parent), m_Mode(mode)
{
    setObjectName(QStringLiteral("CDAjoutVin"));
    setWindowTitle(QStringLiteral("Dialog"));

    // m_Consigne gets its text in OnInitDialog, by mode; m_Consigne2 starts with the creation
    // text, which modification replaces.
    m_Consigne = Consigne("m_Consigne");
    m_Consigne->setFrameShape(QFrame::Box);
    m_Consigne2 = Consigne("m_Consigne2");
    m_Consigne2->setText(
        QStringLiteral("Vous devez lors de la création d'un nouveau vin mettre une première Appelation"));
    m_CbPays = Combo("m_CbPays");
    m_CbPays->setEditable(true);
    // With NoInsert, typed text never becomes an item, so CodePays finds a code only for an entry
    // of the list.
    m_CbPays->setInsertPolicy(QComboBox::NoInsert);
    m_ListeVin = Liste("m_ListeVin");
    m_ListeVin->setAccessibleName(QStringLiteral("Vins existants"));
    m_CbCouleur = Combo("m_CbCouleur");
    // The four colours by name, sorted; each item holds its colour.
    for (int c = 0; c < Robe::NbCouleurs; ++c)
        ListeTriee::Insere(m_CbCouleur, Robe::Nom(Robe::Couleur(c)), c);
    // No colour is chosen at first, so creeVin's index check forces a choice.
    m_CbCouleur->setCurrentIndex(-1);
    // TailleType bounds a typed name; OnLbnSelchangeListvin may widen the bound for a stored name.
    m_NomVin = Saisie("m_NomVin", TailleType);
    m_Appellation = Saisie("m_Appellation", TailleAppellation);
    m_CbAppellation = Combo("m_CbAppellation");
    m_BOk = Bouton("IDOK", QStringLiteral("OK"));
    m_BOk->setDefault(true);
    m_BAnnuler = Bouton("IDCANCEL", QStringLiteral("Annuler"));

    auto* droite = new QGridLayout;
    droite->addWidget(Libelle(QStringLiteral("Pays :"), m_CbPays), 0, 0);
    droite->addWidget(m_CbPays, 0, 1);
    droite->addWidget(Libelle(QStringLiteral("Couleur du vin :"), m_CbCouleur), 1, 0);
    droite->addWidget(m_CbCouleur, 1, 1);
    droite->addWidget(Libelle(QStringLiteral("Nom du vin :"), m_NomVin), 2, 0);
    droite->addWidget(m_NomVin, 2, 1);
    droite->addWidget(m_Consigne2, 3, 0, 1, 2);
    QLabel* libAppellation = Libelle(QStringLiteral("Appellation :"), m_Appellation);
    m_CbAppellation->setAccessibleName(QStringLiteral("Appellation"));
    auto* appellations = new QHBoxLayout;
    appellations->addWidget(m_Appellation);
    appellations->addWidget(m_CbAppellation);
    droite->addWidget(libAppellation, 4, 0);
    droite->addLayout(appellations, 4, 1);
    droite->setRowStretch(5, 1);
    droite->setColumnStretch(1, 1);

    auto* milieu = new QHBoxLayout;
    milieu->addWidget(m_ListeVin, 2);
    milieu->addLayout(droite, 3);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(m_BOk);
    boutons->addWidget(m_BAnnuler);

    auto* l = new QVBoxLayout(this);
    l->addWidget(m_Consigne);
    l->addLayout(milieu, 1);
    l->addLayout(boutons);
    resize(640, 400);

    connect(m_ListeVin, &QListWidget::itemSelectionChanged, this, &CDAjoutVin::OnLbnSelchangeListvin);
    connect(m_BOk, &QPushButton::clicked, this, &CDAjoutVin::OnOK);
    connect(m_BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

CDAjoutVin::~CDAjoutVin() = default;

QString CDAjoutVin::CodeCouleur() const
{
    // The item data is the Robe::Couleur number; with no item chosen the QVariant is invalid and
    // the code is "".
    const QVariant c = m_CbCouleur->currentData();
    return c.isValid() ? Robe::Code(Robe::Couleur(c.toInt())) : QString();
}

QString CDAjoutVin::CodePays() const
{
    // The field can be typed in: only an entry of the list is a country.
    const int i = m_CbPays->findText(m_CbPays->currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    return i >= 0 ? m_CbPays->itemData(i).toString() : QString();
}

bool CDAjoutVin::OnInitDialog()
{
    // The mode decides which appellation field shows: the line edit for creation, the box of
    // stored appellations for modification.
    if (m_Mode == Mode::Modification) {
        m_BOk->setText(QStringLiteral("Modifier"));
        setWindowTitle(QStringLiteral("Modificattion d'un Vin"));
        m_Consigne2->setText(
            QStringLiteral("Choisissez l'Appelation dont vous voulez changer le nom du VIN si '_TOUTES' = toutes"));
        m_Appellation->hide();
        m_Consigne->setText(QStringLiteral("Vous pouvez modifier les renseignements un par un ou l'ensemble"));
    } else {
        setWindowTitle(QStringLiteral("Création d'un Vin"));
        m_CbAppellation->hide();
        m_Consigne->setText(QStringLiteral("Vous devez selectionner ou remplir l'ensemble des zones"));
    }

    const QString label = QStringLiteral("CDAjoutVin::OnInitDialog");
    m_Requete = QStringLiteral("SELECT Appellation, Type FROM TYPEVIN");
    // A failed read of the types makes the set-up fail.
    if (!AjouteNoms(m_ListeVin, label, m_Requete, QStringLiteral("Type")))
        return false;

    // A cellar without countries yet lists none.
    if (!g_pAccesBase->TableExiste(QStringLiteral("PAYS")))
        return true;
    m_Requete = QStringLiteral("SELECT Nic, Pays FROM PAYS");
    if (!OuvreRequete(label, m_Requete))
        return false;
    // The guard closes the query if the function leaves early; Ferme closes it at once so the
    // recordset is free when the loop ends.
    FermeRequeteEnSortie fermeture;
    Recordset& rs = *g_pAccesBase->m_pRecordset;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const QString nic = rs.Texte(QStringLiteral("Nic"));
        // Item text "code - country", item data the code, inserted in sorted order.
        ListeTriee::Insere(m_CbPays, nic + QStringLiteral(" - ") + rs.Texte(QStringLiteral("Pays")), nic);
    }
    fermeture.Ferme();
    // No country is chosen at first, so creeVin refuses until one is picked.
    m_CbPays->setCurrentIndex(-1);
    return true;
}

void CDAjoutVin::OnLbnSelchangeListvin()
{
    // A cleared selection gives "" and leaves every field as it was.
    const QString type = TexteChoisi(m_ListeVin);
    if (type.isEmpty())
        return;
    m_CbAppellation->clear();
    // "_TOUTES" goes first, at index 0, ahead of the type's appellations.
    m_CbAppellation->addItem(Toutes);
    // A longer name stored by another hand is shown whole, never cut.
    m_NomVin->setMaxLength(qMax<int>(TailleType, type.size()));
    m_NomVin->setText(type);
    // Nic is read only when TYPEVIN has that column; otherwise nic stays "" and no country
    // matches.
    const bool aNic =
        g_pAccesBase->Colonnes(QStringLiteral("TYPEVIN")).contains(QStringLiteral("Nic"), Qt::CaseInsensitive);
    m_Requete = aNic
        ? QStringLiteral("SELECT Appellation, Etat, Nic FROM TYPEVIN WHERE PLIE(Type) = PLIE(?) ORDER BY rowid")
        : QStringLiteral("SELECT Appellation, Etat FROM TYPEVIN WHERE PLIE(Type) = PLIE(?) ORDER BY rowid");
    if (!OuvreRequete(QStringLiteral("CDAjoutVin::OnLbnSelchangeListvin"), m_Requete, {type}))
        return;
    FermeRequeteEnSortie fermeture;
    // The colour and country shown are those of the type's last row.
    QString etat;
    QString nic;
    Recordset& rs = *g_pAccesBase->m_pRecordset;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        AjouteNom(m_CbAppellation, rs.Texte(QStringLiteral("Appellation")), {}, 1);
        etat = rs.Texte(QStringLiteral("Etat"));
        if (aNic)
            nic = rs.Texte(QStringLiteral("Nic"));
    }
    fermeture.Ferme();
    // Index 0 selects "_TOUTES", so a change reaches the whole type unless one appellation is
    // chosen.
    m_CbAppellation->setCurrentIndex(0);

    // The country is shown only in modification; in creation the user picks one for the new type.
    if (m_Mode == Mode::Modification) {
        int pays = -1;
        // The loop stops at the first item whose code matches nic under MemeNom.
        for (int i = 0; i < m_CbPays->count() && pays < 0; ++i)
            if (Texte::MemeNom(m_CbPays->itemData(i).toString(), nic))
                pays = i;
        m_CbPays->setCurrentIndex(pays);
        // With no match, the field is also cleared of typed text, so CodePays gives "" and
        // modifieVin refuses until a country is chosen.
        if (pays < 0)
            m_CbPays->setEditText(QString());
    }
    // A code the program never writes selects no colour.
    const std::optional<Robe::Couleur> couleur = Robe::DuCode(etat.trimmed());
    // findData looks for the colour's number, the data each item was given in the constructor.
    m_CbCouleur->setCurrentIndex(couleur ? m_CbCouleur->findData(int(*couleur)) : -1);
}

QString CDAjoutVin::confirmation(const QString& entete, const QString& appellation, const QString& nic) const
{
    // One tab-aligned line per field, for example "Vin\t\t: " followed by the name, then the
    // appellation, the country code and the colour's name.
    return entete + QStringLiteral("Vin\t\t: ") + Nom(m_NomVin) + QStringLiteral("\n")
        + QStringLiteral("Appellation\t: ") + appellation + QStringLiteral("\n") + QStringLiteral("Pays\t\t: ") + nic
        + QStringLiteral("\n") + QStringLiteral("Couleur\t\t: ") + m_CbCouleur->currentText() + QStringLiteral("\n");
}

void CDAjoutVin::OnOK()
{
    if (m_Mode == Mode::Modification)
        modifieVin();
    else
        creeVin();
}

void CDAjoutVin::creeVin()
{
    const QString nom = Nom(m_NomVin);
    const QString appellation = Nom(m_Appellation);
    // A name already in the list of types is refused here, even with a new appellation.
    if (TrouveNom(m_ListeVin, nom) >= 0) {
        Alerte(this, QStringLiteral("Le vin existe déja"));
        return;
    }
    if (nom.isEmpty()) {
        Alerte(this, QStringLiteral("Vous devez donner un nom au nouveau vin"));
        return;
    }
    if (appellation.isEmpty()) {
        Alerte(this, QStringLiteral("Vous devez donner un nom à la première appellation de ce vin"));
        return;
    }
    if (m_CbCouleur->currentIndex() < 0) {
        Alerte(this, QStringLiteral("Vous devez donner une couleur à ce vin"));
        return;
    }
    const QString nic = CodePays();
    if (nic.isEmpty()) {
        Alerte(this, QStringLiteral("Vous devez donner un Pays d'origine à ce vin"));
        return;
    }
    const QString label = QStringLiteral("CDAjoutVin::OnOK");
    // PLIE on both sides compares the stored type and appellation in folded form, so a row spelled
    // another way still counts as present.
    m_Requete = QStringLiteral("SELECT Type FROM TYPEVIN WHERE PLIE(Type) = PLIE(?) AND PLIE(Appellation) = PLIE(?)");
    if (!OuvreRequete(label, m_Requete, {nom, appellation}))
        return;
    FermeRequeteEnSortie fermeture;
    // At least one row means this type and appellation are already stored.
    const bool existe = !g_pAccesBase->m_pRecordset->IsEOF();
    fermeture.Ferme();
    if (existe) {
        Alerte(this, QStringLiteral("Vin déja présent"));
        return;
    }
    // Only Ok goes on; Cancel or closing the box writes nothing.
    if (Boites::Message(this, confirmation(QStringLiteral("Merci de confirmer cette Création !\n\n"), appellation, nic),
                        QStringLiteral("Attention"), QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Warning)
        != QMessageBox::Ok)
        return;
    // The row gets the four fields; when AjouteLigne returns false the dialog stays open.
    if (!AjouteLigne(this, label, QStringLiteral("TYPEVIN"),
                     {{QStringLiteral("Type"), nom},
                      {QStringLiteral("Appellation"), appellation},
                      {QStringLiteral("Nic"), nic},
                      {QStringLiteral("Etat"), CodeCouleur()}},
                     Echec, Echec, TexteDouble))
        return;
    Information(this, QStringLiteral("Votre enregistrement a été effectué !"));
    // The lists of wine types offer it at once.
    AnnonceChangement(Changement::NouveauType);
    // accept closes the dialog only after a successful write.
    accept();
}

void CDAjoutVin::modifieVin()
{
    QString nom = Nom(m_NomVin);
    if (nom.isEmpty()) {
        Alerte(this, QStringLiteral("Vous devez sélectioner le vin à modifier"));
        return;
    }
    // ancien is the type selected in the list; with none selected nothing is done.
    const QString ancien = TexteChoisi(m_ListeVin);
    if (ancien.isEmpty())
        return;
    if (m_CbCouleur->currentIndex() < 0) {
        Alerte(this, QStringLiteral("Vous devez donner une couleur à ce vin"), QStringLiteral("Attention"));
        return;
    }
    const QString nic = CodePays();
    if (nic.isEmpty()) {
        Alerte(this, QStringLiteral("Vous devez donner un Pays d'origine à ce vin"), QStringLiteral("Attention"));
        return;
    }
    // The box is empty until a type has been picked, so this index check requires that a type was
    // chosen.
    if (m_CbAppellation->currentIndex() < 0) {
        Alerte(this, QStringLiteral("Vous devez selectionner une(ou toutes) Appellation de ce vin"),
               QStringLiteral("Attention"));
        return;
    }
    const QString appellation = m_CbAppellation->currentText();
    if (Boites::Message(this,
                        confirmation(QStringLiteral("Merci de confirmer cette Modification !\n\n"), appellation, nic),
                        QStringLiteral("Attention"), QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Warning)
        != QMessageBox::Ok)
        return;
    // A name that another type bears merges the two: asked first, and the
    // rows then take that type's own spelling.
    const int autre = TrouveNom(m_ListeVin, nom);
    // A name equal to the old one under MemeNom is not a merge: only the spelling of the same type
    // changes, with no question asked.
    if (autre >= 0 && !Texte::MemeNom(nom, ancien)) {
        // The rows take the other type's spelling from the list, so the two are written the same
        // way once merged.
        nom = m_ListeVin->item(autre)->text();
        if (!Question(this,
                      QStringLiteral("Le vin « %1 » existe déjà : les appellations modifiées lui seront "
                                     "réunies.\nVoulez-vous continuer ?")
                          .arg(nom)))
            return;
    }

    // "_TOUTES" as the choice means no appellation clause.
    const bool toutes = appellation == Toutes;
    QString refus;
    int lignes = 0;
    try {
        // Every statement up to Valide goes together; a DbError jumps to the catch and Valide is
        // never reached.
        Transaction t;
        QString sql = QStringLiteral("UPDATE TYPEVIN SET Type = ?, Nic = ?, Etat = ? WHERE PLIE(Type) = PLIE(?)");
        // The values follow the placeholders: the three new fields first, then the old type for
        // the WHERE clause, then the appellation when one is chosen.
        QVariantList valeurs{nom, nic, CodeCouleur(), ancien};
        if (!toutes) {
            sql += QStringLiteral(" AND PLIE(Appellation) = PLIE(?)");
            valeurs << appellation;
        }
        // Execute returns the number of rows changed; 0 skips the estates and, below, ends the
        // function with no message.
        lignes = g_pAccesBase->Execute(sql, valeurs);
        // The estates follow a type that is gone under its old name. The new
        // purchase page finds them under the type's first word: they move to
        // the new first word when no other type is read under the old one.
        // Estates kept under a whole name of several words follow that name.
        if (lignes > 0 && g_pAccesBase->TableExiste(QStringLiteral("DOMAINES"))) {
            // The types are read after the update, so porte sees the new names and only the rows
            // that still bear the old one.
            QStringList types;
            std::unique_ptr<Recordset> rs =
                g_pAccesBase->OuvreRecordsetRequete(QStringLiteral("SELECT Type FROM TYPEVIN"));
            for (; !rs->IsEOF(); rs->MoveNext())
                types << rs->Texte(QStringLiteral("Type"));
            rs.reset();
            // porte tells whether a remaining type, taken whole or by its CleDomaines key, is
            // equal under MemeNom to the text sought.
            const auto porte = [&types](const QString& cherche, bool parCle) {
                for (const QString& ty : std::as_const(types))
                    if (Texte::MemeNom(parCle ? CleDomaines(ty) : ty, cherche))
                        return true;
                return false;
            };
            const QString sqlDomaines = QStringLiteral("UPDATE DOMAINES SET Type = ? WHERE PLIE(Type) = PLIE(?)");
            const QString cleAncienne = CleDomaines(ancien);
            // Estates stored under the whole old name, when that name differs from its key, follow
            // the new name unless a type still bears the old name, as when only one appellation
            // was changed.
            if (!Texte::MemeNom(cleAncienne, ancien) && !porte(ancien, false))
                g_pAccesBase->Execute(sqlDomaines, {nom, ancien});
            // Estates under the old key move to the new key only when the keys differ and no
            // remaining type has the old key; two names with the same key leave them in place.
            if (!Texte::MemeNom(cleAncienne, CleDomaines(nom)) && !porte(cleAncienne, true))
                g_pAccesBase->Execute(sqlDomaines, {CleDomaines(nom), cleAncienne});
        }
        t.Valide();
    } catch (const DbError& e) {
        // The error becomes the text of the box shown once the catch has been left.
        refus = TexteRefus(e, Echec, TexteDouble);
    }
    if (!refus.isEmpty()) {
        Alerte(this, refus);
        return;
    }
    // No row changed: the dialog stays open and announces nothing.
    if (lignes == 0)
        return;
    Information(this, QStringLiteral("Votre Modificetion a été effectuée !"));
    // The tree, the lists of wine types and page 1's rows show the new
    // name, colour and country.
    AnnonceChangement(Changement::TypesVin);
    accept();
}
