#include "core/tableannees.h"

#include "core/db/accesbase.h"

const char* const RegionsAnnees[NbRegionsAnnees] = {"BR", "BBL", "BoR", "BB", "BoB", "Champ", "Loire", "Rhone", "Alsace"};

std::vector<EnrAnnee> g_TableAnnees;
int g_NbEnrAnnees = 0;

namespace {
// Widths of the original fixed-size fields, less their terminating zero.
constexpr int LargeurAnnee = 4;
constexpr int LargeurCote = 4;
}

bool RempliTableAnnees()
{
    if (!OuvreRequete(QStringLiteral("CTonnelixView::OnRempliTableAnnees"),
                      QStringLiteral("SELECT * FROM ANNEES ORDER BY rowid")))
        return false;
    std::vector<EnrAnnee> table;
    try {
        Recordset& rs = *g_pAccesBase->m_pRecordset;
        table.reserve(size_t(rs.GetRecordCount()));
        while (!rs.IsEOF()) {
            if (rs.Texte(QStringLiteral("Type")) == QLatin1String("Tonnelix")) {
                const QString annee = rs.Texte(QStringLiteral("Cote")).left(LargeurAnnee);
                std::vector<EnrAnnee> groupe;
                for (int r = 0; r < NbRegionsAnnees; ++r) {
                    rs.MoveNext();
                    if (rs.IsEOF())
                        break;
                    groupe.push_back({annee, QString::fromLatin1(RegionsAnnees[r]),
                                      rs.Texte(QStringLiteral("Cote")).left(LargeurCote)});
                }
                if (int(groupe.size()) == NbRegionsAnnees)
                    table.insert(table.end(), groupe.begin(), groupe.end());
                if (rs.IsEOF())
                    break;
            }
            rs.MoveNext();
        }
    } catch (const DbError&) {
        FermeRequete();
        return false;
    }
    FermeRequete();
    g_TableAnnees = std::move(table);
    g_NbEnrAnnees = int(g_TableAnnees.size());
    return true;
}

void LibereTableAnnees()
{
    g_TableAnnees.clear();
    g_TableAnnees.shrink_to_fit();
    g_NbEnrAnnees = 0;
}

const EnrAnnee* PremierEnrAnnee(const QString& annee)
{
    for (size_t i = 0; i + NbRegionsAnnees <= g_TableAnnees.size(); i += NbRegionsAnnees)
        if (g_TableAnnees[i].annee == annee)
            return &g_TableAnnees[i];
    return nullptr;
}
