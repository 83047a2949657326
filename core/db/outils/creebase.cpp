// creebase FILE VERSION [SCRIPT.sql ...]
// Makes a new cellar file at a schema version, filled by the SQL scripts.
#include "core/db/dberreur.h"
#include "core/db/schema.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() < 3) {
        err << "usage: creebase FILE VERSION [SCRIPT.sql ...]\n";
        return 2;
    }
    try {
        Schema::CreeBase(args.at(1), args.at(2), args.mid(3));
    } catch (const DbError& e) {
        err << "creebase: " << e.description() << "\n";
        return 1;
    }
    return 0;
}
