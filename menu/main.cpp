#include "menu/Albums.h"
#include "menu/Common.h"
#include "menu/Main.h"
#include "menu/ShowText.h"
#include "platform/Paths.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Discora"));
    if (!discora::startUp(platform::programFolder()))
        return 1;

    discora::TfMain fMain;
    fMain.showText = [](const QString &path, const QString &title, const discora::TTextParameters &params) {
        discora::ShowTextFile(path, title, params);
    };
    fMain.showAlbum = [&fMain](int album) {
        discora::ShowAlbum(album, [&fMain] { fMain.AppActivate(); }, fMain.showText);
    };
    fMain.showOnScreen();
    return app.exec();
}
