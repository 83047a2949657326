#include "cellar/cpage1.h"

#include "cellar/achatlu.h"
#include "cellar/colonnesachat.h"
#include "cellar/dassovinplat.h"
#include "cellar/dimage.h"
#include "cellar/dmodifvin.h"
#include "cellar/listesachat.h"
#include "cellar/racks/textecoupe.h"
#include "cellar/rangement.h"
#include "core/colorstatic.h"
#include "core/db/accesbase.h"
#include "core/db/parcours.h"
#include "core/db/schema.h"
#include "core/icones.h"
#include "core/montant.h"
#include "core/robe.h"
#include "core/services/boites.h"
#include "core/services/chaines.h"
#include "core/services/horloge.h"
#include "core/valeurlue.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// How many icons the list needs.
constexpr int NbIconesListe = 5;

// What a row keeps beside its columns: the wine type's texts, so that the
// details shown after a click are those of the row clicked.
enum RoleLigne { RoleType = Qt::UserRole, RoleAppellation, RoleTemperature, RoleRelPlats };

const QColor Rouge(255, 0, 0);
const QColor JauneVif(200, 202, 2);
const QColor JaunePale(243, 244, 186);
const QColor BleuTemperature(0, 92, 244);

// The condition on the colour. "Autres" also holds the codes the program
// never writes, as the tree hangs those purchases there (Robe::DuCodeOuAutre).
QString ConditionCouleur(Robe::Couleur couleur, QVariantList& valeurs)
{
    if (couleur == Robe::Autre) {
        valeurs << Robe::Code(Robe::Rouge) << Robe::Code(Robe::Blanc) << Robe::Code(Robe::Rose);
        return QStringLiteral("(TYPEVIN.Etat IS NULL OR TYPEVIN.Etat NOT IN (?, ?, ?))");
    }
    valeurs << Robe::Code(couleur);
    return QStringLiteral("TYPEVIN.Etat = ?");
}

QLineEdit* Champ(QWidget* parent, const char* nom, bool lectureSeule, bool actif = true)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    e->setReadOnly(lectureSeule);
    e->setEnabled(actif);
    e->setAlignment(lectureSeule || !actif ? Qt::AlignCenter : Qt::AlignLeft);
    return e;
}

CColorStaticST* Etiquette(QWidget* parent, const QString& texte, const char* nom)
{
    auto* l = new CColorStaticST(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setAlignment(Qt::AlignCenter);
    l->setMargin(2);
    l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return l;
}

} // namespace

Cpage1::Cpage1(QWidget* parent) : CPageOnglet(parent) { creeControles(); }

Cpage1::~Cpage1()
{
    if (g_pPage1 == this)
        g_pPage1 = nullptr;
}

