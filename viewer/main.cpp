#include "shared/LoadImageFile.h"
#include "viewer/Main.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Glimpo"));
    glimpo::TfMain fMain(app.arguments().mid(1), suite::LoadImageFile);
    if (!fMain.terminated()) {
        fMain.showViewer();
        app.exec();
    }
    // The viewer reports nothing to whoever started it.
    return 0;
}
