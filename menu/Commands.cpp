#include "menu/Commands.h"

#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"
#include "platform/Paths.h"
#include "platform/ProcessStarter.h"
#include "platform/ShellOpen.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace discora {

bool IsAlbumRef(const QString &itemText, int &number)
{
    if (!itemText.startsWith(QLatin1String("<album"), Qt::CaseInsensitive))
        return false;
    // Whatever closes the reference is dropped unread.
    const QString digits = itemText.mid(6, itemText.size() - 7);
    const auto n = platform::parseInteger(digits);
    if (!n || *n < 0)
        return false;
    number = *n;
    return true;
}

bool IsTextItem(const QString &itemText, QString &path)
{
    if (!itemText.startsWith(QLatin1String("TXT:")))
        return false;
    path = itemText.mid(4);
    return true;
}

bool NeedsSilence(const QString &itemText)
{
    return !itemText.startsWith(QLatin1String("CMM:"));
}

ItemAction classifyItem(const QString &itemText, bool albumRefs)
{
    ItemAction action;
    if (albumRefs && IsAlbumRef(itemText, action.album))
        action.kind = ItemKind::Album;
    else if (IsTextItem(itemText, action.path))
        action.kind = ItemKind::Text;
    else if (itemText.startsWith(QLatin1String("LNK:")))
        action.kind = ItemKind::ShellLink;
    else if (itemText.startsWith(QLatin1String("CMD:")))
        action.kind = ItemKind::Command;
    else if (itemText.startsWith(QLatin1String("CMM:")))
        action.kind = ItemKind::CommandWithMusic;
    return action;
}

QString UnquoteFirst(const QString &commandLine)
{
    if (!commandLine.startsWith(u'"'))
        return commandLine;
    const qsizetype close = commandLine.indexOf(u'"', 1);
    return close < 0 ? QString() : commandLine.mid(1, close - 1);
}

QString FileTitle(const QString &path)
{
    const QString name = platform::fileNamePart(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString commandFolder(const QString &commandLine)
{
    const QString program = UnquoteFirst(commandLine);
    const QString folder = program.left(platform::fileNameStart(program));
    if (folder.isEmpty() || !QFileInfo(platform::absoluteDiskPath(folder)).isDir())
        return QStringLiteral(".");
    return folder;
}

CommandPlan planCommand(const QString &player, const QString &itemText)
{
    CommandPlan plan;
    plan.workingFolder = QStringLiteral(".");
    const QString prefix = itemText.left(4);
    if (prefix == QLatin1String("LNK:")) {
        plan.shell = true;
        plan.target = itemText.mid(4);
    } else if (prefix == QLatin1String("CMD:") || prefix == QLatin1String("CMM:")) {
        plan.target = itemText.mid(4);
        plan.workingFolder = commandFolder(plan.target);
    } else {
        plan.target = u'"' + player + QLatin1String("\" \"") + itemText + u'"';
    }
    return plan;
}

QString noOpenerText(const QString &target)
{
    const QUrl url = platform::shellOpenUrl(target, QDir::currentPath());
    const QString named = url.isLocalFile() ? url.toLocalFile() : url.toString();
    return QStringLiteral("No program is set up to open \"%1\".").arg(named.isEmpty() ? target : named);
}

bool RunCommand(const QString &player, const QString &itemText, const std::function<void()> &failedLater)
{
    const CommandPlan plan = planCommand(player, itemText);
    if (plan.shell) {
        // Where the desktop has nothing to open the target with, it says so only by its
        // status: the box is shown in its stead.
        const QString text = noOpenerText(plan.target);
        const auto noOpener = [text] {
            platform::messageBox(text, QStringLiteral("Error"), platform::MsgIcon::Error);
        };
        if (platform::shellOpen(plan.target, [noOpener, failedLater] {
                noOpener();
                if (failedLater)
                    failedLater();
            }))
            return true;
        noOpener();
        return false;
    }
    if (platform::startProcess(plan.target, plan.workingFolder))
        return true;
    platform::messageBox(QStringLiteral("Error executing the command:\r\r%1").arg(plan.target),
                         QStringLiteral("Error"), platform::MsgIcon::Error);
    return false;
}

void itemClick(const QString &player, const QString &itemText, const ItemClickHandlers &handlers)
{
    const ItemAction action = classifyItem(itemText, bool(handlers.showAlbum));
    if (action.kind == ItemKind::Album) {
        handlers.showAlbum(action.album);
        return;
    }
    if (action.kind == ItemKind::Text) {
        if (handlers.showText)
            handlers.showText(action.path, FileTitle(action.path));
        return;
    }
    if (NeedsSilence(itemText) && handlers.stopSound)
        handlers.stopSound();
    if (!RunCommand(player, itemText, handlers.appActivate) && handlers.appActivate)
        handlers.appActivate();
}

} // namespace discora