void Cpage1::creeControles()
{
    m_ListeVin = new QTreeWidget(this);
    m_ListeVin->setObjectName(QStringLiteral("m_ListeVin"));
    m_ListeVin->setAccessibleName(QStringLiteral("Vins de la branche sélectionnée"));
    m_ListeVin->setRootIsDecorated(false);
    m_ListeVin->setUniformRowHeights(true);
    m_ListeVin->setAllColumnsShowFocus(true);
    m_ListeVin->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ListeVin->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ListeVin->setColumnCount(0);
    m_ListeVin->viewport()->installEventFilter(this);
    // A text its column cuts shows whole in its tip.
    m_ListeVin->setItemDelegate(new CDelegueTexteCoupe(m_ListeVin));
    connect(m_ListeVin, &QTreeWidget::itemDoubleClicked, this, &Cpage1::OnDblclkList1);

    // The details of the shown purchase.
    auto* lNom = Etiquette(this, QStringLiteral("Nom du vin"), "1033");
    auto* lCru = Etiquette(this, QStringLiteral("Cru"), "1034");
    auto* lAppellation = Etiquette(this, QStringLiteral("Applellation"), "1035");
    auto* lVin = Etiquette(this, QStringLiteral("Vin"), "1036");
    m_pNomVin = Champ(this, "m_NomVin", true);
    m_pCru = Champ(this, "m_Cru", true);
    m_pTypeVin = Champ(this, "m_TypeVin", true);
    m_pAppellation = Champ(this, "m_Appellation", true);
    lNom->setBuddy(m_pNomVin);
    lCru->setBuddy(m_pCru);
    lVin->setBuddy(m_pTypeVin);
    lAppellation->setBuddy(m_pAppellation);

    m_pStock = Champ(this, "m_Stock", false, false);
    m_pMillesime = Champ(this, "m_Millesime", false, false);
    m_pGarde = Champ(this, "m_Garde", false, false);
    m_EtatGarde = Etiquette(this, QString(), "m_EtatGarde");
    m_EtatGarde->setAccessibleName(QStringLiteral("Etat de garde"));
    m_pContenance = new QLabel(this);
    m_pContenance->setObjectName(QStringLiteral("m_Contenance"));
    m_pContenance->setAlignment(Qt::AlignCenter);
    m_pContenance->setAccessibleName(QStringLiteral("Contenance des bouteilles"));
    m_pPays = new QLabel(this);
    m_pPays->setObjectName(QStringLiteral("m_Pays"));
    m_pPays->setAlignment(Qt::AlignCenter);
    m_pPays->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_pPays->setAccessibleName(QStringLiteral("Pays"));
    m_pPays->setMargin(2);
    m_pPays->setMinimumWidth(m_pPays->fontMetrics().horizontalAdvance(QStringLiteral("AFRIQUE DU SUD")) + 8);
    m_pPays->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_Temperature = Etiquette(this, QString(), "m_Temperature");
    m_Temperature->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_Temperature->setAccessibleName(QStringLiteral("Température de dégustation"));
    m_pIndexVin = Champ(this, "m_IndexVin", false);
    m_pIndexVin->setVisible(false);

    auto* lStock = new QLabel(QStringLiteral("Nbr. de bouteilles dans la cave :"), this);
    lStock->setBuddy(m_pStock);
    auto* lMillesime = new QLabel(QStringLiteral("Millésime :"), this);
    lMillesime->setBuddy(m_pMillesime);
    auto* lGarde = new QLabel(QStringLiteral("Garde :"), this);
    lGarde->setBuddy(m_pGarde);
    auto* lContenance = new QLabel(QStringLiteral("Contenance des bouteilles :"), this);
    auto* lPays = new QLabel(QStringLiteral("Pays :"), this);
    auto* lTemperature = new QLabel(QStringLiteral("Température de dégustation"), this);
    lTemperature->setObjectName(QStringLiteral("1037"));

    auto* details = new QGridLayout;
    details->addWidget(lNom, 0, 0);
    details->addWidget(m_pNomVin, 0, 1);
    details->addWidget(lCru, 1, 0);
    details->addWidget(m_pCru, 1, 1);
    details->addWidget(lVin, 2, 0);
    details->addWidget(m_pTypeVin, 2, 1);
    details->addWidget(lAppellation, 3, 0);
    details->addWidget(m_pAppellation, 3, 1);
    details->addWidget(lTemperature, 4, 0);
    details->addWidget(m_Temperature, 4, 1);
    details->addWidget(lStock, 0, 3);
    details->addWidget(m_pStock, 0, 4);
    details->addWidget(lMillesime, 1, 3);
    details->addWidget(m_pMillesime, 1, 4);
    details->addWidget(lGarde, 2, 3);
    details->addWidget(m_pGarde, 2, 4);
    details->addWidget(m_EtatGarde, 3, 3, 1, 2);
    details->addWidget(lContenance, 4, 3);
    details->addWidget(m_pContenance, 4, 4);
    details->addWidget(lPays, 5, 3);
    details->addWidget(m_pPays, 5, 4);
    details->setRowStretch(6, 1);
    details->setColumnStretch(1, 3);
    details->setColumnMinimumWidth(2, 12);
    details->setColumnStretch(4, 1);

    // Stock movements.
    m_pNbEntree = Champ(this, "m_NbEntree", false);
    m_pPrixEntree = Champ(this, "m_PrixEntree", false);
    m_pNbSortie = Champ(this, "m_NbSortie", false);
    for (QLineEdit* e : {m_pNbEntree, m_pPrixEntree, m_pNbSortie})
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000,00")) + 16);
    // The names have room for a long one, and twice that at most on a wide
    // screen: what is left there stays empty at the right.
    const int largeurNom = m_pNomVin->fontMetrics().horizontalAdvance(QStringLiteral("Château Pontet-Canet Pauillac"));
    for (QLineEdit* e : {m_pNomVin, m_pCru, m_pTypeVin, m_pAppellation})
        e->setMinimumWidth(largeurNom);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pNomVin, m_pCru, m_pTypeVin, m_pAppellation, m_Temperature})
        w->setMaximumWidth(2 * largeurNom);
    details->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 5);
    details->setColumnStretch(5, 3);
    for (QLineEdit* e : {m_pStock, m_pMillesime, m_pGarde})
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    auto* bEntree = new QPushButton(QStringLiteral("Enregistrer l' &Entrée"), this);
    bEntree->setObjectName(QStringLiteral("1072"));
    auto* bSortie = new QPushButton(QStringLiteral("Enregistrer la &sortie"), this);
    bSortie->setObjectName(QStringLiteral("1070"));
    auto* bSuppression = new QPushButton(QStringLiteral("&Supression total du vin"), this);
    bSuppression->setObjectName(QStringLiteral("1075"));

    auto* groupeEntree = new QGroupBox(QStringLiteral("Ajouter un achat  :"), this);
    auto* formeEntree = new QFormLayout(groupeEntree);
    formeEntree->addRow(QStringLiteral("Nb de bouteille(s) en entrée(s) :"), m_pNbEntree);
    formeEntree->addRow(QStringLiteral("Prix de l'achat à ajouter :"), m_pPrixEntree);
    formeEntree->addRow(bEntree);
    auto* groupeSortie = new QGroupBox(QStringLiteral("Sortie de bouteilles  :"), this);
    auto* formeSortie = new QFormLayout(groupeSortie);
    formeSortie->addRow(QStringLiteral("Nb de bouteille(s) en sortie(s) :"), m_pNbSortie);
    formeSortie->addRow(bSortie);
    // The two movements side by side under the details, so that the page
    // keeps to the width of a 1024-pixel screen.
    auto* mouvements = new QHBoxLayout;
    mouvements->addWidget(groupeEntree, 0, Qt::AlignTop);
    mouvements->addWidget(groupeSortie, 0, Qt::AlignTop);
    mouvements->addStretch(1);

    auto* bModif = new QPushButton(QStringLiteral("Modification d'un vin"), this);
    bModif->setObjectName(QStringLiteral("1129"));
    auto* bImage = new QPushButton(QStringLiteral("Voir image associée"), this);
    bImage->setObjectName(QStringLiteral("1234"));
    auto* bPlats = new QPushButton(QStringLiteral("Plats associés"), this);
    bPlats->setObjectName(QStringLiteral("1260"));
    auto* boutons = new QHBoxLayout;
    boutons->addWidget(bModif);
    boutons->addWidget(bImage);
    boutons->addWidget(bPlats);
    boutons->addStretch(1);
    boutons->addWidget(bSuppression);

    auto* aide = new QLabel(
        QStringLiteral("Un double-clic sur le vin pour voir le positionnement de ce vin dans vos casiers"), this);

    auto* page = new QVBoxLayout(this);
    page->addWidget(m_ListeVin, 1);
    page->addWidget(aide);
    page->addLayout(details);
    page->addLayout(mouvements);
    page->addLayout(boutons);

    connect(bSortie, &QPushButton::clicked, this, &Cpage1::OnBsortie);
    connect(bEntree, &QPushButton::clicked, this, &Cpage1::OnBsortie2);
    connect(bSuppression, &QPushButton::clicked, this, &Cpage1::OnBsuppression);
    connect(bModif, &QPushButton::clicked, this, &Cpage1::OnBnClickedBmodif);
    connect(bImage, &QPushButton::clicked, this, &Cpage1::OnBnClickedBimageass);
    connect(bPlats, &QPushButton::clicked, this, &Cpage1::OnBnClickedBplats);
}

