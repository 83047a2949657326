// Random byte code through the evaluator: the first byte is the number of
// constants, then the constants' bytes, then the code.
#include "calculator/formule.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    if (taille == 0) {
        EvalueFormule(nullptr, 0, nullptr, 0);
        return 0;
    }
    size_t nb = donnees[0];
    size_t pos = 1;
    std::vector<double> constantes;
    while (constantes.size() < nb && pos + sizeof(double) <= taille) {
        double d;
        std::memcpy(&d, donnees + pos, sizeof d);
        constantes.push_back(d);
        pos += sizeof d;
    }
    // The code, in a block of its own size, so that any read past it shows.
    std::vector<unsigned char> code(donnees + pos, donnees + taille);
    EvalueFormule(code.empty() ? nullptr : code.data(), code.size(), constantes.empty() ? nullptr : constantes.data(),
                  constantes.size());
    return 0;
}
