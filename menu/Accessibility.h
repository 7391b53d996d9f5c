#pragma once
// How the menu's pages read to a screen reader: every item by its caption, with a role
// that says what a click does, in the order a person reads the screen; pictures
// without text are left out.
#include <QAccessible>
#include <QString>
#include <QStringList>

namespace discora {

class MenuPage;
class TfMain;
class TfAlbums;

// The role of an item with this item text: a page tab for an album, a link for what
// is opened (a document, a web address, a text file, a file for the player), a push
// button for a command, static text for a caption-only item.
QAccessible::Role itemRole(const QString &itemText, bool albumRefs);

// Describes a new page's window and the canvas its controls stand on, before anything
// asks for their descriptions.
void describePageFrame(MenuPage &page);

// Describes a page once it is built: its controls in reading order, the items by
// their texts (files, indexed by tag), pictures and outline copies left out.
void describePage(MenuPage &page, const QStringList &files, bool albumRefs);

// The main window: the page, the additional item, the bottom line and the about panel;
// the title is the window's name, the subtitle its description.
void describeMainWindow(TfMain &window);

// An album: the page and its back label.
void describeAlbum(TfAlbums &window);

} // namespace discora
