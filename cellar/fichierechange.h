#pragma once

// The exchange file of the handheld (Pocket PC) edition: one purchase a
// line, eleven fields separated by "/", Windows-1252 text, lines ended by
// CR CR LF. Numbers always take a point before their decimals.
//
//   20040305/2001/Languedoc Rouge/Corbières//Domaine X/6/4/10.00/60.00/Euro
//   date (yyyymmdd) / vintage / type / appellation / growth / name /
//   bottles bought / bottles in stock / unit price / total price / currency
//
// This layer knows the format only: no database, no widget (it needs Qt
// Core alone).
//
// Reading: the file is read as a stream, one line at a time, in the code
// its bytes show (core/services/codage.h): UTF-8 when it starts with the UTF-8
// mark or holds valid UTF-8 beyond ASCII (a line of it that is not UTF-8 is
// refused), else Windows-1252. Writing is always Windows-1252. A line read
// holds what a line written may hold: the same characters, fields, dates,
// amounts and counts, so that whatever the export writes the import reads
// back as the same purchase.

#include "core/services/codage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QString>
#include <QStringList>
#include <array>

class QIODevice;

namespace FichierEchange {

// Longest line of the format, line end excluded.
constexpr int LongueurMaxLigne = 147;
// Fields of a line as written, and outputs of DecoupeLigne.
constexpr int NbChamps = 11;
constexpr int NbSorties = 12;
// Highest count, vintage or stock the cellar holds.
constexpr int EntierMax = 32767;
// The line end as written.
inline constexpr char FinLigne[] = "\r\r\n";
// The largest file read: room for well over 100,000 purchases (a line
// takes at most 150 bytes); anything larger is no exchange file.
constexpr qint64 TailleMax = 32 * 1024 * 1024;

// One purchase as the file carries it. The date is the cellar's form,
// dd/mm/yyyy, or empty for a purchase without a date. On reading, the type
// is field 3 as written (not translated).
struct Achat {
    QString date;
    int millesime = 0;
    QString type;
    QString appellation;
    QString cru;
    QString nom;
    double nbAchat = 0;
    int stock = 0;
    double prix = 0; // total price of the purchase
};

// Why a line is refused (reading) or a purchase cannot be written.
enum class Defaut {
    Aucun,
    Vide,         // a blank line
    TropLongue,   // more than LongueurMaxLigne characters
    TropCourte,   // fewer than eleven fields
    TropDeChamps, // more than eleven fields (a "/" inside a text shifts them)
    Date,         // not eight digits of a real day
    Millesime,    // not a whole number from 1 to 32767
    NbAchat,      // not a whole number from 0 to 32767
    Stock,        // the same
    PrixUnitaire, // not a number with a point before its decimals
    PrixTotal,    // the same
    Barre,        // writing: a text holds a "/", which would shift the fields
    Caractere,    // a control character, or one that Windows-1252 cannot hold
    Montant,      // a price above the cap of the purchase page (MontantMax)
    Codage,       // reading: a byte of no character in Windows-1252
    Utf8,         // reading: bytes that are not UTF-8, in a file read as UTF-8
    Utf16,        // reading: a file in UTF-16 (its first line only)
};

// False on a system whose Qt has no Windows-1252 converter: the file can
// then be neither read nor written.
bool CodePageDisponible();

// What the user is told about a refusal (French, lower case, no full stop).
QString Raison(Defaut d);

// Wine types translated on writing and on reading (exact comparison); any
// other type is kept as it is.
QString TypeExporte(const QString& type);
QString TypeImporte(const QString& champ);

// Splits the line at every "/": the first twelve fields go, in order, into
// the outputs (fields past the twelfth are dropped, missing ones left
// empty). Gives the number of fields the line holds.
int DecoupeLigne(const QString& ligne, std::array<QString, NbSorties>& sorties);

// One line as the reader gives it: its number (from 1), its text (line end
// removed), and what is wrong with its bytes, if anything.
struct LigneLue {
    int numero = 0;
    QString texte;
    Defaut defaut = Defaut::Aucun; // Codage, Utf8, Caractere, TropLongue or Utf16
};

// Reads the lines of an exchange file as a stream: each line ends at LF,
// with the CR characters just before it taken as part of the line end (LF,
// CR LF and CR CR LF read alike); a last line without a line end counts.
// Only the current line is held, and at most a little more than the longest
// line of the format of it. The source is read twice: once whole, to
// decide its code, then line after line.
class Lecteur {
public:
    // source: open for reading, from its start, and seekable.
    explicit Lecteur(QIODevice* source);
    Lecteur(const Lecteur&) = delete;
    Lecteur& operator=(const Lecteur&) = delete;

