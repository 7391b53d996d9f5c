#include "menu/Common.h"
#include "platform/Paths.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Discora"));
    if (!discora::startUp(platform::programFolder()))
        return 1;
    return 0;
}
