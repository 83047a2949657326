#include "cellar/rangement.h"

namespace {
std::function<void(int, const QString&, int)> g_remplacant;
}

void OuvreRangement(int cleAchat, const QString& mode, int nbBouteilles)
{
    if (g_remplacant) {
        g_remplacant(cleAchat, mode, nbBouteilles);
        return;
    }
    // The rack view is not part of the program yet. When it lands, this is:
    //     CDRayonnage dlg(nullptr, cleAchat, mode, nbBouteilles);
    //     dlg.exec();
    (void)cleAchat;
    (void)mode;
    (void)nbBouteilles;
}

void FixeRangement(std::function<void(int, const QString&, int)> f) { g_remplacant = std::move(f); }
