#pragma once
#include <QRect>
#include <QString>
#include <QStringList>

#include <utility>

class QWidget;

namespace tarvik {

// The application's title: the task bar text and the caption of general errors.
inline const QString ApplicationTitle = QStringLiteral("Discora Installer Tool");

// Opens a web or mail address with the program associated with it. Addresses
// without one of the known schemes (letter case counts) are taken as web pages.
void OpenURL(const QString &address);
// The address OpenURL hands on.
QString urlForAddress(const QString &address);

// The folder picker; false when the user cancelled, and folder is then unchanged.
// The file system's root comes back with its separator, any other folder without.
// It opens at startFolder (empty: the home folder).
bool BrowseForFolder(QWidget *owner, const QString &caption, QString &folder,
                     const QString &startFolder = QString());

// Writes a desktop launcher to linkFile: it starts target, in workingDir and with
// arguments when they are not empty, and shows iconPath when it is not empty (the
// icon index has no meaning for launchers). name is the visible label; empty: the
// link file's name. False when the file could not be written.
// ownKeys: keys of the installer's own, by which it knows its launchers again.
bool CreateShortcut(const QString &target, const QString &workingDir, const QString &arguments,
                    const QString &iconPath, int iconIndex, const QString &linkFile,
                    const QString &name = QString(), const QList<std::pair<QString, QString>> &ownKeys = {});

// The user's desktop folder, "<Error>" when none can be found.
QString GetDesktopFolder();

// The strip of the primary screen that the desktop keeps for its panels; false
// when it keeps none.
bool GetTaskbarRect(QRect &r);
// The same from a screen's geometry and the part of it left to windows.
bool taskbarRectOf(const QRect &geometry, const QRect &available, QRect &r);

// The text ShowIOError shows for a code.
QString ioErrorText(int code);
// The code of the table above for an errno value.
int ioErrorCode(int err);
// "I/O error: " and the text for the code, in an error box.
void ShowIOError(int code);

} // namespace tarvik
