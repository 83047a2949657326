#pragma once

#include <QList>
#include <QString>
#include <QStringList>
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

class Recordset;

// A year row of ANNEES has this Type, and its year as Cote.
inline constexpr const char* MarqueAnnee = "Tonnelix";
bool EstMarqueAnnee(const QString& type);
// A walk over ANNEES standing on a year row: moves on through the rating
// rows of its group, by position, and gives their Cote texts; at most nine,
// and never a row of the next year (a group cut short gives fewer). The
// walk is left on the first row not read: the next year row, a row after
// the nine, or the end.
QStringList LitCotesAnnee(Recordset& rs);

// Rebuilds the table from ANNEES in stored order. A year row followed by
// fewer than nine rating rows (before the next year row or the end of the
// table) is left out. When the query cannot be opened or read, the table
// stays as it was (false).
bool RempliTableAnnees();

// The years of every year row stored in ANNEES, in stored order (a year
// that is no number is left out), whether its group is whole or not. False
// when ANNEES cannot be read (the box of OuvreRequete shown, with label).
bool AnneesStockees(const QString& label, QList<int>& annees);
// Empties the table.
void LibereTableAnnees();

// The first record of a year (its BR rating; the eight others follow it),
// or null when the table has no such year.
const EnrAnnee* PremierEnrAnnee(const QString& annee);
