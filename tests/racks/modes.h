#pragma once

// The rack view's modes by their names, as the test tables write them.

#include "cellar/racks/moderangement.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

namespace Casiers {

inline const QList<QPair<QString, ModeRangement>>& NomsDesModes()
{
    static const QList<QPair<QString, ModeRangement>> noms{
        {QString(), ModeRangement::Aucun},
        {QStringLiteral("Création"), ModeRangement::Creation},
        {QStringLiteral("Sortie"), ModeRangement::Sortie},
        {QStringLiteral("Visualisation"), ModeRangement::Visualisation}};
    return noms;
}

// "Sortie" -> ModeRangement::Sortie; a name of no mode stops the tests.
inline ModeRangement Mode(const QString& nom)
{
    for (const auto& [n, m] : NomsDesModes())
        if (n == nom)
            return m;
    qFatal("no rack view mode is named \"%s\"", qPrintable(nom));
}

inline QString NomMode(ModeRangement mode)
{
    for (const auto& [n, m] : NomsDesModes())
        if (m == mode)
            return n;
    return QStringLiteral("(inconnu)");
}

} // namespace Casiers
