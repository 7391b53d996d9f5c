/*
 * Gives the installer its contact with the desktop: opening addresses, picking a folder, writing
 * launchers, finding the panel strip and reporting I/O errors. No state is kept between calls. The
 * decisions sit in urlForAddress, taskbarRectOf and ioErrorText, which show nothing themselves and
 * are called by OpenURL, GetTaskbarRect and ShowIOError. An errno value goes through ioErrorCode
 * first, because ShowIOError looks its argument up in the table of codes.
 */
#include "installer/UsualFunctions.h"

#include "platform/DesktopLauncher.h"
#include "platform/FolderPicker.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/ShellOpen.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

#include <cerrno>

namespace tarvik {

QString urlForAddress(const QString &address)
{
    static const char *const schemes[] = {"http:", "ftp:", "mailto:", "https:"};
    for (const char *s : schemes)
        if (address.startsWith(QLatin1String(s), Qt::CaseSensitive))
            return address;
    return QStringLiteral("http://") + address;
}

void OpenURL(const QString &address)
{
    if (!platform::openUrl(QUrl(urlForAddress(address))))
        platform::messageBox(QStringLiteral("Error while running the associated program"), QStringLiteral("Error"),
                             platform::MsgIcon::Error);
}

bool BrowseForFolder(QWidget *owner, const QString &caption, QString &folder, const QString &startFolder)
{
    const std::optional<QString> chosen = platform::pickFolder(owner, caption, startFolder);
    if (!chosen)
        return false;
    folder = *chosen;
    return true;
}

bool CreateShortcut(const QString &target, const QString &workingDir, const QString &arguments,
                    const QString &iconPath, int iconIndex, const QString &linkFile, const QString &name,
                    const QList<std::pair<QString, QString>> &ownKeys)
{
    Q_UNUSED(iconIndex);
    platform::DesktopLauncher l;
    l.target = platform::toFsPath(target);
    l.workingDir = platform::toFsPath(workingDir);
    l.arguments = arguments;
    l.icon = platform::toFsPath(iconPath);
    // Only the last suffix is dropped: "Disc 1.2.desktop" gives the label "Disc 1.2".
    l.name = name.isEmpty() ? QFileInfo(linkFile).completeBaseName() : name;
    l.ownKeys = ownKeys;
    return platform::writeDesktopLauncher(l, linkFile);
}

QString GetDesktopFolder()
{
    const QString folder = platform::desktopFolder();
    return folder.isEmpty() ? QStringLiteral("<Error>") : folder;
}

bool taskbarRectOf(const QRect &g, const QRect &a, QRect &r)
{
    // On false, r keeps its old value. The edges are tried in the order top, bottom, left, right
    // and the first gap wins, so panels on two edges yield one strip. QRect's bottom() is top +
    // height - 1: on a 1920x1080 screen with the upper 1040 rows free, the strip starts at row
    // 1040 and is 1079 - 1039 = 40 high.
    if (!g.isValid() || !a.isValid() || a == g)
        return false;
    // The reserved strip lies along the edge the free area does not reach.
    if (a.top() > g.top())
        r = QRect(g.left(), g.top(), g.width(), a.top() - g.top());
    else if (a.bottom() < g.bottom())
        r = QRect(g.left(), a.bottom() + 1, g.width(), g.bottom() - a.bottom());
    else if (a.left() > g.left())
        r = QRect(g.left(), g.top(), a.left() - g.left(), g.height());
    else if (a.right() < g.right())
        r = QRect(a.right() + 1, g.top(), g.right() - a.right(), g.height());
    else
        return false;
    return true;
}

bool GetTaskbarRect(QRect &r)
{
    const QScreen *s = QGuiApplication::primaryScreen();
    if (!s)
        return false;
    return taskbarRectOf(s->geometry(), s->availableGeometry(), r);
}

QString ioErrorText(int code)
{
    switch (code) {
    case 2: return QStringLiteral("File not found");
    case 3: return QStringLiteral("Invalid file name.");
    case 4: return QStringLiteral("Too many open files.");
    case 5: return QStringLiteral("Access denied.");
    case 100: return QStringLiteral("EOF.");
    case 101: return QStringLiteral("Disk full.");
    case 106: return QStringLiteral("Invalid input.");
    case 123: return QStringLiteral("Invalid drive.");
    case 183: return QStringLiteral("Directory already exists.");
    default: return QStringLiteral("Code ") + QString::number(code);
    }
}

int ioErrorCode(int err)
{
    // Several errno values share one code, and ENOSPC, for example, becomes 101, shown as "Disk
    // full."; a value not listed is returned as it is.
    switch (err) {
    case ENOENT:
    case ENOTDIR: return 3;
    case EACCES:
    case EPERM: return 5;
    case EEXIST: return 183;
    case EINVAL:
    case ENAMETOOLONG: return 123;
    case ENOSPC: return 101;
    case EMFILE: return 4;
    default: return err;
    }
}

void ShowIOError(int code)
{
    platform::messageBox(QStringLiteral("I/O error: ") + ioErrorText(code), ApplicationTitle,
                         platform::MsgIcon::Error);
}

} // namespace tarvik
