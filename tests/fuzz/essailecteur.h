#pragma once

// What the fuzz target does with each input, and what the tests replay
// over its corpus: the input read as an exchange file by the stream reader,
// each line checked; every line accepted must come back the same once
// written again. Qt Core only, so that the fuzz target builds on its own.

#include "cellar/fichierechange.h"
#include "core/montant.h"

#include <QBuffer>
#include <QByteArray>
#include <cmath>

namespace EssaiLecteur {

// False when a line accepted does not come back the same (a fault).
inline bool Essaie(const QByteArray& octets)
{
    namespace E = FichierEchange;
    QByteArray copie(octets);
    QBuffer source(&copie);
    source.open(QIODevice::ReadOnly);
    E::Lecteur lecteur(&source);
    if (!lecteur.Prepare() || !lecteur.Debut())
        return false;
    E::LigneLue lue;
    int numero = 0;
    while (lecteur.Suivante(&lue)) {
        if (lue.numero != ++numero || lue.texte.size() > 4 * E::LongueurMaxLigne + 16)
            return false;
        const QString& l = lue.texte;
        std::array<QString, E::NbSorties> champs;
        if (E::DecoupeLigne(l, champs) < 1)
            return false;
        E::Achat a;
        if (E::LitLigne(lue, &a) != E::Defaut::Aucun)
            continue;
        if (a.millesime < 1 || a.millesime > E::EntierMax || a.stock < 0 || a.stock > E::EntierMax || a.nbAchat < 0
            || a.nbAchat > E::EntierMax || !std::isfinite(a.prix) || a.prix < 0 || a.prix > MontantMax
            || (!a.date.isEmpty() && a.date.size() != 10))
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
        // The bytes written read back as the line, in Windows-1252.
        QByteArray ecrits = E::Octets(ecrite);
        ecrits.chop(3);
        QString relue;
        if (Codage::Decodeur(Codage::Code::Windows1252).Decode(ecrits, &relue).genre != Codage::Defaut::Aucun
            || relue != ecrite)
            return false;
    }
    return !lecteur.Erreur() && lecteur.EmpreinteLue() == lecteur.EmpreintePreparee();
}

} // namespace EssaiLecteur
