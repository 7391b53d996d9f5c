#pragma once
#include <QString>

namespace platform {

// A freedesktop launcher: what a desktop shows as an icon that starts a program.
struct DesktopLauncher
{
    QString name;       // the visible label
    QString target;     // the program started
    QString workingDir; // empty: left to the desktop
    QString arguments;  // a command line of its own, split as a shell would; may be empty
    QString icon;       // a picture path or an icon name; empty: none
};

// The file's text, with every value escaped as launchers require.
QByteArray desktopLauncherText(const DesktopLauncher &launcher);

// Writes the launcher to file (replacing one that is there) and makes it executable,
// which desktops ask of a launcher before they start it on the first click. The
// folder must exist. False when the file could not be written.
bool writeDesktopLauncher(const DesktopLauncher &launcher, const QString &file);

// The user's desktop folder, or an empty string when none can be found.
QString desktopFolder();

} // namespace platform
