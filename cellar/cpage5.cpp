#include "cellar/cpage5.h"

#include "cellar/decoupageplats.h"
#include "cellar/dmajtype.h"
#include "cellar/dplatvin.h"
#include "cellar/racks/textecoupe.h"
#include "core/colorstatic.h"
#include "core/db/accesbase.h"
#include "core/db/parcours.h"
#include "core/listetriee.h"
#include "core/services/boites.h"
#include "core/services/texte.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QColor FondCouleur(243, 244, 186);
const QColor TexteRouge(255, 0, 0);
const QColor TexteVert(5, 165, 13);

// Lines a characteristic shows before its list or field scrolls.
constexpr int LignesCarac = 3;
constexpr int LignesPlats = 4;

QListWidget* ListeCarac(QWidget* parent, const char* nom, const QString& accessible)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QLatin1String(nom));
    l->setAccessibleName(accessible);
    // One item, the whole stored text, wrapped to the list's width.
    l->setWordWrap(true);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolled by the item, a single item taller than the list could never
    // show its last lines: scroll by the pixel, a line at a step.
    l->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // As tall as whole lines of its item: the height of a line and the
    // item's margins as the list draws them, read from items of one and two
    // lines, so that no line shows half cut at the bottom.
    l->addItem(QStringLiteral("x"));
    const int une = l->sizeHintForRow(0);
    l->item(0)->setText(QStringLiteral("x\nx"));
    const int ligne = l->sizeHintForRow(0) - une;
    l->clear();
    l->verticalScrollBar()->setSingleStep(ligne);
    l->setFixedHeight(une + (LignesCarac - 1) * ligne + 2 * l->frameWidth());
    return l;
}

CColorStaticST* ChampColore(QWidget* parent, const char* nom, bool lignes)
{
    auto* c = new CColorStaticST(parent);
    c->setObjectName(QLatin1String(nom));
    c->setMargin(3);
    c->setWordWrap(lignes);
    c->setAlignment(Qt::AlignLeft | (lignes ? Qt::AlignTop : Qt::AlignVCenter));
    c->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!lignes)
        c->setFrameShape(QFrame::StyledPanel);
    return c;
}

// The field of several lines in a frame of a fixed height, scrolled when
// its text runs longer: what comes under it stays where it is, whatever
// the text.
QScrollArea* CadreDeLignes(QWidget* parent, QLabel* champ, int lignes)
{
    auto* zone = new QScrollArea(parent);
    zone->setObjectName(champ->objectName() + QStringLiteral("_cadre"));
    zone->setFrameShape(QFrame::StyledPanel);
    zone->setWidgetResizable(true);
    zone->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    zone->setWidget(champ);
    const int ligne = champ->fontMetrics().lineSpacing();
    zone->verticalScrollBar()->setSingleStep(ligne);
    zone->setFixedHeight(lignes * ligne + 2 * champ->margin() + 2 * zone->frameWidth());
    return zone;
}

QLabel* Libelle(QWidget* parent, const QString& texte, QWidget* compagnon)
{
    auto* l = new QLabel(texte, parent);
    l->setBuddy(compagnon);
    return l;
}

} // namespace

