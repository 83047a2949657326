#include "cellar/cpage2.h"

#include "cellar/dimage.h"
#include "cellar/listesachat.h"
#include "core/colorstatic.h"
#include "core/db/accesbase.h"
#include "core/db/parcours.h"
#include "core/icones.h"
#include "core/montant.h"
#include "core/services/horloge.h"
#include "core/tableannees.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor FondLabels(243, 244, 186);
const QColor TexteLabels(255, 0, 0);

const QString PasDeCote = QStringLiteral("Pas de côte pour ce vin");

// Which record of a year's nine ratings a wine type reads, counted from the
// year's first record (BR). The vintage table has no Beaujolais region: the
// Beaujolais reads Burgundy's red wines, of which it is the southern end.
int RegionDuType(const QString& type)
{
    static const struct {
        const char* type;
        int decalage;
    } table[] = {
        {"Bordeaux Rouge", 0},  {"Bordeaux Blanc liquoreux", 1},
        {"Bourgogne Rouge", 2}, {"Bordeaux Blanc", 3},
        {"Bourgogne Blanc", 4}, {"Champagne", 5},
        {"Loire Rouge", 6},     {"Loire Blanc", 6},
        {"Rhone", 7},           {"Alsace", 8},
        {"Beaujolais", 2},
    };
    for (const auto& t : table)
        if (type == QLatin1String(t.type))
            return t.decalage;
    return -1;
}

// Text of the selected item, "" when the list has no selection.
QString Choix(const QComboBox* cb) { return cb->currentIndex() >= 0 ? cb->currentText() : QString(); }

// The keeping item a standard keeping preselects: the item of its first
// word; a type with no standard keeping leaves the keeping free (the empty
// item) rather than choosing one year.
int IndexGarde(const QComboBox* cb, const QString& garde)
{
    const QString mot = garde.section(QLatin1Char(' '), 0, 0);
    return mot.isEmpty() ? 0 : ChercheDebut(cb, mot, 0);
}

QLabel* Libelle(const QString& texte, QWidget* compagnon)
{
    auto* l = new QLabel(texte);
    l->setBuddy(compagnon);
    return l;
}

QComboBox* Liste(const char* nom)
{
    auto* cb = new QComboBox;
    cb->setObjectName(QLatin1String(nom));
    cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cb->setMinimumContentsLength(12);
    cb->setMaxVisibleItems(20);
    return cb;
}

QLineEdit* Saisie(const char* nom, int longueurMax = 0)
{
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(nom));
    if (longueurMax > 0) {
        e->setMaxLength(longueurMax);
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (longueurMax + 2) + 12);
    }
    return e;
}

} // namespace

CPage2::CPage2(QWidget* parent) : CPageOnglet(parent) {}

CPage2::~CPage2()
{
    if (g_pPage2 == this)
        g_pPage2 = nullptr;
}

