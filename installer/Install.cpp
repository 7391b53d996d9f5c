#include "installer/Install.h"
#include "installer/UsualFunctions.h"

#include "platform/DesktopLauncher.h"
#include "platform/FileCopy.h"
#include "platform/IniFile.h"
#include "platform/PathResolver.h"
#include "platform/Paths.h"
#include "shared/IniSchema.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvik {

namespace {

const QString CopyFailed = QStringLiteral("Error during the copy of the files.\r\rInstallation aborted.");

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

// Where a launcher for folder d may be written in folder: baseName's file when it
// is free or is our own launcher of d, else the first free "baseName (n)". Another
// program's launcher, or the user's, is never replaced. Empty when none is free.
QString launcherPlace(const QString &folder, const QString &baseName, const QString &d)
{
    for (int n = 1; n <= 100; ++n) {
        const QString file = folder + u'/' + baseName + (n == 1 ? QString() : QStringLiteral(" (%1)").arg(n))
            + QStringLiteral(".desktop");
        struct stat st;
        if (::lstat(QFile::encodeName(file).constData(), &st) != 0 && errno == ENOENT)
            return file;
        if (platform::launcherCarries(file, OwnLauncherKey, d))
            return file;
    }
    return QString();
}

// False only when the desktop launcher could not be written: the applications menu's
// entry is a courtesy for desktops that show no icons, and its failure is no failed icon.
bool writeLaunchers(const QString &title, const QString &d)
{
    const QString program = d + MenuProgramName;
    const QString icon = platform::launcherIcon(program, MenuThemeIcon);
    const QList<std::pair<QString, QString>> own = {{OwnLauncherKey, d}};
    const QString desktop = GetDesktopFolder();
    // New and minimal homes often have no desktop folder yet.
    if (desktop == QLatin1String("<Error>") || !platform::makeFolders(desktop))
        return false;
    QString name = launcherFileName(title);
    name.chop(int(qstrlen(".desktop")));
    const QString link = launcherPlace(desktop, name, d);
    if (link.isEmpty() || !CreateShortcut(program, d, QString(), icon, 0, link, title, own))
        return false;
    platform::markLauncherTrusted(link); // where gio is missing, the desktop asks once
    const QString apps = platform::applicationsFolder();
    if (!apps.isEmpty() && platform::makeFolders(apps)) {
        QString id = applicationsLauncherName(title);
        id.chop(int(qstrlen(".desktop")));
        const QString entry = launcherPlace(apps, id, d);
        if (!entry.isEmpty())
            CreateShortcut(program, d, QString(), icon, 0, entry, title, own);
    }
    return true;
}

// The later disks a disk change found: shown at the end, so the user sees where the
// files came from.
QString laterDisksNote(const QStringList &disks)
{
    if (disks.isEmpty())
        return QString();
    QStringList shown;
    for (const QString &d : disks)
        shown << QDir::cleanPath(d);
    return QStringLiteral("\r\rFiles after a disk change came from:\r") + shown.join(u'\r');
}

} // namespace

bool SourcePresent(const QString &path, const QString &base)
{
    return resolveSource(path, base).present;
}

QString DiskPromptName(const QString &path)
{
    // A pattern names its folder, with its separator (and a drive's colon).
    if (platform::parseCopySource(path).isPattern())
        return path.left(platform::fileNameStart(path));
    return platform::fileNamePart(path);
}

QString installFolderName(const QString &title)
{
    // The title comes from the disk: separators would place the folder or the
    // launcher elsewhere, a leading dot would hide it, "." and ".." are no names.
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
    return name;
}

QString launcherFileName(const QString &title)
{
    return installFolderName(title) + QStringLiteral(".desktop");
}

QString applicationsLauncherName(const QString &title)
{
    // Desktops take the file's name for the program's id: letters, digits, "-" and
    // "_" keep it an id every desktop reads alike.
    QString id = installFolderName(title);
    for (QChar &c : id)
        if (!c.isLetterOrNumber() && c != u'_' && c != u'-')
            c = u'-';
    return QStringLiteral("discora-disk-") + id + QStringLiteral(".desktop");
}

DestinationCheck checkDestination(const QString &folder)
{
    DestinationCheck c;
    struct stat st;
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return c; // made fresh, or what is in the way fails the making of it
    c.exists = true;
    c.otherAccount = st.st_uid != ::getuid();
    // The folder named may be a link another account planted there.
    struct stat link;
    QString named = folder;
    while (named.size() > 1 && named.endsWith(u'/'))
        named.chop(1);
    if (::lstat(QFile::encodeName(named).constData(), &link) == 0 && link.st_uid != ::getuid())
        c.otherAccount = true;
    // A group of the user's own (one per user on many systems) is no other account.
    c.othersMayWrite = (st.st_mode & S_IWOTH) || ((st.st_mode & S_IWGRP) && st.st_gid != ::getgid());
    // Links are not followed, so the walk stays inside; a huge folder is refused by
    // its answer long before every entry counts.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    for (int seen = 0; it.hasNext() && seen < 100000; ++seen) {
        const QString entry = it.next();
        c.hasEntries = true;
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink() && info.isDir()) {
            c.folderLink = entry;
            break;
        }
    }
    return c;
}

