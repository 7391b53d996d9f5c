/*
 * Path helpers of two kinds: some only cut or rewrite the string, others ask the system through
 * stat, mkdir or the process's memory map. The program's folder is found from the address of one
 * of its own functions and the runtime folder is built on it; both are worked out on first use and
 * kept. The functions that reach the file system don't convert "\", so a Windows path needs
 * toFsPath() first.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <sys/stat.h>

namespace platform {

QString toFsPath(const QString &path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    return p;
}

bool isFolder(const QString &path)
{
    struct stat st;
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

int makeFolder(const QString &path)
{
    if (isFolder(path))
        return 0;
    // A plain file already at path ends here too, with EEXIST.
    return ::mkdir(QFile::encodeName(path).constData(), 0777) == 0 ? 0 : errno;
}

bool makeFolders(const QString &path)
{
    return !path.isEmpty() && QDir().mkpath(path);
}

QString nearestExistingFolder(const QString &path)
{
    if (path.isEmpty())
        return QString();
    QString p = QDir::cleanPath(path);
    for (;;) {
        if (isFolder(p))
            return p;
        // A relative "a/b" is tried as "a/b", then "a", then gives up with an empty result,
        // without trying the current folder.
        const qsizetype slash = p.lastIndexOf(u'/');
        if (slash < 0)
            return QString();
        if (slash == 0)
            return isFolder(QStringLiteral("/")) ? QStringLiteral("/") : QString();
        p.truncate(slash);
    }
}

QString mappedFile(const void *address)
{
    // /proc/self/exe names the dynamic loader when a program of a disk without
    // executable bits was started through it; the mapping of the code does not lie.
    FILE *maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        return QString();
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    QString found;
    char line[4096 + 128];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long long from = 0, to = 0;
        int pathStart = 0;
        // %n isn't counted in the result, so two means both addresses were read; pathStart stays 0
        // if the line ended early.
        if (std::sscanf(line, "%llx-%llx %*s %*s %*s %*s %n", &from, &to, &pathStart) < 2 || pathStart <= 0)
            continue;
        if (wanted < from || wanted >= to)
            continue;
        QByteArray path(line + pathStart);
        while (path.endsWith('\n'))
            path.chop(1);
        // Anonymous memory leaves an empty name and "[stack]" has no leading "/", so both yield an
        // empty result.
        if (path.startsWith('/'))
            found = QFile::decodeName(path);
        break;
    }
    std::fclose(maps);
    return found;
}

QString programFolder()
{
    static const QString folder = [] {
        QString file = mappedFile(reinterpret_cast<const void *>(&programFolder));
        QString dir = file.isEmpty() ? QCoreApplication::applicationDirPath() : QFileInfo(file).absolutePath();
        if (!dir.endsWith(u'/'))
            dir += u'/';
        return dir;
    }();
    return folder;
}

QString runtimeFolder()
{
    static const QString folder = [] {
        const QString dir = programFolder() + QStringLiteral("runtime/");
        return isFolder(dir) ? dir : QString();
    }();
    return folder;
}

qsizetype fileNameStart(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path[i];
        if (c == u'\\' || c == u'/' || c == u':')
            return i + 1;
    }
    return 0;
}

QString fileNamePart(const QString &path)
{
    return path.mid(fileNameStart(path));
}

QString upperExtension(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    // In "a.b/c" the dot (1) lies before the name (4), so it is no extension; a missing dot (-1)
    // also lands here.
    return dot < fileNameStart(path) ? QString() : path.mid(dot).toUpper();
}

} // namespace platform