bool Cpage1::OnInitDialog()
{
    // Icons of the list, in image order: red, white, rosé and other wines (by
    // colour code), then red and white (not used by the list).
    m_ImageList = ListeIcones({177, 174, 240, 218, 175});
    if (m_ImageList.size() < NbIconesListe)
        return false;

    // The columns shared with the search, then the country code (hidden).
    ColonnesAchat::PoseColonnes(m_ListeVin, int(NbColonnes) - int(NbColonnesAchat));
    m_ListeVin->headerItem()->setText(ColNic, QString());
    m_ListeVin->headerItem()->setTextAlignment(ColNic, ColonnesAchat::Alignement(ColNic));
    m_ListeVin->setColumnHidden(ColNic, true);

    g_pPage1 = this;

    const auto colore = [](CColorStaticST* l, const QColor& fond, const QColor& texte) {
        l->FixeCouleurFond(fond);
        l->FixeCouleurTexte(texte);
    };
    colore(findChild<CColorStaticST*>(QStringLiteral("1033")), JauneVif, Rouge);
    colore(findChild<CColorStaticST*>(QStringLiteral("1036")), JauneVif, Rouge);
    colore(findChild<CColorStaticST*>(QStringLiteral("1034")), JaunePale, Rouge);
    colore(findChild<CColorStaticST*>(QStringLiteral("1035")), JaunePale, Rouge);
    colore(m_EtatGarde, JaunePale, Rouge);
    colore(m_Temperature, JaunePale, BleuTemperature);
    return true;
}

