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
    SectionReader(const IniFile &ini, QString section) : m_ini(ini), m_section(std::move(section)) {}

    QString text(const char *key, const QString &def = QString()) const
    {
        return m_ini.readString(m_section, QLatin1String(key), def);
    }
    int integer(const char *key, int def) const { return m_ini.readInteger(m_section, QLatin1String(key), def); }
    bool flag(const char *key, bool def) const { return m_ini.readBool(m_section, QLatin1String(key), def); }
    TColor colour(const char *key, TColor def) const { return HexColorToColor(text(key), def); }
    // The number read, or the size held now when absent or not a number, scaled.
    int fontSize(const char *key, int held) const { return AdjustFontSize(integer(key, held)); }
    FontStyle style(const char *boldKey, const char *italicKey) const
    {
        FontStyle s;
        s.bold = flag(boldKey, true);
        s.italic = flag(italicKey, true);
        return s;
    }
    QStringList items(int count, const QString &prefix = QStringLiteral("Item")) const
    {
        QStringList list(count + 1);
        for (int k = 1; k <= count; ++k)
            list[k] = m_ini.readString(m_section, prefix + QString::number(k), QString());
        return list;
    }

private:
    const IniFile &m_ini;
    QString m_section;
};

} // namespace

MainConfig readMainConfig(const IniFile &ini)
{
    MainConfig c;
    // Built-in sizes are scaled when the window is created, before the file is read.
    c.itemsSize = AdjustFontSize(18);
    c.titleSize = AdjustFontSize(24);
    c.subtitleSize = AdjustFontSize(16);

    const SectionReader g(ini, QStringLiteral("general"));
    AdjustFonts = g.flag("Adjust font size to screen resolution", AdjustFonts);
    c.adjustFonts = AdjustFonts;
    c.itemsSeparation = g.integer("Items separation offset", 0);
    c.itemsColor = g.colour("Items font color", 0xE0E0E0);
    c.itemsHoverColor = g.colour("Items font hover color", 0x1DCCFF);
    c.itemsSize = g.fontSize("Items font size", c.itemsSize);
    c.itemsFont = g.text("Items font name", QStringLiteral("Arial"));
    c.itemsFontFile = g.text("Items font file");
    c.titleColor = g.colour("Title font color", 0xFF8080);
    c.titleSize = g.fontSize("Title font size", c.titleSize);
    c.subtitleColor = g.colour("Subtitle font color", c.titleColor);
    c.subtitleSize = g.fontSize("Subtitle font size", c.subtitleSize);
    c.subtitleOffset = g.integer("Subtitle position offset", 0);
    c.additionalSize = g.fontSize("Additional item font size", c.itemsSize);
    c.exitSize = g.fontSize("Exit item font size", c.itemsSize);
    c.specialColor = g.colour("Special items font color", c.itemsColor);
    c.specialHoverColor = g.colour("Special items font hover color", c.itemsHoverColor);
    c.backColor = g.colour("Background color", 0);
    c.titleFont = g.text("Title font name", QStringLiteral("Times New Roman"));
    c.titleFontFile = g.text("Title font file");
    c.itemsStyle = g.style("Items font bold", "Items font italic");
    c.titleStyle = g.style("Title font bold", "Title font italic");
    c.additionalStyle = g.style("Additional item font bold", "Additional item font italic");
    c.exitStyle = g.style("Exit item font bold", "Exit item font italic");
    c.showTitle = g.flag("Show title", true);
    c.additionalFixed = g.flag("Additional item fixed position", false);
    c.soundFile = g.text("Background sound");
    c.information = g.text("Information", kNoInformation);
    if (c.information.isEmpty())
        c.information = kNoInformation;
    c.textParams.FontSize = g.integer("Text window font size", 9);
    c.textParams.FontColor = g.colour("Text window font color", c.itemsColor);
    c.textParams.FontName = g.text("Text window font name", c.itemsFont);
    c.textParams.BackColor = c.backColor;
    c.textFontFile = g.text("Text window font file");
    c.itemCount = clampItemCount(g.integer("Number of items", 1));
    c.itemsOutlineColor = g.colour("Items outline color", 0);
    c.titleOutlineColor = g.colour("Title outline color", c.itemsOutlineColor);
    c.specialOutlineColor = g.colour("Special items outline color", c.itemsOutlineColor);
    c.titleOutlineWidth = clampOutlineWidth(g.integer("Title outline width", 1));
    c.itemsOutlineWidth = clampOutlineWidth(g.integer("Items outline width", 1));
    c.titleOutline = g.flag("Title outline", false);
    c.itemsOutline = g.flag("Items outline", false);
    c.expandBackground = g.flag("Expand background image", false);
    c.mosaicBackground = g.flag("Mosaic background image", false);
    c.transparentTitleImage = g.flag("Transparent title image", false);
    c.useBullets = g.flag("Use bullets", false);
    c.transparentBullets = g.flag("Transparent bullets", false);

    const SectionReader f(ini, QStringLiteral("files"));
    c.player = f.text("Player", kErrorText);
    c.files = f.items(c.itemCount);
    c.files[0] = f.text("Additional", kErrorText);

    const SectionReader cap(ini, QStringLiteral("captions"));
    c.title = cap.text("Title");
    c.subtitle = cap.text("Subtitle");
    c.captions = cap.items(c.itemCount);
    c.captions[0] = cap.text("Additional");
    c.exitCaption = cap.text("Exit");

    const SectionReader img(ini, QStringLiteral("images"));
    c.backgroundImage = img.text("Background image");
    c.titleImage = img.text("Title image");
    c.bullets = QStringList(c.itemCount + 1);
    if (c.useBullets) {
        c.defaultBullet = img.text("Default bullet");
        c.bullets = img.items(c.itemCount);
    }
    return c;
}

