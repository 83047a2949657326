/*
 * Writes the support log. InitTrace does nothing unless g_Trace is already true; it picks the
 * first free numbered file under a prefix and writes a header there. Each EcritTrace then formats
 * one message, cuts it to 255 characters, builds the line with date, time, user name, depth and
 * indent, and appends it by opening the file anew, so a file that turns into a pipe, a device or
 * the open cellar simply gets no line. g_CheminTrace holds the chosen file between calls.
 */
#include "core/services/trace.h"

#include "core/services/fichiers.h"
#include "core/services/horloge.h"
#include "core/services/programme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdarg>

bool g_Trace = false;
int g_ProfondeurTrace = 0;
QString g_CheminTrace = QStringLiteral("Tonnelix.txt");

namespace {
constexpr int TailleMessage = 255; // a longer message is cut
constexpr int DernierNumero = 998;
} // namespace

QString PrefixeTraceDefaut()
{
    const QString dossier = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return dossier + QStringLiteral("/Tonnelix/TonnelixTrace");
}

void InitTrace(const QString& prefixe)
{
    if (!g_Trace)
        return;
    QDir().mkpath(QFileInfo(prefixe).absolutePath());
    QString nom;
    // When all 998 names already exist, the loop ends on the last one and this run appends to it.
    for (int n = 1; n <= DernierNumero; ++n) {
        nom = QString::asprintf("%s%03d.%s", qUtf8Printable(prefixe), n, "Log");
        if (!QFileInfo::exists(nom))
            break;
    }
    g_CheminTrace = nom;
    EcritTrace("V2.08");
    EcritTrace("Tonnelix PC");
    EcritTrace("%s", qUtf8Printable(QDir::toNativeSeparators(Programme::Chemin())));
    EcritTrace("----------------------------------------------");
}

QString LigneTrace(const QString& message)
{
    const QDateTime t = Horloge::Maintenant();
    const QDate d = t.date();
    const QTime h = t.time();
    QString user = Programme::NomUtilisateur().left(259);
    if (user.isEmpty())
        user = QStringLiteral("NONE");
    QString ligne = QString::asprintf("%02d/%02d/%02d - %2d:%02d:%02d", d.day(), d.month(), d.year() % 100, h.hour(),
                                      h.minute(), h.second());
    ligne += QString::asprintf("%16s %2d | ", qUtf8Printable(user), g_ProfondeurTrace);
    // The indent: one no-break space right-aligned in 2 x depth + 1 characters.
    const int largeur = 2 * qMax(0, g_ProfondeurTrace) + 1;
    // Depth 2 gives four spaces and then the no-break space; a negative depth counts as 0.
    ligne += QString(largeur - 1, QLatin1Char(' ')) + QChar(0x00A0);
    ligne += message;
    return ligne;
}

void EcritTrace(const char* format, ...)
{
    if (!g_Trace)
        return;
    va_list ap;
    va_start(ap, format);
    const QString message = QString::vasprintf(format, ap).left(TailleMessage);
    va_end(ap);

    // A pipe, a device or the cellar under that name gets no line.
    QFile f;
    // The file is opened and closed for each line, so each line is handed to the system before
    // this returns.
    if (!Fichiers::OuvreEnAjout(f, g_CheminTrace))
        return;
    f.write((LigneTrace(message) + QLatin1Char('\n')).toUtf8());
}