void Cpage1::UpdateData(bool versMembres)
{
    struct Lien {
        QString* texte;
        QLineEdit* champ;
    };
    const Lien liens[] = {{&m_NomVin, m_pNomVin},        {&m_Cru, m_pCru},
                          {&m_TypeVin, m_pTypeVin},      {&m_Appellation, m_pAppellation},
                          {&m_Stock, m_pStock},          {&m_Millesime, m_pMillesime},
                          {&m_Garde, m_pGarde},          {&m_IndexVin, m_pIndexVin},
                          {&m_NbSortie, m_pNbSortie},    {&m_NbEntree, m_pNbEntree},
                          {&m_PrixEntree, m_pPrixEntree}};
    for (const Lien& l : liens) {
        if (versMembres) {
            *l.texte = l.champ->text();
        } else {
            l.champ->setText(*l.texte);
            // A text longer than its field shows its start, not its end.
            if (l.champ->isReadOnly())
                l.champ->setCursorPosition(0);
        }
    }
    // A long name cut by its field reads whole in its tip.
    if (!versMembres)
        for (QLineEdit* e : {m_pNomVin, m_pCru, m_pTypeVin, m_pAppellation})
            e->setToolTip(e->text());
    if (versMembres) {
        m_Contenance = m_pContenance->text();
        m_Pays = m_pPays->text();
    } else {
        MontreValeur(m_pContenance, m_Contenance);
        MontreValeur(m_pPays, m_Pays);
    }
}

void Cpage1::VideListe()
{
    m_ListeVin->clear();
    // No row is current until the user picks one, even when the list gets
    // the focus.
    m_ListeVin->setCurrentItem(nullptr);
    m_Branche = Branche();
    m_LargeursVoulues.clear();
}

int Cpage1::CleAchatMontre() const { return LitEntierSaisi(m_IndexVin).value_or(0); }

