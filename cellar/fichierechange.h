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

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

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

// One purchase as the file carries it. The date is the cellar's form,
// dd/mm/yyyy. On reading, the type is field 3 as written (not translated).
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
    Caractere,    // writing: a character that Windows-1252 cannot hold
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

// The lines of a file: Windows-1252 decoded, each ended at LF with the CR
// characters just before it taken as part of the line end (LF, CR LF and
// CR CR LF read alike); a last line without a line end counts.
QStringList Lignes(const QByteArray& octets);

// Checks one line (without its line end) and reads it into *achat: eleven
// fields exactly (a "/" inside a text would shift every later one), an
// eight-digit date of a real day, a
// vintage above 0, whole counts, prices with a point. The stock may be 0.
Defaut LitLigne(const QString& ligne, Achat* achat);

// The check of a file's first line, done before anything is imported: a
// file whose first line fails it is not an exchange file.
inline bool PremiereLigneBonne(const QString& ligne)
{
    Achat a;
    return LitLigne(ligne, &a) == Defaut::Aucun;
}

// The line of a purchase, without its line end; refused (*ligne left
// empty) when a text holds a "/" or a character of no Windows-1252 code, or
// when the line would be too long.
Defaut EcritLigne(const Achat& achat, QString* ligne);

// A line written by EcritLigne, in Windows-1252 with its line end (a
// character the code page cannot hold, which EcritLigne refuses, would be
// written "?").
QByteArray Octets(const QString& ligne);

} // namespace FichierEchange
