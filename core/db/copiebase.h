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
    bool fait = false;     // the copy was made (backup) or put in place (restore)
    bool ouverte = true;   // the cellar file is open again
    QString erreur;        // in French, when !fait or !ouverte
    QString version;       // restore: the "Version Base" of the copy's INFO ("" without INFO)
};

// Copies the database file source into cible, which must not exist yet (or
// be an empty file). A read-only source is never written to. Throws DbError
// with a French text; a file it began is removed.
void Copie(const QString& source, const QString& cible, bool sourceLectureSeule = false);

// Checks that a file is a sound cellar of this program: the engine's
// integrity check answers "ok", the four base tables are there, and its INFO
// row (when it has the table) holds a version the program knows. Gives that
// version ("" for a file without INFO or without its row). Throws DbError
// with a French text. The file is only read.
QString Verifie(const QString& chemin);

// Backup: closes the file open in base, copies it into cible, opens it again.
Resultat Sauvegarde(CAccesBase& base, const QString& cible);

// Restore: checks source, copies it beside the file open in base (a hidden
// temporary file), checks the copy, closes the file, settles its write-ahead
// log (no "-wal" or "-shm" stays behind, so that the copy is never read
// through the old file's log), puts the copy in place of the file by one
// atomic rename, and opens it again. No failure at any step leaves neither
// the old file nor the copy: until the rename the old file is untouched.
Resultat Remplace(CAccesBase& base, const QString& source);

// Tests: called in Remplace between the copy and the rename.
void FixeCrochetAvantRemplacement(std::function<void()> f);

} // namespace CopieBase