void Cpage1::OnMajListeVin(const Branche& b)
{
    m_Branche = b;
    // The vintage is compared as a whole number: a text that is none (a
    // country code where a year is expected) matches no purchase.
    bool anneeOk = false;
    const int annee = b.annee.trimmed().toInt(&anneeOk);
    // Types and appellations are names: the same whatever the case of
    // their letters, as the tree's nodes and the purchase page read them.
    const QString type = QStringLiteral("PLIE(TYPEVIN.Type) = PLIE(?)");
    const QString appellation = QStringLiteral("PLIE(TYPEVIN.Appellation) = PLIE(?)");
    const QString millesime = QStringLiteral("CAVE.Millesime = ?");
    QStringList conditions;
    QVariantList valeurs;
    using M = Branche::Mode;
    switch (b.mode) {
    case M::TypeAppellation:
        conditions << type << appellation;
        valeurs << b.type << b.appellation;
        break;
    case M::TypeAppellationAnnee:
        // The year of an appellation under its type: another type with the
        // same appellation name is another branch.
        conditions << appellation << type << millesime;
        valeurs << b.appellation << b.type << annee;
        break;
    case M::CouleurAnnee:
        conditions << ConditionCouleur(b.couleur, valeurs) << millesime;
        valeurs << annee;
        break;
    case M::CouleurAnneeTypeAppellation:
        conditions << ConditionCouleur(b.couleur, valeurs) << millesime << type << appellation;
        valeurs << annee << b.type << b.appellation;
        break;
    case M::TypeAnnee:
        conditions << type << millesime;
        valeurs << b.type << annee;
        break;
    case M::CouleurType:
        conditions << ConditionCouleur(b.couleur, valeurs) << type;
        valeurs << b.type;
        break;
    case M::Aucune: break;
    }
    // No mode, or one that needs a vintage without one: nothing is listed.
    if (conditions.isEmpty() || (b.mode != M::TypeAppellation && b.mode != M::CouleurType && !anneeOk))
        return;

    const std::optional<QList<QTreeWidgetItem*>> lignes =
        LitAchats(QStringLiteral("Cpage1::OnMajListeVin"), conditions, valeurs);
    if (!lignes)
        return;
    m_ListeVin->addTopLevelItems(*lignes);
    // What each column needs for the rows listed since the list was emptied.
    ColonnesAchat::PlusLarges larges;
    const QFontMetrics fm = m_ListeVin->fontMetrics();
    larges.Commence(NbColonnes, &fm);
    for (int i = 0; i < int(lignes->size()); ++i)
        for (int c = 0; c < ColIndex; ++c)
            larges.Texte(c, i, QStringView(lignes->at(i)->text(c)));
    m_LargeursVoulues.resize(NbColonnes);
    for (int c = 0; c < ColIndex; ++c)
        for (const int i : larges.Lignes(c))
            m_LargeursVoulues[c] =
                qMax(m_LargeursVoulues[c], ColonnesAchat::LargeurTexte(m_ListeVin, lignes->at(i)->text(c), c));
    ajusteColonnes();
}

std::optional<QList<QTreeWidgetItem*>> Cpage1::LitAchats(const QString& label, const QStringList& conditions,
                                                         const QVariantList& valeurs)
{
    // Before the upgrade to 6.00 wine types have no country code: it reads empty.
    const QString nic = g_pAccesBase->ColonneOuVide(QStringLiteral("TYPEVIN"), QStringLiteral("Nic"));
    m_Requete = AchatLu::Requete(QStringLiteral("TYPEVIN.RelPlats, TYPEVIN.Temperature, %1").arg(nic))
        + QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "))
        + QStringLiteral(" ORDER BY CAVE.[Index]");
    // The wine type's own columns, after the purchase's.
    enum { PosRelPlats = AchatLu::NbColonnes, PosTemperature, PosNic };

    QList<QTreeWidgetItem*> lignes;
    // A row that cannot be read ends the list there, after the box.
    const bool lu = ParcourtRequete(label, m_Requete, valeurs, [&](const LigneLue& lue) {
        const AchatLu::Achat a = AchatLu::Achat::De(AchatLu::Ligne(lue));
        QTreeWidgetItem* l = ColonnesAchat::NouvelleLigne();
        l->setIcon(ColNom, m_ImageList.value(Robe::DuCodeOuAutre(a.etat)));
        l->setData(ColNom, RoleType, a.type);
        l->setData(ColNom, RoleAppellation, a.appellation);
        l->setData(ColNom, RoleTemperature, lue.Texte(PosTemperature));
        l->setData(ColNom, RoleRelPlats, lue.Texte(PosRelPlats));
        ColonnesAchat::Remplit(l, a);
        l->setText(ColNic, lue.Texte(PosNic));
        lignes << l;
    });
    if (!lu && lignes.isEmpty())
        return std::nullopt;
    return lignes;
}

