#include "platform/ProgramStart.h"

#include "platform/Fonts.h"
#include "platform/QuitSignals.h"

#include "platform/Paths.h"

#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QPixmap>

namespace platform {

QIcon programIcon(const QString &name)
{
    // Read as what it is: a reader left to find out loads every image plugin first,
    // which costs a program's first frame milliseconds.
    QImageReader reader(QStringLiteral(":/icons/%1.png").arg(name), "png");
    reader.setAutoDetectImageFormat(false);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(reader.read()));
    return icon;
}

void prepareRuntime()
{
    const QString runtime = runtimeFolder();
    if (runtime.isEmpty())
        return;
    // Not QT_PLUGIN_PATH: programs the menu starts would inherit it.
    QCoreApplication::setLibraryPaths({runtime + QStringLiteral("plugins")});
}

void prepareProgram(const QIcon &icon)
{
    installQuitSignals();
    const QString runtime = runtimeFolder();
    if (!runtime.isEmpty()) {
        // The stand-ins for the faces disks name most, whatever the machine has.
        const QDir fonts(runtime + QStringLiteral("fonts"));
        for (const QString &name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files))
            addFontResource(fonts.filePath(name));
    }
    installFontSubstitutes();
    QApplication::setWindowIcon(icon);
}

} // namespace platform
