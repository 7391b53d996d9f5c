#include "menu/Config.h"

#include <algorithm>

namespace discora {

using platform::IniFile;

int clampItemCount(int n) { return std::clamp(n, 1, kMaxItems); }
int clampOutlineWidth(int w) { return std::clamp(w, 1, 3); }

namespace {

// Reads one section, each kind of key by its own rule.
class SectionReader
{
public:
    SectionReader(const IniFile &ini, QString section, const MenuStart &start)
        : m_ini(ini), m_section(std::move(section)), m_start(start)
    {
    }

    QString text(const char *key, const QString &def = QString()) const
    {
        return m_ini.readString(m_section, QLatin1String(key), def);
    }
    int integer(const char *key, int def) const { return m_ini.readInteger(m_section, QLatin1String(key), def); }
    bool flag(const char *key, bool def) const { return m_ini.readBool(m_section, QLatin1String(key), def); }
    TColor colour(const char *key, TColor def) const { return HexColorToColor(text(key), def); }
    // The number read, or the size held now when absent or not a number, scaled.
    int fontSize(const char *key, int held) const { return AdjustFontSize(integer(key, held), m_start); }
    FontStyle style(const char *boldKey, const char *italicKey) const
    {
        FontStyle s;
        s.bold = flag(boldKey, true);
        s.italic = flag(italicKey, true);
        return s;
    }
    QStringList items(int count) const
    {
        QStringList list(count + 1);
        for (int k = 1; k <= count; ++k)
            list[k] = m_ini.readString(m_section, QStringLiteral("Item") + QString::number(k), QString());
        return list;
    }

private:
    const IniFile &m_ini;
    QString m_section;
    MenuStart m_start;
};

// Where the two pages' readings differ.
struct PageSections
{
    QString look, files, captions, images;
    const char *titleBoldKey;
    // The main window's title and special outline colours default to the items
    // outline colour; an album's to black.
    bool outlineColoursFollowItems;
};

// The keys both pages share. start.adjustFonts scales the sizes read.
void readPageLook(const SectionReader &g, const PageSections &s, PageConfig &c)
{
    c.itemsSeparation = g.integer("Items separation offset", 0);
    c.itemsColour = g.colour("Items font color", 0xE0E0E0);
    c.itemsHoverColour = g.colour("Items font hover color", 0x1DCCFF);
    c.itemsSize = g.fontSize("Items font size", c.itemsSize);
    c.itemsFont = g.text("Items font name", QStringLiteral("Arial"));
    c.itemsFontFile = g.text("Items font file");
    c.titleColour = g.colour("Title font color", 0xFF8080);
    c.titleSize = g.fontSize("Title font size", c.titleSize);
    c.specialColour = g.colour("Special items font color", c.itemsColour);
    c.specialHoverColour = g.colour("Special items font hover color", c.itemsHoverColour);
    c.backColour = g.colour("Background color", 0);
    c.titleFont = g.text("Title font name", QStringLiteral("Times New Roman"));
    c.titleFontFile = g.text("Title font file");
    c.itemsStyle = g.style("Items font bold", "Items font italic");
    c.titleStyle = g.style(s.titleBoldKey, "Title font italic");
    c.showTitle = g.flag("Show title", true);
    c.textParams.FontSize = g.integer("Text window font size", 9);
    c.textParams.FontColor = g.colour("Text window font color", c.itemsColour);
    c.textParams.FontName = g.text("Text window font name", c.itemsFont);
    c.textParams.BackColor = c.backColour;
    c.itemCount = clampItemCount(g.integer("Number of items", 1));
    c.itemsOutlineColour = g.colour("Items outline color", 0);
    const TColor outlineDefault = s.outlineColoursFollowItems ? c.itemsOutlineColour : 0;
    c.titleOutlineColour = g.colour("Title outline color", outlineDefault);
    c.specialOutlineColour = g.colour("Special items outline color", outlineDefault);
    c.titleOutlineWidth = clampOutlineWidth(g.integer("Title outline width", 1));
    c.itemsOutlineWidth = clampOutlineWidth(g.integer("Items outline width", 1));
    c.titleOutline = g.flag("Title outline", false);
    c.itemsOutline = g.flag("Items outline", false);
    c.expandBackground = g.flag("Expand background image", false);
    c.mosaicBackground = g.flag("Mosaic background image", false);
    c.useBullets = g.flag("Use bullets", false);
    c.transparentBullets = g.flag("Transparent bullets", false);
}

// The items: texts, captions and bullet files, and the background picture.
void readPageItems(const IniFile &ini, const PageSections &s, const MenuStart &start, PageConfig &c)
{
    c.keyboardNavigation = ini.readBool(QStringLiteral("general"), QStringLiteral("Keyboard navigation"), true);
    const SectionReader f(ini, s.files, start);
    c.files = f.items(c.itemCount);
    const SectionReader cap(ini, s.captions, start);
    c.title = cap.text("Title");
    c.captions = cap.items(c.itemCount);
    const SectionReader img(ini, s.images, start);
    c.backgroundImage = img.text("Background image");
    c.bullets = QStringList(c.itemCount + 1);
    if (c.useBullets) {
        c.defaultBullet = img.text("Default bullet");
        c.bullets = img.items(c.itemCount);
    }
}

} // namespace

MainConfig readMainConfig(const IniFile &ini, const MenuStart &start)
{
    MainConfig c;
    // Built-in sizes are scaled when the window is created, before the file is read.
    c.itemsSize = AdjustFontSize(18, start);
    c.titleSize = AdjustFontSize(24, start);
    c.subtitleSize = AdjustFontSize(16, start);

    const PageSections sections{QStringLiteral("general"), QStringLiteral("files"), QStringLiteral("captions"),
                                QStringLiteral("images"), "Title font bold", true};
    c.adjustFonts = SectionReader(ini, sections.look, start)
                        .flag("Adjust font size to screen resolution", start.adjustFonts);
    MenuStart adjusted = start;
    adjusted.adjustFonts = c.adjustFonts;
    const SectionReader g(ini, sections.look, adjusted);
    readPageLook(g, sections, c);
    c.textParams.AdjustFonts = c.adjustFonts;
    c.subtitleColour = g.colour("Subtitle font color", c.titleColour);
    c.subtitleSize = g.fontSize("Subtitle font size", c.subtitleSize);
    c.subtitleOffset = g.integer("Subtitle position offset", 0);
    c.additionalSize = g.fontSize("Additional item font size", c.itemsSize);
    c.exitSize = g.fontSize("Exit item font size", c.itemsSize);
    c.additionalStyle = g.style("Additional item font bold", "Additional item font italic");
    c.exitStyle = g.style("Exit item font bold", "Exit item font italic");
    c.additionalFixed = g.flag("Additional item fixed position", false);
    c.soundFile = g.text("Background sound");
    c.information = g.text("Information", kNoInformation);
    if (c.information.isEmpty())
        c.information = kNoInformation;
    c.textFontFile = g.text("Text window font file");
    c.transparentTitleImage = g.flag("Transparent title image", false);

    readPageItems(ini, sections, adjusted, c);
    const SectionReader f(ini, sections.files, adjusted);
    c.player = f.text("Player", kErrorText);
    c.files[0] = f.text("Additional", kErrorText);
    const SectionReader cap(ini, sections.captions, adjusted);
    c.subtitle = cap.text("Subtitle");
    c.captions[0] = cap.text("Additional");
    c.exitCaption = cap.text("Exit");
    c.titleImage = SectionReader(ini, sections.images, adjusted).text("Title image");
    return c;
}

AlbumConfig readAlbumConfig(const IniFile &ini, int n, const MenuStart &start)
{
    AlbumConfig c;
    c.number = n;
    c.itemsSize = AdjustFontSize(18, start);
    c.titleSize = AdjustFontSize(24, start);

    const QString base = QStringLiteral("album%1").arg(n);
    // The album's title-bold flag has always been read under "Title font bool".
    const PageSections sections{base, base + QStringLiteral("_files"), base + QStringLiteral("_captions"),
                                base + QStringLiteral("_images"), "Title font bool", false};
    readPageLook(SectionReader(ini, sections.look, start), sections, c);
    c.textParams.AdjustFonts = start.adjustFonts;
    readPageItems(ini, sections, start, c);
    c.player = SectionReader(ini, sections.files, start).text("Player");
    if (c.player.isEmpty())
        c.player = ini.readString(QStringLiteral("files"), QStringLiteral("Player"), kErrorText);
    return c;
}

} // namespace discora
