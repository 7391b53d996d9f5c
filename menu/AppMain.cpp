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
    platform::prepareProgram(platform::programIcon(QStringLiteral("discora")));
    const platform::FontDatabaseReader fonts(fontConfiguration);
    const std::future<void> paintHelpers = platform::startPaintHelpers();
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
