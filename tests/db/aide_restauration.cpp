// A program that a test kills while it copies a cellar file:
//   tonnelix_aide_restauration LIVE SOURCE: starts the restore of SOURCE
//     over LIVE and stops between the copy and the rename;
//   tonnelix_aide_restauration sauvegarde LIVE CIBLE: the same for the
//     backup of LIVE into CIBLE;
//   tonnelix_aide_restauration boucle LIVE DOSSIER: backs LIVE up into
//     DOSSIER again and again, each copy under a name of its own.
// It tells "copie faite" where it stops, "pret" after the first backup of
// the loop.
#include "core/db/accesbase.h"
#include "core/db/copiebase.h"

#include <QApplication>
#include <cstdio>
#include <unistd.h>

namespace {
void dit(const char* texte)
{
    std::fputs(texte, stdout);
    std::fflush(stdout);
}
}

int main(int argc, char** argv)
{
    const QString mode = argc == 4 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (argc != 3 && mode != QLatin1String("sauvegarde") && mode != QLatin1String("boucle"))
        return 2;
    QApplication app(argc, argv);
    CAccesBase base(QString::fromLocal8Bit(argv[argc - 2]), 1);
    const QString cible = QString::fromLocal8Bit(argv[argc - 1]);
    if (mode == QLatin1String("boucle")) {
        for (qint64 n = 0;; ++n) {
            CopieBase::Sauvegarde(base, cible + QStringLiteral("/Save%1.mdb").arg(200001010000 + n));
            if (n == 0)
                dit("pret\n");
        }
    }
    CopieBase::FixeCrochetAvantRemplacement([] {
        dit("copie faite\n");
        // Waits here until it is killed.
        for (;;)
            ::pause();
    });
    const CopieBase::Resultat r =
        mode.isEmpty() ? CopieBase::Remplace(base, cible) : CopieBase::Sauvegarde(base, cible);
    std::fprintf(stdout, "fin %d\n", r.fait ? 1 : 0);
    return 3;
}
