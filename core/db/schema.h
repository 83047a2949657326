#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <limits>

// The cellar database's tables, columns and schema versions, written once
// for the engine behind the access object: the upgrade chain and the making
// of new files (the build's starter cellar, the tests' fixtures) both read
// them from here.
namespace Schema {

enum class Genre { Cle, Texte, Entier, Reel };

// The whole numbers of a cellar (its keys, the references to them, and
// every other integer column) are 32-bit: the program carries them as int.
// A file holds none outside, and no key is given past the last.
inline constexpr qint64 EntierMin = std::numeric_limits<int>::min();
inline constexpr qint64 EntierMax = std::numeric_limits<int>::max();

// The bounds of the program's own entry: a count of bottles, a stock, a
// vintage or a keeping period (read back as 16-bit values in several
// places), and an amount. A purchase holds none outside them.
inline constexpr int CompteMax = 32767;
inline constexpr double MontantMax = 999999999.99;

struct Champ {
    QString nom;
    Genre genre = Genre::Texte;
    int taille = 0; // maximum length of a text; 0 = not limited
    // The bounds of a number (a real: a finite one within them); a real that
    // holds whole numbers only is entiere.
    double min = double(EntierMin);
    double max = double(EntierMax);
    bool entiere = false;
};

struct Table {
    QString nom;
    QVector<Champ> champs;
};

// One action of an upgrade step, in the step's order.
struct Action {
    enum Genre { AjoutColonne, CreeTable, CreeIndex } genre;
    QString table;    // the table concerned
    Champ champ;      // AjoutColonne
    Table definition; // CreeTable
    QString sql;      // CreeIndex: the whole statement
};

struct Etape {
    QString version; // label written in INFO: "2.00", "3.00", "5.00", "6.00"
    QString date;    // its date, day/month/year
    QVector<Action> actions;
};

inline constexpr const char* Auteur = "Dorvane";

// What the values of the tables mean, where the program tests one.
// CAVE.Cote is the keeping period in years from the vintage, 1 to 98; this
// value says the wine has none (it is never due for drinking).
inline constexpr int CoteSansGarde = 99;

// The four base tables of a first-version file.
const QVector<Table>& TablesBase();
// The upgrade steps in schema order: to 2.00, 3.00, 5.00 and 6.00.
const QVector<Etape>& Etapes();
const Etape* EtapeVers(const QString& version);

// Text columns that hold each name once, whatever the case of its letters
// ("CHÂTEAU" is "Château"). Their unique index compares with NOCASE, which
// folds ASCII only (a collation of our own would make the file unreadable
// to other SQLite tools), so the record sets check the folded name before
// they write it, and refuse a second one as the index would (3022).
struct NomUnique {
    const char* table;
    const char* colonne;
};
const QVector<NomUnique>& NomsUniques();

// Indexes that only speed up the program's large reads (the cellar tree by
// wine type and vintage, the search by wine type, the racks' bottles by rack
// and cell): plain indexes any SQLite tool reads and keeps up, made when a
// cellar is opened if it lacks them ("IF NOT EXISTS"). A file without them
// works as well, only slower.
const QStringList& IndexLecture();

// Every index the program makes, as its statement: the growths' unique
// names (made with every file), those of the upgrade steps, and those of
// the large reads. A file holds no other.
QStringList IndexProgramme();
QString SqlIndexCrus();

// Statements for our engine.
QString SqlCreeTable(const Table& t);
QString SqlAjoutColonne(const QString& table, const Champ& c);
QString SqlAction(const Action& a);

// Versions a new file can be made at: "base", "2.00", "3.00", "5.00", "6.00".
QStringList Versions();

// The tables of a file at one of those versions, each with its columns in
// the order the steps made them.
QVector<Table> TablesVers(const QString& version);

// Makes a new file at that version (with its INFO row for 2.00 and later),
// then runs the statements of each SQL file given, in one transaction.
// Throws DbError; an existing file is refused.
void CreeBase(const QString& chemin, const QString& version, const QStringList& fichiersSql = {});

// Splits an SQL script into its statements (";" outside quotes ends one;
// "--" comments are dropped).
QStringList Instructions(const QString& script);

} // namespace Schema
