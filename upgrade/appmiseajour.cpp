/*
 * Runs a companion program. It picks the database path, refuses to start when the same program
 * already works on that file, opens the database into the shared g_pAccesBase, runs the dialog
 * that does the work and gives back the dialog's exit code. LanceProgrammeMiseAJour builds the Qt
 * application first and turns on unattended mode when the environment variable is exactly "1",
 * then calls InitInstance.
 */
#include "upgrade/appmiseajour.h"

#include "core/db/accesbase.h"
#include "core/services/boites.h"
#include "core/services/programme.h"
#include "core/services/traduction.h"
#include "core/services/verrou.h"
#include "upgrade/codesortie.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

int CAppliMiseAJour::InitInstance(const QStringList& arguments)
{
    // Qt's buttons in French in every box, as in Tonnelix.
    QObject traduction;
    Traduction::ChargeQt(&traduction);
    const QString dossier = Programme::Dossier();
    g_Repertoire = dossier + QLatin1Char('/');
    g_CheminBase = arguments.size() > 1 ? arguments.at(1) : g_Repertoire + QStringLiteral("Tonnelix.mdb");
    // Kept in scope until the function returns, so the lock spans the whole run of the dialog, its
    // boxes included.
    const Verrou::Travail travail(Nom(), g_CheminBase);
    if (travail.Occupe()) {
        Boites::Message(nullptr,
                        QStringLiteral("%1 met déjà à jour la base %2 ; attendez qu'il ait fini.")
                            .arg(Nom(), QDir::toNativeSeparators(g_CheminBase)),
                        Nom(), QMessageBox::Ok, QMessageBox::Information);
        return CodeSortie::DejaEnCours;
    }
    g_pAccesBase = new CAccesBase(g_CheminBase, CodeSortie::BaseInaccessible);

    int code = CodeSortie::Reussite;
    {
        std::unique_ptr<CDlgMiseAJour> dlg = CreeDialogue();
        dlg->exec();
        code = dlg->CodeDeSortie();
    }
    delete g_pAccesBase;
    g_pAccesBase = nullptr;
    return code;
}

int LanceProgrammeMiseAJour(int argc, char** argv, CAppliMiseAJour& appli)
{
    QApplication qapp(argc, argv);
    if (qEnvironmentVariable(VariableSansAttente) == QLatin1String("1")) {
        CDlgMiseAJour::FixeSansAttente(true);
        Boites::FixeRepondeurMessage([](const Boites::Demande& d) {
            QTextStream(stderr) << QCoreApplication::applicationName() << " - " << d.titre << " : " << d.texte << "\n";
            return QMessageBox::Ok;
        });
    }
    return appli.InitInstance(qapp.arguments());
}
