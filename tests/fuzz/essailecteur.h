#pragma once

// What the fuzz target does with each input, and what the tests replay
// over its corpus: the input read as an exchange file, each line checked;
// every line accepted must come back the same once written again. Qt Core
// only, so that the fuzz target builds on its own.

#include "cellar/fichierechange.h"

#include <QByteArray>
#include <cmath>

namespace EssaiLecteur {

// False when a line accepted does not come back the same (a fault).
inline bool Essaie(const QByteArray& octets)
{
    namespace E = FichierEchange;
    const QStringList lignes = E::Lignes(octets);
    if (!lignes.isEmpty())
        (void)E::PremiereLigneBonne(lignes.first());
    for (const QString& l : lignes) {
        std::array<QString, E::NbSorties> champs;
        if (E::DecoupeLigne(l, champs) < 1)
            return false;
        E::Achat a;
        if (E::LitLigne(l, &a) != E::Defaut::Aucun)
            continue;
        if (a.millesime < 1 || a.millesime > E::EntierMax || a.stock < 0 || a.stock > E::EntierMax
            || a.nbAchat < 0 || a.nbAchat > E::EntierMax || !std::isfinite(a.prix) || a.prix < 0
            || a.date.size() != 10)
            return false;
        QString ecrite;
        if (E::EcritLigne(a, &ecrite) != E::Defaut::Aucun)
            continue;
        E::Achat b;
        if (E::LitLigne(ecrite, &b) != E::Defaut::Aucun)
            return false;
        if (b.date != a.date || b.millesime != a.millesime || b.type != E::TypeExporte(a.type)
            || b.appellation != a.appellation || b.cru != a.cru || b.nom != a.nom || b.nbAchat != a.nbAchat
            || b.stock != a.stock || std::abs(b.prix - a.prix) > 0.0051 + std::abs(a.prix) * 1e-12)
            return false;
        if (E::Lignes(E::Octets(ecrite)) != QStringList{ecrite})
            return false;
    }
    return true;
}

} // namespace EssaiLecteur