void CPage2::creeControles()
{
    m_CbPays = Liste("m_CbPays");
    m_CbVin = Liste("m_CbVin");
    m_CbAppellation = Liste("m_CbAppellation");
    m_CbNom = Liste("m_CbNom");
    m_CbNom->setEditable(true);
    m_CbNom->setInsertPolicy(QComboBox::NoInsert);
    m_CbCru = Liste("m_CbCru");
    m_CbMillesime = Liste("m_CbMillesime");
    m_CbMillesime->setMinimumContentsLength(6);
    m_CbGarde = Liste("m_CbGarde");
    m_CbGarde->setMinimumContentsLength(4);
    m_CbContenance = Liste("m_CbContenance");
    m_Proprietaire = Saisie("m_Proprietaire");
    m_NbBouteilles = Saisie("m_NbBouteilles");
    m_Montant = Saisie("m_Montant");
    m_PrixBouteille = new CMonEdit;
    m_PrixBouteille->setObjectName(QStringLiteral("m_PrixBouteille"));
    // Computed from the amount and the bottle count; nothing typed here counts.
    m_PrixBouteille->setReadOnly(true);
    m_Jour = Saisie("m_Jour", 2);
    m_Jour->setAccessibleName(QStringLiteral("Jour"));
    m_Mois = Saisie("m_Mois", 2);
    m_Mois->setAccessibleName(QStringLiteral("Mois"));
    m_Annee = Saisie("m_Annee", 4);
    m_Annee->setAccessibleName(QStringLiteral("Année"));
    m_CoteAnnee = new CColorStaticST;
    m_CoteAnnee->setObjectName(QStringLiteral("m_CoteAnnee"));
    m_GardeStandard = new CColorStaticST;
    m_GardeStandard->setObjectName(QStringLiteral("m_GardeStandard"));
    for (CColorStaticST* l : {m_CoteAnnee, m_GardeStandard}) {
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumHeight(l->fontMetrics().height() + 8);
    }
    m_BImage = new QPushButton(QStringLiteral("Ajouter une image à ce vin"));
    m_BImage->setObjectName(QStringLiteral("m_BImage"));
    m_BEnreg = new QPushButton(QStringLiteral("&Enregistrer"));
    m_BEnreg->setObjectName(QStringLiteral("m_BEnreg"));
    m_BEnreg->setIcon(IconeSilk(QStringLiteral("disk")));

    QLabel* icone = IconeEnTete(157, QStringLiteral("Ajout de bouteilles"));

    // The wine: country, type and appellation, name, vintage, bottles, price.
    auto* vin = new QGridLayout;
    int r = 0;
    vin->addWidget(Libelle(QStringLiteral("Pays"), m_CbPays), r, 0);
    vin->addWidget(m_CbPays, r, 1, 1, 3);
    ++r;
    vin->addWidget(Libelle(QStringLiteral("Vin"), m_CbVin), r, 0);
    vin->addWidget(m_CbVin, r, 1);
    vin->addWidget(Libelle(QStringLiteral("Appellation"), m_CbAppellation), r, 2);
    vin->addWidget(m_CbAppellation, r, 3);
    ++r;
    vin->addWidget(new QLabel(QStringLiteral("Garde standard pour ce vin")), r, 0, 1, 2, Qt::AlignRight);
    vin->addWidget(m_GardeStandard, r, 2, 1, 2);
    ++r;
    vin->addWidget(Libelle(QStringLiteral("Nom"), m_CbNom), r, 0);
    vin->addWidget(m_CbNom, r, 1, 1, 3);
    ++r;
    vin->addWidget(Libelle(QStringLiteral("Millesime :"), m_CbMillesime), r, 0);
    vin->addWidget(m_CbMillesime, r, 1, Qt::AlignLeft);
    vin->addWidget(m_CoteAnnee, r, 2, 1, 2);
    ++r;
    vin->addWidget(Libelle(QStringLiteral("Nbr de bouteilles :"), m_NbBouteilles), r, 0);
    vin->addWidget(m_NbBouteilles, r, 1);
    ++r;
    vin->addWidget(Libelle(QStringLiteral("Montant de l'achat :"), m_Montant), r, 0);
    vin->addWidget(m_Montant, r, 1);
    vin->addWidget(Libelle(QStringLiteral("Soit prix de la bouteille :"), m_PrixBouteille), r, 2);
    vin->addWidget(m_PrixBouteille, r, 3);
    vin->setColumnStretch(1, 1);
    vin->setColumnStretch(3, 1);

    // What the user may leave as it is.
    auto* optionnel = new QGroupBox(QStringLiteral("Données optionnelles"));
    auto* opt = new QGridLayout(optionnel);
    opt->addWidget(Libelle(QStringLiteral("Cru :"), m_CbCru), 0, 0);
    opt->addWidget(m_CbCru, 0, 1);
    opt->addWidget(Libelle(QStringLiteral("Propriétaire :"), m_Proprietaire), 0, 2);
    opt->addWidget(m_Proprietaire, 0, 3);
    auto* date = new QHBoxLayout;
    date->addWidget(m_Jour);
    date->addWidget(new QLabel(QStringLiteral("/")));
    date->addWidget(m_Mois);
    date->addWidget(new QLabel(QStringLiteral("/")));
    date->addWidget(m_Annee);
    date->addStretch(1);
    opt->addWidget(Libelle(QStringLiteral("Date d'achat :"), m_Jour), 1, 0);
    opt->addLayout(date, 1, 1);
    opt->addWidget(Libelle(QStringLiteral("Votre choix d'années de Garde"), m_CbGarde), 1, 2);
    opt->addWidget(m_CbGarde, 1, 3, Qt::AlignLeft);
    opt->addWidget(Libelle(QStringLiteral("Contenance :"), m_CbContenance), 2, 0);
    opt->addWidget(m_CbContenance, 2, 1);
    opt->addWidget(m_BImage, 2, 2, 1, 2, Qt::AlignLeft);
    opt->setColumnStretch(1, 1);
    opt->setColumnStretch(3, 1);

    auto* haut = new QHBoxLayout;
    haut->addWidget(icone, 0, Qt::AlignTop);
    haut->addLayout(vin, 1);

    auto* bas = new QHBoxLayout;
    bas->addStretch(1);
    bas->addWidget(m_BEnreg);

    // On a wide screen the entries keep a readable width, on the left.
    auto* contenu = new QWidget;
    contenu->setMaximumWidth(900);
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->addLayout(haut);
    colonne->addSpacing(8);
    colonne->addWidget(optionnel);
    colonne->addStretch(1);
    colonne->addLayout(bas);
    auto* page = new QHBoxLayout(this);
    page->addWidget(contenu, 1);
    page->addStretch(0);

    // A selection made by the user (not one the page makes itself) runs the
    // cascade, as the list's selection-change notification does.
    connect(m_CbVin, &QComboBox::activated, this, &CPage2::OnSelchangeCbvin);
    connect(m_CbAppellation, &QComboBox::activated, this, &CPage2::RechercheAnnedeGardepourVin);
    connect(m_CbPays, &QComboBox::activated, this, &CPage2::OnCbnSelchangeCbpays);
    connect(m_CbMillesime, &QComboBox::activated, this, &CPage2::OnCbnSelchangeCbmillesime);
    connect(m_Montant, &QLineEdit::textChanged, this, &CPage2::OnEnChangeEmontant);
    connect(m_NbBouteilles, &QLineEdit::textChanged, this, &CPage2::OnEnChangeEnbr);
    connect(m_BImage, &QPushButton::clicked, this, &CPage2::OnBnClickedBimage);
    connect(m_BEnreg, &QPushButton::clicked, this, &CPage2::OnBenreg);
}

