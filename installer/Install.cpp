#include "installer/Install.h"
#include "installer/UsualFunctions.h"

#include "platform/DesktopLauncher.h"
#include "platform/FileCopy.h"
#include "platform/IniFile.h"
#include "platform/PathResolver.h"
#include "platform/Paths.h"
#include "shared/IniSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QRegularExpression>

#include <algorithm>
#include <sys/stat.h>

namespace tarvik {

namespace {

const QString CopyFailed = QStringLiteral("Error during the copy of the files.\r\rInstallation aborted.");

bool hasPattern(const QString &lastComponent)
{
    return lastComponent.contains(u'*') || lastComponent.contains(u'?');
}

QString withSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QStringList subFolders(const QString &folder)
{
    QStringList out;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        out << dir.filePath(name);
    return out;
}

// The mount table writes blanks, tabs, newlines and backslashes as a backslash and
// three octal digits.
QByteArray unescapeMountPoint(const QByteArray &field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto octal = [&](qsizetype k) { return k < field.size() && field[k] >= '0' && field[k] <= '7'; };
        if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            out += char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// False only when the desktop launcher could not be written: the applications menu's
// entry is a courtesy for desktops that show no icons, and its failure is no failed icon.
bool writeLaunchers(const QString &title, const QString &d)
{
    const QString program = d + MenuProgramName;
    const QString icon = platform::launcherIcon(program, MenuThemeIcon);
    const QString name = launcherFileName(title);
    const QString desktop = GetDesktopFolder();
    // New and minimal homes often have no desktop folder yet.
    if (desktop == QLatin1String("<Error>") || !platform::makeFolders(desktop))
        return false;
    const QString link = desktop + u'/' + name;
    if (!CreateShortcut(program, d, QString(), icon, 0, link, title))
        return false;
    platform::markLauncherTrusted(link); // where gio is missing, the desktop asks once
    const QString apps = platform::applicationsFolder();
    if (!apps.isEmpty() && platform::makeFolders(apps))
        CreateShortcut(program, d, QString(), icon, 0, apps + u'/' + name, title);
    return true;
}

} // namespace

bool SourcePresent(const QString &path, const QString &base)
{
    if (const auto folder = suite::ini::contentFolder(path))
        return platform::isFolder(platform::absoluteDiskPath(folder->isEmpty() ? QStringLiteral(".") : *folder, base));
    const QString fs = platform::toFsPath(path);
    const qsizetype slash = fs.lastIndexOf(u'/');
    // Other patterns cannot name an existing file; their folder is what the disk holds.
    if (hasPattern(fs.mid(slash + 1)))
        return platform::isFolder(
            platform::absoluteDiskPath(slash < 0 ? QStringLiteral(".") : fs.left(slash + 1), base));
    return platform::resolveDiskPath(fs, base).exists();
}

QString DiskPromptName(const QString &path)
{
    return suite::ini::contentFolder(path).value_or(platform::fileNamePart(path));
}

QString launcherFileName(const QString &title)
{
    // The title comes from the disk: separators would place the launcher elsewhere,
    // a leading dot would hide it.
    QString name = title;
    name.replace(u'/', u'_');
    name.replace(u'\\', u'_');
    name.replace(QChar(0), u'_');
    qsizetype dots = 0;
    while (dots < name.size() && name.at(dots) == u'.')
        ++dots;
    name.remove(0, dots);
    if (name.trimmed().isEmpty())
        name = MenuProgramName;
    return name + QStringLiteral(".desktop");
}

InstallPlan readInstallPlan(const platform::IniFile &ini)
{
    InstallPlan plan;
    using namespace suite::ini;
    using namespace suite::ini::installer;
    plan.title = readText(ini, kSection, kTitle);
    plan.menuFolder = readText(ini, kSection, kMenuFolder);
    const int count = readNumber(ini, kSection, kFileCount);
    for (int i = 1; i <= count; ++i)
        plan.sources.append({readText(ini, kSection, kFile, i), readFlag(ini, kSection, kChangeCd, i)});
    return plan;
}

LocatedSource resolveSource(const QString &written, const QString &base)
{
    LocatedSource r;
    if (const auto folder = suite::ini::contentFolder(written)) {
        const QString abs = platform::absoluteDiskPath(folder->isEmpty() ? QStringLiteral(".") : *folder, base);
        r.path = withSlash(abs) + QStringLiteral("*.*");
        r.present = platform::isFolder(abs);
        return r;
    }
    const QString fs = platform::toFsPath(written);
    const qsizetype slash = fs.lastIndexOf(u'/');
    const QString last = fs.mid(slash + 1);
    if (hasPattern(last)) {
        const QString abs = platform::absoluteDiskPath(slash < 0 ? QStringLiteral(".") : fs.left(slash + 1), base);
        r.path = withSlash(abs) + last;
        r.present = platform::isFolder(abs);
        return r;
    }
    r.path = platform::absoluteDiskPath(fs, base);
    r.present = platform::resolveDiskPath(fs, base).exists();
    return r;
}

InstallerDisk installerDisk(const QString &installerFolder, const QStringList &roots)
{
    InstallerDisk disk;
    disk.folder = withSlash(QDir::cleanPath(QDir(installerFolder).absolutePath()));
    disk.root = disk.folder;
    const QString real = withSlash(QFileInfo(disk.folder).canonicalFilePath());
    for (const QString &root : roots) {
        const QString r = QFileInfo(root).canonicalFilePath();
        if (r.isEmpty() || !real.startsWith(withSlash(r)) || real.size() <= withSlash(r).size())
            continue;
        // The volume is the folder right below the mount root.
        const QString volume = real.left(real.indexOf(u'/', withSlash(r).size()) + 1);
        disk.root = volume;
        disk.subFolder = real.mid(volume.size());
        disk.onVolume = true;
        break;
    }
    return disk;
}

QString pathOnDisk(const QString &written, const QString &subFolder)
{
    QString p = platform::toFsPath(written);
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    const bool fromRoot = p.contains(drive) || p.startsWith(u'/');
    p.remove(drive);
    QStringList parts;
    if (!fromRoot)
        parts = subFolder.split(u'/', Qt::SkipEmptyParts);
    for (const QString &part : p.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // The root of a disk has no parent, as on the disks' home system.
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts << part;
    }
    return parts.join(u'/');
}

QString diskPromptText(const QString &written, const QString &subFolder)
{
    return DiskPromptName(u'\\' + pathOnDisk(written, subFolder).replace(u'/', u'\\'));
}

QStringList mountedVolumes(const QStringList &roots)
{
    // The kernel lists mounts in the order they were made.
    QHash<QString, int> mountOrder;
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (table.open(QIODevice::ReadOnly)) {
        int n = 0;
        for (const QByteArray &line : table.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() > 4)
                mountOrder.insert(QFile::decodeName(unescapeMountPoint(fields.at(4))), ++n);
        }
    }
    // The mount roots themselves are no volumes (/media/$USER lies in /media).
    QSet<QString> seen;
    for (const QString &root : roots)
        seen.insert(QFileInfo(root).canonicalFilePath());
    struct Candidate
    {
        QString path;
        int mount;   // place in the mount table, 0 when not a mount point
        qint64 time; // change time in nanoseconds
    };
    QList<Candidate> found;
    for (const QString &root : roots) {
        for (const QString &folder : subFolders(root)) {
            const QString real = QFileInfo(folder).canonicalFilePath();
            if (real.isEmpty() || seen.contains(real))
                continue;
            seen.insert(real);
            struct stat st;
            qint64 time = 0;
            if (::stat(QFile::encodeName(folder).constData(), &st) == 0)
                time = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
            found.append({withSlash(QDir::cleanPath(folder)), mountOrder.value(real, 0), time});
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const Candidate &a, const Candidate &b) {
        if (a.mount != b.mount)
            return a.mount > b.mount;
        return a.time > b.time;
    });
    QStringList out;
    for (const Candidate &c : std::as_const(found))
        out << c.path;
    return out;
}

LocatedSource locateOnDisk(const QString &written, const InstallerDisk &disk, const QString &diskRoot)
{
    const QString onDisk = pathOnDisk(written, disk.subFolder);
    LocatedSource r = resolveSource(onDisk.isEmpty() ? QStringLiteral(".") : onDisk, diskRoot);
    r.disk = diskRoot;
    return r;
}

LocatedSource locateChangedDisk(const QString &written, const InstallerDisk &disk, const QStringList &volumes)
{
    const QString own = QFileInfo(disk.root).canonicalFilePath();
    const auto isOwn = [&](const QString &place) {
        const QString real = QFileInfo(place).canonicalFilePath();
        return real.isEmpty() ? QDir::cleanPath(place) == QDir::cleanPath(disk.root) : real == own;
    };
    QStringList places;
    for (const QString &volume : volumes)
        if (!isOwn(volume))
            places << volume;
    // A disk set unpacked into folders side by side: the folders beside disk 1's.
    if (!disk.onVolume)
        for (const QString &sibling : subFolders(QDir::cleanPath(disk.root + QStringLiteral(".."))))
            if (!isOwn(sibling))
                places << withSlash(sibling);
    for (const QString &place : std::as_const(places)) {
        const LocatedSource there = locateOnDisk(written, disk, place);
        if (there.present)
            return there;
    }
    return locateOnDisk(written, disk, disk.root);
}

QStringList volumeRoots()
{
    if (qEnvironmentVariableIsSet("TARVIK_MOUNT_ROOTS"))
        return qEnvironmentVariable("TARVIK_MOUNT_ROOTS").split(u':', Qt::SkipEmptyParts);
    const QString user = qEnvironmentVariable("USER");
    QStringList roots;
    if (!user.isEmpty())
        roots << QStringLiteral("/media/") + user << QStringLiteral("/run/media/") + user;
    roots << QStringLiteral("/media") << QStringLiteral("/mnt");
    return roots;
}

QString destinationFolder(const QString &typed, const QString &home)
{
    return withSlash(QDir::cleanPath(QDir(home).absoluteFilePath(platform::toFsPath(typed))));
}

QString pickerStartFolder(const QString &typed, const QString &home)
{
    if (typed.trimmed().isEmpty())
        return home;
    QString d = destinationFolder(typed, home);
    d.chop(1);
    const qsizetype slash = d.lastIndexOf(u'/');
    const QString near = platform::nearestExistingFolder(slash <= 0 ? QStringLiteral("/") : d.left(slash));
    return near.isEmpty() ? home : near;
}

InstallOutcome runInstall(const InstallJob &job, const InstallHooks &hooks)
{
    // Read whole, now: the values stay at hand after disk 1 has left the drive.
    const platform::IniFile ini(job.iniFile, platform::IniFile::kInstallerValueCap);
    const InstallPlan plan = readInstallPlan(ini);
    const QString &d = job.destination;

    // Only the last level is made: the folder that holds it must be there already.
    if (const int err = platform::makeFolder(d)) {
        hooks.message(QStringLiteral("I/O error: ") + ioErrorText(ioErrorCode(err)), ApplicationTitle,
                      platform::MsgIcon::Error);
        return InstallOutcome::FolderFailed;
    }

    platform::CopyRequest request;
    request.destination = d;
    request.progressTitle = QStringLiteral("Installing ") + job.title;
    request.owner = job.owner;

    // An empty folder is the installer's own.
    const InstallerDisk disk = installerDisk(job.installerFolder, job.volumeRoots);
    const QString menu = plan.menuFolder.isEmpty() ? QStringLiteral(".") : plan.menuFolder;
    request.source = locateOnDisk(menu + QStringLiteral("\\*.*"), disk, disk.root).path;
    if (platform::copyFiles(request) != 0) {
        hooks.message(CopyFailed, ApplicationTitle, platform::MsgIcon::Error);
        return InstallOutcome::CopyFailed;
    }

    // What the drive holds now: the installer's disk until a change finds another.
    QString current = disk.root;
    for (const InstallSource &source : plan.sources) {
        LocatedSource s;
        if (source.changeDisk) {
            // Asked at least once, even when the disk is already in.
            for (;;) {
                if (!hooks.askForDisk(diskPromptText(source.path, disk.subFolder))) {
                    hooks.message(QStringLiteral("Installation aborted!"), ApplicationTitle, platform::MsgIcon::Error);
                    return InstallOutcome::Aborted;
                }
                s = locateChangedDisk(source.path, disk, mountedVolumes(job.volumeRoots));
                if (s.present)
                    break;
            }
            current = s.disk;
        } else {
            s = locateOnDisk(source.path, disk, current);
        }
        request.source = s.path;
        if (platform::copyFiles(request) != 0) {
            hooks.message(CopyFailed, ApplicationTitle, platform::MsgIcon::Error);
            return InstallOutcome::CopyFailed;
        }
    }

    hooks.status(QStringLiteral("Creating desktop icon..."));
    if (!writeLaunchers(job.title, d)) {
        hooks.message(QStringLiteral("Error creating desktop icon!"), QStringLiteral("Installation error"),
                      platform::MsgIcon::Error);
        return InstallOutcome::LauncherFailed;
    }
    hooks.message(QStringLiteral("Installation successful!"), job.title + QStringLiteral(" Setup"),
                  platform::MsgIcon::Information);
    return InstallOutcome::Installed;
}

} // namespace tarvik
