#pragma once

#include <QString>

// The schema upgrade chain run by the view's first update, keyed on the
// setting "Version Base".
void ChaineMiseAJourBase();

// The version text of the open file for the About box: "Version : " and the
// "Version Base" of INFO, or "Version 1.00" when there is none.
QString RechercheVerBase();
