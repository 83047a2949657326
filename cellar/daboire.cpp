#include "cellar/daboire.h"

#include "cellar/colonnesachat.h"
#include "cellar/listesachat.h"
#include "core/db/horloge.h"
#include "core/db/parcours.h"
#include "core/ecran.h"
#include "core/icones.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// How many icons the list needs.
constexpr int NbIconesListe = 4;

struct DefColonne {
    const char* titre;
    int largeur;
    bool gauche;
};
constexpr DefColonne Colonnes[CDAboire::NbColonnes] = {
    {"Nom", 110, true},      {"Type", 75, false},  {"Appellation", 75, true},
    {"Millesime", 55, false}, {"Stock", 55, false}, {"Garde", 45, false},
};

Qt::Alignment Alignement(int c) { return (Colonnes[c].gauche ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter; }

} // namespace

CDAboire::CDAboire(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDAboire"));
    setWindowTitle(QStringLiteral("Liste de vos vins étant arrivés a la fin de leur garde"));

    m_Liste = new QTreeWidget;
    m_Liste->setObjectName(QStringLiteral("1111"));
    m_Liste->setAccessibleName(QStringLiteral("Vins arrivés à la fin de leur garde"));
    m_Liste->setRootIsDecorated(false);
    m_Liste->setUniformRowHeights(true);
    m_Liste->setAllColumnsShowFocus(true);
    m_Liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_Liste->setColumnCount(0);

    auto* texte1 = new QLabel(QStringLiteral("Cette liste vous permet de voir les vins à consomer "));
    auto* texte2 = new QLabel(QStringLiteral("Vous devez avoir rentré des gardes sur les vins"));
    auto* textes = new QVBoxLayout;
    textes->addWidget(texte1);
    textes->addWidget(texte2);
    auto* haut = new QHBoxLayout;
    haut->addWidget(IconeEnTete(197, QStringLiteral("Vins à boire")), 0, Qt::AlignTop);
    haut->addLayout(textes, 1);

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("IDOK"));
    ok->setDefault(true);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(ok);

    auto* l = new QVBoxLayout(this);
    l->addLayout(haut);
    l->addWidget(m_Liste, 1);
    l->addLayout(boutons);
    resize(560, 420);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

CDAboire::~CDAboire() = default;

int CDAboire::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

bool CDAboire::OnInitDialog()
{
    if (m_initialise)
        return m_resultatInit;
    m_initialise = true;
    // Images by colour code: red, white, then the red and white bottle for rosé
    // and the other wines.
    m_ImageList = ListeIcones({177, 174, 175, 175});
    if (m_ImageList.size() < NbIconesListe)
        return m_resultatInit = false;

    m_Liste->setColumnCount(NbColonnes);
    QTreeWidgetItem* entete = m_Liste->headerItem();
    QHeaderView* h = m_Liste->header();
    h->setStretchLastSection(false);
    for (int c = 0; c < NbColonnes; ++c) {
        entete->setText(c, QString::fromUtf8(Colonnes[c].titre));
        entete->setTextAlignment(c, Alignement(c));
    }
    for (int c = 0; c < NbColonnes; ++c)
        m_Liste->setColumnWidth(c, qMax(Colonnes[c].largeur, h->sectionSizeHint(c)));

    OnListe();
    // Wide enough to show the six columns without scrolling, within the screen.
    Ecran::ElargitPourColonnes(this, m_Liste);
    return m_resultatInit = true;
}

QString CDAboire::Requete(int anneeCourante, QVariantList* valeurs)
{
    // Only bottles still in the cellar are to drink; 99 is no keeping.
    *valeurs << anneeCourante;
    return QStringLiteral("SELECT CAVE.[Nom vin], TYPEVIN.Type, TYPEVIN.Appellation, CAVE.Millesime, CAVE.Stock, "
                          "CAVE.Cote, TYPEVIN.Etat FROM TYPEVIN INNER JOIN CAVE ON TYPEVIN.[Index] = CAVE.RelType "
                          "WHERE CAVE.Millesime + CAVE.Cote <= ? AND CAVE.Cote <> 99 AND CAVE.Stock > 0 "
                          "ORDER BY CAVE.[Index]");
}

void CDAboire::OnListe()
{
    const QDate aujourdhui = Horloge::Aujourdhui();
    const int annee = aujourdhui.isValid() ? aujourdhui.year() : 0;
    QVariantList valeurs;
    m_Requete = Requete(annee, &valeurs);
    QList<QTreeWidgetItem*> lignes;
    ParcourtRequete(QStringLiteral("CDAboire::OnListe"), m_Requete, valeurs, [&](const LigneLue& l) {
        auto* ligne = new QTreeWidgetItem;
        ligne->setIcon(ColNom, m_ImageList.value(ColonnesAchat::ImageEtat(l.Texte(6), int(m_ImageList.size()))));
        ligne->setText(ColNom, l.Texte(0));
        ligne->setText(ColType, l.Texte(1));
        ligne->setText(ColAppellation, l.Texte(2));
        ligne->setText(ColMillesime, QString::number(l.Entier(3)));
        ligne->setText(ColStock, QString::number(l.Entier(4)));
        ligne->setText(ColGarde, QString::number(l.Entier(5)));
        for (int c = 0; c < NbColonnes; ++c)
            ligne->setTextAlignment(c, Alignement(c));
        lignes << ligne;
    });
    m_Liste->setUpdatesEnabled(false);
    m_Liste->addTopLevelItems(lignes);
    for (int c = 0; c < NbColonnes; ++c) {
        const int avant = m_Liste->columnWidth(c);
        m_Liste->resizeColumnToContents(c);
        m_Liste->setColumnWidth(c, qMax(avant, m_Liste->columnWidth(c)));
    }
    m_Liste->setUpdatesEnabled(true);
}
