#pragma once

#include <QString>
#include <functional>

// Facts about the running program that the cellar code asks for, behind one
// seam so that the tests can stand in for them.
namespace Programme {

// Full path of the running program file ("" when it cannot be told).
QString Chemin();
// Folder of the running program file, without a trailing separator.
QString Dossier();
// Tests: the path that Chemin() answers ("" goes back to the real one).
void FixeChemin(const QString& chemin);

// Ends the process with the given exit code, at once. Tests install a
// handler that throws instead, so that they see the code.
[[noreturn]] void Termine(int code);
void FixeTerminaison(std::function<void(int)> handler);

// Name of the logged-on user, "" when it cannot be read.
QString NomUtilisateur();

} // namespace Programme

// The exception the tests' termination handler throws.
struct FinProcessus {
    int code;
};