CPage5::CPage5(QWidget* parent) : CPageOnglet(parent)
{
    m_ListeType = new QTreeWidget(this);
    m_ListeType->setObjectName(QStringLiteral("m_ListeType"));
    m_ListeType->setAccessibleName(QStringLiteral("Types de vin"));
    m_ListeType->setRootIsDecorated(false);
    m_ListeType->setUniformRowHeights(true);
    m_ListeType->setAllColumnsShowFocus(true);
    m_ListeType->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_ListeType->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ListeType->setColumnCount(0);
    m_ListeType->setTextElideMode(Qt::ElideRight);
    m_ListeType->setItemDelegate(new CDelegueTexteCoupe(m_ListeType));

    m_ListeRaisin = ListeCarac(this, "m_ListeRaisin", QStringLiteral("Cépages"));
    m_ListeTerroir = ListeCarac(this, "m_ListeTerroir", QStringLiteral("Terroir"));
    m_ListeCaracteres = ListeCarac(this, "m_ListeCaracteres", QStringLiteral("Caractères du vin"));
    m_ListeMillesimes = ListeCarac(this, "m_ListeMillesimes", QStringLiteral("Millésimes remarquables"));
    m_pSuperficie = new QLineEdit(this);
    m_pSuperficie->setObjectName(QStringLiteral("m_Superficie"));
    m_pSuperficie->setReadOnly(true);
    m_Garde = ChampColore(this, "m_Garde", false);
    m_pTemperature = new QLineEdit(this);
    m_pTemperature->setObjectName(QStringLiteral("m_Temperature"));
    m_pTemperature->setReadOnly(true);
    m_pPays = new QLabel(this);
    m_pPays->setObjectName(QStringLiteral("m_Pays"));
    // A line high, with a code or without.
    m_pPays->setMinimumHeight(m_pPays->fontMetrics().height());
    m_Plats = ChampColore(this, "m_Plats", true);
    QScrollArea* cadrePlats = CadreDeLignes(this, m_Plats, LignesPlats);
    m_BPlatVin = new QPushButton(QStringLiteral("Obtenir les vins pour un plat"), this);
    m_BPlatVin->setObjectName(QStringLiteral("1244"));

    // One row a characteristic: its label, what shows it, its "M.A.J" button.
    const struct {
        const char* libelle;
        QWidget* champ;
        const char* bouton;
        void (CPage5::*gestion)();
    } lignes[] = {
        {"Cépages", m_ListeRaisin, "1247", &CPage5::OnBnClickedMajraisin},
        {"Terroir", m_ListeTerroir, "1122", &CPage5::OnBnClickedMajterroir},
        {"Caractères du vin", m_ListeCaracteres, "1123", &CPage5::OnBnClickedMajcaracteres},
        {"Millésimes remarquables", m_ListeMillesimes, "1124", &CPage5::OnBnClickedMajmillesimes},
        {"Superficie", m_pSuperficie, "1125", &CPage5::OnBnClickedMajsuperficie},
        {"Garde :", m_Garde, "1248", &CPage5::OnBnClickedMajgarde},
        {"Température de dégustation", m_pTemperature, "1127", &CPage5::OnBnClickedMajtemperature},
        {"Pays :", m_pPays, nullptr, nullptr},
        {"Suggestions de plats", cadrePlats, "1126", &CPage5::OnBnClickedMajplats},
    };
    // Each label over its field, so that the page fits a narrow sheet.
    auto* carac = new QVBoxLayout;
    carac->setSpacing(2);
    for (const auto& l : lignes) {
        const QString libelle = QString::fromUtf8(l.libelle);
        auto* ligne = new QHBoxLayout;
        ligne->addWidget(l.champ, 1);
        if (l.bouton) {
            auto* b = new QPushButton(QStringLiteral("M.A.J"), this);
            b->setObjectName(QLatin1String(l.bouton));
            b->setAccessibleName(QStringLiteral("Mettre à jour : ") + QString(libelle).remove(QStringLiteral(" :")));
            ligne->addWidget(b, 0, Qt::AlignTop);
            connect(b, &QPushButton::clicked, this, l.gestion);
        }
        // The label names the field itself, also the one in a frame.
        QWidget* champ = l.champ == cadrePlats ? m_Plats : l.champ;
        carac->addWidget(Libelle(this, libelle, champ));
        carac->addLayout(ligne);
        carac->addSpacing(4);
    }
    carac->addWidget(m_BPlatVin, 0, Qt::AlignLeft);
    carac->addStretch(1);

    // The list keeps room for a type and its appellation beside the characteristics.
    m_ListeType->setMinimumWidth(330);
    auto* l = new QHBoxLayout(this);
    l->addWidget(m_ListeType, 1);
    l->addLayout(carac, 1);

    connect(m_ListeType, &QTreeWidget::itemSelectionChanged, this, &CPage5::OnLvnItemchangedListtype);
    connect(m_ListeType->header(), &QHeaderView::sectionClicked, this, &CPage5::TrieListe);
    connect(m_BPlatVin, &QPushButton::clicked, this, &CPage5::OnBnClickedBplatvin);
}

CPage5::~CPage5() = default;

bool CPage5::OnInitDialog()
{
    m_Garde->FixeCouleurFond(FondCouleur);
    m_Garde->FixeCouleurTexte(TexteRouge);
    m_Plats->FixeCouleurFond(FondCouleur);
    m_Plats->FixeCouleurTexte(TexteVert);

    m_ListeType->setColumnCount(NbColonnes);
    if (m_ListeType->columnCount() != NbColonnes)
        return false;
    QTreeWidgetItem* entete = m_ListeType->headerItem();
    entete->setText(ColType, QStringLiteral("Vignoble"));
    entete->setText(ColAppellation, QStringLiteral("Nom du Vin"));
    entete->setText(ColGarde, QString());
    QHeaderView* h = m_ListeType->header();
    h->setSectionsClickable(true);
    h->setSectionsMovable(false);
    h->setStretchLastSection(false);
    // "Nom du Vin" takes the width the types leave, never more: a click on
    // a long appellation does not scroll "Vignoble" out of view; a text cut
    // short shows whole in its tip.
    h->setSectionResizeMode(ColType, QHeaderView::Interactive);
    h->setSectionResizeMode(ColAppellation, QHeaderView::Stretch);
    h->setMinimumSectionSize(qMax(h->minimumSectionSize(), h->sectionSizeHint(ColAppellation)));
    m_ListeType->setColumnWidth(ColType, qMax(150, h->sectionSizeHint(ColType)));
    m_ListeType->setColumnHidden(ColGarde, true);

    rempliTypes();
    return true;
}

