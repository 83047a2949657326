#pragma once

// The schema upgrade chain run by the view's first update, keyed on the
// setting "Version Base".
void ChaineMiseAJourBase();
