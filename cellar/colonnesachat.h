#pragma once

#include "cellar/achatlu.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QIcon>
#include <QList>
#include <QString>
#include <QVector>
#include <functional>

class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

// The columns of a list of purchases, shared by page 1 and the search: the
// purchase's name, growth, owner, stock, date, bottles bought, unit price
// and vintage, then three hidden data columns (key, keeping years, size).
namespace ColonnesAchat {

enum Colonne {
    ColNom,
    ColCru,
    ColProprietaire,
    ColStock,
    ColDateAchat,
    ColNbrAchat,
    ColPrixUnitaire,
    ColMillesime,
    ColIndex,
    ColCote,
    ColContenance,
    NbColonnesAchat
};

// Header text, least width and alignment of column c (0 to NbColonnesAchat - 1).
QString Titre(int c);
int Largeur(int c);
Qt::Alignment Alignement(int c);

// Gives the list its first NbColonnesAchat + extra columns' headers: the shared
// ones, widths at least their own and their header's, the data columns
// hidden. The extra columns are the caller's own.
void PoseColonnes(QTreeWidget* liste, int extra = 0);
// The same for a view whose model gives the headers (ModeleAchats).
void PoseColonnes(QTreeView* liste);

// A new row of such a list: its columns aligned as the headers are (the
// alignment comes from the column, no row stores it).
QTreeWidgetItem* NouvelleLigne();

// The text column c (ColNom to ColContenance) shows of the purchase.
QString Texte(const AchatLu::Achat& a, int c);

// Sets the shared columns of a row from the purchase.
void Remplit(QTreeWidgetItem* ligne, const AchatLu::Achat& a);

// The image of a colour code TYPEVIN.Etat among `nb` images: the code read
// as a number, a text that is none gives 0; -1 when past the images.
int ImageEtat(const QString& etat, int nb);

// Widens the shared visible columns to what the rows show, in the list's
// font, never narrower than they are.
void ElargitColonnes(QTreeWidget* liste, const QList<QTreeWidgetItem*>& lignes);
// The same for any view: texte(ligne, colonne) gives what a row shows.
void ElargitColonnes(QTreeView* liste, int nbLignes, const std::function<QString(int, int)>& texte);

// The rows of a list as read, one record a row, in a compact form (numbers
// as numbers, the texts in one UTF-8 block): a row's texts and icon are
// made only when the view draws it, so a list of a hundred thousand rows
// costs about a hundred bytes a row. A Ligne holds `debut` (its first
// text's place in the block), `longueurs` (its texts' lengths in bytes, one
// after the other) and `image` (the image of its first column, -1: none);
// the model of each list says what its columns show.
template <typename Ligne> class ModeleCompact : public QAbstractTableModel {
public:
    // The images the rows' image numbers stand for.
    void FixeImages(const QVector<QIcon>& images) { m_images = images; }

    // Forgets every row.
    void Vide()
    {
        Commence();
        Termine();
    }
    // A fill: Commence forgets every row, the rows added then reach the
    // view at once with Termine.
    void Commence()
    {
        if (!m_enCours)
            beginResetModel();
        m_enCours = true;
        m_lignes.clear();
        m_lignes.squeeze();
        m_textes.clear();
        m_textes.squeeze();
    }
    void Termine()
    {
        if (!m_enCours)
            return;
        // What the fill reserved beyond its rows is given back.
        m_lignes.squeeze();
        m_textes.squeeze();
        m_enCours = false;
        endResetModel();
    }

    // What row `ligne` shows in column c.
    virtual QString Texte(int ligne, int c) const = 0;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_lignes.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_nbColonnes;
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || index.row() >= m_lignes.size())
            return QVariant();
        switch (role) {
        case Qt::DisplayRole: return Texte(index.row(), index.column());
        case Qt::DecorationRole:
            if (index.column() == 0) {
                const int image = m_lignes.at(index.row()).image;
                return image >= 0 && image < m_images.size() ? m_images.at(image) : QIcon();
            }
            return QVariant();
        case Qt::TextAlignmentRole: return int(m_alignement(index.column()));
        default: return QVariant();
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (orientation != Qt::Horizontal)
            return QAbstractTableModel::headerData(section, orientation, role);
        if (role == Qt::DisplayRole)
            return m_titre(section);
        if (role == Qt::TextAlignmentRole)
            return int(m_alignement(section));
        return QVariant();
    }

protected:
    // nbColonnes columns, each with its header text and alignment.
    ModeleCompact(int nbColonnes, QString (*titre)(int), Qt::Alignment (*alignement)(int), QObject* parent)
        : QAbstractTableModel(parent),
          m_nbColonnes(nbColonnes),
          m_titre(titre),
          m_alignement(alignement)
    {
    }
    // A new row, its texts to be added in their order, then kept with
    // m_lignes.append.
    Ligne NouvelleLigne(int image) const
    {
        Ligne l;
        l.debut = quint32(m_textes.size());
        l.image = qint16(image);
        return l;
    }
    void AjouteTexte(Ligne& l, int rang, QByteArrayView texte)
    {
        l.longueurs[rang] = quint32(texte.size());
        m_textes.append(texte);
    }
    QString TexteDe(const Ligne& l, int rang) const
    {
        quint32 debut = l.debut;
        for (int r = 0; r < rang; ++r)
            debut += l.longueurs[r];
        return QString::fromUtf8(m_textes.constData() + debut, qsizetype(l.longueurs[rang]));
    }

    QVector<Ligne> m_lignes;

private:
    QByteArray m_textes;
    QVector<QIcon> m_images;
    bool m_enCours = false;
    int m_nbColonnes;
    QString (*m_titre)(int);
    Qt::Alignment (*m_alignement)(int);
};

// A row of ModeleAchats: the five text columns of a purchase, in the block,
// and its numbers.
constexpr int NbTextesAchat = 5;
struct EnrAchat {
    quint32 debut = 0;
    quint32 longueurs[NbTextesAchat]{};
    qint32 index = 0, stock = 0, millesime = 0, cote = 0;
    double nbAchat = 0, prixAchat = 0;
    qint16 image = -1;
    bool message = false;
};

// The rows of a list of purchases (the shared columns), with the colour
// codes' images (ImageEtat).
class ModeleAchats : public ModeleCompact<EnrAchat> {
public:
    explicit ModeleAchats(QObject* parent = nullptr);

    // A purchase as read, with image `image` (-1: none).
    void Ajoute(const AchatLu::Ligne& a, int image);
    // A row that shows only a text in its first column, with an image.
    void AjouteMessage(const QString& texte, int image);

    // What row `ligne` shows in column c (ColNom to ColContenance).
    QString Texte(int ligne, int c) const override;
};

} // namespace ColonnesAchat
