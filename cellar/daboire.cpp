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
#include <QHash>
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

// The delegate of the list: the tip of a cut cell, and while the columns
// are widened, each text's size measured once a column (the list shows the
// same types, appellations and numbers thousands of times over).
class DelegueAboire : public CDelegueTexteCoupe {
public:
    using CDelegueTexteCoupe::CDelegueTexteCoupe;
    void Memorise(bool oui)
    {
        m_memorise = oui;
        m_tailles.clear();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!m_memorise)
            return CDelegueTexteCoupe::sizeHint(option, index);
        const QIcon icone = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
        const Cle cle{index.column(), icone.isNull() ? 0 : icone.cacheKey(), index.data().toString()};
        auto it = m_tailles.constFind(cle);
        if (it == m_tailles.cend())
            it = m_tailles.insert(cle, CDelegueTexteCoupe::sizeHint(option, index));
        return *it;
    }

private:
    struct Cle {
        int colonne;
        qint64 icone;
        QString texte;
        bool operator==(const Cle& autre) const
        {
            return colonne == autre.colonne && icone == autre.icone && texte == autre.texte;
        }
    };
    friend size_t qHash(const Cle& c, size_t graine) { return qHashMulti(graine, c.colonne, c.icone, c.texte); }
    bool m_memorise = false;
    mutable QHash<Cle, QSize> m_tailles;
};

// The wines to drink as read, one compact record a row.
class ModeleAboire : public ColonnesAchat::ModeleCompact<EnrAboire> {
public:
    explicit ModeleAboire(QObject* parent) : ModeleCompact(CDAboire::NbColonnes, Titre, Alignement, parent) {}

    // A row of the query, with image `image` (-1: none).
    void Ajoute(const LigneLue& lue, int image)
    {
        EnrAboire l = NouvelleLigne(image);
        for (int rang = 0; rang < 3; ++rang)
            AjouteTexte(l, rang, lue.Octets(TextesLus[rang]));
        l.millesime = lue.Entier(MillesimeLu);
        l.stock = lue.Entier(StockLu);
        l.cote = lue.Entier(CoteLu);
        m_lignes.append(l);
    }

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
};

CDAboire::CDAboire(QWidget* parent) : CDialogue(parent)
{
    setObjectName(QStringLiteral("CDAboire"));
    setWindowTitle(QStringLiteral("Liste de vos vins étant arrivés a la fin de leur garde"));

    m_Liste = new QTreeView;
    m_Modele = new ModeleAboire(this);
    m_Liste->setModel(m_Modele);
    m_Delegue = new DelegueAboire(m_Liste);
    m_Liste->setItemDelegate(m_Delegue);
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
    const int nb = int(m_ImageList.size());
    m_Modele->Commence();
    ParcourtRequete(QStringLiteral("CDAboire::OnListe"), m_Requete, valeurs,
                    [&](const LigneLue& l) { m_Modele->Ajoute(l, ColonnesAchat::ImageEtat(l.Texte(EtatLu), nb)); });
    m_Modele->Termine();
    m_Liste->setUpdatesEnabled(false);
    m_Delegue->Memorise(true);
    for (int c = 0; c < NbColonnes; ++c) {
        const int avant = m_Liste->columnWidth(c);
        m_Liste->resizeColumnToContents(c);
        m_Liste->setColumnWidth(c, qMax(avant, m_Liste->columnWidth(c)));
    }
    m_Delegue->Memorise(false);
    m_Liste->setUpdatesEnabled(true);
}
