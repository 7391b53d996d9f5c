#include "installer/Install.h"
#include "installer/UsualFunctions.h"

#include "platform/DesktopLauncher.h"
#include "platform/FileCopy.h"
#include "platform/IniFile.h"
#include "platform/PathResolver.h"
#include "platform/Paths.h"

#include <QDir>
#include <QRegularExpression>

namespace tarvik {

namespace {

const QString General = QStringLiteral("general");
const QString CopyFailed = QStringLiteral("Error during the copy of the files.\r\rInstallation aborted.");

bool hasPattern(const QString &lastComponent)
{
    return lastComponent.contains(u'*') || lastComponent.contains(u'?');
}

QString withSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// A source as it lies on any disk: no drive letter, no leading separator, no
// leading "." or ".." (those named places relative to disk 1 only).
QString volumeRelative(const QString &written)
{
    QString p = platform::toFsPath(written);
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    p.remove(drive);
    for (;;) {
        if (p.startsWith(u'/'))
            p.remove(0, 1);
        else if (p.startsWith(QLatin1String("./")))
            p.remove(0, 2);
        else if (p.startsWith(QLatin1String("../")))
            p.remove(0, 3);
        else
            break;
    }
    return p;
}

QStringList subFolders(const QString &folder)
{
    QStringList out;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        out << dir.filePath(name);
    return out;
}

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
    // Desktops without desktop icons find the menu in their applications menu.
    const QString apps = platform::applicationsFolder();
    return !apps.isEmpty() && platform::makeFolders(apps)
        && CreateShortcut(program, d, QString(), icon, 0, apps + u'/' + name, title);
}

} // namespace

bool SourcePresent(const QString &path, const QString &base)
{
    const qsizetype star = path.indexOf(QLatin1String("*.*"));
    if (star >= 0) {
        const QString folder = path.left(star);
        return platform::isFolder(platform::absoluteDiskPath(folder.isEmpty() ? QStringLiteral(".") : folder, base));
    }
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
    const qsizetype star = path.indexOf(QLatin1String("*.*"));
    if (star >= 0)
        return path.left(star);
    return platform::fileNamePart(path);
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
    plan.title = ini.readString(General, QStringLiteral("Title"), QStringLiteral("<Error>"));
    plan.menuFolder = ini.readString(General, QStringLiteral("Menu Folder"), QStringLiteral("<Error>"));
    const int count = ini.readInteger(General, QStringLiteral("File Count"), 0);
    for (int i = 1; i <= count; ++i) {
        const QString n = QString::number(i);
        plan.sources.append({ini.readString(General, QStringLiteral("File") + n, QStringLiteral("<Error>")),
                             ini.readBool(General, QStringLiteral("ChangeCD") + n, false)});
    }
    return plan;
}

LocatedSource resolveSource(const QString &written, const QString &base)
{
    LocatedSource r;
    const qsizetype star = written.indexOf(QLatin1String("*.*"));
    if (star >= 0) {
        const QString folder = written.left(star);
        const QString abs = platform::absoluteDiskPath(folder.isEmpty() ? QStringLiteral(".") : folder, base);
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

LocatedSource locateSource(const QString &written, const QString &installerFolder, const QStringList &roots)
{
    const LocatedSource here = resolveSource(written, installerFolder);
    if (here.present)
        return here;
    // Each disk mounts under its own label, so a source written for disk 2 is never
    // where disk 1 is: look on every mounted volume, then beside disk 1's folder.
    const QString relative = volumeRelative(written);
    if (relative.isEmpty())
        return here;
    QStringList places;
    for (const QString &root : roots)
        places << subFolders(root);
    const QString own = QDir(installerFolder).absolutePath();
    for (const QString &sibling : subFolders(QDir(own).filePath(QStringLiteral(".."))))
        if (QDir(sibling).absolutePath() != own)
            places << QDir::cleanPath(sibling);
    for (const QString &place : std::as_const(places)) {
        const LocatedSource there = resolveSource(relative, place);
        if (there.present)
            return there;
    }
    return here;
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

    // An empty folder is the root of the disk the installer runs from.
    const QString menu = plan.menuFolder.isEmpty() ? QStringLiteral(".") : plan.menuFolder;
    request.source = locateSource(menu + QStringLiteral("/*.*"), job.installerFolder, job.volumeRoots).path;
    if (platform::copyFiles(request) != 0) {
        hooks.message(CopyFailed, ApplicationTitle, platform::MsgIcon::Error);
        return InstallOutcome::CopyFailed;
    }

    for (const InstallSource &source : plan.sources) {
        LocatedSource s = locateSource(source.path, job.installerFolder, job.volumeRoots);
        if (source.changeDisk) {
            // Asked at least once, even when the disk is already in.
            for (;;) {
                if (!hooks.askForDisk(DiskPromptName(s.path))) {
                    hooks.message(QStringLiteral("Installation aborted!"), ApplicationTitle, platform::MsgIcon::Error);
                    return InstallOutcome::Aborted;
                }
                s = locateSource(source.path, job.installerFolder, job.volumeRoots);
                if (s.present)
                    break;
            }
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
