/*
 * Reads the amounts and whole numbers the user types, and formats amounts for display. The readers
 * check the text's shape with an anchored regular expression, then convert it in the C locale, so
 * the user's locale plays no part, and they give nothing on failure.
 */
#include "core/montant.h"

#include <QLocale>
#include <QRegularExpression>

std::optional<double> LitMontant(const QString& texte)
{
    const QString t = texte.trimmed();
    if (t.isEmpty())
        return 0.0;
    // Accepted shapes are "12", "12,", "12,50" and ",5"; a sign, an exponent or a group separator
    // fails.
    static const QRegularExpression forme(QStringLiteral("^(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    if (!forme.match(t).hasMatch())
        return std::nullopt;
    QString c = t;
    // Turning the comma into a point lets the C locale read "12,50" as 12.5.
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(c, &ok);
    if (!ok || !qIsFinite(v))
        return std::nullopt;
    return v;
}

QString MessageMontantInvalide()
{
    return QStringLiteral("Le montant doit être un nombre, avec une virgule ou un point avant les décimales "
                          "(par exemple 12,50).");
}

std::optional<int> LitEntierSaisi(const QString& texte)
{
    const QString t = texte.trimmed();
    static const QRegularExpression forme(QStringLiteral("^[+-]?\\d+$"));
    if (!forme.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    // toInt fails beyond the int range, so "3000000000" gives nothing.
    const int v = QLocale::c().toInt(t, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QString TexteMontant(double valeur)
{
    QLocale l;
    // In French, 1234.5 shows as "1234,50" rather than "1 234,50".
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(valeur, 'f', 2);
}

QString TextePrixUnitaire(double prixTotal, double nbAchat)
{
    if (nbAchat == 0)
        return QString();
    const double prix = prixTotal / nbAchat;
    // For example, 50 over 3 gives "16,67"; an infinite or NaN quotient gives empty.
    return qIsFinite(prix) ? TexteMontant(prix) : QString();
}
