#include "installer/TemporaryCopy.h"
#include "installer/Install.h"

#include "platform/IniFile.h"
#include "shared/IniSchema.h"
#include "platform/ProcessStarter.h"
#include "platform/QuitSignals.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QDateTime>
#include <QSaveFile>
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

// When a process started, in clock ticks since boot; -1 when there is no such process.
// With the process id it names one process, whatever ids are reused later.
qint64 processStart(qint64 pid)
{
    if (pid <= 0)
        return -1;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The name in parentheses may hold blanks: the fields count from its end.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    bool ok = false;
    const qint64 start = fields.size() > 19 ? fields.at(19).toLongLong(&ok) : -1;
    return ok ? start : -1;
}

// The marker names the process that uses the copy: "pid start".
bool writeMarker(const QString &folder)
{
    QSaveFile marker(folder + Marker);
    if (!marker.open(QIODevice::WriteOnly))
        return false;
    const qint64 pid = ::getpid();
    marker.write(QByteArray::number(pid) + ' ' + QByteArray::number(processStart(pid)) + '\n');
    return marker.commit();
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
    const InstallPlan plan = readInstallPlan(ini);
    return std::any_of(plan.sources.begin(), plan.sources.end(), [](const InstallSource &s) { return s.changeDisk; });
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
        bool ok = writeMarker(folder);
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

void claimTemporaryCopy(const QString &copyFolder)
{
    writeMarker(withSlash(copyFolder));
}

QStringList removeStaleCopies(const QStringList &bases)
{
    QStringList removed;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QString &base : bases) {
        for (const QString &name : QDir(base).entryList({Prefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
            const QString folder = withSlash(base) + name;
            // Only a real folder of this account's, marked as a copy: nothing else
            // in a shared temporary folder is ours to remove.
            struct stat st;
            if (::lstat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode)
                || st.st_uid != ::getuid())
                continue;
            const QString markerPath = folder + u'/' + Marker;
            if (::lstat(QFile::encodeName(markerPath).constData(), &st) != 0 || !S_ISREG(st.st_mode)
                || st.st_size > 100)
                continue;
            if (QFileInfo(markerPath).lastModified().toUTC().secsTo(now) < 60)
                continue;
            QFile marker(markerPath);
            if (!marker.open(QIODevice::ReadOnly))
                continue;
            const QList<QByteArray> fields = marker.readAll().trimmed().split(' ');
            const qint64 pid = fields.value(0).toLongLong();
            const qint64 start = fields.value(1).toLongLong();
            if (pid > 0 && processStart(pid) == start)
                continue; // still running
            if (QDir(folder).removeRecursively())
                removed << folder;
        }
    }
    return removed;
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
