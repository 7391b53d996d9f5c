#pragma once
#include "menu/Common.h"
#include "platform/IniFile.h"

#include <QString>
#include <QStringList>

namespace discora {

constexpr int kMaxItems = 128;

// Visible text of a missing string key with no better default.
inline const QString kErrorText = QStringLiteral("<Error>");
inline const QString kNoInformation = QStringLiteral("(No information available)");

struct FontStyle
{
    bool bold = true;
    bool italic = true;
};

// What both menu pages read: the look of their items and title, outlines, bullets
// and background, and their items (texts, captions, bullet files).
struct PageConfig
{
    int itemsSeparation = 0;
    TColor itemsColour = 0xE0E0E0;
    TColor itemsHoverColour = 0x1DCCFF;
    int itemsSize = 18;
    QString itemsFont = QStringLiteral("Arial");
    QString itemsFontFile;
    TColor titleColour = 0xFF8080;
    int titleSize = 24;
    TColor specialColour = 0xE0E0E0;
    TColor specialHoverColour = 0x1DCCFF;
    TColor backColour = 0;
    QString titleFont = QStringLiteral("Times New Roman");
    QString titleFontFile;
    FontStyle itemsStyle, titleStyle;
    bool showTitle = true;
    TTextParameters textParams; // BackColor is backColour
    int itemCount = 1;
    TColor itemsOutlineColour = 0;
    TColor titleOutlineColour = 0;
    TColor specialOutlineColour = 0;
    int titleOutlineWidth = 1;
    int itemsOutlineWidth = 1;
    bool titleOutline = false;
    bool itemsOutline = false;
    bool expandBackground = false;
    bool mosaicBackground = false;
    bool useBullets = false;
    bool transparentBullets = false;
    // From "general" for both pages: keys, remotes and gamepads move the hover.
    bool keyboardNavigation = true;

    QString player;       // the main window's "<Error>" default, or the album's fallback to it
    QStringList files;    // index 1..itemCount; index 0 the main window's additional item
    QString title;        // as read, no fallback yet
    QStringList captions; // same indexing as files
    QString backgroundImage;
    QString defaultBullet; // read only with useBullets
    QStringList bullets;   // index 1..itemCount; empty unless useBullets
};

// Everything the main window reads from "general", "files", "captions" and "images",
// as read (captions are not yet replaced by their fallbacks).
struct MainConfig : PageConfig
{
    bool adjustFonts = false;
    TColor subtitleColour = 0xFF8080;
    int subtitleSize = 16;
    int subtitleOffset = 0;
    int additionalSize = 18;
    int exitSize = 18;
    FontStyle additionalStyle, exitStyle;
    bool additionalFixed = false;
    QString soundFile;
    QString information = kNoInformation;
    QString textFontFile;
    bool transparentTitleImage = false;

    QString subtitle;
    QString exitCaption;
    QString titleImage;
};

// The look and content of album N, read afresh at each opening.
struct AlbumConfig : PageConfig
{
    int number = 0;
};

// Reads the main window's sections. The file's "Adjust font size to screen resolution"
// (default: start.adjustFonts) is returned in adjustFonts; every size read after it
// is scaled by it, the built-in sizes by start.adjustFonts.
MainConfig readMainConfig(const platform::IniFile &ini, const MenuStart &start);

// Reads the four sections of album n. Font-size defaults pass through AdjustFontSize
// as well as the sizes read, so with adjustFonts on an absent size is scaled twice.
AlbumConfig readAlbumConfig(const platform::IniFile &ini, int n, const MenuStart &start);

// "Number of items" and the outline widths are the only values kept in a range.
int clampItemCount(int n);
int clampOutlineWidth(int w);

} // namespace discora
