// A program that a test kills while it copies a cellar file:
//   tonnelix_aide_restauration LIVE SOURCE: starts the restore of SOURCE
//     over LIVE and stops between the copy and the rename;
//   tonnelix_aide_restauration sauvegarde LIVE CIBLE: the same for the
//     backup of LIVE into CIBLE;
//   tonnelix_aide_restauration boucle LIVE DOSSIER: backs LIVE up into
//     DOSSIER again and again, each copy under a name of its own;
//   tonnelix_aide_restauration tient LIVE SOURCE: opens LIVE as the program
//     does, restores SOURCE over it (backs it up into SOURCE when SOURCE is
//     a folder, does neither when it is "-"), tells "pret", then keeps LIVE
//     open and obeys the lines of its input: "achat NAME" records a
//     purchase, "ecriture" begins a write and holds it; each tells "fait".
// It tells "copie faite" where it stops, "pret" after the first backup of
// the loop.
#include "core/db/accesbase.h"
#include "core/db/copiebase.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {
void dit(const char* texte)
{
    std::fputs(texte, stdout);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    const QString mode = argc == 4 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (argc != 3 && mode != QLatin1String("sauvegarde") && mode != QLatin1String("boucle")
        && mode != QLatin1String("tient"))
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
    if (mode == QLatin1String("tient")) {
        CopieBase::Resultat r;
        if (QFileInfo(cible).isDir())
            r = CopieBase::Sauvegarde(base, cible + QStringLiteral("/Save200611051407.mdb"));
        else if (cible != QLatin1String("-"))
            r = CopieBase::Remplace(base, cible);
        if (!r.erreur.isEmpty()) {
            std::fprintf(stdout, "erreur %s\n", qUtf8Printable(r.erreur));
            return 4;
        }
        dit("pret\n");
        for (std::string ligne; std::getline(std::cin, ligne);) {
            const QString l = QString::fromStdString(ligne);
            if (l.startsWith(QLatin1String("achat ")))
                base.Execute(
                    QStringLiteral("INSERT INTO CAVE ([Nom vin], RelType, Millesime, Stock) VALUES (?, 1, 2010, 6)"),
                    {l.mid(6)});
            else if (l == QLatin1String("ecriture"))
                base.Execute(QStringLiteral("BEGIN IMMEDIATE"));
            dit("fait\n");
        }
        return 0;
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
