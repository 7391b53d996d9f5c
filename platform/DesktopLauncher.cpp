#include "platform/DesktopLauncher.h"

#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {

namespace {

// The escapes of a launcher's string values.
QString escapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case ' ':
            // A leading blank would be dropped by readers.
            out += i == 0 ? QLatin1String("\\s") : QLatin1String(" ");
            break;
        default: out += c;
        }
    }
    return out;
}

// One argument of the Exec key: quoted, with the characters that are special inside
// the quotes escaped, and "%" doubled so it is not taken for a field code.
QString quoteExecArgument(const QString &arg)
{
    QString q = QStringLiteral("\"");
    for (const QChar c : arg) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            q += u'\\';
        if (c == u'%')
            q += u'%';
        q += c;
    }
    q += u'"';
    return q;
}

} // namespace

QByteArray desktopLauncherText(const DesktopLauncher &l)
{
    QString exec = quoteExecArgument(l.target);
    for (const QString &a : QProcess::splitCommand(l.arguments))
        exec += u' ' + quoteExecArgument(a);

    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    text += QStringLiteral("Name=") + escapeValue(l.name) + u'\n';
    text += QStringLiteral("Exec=") + escapeValue(exec) + u'\n';
    if (!l.workingDir.isEmpty())
        text += QStringLiteral("Path=") + escapeValue(l.workingDir) + u'\n';
    if (!l.icon.isEmpty())
        text += QStringLiteral("Icon=") + escapeValue(l.icon) + u'\n';
    text += QStringLiteral("Terminal=false\n");
    return text.toUtf8();
}

bool writeDesktopLauncher(const DesktopLauncher &launcher, const QString &file)
{
    if (file.isEmpty())
        return false;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = desktopLauncherText(launcher);
    if (out.write(text) != text.size())
        return false;
    if (!out.commit())
        return false;
    return QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                           | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

QString desktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

} // namespace platform
