// miseajour FILE PROGRAM_FOLDER
// Brings a new cellar file to the current schema the way two starts of the
// program would: the upgrade chain runs twice, and each companion program it
// starts (from PROGRAM_FOLDER, unattended) is waited for. The settings used
// are those of a temporary folder, never the user's. A missing data file is
// only a warning (the reference tables stay empty); any other failure, or a
// box shown by the chain, makes the file unusable (exit code 1).
#include "core/db/accesbase.h"
#include "core/db/majbase.h"
#include "core/services/boites.h"
#include "core/services/profil.h"
#include "core/services/programme.h"
#include "core/services/reglages.h"
#include "upgrade/codesortie.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    QTemporaryDir reglages;
    if (!reglages.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(reglages.path()));
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "usage: miseajour FILE PROGRAM_FOLDER\n";
        return 2;
    }
    const QString fichier = QFileInfo(args.at(1)).absoluteFilePath();
    const QString dossier = QFileInfo(args.at(2)).absoluteFilePath();

    bool echec = false;
    Boites::FixeRepondeurMessage([&](const Boites::Demande& d) {
        err << "miseajour: " << d.titre << " : " << d.texte << "\n";
        echec = true;
        return QMessageBox::Ok;
    });
    Programme::FixeTerminaison([&](int) {
        err << "miseajour: " << fichier << " could not be opened\n";
        err.flush();
        std::exit(1);
    });

    // The companion programs beside the main program's place, run one at a
    // time and waited for.
    Programme::FixeChemin(dossier + QStringLiteral("/Tonnelix"));
    MajBase::FixeLanceur([&](const QString& programme, const QString& argument) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(VariableSansAttente), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(programme, {argument});
        if (!p.waitForStarted(-1))
            return false;
        p.waitForFinished(-1);
        const QString nom = QFileInfo(programme).fileName();
        if (p.exitStatus() != QProcess::NormalExit) {
            err << "miseajour: " << nom << " crashed\n";
            echec = true;
        } else if (p.exitCode() == CodeSortie::FichierAbsent) {
            err << "miseajour: warning: " << nom << " found no data file: its tables stay empty\n";
        } else if (p.exitCode() != CodeSortie::Reussite) {
            err << "miseajour: " << nom << " failed (exit code " << p.exitCode() << ")\n";
            echec = true;
        }
        return true;
    });

    g_pAccesBase = new CAccesBase(fichier, 1);
    ChaineMiseAJourBase();
    ChaineMiseAJourBase();
    const QString version = g_pAccesBase->Valeur(QStringLiteral("SELECT [Version Base] FROM INFO")).toString();
    delete g_pAccesBase;
    g_pAccesBase = nullptr;

    const QString reglage = Profil::LitTexte(Profil::Config, Reglages::VersionBase);
    if (version != QLatin1String("6.00") || reglage != QLatin1String("6.00")) {
        err << "miseajour: the file stands at \"" << version << "\" (setting \"" << reglage << "\"), not 6.00\n";
        echec = true;
    }
    return echec ? 1 : 0;
}
