#include "menu/Albums.h"
#include "menu/Common.h"
#include "menu/DiskCheck.h"
#include "menu/Main.h"
#include "menu/ShowText.h"
#include "menu/StateFile.h"
#include "platform/Fonts.h"
#include "platform/Paths.h"
#include "platform/ProgramStart.h"

#include <QApplication>
#include <QTextStream>

// Start-up, by thread. Steps on the main thread run in this order; the workers:
//
//   worker "font configuration" (FontConfigurationReader): fontconfig's configuration,
//       its files and caches, from the top of main(), while Qt loads its libraries and
//       connects to the display. Waits for nothing.
//   main: the application object (display, platform plugin; no font calls).
//   main: waits for the font configuration, then prepareProgram registers the disk
//       runtime's fonts: nothing on this thread calls into fontconfig before it is set
//       up, so it is never set up twice at once.
//   worker "font list" (FontDatabaseReader): Qt's list of the system's fonts, so the
//       first caption measured finds it read. Waits for the font configuration.
//   main: the menu file is read and the disk's own font files are registered (after
//       the wait above), then the window is built; its first caption waits on Qt's
//       font database for the font list, if that is not read yet.
//   worker "background" (MenuPage::startBackground): the background picture is
//       decoded from the moment the menu file is read; the page takes it once its
//       labels are made, waiting for it then.
//   worker "sound library" (platform::preloadSdlMixer): SDL2_mixer is opened when the
//       menu names a sound; the sound waits for it when the window first becomes active.
//   main: the window is shown and painted; after the first frame, from the event loop:
//       the rows below the first screen, the about panel's labels, the game controllers.
int main(int argc, char **argv)
{
    platform::prepareRuntime();
    if (argc > 1 && qstrcmp(argv[1], "--check") == 0) {
        // A report for the disk's author: no window, no sound, no display needed.
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        return discora::runDiskCheck(app.arguments().mid(2), platform::programFolder(), out);
    }
    const platform::FontConfigurationReader fontConfiguration;
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Discora"));
    fontConfiguration.wait();
    platform::prepareProgram(platform::programIcon(QStringLiteral("discora")));
    const platform::FontDatabaseReader fonts(fontConfiguration);
    const std::optional<discora::MenuStart> start = discora::startUp(platform::programFolder());
    if (!start)
        return 1;

    discora::TfMain fMain(*start);
    discora::StateFile state(discora::StateFile::pathFromEnvironment());
    state.watch(fMain);
    fMain.showText = [](const QString &path, const QString &title, const discora::TTextParameters &params) {
        discora::ShowTextFile(path, title, params);
    };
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
