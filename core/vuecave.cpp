#include "core/vuecave.h"

CVueCave* g_CView = nullptr;

void ReconstruitArbre()
{
    if (!g_CView)
        return;
    if (g_CView->ArbreParAnnee())
        g_CView->OnRempliArbreAnnee();
    else
        g_CView->OnRempliArbreType();
}

void AnnonceChangement(Changement c)
{
    if (!g_CView)
        return;
    // A wine type without purchases hangs nowhere in the tree.
    if (c != Changement::NouveauType)
        ReconstruitArbre();
    g_CView->SuitChangement(c);
}
