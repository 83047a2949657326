/*
 * Builds the single select list of a purchase joined to its wine type and reads its rows by column
 * place. Requete writes the query text from Colonnes and Jointure. Ligne reads each column of a
 * row at the Position that matches it in Colonnes, and Achat::De copies the chosen columns into
 * owned strings and numbers. NbAuPlus counts the purchase table on its own, outside the join.
 */
#include "cellar/achatlu.h"

#include "core/db/accesbase.h"
#include "core/db/parcours.h"

namespace AchatLu {

namespace {

// The places of the select list's columns.
enum Position {
    // This order must match the column order in Colonnes; the static_assert below checks only the
    // count against NbColonnes.
    PosIndex,
    PosNom,
    PosCru,
    PosProprietaire,
    PosStock,
    PosDate,
    PosNbAchat,
    PosPrixAchat,
    PosMillesime,
    PosCote,
    PosContenance,
    PosIndexType,
    PosType,
    PosAppellation,
    PosEtat,
    NbPositions
};
static_assert(NbPositions == NbColonnes);

const char* const Colonnes =
    "CAVE.[Index] AS IndexCave, CAVE.[Nom vin], CAVE.Cru, CAVE.Proprietaire, CAVE.Stock, CAVE.[Date Achat], "
    "CAVE.[Nbr Achat], CAVE.[Prix Achat], CAVE.Millesime, CAVE.Cote, CAVE.Contenance, TYPEVIN.[Index] AS IndexType, "
    "TYPEVIN.Type, TYPEVIN.Appellation, TYPEVIN.Etat";

const char* const Jointure = "FROM TYPEVIN INNER JOIN CAVE ON TYPEVIN.[Index] = CAVE.RelType";

} // namespace

QString Requete(const QString& extra)
{
    // Requete("X") gives "SELECT <list>, X FROM ...", so X is read at position NbColonnes; an
    // empty extra adds nothing, not even the comma.
    return QStringLiteral("SELECT %1%2 %3")
        .arg(QLatin1String(Colonnes), extra.isEmpty() ? QString() : QStringLiteral(", ") + extra,
             QLatin1String(Jointure));
}

qsizetype NbAuPlus()
{
    // Counted on the smallest index, without reading a row.
    try {
        // A failed query gives 0 instead of an exception, and a negative or unconvertible count is
        // clamped to 0.
        return qMax<qsizetype>(0, g_pAccesBase->Valeur(QStringLiteral("SELECT count(*) FROM CAVE")).toLongLong());
    } catch (const DbError&) {
        return 0;
    }
}

// Each accessor reads its Position from the row held by reference, so a Ligne must not outlive the
// LigneLue it wraps.
int Ligne::Index() const { return m_l.Entier(PosIndex); }
QByteArrayView Ligne::Nom() const { return m_l.Octets(PosNom); }
QByteArrayView Ligne::Cru() const { return m_l.Octets(PosCru); }
QByteArrayView Ligne::Proprietaire() const { return m_l.Octets(PosProprietaire); }
int Ligne::Stock() const { return m_l.Entier(PosStock); }
QByteArrayView Ligne::Date() const { return m_l.Octets(PosDate); }
double Ligne::NbAchat() const { return m_l.Reel(PosNbAchat); }
double Ligne::PrixAchat() const { return m_l.Reel(PosPrixAchat); }
int Ligne::Millesime() const { return m_l.Entier(PosMillesime); }
int Ligne::Cote() const { return m_l.Entier(PosCote); }
QByteArrayView Ligne::Contenance() const { return m_l.Octets(PosContenance); }
int Ligne::IndexType() const { return m_l.Entier(PosIndexType); }
QByteArrayView Ligne::Type() const { return m_l.Octets(PosType); }
QByteArrayView Ligne::Appellation() const { return m_l.Octets(PosAppellation); }
QByteArrayView Ligne::Etat() const { return m_l.Octets(PosEtat); }

// Fields not named in champs keep Achat's defaults: De(l, ChNom | ChStock) reads only those two
// columns of the row.
Achat Achat::De(const Ligne& l, unsigned champs)
{
    // Each text is copied out of the row's UTF-8 bytes, so the Achat stays valid after the walk
    // moves to its next row.
    const auto texte = [](QByteArrayView t) { return QString::fromUtf8(t); };
    Achat a;
    if (champs & ChIndex)
        a.index = l.Index();
    if (champs & ChNom)
        a.nom = texte(l.Nom());
    if (champs & ChCru)
        a.cru = texte(l.Cru());
    if (champs & ChProprietaire)
        a.proprietaire = texte(l.Proprietaire());
    if (champs & ChStock)
        a.stock = l.Stock();
    if (champs & ChDate)
        a.date = texte(l.Date());
    if (champs & ChNbAchat)
        a.nbAchat = l.NbAchat();
    if (champs & ChPrixAchat)
        a.prixAchat = l.PrixAchat();
    if (champs & ChMillesime)
        a.millesime = l.Millesime();
    if (champs & ChCote)
        a.cote = l.Cote();
    if (champs & ChContenance)
        a.contenance = texte(l.Contenance());
    if (champs & ChIndexType)
        a.indexType = l.IndexType();
    if (champs & ChType)
        a.type = texte(l.Type());
    if (champs & ChAppellation)
        a.appellation = texte(l.Appellation());
    if (champs & ChEtat)
        a.etat = texte(l.Etat());
    return a;
}

} // namespace AchatLu