    // Reads the whole source once; false when it cannot be read or holds
    // more than TailleMax bytes.
    bool Prepare();
    Codage::Code Code() const { return m_code; }
    // Back to the first line (from the second reading on, the fingerprint of
    // what is read is made again); false when the source cannot be sought.
    bool Debut();
    // The next line; false at the end of the source or on a failure.
    bool Suivante(LigneLue* ligne);
    // The source could not be read, or grew beyond TailleMax bytes.
    bool Erreur() const { return m_erreur; }
    // Bytes read since Debut (progress).
    qint64 Lus() const { return m_lus; }
    // The fingerprint of the bytes read by Prepare, and of those read since
    // Debut: they differ when the file changed between two readings.
    QByteArray EmpreintePreparee() const { return m_empreintePreparee; }
    QByteArray EmpreinteLue() const;

private:
    bool remplit();

    QIODevice* m_source;
    Codage::Code m_code = Codage::Code::Ascii;
    bool m_marque = false;
    Codage::Decodeur m_decodeur{Codage::Code::Ascii};
    QByteArray m_tampon; // the pieces read, m_remplis bytes of it
    qsizetype m_remplis = 0;
    qsizetype m_pos = 0;
    QByteArray m_ligne;
    bool m_fin = false;
    bool m_erreur = false;
    qint64 m_lus = 0;
    int m_numero = 0;
    QCryptographicHash m_empreinte{QCryptographicHash::Sha1};
    QByteArray m_empreintePreparee;
};

// The lines of a file's bytes, as the reader gives them (tests, tools).
QStringList Lignes(const QByteArray& octets);

// Checks one line (without its line end) and reads it into *achat: eleven
// fields exactly (a "/" inside a text would shift every later one), only
// characters that a line written may hold, an eight-digit date of a real day
// or none, a vintage above 0, whole counts, prices with a point up to
// MontantMax. The stock may be 0, and above the bottles bought: the two are
// kept apart.
Defaut LitLigne(const QString& ligne, Achat* achat);
// The same for a line of the reader (a fault of its bytes comes first).
Defaut LitLigne(const LigneLue& ligne, Achat* achat);

// The check of a file's first line, done before anything is imported: a
// file whose first line fails it is not an exchange file.
inline bool PremiereLigneBonne(const QString& ligne)
{
    Achat a;
    return LitLigne(ligne, &a) == Defaut::Aucun;
}

// One purchase as the cellar holds it, for the export: its texts in UTF-8
// as the engine gives them, its date in the cellar's form (dd/mm/yyyy, or
// empty), its type not yet translated.
struct AchatCave {
    QByteArrayView date;
    int millesime = 0;
    QByteArrayView type, appellation, cru, nom;
    double nbAchat = 0;
    int stock = 0;
    double prix = 0; // total price of the purchase
};

// Appends the line of a purchase, in Windows-1252 with its line end, to
// *fichier; refused (nothing appended) when a text holds a "/", a control
// character or one of no Windows-1252 code, when the line would be too
// long, or when the reader would refuse it (a value out of its bounds).
// Whatever it writes, LitLigne reads back as the same purchase.
Defaut Ecrit(const AchatCave& achat, QByteArray* fichier);

// The same line without its line end, as text (*ligne left empty when it is
// refused).
Defaut EcritLigne(const Achat& achat, QString* ligne);

// A line written by EcritLigne, in Windows-1252 with its line end (a
// character the code page cannot hold, which EcritLigne refuses, would be
// written "?").
QByteArray Octets(const QString& ligne);

} // namespace FichierEchange
