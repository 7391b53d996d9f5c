#pragma once
#include <QList>
#include <QString>

#include <utility>

namespace platform {

// A freedesktop launcher: what a desktop shows as an icon that starts a program.
struct DesktopLauncher
{
    QString name;       // the visible label
    QString target;     // the program started
    QString workingDir; // empty: left to the desktop
    QString arguments;  // a command line of its own, split as a shell would; may be empty
    QString icon;       // a picture path or an icon name; empty: none
    // Keys of the writer's own ("X-..."), written after the others.
    QList<std::pair<QString, QString>> ownKeys;
};

// The file's text, with every value escaped as launchers require.
QByteArray desktopLauncherText(const DesktopLauncher &launcher);

// Writes the launcher to file (replacing one that is there) and makes it executable,
// which desktops ask of a launcher before they start it on the first click. The
// folder must exist. False when the file could not be written.
bool writeDesktopLauncher(const DesktopLauncher &launcher, const QString &file);

// Whether file is a launcher (a plain file, not a link) that carries key with this
// value: how a writer knows its own launchers from those of other programs.
bool launcherCarries(const QString &file, const QString &key, const QString &value);

// The user's desktop folder, or an empty string when none can be found.
QString desktopFolder();

// Where launchers for the applications menu go ($XDG_DATA_HOME/applications).
QString applicationsFolder();

// The generic icon of a program that brought none.
inline const QString GenericProgramIcon = QStringLiteral("application-x-executable");

// The icon a launcher of program shows: a picture beside it with the same base name
// (".png", ".svg", ".xpm" or ".ico", in any letter case) when there is one; else
// themeIcon where an icon theme on this system holds it (its name, or its file when
// it lies under the running program's prefix only); else GenericProgramIcon.
QString launcherIcon(const QString &program, const QString &themeIcon);

// Asks the desktop (through gio, where it exists) to trust the launcher, so the
// first double click starts it instead of asking. False when that was not possible.
bool markLauncherTrusted(const QString &file);

} // namespace platform
