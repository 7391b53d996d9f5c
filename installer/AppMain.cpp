/*
 * Calls prepareRuntime() before the QApplication exists, then sets name and icon before the
 * installer runs and supplies the exit code.
 */
#include "installer/Main.h"
#include "platform/ProgramStart.h"

#include <QApplication>

int main(int argc, char **argv)
{
    platform::prepareRuntime();
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tarvik"));
    platform::prepareProgram(platform::programIcon(QStringLiteral("tarvik")));
    return tarvik::runInstaller(app);
}
