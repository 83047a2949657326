#include "cellar/daboire.h"

#include "cellar/colonnesachat.h"
#include "cellar/listesachat.h"
#include "cellar/racks/textecoupe.h"
#include "core/db/parcours.h"
#include "core/db/schema.h"
#include "core/ecran.h"
#include "core/icones.h"
#include "core/services/horloge.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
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
    {"Nom", 110, true},       {"Type", 75, false},  {"Appellation", 75, true},
    {"Millesime", 55, false}, {"Stock", 55, false}, {"Garde", 45, false},
};

QString Titre(int c) { return QString::fromUtf8(Colonnes[c].titre); }

Qt::Alignment Alignement(int c) { return (Colonnes[c].gauche ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter; }

// The columns of the query (CDAboire::Requete): the three texts of a row in
// their order in its block, then the numbers and the colour code.
const ColonneLue TextesLus[3] = {ColonneLue("Nom vin"), ColonneLue("Type"), ColonneLue("Appellation")};
const ColonneLue MillesimeLu("Millesime"), StockLu("Stock"), CoteLu("Cote"), EtatLu("Etat");

// A row of the list: the name, type and appellation in the block, then the
// numbers.
struct EnrAboire {
    quint32 debut = 0;
    quint32 longueurs[3]{};
    qint32 millesime = 0, stock = 0, cote = 0;
    qint16 image = -1;
};

} // namespace

// The wines to drink as read, one compact record a row.
class ModeleAboire : public ColonnesAchat::ModeleCompact<EnrAboire> {
public:
    explicit ModeleAboire(QObject* parent) : ModeleCompact(CDAboire::NbColonnes, Titre, Alignement, parent) {}

    // A row of the query, with image `image` (-1: none).
    void Ajoute(const LigneLue& lue, int image)
    {
        QByteArrayView textes[3];
        qsizetype octets = 0;
        for (int rang = 0; rang < 3; ++rang)
            octets += (textes[rang] = lue.Octets(TextesLus[rang])).size();
        EnrAboire l;
        if (!NouvelleLigne(image, octets, &l))
            return;
        const int ligne = int(m_lignes.size());
        // The block holds the texts in the order of their columns; the
        // first column has its icon beside its text.
        for (int rang = 0; rang < 3; ++rang) {
            AjouteTexte(l, rang, textes[rang]);
            m_larges.Texte(rang, ligne, textes[rang], rang == CDAboire::ColNom && image >= 0 ? m_icone : 0);
        }
        l.millesime = lue.Entier(MillesimeLu);
        l.stock = lue.Entier(StockLu);
        l.cote = lue.Entier(CoteLu);
        m_larges.Entier(CDAboire::ColMillesime, ligne, l.millesime);
        m_larges.Entier(CDAboire::ColStock, ligne, l.stock);
        m_larges.Entier(CDAboire::ColGarde, ligne, l.cote);
        m_lignes.append(l);
    }
    // The width of the icon of a row that has one.
    void FixeIcone(int largeur) { m_icone = largeur; }

    QString Texte(int ligne, int c) const override
    {
        if (ligne < 0 || ligne >= m_lignes.size())
            return QString();
        const EnrAboire& l = m_lignes.at(ligne);
        switch (c) {
        case CDAboire::ColNom:
        case CDAboire::ColType:
        case CDAboire::ColAppellation: return TexteDe(l, c); // the block holds them in this order
        case CDAboire::ColMillesime: return QString::number(l.millesime);
        case CDAboire::ColStock: return QString::number(l.stock);
        case CDAboire::ColGarde: return QString::number(l.cote);
        }
        return QString();
    }

private:
    int m_icone = 0;
};

CDAboire::CDAboire(QWidget* parent) : CDialogue(parent)
{
    setObjectName(QStringLiteral("CDAboire"));
    setWindowTitle(QStringLiteral("Liste de vos vins étant arrivés a la fin de leur garde"));

    m_Liste = new QTreeView;
    m_Modele = new ModeleAboire(this);
    m_Liste->setModel(m_Modele);
    m_Liste->setItemDelegate(new CDelegueTexteCoupe(m_Liste));
    m_Liste->setObjectName(QStringLiteral("1111"));
    m_Liste->setAccessibleName(QStringLiteral("Vins arrivés à la fin de leur garde"));
    m_Liste->setRootIsDecorated(false);
    m_Liste->setUniformRowHeights(true);
    m_Liste->setAllColumnsShowFocus(true);
    m_Liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    // No column shows until the images are there.
    for (int c = 0; c < NbColonnes; ++c)
        m_Liste->setColumnHidden(c, true);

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

bool CDAboire::OnInitDialog()
{
    // Images by colour code: red, white, then the red and white bottle for rosé
    // and the other wines.
    m_ImageList = ListeIcones({177, 174, 175, 175});
    if (m_ImageList.size() < NbIconesListe)
        return false;

    m_Modele->FixeImages(m_ImageList);
    QHeaderView* h = m_Liste->header();
    h->setStretchLastSection(false);
    for (int c = 0; c < NbColonnes; ++c) {
        m_Liste->setColumnHidden(c, false);
        m_Liste->setColumnWidth(c, qMax(Colonnes[c].largeur, h->sectionSizeHint(c)));
    }

    OnListe();
    // Wide enough to show the six columns without scrolling, within the screen.
    Ecran::ElargitPourColonnes(this, m_Liste);
    return true;
}

QString CDAboire::Requete(int anneeCourante, QVariantList* valeurs)
{
    // Only bottles still in the cellar are to drink, and only those of a
    // wine with a keeping period.
    *valeurs << anneeCourante << Schema::CoteSansGarde;
    return QStringLiteral("SELECT CAVE.[Nom vin], TYPEVIN.Type, TYPEVIN.Appellation, CAVE.Millesime, CAVE.Stock, "
                          "CAVE.Cote, TYPEVIN.Etat FROM TYPEVIN INNER JOIN CAVE ON TYPEVIN.[Index] = CAVE.RelType "
                          "WHERE CAVE.Millesime + CAVE.Cote <= ? AND CAVE.Cote <> ? AND CAVE.Stock > 0 "
                          "ORDER BY CAVE.[Index]");
}

void CDAboire::OnListe()
{
    const QDate aujourdhui = Horloge::Aujourdhui();
    const int annee = aujourdhui.isValid() ? aujourdhui.year() : 0;
    QVariantList valeurs;
    m_Requete = Requete(annee, &valeurs);
    ColonnesAchat::ImagesEtat images(int(m_ImageList.size()));
    m_Modele->FixeIcone(m_Liste->iconSize().isValid() ? m_Liste->iconSize().width() : 16);
    // Each column as wide as its widest cell as the list itself measures it.
    ColonnesAchat::RemplitListe(
        m_Liste, m_Modele,
        [&] {
            return ParcourtRequete(QStringLiteral("CDAboire::OnListe"), m_Requete, valeurs,
                                   [&](const LigneLue& l) { m_Modele->Ajoute(l, images(l.Octets(EtatLu))); });
        },
        [&](int i, int c) { return m_Liste->sizeHintForIndex(m_Modele->index(i, c)).width(); });
}