AlbumConfig readAlbumConfig(const IniFile &ini, int n)
{
    AlbumConfig c;
    c.number = n;
    c.itemsSize = AdjustFontSize(18);
    c.titleSize = AdjustFontSize(24);

    const QString base = QStringLiteral("album%1").arg(n);
    const SectionReader a(ini, base);
    c.itemsSeparation = a.integer("Items separation offset", 0);
    c.itemsColor = a.colour("Items font color", 0xE0E0E0);
    c.itemsHoverColor = a.colour("Items font hover color", 0x1DCCFF);
    c.itemsSize = a.fontSize("Items font size", c.itemsSize);
    c.itemsFont = a.text("Items font name", QStringLiteral("Arial"));
    c.itemsFontFile = a.text("Items font file");
    c.titleColor = a.colour("Title font color", 0xFF8080);
    c.titleSize = a.fontSize("Title font size", c.titleSize);
    c.specialColor = a.colour("Special items font color", c.itemsColor);
    c.specialHoverColor = a.colour("Special items font hover color", c.itemsHoverColor);
    c.backColor = a.colour("Background color", 0);
    c.titleFont = a.text("Title font name", QStringLiteral("Times New Roman"));
    c.titleFontFile = a.text("Title font file");
    c.itemsStyle = a.style("Items font bold", "Items font italic");
    // The album's title-bold flag has always been read under this key.
    c.titleStyle = a.style("Title font bool", "Title font italic");
    c.showTitle = a.flag("Show title", true);
    c.textParams.FontSize = a.integer("Text window font size", 9);
    c.textParams.FontColor = a.colour("Text window font color", c.itemsColor);
    c.textParams.FontName = a.text("Text window font name", c.itemsFont);
    c.textParams.BackColor = c.backColor;
    c.itemCount = clampItemCount(a.integer("Number of items", 1));
    c.itemsOutlineColor = a.colour("Items outline color", 0);
    c.titleOutlineColor = a.colour("Title outline color", 0);
    c.specialOutlineColor = a.colour("Special items outline color", 0);
    c.titleOutlineWidth = clampOutlineWidth(a.integer("Title outline width", 1));
    c.itemsOutlineWidth = clampOutlineWidth(a.integer("Items outline width", 1));
    c.titleOutline = a.flag("Title outline", false);
    c.itemsOutline = a.flag("Items outline", false);
    c.expandBackground = a.flag("Expand background image", false);
    c.mosaicBackground = a.flag("Mosaic background image", false);
    c.useBullets = a.flag("Use bullets", false);
    c.transparentBullets = a.flag("Transparent bullets", false);

    const SectionReader f(ini, base + QStringLiteral("_files"));
    c.player = f.text("Player");
    if (c.player.isEmpty())
        c.player = ini.readString(QStringLiteral("files"), QStringLiteral("Player"), kErrorText);
    c.files = f.items(c.itemCount);

    const SectionReader cap(ini, base + QStringLiteral("_captions"));
    c.title = cap.text("Title");
    c.captions = cap.items(c.itemCount);

    const SectionReader img(ini, base + QStringLiteral("_images"));
    c.backgroundImage = img.text("Background image");
    c.bullets = QStringList(c.itemCount + 1);
    if (c.useBullets) {
        c.defaultBullet = img.text("Default bullet");
        c.bullets = img.items(c.itemCount);
    }
    return c;
}

} // namespace discora
