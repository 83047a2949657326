#pragma once

#include "upgrade/dlgmiseajour.h"

#include <QStringList>
#include <memory>

// The application object of a companion program: the database opened, then
// the one progress dialog, whose initialisation does the work.
class CAppliMiseAJour {
public:
    virtual ~CAppliMiseAJour() = default;

    // arguments: the program's command line. Its one argument is the path
    // of the database to fill; without it, "Tonnelix.mdb" beside the
    // program. The data files are always looked for beside the program.
    // Gives the exit code (CodeSortie); when the database cannot be opened,
    // the process ends there with CodeSortie::BaseInaccessible.
    int InitInstance(const QStringList& arguments);

protected:
    virtual std::unique_ptr<CDlgMiseAJour> CreeDialogue() = 0;
};

// The main of a companion program: the Qt application, the unattended mode
// when the environment asks for it, InitInstance.
int LanceProgrammeMiseAJour(int argc, char** argv, CAppliMiseAJour& appli);