QString destinationQuestion(const QString &folder, const DestinationCheck &check)
{
    QStringList lines;
    const QString shown = QDir::cleanPath(folder);
    if (check.hasEntries)
        lines << QStringLiteral("The folder \"%1\" already exists and is not empty: its files with the names of "
                                "the disk's files will be replaced, and deleting the folder to uninstall would "
                                "delete all of its files.")
                     .arg(shown);
    else
        lines << QStringLiteral("The folder \"%1\" already exists.").arg(shown);
    if (check.otherAccount)
        lines << QStringLiteral("It belongs to another account, which can change what is installed there.");
    if (check.othersMayWrite)
        lines << QStringLiteral("Other accounts may change what is in it.");
    return lines.join(u'\r') + QStringLiteral("\r\rInstall into it anyway?");
}

QString folderLinkRefusal(const QString &folder, const QString &link)
{
    return QStringLiteral("The folder \"%1\" holds \"%2\", a link to another folder: the installation would "
                          "write wherever it points.\r\rPlease choose another folder.")
        .arg(QDir::cleanPath(folder), QDir::cleanPath(link));
}

InstallPlan readInstallPlan(const platform::IniFile &ini)
{
    InstallPlan plan;
    using namespace suite::ini;
    using namespace suite::ini::installer;
    plan.title = readText(ini, kSection, kTitle);
    plan.menuFolder = readText(ini, kSection, kMenuFolder);
    for (const NumberedSource &s : sourcesInOrder(ini, readNumber(ini, kSection, kFileCount)))
        plan.sources.append({readText(ini, kSection, kFile, s.number), readFlag(ini, kSection, kChangeCd, s.number)});
    return plan;
}

LocatedSource resolveSource(const QString &written, const QString &base)
{
    LocatedSource r;
    const platform::CopySource source = platform::parseCopySource(written);
    if (source.isPattern()) {
        // Such a source is there when its folder is: what it picks is the copy's concern.
        const QString abs = platform::absoluteDiskPath(source.folder.isEmpty() ? QStringLiteral(".") : source.folder, base);
        r.path = withSlash(abs) + source.pattern;
        r.present = platform::isFolder(abs);
        return r;
    }
    const QString fs = platform::toFsPath(written);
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
    // A folder another account made (in a shared temporary folder, say) is nobody's
    // disk: only the user's own, or root's as mounted media are, may stand for one.
    const auto trusted = [](const QString &place) {
        struct stat st;
        return ::lstat(QFile::encodeName(QDir::cleanPath(place)).constData(), &st) == 0 && S_ISDIR(st.st_mode)
            && (st.st_uid == ::getuid() || st.st_uid == 0);
    };
    const QString own = QFileInfo(disk.root).canonicalFilePath();
    const auto isOwn = [&](const QString &place) {
        const QString real = QFileInfo(place).canonicalFilePath();
        return real.isEmpty() ? QDir::cleanPath(place) == QDir::cleanPath(disk.root) : real == own;
    };
    QStringList places;
    for (const QString &volume : volumes)
        if (!isOwn(volume) && trusted(volume))
            places << volume;
    // A disk set unpacked into folders side by side: the folders beside disk 1's.
    if (!disk.onVolume)
        for (const QString &sibling : subFolders(QDir::cleanPath(disk.root + QStringLiteral(".."))))
            if (!isOwn(sibling) && trusted(sibling))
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

    // The user's files are never replaced, nor written through links, unasked.
    const DestinationCheck check = checkDestination(d);
    if (!check.folderLink.isEmpty()) {
        hooks.message(folderLinkRefusal(d, check.folderLink), ApplicationTitle, platform::MsgIcon::Error);
        return InstallOutcome::Declined;
    }
    if (check.needsAnswer() && !hooks.ask(destinationQuestion(d, check), job.title + QStringLiteral(" Setup")))
        return InstallOutcome::Declined;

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
    QStringList laterDisks;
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
            if (!laterDisks.contains(current))
                laterDisks << current;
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
    hooks.message(QStringLiteral("Installation successful!") + laterDisksNote(laterDisks), job.title + QStringLiteral(" Setup"),
                  platform::MsgIcon::Information);
    return InstallOutcome::Installed;
}

} // namespace tarvik