bool CPage2::OnInitDialog()
{
    creeControles();
    const QDate aujourdhui = Horloge::Aujourdhui();
    g_pPage2 = this;

    RempliGarde(m_CbGarde);
    RempliMillesimes(m_CbMillesime);
    m_CbMillesime->setCurrentIndex(ChercheDebut(m_CbMillesime, QString::number(aujourdhui.year()), 0));
    m_CbContenance->addItems(Contenances());
    m_CbContenance->setCurrentIndex(ChercheDebut(m_CbContenance, QStringLiteral("0,75 L"), 0));

    OnMAJCB();
    OnSelchangeCbvin();

    for (CColorStaticST* l : {m_CoteAnnee, m_GardeStandard}) {
        l->FixeCouleurFond(FondLabels);
        l->FixeCouleurTexte(TexteLabels);
    }
    OnCbnSelchangeCbmillesime();

    m_Annee->setText(QString::number(aujourdhui.year()));
    m_Mois->setText(QString::number(aujourdhui.month()));
    m_Jour->setText(QString::number(aujourdhui.day()));

    RechercheAnnedeGardepourVin();

    m_CbGarde->setToolTip(
        QStringLiteral("Vous permet de spécifier une valeur d'apogée de votre vin différente de la valeur par defaut"));

    return rempliPays();
}

bool CPage2::rempliPays()
{
    // No country table before the upgrade to 6.00: no country to list.
    if (!g_pAccesBase->TableExiste(QStringLiteral("PAYS")))
        return true;
    m_Requete = QStringLiteral("SELECT * FROM PAYS");
    const ColonneLue nic("Nic"), pays("Pays");
    if (!ParcourtRequete(QStringLiteral("CPage2::OnInitDialog"), m_Requete, {}, [&](const LigneLue& l) {
            AjouteTrie(m_CbPays, l.Texte(nic) + QStringLiteral(" - ") + l.Texte(pays));
        }))
        return false;
    m_CbPays->setCurrentIndex(ChercheDebut(m_CbPays, QStringLiteral("FR - FRANCE")));
    return true;
}

void CPage2::BaseRemplacee()
{
    for (QComboBox* cb : {m_CbPays, m_CbVin, m_CbAppellation, m_CbNom, m_CbCru})
        cb->clear();
    m_Nic = QStringLiteral("FR");
    if (!g_pAccesBase || !g_pAccesBase->EstOuverte())
        return;
    OnMAJCB();
    OnSelchangeCbvin();
    OnCbnSelchangeCbmillesime();
    rempliPays();
}

void CPage2::OnMAJCB()
{
    const QString label = QStringLiteral("CPage2::OnMAJCB");
    m_TypesDuPays = false;
    if (!rempliTypes(label))
        return;
    // The second item, not the first; no cascade follows.
    m_CbVin->setCurrentIndex(m_CbVin->count() > 1 ? 1 : -1);

    rempliCrus(label, QString());
}

