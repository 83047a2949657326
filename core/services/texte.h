#pragma once

#include <QCollatorSortKey>
#include <QString>
#include <QStringList>

// Names as a French user reads them: compared without regard to case for
// every letter ("CHÂTEAU" is "Château", "RHÔNE" is "Rhône"), and sorted in
// French order ("Médoc" before "Moulis-en-Médoc", "Éclair" beside
// "escargot"). SQLite's NOCASE folds ASCII only and its ORDER BY compares
// code points, so the program folds and sorts names here.
namespace Texte {

// The folded form of a name: every letter's case folded, accents kept.
// Also available in SQL on every connection the program opens, as
// PLIE(text): "WHERE PLIE(Cru) = PLIE(?)".
QString Plie(const QString& s);

// The same name, whatever the case of its letters.
bool MemeNom(const QString& a, const QString& b);

// French, case-insensitive order: < 0, 0 or > 0. Two names that differ only
// in case compare by code point at last, so the order is total.
int Compare(const QString& a, const QString& b);
inline bool Avant(const QString& a, const QString& b) { return Compare(a, b) < 0; }

// The key of a name in the order of Compare: two keys compare as their
// names do, but for the last tie-break by code point. Made once a name, it
// sorts a long list faster than Compare on each comparison.
QCollatorSortKey Cle(const QString& s);

// Sorts in French order (stable).
void Trie(QStringList& liste);

// Where a name goes in a list already in French order (after its equals).
int Position(const QStringList& triee, const QString& nom);

} // namespace Texte
