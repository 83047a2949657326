#pragma once

#include "cellar/achatlu.h"
#include "core/services/curseurattente.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QFontMetrics>
#include <QHash>
#include <QIcon>
#include <QLocale>
#include <QString>
#include <QTreeView>
#include <QVector>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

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
// The same for the codes of a walk, as the engine holds them: the few codes
// a cellar holds are each read once.
class ImagesEtat {
public:
    explicit ImagesEtat(int nb) : m_nb(nb) {}
    int operator()(QByteArrayView etat);

private:
    int m_nb;
    std::vector<std::pair<QByteArray, int>> m_vus;
};

// The widest texts of a list's columns, kept while the list fills: each
// text's width is estimated from its characters' advances (each measured
// once in the list's font), and the rows of the widest estimates are kept,
// so that once the list is full only those few are measured whole. No row's
// text is made again to size the columns.
class PlusLarges {
public:
    // A fill of a list of nbColonnes columns shown in that font; without a
    // font nothing is kept.
    void Commence(int nbColonnes, const QFontMetrics* fm);
    // Row `ligne` shows this text in column c, with `extra` pixels beside it
    // (an icon).
    void Texte(int c, int ligne, QByteArrayView utf8, int extra = 0);
    void Texte(int c, int ligne, QStringView texte, int extra = 0);
    // A whole number, as QString::number writes it.
    void Entier(int c, int ligne, qint64 valeur);
    // An amount, as TexteMontant writes it (two decimals in the user's
    // locale).
    void Montant(int c, int ligne, double valeur);
    // The rows to measure in column c: those of the widest estimates, the
    // widest first.
    std::vector<int> Lignes(int c) const;

    // Rows measured whole in a column, at most (the widest estimates).
    static constexpr size_t MesuresMax = 32;

private:
    struct Colonne {
        int plusLarge = 0;
        std::vector<std::pair<int, int>> tas; // (estimate, row), the smallest on top
    };
    void propose(int c, int ligne, int estime)
    {
        // Most rows are no wider than the narrowest kept: nothing more to do.
        if (size_t(c) < m_colonnes.size()) {
            Colonne& col = m_colonnes[size_t(c)];
            if (col.tas.size() < MesuresMax || estime > col.tas.front().first)
                garde(col, ligne, estime);
        }
    }
    void garde(Colonne& col, int ligne, int estime);
    int avance(char32_t u);
    int ascii(const char* debut, const char* fin);

    std::vector<Colonne> m_colonnes;
    std::optional<QFontMetrics> m_fm;
    QLocale m_locale;
    int m_latin[256];
    QHash<char32_t, int> m_autres;
    int m_virgule = 0; // the locale's decimal separator and minus sign
    int m_moins = 0;
};

// Widens the columns of a list to what their widest texts need, never
// narrower than they are: largeur(ligne, colonne) gives what a row's cell
// needs, and is asked of the rows PlusLarges kept.
void ElargitColonnes(QTreeView* liste, const PlusLarges& plusLarges, const std::function<int(int, int)>& largeur);
// What a cell needs for its text in the list's font: the text, its margins
// and, in the first column, an icon.
int LargeurTexte(const QTreeView* liste, const QString& texte, int colonne);

// The rows of a list as read, one record a row, in a compact form (numbers
// as numbers, the texts in blocks of UTF-8): a row's texts and icon are made
// only when the view draws it, so a list of a hundred thousand rows costs
// about a hundred bytes a row. A Ligne holds `debut` (its first text's place
// in the blocks), `longueurs` (its texts' lengths in bytes, one after the
// other) and `image` (the image of its first column, -1: none); the model of
// each list says what its columns show, and keeps the widest texts of its
// columns while it fills (Larges).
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
    // view at once with Termine. nbMax: the most rows the fill can add (a
    // count the caller has, 0 when it has none), room made for them at once;
    // fm: the list's font, to keep the widest texts in (none: not kept).
    void Commence(qsizetype nbMax = 0, const QFontMetrics* fm = nullptr)
    {
        if (!m_enCours)
            beginResetModel();
        m_enCours = true;
        m_lignes.clear();
        m_lignes.squeeze();
        m_blocs.clear();
        m_larges.Commence(m_nbColonnes, fm);
        if (nbMax > 0)
            m_lignes.reserve(nbMax);
    }
    void Termine()
    {
        if (!m_enCours)
            return;
        // What the fill made room for beyond its rows is given back.
        m_lignes.squeeze();
        if (!m_blocs.empty())
            m_blocs.back().squeeze();
        m_enCours = false;
        endResetModel();
    }
    // The widest texts of the last fill.
    const PlusLarges& Larges() const { return m_larges; }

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
    // A new row whose texts take `octets` bytes in all, to be added in
    // their order with AjouteTexte, then kept with m_lignes.append; false
    // when the blocks are full (some four thousand million bytes of text).
    bool NouvelleLigne(int image, qsizetype octets, Ligne* l)
    {
        if (m_blocs.empty() || m_blocs.back().capacity() - m_blocs.back().size() < octets) {
            if (m_blocs.size() >= NbBlocsMax)
                return false;
            m_blocs.emplace_back();
            m_blocs.back().reserve(qMax(TailleBloc, octets));
        }
        *l = Ligne();
        l->debut = quint32((m_blocs.size() - 1) << BitsBloc) | quint32(m_blocs.back().size());
        l->image = qint16(image);
        return true;
    }
    void AjouteTexte(Ligne& l, int rang, QByteArrayView texte)
    {
        l.longueurs[rang] = quint32(texte.size());
        m_blocs.back().append(texte);
    }
    QString TexteDe(const Ligne& l, int rang) const
    {
        quint32 debut = l.debut & (TailleBloc - 1);
        for (int r = 0; r < rang; ++r)
            debut += l.longueurs[r];
        return QString::fromUtf8(m_blocs[l.debut >> BitsBloc].constData() + debut, qsizetype(l.longueurs[rang]));
    }
    QVector<Ligne> m_lignes;
    // Where the fill keeps the widest texts of its columns.
    PlusLarges m_larges;

private:
    // The texts lie in blocks of TailleBloc bytes (or one row's, when
    // larger), each made once and never moved: a large fill copies no text
    // again. A row's texts lie in one block; its `debut` is the block's
    // number, then the place in it.
    static constexpr int BitsBloc = 22;
    static constexpr qsizetype TailleBloc = qsizetype(1) << BitsBloc;
    static constexpr size_t NbBlocsMax = size_t(1) << (32 - BitsBloc);
    std::vector<QByteArray> m_blocs;
    QVector<QIcon> m_images;
    bool m_enCours = false;
    int m_nbColonnes;
    QString (*m_titre)(int);
    Qt::Alignment (*m_alignement)(int);
};

// A row of ModeleAchats: the five text columns of a purchase, in the blocks,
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

// Fills a list's model from a walk: parcours() adds the rows and gives
// whether the walk went to its end. Room is made for as many rows as the
// cellar has purchases, the widest texts are kept as they come, then the
// columns widen to them (largeur: what a row's cell needs). A large cellar
// takes a while: the wait cursor shows meanwhile.
template <typename Ligne, typename F>
bool RemplitListe(QTreeView* liste, ModeleCompact<Ligne>* modele, F parcours,
                  const std::function<int(int, int)>& largeur)
{
    const CurseurAttente attente;
    const QFontMetrics fm = liste->fontMetrics();
    modele->Commence(AchatLu::NbAuPlus(), &fm);
    const bool ok = parcours();
    modele->Termine();
    ElargitColonnes(liste, modele->Larges(), largeur);
    return ok;
}

} // namespace ColonnesAchat
