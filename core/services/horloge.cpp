/*
 * Answers the fixed instant while it is valid, else the system clock.
 */
#include "core/services/horloge.h"

namespace {
QDateTime g_fixe;
}

QDateTime Horloge::Maintenant() { return g_fixe.isValid() ? g_fixe : QDateTime::currentDateTime(); }

void Horloge::Fixe(const QDateTime& instant) { g_fixe = instant; }
