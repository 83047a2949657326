/*
 * Reads and writes the rows of the RAYONNAGE table, where each row is one bottle at a cell (rack,
 * column as Coordonnees X, row as Coordonnees Y) tied to a purchase through Relation. Ajoute and
 * Supprime write with bound values and report failure by throwing DbError, so a caller's loop
 * stops before its Transaction is validated. LitCasier streams a rack's rows to a callback through
 * the shared current record set. DecritCase opens its own record set, so it can run while another
 * query is open.
 */
#include "cellar/racks/placement.h"

#include "cellar/racks/casier.h"
#include "core/db/accesbase.h"
#include "core/services/boites.h"

namespace Placement {

void Ajoute(int casier, int colonne, int rangee, int relation)
{
    // This counts every row on the cell whatever its Relation, so a row whose purchase has since
    // been deleted still blocks the cell.
    const int occupants =
        g_pAccesBase
            ->Valeur(QStringLiteral("SELECT count(*) FROM RAYONNAGE WHERE Casier = ? AND [Coordonnees X] = ? "
                                    "AND [Coordonnees Y] = ?"),
                     {casier, colonne, rangee})
            .toInt();
    // Nothing has been written yet when this throws. The message names the cell as its row letter
    // followed by the column, then the rack.
    if (occupants > 0)
        throw DbError(CaseOccupee,
                      QStringLiteral("L'emplacement %1%2 du rayonnage %3 est déjà occupé.")
                          .arg(Casier::LettreRangee(rangee))
                          .arg(colonne)
                          .arg(casier));
    // The values follow the column list, not the signature: colonne goes to X, rangee to Y, and
    // casier comes third.
    g_pAccesBase->Execute(QStringLiteral("INSERT INTO RAYONNAGE ([Coordonnees X], [Coordonnees Y], Casier, Relation) "
                                         "VALUES (?, ?, ?, ?)"),
                          {colonne, rangee, casier, relation});
}

bool Supprime(int casier, int colonne, int rangee, int relationPreferee)
{
    // The subquery picks a single rowid. The comparison (Relation = ?) is 1 for the preferred
    // purchase, so its row sorts first; ties fall to the lowest rowid, the one stored first.
    // Because of LIMIT 1, a cell holding two rows loses only one per call.
    return g_pAccesBase->Execute(
               QStringLiteral("DELETE FROM RAYONNAGE WHERE rowid = (SELECT rowid FROM RAYONNAGE WHERE Casier = ? "
                              "AND [Coordonnees X] = ? AND [Coordonnees Y] = ? ORDER BY (Relation = ?) DESC, rowid "
                              "LIMIT 1)"),
               {casier, colonne, rangee, relationPreferee})
        > 0;
}

QString RequeteCasier()
{
    // The LEFT JOINs keep rows whose purchase or wine type is gone, with NULL in CAVE.Index or
    // IndexType. The alias keeps the type's index apart from CAVE.Index.
    return QStringLiteral("SELECT CAVE.[Index], CAVE.RelType, RAYONNAGE.Casier, RAYONNAGE.[Coordonnees X], "
                          "RAYONNAGE.Relation, RAYONNAGE.[Coordonnees Y], TYPEVIN.Etat, "
                          "TYPEVIN.[Index] AS IndexType "
                          "FROM (RAYONNAGE LEFT JOIN CAVE ON RAYONNAGE.Relation = CAVE.[Index]) "
                          "LEFT JOIN TYPEVIN ON TYPEVIN.[Index] = CAVE.RelType "
                          "WHERE RAYONNAGE.Casier = ? ORDER BY RAYONNAGE.rowid");
}

bool LitCasier(int casier, const std::function<void(const Bouteille&)>& f)
{
    if (!OuvreRequete(QStringLiteral("CDRayonnage::OnRechercheVinCasier"), RequeteCasier(), {casier}))
        return false;
    FermeRequeteEnSortie fermeture;
    Recordset& rs = *g_pAccesBase->m_pRecordset;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        Bouteille b;
        b.colonne = rs.Entier(QStringLiteral("Coordonnees X"));
        b.rangee = rs.Entier(QStringLiteral("Coordonnees Y"));
        b.relation = rs.Entier(QStringLiteral("Relation"));
        // Both joins must have matched. A row with a purchase whose wine type is gone counts as
        // unknown as well.
        b.vinConnu = !rs.GetFieldValue(QStringLiteral("CAVE.Index")).isNull()
            && !rs.GetFieldValue(QStringLiteral("IndexType")).isNull();
        b.etat = rs.Texte(QStringLiteral("Etat"));
        f(b);
    }
    return true;
}

QString RequeteCase()
{
    // Every row of the cell, those of a known wine first; among them the
    // purchase preferred, else the one stored last.
    return QStringLiteral(
        "SELECT CAVE.[Index], CAVE.[Nom vin], CAVE.Cru, CAVE.Millesime, CAVE.RelType, RAYONNAGE.Casier, "
        "RAYONNAGE.[Coordonnees X], RAYONNAGE.[Coordonnees Y], TYPEVIN.Type, TYPEVIN.Appellation, TYPEVIN.Etat, "
        "TYPEVIN.[Index] AS IndexType "
        "FROM (RAYONNAGE LEFT JOIN CAVE ON RAYONNAGE.Relation = CAVE.[Index]) "
        "LEFT JOIN TYPEVIN ON TYPEVIN.[Index] = CAVE.RelType "
        "WHERE RAYONNAGE.Casier = ? AND RAYONNAGE.[Coordonnees X] = ? AND RAYONNAGE.[Coordonnees Y] = ? "
        "ORDER BY (TYPEVIN.[Index] IS NOT NULL) DESC, (RAYONNAGE.Relation = ?) DESC, RAYONNAGE.rowid DESC");
}

QString AchatDisparu() { return QStringLiteral("Bouteille d'un achat qui n'est plus dans la cave"); }

std::optional<QString> DecritCase(int casier, int colonne, int rangee, int relationPreferee, bool boite)
{
    // A record set of its own: the tip is asked for while the pointer moves,
    // whatever the dialog under it holds as its current record set.
    std::unique_ptr<Recordset> rs;
    try {
        // The bound values follow the placeholders: rack, X, Y, then the preferred purchase used
        // in the ORDER BY.
        rs = g_pAccesBase->OuvreRecordsetRequete(RequeteCase(), {casier, colonne, rangee, relationPreferee});
    } catch (const DbError&) {
        // The box of a failed open, as the current record set's open shows it.
        if (boite)
            Boites::Message(Boites::FenetreActive(), QStringLiteral("\nCDRayonnage::OnRechercheVin"), QString(),
                            QMessageBox::Ok, QMessageBox::Warning);
        return std::nullopt;
    }
    // No row on the cell yields an empty string, which callers can tell apart from std::nullopt (a
    // failed query).
    if (rs->IsEOF())
        return QString();
    // The cell is taken all the same: no other bottle can be placed there.
    if (rs->GetFieldValue(QStringLiteral("IndexType")).isNull())
        return AchatDisparu();
    // The first row is described, which is the preferred purchase when it has a row on the cell,
    // otherwise the row with the highest rowid.
    return rs->Texte(QStringLiteral("Nom vin")) + QStringLiteral(" - ") + rs->Texte(QStringLiteral("Type"))
        + QStringLiteral(" - ") + rs->Texte(QStringLiteral("Appellation")) + QStringLiteral(" - ")
        + QString::number(rs->Entier(QStringLiteral("Millesime")));
}

} // namespace Placement
