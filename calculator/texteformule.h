#pragma once

#include <QString>
#include <optional>

// The calculator's text rules: how it reads and writes numbers, and how the
// percent key, the VAT key and "CE" rewrite the expression before the formula
// module compiles it. Plain string logic over Qt Core, without widgets or
// settings: the page passes what it reads (the decimals, the VAT rate).
//
// Numbers of the calculator: a point, no grouping, whatever the locale.

// The leading decimal number of a text (optional blanks and sign, digits,
// point, exponent), 0 when it starts with none; *longueur gets the
// characters it took.
double ValeurTexte(const QString& texte, int* longueur = nullptr);
// A text that is exactly a finite number (blanks around allowed): true
// and its value; false otherwise.
bool EstNombre(const QString& texte, double* valeur = nullptr);
// "%.*f" in the C locale.
QString Fixe(double v, int decimales);
// A number as the formula module reads it back unchanged: six decimals
// when they hold it exactly, else every digit needed (upper-case
// exponent); a negative number in parentheses.
QString TexteFormule(double v);

// An expression compiled and evaluated with x = 0. A domain or range error
// of the mathematical routines, while compiling or evaluating, is told
// apart: the page then shows its box and keeps the last result.
struct EvaluationTexte {
    bool compile = false;
    bool erreurMath = false;
    double valeur = 0;
};
EvaluationTexte EvalueTexte(const QString& texte);

// "+", "-", "*" or "/".
bool EstOperateur(QChar c);
// The rightmost operator at or after debut; -1 when none.
int DernierOperateur(const QString& texte, int debut = 0);

// The expression ends with a division by a zero literal ("12/0", "12/0.").
bool DivisionParZero(const QString& expression);

// "CE": the expression without its last operator and what follows it; empty
// when it has no operator (a leading sign counts as one: "-5" gives "").
QString SansDernierOperande(const QString& expression);

// The percent key, or a "%" typed anywhere: the expression, its "%" removed
// and its commas made points, read as a left part G, an operator and a
// percentage B (with what follows the number, such as a closing
// parenthesis), becomes G, the operator and P. For "+" and "-", P is B
// percent of the operand G ends with (from its last unclosed parenthesis,
// or the whole of G), with the given decimals, a negative P in parentheses;
// for "*" and "/", P is B / 100. Without an operator after the first
// character the expression is divided by 100. When there is no percentage
// after the operator, or the base does not compile or fails, only the "%"
// and the commas go. The result holds neither "%" nor ",".
QString AppliquePourcent(const QString& expression, int decimales);

// The VAT key: the expression must end with an operator or "%"; it then
// takes the rate (a comma read as a point) and the percent key's rule.
// Nothing (the page's "Attention !" box) otherwise.
std::optional<QString> AppliqueTva(const QString& expression, const QString& taux, int decimales);
