#pragma once

#include "core/db/dberreur.h"

#include <QString>
#include <functional>

// The schema upgrade chain run by the view's first update, keyed on the
// setting "Version Base": each test reads the setting again, runs its step
// and writes the next value, whatever the step did.
//
//   before the start   steps run                   after
//   ""                 0 to 2, 2 to 3, 3 to 4       "4.00"
//   "2.00"             2 to 3, 3 to 4               "4.00"
//   "3.00"             3 to 4                       "4.00"
//   "4.00"             3 to 4, 5 to 6               "6.00"
//   "5.00"             5 to 6                       "6.00"
//   anything else      none                         unchanged
//
// A step whose first column is already there (error 3380) ends at once and
// silently: no later statement, no companion program, INFO untouched. A
// table that cannot be created ends the chain with a message; the start-up
// goes on.
//
// A companion program is never started while one of the same name is at
// work on the file (Verrou). After the steps, a fill that failed or was
// killed is started again: Quentrel when the setting is "4.00" or later and
// PLATS is still empty, Mivorel when it is "6.00" and PAYS is still empty,
// each at most once a start (not again when a step of this start has just
// started it).
void ChaineMiseAJourBase();

// The four steps, on the open g_pAccesBase. Other statement errors show a
// stop box (the table concerned and the database's description), and the
// step goes on. A failed table
// creation leaves the step as ErreurCreationTable.
void MajDeBase0to2();
void MajDeBase2to3();
void MajDeBase3to4();
void MajDeBase5to6();

struct ErreurCreationTable {
    QString table;
    DbError erreur;
};

// The version text of the open file for the About box: "Version : " and the
// "Version Base" of INFO, or "Version 1.00" when there is none.
QString RechercheVerBase();

namespace MajBase {

// Starts a companion program ("Quentrel", "Mivorel") without waiting for it:
// the full path of the program and its one argument, the path of the open
// database. False when it could not be started.
using Lanceur = std::function<bool(const QString& programme, const QString& argument)>;
// Replaces the start (tests, the build of the starter cellar); an empty
// function brings back the real, detached one.
void FixeLanceur(Lanceur lanceur);

// The companion program of that name beside the running program.
QString CheminCompagnon(const QString& nom);

} // namespace MajBase
