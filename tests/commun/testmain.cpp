/*
 * Runs every test class registered through TONNELIX_TEST, or only the one named on the command
 * line. Each registration stores a factory under the base name of its source file. main walks that
 * map in name order and builds each object in turn. It then runs it with Qt Test, passing on the
 * remaining arguments. The exit code is the total count of failures, or 2 when the requested name
 * was never registered.
 */
#include "commun/testmain.h"

#include "commun/fixture.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>
#include <memory>

namespace {
std::map<QString, std::function<QObject*()>>& registre()
{
    // A function-local static, so registrations made by static initializers in other files find
    // the map already built, whatever order those files are initialised in.
    static std::map<QString, std::function<QObject*()>> r;
    return r;
}
} // namespace

void TestMain::Enregistre(const char* fichier, std::function<QObject*()> fabrique)
{
    // The key is the file name without its folder or extension: "tests/core/tst_apropos.cpp" gives
    // "tst_apropos". A second class registered from the same file replaces the first.
    registre()[QFileInfo(QString::fromUtf8(fichier)).completeBaseName()] = std::move(fabrique);
}

int main(int argc, char** argv)
{
    // Settings and data of this run only.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path() + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(config.path() + QStringLiteral("/data")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(config.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // First argument: the test file to run; the rest goes to Qt Test.
    QString seul;
    std::vector<char*> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        // Only argv[1] can name a test, and only when it does not look like an option.
        // "tst_apropos -v2" runs one class; "-v2" alone runs all of them.
        if (seul.isEmpty() && i == 1 && argv[i][0] != '-')
            seul = QString::fromLocal8Bit(argv[i]);
        else
            args.push_back(argv[i]);
    }
    int n = int(args.size());
    QApplication app(n, args.data());
    app.setApplicationName(QStringLiteral("Tonnelix"));
    // No test starts a companion program unless it says so.
    Fixture::CompagnonsFictifs();

    int echecs = 0;
    for (auto& [nom, fabrique] : registre()) {
        if (!seul.isEmpty() && nom != seul)
            continue;
        std::unique_ptr<QObject> test(fabrique());
        echecs += QTest::qExec(test.get(), n, args.data());
    }
    // Checked after the loop: an unknown name ran nothing, and the exit status 2 tells this apart
    // from a run whose failures happened to number 2.
    if (!seul.isEmpty() && !registre().count(seul)) {
        fprintf(stderr, "no test named %s\n", qPrintable(seul));
        return 2;
    }
    return echecs;
}
