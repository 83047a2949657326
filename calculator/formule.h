#pragma once

// The calculator's formula module: turns a formula text such as
// 2*(x+1.5)^2-rac(9) into a compact byte code with a table of constants,
// folding every constant sub-expression while compiling, and evaluates that
// code on a stack of doubles. Plain C++ without Qt: it knows nothing of
// windows, settings or the database.
//
// Numbers are written with a point and an upper-case exponent (1.5E-3),
// whatever the locale. Texts are 8-bit (the page passes UTF-8); positions are
// byte offsets into them.
//
// Byte code, one byte per opcode, some with one operand byte; a two-operand
// operator takes a (pushed first) and b (on top):
//   0        end: the result is the one value on the stack
//   + - * /  pop b, pop a, push a op b (plain floating division)
//   ^        pop b, pop a, push pow(a, b)
//   M        pop a, push -a
//   D k      push constants[k]
//   V c      push the value of variable c
//   F i      call row i of TableFonctions with its n arguments (the deepest
//            value first) and push the result
//
// Domain and range errors of the mathematical routines (and of a literal out
// of the range of a double) are left in errno for the caller; divisions by 0
// give infinities and NaNs without an error text. The module keeps its last
// error text and the variables in module-level state and is used from the
// user-interface thread only.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A compiled formula: the code (ending with the end byte 0) and its
// constants. Empty code = nothing compiled.
struct Formule {
    std::vector<unsigned char> code;
    std::vector<double> constantes;
};

// A row of the table of callable functions.
struct Fonction {
    const char* nom;
    double (*routine)(const double* arguments); // nullptr ends the table
    int nbArguments;                            // 0 to 3
    int sansRepliage;                           // non-zero: never folded while compiling
};

// exp, ln, sin, cos, tan, asin, acos, atan, abs, rac, pi, then the end row.
extern const Fonction TableFonctions[];
// Rows before the end row.
int NbFonctions();

// Limits of the module.
inline constexpr int MaxConstantes = 255;  // one-byte index
inline constexpr int TaillePile = 500;     // evaluation stack
inline constexpr int LongueurMax = 10000;  // characters of a formula
inline constexpr int ProfondeurMax = 2000; // nested steps of the parser

// Compiles text; variables lists the lower-case letters allowed as variables
// ("x"). On success gives the formula, longueur = its code bytes before the
// end byte, positionErreur = -1. On failure gives an empty formula,
// longueur = 0, positionErreur = the byte offset of the fault (-1 when it has
// none), and ErreurFormule() the reason ("no memory" when the text cannot be
// copied, "memory pleine" for any other allocation). A chain of operators of
// one level is read in a loop: only parentheses, calls and signs nest.
Formule CompileFormule(std::string_view texte, std::string_view variables, int& longueur, int& positionErreur);

// Runs the code. Every byte is checked (opcode, constant index, function row,
// stack depth, an end byte before the end of the code): a fault sets the last
// error text and gives 0. The last error text is otherwise left as it was.
double EvalueFormule(const unsigned char* code, std::size_t tailleCode, const double* constantes,
                     std::size_t nbConstantes);
double EvalueFormule(const Formule& f);

// Clears the last error text, sets x, then evaluates.
double EvalueAvecX(const Formule& f, double x);

// Clears the last error text and frees the formula.
void LibereFormule(Formule& f);

// The last error text (empty when the last operation succeeded).
const std::string& ErreurFormule();
