#pragma once

#include "upgrade/dlgmiseajour.h"

#include <QStringList>
#include <memory>

// The application object of a companion program: the database opened, then
// the one progress dialog, whose initialisation does the work.
class CAppliMiseAJour {
public:
    virtual ~CAppliMiseAJour() = default;

    // Loads Qt's French texts first (Traduction), for the boxes' buttons.
    // arguments: the program's command line. Its one argument is the path
    // of the database to fill; without it, "Tonnelix.mdb" beside the
    // program. The data files are always looked for beside the program.
    // Gives the exit code (CodeSortie); when the database cannot be opened,
    // the process ends there with CodeSortie::BaseInaccessible. While it
    // works it holds its lock on the file (Verrou): a second run of the same
    // program on the same file, while the first one works or waits for its
    // user, says so and ends with CodeSortie::DejaEnCours, touching nothing.
    int InitInstance(const QStringList& arguments);

protected:
    // "Mivorel", "Quentrel": the name the main program knows it by,
    // whatever the name of the program file.
    virtual QString Nom() const = 0;
    virtual std::unique_ptr<CDlgMiseAJour> CreeDialogue() = 0;
};

// The main of a companion program: the Qt application, the unattended mode
// when the environment asks for it, InitInstance.
int LanceProgrammeMiseAJour(int argc, char** argv, CAppliMiseAJour& appli);
