// A program that starts the restore of a copy over a cellar file and stops
// between the copy and the rename, telling so on its output, for the test
// that kills it there: tonnelix_aide_restauration LIVE SOURCE.
#include "core/db/accesbase.h"
#include "core/db/copiebase.h"

#include <QApplication>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    QApplication app(argc, argv);
    CAccesBase base(QString::fromLocal8Bit(argv[1]), 1);
    CopieBase::FixeCrochetAvantRemplacement([] {
        std::fputs("copie faite\n", stdout);
        std::fflush(stdout);
        // Waits here until it is killed.
        for (;;)
            ::pause();
    });
    const CopieBase::Resultat r = CopieBase::Remplace(base, QString::fromLocal8Bit(argv[2]));
    std::fprintf(stdout, "fin %d\n", r.fait ? 1 : 0);
    return 3;
}
