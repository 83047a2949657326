// libFuzzer target: any bytes read as an exchange file (lines, first-line
// check, each line's check, and a line accepted written again).
#include "fuzz/essailecteur.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray octets = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!EssaiLecteur::Essaie(octets))
        std::abort();
    return 0;
}