bool CPage2::rempliCrus(const QString& label, const QString& choisi)
{
    m_Requete = QStringLiteral("SELECT * FROM CRUS");
    // The list is replaced only once the growths are read.
    const ColonneLue nom("Nom");
    QStringList crus;
    if (!ParcourtRequete(label, m_Requete, {}, [&](const LigneLue& l) { crus << l.Texte(nom); }))
        return false;
    m_CbCru->clear();
    m_CbCru->addItem(QString());
    for (const QString& cru : std::as_const(crus))
        AjouteTrie(m_CbCru, cru);
    m_CbCru->setCurrentIndex(qMax(0, m_CbCru->findText(choisi, Qt::MatchFixedString | Qt::MatchCaseSensitive)));
    return true;
}

bool CPage2::rempliTypes(const QString& label)
{
    m_CbVin->clear();
    QVariantList valeurs;
    m_Requete = QStringLiteral("SELECT * FROM TYPEVIN");
    if (m_TypesDuPays) {
        m_Requete += QStringLiteral(" WHERE Nic = ?");
        valeurs << m_Nic;
    }
    const ColonneLue type("Type");
    return ParcourtRequete(label, m_Requete, valeurs,
                           [&](const LigneLue& l) { AjouteSansDouble(m_CbVin, l.Texte(type)); });
}

bool CPage2::rempliAppellations(const QString& label)
{
    m_CbAppellation->clear();
    m_Requete = QStringLiteral("SELECT * FROM TYPEVIN WHERE PLIE(Type) = PLIE(?)");
    const ColonneLue appellation("Appellation");
    return ParcourtRequete(label, m_Requete, {m_CbVin->currentText()},
                           [&](const LigneLue& l) { AjouteSansDouble(m_CbAppellation, l.Texte(appellation)); });
}

void CPage2::OnSelchangeCbvin()
{
    if (m_CbVin->currentIndex() < 0)
        return;
    if (!rempliAppellations(QStringLiteral("CPage2::OnSelchangeCbvin")))
        return;
    m_CbAppellation->setCurrentIndex(m_CbAppellation->count() > 0 ? 0 : -1);
    RechercheAnnedeGardepourVin();
    OnCbnSelchangeCbmillesime();
}

void CPage2::OnCbnSelchangeCbpays()
{
    if (m_CbPays->currentIndex() < 0)
        return;
    // The code is what stands before " - ", whatever its length.
    m_Nic = m_CbPays->currentText().section(QStringLiteral(" - "), 0, 0);
    m_TypesDuPays = true;
    m_CbAppellation->clear();
    if (!rempliTypes(QStringLiteral("CPage2::OnCbnSelchangeCbpays")))
        return;
    m_CbVin->setCurrentIndex(m_CbVin->count() > 0 ? 0 : -1);
    OnSelchangeCbvin();
}

void CPage2::SuitChangement(Changement c)
{
    const QString label = QStringLiteral("CPage2::SuitChangement");
    switch (c) {
    case Changement::TypesVin:
    case Changement::NouveauType: suitTypes(); return;
    case Changement::NouveauCru:
    case Changement::Crus:
        // A growth renamed is no longer the one chosen: the empty item is.
        rempliCrus(label, Choix(m_CbCru));
        return;
    case Changement::Caracteristiques: {
        // The keeping chosen follows the standard keeping while it is the one
        // the standard preselected; a keeping the user chose stays.
        const bool preselection = m_CbGarde->currentIndex() == IndexGarde(m_CbGarde, m_GardeStandard->text());
        litGardeStandard(label, preselection);
        return;
    }
    case Changement::Domaines: {
        // The name typed or chosen stays, an estate of the list or not.
        const QString nom = m_CbNom->currentText();
        rempliDomaines(label);
        m_CbNom->setCurrentIndex(m_CbNom->findText(nom, Qt::MatchFixedString | Qt::MatchCaseSensitive));
        m_CbNom->setEditText(nom);
        return;
    }
    case Changement::Achats:
    case Changement::Plats: return;
    }
}

