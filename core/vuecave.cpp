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
