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
    // The tree shows the purchases under their wine types' colours,
    // countries, names and appellations, and nothing else: a wine type
    // without purchases hangs nowhere in it, nor does a growth, an estate,
    // a dish or a characteristic.
    if (c == Changement::Achats || c == Changement::TypesVin)
        ReconstruitArbre();
    g_CView->SuitChangement(c);
}
