#include "platform/ProgramStart.h"

#include "platform/Fonts.h"
#include "platform/QuitSignals.h"

#include <QApplication>

namespace platform {

QIcon programIcon(const QString &name)
{
    return QIcon(QStringLiteral(":/icons/%1.png").arg(name));
}

void prepareProgram(const QIcon &icon)
{
    installQuitSignals();
    installFontSubstitutes();
    startFontDatabase();
    QApplication::setWindowIcon(icon);
}

} // namespace platform
