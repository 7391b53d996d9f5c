/*
 * Turns an item text into an action and carries it out. classifyItem looks at how the text begins;
 * itemClick sends albums and texts to the window's handlers and passes the rest to RunCommand.
 * That asks planCommand for either a target for the desktop or a command line with its folder,
 * then opens or starts it. Failures end in a message box, and itemClick has appActivate called
 * after them, since the sound may have been stopped beforehand.
 */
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

// The prefix is 6 characters and one more is dropped at the end: "<album12>" has 9, so 2 are
// taken, "12". In "<album5" the 5 counts as the closing character and no digits are left. number
// is written only on success, which leaves action.album at -1 in classifyItem.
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
    switch (classifyItem(itemText, false).kind) {
    case ItemKind::CommandWithMusic:
        return false;
    case ItemKind::Album:
    case ItemKind::Text:
    case ItemKind::ShellLink:
    case ItemKind::Command:
    case ItemKind::Player:
        return true;
    }
    return true;
}

ItemAction classifyItem(const QString &itemText, bool albumRefs)
{
    // The kind starts as Player, and the two Is functions write into action only when they match,
    // so a failed test leaves nothing behind for the next. Prefixes other than "<album" match by
    // case: "cmd:x" goes to the player.
    ItemAction action;
    if (albumRefs && IsAlbumRef(itemText, action.album))
        action.kind = ItemKind::Album;
    else if (IsTextItem(itemText, action.target))
        action.kind = ItemKind::Text;
    else if (itemText.startsWith(QLatin1String("LNK:")))
        action = {ItemKind::ShellLink, -1, itemText.mid(4)};
    else if (itemText.startsWith(QLatin1String("CMD:")))
        action = {ItemKind::Command, -1, itemText.mid(4)};
    else if (itemText.startsWith(QLatin1String("CMM:")))
        action = {ItemKind::CommandWithMusic, -1, itemText.mid(4)};
    else
        action.target = itemText;
    return action;
}

QString UnquoteFirst(const QString &commandLine)
{
    if (!commandLine.startsWith(u'"'))
        return commandLine;
    const qsizetype close = commandLine.indexOf(u'"', 1);
    // With "a b.exe" -x the closing quote is at index 8, so the 7 characters from index 1 are
    // taken: a b.exe.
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
    // An unclosed quote, or a program without a folder part, leaves folder empty, so both start in
    // the current folder.
    if (folder.isEmpty() || !QFileInfo(platform::absoluteDiskPath(folder)).isDir())
        return QStringLiteral(".");
    return folder;
}

CommandPlan planCommand(const QString &player, const QString &itemText)
{
    CommandPlan plan;
    plan.workingFolder = QStringLiteral(".");
    const ItemAction action = classifyItem(itemText, false);
    switch (action.kind) {
    case ItemKind::ShellLink:
        plan.shell = true;
        plan.target = action.target;
        return plan;
    case ItemKind::Command:
    case ItemKind::CommandWithMusic:
        plan.target = action.target;
        plan.workingFolder = commandFolder(plan.target);
        return plan;
    case ItemKind::Album:
    case ItemKind::Text:
    case ItemKind::Player:
        break;
    }
    // Player play.exe and item a.mp3 give "play.exe" "a.mp3", so spaces in either name stay inside
    // its quotes.
    plan.target = u'"' + player + QLatin1String("\" \"") + itemText + u'"';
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
        // failedLater runs just in this callback; a false return leaves the follow-up to the
        // caller, as itemClick does below.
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
    // The Album kind comes out only when showAlbum is set, so the call below needs no check of its
    // own.
    const ItemAction action = classifyItem(itemText, bool(handlers.showAlbum));
    bool silence = true;
    switch (action.kind) {
    case ItemKind::Album:
        handlers.showAlbum(action.album);
        return;
    case ItemKind::Text:
        if (handlers.showText)
            handlers.showText(action.target, FileTitle(action.target));
        return;
    case ItemKind::CommandWithMusic:
        silence = false;
        break;
    case ItemKind::ShellLink:
    case ItemKind::Command:
    case ItemKind::Player:
        break;
    }
    if (silence && handlers.stopSound)
        handlers.stopSound();
    // The same handler covers both ways to fail: RunCommand gets it for a failure reported later,
    // and a false return calls it here.
    if (!RunCommand(player, itemText, handlers.appActivate) && handlers.appActivate)
        handlers.appActivate();
}

} // namespace discora
