/*
 * Opens the rack view modally for a purchase, unless a test has installed a replacement function,
 * which then gets the same arguments and no dialog appears.
 */
#include "cellar/rangement.h"

#include "cellar/racks/rayonnage.h"

namespace {
std::function<void(int, ModeRangement, int)> g_remplacant;
}

void OuvreRangement(QWidget* ouvreur, int cleAchat, ModeRangement mode, int nbBouteilles)
{
    if (g_remplacant) {
        g_remplacant(cleAchat, mode, nbBouteilles);
        return;
    }
    CDRayonnage dlg(ouvreur, cleAchat, mode, nbBouteilles);
    dlg.exec();
}

void FixeRangement(std::function<void(int, ModeRangement, int)> f) { g_remplacant = std::move(f); }
