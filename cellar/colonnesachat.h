#pragma once

#include <QIcon>
#include <QList>
#include <QString>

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

// A new row of such a list: its columns aligned as the headers are (the
// alignment comes from the column, no row stores it).
QTreeWidgetItem* NouvelleLigne();

// Sets the shared columns of a row from the purchase.
void Remplit(QTreeWidgetItem* ligne, const Achat& a);

// The image of a colour code TYPEVIN.Etat among `nb` images: the code read
// as a number, a text that is none gives 0; -1 when past the images.
int ImageEtat(const QString& etat, int nb);

// Widens the shared visible columns to what the rows show, never narrower
// than they are.
void ElargitColonnes(QTreeWidget* liste, const QList<QTreeWidgetItem*>& lignes);

} // namespace ColonnesAchat
