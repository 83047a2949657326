#pragma once

// Shared main of the test executables: every test class registers itself
// under the name of its file; the executable runs the one named on its
// command line (or all of them).
//
// Before the application object exists, the main points XDG_CONFIG_HOME and
// XDG_DATA_HOME at a temporary folder, so that no test ever touches the real
// user's settings, and runs offscreen.

#include <QObject>
#include <QtTest>
#include <functional>

namespace TestMain {
void Enregistre(const char* fichier, std::function<QObject*()> fabrique);
}

#define TONNELIX_TEST(Classe)                                                                                          \
    static const int tonnelix_test_##Classe = (TestMain::Enregistre(__FILE__, [] { return new Classe; }), 0);
