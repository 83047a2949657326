/*
 * Converts a wine colour between its enum value, its one-digit code ('0' plus the value) and its
 * displayed name.
 */
#include "core/robe.h"

namespace Robe {

QString Code(Couleur c) { return QString(QChar(u'0' + int(c))); }

QString Nom(Couleur c)
{
    switch (c) {
    case Rouge: return QStringLiteral("Rouge");
    case Blanc: return QStringLiteral("Blanc");
    case Rose: return QStringLiteral("Rosé");
    case Autre: return QStringLiteral("Autres");
    }
    return QString();
}

QString NomSansAccent(Couleur c) { return c == Rose ? QStringLiteral("Rose") : Nom(c); }

std::optional<Couleur> DuCode(const QString& etat)
{
    // Only one character from '0' to '3' is accepted; "00", " 1" and the empty text give nothing.
    if (etat.size() == 1 && etat[0] >= u'0' && etat[0] < QChar(u'0' + NbCouleurs))
        return Couleur(etat[0].unicode() - u'0');
    return std::nullopt;
}

Couleur DuCodeOuAutre(const QString& etat) { return DuCode(etat).value_or(Autre); }

int Nombre(const QString& etat)
{
    bool ok = false;
    // " 1 " reads 1, while "x" and "" read 0.
    const int n = etat.trimmed().toInt(&ok);
    return ok ? n : 0;
}

Couleur DuNombre(const QString& etat)
{
    const int n = Nombre(etat);
    // Codes such as "7" or "-1" fall to Autre.
    return n >= 0 && n < NbCouleurs ? Couleur(n) : Autre;
}

} // namespace Robe
