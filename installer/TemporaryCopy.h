#pragma once
#include <QString>
#include <QStringList>

namespace platform {
class IniFile;
}

namespace tarvik {

// A disk change needs the drive free: the installer then runs from a copy of itself
// in a private temporary folder, so that nothing of it keeps disk 1 busy (program,
// libraries, current folder) while the next disk is asked for.

// The variable that tells the copy where the disk's folder is.
inline constexpr char DiskFolderVariable[] = "TARVIK_DISK_FOLDER";
// What the program's own folder holds besides the program: its libraries, plugins
// and fonts, when the disk carries them.
inline const QString RuntimeFolderName = QStringLiteral("runtime");

// Whether the file asks for any disk change ("ChangeCD" i of the sources it counts).
bool asksForDiskChange(const platform::IniFile &ini);

// Folders that can hold the copy, best first: the temporary folder, the session's
// runtime folder, the user's cache. Those that cannot run programs are left out.
QStringList temporaryBases();

// Copies program (the running program's file) and, when it lies beside it, its
// runtime folder into a new private folder below the first base that takes it.
// The folder, with a trailing "/"; empty when no copy could be made.
QString makeTemporaryCopy(const QString &program, const QStringList &bases);

// True when folder is one that makeTemporaryCopy made.
bool isTemporaryCopy(const QString &folder);

// The copy's process makes the copy its own, so that it counts as in use while it
// runs (the process that made it ends right after starting it).
void claimTemporaryCopy(const QString &copyFolder);

// Removes copies of this account's below bases that no process uses any more: left
// behind when an installer was killed or lost its display. A copy younger than a
// minute is left alone, as its process may not have claimed it yet. The folders
// removed.
QStringList removeStaleCopies(const QStringList &bases);

// Starts the copy's program with the disk's folder handed over, in the copy's own
// folder; true when it started. The caller then ends.
bool startTemporaryCopy(const QString &copyFolder, const QString &programName, const QString &diskFolder);

// Removes a copy's folder, here and, should the process be ended at once, in the
// signal handler's last act.
void removeAtForcedQuit(const QString &copyFolder);
void removeTemporaryCopy(const QString &copyFolder);

} // namespace tarvik
