#pragma once

#include "core/db/dberreur.h"

#include <QString>
#include <functional>

class CAccesBase;

// Copies of the cellar file: the backup beside it, and the restore of such a
// copy in its place. Every copy is written by the database engine itself
// (VACUUM INTO), from a consistent state of the file, and is a compacted
// file; it is flushed to the disk before anyone relies on it.
namespace CopieBase {

// What a backup or a restore came to.
struct Resultat {
    bool fait = false;   // the copy was made (backup) or put in place (restore)
    bool ouverte = true; // the cellar file is open again
    QString erreur;      // in French, when !fait or !ouverte
    QString version;     // restore: the "Version Base" of the copy's INFO ("" without INFO)
    QString gardee;      // restore: the saved copy the replaced file was kept as
};

// Copies the database file source into cible, which must not exist yet (or
// be an empty file). A read-only source is never written to, and nothing
// is made beside it. Throws DbError with a French text; a file it began is
// removed.
void Copie(const QString& source, const QString& cible, bool sourceLectureSeule = false);

// The largest copy a restore takes. A cellar of 100,000 purchases, far
// more than any private cellar holds, each with long texts, and all 99
// racks of 99 x 99 cells full, is about 65 MiB; this leaves four times
// that, and refuses at once a file that is plainly no copy before the
// engine reads it whole.
inline constexpr qint64 TailleMax = qint64(256) << 20;

// Checks that a file is a sound cellar of this program, one that takes
// every write the program makes and keeps its keys: a regular file (a
// pipe, a device or a folder is named as what it is, and a second name of
// the cellar open here as that, all found without opening it), which the
// engine's integrity check finds "ok", with the four base tables and, in
// its INFO row (when it has the table), a version the program knows. What
// each object of it is, the engine says, never the text the file stores:
// its tables are, statement for statement in the form the engine reads
// them, those the schema makes at that version or at a later one (same
// columns in the same order, same declared types, keys and constraints, no
// default); it holds no virtual table, no trigger, view, table or index
// that the program does not make, but the engine's own (its key counters,
// and the statistics of its planner, which a restore leaves out); every
// value is of its column's kind, within its size counted over all its
// bytes, in valid UTF-8, and within the bounds the program's entry holds
// it to (whole numbers within int, the numbers of a purchase within those
// of its page); its key counters are those of its tables with a numbered
// key, each with keys left to give. A file over TailleMax is refused
// before anything reads it. A file in WAL mode is read as it stands, or
// with its journal when one beside it holds writes (the engine then needs
// to write its shared memory beside it, and says so when it cannot).
// Gives the INFO version ("" for a file without INFO or without its row).
// Throws DbError with a French text naming what differs, and the table,
// the row and the column of a value. The file is only read, and nothing is
// made beside it (but that shared memory).
QString Verifie(const QString& chemin);

// Backup: closes the file open in base, copies it into cible, opens it
// again. The copy appears under its name only whole and checked (written
// under a hidden name beside it, every page of it checked, flushed,
// renamed); a name that exists is never replaced.
Resultat Sauvegarde(CAccesBase& base, const QString& cible);

// Restore: checks the schema of source, copies it beside the file open in
// base (a hidden temporary file), leaves the engine's statistics out of the
// copy, checks the copy whole (Verifie: it is the file that goes live, and
// it is read once), closes the file, settles its write-ahead log (no "-wal"
// or "-shm" stays behind, so that the copy is never read through the old
// file's log), puts the copy in place of the file by one atomic rename, and
// opens it again. Before the rename the old file gets a second name beside
// it, a saved copy of this minute that the restore dialog lists ("Save" +
// yyyyMMddHHmm + "-avant-restauration.mdb"). No failure at any step leaves
// neither the old file nor the copy: until the rename the old file is
// untouched. What is refused is told in French, naming source.
//
// Both commands first remove the hidden copies that a killed backup or
// restore left in the folder.
Resultat Remplace(CAccesBase& base, const QString& source);

// Which of the saved copies a restore kept of the file it replaced a name
// is ("Save" + yyyyMMddHHmm + "-avant-restauration.mdb" is the first of its
// minute, 1; "...-avant-restauration-2.mdb" the second, 2); 0 for any other
// name. Letters in either case.
int RangGardee(const QString& nomFichier);

// Tests: called in Remplace and Sauvegarde between the copy and the rename.
void FixeCrochetAvantRemplacement(std::function<void()> f);

} // namespace CopieBase