void Cpage1::ajusteColonnes()
{
    // Each column as wide as its header and its widest text, all within the
    // width of the list: when they need more, the short columns (numbers and
    // dates) keep their widths and the three texts (name, growth, owner)
    // share what is left, the narrowest shown whole; a text cut there shows
    // whole in its tip.
    if (m_ListeVin->columnCount() < NbColonnes)
        return;
    QHeaderView* h = m_ListeVin->header();
    int minimum[ColIndex];
    int voulues[ColIndex];
    int reste = m_ListeVin->viewport()->width();
    for (int c = 0; c < ColIndex; ++c) {
        minimum[c] = qMax(ColonnesAchat::Largeur(c), h->sectionSizeHint(c));
        voulues[c] = qMax(minimum[c], m_LargeursVoulues.value(c));
        reste -= voulues[c];
    }
    if (reste < 0) {
        // The narrowest texts first: each takes at most its share of what
        // the short columns leave, never less than its header.
        int textes[] = {ColNom, ColCru, ColProprietaire};
        for (const int c : textes)
            reste += voulues[c];
        std::sort(std::begin(textes), std::end(textes), [&](int a, int b) { return voulues[a] < voulues[b]; });
        for (int k = 0; k < 3; ++k) {
            const int c = textes[k];
            voulues[c] = qMax(qMin(voulues[c], qMax(0, reste) / (3 - k)), minimum[c]);
            reste -= voulues[c];
        }
    }
    for (int c = 0; c < ColIndex; ++c)
        if (m_ListeVin->columnWidth(c) != voulues[c])
            m_ListeVin->setColumnWidth(c, voulues[c]);
}

QString Cpage1::EtatDeGarde(const QString& k, const QString& v, int anneeCourante, QString* garde)
{
    if (k == QString::number(Schema::CoteSansGarde)) {
        *garde = QString();
        return QStringLiteral("Pas de garde");
    }
    *garde = k;
    const int K = LitEntierSaisi(k).value_or(0);
    if (K == 0)
        return QStringLiteral("Pas de garde");
    if (LitEntierSaisi(v).value_or(0) + K > anneeCourante)
        return QStringLiteral("Vin à garder");
    return QStringLiteral("Vin à boire");
}

void Cpage1::OnClickList1()
{
    // What the user typed into the entry fields stays.
    UpdateData(true);
    if (QTreeWidgetItem* l = m_ListeVin->selectedItems().value(0)) {
        m_ItemSelectionne = m_ListeVin->indexOfTopLevelItem(l);
        MontreAchat(*l);
    }
    RechercheLibPays(m_Pays);
    UpdateData(false);
}

void Cpage1::MontreAchat(const QTreeWidgetItem& l)
{
    const QDate aujourdhui = Horloge::Aujourdhui();
    const int annee = aujourdhui.isValid() ? aujourdhui.year() : 0;
    m_Contenance = l.text(ColContenance);
    m_NomVin = l.text(ColNom);
    m_Cru = l.text(ColCru);
    m_Stock = l.text(ColStock);
    m_Pays = l.text(ColNic);
    m_Millesime = l.text(ColMillesime);
    m_IndexVin = l.text(ColIndex);
    // The wine type's texts of this row, not of the last row listed.
    m_TypeVin = l.data(ColNom, RoleType).toString();
    m_Appellation = l.data(ColNom, RoleAppellation).toString();
    m_RelPlats = l.data(ColNom, RoleRelPlats).toString();
    MontreValeur(m_Temperature, l.data(ColNom, RoleTemperature).toString());
    MontreValeur(m_EtatGarde, EtatDeGarde(l.text(ColCote), m_Millesime, annee, &m_Garde));
}

void Cpage1::SuitChangement(Changement c)
{
    // The rows and the details show the purchases, their wine types' names,
    // serving temperatures and dishes, and their growths; a new wine type or
    // growth has no purchase to show yet.
    switch (c) {
    case Changement::Achats:
    case Changement::TypesVin:
    case Changement::Caracteristiques:
    case Changement::Crus: break;
    case Changement::NouveauType:
    case Changement::NouveauCru:
    case Changement::Domaines:
    case Changement::Plats: return;
    }
    if (m_Branche.Liste()) {
        const Branche b = m_Branche;
        VideListe();
        OnMajListeVin(b);
    }
    RelitAchatMontre();
}

