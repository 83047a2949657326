#pragma once

// Files from outside and files we write under a name that others read.
//
// A file read from outside is opened only when it is a regular file (after
// its links are followed) of a bounded size: a named pipe would block the
// program in its opening, a device such as /dev/zero never ends.
//
// A file we write appears only whole: its bytes go to a hidden file beside
// it, synced to the disk, then renamed over the name; what a kill left of an
// earlier write of the same name is removed by the next one.

#include <QFile>
#include <QString>

namespace Fichiers {

// The cellar files this process has open through the engine, each under the
// key of the object that opened it (an access object of core/db).
void RetientBase(const void* qui, const QString& chemin);
void OublieBase(const void* qui);

// True when chemin names, through any link, a cellar file that an access
// object of this process has open. Such a file is opened by nothing but the
// engine while it is open: closing any other descriptor of it would let go
// of every POSIX lock the process holds on it, the engine's included, and
// another program would then take the cellar's journal away. The file's
// journal and the engine's shared memory beside it count as the file.
bool EstUneBaseOuverte(const QString& chemin);

enum class Refus {
    Aucun,
    Absent,
    Dossier,
    PasOrdinaire, // a named pipe, a device, a socket
    TropGros,     // above the size given
    Illisible,    // the system refuses to open it, or it is the cellar open here
};

// Opens chemin for reading into f; *taille: its size in bytes (when known).
Refus OuvreEnLecture(QFile& f, const QString& chemin, qint64 tailleMax, qint64* taille);

// Opens chemin for appending into f, making it when it is not there: a
// regular file only, never the cellar open here (the lines would damage
// it, and its descriptor closed would let go of the engine's locks), and
// without waiting (a pipe with no reader would hold the program). False
// when refused, or when the system refuses it.
bool OuvreEnAjout(QFile& f, const QString& chemin);

// A size as the user reads it: "104 857 600 octets (100,0 Mo)".
QString TexteTaille(qint64 octets);

enum class Ecriture {
    Faite,
    PasOrdinaire, // the name is held by a folder, a pipe, a device
    BaseOuverte,  // the name is the cellar open here (through any link)
    Impossible,   // the folder cannot be written to, the disk is full…
};

// What stands under a name that is about to be written, links followed:
// Faite when nothing there forbids the write (a regular file, or no file
// yet). The cellar open here is never written over: it would be lost
// while the program went on writing into the file it replaced, or
// truncated under the engine. A pipe would block its opening for ever; a
// device or a folder cannot hold the file.
Ecriture Cible(const QString& chemin);

// Why chemin cannot be written (e: PasOrdinaire or BaseOuverte), told by
// the road that writes it (qui: "l'exportation").
QString TexteCible(Ecriture e, const QString& chemin, const QString& qui);

// Writes what the system still holds of a file, or of a folder's entries
// (dossier), to the disk; false when it cannot.
bool VersLeDisque(const QString& chemin, bool dossier);

// Writes octets as the whole content of chemin (see above). A file already
// there keeps its access rights.
Ecriture EcritEntier(const QString& chemin, const QByteArray& octets);

} // namespace Fichiers
