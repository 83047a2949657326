#pragma once

#include <QDateTime>

// The one clock of the program: "now" and "today" come from here, so that
// year lists, wines to drink and file names can be tested.
namespace Horloge {
QDateTime Maintenant();
inline QDate Aujourdhui() { return Maintenant().date(); }
// Tests: a fixed local time (an invalid one goes back to the real clock).
void Fixe(const QDateTime& instant);
} // namespace Horloge