void CPage2::suitTypes()
{
    const QString type = Choix(m_CbVin);
    const QString appellation = Choix(m_CbAppellation);
    if (!rempliTypes(QStringLiteral("CPage2::SuitChangement")))
        return;
    const int i = type.isEmpty() ? -1 : m_CbVin->findText(type, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i < 0) {
        // The type chosen is gone (renamed): the list starts again as when a
        // country is chosen.
        m_CbVin->setCurrentIndex(m_CbVin->count() > 0 ? 0 : -1);
        if (m_CbVin->currentIndex() < 0)
            m_CbAppellation->clear();
        OnSelchangeCbvin();
        return;
    }
    m_CbVin->setCurrentIndex(i);
    if (!rempliAppellations(QStringLiteral("CPage2::SuitChangement")))
        return;
    const int j = m_CbAppellation->findText(appellation, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (j >= 0) {
        // The same choice: the name typed and the keeping chosen stay.
        m_CbAppellation->setCurrentIndex(j);
        return;
    }
    m_CbAppellation->setCurrentIndex(m_CbAppellation->count() > 0 ? 0 : -1);
    RechercheAnnedeGardepourVin();
}

void CPage2::RechercheAnnedeGardepourVin()
{
    const QString label = QStringLiteral("CPage2::RechercheAnnedeGardepourVin");
    if (!litGardeStandard(label, true))
        return;
    if (!rempliDomaines(label + QStringLiteral("(domaines)")))
        return;
    m_CbNom->setCurrentIndex(-1);
    m_CbNom->setEditText(QString());
}

bool CPage2::litGardeStandard(const QString& label, bool preselectionne)
{
    m_Requete = QStringLiteral("SELECT Garde FROM TYPEVIN WHERE PLIE(Type) = PLIE(?) AND PLIE(Appellation) = PLIE(?)");
    if (!OuvreRequete(label, m_Requete, {Choix(m_CbVin), Choix(m_CbAppellation)}))
        return false;
    FermeRequeteEnSortie fermeture;
    Recordset& rs = *g_pAccesBase->m_pRecordset;
    if (!rs.IsEOF()) {
        const QString garde = rs.Texte(QStringLiteral("Garde"));
        m_GardeStandard->setText(garde);
        if (preselectionne)
            m_CbGarde->setCurrentIndex(IndexGarde(m_CbGarde, garde));
    }
    return true;
}

bool CPage2::rempliDomaines(const QString& label)
{
    m_CbNom->clear();
    // The estates of "Bordeaux Rouge" and "Bordeaux Blanc" are those of "Bordeaux".
    m_Requete = QStringLiteral("SELECT Domaine FROM DOMAINES WHERE PLIE(Type) = PLIE(?)");
    return ParcourtRequete(label, m_Requete, {Choix(m_CbVin).section(QLatin1Char(' '), 0, 0)},
                           [this](const LigneLue& l) { AjouteTrie(m_CbNom, l.Texte(0)); });
}

void CPage2::OnCbnSelchangeCbmillesime() { afficheCoteAnnee(); }

void CPage2::afficheCoteAnnee()
{
    const QString annee = Choix(m_CbMillesime);
    const EnrAnnee* enr = annee.isEmpty() ? nullptr : PremierEnrAnnee(annee);
    const int decalage = RegionDuType(Choix(m_CbVin));
    if (!enr || decalage < 0)
        m_CoteAnnee->setText(PasDeCote);
    else
        m_CoteAnnee->setText(QStringLiteral("La côte de l'année de ce vin est de : ") + enr[decalage].cote);
}

void CPage2::OnEnChangeEmontant() { affichePrixBouteille(); }

void CPage2::OnEnChangeEnbr() { affichePrixBouteille(); }

void CPage2::affichePrixBouteille()
{
    // While the amount or the count is still to be typed, the price shown
    // stays: emptying one to type it again does not lose the last price.
    if (m_Montant->text().trimmed().isEmpty() || m_NbBouteilles->text().trimmed().isEmpty())
        return;
    // The price of one bottle, read as the recording reads the amount and
    // the count; nothing shown while either is not a number.
    const std::optional<double> montant = LitMontant(m_Montant->text());
    const std::optional<int> nb = LitEntierSaisi(m_NbBouteilles->text());
    if (!montant || !nb || *nb < 1 || *nb > CompteMax) {
        m_PrixBouteille->clear();
        return;
    }
    m_PrixBouteille->setText(TexteMontant(*montant / *nb));
}

void CPage2::OnBnClickedBimage()
{
    CDImage dlg(this, CDImage::Mode::Choix, QStringLiteral("0"));
    if (dlg.exec() == QDialog::Accepted) {
        // The page keeps the path for the next purchase it records, so that
        // no other page can store it into another purchase.
        m_CheminImage = g_CheminImage;
        g_CheminImage.clear();
    }
}
