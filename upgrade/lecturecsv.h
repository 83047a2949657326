#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The data files of the companion programs: one record a line, fields
// separated by ";".
//
// A data file is read only when it is a regular file of at most TailleMax
// bytes: a named pipe or a device would never end.
//
// Text: a file that starts with the UTF-8 mark, or that holds valid UTF-8
// beyond ASCII, is read as UTF-8 (a line of it that is not UTF-8 is
// refused); any other as Windows-1252, whose five undefined bytes (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) are refused. Control characters are refused in
// either. Lines: CR, LF and CR LF each end a line; the last line may have no
// line end.
namespace Csv {

// The largest data file read: well over a hundred times the largest one
// the programs come with.
constexpr qint64 TailleMax = 8 * 1024 * 1024;

// The result of reading a file.
struct Lecture {
    enum Etat {
        Lue,           // lignes holds the file's lines, line ends removed
        Illisible,     // the file is missing, a folder, or cannot be read
        PasOrdinaire,  // a named pipe, a device, a socket
        TropGros,      // more than TailleMax bytes: taille
        Convertisseur, // the Windows-1252 converter cannot be made
        Refusee,       // ligne (from 1) is not text: raison says why
    };
    Etat etat = Lue;
    QStringList lignes;
    bool utf8 = false;
    qint64 taille = -1;
    int ligne = 0;
    QString raison;
};

Lecture LitFichier(const QString& chemin);
// The same from the file's bytes.
Lecture LitOctets(const QByteArray& octets);

// Tests: the name of the 8-bit converter ("" brings back "windows-1252").
void FixeCodage8Bits(const QByteArray& nom);

// The shape of a line of one file.
struct Forme {
    int champs;      // exactly this many fields
    bool guillemets; // each field between double quotes, or none anywhere
    enum Fin {
        Rien,              // the last field ends the line
        PointVirgule,      // a ";" follows the last field and ends the line
        PointVirguleLibre, // a ";" may follow the last field
    };
    Fin fin;
};

// The fields of the line (quotes taken off), or false and the reason (a
// French sentence). Between quotes a ";" is text; a quote is never inside a
// field, a quoted field is never empty, and nothing stands between a
// closing quote and the next ";".
bool Champs(const QString& ligne, const Forme& forme, QStringList* champs, QString* raison);

} // namespace Csv
