#include "installer/TemporaryCopy.h"

#include "platform/IniFile.h"
#include "shared/IniSchema.h"
#include "platform/ProcessStarter.h"
#include "platform/QuitSignals.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tarvik {

namespace {

const QString Prefix = QStringLiteral("tarvik-");
// Proof that a folder is a copy's own, so that only such a folder is ever removed.
const QString Marker = QStringLiteral(".tarvik-temporary");

QString withSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

bool copyOne(const QString &from, const QString &to, mode_t mode)
{
    const QByteArray src = QFile::encodeName(from);
    struct stat st;
    if (::lstat(src.constData(), &st) != 0)
        return false;
    if (S_ISLNK(st.st_mode)) {
        // Libraries come as a file and its version links: keep the links.
        QByteArray target(4096, '\0');
        const ssize_t n = ::readlink(src.constData(), target.data(), size_t(target.size()));
        return n > 0 && ::symlink(target.left(n).constData(), QFile::encodeName(to).constData()) == 0;
    }
    if (S_ISDIR(st.st_mode))
        return ::mkdir(QFile::encodeName(to).constData(), 0700) == 0;
    if (!S_ISREG(st.st_mode))
        return true; // nothing a program needs
    // Copied by us, so ours to make readable, and the program runnable, whatever the
    // disk's file system said.
    return QFile::copy(from, to) && ::chmod(QFile::encodeName(to).constData(), mode) == 0;
}

bool copyTree(const QString &from, const QString &to)
{
    if (!copyOne(from, to, 0600))
        return false;
    if (QFileInfo(from).isSymLink() || !QFileInfo(from).isDir())
        return true;
    const QDir dir(from);
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        if (!copyTree(dir.filePath(name), to + u'/' + name))
            return false;
    return true;
}

} // namespace

bool asksForDiskChange(const platform::IniFile &ini)
{
    using namespace suite::ini::installer;
    const int count = suite::ini::readNumber(ini, kSection, kFileCount);
    for (int i = 1; i <= count; ++i)
        if (suite::ini::readFlag(ini, kSection, kChangeCd, i))
            return true;
    return false;
}

QStringList temporaryBases()
{
    QStringList candidates{QDir::tempPath()};
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        candidates << qEnvironmentVariable("XDG_RUNTIME_DIR");
    candidates << QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    QStringList bases;
    for (const QString &c : std::as_const(candidates)) {
        struct statvfs fs;
        if (!c.isEmpty() && ::statvfs(QFile::encodeName(c).constData(), &fs) == 0 && !(fs.f_flag & ST_NOEXEC))
            bases << c;
    }
    return bases;
}

QString makeTemporaryCopy(const QString &program, const QStringList &bases)
{
    const QFileInfo info(program);
    if (!info.isFile())
        return QString();
    const QString runtime = info.dir().filePath(RuntimeFolderName);
    for (const QString &base : bases) {
        QByteArray name = QFile::encodeName(withSlash(base) + Prefix) + "XXXXXX";
        if (!::mkdtemp(name.data()))
            continue;
        const QString folder = withSlash(QFile::decodeName(name));
        QFile marker(folder + Marker);
        bool ok = marker.open(QIODevice::WriteOnly);
        marker.close();
        ok = ok && copyOne(program, folder + info.fileName(), 0700);
        if (ok && QFileInfo(runtime).isDir())
            ok = copyTree(runtime, folder + RuntimeFolderName);
        if (ok)
            return folder;
        // A full or refusing file system: the next base may do.
        removeTemporaryCopy(folder);
    }
    return QString();
}

bool isTemporaryCopy(const QString &folder)
{
    const QFileInfo info(QDir::cleanPath(folder));
    return info.fileName().startsWith(Prefix) && info.isDir() && info.ownerId() == ::getuid()
        && QFileInfo(info.filePath() + u'/' + Marker).isFile();
}

bool startTemporaryCopy(const QString &copyFolder, const QString &programName, const QString &diskFolder)
{
    // Paths into the disk's runtime that the environment carries (plugins, fonts)
    // point into the copy's runtime instead.
    const QString diskRuntime = withSlash(diskFolder) + RuntimeFolderName;
    const QString copyRuntime = copyFolder + RuntimeFolderName;
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &key : env.keys()) {
        QString value = env.value(key);
        if (value.contains(diskRuntime))
            qputenv(key.toLocal8Bit().constData(), value.replace(diskRuntime, copyRuntime).toLocal8Bit());
    }
    qputenv(DiskFolderVariable, QFile::encodeName(withSlash(diskFolder)));
    const bool started = platform::startProcess(u'"' + copyFolder + programName + u'"', copyFolder);
    qunsetenv(DiskFolderVariable);
    return started;
}

void removeAtForcedQuit(const QString &copyFolder)
{
    QList<QByteArray> paths;
    QDirIterator it(copyFolder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << QFile::encodeName(it.next());
    // A folder's entries go before the folder.
    std::stable_sort(paths.begin(), paths.end(),
                     [](const QByteArray &a, const QByteArray &b) { return a.count('/') > b.count('/'); });
    paths << QFile::encodeName(QDir::cleanPath(copyFolder));
    platform::setTemporaryTree(paths);
}

void removeTemporaryCopy(const QString &copyFolder)
{
    platform::setTemporaryTree({});
    QDir(copyFolder).removeRecursively();
}

} // namespace tarvik
