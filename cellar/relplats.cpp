/*
 * Reads and writes the star-and-comma dish lists: Numeros splits on commas and keeps only whole
 * star-numbers, Contient tests membership among those parsed numbers, and Texte builds the stored
 * form.
 */
#include "cellar/relplats.h"

#include <QStringList>

namespace RelPlats {

QList<int> Numeros(const QString& relPlats)
{
    QList<int> numeros;
    const QStringList pieces = relPlats.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& brute : pieces) {
        const QString piece = brute.trimmed();
        // A piece needs a star and at least one character after it; " *7 " is kept because it is
        // trimmed first.
        if (piece.size() < 2 || piece.at(0) != QLatin1Char('*'))
            continue;
        const QStringView chiffres = QStringView(piece).mid(1);
        bool seulementChiffres = true;
        // toInt alone would take a sign, so every character must be a digit: "*+3" and "*-3" are
        // skipped.
        for (QChar c : chiffres)
            seulementChiffres = seulementChiffres && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        bool ok = false;
        // ok is false when the digits overflow an int, so an overlong number is skipped too.
        const int n = chiffres.toInt(&ok);
        if (seulementChiffres && ok)
            numeros.append(n);
    }
    return numeros;
}

bool Contient(const QString& relPlats, int numero) { return Numeros(relPlats).contains(numero); }

QString Texte(const QList<int>& numeros)
{
    QString t;
    for (int n : numeros)
        t += QLatin1Char('*') + QString::number(n) + QLatin1Char(',');
    return t;
}

} // namespace RelPlats
