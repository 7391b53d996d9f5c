#pragma once
#include <QString>

#include <functional>

namespace discora {

// What a click on an item does, decided by the beginning of its item text. Every
// user switches on it without a default, so that a new kind is handled everywhere.
enum class ItemKind {
    Album,            // "<album" N and a closing character (main window only)
    Text,             // "TXT:" path: the text window
    ShellLink,        // "LNK:" target: opened by the desktop
    Command,          // "CMD:" command line, started in silence
    CommandWithMusic, // "CMM:" command line, the sound goes on
    Player            // anything else: handed to the player
};

// An item text, classified once: its kind and what the kind acts on.
struct ItemAction
{
    ItemKind kind = ItemKind::Player;
    int album = -1; // Album: its number
    // Text: the file; ShellLink: the document or address; Command and
    // CommandWithMusic: the command line; Player: the item text, the player's one
    // argument. Empty for an album.
    QString target;
};

// albumRefs: the main window knows album references; an album window does not.
ItemAction classifyItem(const QString &itemText, bool albumRefs);

// "<album" in any case, then an integer, then one closing character of any kind;
// true with N when N >= 0.
bool IsAlbumRef(const QString &itemText, int &number);

// True, with the text after "TXT:", when the item text begins with "TXT:".
bool IsTextItem(const QString &itemText, QString &path);

// False for "CMM:" items; true for every other text.
bool NeedsSilence(const QString &itemText);

// The first program path of a command line: the text between its first pair of
// double quotes when it begins with one (empty when that quote is never closed),
// else the whole line, arguments included.
QString UnquoteFirst(const QString &commandLine);

// The file name without folder and extension. Folders end at "\", "/" or ":"; the
// extension runs from the last dot of the name.
QString FileTitle(const QString &path);

// How RunCommand carries out an item: a target for the desktop to open, or a
// command line and the folder it starts in.
struct CommandPlan
{
    bool shell = false;     // "LNK:": target is opened, nothing is started
    QString target;         // the shell target or the command line
    QString workingFolder;  // "." unless the command's own folder exists
};

// For any kind: an album or a text item that reaches it goes to the player, as any
// other text does.
CommandPlan planCommand(const QString &player, const QString &itemText);

// The folder a command line starts in: the folder part of its first program path
// when that is an existing folder (relative to the current one), else ".".
QString commandFolder(const QString &commandLine);

// Carries out an item that is no album and no text: hands "LNK:" targets to the
// desktop, starts "CMD:" and "CMM:" command lines, or starts the player with the
// item text as its one quoted argument. False, after an error box that shows the
// command line, when the program could not be started. A target the desktop has
// nothing to open with gets a box naming it; when the desktop finds that out only
// after this returned, the box comes then, followed by failedLater.
bool RunCommand(const QString &player, const QString &itemText, const std::function<void()> &failedLater = {});

// The box's text for a "LNK:" target the desktop has no program to open with.
QString noOpenerText(const QString &target);

// What the window that owns the click provides.
struct ItemClickHandlers
{
    std::function<void(int album)> showAlbum;  // empty: album references are not known
    std::function<void(const QString &path, const QString &title)> showText;
    std::function<void()> appActivate;         // the main window's activation handler
    std::function<void()> stopSound;           // the main window's background sound stops
};

// A click on an item, in the order both windows follow: album, text, then stopSound
// unless "CMM:", RunCommand, and after a failed start (also one the desktop reports
// later) the activation handler, so a failed start does not leave the menu silent.
void itemClick(const QString &player, const QString &itemText, const ItemClickHandlers &handlers);

} // namespace discora
