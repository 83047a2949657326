#pragma once

// The whole main program started in the test process on a temporary cellar:
// settings "Base" pointing at it, no splash. For the tests of the areas that
// link the application.

#include "commun/fixture.h"
#include "core/app/mainframe.h"
#include "core/app/tonnelixapp.h"
#include "core/app/tonnelixview.h"
#include "core/services/profil.h"

#include <QtTest>
#include <memory>

namespace Fixture {

class Appli {
public:
    // A cellar at the version given (with the starter data when depart),
    // then the program started on it. Fill the file with `base` before
    // Demarre() when the test needs rows at start-up.
    explicit Appli(const QString& version = QStringLiteral("6.00"), bool depart = true) : fichier(version, depart)
    {
        EffaceReglages();
        Profil::EcritTexte(Profil::Config, QStringLiteral("Base"), fichier.Chemin());
        // The file is already at its schema: the upgrade chain has nothing to do.
        Profil::EcritTexte(Profil::Config, QStringLiteral("Version Base"), QStringLiteral("6.00"));
    }

    bool Demarre()
    {
        app = std::make_unique<CTonnelixApp>();
        return app->InitInstance({QStringLiteral("Tonnelix"), QStringLiteral("-Embedding")});
    }

    CMainFrame* Frame() const { return app->Frame(); }
    CTonnelixView* Vue() const { return app->Frame()->Vue(); }

    FichierBase fichier;
    std::unique_ptr<CTonnelixApp> app;
};

} // namespace Fixture
