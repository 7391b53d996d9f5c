/*
 * Turns the raw argument vector into Qt strings, then sorts them into option flags and picture
 * files. The list from programArguments feeds both hasNoArguments and parseArguments; these skip
 * empty strings alike, so a list of nothing but empty strings counts as no arguments and also
 * yields no files.
 */
#include "viewer/CommandLine.h"

namespace glimpo {

ViewerArguments parseArguments(const QStringList &arguments)
{
    ViewerArguments result;
    for (const QString &a : arguments) {
        if (a.isEmpty())
            continue;
        // A repeated option just sets its flag again, while an unknown one such as "-foo" falls
        // through and is kept as a file name.
        if (a == QLatin1String("-center"))
            result.center = true;
        else if (a == QLatin1String("-back"))
            result.back = true;
        else if (a == QLatin1String("-noclose"))
            result.noClose = true;
        else
            result.files.append(a);
    }
    return result;
}

QStringList programArguments(int argc, const char *const *argv)
{
    QStringList arguments;
    // Index 0 holds the program's name; with argc at 0 or 1 the list stays empty.
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

bool hasNoArguments(const QStringList &arguments)
{
    for (const QString &a : arguments)
        if (!a.isEmpty())
            return false;
    return true;
}

QString usageText()
{
    const QStringList lines = {
        QStringLiteral("Usage:  Glimpo  <FileName> [Options]"),
        QString(),
        QStringLiteral("Where <FileName> is the name of the image file that you want to display."),
        QString(),
        QStringLiteral("Options:"),
        QStringLiteral("  -center: Centers the image instead of stretching it."),
        QStringLiteral("  -back: Show the 'back' button (for using with Discora)."),
        QStringLiteral("  -noclose: Don't Show the 'close' button."),
        QString(),
        QStringLiteral("Note: If both Close and Back buttons are hidden, the program can be closed "
                       "using the Escape key."),
    };
    return lines.join(QChar(u'\r'));
}

} // namespace glimpo
