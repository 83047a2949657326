#include "cellar/colonnesachat.h"

#include "core/montant.h"
#include "core/robe.h"

#include <QHash>
#include <QHeaderView>
#include <QSet>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <vector>

namespace ColonnesAchat {

namespace {

struct DefColonne {
    const char* titre;
    int largeur;
    bool gauche;
};
constexpr DefColonne Colonnes[NbColonnesAchat] = {
    {"Nom", 110, true},
    {"Cru", 75, false},
    {"Propriétaire", 75, true},
    {"Stock", 40, false},
    {"Date d'achat", 75, false},
    {"Nbr Achat", 70, false},
    {" Prix unitée", 60, false},
    {"Millesime", 60, false},
    {"", 1, false},
    {"", 1, false},
    {"Contenance", 1, false},
};

// A row whose alignment is that of its column.
class LigneAchat : public QTreeWidgetItem {
public:
    QVariant data(int colonne, int role) const override
    {
        if (role == Qt::TextAlignmentRole)
            return int(Alignement(colonne));
        return QTreeWidgetItem::data(colonne, role);
    }
};

} // namespace

QTreeWidgetItem* NouvelleLigne() { return new LigneAchat; }

QString Titre(int c) { return c >= 0 && c < NbColonnesAchat ? QString::fromUtf8(Colonnes[c].titre) : QString(); }

int Largeur(int c) { return c >= 0 && c < NbColonnesAchat ? Colonnes[c].largeur : 1; }

Qt::Alignment Alignement(int c)
{
    const bool gauche = c >= 0 && c < NbColonnesAchat && Colonnes[c].gauche;
    return (gauche ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
}

void PoseColonnes(QTreeWidget* liste, int extra)
{
    liste->setColumnCount(NbColonnesAchat + extra);
    QTreeWidgetItem* entete = liste->headerItem();
    for (int c = 0; c < NbColonnesAchat; ++c) {
        entete->setText(c, Titre(c));
        entete->setTextAlignment(c, Alignement(c));
    }
    PoseColonnes(static_cast<QTreeView*>(liste));
}

void PoseColonnes(QTreeView* liste)
{
    QHeaderView* h = liste->header();
    h->setStretchLastSection(false);
    for (int c = 0; c < NbColonnesAchat; ++c) {
        if (c >= ColIndex) {
            liste->setColumnHidden(c, true);
            continue;
        }
        // The header's text stays readable whatever the font.
        liste->setColumnWidth(c, qMax(Largeur(c), h->sectionSizeHint(c)));
    }
}

QString Texte(const AchatLu::Achat& a, int c)
{
    switch (c) {
    case ColNom: return a.nom;
    case ColCru: return a.cru;
    case ColProprietaire: return a.proprietaire;
    case ColStock: return QString::number(a.stock);
    case ColDateAchat: return a.date;
    case ColNbrAchat: return QString::number(std::trunc(a.nbAchat) + 0.0, 'f', 0);
    case ColPrixUnitaire: return TextePrixUnitaire(a.prixAchat, a.nbAchat);
    case ColMillesime: return QString::number(a.millesime);
    case ColIndex: return QString::number(a.index);
    case ColCote: return QString::number(a.cote);
    case ColContenance: return a.contenance;
    }
    return QString();
}

void Remplit(QTreeWidgetItem* l, const AchatLu::Achat& a)
{
    // The last column first: the row makes room for all its texts at once.
    for (int c = NbColonnesAchat - 1; c >= 0; --c)
        l->setText(c, Texte(a, c));
}

int ImageEtat(const QString& etat, int nb)
{
    const int n = Robe::Nombre(etat);
    return n >= 0 && n < nb ? n : -1;
}

namespace {

// Advances of single characters, each measured once: the sum over a text
// is close to its width (kerning aside), at a small part of the cost of
// measuring the text itself.
class Avances {
public:
    explicit Avances(const QFontMetrics& fm) : m_fm(fm) { std::fill(std::begin(m_latin), std::end(m_latin), -1); }
    int Estime(const QString& t)
    {
        int s = 0;
        for (const QChar ch : t) {
            const char16_t u = ch.unicode();
            if (u < 256) {
                int& a = m_latin[u];
                if (a < 0)
                    a = m_fm.horizontalAdvance(ch);
                s += a;
            } else if (ch.isSurrogate()) {
                s += m_fm.averageCharWidth();
            } else {
                auto it = m_autres.constFind(u);
                if (it == m_autres.cend())
                    it = m_autres.insert(u, m_fm.horizontalAdvance(ch));
                s += *it;
            }
        }
        return s;
    }

private:
    const QFontMetrics& m_fm;
    int m_latin[256];
    QHash<char16_t, int> m_autres;
};

// Texts whose estimate is within this share of a column's widest are
// measured whole: those of the widest estimates, at most so many rows a
// column.
constexpr double PartMesuree = 0.85;
constexpr int MesuresMax = 256;

} // namespace

void ElargitColonnes(QTreeWidget* liste, const QList<QTreeWidgetItem*>& lignes)
{
    ElargitColonnes(liste, int(lignes.size()), [&](int i, int c) { return lignes.at(i)->text(c); });
}

void ElargitColonnes(QTreeView* liste, int nbLignes, const std::function<QString(int, int)>& texte)
{
    // A column is as wide as its widest text in the list's font. Every text
    // is estimated from its characters' advances; the few near the widest
    // estimate are then measured whole.
    const QFontMetrics fm = liste->fontMetrics();
    Avances avances(fm);
    std::vector<int> estimes(size_t(qMax(nbLignes, 0)));
    const int marge = 2 * liste->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, liste) + 10;
    for (int c = 0; c < ColIndex; ++c) {
        int plusLarge = 0;
        for (int i = 0; i < nbLignes; ++i) {
            estimes[size_t(i)] = avances.Estime(texte(i, c));
            plusLarge = qMax(plusLarge, estimes[size_t(i)]);
        }
        if (plusLarge == 0)
            continue;
        // The rows of the widest estimates are measured, wherever they are.
        std::vector<int> proches;
        for (int i = 0; i < nbLignes; ++i)
            if (estimes[size_t(i)] >= plusLarge * PartMesuree)
                proches.push_back(i);
        const auto fin = proches.begin() + qMin<qsizetype>(MesuresMax, qsizetype(proches.size()));
        std::partial_sort(proches.begin(), fin, proches.end(),
                          [&](int a, int b) { return estimes[size_t(a)] > estimes[size_t(b)]; });
        QSet<QString> mesures;
        int largeur = 0;
        for (auto it = proches.begin(); it != fin; ++it) {
            const QString t = texte(*it, c);
            if (!mesures.contains(t)) {
                mesures.insert(t);
                largeur = qMax(largeur, fm.horizontalAdvance(t));
            }
        }
        largeur += marge;
        if (c == ColNom)
            largeur += liste->iconSize().isValid() ? liste->iconSize().width() + 4 : 20;
        if (largeur > liste->columnWidth(c))
            liste->setColumnWidth(c, largeur);
    }
}

ModeleAchats::ModeleAchats(QObject* parent) : ModeleCompact(NbColonnesAchat, Titre, Alignement, parent) {}

// Columns of the five texts, in their order in the block.
constexpr int ColonnesTextes[NbTextesAchat] = {ColNom, ColCru, ColProprietaire, ColDateAchat, ColContenance};

void ModeleAchats::Ajoute(const AchatLu::Ligne& a, int image)
{
    EnrAchat l = NouvelleLigne(image);
    const QByteArrayView textes[NbTextesAchat] = {a.Nom(), a.Cru(), a.Proprietaire(), a.Date(), a.Contenance()};
    for (int rang = 0; rang < NbTextesAchat; ++rang)
        AjouteTexte(l, rang, textes[rang]);
    l.stock = a.Stock();
    l.nbAchat = a.NbAchat();
    l.prixAchat = a.PrixAchat();
    l.millesime = a.Millesime();
    l.index = a.Index();
    l.cote = a.Cote();
    m_lignes.append(l);
}

void ModeleAchats::AjouteMessage(const QString& texte, int image)
{
    EnrAchat l = NouvelleLigne(image);
    AjouteTexte(l, 0, texte.toUtf8());
    l.message = true;
    m_lignes.append(l);
}

QString ModeleAchats::Texte(int ligne, int c) const
{
    if (ligne < 0 || ligne >= m_lignes.size())
        return QString();
    const EnrAchat& l = m_lignes.at(ligne);
    if (l.message)
        return c == ColNom ? TexteDe(l, 0) : QString();
    const auto* rang = std::find(std::begin(ColonnesTextes), std::end(ColonnesTextes), c);
    if (rang != std::end(ColonnesTextes))
        return TexteDe(l, int(rang - std::begin(ColonnesTextes)));
    AchatLu::Achat a;
    a.stock = l.stock;
    a.nbAchat = l.nbAchat;
    a.prixAchat = l.prixAchat;
    a.millesime = l.millesime;
    a.index = l.index;
    a.cote = l.cote;
    return ColonnesAchat::Texte(a, c);
}

} // namespace ColonnesAchat
