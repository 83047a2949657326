/*
 * Loads table ANNEES into a flat in-memory table and looks years up in it. RempliTableAnnees walks
 * the rows in rowid order. A year row opens a group, LitCotesAnnee reads the rating rows after it,
 * and only a group of nine adds records, the r-th getting RegionsAnnees[r]. PremierEnrAnnee relies
 * on those groups of nine to step from year to year.
 */
#include "core/tableannees.h"

#include "core/db/accesbase.h"
#include "core/db/parcours.h"

const char* const RegionsAnnees[NbRegionsAnnees] = {"BR",    "BBL",   "BoR",   "BB",    "BoB",
                                                    "Champ", "Loire", "Rhone", "Alsace"};

std::vector<EnrAnnee> g_TableAnnees;
int g_NbEnrAnnees = 0;

namespace {
// Widths of the original fixed-size fields, less their terminating zero.
constexpr int LargeurAnnee = 4;
constexpr int LargeurCote = 4;
} // namespace

bool EstMarqueAnnee(const QString& type) { return type == QLatin1String(MarqueAnnee); }

QStringList LitCotesAnnee(Recordset& rs)
{
    QStringList cotes;
    // Steps off the year row first. Stopping on the next year row without reading it lets the
    // caller's loop start the next group there.
    rs.MoveNext();
    while (!rs.IsEOF() && cotes.size() < NbRegionsAnnees && !EstMarqueAnnee(rs.Texte(QStringLiteral("Type")))) {
        cotes << rs.Texte(QStringLiteral("Cote"));
        rs.MoveNext();
    }
    return cotes;
}

bool RempliTableAnnees()
{
    if (!OuvreRequete(QStringLiteral("CTonnelixView::OnRempliTableAnnees"),
                      QStringLiteral("SELECT * FROM ANNEES ORDER BY rowid")))
        return false;
    FermeRequeteEnSortie fermeture;
    // Filled aside, so a DbError thrown mid-walk returns before g_TableAnnees or g_NbEnrAnnees is
    // touched.
    std::vector<EnrAnnee> table;
    try {
        Recordset& rs = *g_pAccesBase->m_pRecordset;
        // The row count bounds the records: a whole group is ten rows giving nine records, so two
        // years are 20 rows and 18 records.
        table.reserve(size_t(rs.GetRecordCount()));
        while (!rs.IsEOF()) {
            if (!EstMarqueAnnee(rs.Texte(QStringLiteral("Type")))) {
                rs.MoveNext();
                continue;
            }
            const QString annee = rs.Texte(QStringLiteral("Cote")).left(LargeurAnnee);
            const QStringList cotes = LitCotesAnnee(rs);
            // A short group adds nothing. rs already stands on the next year row or at the end, so
            // the outer loop goes on without a MoveNext.
            if (cotes.size() == NbRegionsAnnees)
                for (int r = 0; r < NbRegionsAnnees; ++r)
                    table.push_back({annee, QString::fromLatin1(RegionsAnnees[r]), cotes[r].left(LargeurCote)});
        }
    } catch (const DbError&) {
        return false;
    }
    fermeture.Ferme();
    g_TableAnnees = std::move(table);
    g_NbEnrAnnees = int(g_TableAnnees.size());
    return true;
}

bool AnneesStockees(const QString& label, QList<int>& annees)
{
    annees.clear();
    const ColonneLue type("Type"), cote("Cote");
    return ParcourtRequete(label, QStringLiteral("SELECT Type, Cote FROM ANNEES ORDER BY rowid"), {},
                           [&](const LigneLue& l) {
                               bool nombre = false;
                               const int a = l.Texte(cote).trimmed().toInt(&nombre);
                               if (EstMarqueAnnee(l.Texte(type)) && nombre)
                                   annees << a;
                           })
        > 0;
}

void LibereTableAnnees()
{
    g_TableAnnees.clear();
    g_TableAnnees.shrink_to_fit();
    g_NbEnrAnnees = 0;
}

const EnrAnnee* PremierEnrAnnee(const QString& annee)
{
    // Only each group's first record is compared, at i = 0, 9, 18 and so on. The pointer lies in
    // g_TableAnnees, so rebuilding or freeing the table leaves it dangling.
    for (size_t i = 0; i + NbRegionsAnnees <= g_TableAnnees.size(); i += NbRegionsAnnees)
        if (g_TableAnnees[i].annee == annee)
            return &g_TableAnnees[i];
    return nullptr;
}
