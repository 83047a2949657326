/*
 * Answers where the running program file lies, who runs it, and ends the process, each through
 * state the tests can set beforehand. Dossier derives from Chemin, so a path fixed by FixeChemin
 * moves both.
 */
#include "core/services/programme.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QDir>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {
QString g_cheminImpose;
std::function<void(int)> g_terminaison;
} // namespace

namespace Programme {

QString Chemin()
{
    // A path fixed by the tests wins even before any application object exists.
    if (!g_cheminImpose.isEmpty())
        return g_cheminImpose;
    if (!QCoreApplication::instance())
        return QString();
    return QCoreApplication::applicationFilePath();
}

QString Dossier()
{
    const QString chemin = Chemin();
    if (chemin.isEmpty())
        return QString();
    return QFileInfo(chemin).absolutePath();
}

void FixeChemin(const QString& chemin) { g_cheminImpose = chemin; }

void Termine(int code)
{
    // A handler that throws never comes back here, so std::exit runs only when there is no handler
    // or it returns.
    if (g_terminaison)
        g_terminaison(code);
    std::exit(code);
}

void FixeTerminaison(std::function<void(int)> handler) { g_terminaison = std::move(handler); }

QString NomUtilisateur()
{
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace Programme
