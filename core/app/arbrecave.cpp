#include "core/app/arbrecave.h"

#include "core/services/curseurattente.h"
#include "core/db/accesbase.h"
#include "core/db/parcours.h"
#include "core/icones.h"
#include "core/robe.h"

#include <QApplication>
#include <QHash>
#include <QPair>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <iterator>

namespace ArbreCave {

namespace {

// Icon resource ids of the image list, in image-list order.
constexpr int IconesArbre[NbImages] = {177, 174, 218, 110, 158, 161, 163, 240, 241, 257, 132, 196, 135, 195, 139,
                                       118, 123, 166, 128, 140, 168, 138, 170, 193, 171, 142, 143, 165, 167, 194};

// Country codes of the flags, from image 10 on.
constexpr const char* CodesDrapeaux[] = {"FR", "ZA", "DE", "AU", "AT", "BE", "CA", "DK", "ES", "FI",
                                         "GR", "IE", "IT", "JP", "LU", "NL", "PT", "GB", "SE", "CH"};
constexpr int PremierDrapeau = 10;

// Roots: "Contenu de la cave", then the colours of codes "0" to "3" (root
// r + 1 is colour r).
constexpr int ImagesRacines[NbRacines] = {ImgCave, ImgBouteilleRouge, ImgBouteilleBlanc, ImgBouteilleRose,
                                          ImgBouteilleAutre};
// The colour of a colour root, kept as its item data.
constexpr int RoleCouleur = Qt::UserRole;

// Image of every node under a colour other than its countries.
constexpr int ImagesEnfants[Robe::NbCouleurs] = {ImgRaisinRouge, ImgRaisinBlanc, ImgRaisinRose, ImgRaisinAutre};

// Children looked up by (parent, text) in one hash: a large cellar is filled
// without walking the siblings of each node.
class Noeuds {
public:
    explicit Noeuds(int lignes) { m_index.reserve(lignes * 2); }
    QTreeWidgetItem* Enfant(QTreeWidgetItem* parent, const QString& texte, const QIcon& icone)
    {
        QTreeWidgetItem*& n = m_index[qMakePair(parent, texte)];
        if (!n) {
            n = new QTreeWidgetItem(parent, QStringList{texte});
            n->setIcon(0, icone);
        }
        return n;
    }

private:
    QHash<QPair<QTreeWidgetItem*, QString>, QTreeWidgetItem*> m_index;
};

int Profondeur(const QTreeWidgetItem* n)
{
    int p = 0;
    for (; n->parent(); n = n->parent())
        ++p;
    return p;
}

const QTreeWidgetItem* Ancetre(const QTreeWidgetItem* n, int niveaux)
{
    for (; n && niveaux > 0; --niveaux)
        n = n->parent();
    return n;
}

QString TexteAncetre(const QTreeWidgetItem* n, int niveaux)
{
    const QTreeWidgetItem* a = Ancetre(n, niveaux);
    return a ? a->text(0) : QString();
}

} // namespace

QVector<QIcon> Images()
{
    QVector<QIcon> images;
    images.reserve(NbImages);
    for (int id : IconesArbre) {
        const QIcon icone = Icone(id);
        if (!icone.isNull())
            images << icone;
    }
    return images;
}

int IndexDrapeau(const QString& code)
{
    for (int i = 0; i < int(std::size(CodesDrapeaux)); ++i)
        if (code == QLatin1String(CodesDrapeaux[i]))
            return PremierDrapeau + i;
    return ImgGlobe;
}

QString TexteRacine(int racine, Vue vue)
{
    if (racine == 0)
        return QStringLiteral("Contenu de la cave");
    if (racine < 1 || racine >= NbRacines)
        return QString();
    const Robe::Couleur c = Robe::Couleur(racine - 1);
    return vue == Vue::ParType ? Robe::Nom(c) : Robe::NomSansAccent(c);
}

QString Requete(const QString& colonneNic)
{
    // A row's nodes follow from its wine type and vintage alone: one row a
    // pair, in the order of the pair's first purchase, builds the same nodes
    // in the same order as every purchase would.
    return QStringLiteral("SELECT TYPEVIN.Etat, %1, TYPEVIN.Type, TYPEVIN.Appellation, PAIRES.Millesime, "
                          "PAIRES.RelType FROM (SELECT RelType, Millesime, MIN([Index]) AS Premier FROM CAVE "
                          "GROUP BY RelType, Millesime) AS PAIRES INNER JOIN TYPEVIN ON TYPEVIN.[Index] = "
                          "PAIRES.RelType ORDER BY PAIRES.Premier")
        .arg(colonneNic);
}

bool Remplit(QTreeWidget* arbre, const QVector<QIcon>& images, Vue vue)
{
    // The rebuild is no selection by the user: page 1 keeps its list.
    const QSignalBlocker bloque(arbre);
    arbre->clear();
    // No node is current after a rebuild, and none becomes current until the
    // user picks one: without this a tree that gets the focus (when the page
    // that had it is hidden, at a change of tab) makes its first node
    // current by itself, and that would read as the user's selection.
    arbre->setCurrentItem(nullptr);
    QList<QTreeWidgetItem*> racines;
    for (int r = 0; r < NbRacines; ++r) {
        auto* n = new QTreeWidgetItem(QStringList{TexteRacine(r, vue)});
        n->setIcon(0, images.value(ImagesRacines[r]));
        if (r > 0)
            n->setData(0, RoleCouleur, r - 1);
        racines << n;
    }
    arbre->addTopLevelItems(racines);

    CurseurAttente attente;
    // The branches grow under detached stand-ins of the colour roots, then
    // move under the roots in one insertion each.
    QTreeWidgetItem rouge, blanc, rose, autres;
    QTreeWidgetItem* branches[4] = {&rouge, &blanc, &rose, &autres};
    Noeuds noeuds(1024);

    // What a wine type gives all its purchases, read from its first one: its
    // colour, its texts, and its upper node (by type its appellation node,
    // by year its country node).
    struct TypeVu {
        Robe::Couleur couleur = Robe::Autre;
        QString type, appellation;
        QTreeWidgetItem* haut = nullptr;
    };
    QHash<int, TypeVu> types;
    // Children found by a number: the year nodes under their parent, and by
    // year the appellation node of a wine type under a year node.
    QHash<QPair<QTreeWidgetItem*, int>, QTreeWidgetItem*> parAnnee;
    QHash<QPair<QTreeWidgetItem*, int>, QTreeWidgetItem*> parType;
    const auto annee = [&](QTreeWidgetItem* parent, int millesime, const QIcon& image) {
        QTreeWidgetItem*& n = parAnnee[qMakePair(parent, millesime)];
        if (!n)
            n = noeuds.Enfant(parent, QString::number(millesime), image);
        return n;
    };

    const ColonneLue etat("Etat"), nicLu("Nic"), type("Type"), appellation("Appellation"), millesime("Millesime"),
        relType("RelType");
    const bool ok =
        ParcourtRequete(QStringLiteral("CTonnelixView::OnInitDialog"),
                        Requete(g_pAccesBase->ColonneOuVide(QStringLiteral("TYPEVIN"), QStringLiteral("Nic"))), {},
                        [&](const LigneLue& l) {
                            const int cleType = l.Entier(relType);
                            auto it = types.find(cleType);
                            if (it == types.end()) {
                                TypeVu t;
                                // A code the program never writes hangs under "Autres" rather
                                // than nowhere.
                                t.couleur = Robe::DuCodeOuAutre(l.Texte(etat));
                                t.type = l.Texte(type);
                                t.appellation = l.Texte(appellation);
                                const QString nic = l.Texte(nicLu);
                                const QIcon image = images.value(ImagesEnfants[t.couleur]);
                                t.haut = noeuds.Enfant(branches[t.couleur], nic, images.value(IndexDrapeau(nic)));
                                if (vue == Vue::ParType)
                                    t.haut = noeuds.Enfant(noeuds.Enfant(t.haut, t.type, image), t.appellation, image);
                                it = types.insert(cleType, t);
                            }
                            const TypeVu& t = *it;
                            const QIcon image = images.value(ImagesEnfants[t.couleur]);
                            QTreeWidgetItem* n = annee(t.haut, l.Entier(millesime), image);
                            if (vue == Vue::ParAnnee) {
                                QTreeWidgetItem*& feuille = parType[qMakePair(n, cleType)];
                                if (!feuille)
                                    feuille = noeuds.Enfant(noeuds.Enfant(n, t.type, image), t.appellation, image);
                            }
                        });
    for (int c = 0; c < 4; ++c)
        racines[c + 1]->addChildren(branches[c]->takeChildren());
    return ok;
}

Branche BrancheDe(const QTreeWidgetItem* noeud, Vue vue)
{
    Branche b;
    if (!noeud)
        return b;
    // Depth 0 the roots, 1 the countries, then the three levels of the view.
    // No mode filters on the country: a country node lists nothing.
    const int profondeur = Profondeur(noeud);
    const QVariant couleur = Ancetre(noeud, profondeur)->data(0, RoleCouleur);
    if (!couleur.isValid())
        return b;
    const Robe::Couleur c = Robe::Couleur(couleur.toInt());
    const QString texte = noeud->text(0);
    const bool parType = vue == Vue::ParType;
    switch (profondeur) {
    case 2:
        // The first level under a country: all of a type, or all of a year, of that colour.
        b = parType ? Branche::CouleurType(c, texte) : Branche::CouleurAnnee(c, texte);
        break;
    case 3:
        b = parType ? Branche::TypeAppellation(TexteAncetre(noeud, 1), texte)
                    : Branche::TypeAnnee(texte, TexteAncetre(noeud, 1));
        break;
    case 4:
        // Under a type without a name, a leaf lists nothing.
        if (parType && !TexteAncetre(noeud, 2).isEmpty())
            b = Branche::TypeAppellationAnnee(TexteAncetre(noeud, 2), TexteAncetre(noeud, 1), texte);
        else if (!parType && !TexteAncetre(noeud, 1).isEmpty())
            b = Branche::CouleurAnneeTypeAppellation(c, TexteAncetre(noeud, 2), TexteAncetre(noeud, 1), texte);
        break;
    default: break;
    }
    return b;
}

} // namespace ArbreCave
