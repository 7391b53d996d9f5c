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

// Everything the main window reads from "general", "files", "captions" and "images",
// as read (captions are not yet replaced by their fallbacks).
struct MainConfig
{
    // general
    bool adjustFonts = false;
    int itemsSeparation = 0;
    TColor itemsColor = 0xE0E0E0;
    TColor itemsHoverColor = 0x1DCCFF;
    int itemsSize = 18;
    QString itemsFont = QStringLiteral("Arial");
    QString itemsFontFile;
    TColor titleColor = 0xFF8080;
    int titleSize = 24;
    TColor subtitleColor = 0xFF8080;
    int subtitleSize = 16;
    int subtitleOffset = 0;
    int additionalSize = 18;
    int exitSize = 18;
    TColor specialColor = 0xE0E0E0;
    TColor specialHoverColor = 0x1DCCFF;
    TColor backColor = 0;
    QString titleFont = QStringLiteral("Times New Roman");
    QString titleFontFile;
    FontStyle itemsStyle, titleStyle, additionalStyle, exitStyle;
    bool showTitle = true;
    bool additionalFixed = false;
    QString soundFile;
    QString information = kNoInformation;
    TTextParameters textParams; // BackColor is backColor
    QString textFontFile;
    int itemCount = 1;
    TColor itemsOutlineColor = 0;
    TColor titleOutlineColor = 0;
    TColor specialOutlineColor = 0;
    int titleOutlineWidth = 1;
    int itemsOutlineWidth = 1;
    bool titleOutline = false;
    bool itemsOutline = false;
    bool expandBackground = false;
    bool mosaicBackground = false;
    bool transparentTitleImage = false;
    bool useBullets = false;
    bool transparentBullets = false;

    // files: index 0 is the additional item, 1..itemCount the items
    QString player = kErrorText;
    QStringList files;

    // captions, same indexing as files
    QString title;
    QString subtitle;
    QStringList captions;
    QString exitCaption;

    // images
    QString backgroundImage;
    QString titleImage;
    QString defaultBullet;
    QStringList bullets; // index 1..itemCount; empty unless useBullets
};

// The look and content of album N, read afresh at each opening.
struct AlbumConfig
{
    int number = 0;
    int itemsSeparation = 0;
    TColor itemsColor = 0xE0E0E0;
    TColor itemsHoverColor = 0x1DCCFF;
    int itemsSize = 18;
    QString itemsFont = QStringLiteral("Arial");
    QString itemsFontFile;
    TColor titleColor = 0xFF8080;
    int titleSize = 24;
    TColor specialColor = 0xE0E0E0;
    TColor specialHoverColor = 0x1DCCFF;
    TColor backColor = 0;
    QString titleFont = QStringLiteral("Times New Roman");
    QString titleFontFile;
    FontStyle itemsStyle, titleStyle;
    bool showTitle = true;
    TTextParameters textParams;
    int itemCount = 1;
    TColor itemsOutlineColor = 0;
    TColor titleOutlineColor = 0;
    TColor specialOutlineColor = 0;
    int titleOutlineWidth = 1;
    int itemsOutlineWidth = 1;
    bool titleOutline = false;
    bool itemsOutline = false;
    bool expandBackground = false;
    bool mosaicBackground = false;
    bool useBullets = false;
    bool transparentBullets = false;

    QString player;     // after the fallback to the main "Player"
    QStringList files;  // index 1..itemCount (index 0 unused)
    QString title;      // no fallback
    QStringList captions;
    QString backgroundImage;
    QString defaultBullet;
    QStringList bullets;
};

// Reads the main window's sections in the order the keys depend on each other. Sets
// the global AdjustFonts from its key, as every later font size depends on it.
MainConfig readMainConfig(const platform::IniFile &ini);

// Reads the four sections of album n. Font-size defaults pass through AdjustFontSize
// when the album is created, so with AdjustFonts on an absent size is scaled twice.
AlbumConfig readAlbumConfig(const platform::IniFile &ini, int n);

// "Number of items" and the outline widths are the only values kept in a range.
int clampItemCount(int n);
int clampOutlineWidth(int w);

} // namespace discora
