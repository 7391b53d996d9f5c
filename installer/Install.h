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

// The launcher's file name for a title: never a path, never hidden.
QString launcherFileName(const QString &title);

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
};
LocatedSource resolveSource(const QString &written, const QString &base);

// resolveSource against the installer's folder; when the source is not there, the
// same path relative to each mounted volume below volumeRoots and to each folder
// beside the installer's (disk images unpacked side by side). The first found wins;
// none found: the installer folder's answer.
LocatedSource locateSource(const QString &written, const QString &installerFolder, const QStringList &volumeRoots);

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

enum class InstallOutcome { Installed, LauncherFailed, FolderFailed, CopyFailed, Aborted };

// Runs the whole procedure and shows its one outcome message through the hooks.
// Nothing is undone on failure: what was copied stays.
InstallOutcome runInstall(const InstallJob &job, const InstallHooks &hooks);

} // namespace tarvik
