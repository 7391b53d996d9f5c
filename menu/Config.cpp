/*
 * Reads the configuration file into the structures that the main window and the albums are built
 * from. readMainConfig and readAlbumConfig set the built-in sizes, choose the sections through
 * PageSections, and let readPageLook and readPageItems fill what both pages share; each then adds
 * what is its own. SectionReader does the single reads, with a default from the key or one held by
 * the caller. Order matters, since several values serve as defaults for later ones.
 */
#include "menu/Config.h"

#include <algorithm>
#include <optional>

namespace discora {

using platform::IniFile;

// At least 1, so a page's lists, which are one longer than the count, have a slot 1 for the first
// item, which TfAlbums reads without a check.
int clampItemCount(int n) { return std::clamp(n, 1, kMaxItems); }
int clampOutlineWidth(int w) { return std::clamp(w, 1, 3); }

namespace {

using namespace ini;

// Reads one section, each kind of key by its own rule, with the schema's defaults;
// a held default is passed by the caller.
class SectionReader
{
public:
    // The file is held by reference and must outlive the reader; start is copied, so changing it
    // afterwards has no effect on this reader.
    SectionReader(const IniFile &ini, QString section, const MenuStart &start)
        : m_ini(ini), m_section(std::move(section)), m_start(start)
    {
    }

    QString text(const Key &key) const { return readText(m_ini, m_section, key); }
    QString text(const HeldKey &key, const QString &held) const { return readText(m_ini, m_section, key, held); }
    int integer(const Key &key) const { return readNumber(m_ini, m_section, key); }
    bool flag(const Key &key) const { return readFlag(m_ini, m_section, key); }
    bool flag(const HeldKey &key, bool held) const { return readFlag(m_ini, m_section, key, held); }
    TColor colour(const Key &key) const { return colourOf(key, key.number); }
    TColor colour(const HeldKey &key, TColor held) const { return colourOf(key, held); }
    // The number read, or the size held now when absent or not a number, scaled.
    int fontSize(const KeySpec &key, int held) const
    {
        return AdjustFontSize(m_ini.readInteger(m_section, key.key(), held), m_start);
    }
    FontStyle style(const Key &boldKey, const Key &italicKey) const
    {
        FontStyle s;
        s.bold = flag(boldKey);
        s.italic = flag(italicKey);
        return s;
    }
    QStringList items(int count) const
    {
        // Slot k belongs to item k, as clicks index the files by tag. Slot 0 stays empty here;
        // readMainConfig fills it for the additional item.
        QStringList list(count + 1);
        for (int k = 1; k <= count; ++k)
            list[k] = readText(m_ini, m_section, kItem, k);
        return list;
    }

private:
    TColor colourOf(const KeySpec &key, TColor def) const
    {
        // An absent key reads as an empty text, which is too short for a colour, so it gets def
        // just like a malformed one.
        return HexColorToColor(m_ini.readString(m_section, key.key(), QString()), def);
    }

    const IniFile &m_ini;
    QString m_section;
    MenuStart m_start;
};

// Where the two pages' readings differ.
struct PageSections
{
    std::optional<int> album; // none: the main window
    const Key &titleBoldKey;
    // The main window's title and special outline colours default to the items
    // outline colour; an album's to black.
    bool outlineColoursFollowItems;

