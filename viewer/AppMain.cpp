#include "platform/ProgramStart.h"
#include "shared/LoadImageFile.h"
#include "viewer/CommandLine.h"
#include "viewer/Main.h"
#include "viewer/PictureLoad.h"

#include <QApplication>
#include <QThread>

int main(int argc, char **argv)
{
    // Qt takes the first thread that asks for its thread data for the main one; asked
    // here first, it cannot be the early decode's worker.
    QThread::currentThread();
    platform::prepareRuntime();
    // Every argument is the viewer's own: Qt is shown none of them, so a picture
    // named "-reverse" or following "-style" is never taken as a Qt option.
    const QStringList arguments = glimpo::programArguments(argc, argv);
    // Starting Qt takes as long as a good part of a large photo's decode: let them overlap.
    std::unique_ptr<glimpo::PictureLoad> early = glimpo::startEarly(arguments, suite::decodeImageFile);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    app.setApplicationName(QStringLiteral("Glimpo"));
    platform::prepareProgram(platform::programIcon(QStringLiteral("glimpo")));
    glimpo::TfMain fMain(arguments, suite::decodeImageFile, std::move(early));
    if (!fMain.terminated()) {
        fMain.showViewer();
        app.exec();
    }
    // The viewer reports nothing to whoever started it.
    return 0;
}
