#pragma once

// The rules of the calculator's text rules that hold for any text, checked
// by the fuzz target and by the replay of its corpus in the tests.

#include "calculator/texteformule.h"

#include <QString>
#include <cmath>

// nullptr when every rule holds for t; else the rule that does not.
inline const char* RegleDuTexteEnDefaut(const QString& t)
{
    // The page rewrites an expression that holds a "%" again: the percent
    // key must leave none, nor a ",".
    const QString pourcent = AppliquePourcent(t, 2);
    if (pourcent.contains(QLatin1Char('%')) || pourcent.contains(QLatin1Char(',')))
        return "the percent key leaves a % or a comma";
    // The VAT key acts exactly on an expression that ends with an operator
    // or "%", as the percent key on it with the rate.
    const std::optional<QString> tva = AppliqueTva(t, QStringLiteral("19,60"), 2);
    const bool operateurFinal = !t.isEmpty() && (EstOperateur(t.back()) || t.back() == QLatin1Char('%'));
    if (tva.has_value() != operateurFinal)
        return "the VAT key acts on another expression";
    if (tva && *tva != AppliquePourcent(t + QStringLiteral("19.60"), 2))
        return "the VAT key is not the percent key with the rate";
    // "CE" cuts the expression just before an operator.
    const QString ce = SansDernierOperande(t);
    if (!t.startsWith(ce) || (!ce.isEmpty() && !EstOperateur(t[ce.size()])))
        return "CE does not cut before an operator";
    // A number written for a formula (the memory key) reads back as itself.
    const double v = ValeurTexte(t);
    if (std::isfinite(v)) {
        const EvaluationTexte relu = EvalueTexte(TexteFormule(v));
        if (!relu.compile || relu.valeur != v)
            return "a number written for a formula does not read back";
    }
    return nullptr;
}
