#include "core/services/traduction.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Traduction {

bool ChargeQt(QObject* proprietaire)
{
    auto* qtbase = new QTranslator(proprietaire);
    if (!qtbase->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qtbase;
        return false;
    }
    // Taken back from the application when the translator goes.
    return QCoreApplication::installTranslator(qtbase);
}

} // namespace Traduction
