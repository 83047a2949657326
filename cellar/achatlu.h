#pragma once

#include <QByteArrayView>
#include <QString>

class LigneLue;

// A purchase joined with its wine type, as every reader of many purchases
// reads it (the lists of page 1 and of the search, the printed list, the
// export of the exchange file): one select list, read by one reader.
namespace AchatLu {

// The number of columns of the select list: CAVE's key (as IndexCave),
// "Nom vin", Cru, Proprietaire, Stock, "Date Achat", "Nbr Achat", "Prix
// Achat", Millesime, Cote and Contenance, then TYPEVIN's key (as IndexType),
// Type, Appellation and Etat. A query may add its own columns after these
// (from NbColonnes on).
constexpr int NbColonnes = 15;

// "SELECT <the select list>[, extra] FROM <the purchases with their wine
// types>", to which a condition and an order are added; a purchase of no
// wine type is read by none of them.
QString Requete(const QString& extra = QString());

// The most purchases a list of them can show: those of the cellar (0 when
// they cannot be counted), for a list that makes room for its rows at once.
qsizetype NbAuPlus();

// One row of a query made by Requete, each column read when it is asked
// for (a walk reads only what it uses): texts as the engine holds them
// (UTF-8, valid until the walk's next row; a Null one is empty), numbers (a
// Null one is 0).
class Ligne {
public:
    explicit Ligne(const LigneLue& l) : m_l(l) {}
    int Index() const;
    QByteArrayView Nom() const;
    QByteArrayView Cru() const;
    QByteArrayView Proprietaire() const;
    int Stock() const;
    QByteArrayView Date() const;
    double NbAchat() const;
    double PrixAchat() const;
    int Millesime() const;
    int Cote() const;
    QByteArrayView Contenance() const;
    int IndexType() const;
    QByteArrayView Type() const;
    QByteArrayView Appellation() const;
    QByteArrayView Etat() const;

private:
    const LigneLue& m_l;
};

// The same purchase, its texts kept (for a reader that holds the rows).
struct Achat {
    int index = 0;
    QString nom, cru, proprietaire;
    int stock = 0;
    QString date;
    double nbAchat = 0, prixAchat = 0;
    int millesime = 0, cote = 0;
    QString contenance;
    int indexType = 0;
    QString type, appellation, etat;

    // Its columns, for a holder that keeps only some of them.
    enum Champ : unsigned {
        ChIndex = 1u << 0,
        ChNom = 1u << 1,
        ChCru = 1u << 2,
        ChProprietaire = 1u << 3,
        ChStock = 1u << 4,
        ChDate = 1u << 5,
        ChNbAchat = 1u << 6,
        ChPrixAchat = 1u << 7,
        ChMillesime = 1u << 8,
        ChCote = 1u << 9,
        ChContenance = 1u << 10,
        ChIndexType = 1u << 11,
        ChType = 1u << 12,
        ChAppellation = 1u << 13,
        ChEtat = 1u << 14,
        Tous = (1u << 15) - 1
    };
    // The purchase of the row: the columns named are read (the others stay
    // empty or 0), each text made once.
    static Achat De(const Ligne& l, unsigned champs = Tous);
};

} // namespace AchatLu
