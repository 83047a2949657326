#pragma once

// How the companion programs end, for whoever runs them (the build of the
// starter cellar, the tests, a script).
namespace CodeSortie {

inline constexpr int Reussite = 0;            // every file read and written
inline constexpr int BaseInaccessible = 1;    // the database could not be opened
inline constexpr int FichierAbsent = 2;       // a data file is missing or unreadable
inline constexpr int FichierInvalide = 3;     // a data file is no regular file or too large, or a line of it is
                                              // malformed, too long or not text
inline constexpr int EcritureRefusee = 4;     // the database refused a read or a write
inline constexpr int ConvertisseurAbsent = 5; // no Windows-1252 converter for a file that needs it
inline constexpr int DejaEnCours = 6;         // the same program is at work on that file already

} // namespace CodeSortie

// Set to 1, a companion program runs unattended: its boxes are written to
// the standard error output instead of being shown, and it ends as soon as
// its work ends or stops, instead of leaving its dialog open for the user.
inline constexpr const char* VariableSansAttente = "TONNELIX_AUTOMATIQUE";
