#pragma once
#include "platform/MessageBox.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace platform {
class IniFile;
struct CopyRequest;
}

namespace tarvik {

// The install procedure, apart from its window: what Tarvik.ini asks for, where its
// sources are now, and the steps from making the destination to the launchers. The
// window supplies status lines, prompts and messages through InstallHooks.

// The menu program, expected directly in the installation folder.
inline const QString MenuProgramName = QStringLiteral("Discora");
// The icon theme's name for it, where the suite itself is installed.
inline const QString MenuThemeIcon = QStringLiteral("discora");

// Whether a copy source can be reached now: for "folder\*.*" (or another pattern in
// the last component) the folder, otherwise the file or folder itself; names match
// in any letter case. Relative paths lie below base (empty: the current folder).
bool SourcePresent(const QString &path, const QString &base = QString());
// What the disk prompt names: the folder with its separator for "folder\*.*",
// otherwise the last component.
QString DiskPromptName(const QString &path);

// The installation folder's name for a title: one component, never hidden, never
// "." or "..", never empty (the menu program's name stands in).
QString installFolderName(const QString &title);
// The launcher's file name on the desktop for a title: the folder's name, ".desktop".
QString launcherFileName(const QString &title);
// The launcher's file name in the applications folder, where its name is the
// program's id for the desktop: the suite's own prefix, so it can never stand for
// another program's.
QString applicationsLauncherName(const QString &title);
// The key by which the installer knows its own launchers: the folder each starts.
inline const QString OwnLauncherKey = QStringLiteral("X-Discora-Installed-Folder");

// What stands at the destination before anything is copied there.
struct DestinationCheck
{
    bool exists = false;         // a folder is there
    bool hasEntries = false;     // and it is not empty
    bool otherAccount = false;   // it belongs to another account
    bool othersMayWrite = false; // other accounts may change its entries
    QString folderLink;          // an entry that is a link to a folder, when there is one
    // Whether the user must agree before the installation writes there.
    bool needsAnswer() const { return hasEntries || otherAccount || othersMayWrite; }
};
DestinationCheck checkDestination(const QString &folder);
// The Yes/No question for such a folder, which names it.
QString destinationQuestion(const QString &folder, const DestinationCheck &check);
// Why a folder holding a link to a folder is refused.
QString folderLinkRefusal(const QString &folder, const QString &link);

struct InstallSource
{
    QString path;            // as written in the file
    bool changeDisk = false; // ask for the disk before copying it
};

struct InstallPlan
{
    QString title;
    QString menuFolder;      // as written; empty means the installer's own folder
    QList<InstallSource> sources;
};

// The plan as the file says it now ("Title", "Menu Folder", "File Count", "File" i,
// "ChangeCD" i of section "general", with their defaults).
InstallPlan readInstallPlan(const platform::IniFile &ini);

// Where a source written in the file is on this machine: resolved against base
// (names in any letter case), absolute, with "/" separators; "folder\*.*" keeps its
// "/*.*". present: whether it can be reached now, as SourcePresent decides.
struct LocatedSource
{
    QString path;
    bool present = false;
    QString disk; // the root of the disk it was looked for on
};
LocatedSource resolveSource(const QString &written, const QString &base);

// The disk the installer runs from. Its root is the mount point of the removable
// volume that holds the installer's folder; a disk folder that lies elsewhere (copied
// to a hard disk, unpacked from an image) is its own root.
struct InstallerDisk
{
    QString folder;    // the installer's folder, with a trailing "/"
    QString root;      // the disk's root, with a trailing "/"
    QString subFolder; // the installer's folder below the root: "" or "setup/"
    bool onVolume = false; // the root is a mounted volume
};
InstallerDisk installerDisk(const QString &installerFolder, const QStringList &volumeRoots);

// A path written in the file as it lies on a disk, relative to the disk's root with
// "/" separators: a drive letter or a leading separator starts at the root, anything
// else at the installer's folder (subFolder); ".." stops at the root.
QString pathOnDisk(const QString &written, const QString &subFolder);

// What the disk prompt names for a source: the path as the disk knows it, from its
// root with "\" separators, as DiskPromptName cuts it.
QString diskPromptText(const QString &written, const QString &subFolder);

// The mounted volumes below volumeRoots (one folder each), the most recently mounted
// first: mounts in the reverse order of the kernel's mount table, then plain folders
// standing for volumes by their change time, newest first.
QStringList mountedVolumes(const QStringList &volumeRoots);

// Where a source is on the disk whose root is diskRoot.
LocatedSource locateOnDisk(const QString &written, const InstallerDisk &disk, const QString &diskRoot);

// Where a source behind a disk change is: on the disk the user just put in. The
// mounted volumes other than the installer's own come first (volumes: the most
// recently mounted first), then, for a disk folder that is not a mounted volume,
// the folders beside it (disk images unpacked side by side), and the installer's
// disk last. Only a place that holds the source counts; none: the installer's
// disk's answer.
LocatedSource locateChangedDisk(const QString &written, const InstallerDisk &disk, const QStringList &volumes);

// Where removable disks are mounted: the folders named by TARVIK_MOUNT_ROOTS
// (separated by ":") when it is set, else /media/$USER, /run/media/$USER, /media
// and /mnt.
QStringList volumeRoots();

// The folder the user typed, absolute (a relative one lies below home), with "/"
// separators and a trailing "/".
QString destinationFolder(const QString &typed, const QString &home);

// Where the folder picker opens for the typed destination: the nearest existing
// folder above it, else home.
QString pickerStartFolder(const QString &typed, const QString &home);

struct InstallHooks
{
    std::function<void(const QString &)> status;           // a status line
    // The disk-change prompt for the name it shows; false when the user cancelled.
    std::function<bool(const QString &name)> askForDisk;
    std::function<void(const QString &text, const QString &caption, platform::MsgIcon)> message;
    // A Yes/No question whose default is No; true for Yes.
    std::function<bool(const QString &text, const QString &caption)> ask;
};

struct InstallJob
{
    QString title;            // as read at start-up
    QString iniFile;          // read again now, so changes since start-up count
    QString installerFolder;  // relative sources lie here
    QString destination;      // destinationFolder() of what the user typed
    QStringList volumeRoots;
    QWidget *owner = nullptr; // of the copy's progress window
};

// Declined: the user would not install into the folder as it is, or it was refused;
// nothing was written and another folder may be chosen.
enum class InstallOutcome { Installed, LauncherFailed, FolderFailed, CopyFailed, Aborted, Declined };

// Runs the whole procedure and shows its one outcome message through the hooks.
// Nothing is undone on failure: what was copied stays. A folder that is there and
// not empty, or that others control, is written to only after a Yes.
InstallOutcome runInstall(const InstallJob &job, const InstallHooks &hooks);

} // namespace tarvik
