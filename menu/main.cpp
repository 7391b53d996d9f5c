/*
 * Creates the application, reads the start-up data and runs the main window until the event loop
 * ends, or returns 1 when startUp gives nothing. The text and album windows are handed to the main
 * window as callbacks before it is shown.
 */
#include "menu/Albums.h"
#include "menu/Common.h"
#include "menu/Main.h"
#include "menu/ShowText.h"
#include "menu/StateFile.h"
#include "platform/Paths.h"
#include "platform/ProgramStart.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Discora"));
    platform::prepareProgram(platform::programIcon(QStringLiteral("discora")));
    const std::optional<discora::MenuStart> start = discora::startUp(platform::programFolder());
    if (!start)
        return 1;

    discora::TfMain fMain(*start);
    discora::StateFile state(discora::StateFile::pathFromEnvironment());
    // Watched first, so album pages watched later count as on top of it.
    state.watch(fMain);
    fMain.showText = [](const QString &path, const QString &title, const discora::TTextParameters &params) {
        discora::ShowTextFile(path, title, params);
    };
    // The captured references stay valid because both objects are locals of main that outlive
    // exec.
    fMain.showAlbum = [&fMain, &state](int album) {
        discora::ItemClickHandlers mainWindow;
        mainWindow.appActivate = [&fMain] { fMain.AppActivate(); };
        mainWindow.stopSound = [&fMain] { fMain.stopSound(); };
        discora::ShowAlbum(album, fMain.start(), mainWindow, fMain.showText,
                           [&state](discora::MenuPage &page) { state.watch(page); });
    };
    fMain.showOnScreen();
    return app.exec();
}