void CPage5::rempliTypes()
{
    m_ListeType->clear();
    m_Requete = QStringLiteral("SELECT Type, Appellation, Garde FROM TYPEVIN ORDER BY [Index]");
    QList<QTreeWidgetItem*> lignes;
    const ColonneLue type("Type"), appellation("Appellation"), garde("Garde");
    ParcourtRequete(QStringLiteral("Cpage5::OnInitDialog"), m_Requete, {}, [&](const LigneLue& l) {
        auto* item = new QTreeWidgetItem;
        item->setText(ColAppellation, l.Texte(appellation));
        item->setText(ColType, l.Texte(type));
        item->setText(ColGarde, l.Texte(garde));
        lignes.append(item);
    });
    m_ListeType->addTopLevelItems(lignes);
    // The types read whole, up to 30 characters' room: the appellations
    // keep the rest of the list's width.
    const int largeur = m_ListeType->columnWidth(ColType);
    m_ListeType->resizeColumnToContents(ColType);
    const int plafond = qMax(150, m_ListeType->fontMetrics().averageCharWidth() * 30);
    m_ListeType->setColumnWidth(ColType, qBound(largeur, m_ListeType->columnWidth(ColType), qMax(largeur, plafond)));
}

void CPage5::BaseRemplacee()
{
    if (!EstInitialisee())
        return;
    // Nothing of the file before stays shown.
    const QSignalBlocker bloque(m_ListeType);
    m_ListeType->clear();
    m_ColonneTri = -1;
    oublieType();
    if (g_pAccesBase && g_pAccesBase->EstOuverte())
        rempliTypes();
}

void CPage5::oublieType()
{
    m_TypeSelectionne.clear();
    m_AppellationSelectionnee.clear();
    for (QListWidget* l : {m_ListeRaisin, m_ListeMillesimes, m_ListeCaracteres, m_ListeTerroir})
        l->clear();
    m_Plats->setText(QString());
    m_Garde->setText(QString());
    m_Superficie.clear();
    m_Temperature.clear();
    m_Pays.clear();
    montreTextes();
}

void CPage5::SuitChangement(Changement c)
{
    switch (c) {
    case Changement::TypesVin:
    case Changement::NouveauType: break;
    case Changement::Plats:
        // The dishes of the type shown, under their names of now.
        if (!m_TypeSelectionne.isEmpty())
            RechercheCarac();
        return;
    case Changement::Caracteristiques:
        // Read again by the page itself once their dialog, which only the
        // page opens, is closed.
        return;
    case Changement::Achats:
    case Changement::NouveauCru:
    case Changement::Crus:
    case Changement::Domaines: return;
    }
    {
        const QSignalBlocker bloque(m_ListeType);
        rempliTypes();
        TrieListe(m_ColonneTri);
    }
    if (m_TypeSelectionne.isEmpty())
        return;
    for (int i = 0; i < m_ListeType->topLevelItemCount(); ++i) {
        QTreeWidgetItem* l = m_ListeType->topLevelItem(i);
        if (l->text(ColType) == m_TypeSelectionne && l->text(ColAppellation) == m_AppellationSelectionnee) {
            // Selected again: its characteristics are read again.
            m_ListeType->setCurrentItem(l);
            m_ListeType->scrollToItem(l);
            return;
        }
    }
    // Renamed or moved: the type shown is no longer one.
    oublieType();
}

