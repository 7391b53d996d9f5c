/*
 * Creates the application object before any window, then returns runInstaller's result.
 */
#include "installer/Main.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tarvik"));
    return tarvik::runInstaller(app);
}
