/*
 * Compares, sorts and places names through one French, case-insensitive collator, falling back to
 * code points on a tie so that the order is total. Trie and Position both go through Avant, so a
 * list sorted by one is searched correctly by the other.
 */
#include "core/services/texte.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace Texte {

namespace {

const QCollator& Collateur()
{
    // Built on first use and kept for the process; numeric mode off, so "10" sorts before "9".
    static const QCollator c = [] {
        QCollator k(QLocale(QLocale::French, QLocale::France));
        k.setCaseSensitivity(Qt::CaseInsensitive);
        k.setNumericMode(false);
        k.setIgnorePunctuation(false);
        return k;
    }();
    return c;
}

} // namespace

QString Plie(const QString& s) { return s.normalized(QString::NormalizationForm_C).toCaseFolded(); }

bool MemeNom(const QString& a, const QString& b) { return Plie(a) == Plie(b); }

int Compare(const QString& a, const QString& b)
{
    const int c = Collateur().compare(a, b);
    if (c != 0)
        return c;
    return a.compare(b);
}

QCollatorSortKey Cle(const QString& s) { return Collateur().sortKey(s); }

void Trie(QStringList& liste) { std::stable_sort(liste.begin(), liste.end(), Avant); }

int Position(const QStringList& triee, const QString& nom)
{
    // upper_bound goes past the name's equals: "b" in ["a", "b", "c"] gives 2.
    const auto it = std::upper_bound(triee.cbegin(), triee.cend(), nom, Avant);
    return int(it - triee.cbegin());
}

} // namespace Texte
