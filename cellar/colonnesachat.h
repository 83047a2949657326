#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QIcon>
#include <QList>
#include <QString>
#include <QVector>
#include <functional>

class LigneLue;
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

// What a row shows of one purchase.
struct Achat {
    QString nom;
    QString cru;
    QString proprietaire;
    int stock = 0;
    QString dateAchat;
    double nbAchat = 0;
    double prixAchat = 0;
    int millesime = 0;
    int index = 0;
    int cote = 0;
    QString contenance;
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

// The text column c shows of the purchase.
QString Texte(const Achat& a, int c);

// Sets the shared columns of a row from the purchase.
void Remplit(QTreeWidgetItem* ligne, const Achat& a);

// The image of a colour code TYPEVIN.Etat among `nb` images: the code read
// as a number, a text that is none gives 0; -1 when past the images.
int ImageEtat(const QString& etat, int nb);

// Widens the shared visible columns to what the rows show, in the list's
// font, never narrower than they are.
void ElargitColonnes(QTreeWidget* liste, const QList<QTreeWidgetItem*>& lignes);
// The same for any view: texte(ligne, colonne) gives what a row shows.
void ElargitColonnes(QTreeView* liste, int nbLignes, const std::function<QString(int, int)>& texte);

// The rows of a list of purchases as read, one record a row, in a compact
// form (numbers as numbers, the texts in one UTF-8 block): a row's texts
// and icon are made only when the view draws it, so a list of a hundred
// thousand purchases costs about a hundred bytes a row.
class ModeleAchats : public QAbstractTableModel {
public:
    explicit ModeleAchats(QObject* parent = nullptr);

    // The images the colour codes stand for (ImageEtat).
    void FixeImages(const QVector<QIcon>& images);

    // Forgets every row.
    void Vide();
    // A fill: Commence forgets every row, the rows added then reach the
    // view at once with Termine.
    void Commence();
    // A purchase read with the shared columns in their order (ColNom to
    // ColContenance), with image `image` (-1: none).
    void Ajoute(const LigneLue& l, int image);
    // A row that shows only a text in its first column, with an image.
    void AjouteMessage(const QString& texte, int image);
    void Termine();

    // What row `ligne` shows in column c (ColNom to ColContenance).
    QString Texte(int ligne, int c) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // The five text columns of a row, in the block.
    enum { NbTextes = 5 };
    struct Ligne {
        quint32 debut = 0;              // first text's place in the block
        quint32 longueurs[NbTextes] {}; // in bytes, one after the other
        qint32 index = 0, stock = 0, millesime = 0, cote = 0;
        double nbAchat = 0, prixAchat = 0;
        qint16 image = -1;
        bool message = false;
    };
    void AjouteTexte(Ligne& l, int rang, QByteArrayView texte);
    QString TexteDe(const Ligne& l, int rang) const;

    QVector<Ligne> m_lignes;
    QByteArray m_textes;
    QVector<QIcon> m_images;
    bool m_enCours = false;
};

} // namespace ColonnesAchat
