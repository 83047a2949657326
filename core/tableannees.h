#pragma once

#include <QString>
#include <vector>

// The vintage ratings of table ANNEES, in memory: nine records a year, in the
// fixed region order, years in the order their groups are stored. The
// purchase page reads a year's ratings from here without a query.

struct EnrAnnee {
    QString annee;  // the group's year, four digits
    QString region; // the region code of the record's place in the group
    QString cote;   // "" or "0".."20"
};

inline constexpr int NbRegionsAnnees = 9;
// BR, BBL, BoR, BB, BoB, Champ, Loire, Rhone, Alsace.
extern const char* const RegionsAnnees[NbRegionsAnnees];

// The one table (its only owner) and its record count: 9 x the years read.
extern std::vector<EnrAnnee> g_TableAnnees;
extern int g_NbEnrAnnees;

// Rebuilds the table from ANNEES in stored order. A year row followed by
// fewer than nine rows before the end of the table is left out. When the
// query cannot be opened or read, the table stays as it was (false).
bool RempliTableAnnees();
// Empties the table.
void LibereTableAnnees();

// The first record of a year (its BR rating; the eight others follow it),
// or null when the table has no such year.
const EnrAnnee* PremierEnrAnnee(const QString& annee);
