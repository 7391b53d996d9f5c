#pragma once
#include "menu/Common.h"
#include "menu/IniSchema.h"
#include "platform/IniFile.h"

#include <QString>
#include <QStringList>

namespace discora {

constexpr int kMaxItems = 128;

struct FontStyle
{
    bool bold = true;
    bool italic = true;
};

// What both menu pages read: the look of their items and title, outlines, bullets
// and background, and their items (texts, captions, bullet files).
struct PageConfig
{
    int itemsSeparation = ini::kItemsSeparationOffset.number;
    TColor itemsColour = ini::kItemsFontColour.number;
    TColor itemsHoverColour = ini::kItemsFontHoverColour.number;
    int itemsSize = ini::kItemsFontSize.number;
    QString itemsFont = QLatin1String(ini::kItemsFontName.text);
    QString itemsFontFile;
    TColor titleColour = ini::kTitleFontColour.number;
    int titleSize = ini::kTitleFontSize.number;
    TColor specialColour = itemsColour;
    TColor specialHoverColour = itemsHoverColour;
    TColor backColour = ini::kBackgroundColour.number;
    QString titleFont = QLatin1String(ini::kTitleFontName.text);
    QString titleFontFile;
    FontStyle itemsStyle, titleStyle;
    bool showTitle = ini::kShowTitle.number;
    TTextParameters textParams; // BackColor is backColour
    int itemCount = ini::kNumberOfItems.number;
    TColor itemsOutlineColour = ini::kItemsOutlineColour.number;
    TColor titleOutlineColour = 0;
    TColor specialOutlineColour = 0;
    int titleOutlineWidth = ini::kTitleOutlineWidth.number;
    int itemsOutlineWidth = ini::kItemsOutlineWidth.number;
    bool titleOutline = ini::kTitleOutline.number;
    bool itemsOutline = ini::kItemsOutline.number;
    bool expandBackground = ini::kExpandBackgroundImage.number;
    bool mosaicBackground = ini::kMosaicBackgroundImage.number;
    bool useBullets = ini::kUseBullets.number;
    bool transparentBullets = ini::kTransparentBullets.number;
    // From "general" for both pages: keys, remotes and gamepads move the hover.
    bool keyboardNavigation = ini::kKeyboardNavigation.number;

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
    TColor subtitleColour = titleColour;
    int subtitleSize = ini::kSubtitleFontSize.number;
    int subtitleOffset = ini::kSubtitlePositionOffset.number;
    int additionalSize = itemsSize;
    int exitSize = itemsSize;
    FontStyle additionalStyle, exitStyle;
    bool additionalFixed = ini::kAdditionalItemFixedPosition.number;
    QString soundFile;
    QString information = QLatin1String(ini::kInformation.text);
    QString textFontFile;
    bool transparentTitleImage = ini::kTransparentTitleImage.number;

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