void CPage5::TrieListe(int colonne)
{
    if (colonne != ColType && colonne != ColAppellation)
        return;
    m_ColonneTri = colonne;
    const QSignalBlocker bloque(m_ListeType);
    QTreeWidgetItem* courant = m_ListeType->currentItem();
    QList<QTreeWidgetItem*> lignes;
    QList<QTreeWidgetItem*> choisies = m_ListeType->selectedItems();
    while (m_ListeType->topLevelItemCount() > 0)
        lignes.append(m_ListeType->takeTopLevelItem(m_ListeType->topLevelItemCount() - 1));
    std::reverse(lignes.begin(), lignes.end());
    std::stable_sort(lignes.begin(), lignes.end(), [colonne](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return Texte::Avant(a->text(colonne), b->text(colonne));
    });
    m_ListeType->addTopLevelItems(lignes);
    if (courant)
        m_ListeType->setCurrentItem(courant, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* i : choisies)
        i->setSelected(true);
}

void CPage5::OnLvnItemchangedListtype()
{
    // Of the selected rows, the last in row order; none selected keeps the
    // type shown.
    QTreeWidgetItem* derniere = nullptr;
    for (int i = 0; i < m_ListeType->topLevelItemCount(); ++i)
        if (m_ListeType->topLevelItem(i)->isSelected())
            derniere = m_ListeType->topLevelItem(i);
    if (!derniere)
        return;
    m_TypeSelectionne = derniere->text(ColType);
    m_AppellationSelectionnee = derniere->text(ColAppellation);
    m_Garde->setText(derniere->text(ColGarde));
    RechercheCarac();
}

void CPage5::RechercheCarac()
{
    for (QListWidget* l : {m_ListeRaisin, m_ListeMillesimes, m_ListeCaracteres, m_ListeTerroir})
        l->clear();
    m_Plats->setText(QString());
    m_Requete = QStringLiteral("SELECT * FROM TYPEVIN WHERE Type = ? AND Appellation = ?");
    if (!OuvreRequete(QStringLiteral("Cpage5::RechercheCarac"), m_Requete,
                      {m_TypeSelectionne, m_AppellationSelectionnee}))
        return;
    FermeRequeteEnSortie fermeture;
    Recordset& rs = *g_pAccesBase->m_pRecordset;
    QString relPlats;
    if (rs.IsEOF()) {
        // The type is gone: nothing of another type stays shown.
        m_Superficie.clear();
        m_Temperature.clear();
        m_Pays.clear();
    } else {
        const auto texte = [&rs](const char* colonne) {
            const QString nom = QLatin1String(colonne);
            return rs.HasField(nom) ? rs.Texte(nom) : QString();
        };
        ListeTriee::Insere(m_ListeRaisin, texte("Raisin"));
        ListeTriee::Insere(m_ListeMillesimes, texte("Millesimesremarquables"));
        ListeTriee::Insere(m_ListeCaracteres, texte("Caracteres"));
        ListeTriee::Insere(m_ListeTerroir, texte("Terroir"));
        m_Superficie = texte("Superficie") + QStringLiteral(" hectares");
        m_Garde->setText(texte("Garde"));
        m_Temperature = texte("Temperature");
        m_Pays = texte("Nic");
        relPlats = texte("RelPlats");
    }
    fermeture.Ferme();
    m_Plats->setText(
        NomsPlats(DecoupagePlats(relPlats, QStringLiteral("Cpage5::DecoupagePlats")), QStringLiteral("; ")));
    montreTextes();
}

void CPage5::montreTextes()
{
    m_pSuperficie->setText(m_Superficie);
    m_pSuperficie->setCursorPosition(0);
    m_pTemperature->setText(m_Temperature);
    m_pPays->setText(m_Pays);
}

void CPage5::majCarac(int mode)
{
    if (m_TypeSelectionne.isEmpty()) {
        Boites::Message(this, QStringLiteral("Vous devez selectionner un Type de vin"), QStringLiteral("Erreur"),
                        QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    CDMajType dlg(this, mode, m_TypeSelectionne, m_AppellationSelectionnee);
    dlg.exec();
    RechercheCarac();
}

void CPage5::OnBnClickedMajraisin() { majCarac(CDMajType::Raisin); }
void CPage5::OnBnClickedMajterroir() { majCarac(CDMajType::Terroir); }
void CPage5::OnBnClickedMajcaracteres() { majCarac(CDMajType::Caracteres); }
void CPage5::OnBnClickedMajmillesimes() { majCarac(CDMajType::Millesimes); }
void CPage5::OnBnClickedMajsuperficie() { majCarac(CDMajType::Superficie); }
void CPage5::OnBnClickedMajplats() { majCarac(CDMajType::Plats); }
void CPage5::OnBnClickedMajgarde() { majCarac(CDMajType::Garde); }
void CPage5::OnBnClickedMajtemperature() { majCarac(CDMajType::Temperature); }

void CPage5::OnBnClickedBplatvin()
{
    CDPlatVin dlg(this);
    dlg.exec();
}
