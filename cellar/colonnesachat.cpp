#include "cellar/colonnesachat.h"

#include "core/montant.h"

#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>
#include <cmath>

namespace ColonnesAchat {

namespace {

struct DefColonne {
    const char* titre;
    int largeur;
    bool gauche;
};
constexpr DefColonne Colonnes[NbColonnesAchat] = {
    {"Nom", 110, true},          {"Cru", 75, false},       {"Propriétaire", 75, true}, {"Stock", 40, false},
    {"Date d'achat", 75, false}, {"Nbr Achat", 70, false}, {" Prix unitée", 60, false}, {"Millesime", 60, false},
    {"", 1, false},              {"", 1, false},           {"Contenance", 1, false},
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
    QHeaderView* h = liste->header();
    h->setStretchLastSection(false);
    for (int c = 0; c < NbColonnesAchat; ++c) {
        entete->setText(c, Titre(c));
        entete->setTextAlignment(c, Alignement(c));
    }
    for (int c = 0; c < NbColonnesAchat; ++c) {
        if (c >= ColIndex) {
            liste->setColumnHidden(c, true);
            continue;
        }
        // The header's text stays readable whatever the font.
        liste->setColumnWidth(c, qMax(Largeur(c), h->sectionSizeHint(c)));
    }
}

void Remplit(QTreeWidgetItem* l, const Achat& a)
{
    // The last column first: the row makes room for all its texts at once.
    l->setText(ColContenance, a.contenance);
    l->setText(ColCote, QString::number(a.cote));
    l->setText(ColIndex, QString::number(a.index));
    l->setText(ColMillesime, QString::number(a.millesime));
    l->setText(ColPrixUnitaire, TextePrixUnitaire(a.prixAchat, a.nbAchat));
    l->setText(ColNbrAchat, QString::number(std::trunc(a.nbAchat) + 0.0, 'f', 0));
    l->setText(ColDateAchat, a.dateAchat);
    l->setText(ColStock, QString::number(a.stock));
    l->setText(ColProprietaire, a.proprietaire);
    l->setText(ColCru, a.cru);
    l->setText(ColNom, a.nom);
}

int ImageEtat(const QString& etat, int nb)
{
    bool ok = false;
    const int n = etat.trimmed().toInt(&ok);
    if (!ok)
        return 0;
    return n >= 0 && n < nb ? n : -1;
}

void ElargitColonnes(QTreeWidget* liste, const QList<QTreeWidgetItem*>& lignes)
{
    // The longest text of each column stands for its widest: one measure a
    // column, however many rows came.
    QString longs[ColIndex];
    for (const QTreeWidgetItem* l : lignes)
        for (int c = 0; c < ColIndex; ++c) {
            const QString t = l->text(c);
            if (t.size() > longs[c].size())
                longs[c] = t;
        }
    const QFontMetrics fm = liste->fontMetrics();
    const int marge = 2 * liste->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, liste) + 10;
    for (int c = 0; c < ColIndex; ++c) {
        if (longs[c].isEmpty())
            continue;
        int largeur = fm.horizontalAdvance(longs[c]) + marge;
        if (c == ColNom)
            largeur += liste->iconSize().isValid() ? liste->iconSize().width() + 4 : 20;
        if (largeur > liste->columnWidth(c))
            liste->setColumnWidth(c, largeur);
    }
}

} // namespace ColonnesAchat
