#pragma once

#include <QList>
#include <QString>

// The dish list of a wine type, TYPEVIN.RelPlats: a run of tokens, each a
// star, the decimal PLATS.IndexPlats of a dish and a comma ("*3,*12," for
// the dishes 3 and 12); empty (or a single blank) when there is none.
// Every reader and writer of that column goes through here.
namespace RelPlats {

// The dish numbers in their stored order. A piece that is not a star and a
// whole number ("*x", "12", "*3a") is skipped, never read as a partial one.
QList<int> Numeros(const QString& relPlats);

// True when the list names this dish: numbers are compared whole, so dish 1
// is not found in "*11,*21,".
bool Contient(const QString& relPlats, int numero);

// The stored form of a list of dish numbers, in the order given.
QString Texte(const QList<int>& numeros);

} // namespace RelPlats