void Cpage1::RelitAchatMontre()
{
    const int cle = CleAchatMontre();
    if (cle == 0)
        return;
    const std::optional<QList<QTreeWidgetItem*>> lignes =
        LitAchats(QStringLiteral("Cpage1::RelitAchatMontre"), {QStringLiteral("CAVE.[Index] = ?")}, {cle});
    // A query that fails (its box shown) leaves the details as they are.
    if (!lignes)
        return;
    if (lignes->isEmpty()) {
        OublieAchatMontre();
        return;
    }
    UpdateData(true);
    MontreAchat(*lignes->first());
    qDeleteAll(*lignes);
    const QList<QTreeWidgetItem*> listees = LignesAchat(cle);
    m_ItemSelectionne = listees.isEmpty() ? -1 : m_ListeVin->indexOfTopLevelItem(listees.first());
    RechercheLibPays(m_Pays);
    UpdateData(false);
}

void Cpage1::RechercheLibPays(QString& nic)
{
    // No country table before the upgrade to 6.00: the code stays.
    if (!g_pAccesBase->TableExiste(QStringLiteral("PAYS")))
        return;
    if (!OuvreRequete(QStringLiteral("Cpage1::RechercheLibPays"), QStringLiteral("SELECT * FROM PAYS WHERE Nic = ?"),
                      {nic}))
        return;
    FermeRequeteEnSortie fermeture;
    try {
        Recordset& rs = *g_pAccesBase->m_pRecordset;
        if (!rs.IsEOF())
            nic = rs.Texte(QStringLiteral("Pays"));
    } catch (const DbError&) {
    }
}

bool Cpage1::eventFilter(QObject* objet, QEvent* e)
{
    // A click in the list, on a row or not, once the press has moved the
    // selection: only a click shows a purchase, never a move by the keyboard.
    if (objet == m_ListeVin->viewport() && e->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        OnClickList1();
    // The columns keep within the list's width as it changes.
    if (objet == m_ListeVin->viewport() && e->type() == QEvent::Resize)
        ajusteColonnes();
    return CPageOnglet::eventFilter(objet, e);
}

void Cpage1::OnDblclkList1()
{
    const int cle = CleAchatMontre();
    if (cle == 0)
        return;
    OuvreRangement(this, cle, ModeRangement::Visualisation, 0);
}

void Cpage1::OnBnClickedBmodif()
{
    if (m_Millesime.isEmpty()) {
        Boites::Erreur(this, Chaine(32809));
        return;
    }
    int cle = CleAchatMontre();
    CDModifVin dlg(this, &cle);
    dlg.exec();
}

void Cpage1::OnBnClickedBimageass()
{
    CDImage dlg(this, CDImage::Mode::Visualisation, m_IndexVin);
    dlg.exec();
    // A path confirmed in the dialog goes into the shown purchase; it stays
    // in g_CheminImage when it cannot be stored.
    if (!g_CheminImage.isEmpty() && EnregistreImage(g_CheminImage))
        g_CheminImage.clear();
}

bool Cpage1::EnregistreImage(const QString& chemin)
{
    // With no purchase shown the path goes into no purchase.
    const int cle = CleAchatMontre();
    if (cle == 0 || chemin.isEmpty())
        return false;
    if (!OuvreRequete(QStringLiteral("Cpage1::OnBnClickedBimageass"),
                      QStringLiteral("SELECT * FROM CAVE WHERE [Index] = ?"), {cle}))
        return false;
    FermeRequeteEnSortie fermeture;
    Recordset& rs = *g_pAccesBase->m_pRecordset;
    try {
        rs.Edit();
    } catch (const DbError&) {
        fermeture.Ferme();
        Boites::Erreur(this, Chaine(32781));
        return false;
    }
    try {
        rs.SetFieldValue(QStringLiteral("Images"), chemin);
        rs.Update();
    } catch (const DbError&) {
        fermeture.Ferme();
        Boites::Erreur(this, Chaine(32782));
        return false;
    }
    return true;
}

void Cpage1::OnBnClickedBplats()
{
    CDAssoVinPlat dlg(this, m_RelPlats);
    dlg.exec();
}
