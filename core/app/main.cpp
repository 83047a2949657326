/*
 * Builds the Qt application, initialises CTonnelixApp from the arguments, then runs the event
 * loop.
 */
#include "core/app/tonnelixapp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    CTonnelixApp app;
    if (!app.InitInstance(qapp.arguments()))
        return 1;
    return qapp.exec();
}
