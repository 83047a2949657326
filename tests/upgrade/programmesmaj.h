#pragma once

// The companion programs as real processes: a copy of the built program in a
// folder of the test's own, its data files written there in Windows-1252,
// then run unattended (its boxes come out on the standard error output).

#include "upgrade/codesortie.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStringEncoder>
#include <QtTest>

namespace ProgrammesMaj {

// Data files by name, as they are on disk; a name ending with "/" makes a
// folder of that name instead (a file that cannot be read).
using Fichiers = QMap<QString, QByteArray>;

inline QByteArray Cp1252(const QString& texte)
{
    QStringEncoder e("windows-1252");
    return e.encode(texte);
}

// The built program (Mivorel, Quentrel) copied into dossier under nom (its
// own name by default); gives the path of the copy.
inline QString CopieProgramme(const QString& programme, const QString& dossier, QString nom = QString())
{
    const QString source = qEnvironmentVariable("TONNELIX_BIN_DIR") + QLatin1Char('/') + programme;
    if (nom.isEmpty())
        nom = programme;
    const QString cible = dossier + QLatin1Char('/') + nom;
    QFile::remove(cible);
    if (!QFile::copy(source, cible))
        qWarning("cannot copy %s to %s", qPrintable(source), qPrintable(cible));
    return cible;
}

inline void EcritFichiers(const QString& dossier, const Fichiers& fichiers)
{
    for (auto it = fichiers.cbegin(); it != fichiers.cend(); ++it) {
        if (it.key().endsWith(QLatin1Char('/'))) {
            QDir(dossier).mkpath(it.key());
            continue;
        }
        QFile f(dossier + QLatin1Char('/') + it.key());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qWarning("cannot write %s", qPrintable(f.fileName()));
        f.write(it.value());
    }
}

struct Resultat {
    int code = -1;
    QString erreurs; // what it wrote on its standard error output
};

// Starts the program unattended.
inline void Demarre(QProcess& p, const QString& programme, const QStringList& arguments = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(VariableSansAttente), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(programme, arguments);
}

// Runs the program unattended and waits for its end.
inline Resultat Lance(const QString& programme, const QStringList& arguments = {})
{
    QProcess p;
    Demarre(p, programme, arguments);
    Resultat r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitCode();
    r.erreurs = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace ProgrammesMaj

#include "core/db/accesbase.h"

namespace ProgrammesMaj {

// The rows of a query on a cellar file, each as its values joined by "|".
inline QStringList Lignes(const QString& base, const QString& sql)
{
    CAccesBase b(base, 1);
    auto rs = b.OuvreRecordsetRequete(sql);
    QStringList res;
    for (; !rs->IsEOF(); rs->MoveNext()) {
        QStringList v;
        for (int i = 0; i < rs->GetFieldCount(); ++i)
            v << rs->GetFieldValue(i).toString();
        res << v.join(QLatin1Char('|'));
    }
    return res;
}

// True when every fragment is in the text; says which is not.
inline bool Contient(const QString& texte, const QStringList& fragments)
{
    for (const QString& f : fragments)
        if (!texte.contains(f)) {
            qWarning("\"%s\" not in:\n%s", qPrintable(f), qPrintable(texte));
            return false;
        }
    return true;
}

} // namespace ProgrammesMaj