    QString look() const { return name(SectionKind::Album, SectionKind::General); }
    QString files() const { return name(SectionKind::AlbumFiles, SectionKind::Files); }
    QString captions() const { return name(SectionKind::AlbumCaptions, SectionKind::Captions); }
    QString images() const { return name(SectionKind::AlbumImages, SectionKind::Images); }
    QString name(SectionKind ofAlbum, SectionKind ofMain) const
    {
        // Tests whether a number is there, not its value, so album 0 is still an album.
        return album ? sectionName(ofAlbum, *album) : sectionName(ofMain);
    }
};

// The keys both pages share. start.adjustFonts scales the sizes read.
void readPageLook(const SectionReader &g, const PageSections &s, PageConfig &c)
{
    c.itemsSeparation = g.integer(kItemsSeparationOffset);
    c.itemsColour = g.colour(kItemsFontColour);
    c.itemsHoverColour = g.colour(kItemsFontHoverColour);
    // c.itemsSize is both the fallback and the target, so the caller must have set it before; the
    // same holds for c.titleSize below.
    c.itemsSize = g.fontSize(kItemsFontSize, c.itemsSize);
    c.itemsFont = g.text(kItemsFontName);
    c.itemsFontFile = g.text(kItemsFontFile);
    c.titleColour = g.colour(kTitleFontColour);
    c.titleSize = g.fontSize(kTitleFontSize, c.titleSize);
    // Falls back on the colour read above, so the items' colours have to come first.
    c.specialColour = g.colour(kSpecialItemsFontColour, c.itemsColour);
    c.specialHoverColour = g.colour(kSpecialItemsFontHoverColour, c.itemsHoverColour);
    c.backColour = g.colour(kBackgroundColour);
    c.titleFont = g.text(kTitleFontName);
    c.titleFontFile = g.text(kTitleFontFile);
    c.itemsStyle = g.style(kItemsFontBold, kItemsFontItalic);
    c.titleStyle = g.style(s.titleBoldKey, kTitleFontItalic);
    c.showTitle = g.flag(kShowTitle);
    c.textParams.FontSize = g.integer(kTextWindowFontSize);
    c.textParams.FontColor = g.colour(kTextWindowFontColour, c.itemsColour);
    c.textParams.FontName = g.text(kTextWindowFontName, c.itemsFont);
    // The text window's background has no key of its own here and takes the page's.
    c.textParams.BackColor = c.backColour;
    // Clamped before readPageItems runs, which sizes its lists by this count.
    c.itemCount = clampItemCount(g.integer(kNumberOfItems));
    c.itemsOutlineColour = g.colour(kItemsOutlineColour);
    // Worked out after the items outline colour is read: in the main window a title outline
    // without a colour follows it, in an album it is black.
    const TColor outlineDefault = s.outlineColoursFollowItems ? c.itemsOutlineColour : 0;
    c.titleOutlineColour = g.colour(kTitleOutlineColour, outlineDefault);
    c.specialOutlineColour = g.colour(kSpecialItemsOutlineColour, outlineDefault);
    c.titleOutlineWidth = clampOutlineWidth(g.integer(kTitleOutlineWidth));
    c.itemsOutlineWidth = clampOutlineWidth(g.integer(kItemsOutlineWidth));
    c.titleOutline = g.flag(kTitleOutline);
    c.itemsOutline = g.flag(kItemsOutline);
    c.expandBackground = g.flag(kExpandBackgroundImage);
    c.mosaicBackground = g.flag(kMosaicBackgroundImage);
    c.useBullets = g.flag(kUseBullets);
    c.transparentBullets = g.flag(kTransparentBullets);
}

// The items: texts, captions and bullet files, and the background picture.
void readPageItems(const IniFile &ini, const PageSections &s, const MenuStart &start, PageConfig &c)
{
    // Taken from the general section for albums too, so one setting governs both kinds of page.
    c.keyboardNavigation = readFlag(ini, sectionName(SectionKind::General), kKeyboardNavigation);
    const SectionReader f(ini, s.files(), start);
    c.files = f.items(c.itemCount);
    const SectionReader cap(ini, s.captions(), start);
    c.title = cap.text(kTitle);
    c.captions = cap.items(c.itemCount);
    const SectionReader img(ini, s.images(), start);
    c.backgroundImage = img.text(kBackgroundImage);
    // Sized even without bullets, so indexes up to itemCount stay valid and give empty names.
    c.bullets = QStringList(c.itemCount + 1);
    if (c.useBullets) {
        c.defaultBullet = img.text(kDefaultBullet);
        c.bullets = img.items(c.itemCount);
    }
}

} // namespace

MainConfig readMainConfig(const IniFile &ini, const MenuStart &start)
{
    MainConfig c;
    // Built-in sizes are scaled when the window is created, before the file is read.
    c.itemsSize = AdjustFontSize(kItemsFontSize.number, start);
    c.titleSize = AdjustFontSize(kTitleFontSize.number, start);
    c.subtitleSize = AdjustFontSize(kSubtitleFontSize.number, start);

    const PageSections sections{std::nullopt, kTitleFontBold, true};
    // This flag decides how sizes are scaled, so a reader of its own fetches it first; g is made
    // afterwards from the adjusted copy.
    c.adjustFonts = SectionReader(ini, sections.look(), start).flag(kAdjustFontSize, start.adjustFonts);
    MenuStart adjusted = start;
    adjusted.adjustFonts = c.adjustFonts;
    const SectionReader g(ini, sections.look(), adjusted);
    readPageLook(g, sections, c);
    c.textParams.AdjustFonts = c.adjustFonts;
    // Needs titleColour, which readPageLook has just read.
    c.subtitleColour = g.colour(kSubtitleFontColour, c.titleColour);
    c.subtitleSize = g.fontSize(kSubtitleFontSize, c.subtitleSize);
    c.subtitleOffset = g.integer(kSubtitlePositionOffset);
    c.additionalSize = g.fontSize(kAdditionalItemFontSize, c.itemsSize);
    c.exitSize = g.fontSize(kExitItemFontSize, c.itemsSize);
    c.additionalStyle = g.style(kAdditionalItemFontBold, kAdditionalItemFontItalic);
    c.exitStyle = g.style(kExitItemFontBold, kExitItemFontItalic);
    c.additionalFixed = g.flag(kAdditionalItemFixedPosition);
    c.soundFile = g.text(kBackgroundSound);
    c.information = g.text(kInformation);
    if (c.information.isEmpty())
        c.information = QLatin1String(kInformation.text);
    c.textFontFile = g.text(kTextWindowFontFile);
    c.transparentTitleImage = g.flag(kTransparentTitleImage);

    readPageItems(ini, sections, adjusted, c);
    const SectionReader f(ini, sections.files(), adjusted);
    c.player = f.text(kPlayer);
    // Slot 0 can be filled only after readPageItems, which replaces the files and captions lists
    // whole and would wipe it.
    c.files[0] = f.text(kAdditionalFile);
    const SectionReader cap(ini, sections.captions(), adjusted);
    c.subtitle = cap.text(kSubtitle);
    c.captions[0] = cap.text(kAdditionalCaption);
    c.exitCaption = cap.text(kExit);
    c.titleImage = SectionReader(ini, sections.images(), adjusted).text(kTitleImage);
    return c;
}

AlbumConfig readAlbumConfig(const IniFile &ini, int n, const MenuStart &start)
{
    AlbumConfig c;
    c.number = n;
    c.itemsSize = AdjustFontSize(kItemsFontSize.number, start);
    c.titleSize = AdjustFontSize(kTitleFontSize.number, start);

    const PageSections sections{n, kAlbumTitleFontBold, false};
    // An album reads no scaling flag of its own: start.adjustFonts, handed in by the caller,
    // decides for its sizes and its text windows alike.
    readPageLook(SectionReader(ini, sections.look(), start), sections, c);
    c.textParams.AdjustFonts = start.adjustFonts;
    readPageItems(ini, sections, start, c);
    c.player = SectionReader(ini, sections.files(), start).text(kAlbumPlayer);
    // An album that names no player uses the main window's, read from the main files section.
    if (c.player.isEmpty())
        c.player = readText(ini, sectionName(SectionKind::Files), kPlayer);
    return c;
}

} // namespace discora
