#include "platform/DesktopLauncher.h"

#include "platform/PathResolver.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // GLib looks for the program before it turns "%%" back into "%", finds no such
    // file and refuses the whole launcher: such a program is started by the shell,
    // which gets its path as an argument, after the expansion.
    if (l.target.contains(u'%'))
        exec = QStringLiteral("/bin/sh -c ") + quoteExecArgument(QStringLiteral("exec \"$0\" \"$@\"")) + u' ' + exec;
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
    for (const auto &[key, value] : l.ownKeys)
        text += key + u'=' + escapeValue(value) + u'\n';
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

bool launcherCarries(const QString &file, const QString &key, const QString &value)
{
    // A launcher is a few hundred bytes: anything far larger is not one of ours.
    constexpr qint64 kMaxSize = 64 * 1024;
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    QByteArray text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxSize) {
        text.resize(qsizetype(st.st_size));
        const ssize_t n = ::read(fd, text.data(), size_t(text.size()));
        text.resize(n < 0 ? 0 : qsizetype(n));
    }
    ::close(fd);
    const QByteArray line = (key + u'=' + escapeValue(value)).toUtf8();
    return text.split('\n').contains(line);
}

QString desktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString applicationsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
}

QString launcherIcon(const QString &program, const QString &themeIcon)
{
    const QFileInfo info(program);
    const QString base = info.path() + u'/' + info.completeBaseName();
    for (const char *ext : {".png", ".svg", ".xpm", ".ico"}) {
        const ResolvedPath r = resolveDiskPath(base + QLatin1String(ext));
        if (r.exists() && QFileInfo(r.path).isFile())
            return QFileInfo(r.path).absoluteFilePath();
    }
    if (!themeIcon.isEmpty()) {
        QStringList files;
        for (const char *size : {"scalable", "256x256", "128x128", "64x64", "48x48", "32x32"}) {
            const QString ext = qstrcmp(size, "scalable") == 0 ? QStringLiteral(".svg") : QStringLiteral(".png");
            files << QStringLiteral("icons/hicolor/%1/apps/%2%3").arg(QLatin1String(size), themeIcon, ext);
        }
        for (const QString &f : std::as_const(files))
            if (!QStandardPaths::locate(QStandardPaths::GenericDataLocation, f).isEmpty())
                return themeIcon;
        // Installed under a prefix the desktop does not search: name the file itself.
        // The program's own folder, not the process's: started through the dynamic
        // loader, the process's file is the loader.
        const QString share = QDir::cleanPath(platform::programFolder() + QStringLiteral("../share/"));
        for (const QString &f : std::as_const(files))
            if (QFileInfo(share + u'/' + f).isFile())
                return share + u'/' + f;
    }
    return GenericProgramIcon;
}

bool markLauncherTrusted(const QString &file)
{
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        return false;
    QProcess p;
    p.setProgram(gio);
    p.setArguments({QStringLiteral("set"), file, QStringLiteral("metadata::trusted"), QStringLiteral("true")});
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace platform
