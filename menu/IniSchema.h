#pragma once
#include "shared/IniSchema.h"

#include <QList>
#include <QString>

// What the menu reads from Discora.ini: each section's keys, the kind of value each
// takes and what an absent key gives, written once for the readers (menu/Config) and
// the checker (menu/DiskCheck).
namespace discora::ini {

using namespace suite::ini;

inline const QString kFileName = QStringLiteral("Discora.ini");

enum class SectionKind { General, Files, Captions, Images, Album, AlbumFiles, AlbumCaptions, AlbumImages, Unknown };

struct SectionName
{
    SectionKind kind = SectionKind::Unknown;
    int album = -1;
};

// How the programs name sections: "album" + N in plain decimal (as formatted when
// an album opens), so "album01" is never read.
SectionName classifySection(const QString &name);
// The name the menu reads a section under: "files", "album3_images".
QString sectionName(SectionKind kind, qint64 album = 0);
bool isAlbumKind(SectionKind kind);

// The look keys both pages read, the main window in "general", an album in its own
// section. A font size's default is the built-in size, scaled for the screen when the
// window is made; a held default is the value named beside the key.
inline constexpr Key kItemsSeparationOffset = numberKey("Items separation offset", Kind::Integer, 0);
inline constexpr Key kItemsFontColour = numberKey("Items font color", Kind::Colour, 0xE0E0E0);
inline constexpr Key kItemsFontHoverColour = numberKey("Items font hover color", Kind::Colour, 0x1DCCFF);
inline constexpr Key kItemsFontSize = numberKey("Items font size", Kind::Integer, 18);
inline constexpr Key kItemsFontName = textKey("Items font name", "Arial");
inline constexpr Key kItemsFontFile = textKey("Items font file");
inline constexpr Key kTitleFontColour = numberKey("Title font color", Kind::Colour, 0xFF8080);
inline constexpr Key kTitleFontSize = numberKey("Title font size", Kind::Integer, 24);
inline constexpr HeldKey kSpecialItemsFontColour = heldKey("Special items font color", Kind::Colour); // items'
inline constexpr HeldKey kSpecialItemsFontHoverColour = heldKey("Special items font hover color", Kind::Colour); // items'
inline constexpr Key kBackgroundColour = numberKey("Background color", Kind::Colour, 0);
inline constexpr Key kTitleFontName = textKey("Title font name", "Times New Roman");
inline constexpr Key kTitleFontFile = textKey("Title font file");
inline constexpr Key kItemsFontBold = flagKey("Items font bold", true);
inline constexpr Key kItemsFontItalic = flagKey("Items font italic", true);
inline constexpr Key kTitleFontItalic = flagKey("Title font italic", true);
inline constexpr Key kShowTitle = flagKey("Show title", true);
inline constexpr Key kTextWindowFontSize = numberKey("Text window font size", Kind::Integer, 9);
inline constexpr HeldKey kTextWindowFontColour = heldKey("Text window font color", Kind::Colour); // items'
inline constexpr HeldKey kTextWindowFontName = heldKey("Text window font name", Kind::Text);     // items'
inline constexpr Key kNumberOfItems = numberKey("Number of items", Kind::Count, 1);
inline constexpr Key kItemsOutlineColour = numberKey("Items outline color", Kind::Colour, 0);
// The main window's follow the items outline colour; an album's are black.
inline constexpr HeldKey kTitleOutlineColour = heldKey("Title outline color", Kind::Colour);
inline constexpr HeldKey kSpecialItemsOutlineColour = heldKey("Special items outline color", Kind::Colour);
inline constexpr Key kTitleOutlineWidth = numberKey("Title outline width", Kind::Width, 1);
inline constexpr Key kItemsOutlineWidth = numberKey("Items outline width", Kind::Width, 1);
inline constexpr Key kTitleOutline = flagKey("Title outline", false);
inline constexpr Key kItemsOutline = flagKey("Items outline", false);
inline constexpr Key kExpandBackgroundImage = flagKey("Expand background image", false);
inline constexpr Key kMosaicBackgroundImage = flagKey("Mosaic background image", false);
inline constexpr Key kUseBullets = flagKey("Use bullets", false);
inline constexpr Key kTransparentBullets = flagKey("Transparent bullets", false);

// What "general" has besides them.
inline constexpr Key kTitleFontBold = flagKey("Title font bold", true);
// The command line's choice.
inline constexpr HeldKey kAdjustFontSize = heldKey("Adjust font size to screen resolution", Kind::Flag);
inline constexpr HeldKey kSubtitleFontColour = heldKey("Subtitle font color", Kind::Colour); // the title's
inline constexpr Key kSubtitleFontSize = numberKey("Subtitle font size", Kind::Integer, 16);
inline constexpr Key kSubtitlePositionOffset = numberKey("Subtitle position offset", Kind::Integer, 0);
inline constexpr HeldKey kAdditionalItemFontSize = heldKey("Additional item font size", Kind::Integer); // items'
inline constexpr HeldKey kExitItemFontSize = heldKey("Exit item font size", Kind::Integer);             // items'
inline constexpr Key kAdditionalItemFontBold = flagKey("Additional item font bold", true);
inline constexpr Key kAdditionalItemFontItalic = flagKey("Additional item font italic", true);
inline constexpr Key kExitItemFontBold = flagKey("Exit item font bold", true);
inline constexpr Key kExitItemFontItalic = flagKey("Exit item font italic", true);
inline constexpr Key kAdditionalItemFixedPosition = flagKey("Additional item fixed position", false);
inline constexpr Key kBackgroundSound = textKey("Background sound");
// Also shown when the value is empty.
inline constexpr Key kInformation = textKey("Information", "(No information available)");
inline constexpr Key kTextWindowFontFile = textKey("Text window font file");
inline constexpr Key kTransparentTitleImage = flagKey("Transparent title image", false);
// Read in "general" for both pages.
inline constexpr Key kKeyboardNavigation = flagKey("Keyboard navigation", true);

// The album's title-bold flag has always had this name.
inline constexpr Key kAlbumTitleFontBold = flagKey("Title font bool", true);

// "files", "captions" and "images", and an album's sections of the same roles.
inline constexpr NumberedKey kItem{"Item", Kind::Text};
inline constexpr Key kPlayer = textKey("Player", suite::ini::kMissingText);
// Empty: the main window's player.
inline constexpr Key kAlbumPlayer = textKey(kPlayer.name);
inline constexpr Key kAdditionalFile = textKey("Additional", suite::ini::kMissingText);
inline constexpr Key kTitle = textKey("Title");
inline constexpr Key kSubtitle = textKey("Subtitle");
inline constexpr Key kAdditionalCaption = textKey(kAdditionalFile.name);
inline constexpr Key kExit = textKey("Exit");
inline constexpr Key kBackgroundImage = textKey("Background image");
inline constexpr Key kTitleImage = textKey("Title image");
inline constexpr Key kDefaultBullet = textKey("Default bullet");

// The keys a section of Discora.ini has besides its "ItemN" keys.
QList<KeySpec> keysOf(SectionKind kind);
// Sections with "Item1", "Item2"... keys.
bool hasItemKeys(SectionKind kind);

// Whether the menu reads this key in this section of Discora.ini.
bool isMenuKey(const QString &section, const QString &key);

} // namespace discora::ini
