#pragma once

#include "core/robe.h"

#include <QString>

// A branch of the cellar tree, as page 1 lists its purchases: what the
// selected node stands for. The mode says which of the fields count; the
// others are left empty.
struct Branche {
    enum class Mode {
        Aucune,                      // lists nothing: no node, a root, a country
        TypeAppellation,             // an appellation of a type
        TypeAppellationAnnee,        // a vintage of an appellation of a type
        CouleurAnnee,                // a vintage of a colour
        CouleurAnneeTypeAppellation, // an appellation of a type in a vintage of a colour
        TypeAnnee,                   // a type in a vintage
        CouleurType,                 // a type of a colour
    };
    Mode mode = Mode::Aucune;
    Robe::Couleur couleur = Robe::Rouge;
    QString type;
    QString appellation;
    // The vintage as the tree writes it; a text that is no whole number
    // matches no purchase.
    QString annee;

    bool Liste() const { return mode != Mode::Aucune; }
    bool operator==(const Branche&) const = default;

    // The branch of each mode, with the fields it reads.
    static Branche TypeAppellation(const QString& type, const QString& appellation)
    {
        return {Mode::TypeAppellation, Robe::Rouge, type, appellation, QString()};
    }
    static Branche TypeAppellationAnnee(const QString& type, const QString& appellation, const QString& annee)
    {
        return {Mode::TypeAppellationAnnee, Robe::Rouge, type, appellation, annee};
    }
    static Branche CouleurAnnee(Robe::Couleur couleur, const QString& annee)
    {
        return {Mode::CouleurAnnee, couleur, QString(), QString(), annee};
    }
    static Branche CouleurAnneeTypeAppellation(Robe::Couleur couleur, const QString& annee, const QString& type,
                                               const QString& appellation)
    {
        return {Mode::CouleurAnneeTypeAppellation, couleur, type, appellation, annee};
    }
    static Branche TypeAnnee(const QString& type, const QString& annee)
    {
        return {Mode::TypeAnnee, Robe::Rouge, type, QString(), annee};
    }
    static Branche CouleurType(Robe::Couleur couleur, const QString& type)
    {
        return {Mode::CouleurType, couleur, type, QString(), QString()};
    }
};
