#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

QString toFsPath(const QString &path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    return p;
}

QString absoluteFsPath(const QString &path)
{
    if (path.isEmpty())
        return QString();
    return QDir::current().absoluteFilePath(toFsPath(path));
}

QString programFolder()
{
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

} // namespace platform
