#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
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
        const qsizetype slash = p.lastIndexOf(u'/');
        if (slash < 0)
            return QString();
        if (slash == 0)
            return isFolder(QStringLiteral("/")) ? QStringLiteral("/") : QString();
        p.truncate(slash);
    }
}

QString programFolder()
{
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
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
    return dot < fileNameStart(path) ? QString() : path.mid(dot).toUpper();
}

} // namespace platform
