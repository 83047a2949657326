/*
 * Lists every dish and, for the dish selected, the wine types whose RelPlats text names its
 * number. OnInitDialog sets the two columns and fills the dish list, with each dish's number as
 * item data. A selection change hands that number to OnRechercheVin, which reads every TYPEVIN row
 * and adds one line per mention. The dialog writes nothing to the base.
 */
#include "cellar/dplatvin.h"

#include "cellar/decoupageplats.h"
#include "cellar/relplats.h"
#include "core/db/parcours.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CDPlatVin::CDPlatVin(QWidget* parent) : CDialogue(parent)
{
    setObjectName(QStringLiteral("CDPlatVin"));
    setWindowTitle(QStringLiteral("Suggestion pour un plat de vins"));
    m_ListePlats = new QListWidget;
    m_ListePlats->setObjectName(QStringLiteral("m_ListePlats"));
    m_ListePlats->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_ListePlats->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_ListePlats->setMinimumSize(260, 300);
    m_ListeVins = new QTreeWidget;
    m_ListeVins->setObjectName(QStringLiteral("m_ListeVins"));
    m_ListeVins->setRootIsDecorated(false);
    m_ListeVins->setUniformRowHeights(true);
    m_ListeVins->setAllColumnsShowFocus(true);
    // No column yet; OnInitDialog sets them and reports failure if the count does not take.
    m_ListeVins->setColumnCount(0);
    m_ListeVins->setMinimumSize(340, 300);
    auto* lPlats = new QLabel(QStringLiteral("Chox d'un plat"));
    lPlats->setBuddy(m_ListePlats);
    auto* lVins = new QLabel(QStringLiteral("Liste des vins pour le plat sélectionné"));
    lVins->setBuddy(m_ListeVins);
    m_BOk = new QPushButton(QStringLiteral("OK"));
    m_BOk->setObjectName(QStringLiteral("IDOK"));
    m_BOk->setDefault(true);

    auto* grille = new QGridLayout;
    grille->addWidget(lPlats, 0, 0);
    grille->addWidget(lVins, 0, 1);
    grille->addWidget(m_ListePlats, 1, 0);
    grille->addWidget(m_ListeVins, 1, 1);
    grille->setColumnStretch(0, 1);
    grille->setColumnStretch(1, 1);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(m_BOk);
    auto* l = new QVBoxLayout(this);
    l->addLayout(grille, 1);
    l->addLayout(boutons);

    connect(m_ListePlats, &QListWidget::itemSelectionChanged, this, &CDPlatVin::OnLbnSelchangeListplat);
    connect(m_BOk, &QPushButton::clicked, this, &QDialog::accept);
}

CDPlatVin::~CDPlatVin() = default;

bool CDPlatVin::OnInitDialog()
{
    m_ListeVins->setColumnCount(NbColonnes);
    if (m_ListeVins->columnCount() != NbColonnes)
        return false;
    QTreeWidgetItem* entete = m_ListeVins->headerItem();
    entete->setText(ColType, QStringLiteral("Vignoble"));
    entete->setText(ColAppellation, QStringLiteral("Nom du Vin"));
    QHeaderView* h = m_ListeVins->header();
    // Each column is at least as wide as its header asks, with 150 and 165 pixels as floors.
    m_ListeVins->setColumnWidth(ColType, qMax(150, h->sectionSizeHint(ColType)));
    m_ListeVins->setColumnWidth(ColAppellation, qMax(165, h->sectionSizeHint(ColAppellation)));

    m_Requete = RequeteTousLesPlats();
    // The blocker keeps the fill from emitting itemSelectionChanged, so no search runs while the
    // list is built.
    const QSignalBlocker bloque(m_ListePlats);
    RempliListePlats(m_ListePlats, QStringLiteral("CDPlatVin::OnInitDialog"));
    // The result is true even when the dish list could not be filled.
    return true;
}

void CDPlatVin::OnLbnSelchangeListplat()
{
    // The dish is known by its number: two dishes of one name stay apart.
    const QList<QListWidgetItem*> choisis = m_ListePlats->selectedItems();
    // An empty selection leaves no dish, so the wine list is emptied.
    if (choisis.isEmpty()) {
        m_ListeVins->clear();
        return;
    }
    OnRechercheVin(choisis.constFirst()->data(Qt::UserRole).toInt());
}

void CDPlatVin::OnRechercheVin(int numero)
{
    m_ListeVins->clear();
    m_Requete = QStringLiteral("SELECT Type, Appellation, RelPlats FROM TYPEVIN ORDER BY [Index]");
    QList<QTreeWidgetItem*> lignes;
    const ColonneLue type("Type"), appellation("Appellation"), relPlats("RelPlats");
    ParcourtRequete(QStringLiteral("CDPlatVin::OnRechercheVin"), m_Requete, {}, [&](const LigneLue& l) {
        // A type whose RelPlats yields the number twice gets two lines, and one that lacks it gets
        // none. The rows are gathered and added in one call after the walk, and a failed walk
        // still adds those already gathered.
        const int fois = int(RelPlats::Numeros(l.Texte(relPlats)).count(numero));
        for (int i = 0; i < fois; ++i)
            lignes.append(new QTreeWidgetItem(QStringList{l.Texte(type), l.Texte(appellation)}));
    });
    m_ListeVins->addTopLevelItems(lignes);
}
