// Random texts through the compiler, then the evaluator on what compiles;
// then through the calculator's text rules (percent, VAT, "CE", numbers).
#include "calculator/formule.h"
#include "calculator/fuzz/reglestexte.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    const std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
    int longueur = -1;
    int position = -2;
    Formule f = CompileFormule(texte, "x", longueur, position);
    const size_t fin = texte.find('\0') == std::string_view::npos ? taille : texte.find('\0');
    if (f.code.empty()) {
        // A failure says why, and where within the text.
        if (ErreurFormule().empty() || longueur != 0 || position < -1 || size_t(position + 1) > fin + 1)
            std::abort();
    } else {
        if (position != -1 || longueur + 1 != int(f.code.size()) || f.code.back() != 0)
            std::abort();
        EvalueAvecX(f, 1.5);
        // Code from the compiler always runs to its end byte.
        if (!ErreurFormule().empty())
            std::abort();
    }
    LibereFormule(f);
    if (RegleDuTexteEnDefaut(QString::fromUtf8(texte.data(), qsizetype(taille))))
        std::abort();
    return 0;
}
