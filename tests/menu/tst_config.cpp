/*
 * Pins down which values the main window and the albums get from INI text, and what replaces keys
 * that are missing, malformed or out of range. The screen width selects a profile of gaps and a
 * font step; that profile travels in a MenuStart to readMainConfig and readAlbumConfig, which
 * apply it to the sizes they read. Later keys often take their default from earlier ones, so
 * several tests set one key and look at others. The INI text is held in memory; the last test
 * alone changes the current directory and overrides the screen.
 */
#include "menu/Common.h"
#include "menu/Config.h"
#include "platform/IniFile.h"
#include "platform/Screen.h"
#include "tests/support/ScreenOverride.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace discora;
using platform::IniFile;
using platform::ScreenOverride;

namespace {
// Start-up as the program would have it on a screen this wide.
MenuStart startAt(int width, bool adjustFonts = false)
{
    // The width decides only the profile. The adjustFonts flag set here serves direct calls of
    // AdjustFontSize, whereas readMainConfig takes the flag from the [general] section:
    // fontSizeTable passes a start with the flag off and still gets adjusted sizes.
    MenuStart start = menuStartFor(QStringLiteral("."), width);
    start.adjustFonts = adjustFonts;
    return start;
}

// What an album opened from a main window that read ini gets.
MenuStart albumStart(const MenuStart &start, const MainConfig &main)
{
    // Keeps the screen profile of the start and replaces only the flag, which is known once the
    // main configuration has been read.
    MenuStart album = start;
    album.adjustFonts = main.adjustFonts;
    return album;
}

// Font step 4, with adjusting off. It is built before main() runs, so menuStartFor has to work
// without an application object.
const MenuStart kStart = startAt(1024);
}

class TestConfig : public QObject
{
    Q_OBJECT
private slots:
    void profileBands_data();
    void profileBands();
    void adjustFontSize_data();
    void adjustFontSize();
    void hexColour_data();
    void hexColour();
    void fontSizeTable_data();
    void fontSizeTable();
    void fontSizeGivenAt1024();
    void defaultsFollowEarlierKeys();
    void rangesAndFlags_data();
    void rangesAndFlags();
    void playerAndAdditional_data();
    void playerAndAdditional();
    void itemsBeyondCountIgnored();
    void bulletsReadOnlyWhenUsed();
    void albumSections();
    void startUpFromAnotherFolder();
};

// Each band includes its lower width and ends one below the next: 640, 800, 1024, 1280, and 1600
// up to 2048. The rows sit on both edges of every band, because an off-by-one there changes gaps
// and font sizes together.
void TestConfig::profileBands_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("gap");
    QTest::addColumn<int>("subGap");
    QTest::addColumn<int>("step");
    QTest::newRow("639") << 639 << 0 << 0 << 0;
    QTest::newRow("640") << 640 << 20 << 3 << -2;
    QTest::newRow("799") << 799 << 20 << 3 << -2;
    QTest::newRow("800") << 800 << 25 << 5 << 0;
    QTest::newRow("1023") << 1023 << 25 << 5 << 0;
    QTest::newRow("1024") << 1024 << 35 << 5 << 4;
    QTest::newRow("1279") << 1279 << 35 << 5 << 4;
    QTest::newRow("1280") << 1280 << 60 << 10 << 8;
    QTest::newRow("1599") << 1599 << 60 << 10 << 8;
    QTest::newRow("1600") << 1600 << 125 << 20 << 16;
    QTest::newRow("2048") << 2048 << 125 << 20 << 16;
    // Above 2048 there is no band, and the result is all zeros, the same as below 640.
    QTest::newRow("2049") << 2049 << 0 << 0 << 0;
}

void TestConfig::profileBands()
{
    QFETCH(int, width);
    QFETCH(int, gap);
    QFETCH(int, subGap);
    QFETCH(int, step);
    const ScreenProfile p = profileForWidth(width);
    QCOMPARE(p.itemsGap, gap);
    QCOMPARE(p.subtitleGap, subGap);
    QCOMPARE(p.fontStep, step);
}

// With the flag on, the font step of the width is added and the result is kept at 1 or more: at
// 700 the step is -2, so size 2 would become 0 and is raised to 1. With the flag off the size
// comes back untouched, even 0 or -3.
void TestConfig::adjustFontSize_data()
{
    QTest::addColumn<bool>("adjust");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("expected");
    QTest::newRow("on 700, 2 -> 1") << true << 700 << 2 << 1;
    QTest::newRow("on 700, 1 -> 1") << true << 700 << 1 << 1;
    QTest::newRow("off, 0 stays") << false << 700 << 0 << 0;
    QTest::newRow("off, -3 stays") << false << 700 << -3 << -3;
    QTest::newRow("on 1920") << true << 1920 << 18 << 34;
    QTest::newRow("on 1024") << true << 1024 << 18 << 22;
    QTest::newRow("on 800") << true << 800 << 18 << 18;
    // Outside the bands the step is 0, so adjusting is on but changes nothing.
    QTest::newRow("on 2049") << true << 2049 << 18 << 18;
    // Adding 16 would overflow an int, so the result has to stop at the largest value instead of
    // wrapping to a negative size.
    QTest::newRow("on 1920, largest size") << true << 1920 << std::numeric_limits<int>::max()
                                           << std::numeric_limits<int>::max();
    // The opposite end: subtracting 2 must not wrap to a huge positive size, and the lower limit
    // of 1 applies.
    QTest::newRow("on 700, smallest size") << true << 700 << std::numeric_limits<int>::min() << 1;
}

void TestConfig::adjustFontSize()
{
    QFETCH(bool, adjust);
    QFETCH(int, width);
    QFETCH(int, size);
    QFETCH(int, expected);
    QCOMPARE(AdjustFontSize(size, startAt(width, adjust)), expected);
}

void TestConfig::hexColour_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("expected");
    // Must equal the fallback that hexColour() passes in, otherwise the rows for unusable text
    // fail.
    const uint def = 0xE0E0E0;
    // The text has red first, while the colour value has red in its lowest byte. So FF 80 00 is
    // turned round to 00 80 FF.
    QTest::newRow("orange") << "#FF8000" << 0x0080FFu;
    QTest::newRow("lower case") << "#ff8000" << 0x0080FFu;
    QTest::newRow("any first character") << "xFF8000" << 0x0080FFu;
    // The first character is skipped whatever it is, which leaves only five digits here, too few
    // for a colour.
    QTest::newRow("six characters") << "FF8000" << def;
    QTest::newRow("not hex") << "#GG0000" << def;
    QTest::newRow("empty") << "" << def;
    QTest::newRow("white") << "#FFFFFF" << 0xFFFFFFu;
    // Digits after the sixth are put behind the three swapped pairs and so become the lowest ones:
    // 00 00 00 followed by 1 reads as 0x1.
    QTest::newRow("extra digits kept") << "#0000001" << 0x1u;
    QTest::newRow("leading zeros fit") << "#000000123" << 0x123u;
    // FFFFFF123 needs 36 bits and gives the fallback. The row above has just as many digits but
    // fits, so the value counts and not the length.
    QTest::newRow("over 32 bits") << "#FFFFFF123" << def;
}

void TestConfig::hexColour()
{
    QFETCH(QString, text);
    QFETCH(uint, expected);
    QCOMPARE(uint(HexColorToColor(text, 0xE0E0E0)), expected);
}

// Some sizes move by one step and others by two. At 1024 the step is 4: items 18 + 4 = 22, title
// 24 + 4 = 28, subtitle 16 + 4 = 20. The additional item starts from the adjusted items size and
// is adjusted again, 22 + 4 = 26. Album sizes also move twice, 18 + 4 + 4 = 26 and 24 + 4 + 4 =
// 32.
void TestConfig::fontSizeTable_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("additional");
    QTest::addColumn<int>("title");
    QTest::addColumn<int>("subtitle");
    QTest::addColumn<int>("albumItems");
    QTest::addColumn<int>("albumTitle");
    QTest::newRow("640") << 640 << 16 << 14 << 22 << 14 << 14 << 20;
    QTest::newRow("800") << 800 << 18 << 18 << 24 << 16 << 18 << 24;
    QTest::newRow("1024") << 1024 << 22 << 26 << 28 << 20 << 26 << 32;
    QTest::newRow("1280") << 1280 << 26 << 34 << 32 << 24 << 34 << 40;
    QTest::newRow("1920") << 1920 << 34 << 50 << 40 << 32 << 50 << 56;
    // Step 0 on both sides of the bands, so the sizes equal those at 800.
    QTest::newRow("600") << 600 << 18 << 18 << 24 << 16 << 18 << 24;
    QTest::newRow("2560") << 2560 << 18 << 18 << 24 << 16 << 18 << 24;
}

void TestConfig::fontSizeTable()
{
    QFETCH(int, width);
    QFETCH(int, items);
    QFETCH(int, additional);
    QFETCH(int, title);
    QFETCH(int, subtitle);
    QFETCH(int, albumItems);
    QFETCH(int, albumTitle);
    const IniFile ini = IniFile::fromText("[general]\nAdjust font size to screen resolution=1\n");
    const MenuStart start = startAt(width);
    const MainConfig c = readMainConfig(ini, start);
    QCOMPARE(c.itemsSize, items);
    QCOMPARE(c.additionalSize, additional);
    QCOMPARE(c.exitSize, additional);
    QCOMPARE(c.titleSize, title);
    QCOMPARE(c.subtitleSize, subtitle);
    // The text has no album1 section, so these are purely default sizes, adjusted with the flag
    // carried over from the main configuration.
    const AlbumConfig a = readAlbumConfig(ini, 1, albumStart(start, c));
    QCOMPARE(a.itemsSize, albumItems);
    QCOMPARE(a.titleSize, albumTitle);
}

void TestConfig::fontSizeGivenAt1024()
{
    const MainConfig c = readMainConfig(
        IniFile::fromText("[general]\nAdjust font size to screen resolution=1\nItems font size=20\n"), kStart);
    // A size given in the file is adjusted too: 20 + 4 = 24. The additional and exit sizes follow
    // from that result, 24 + 4 = 28.
    QCOMPARE(c.itemsSize, 24);
    QCOMPARE(c.additionalSize, 28);
    QCOMPARE(c.exitSize, 28);
    const MainConfig off = readMainConfig(IniFile::fromText("[general]\nItems font size=20\n"), kStart);
    // With the flag off the additional size still follows the items size, now without a step, and
    // the title keeps its own default of 24.
    QCOMPARE(off.itemsSize, 20);
    QCOMPARE(off.additionalSize, 20);
    QCOMPARE(off.titleSize, 24);
}

// Only a few keys are set, and the others must follow them: subtitle from title, special item and
// text window from the items, and the title and special outlines from the items outline. This
// works only if the reader takes the keys in that order.
void TestConfig::defaultsFollowEarlierKeys()
{
    const MainConfig c = readMainConfig(IniFile::fromText(
        "[general]\nItems font color=#112233\nItems font hover color=#445566\nTitle font color=#778899\n"
        "Items font name=Courier New\nItems outline color=#010203\n"), kStart);
    QCOMPARE(c.subtitleColour, c.titleColour);
    QCOMPARE(c.titleColour, TColor(0x998877));
    QCOMPARE(c.specialColour, TColor(0x332211));
    QCOMPARE(c.specialHoverColour, TColor(0x665544));
    QCOMPARE(c.textParams.FontColor, TColor(0x332211));
    QCOMPARE(c.textParams.FontName, QStringLiteral("Courier New"));
    QCOMPARE(c.titleOutlineColour, TColor(0x030201));
    QCOMPARE(c.specialOutlineColour, TColor(0x030201));
    // Untouched file: bold italic everywhere, default colours, nine-point text window.
    const MainConfig d = readMainConfig(IniFile::fromText(""), kStart);
    QVERIFY(d.itemsStyle.bold && d.itemsStyle.italic && d.titleStyle.bold && d.exitStyle.italic);
    QCOMPARE(d.itemsColour, TColor(0xE0E0E0));
    QCOMPARE(d.itemsHoverColour, TColor(0x1DCCFF));
    QCOMPARE(d.titleColour, TColor(0xFF8080));
    QCOMPARE(d.textParams.FontSize, 9);
    QCOMPARE(d.information, QStringLiteral("(No information available)"));
    QCOMPARE(d.itemsFont, QStringLiteral("Arial"));
    QCOMPARE(d.titleFont, QStringLiteral("Times New Roman"));
}

// Numbers outside their range are moved to the nearest limit, 1 to 128 for items and 1 to 3 for
// outline widths. Text that is not a number gives the default, not zero.
void TestConfig::rangesAndFlags_data()
{
    QTest::addColumn<QByteArray>("general");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("itemsOutlineWidth");
    QTest::addColumn<int>("titleOutlineWidth");
    QTest::addColumn<bool>("useBullets");
    QTest::addColumn<bool>("showTitle");
    QTest::addColumn<int>("separation");
    QTest::newRow("defaults") << QByteArray() << 1 << 1 << 1 << false << true << 0;
    QTest::newRow("0 items gives 1") << QByteArray("Number of items=0") << 1 << 1 << 1 << false << true << 0;
    QTest::newRow("500 items gives 128") << QByteArray("Number of items=500") << 128 << 1 << 1 << false << true << 0;
    QTest::newRow("word gives 1") << QByteArray("Number of items=many") << 1 << 1 << 1 << false << true << 0;
    QTest::newRow("outline widths") << QByteArray("Items outline width=7\nTitle outline width=-2") << 1 << 3 << 1 << false << true << 0;
    // Flags are read as numbers, so "yes" is not understood and the default, false, stays.
    QTest::newRow("bullets yes keeps default") << QByteArray("Use bullets=yes") << 1 << 1 << 1 << false << true << 0;
    QTest::newRow("bullets 2 is true") << QByteArray("Use bullets=2") << 1 << 1 << 1 << true << true << 0;
    // Show title is on by default, so getting false proves that the hexadecimal zero was really
    // read.
    QTest::newRow("show title 0x0") << QByteArray("Show title=0x0") << 1 << 1 << 1 << false << false << 0;
    QTest::newRow("separation 0x10") << QByteArray("Items separation offset=0x10") << 1 << 1 << 1 << false << true << 16;
    QTest::newRow("separation $10") << QByteArray("Items separation offset=$10") << 1 << 1 << 1 << false << true << 16;
    QTest::newRow("separation negative") << QByteArray("Items separation offset=-12") << 1 << 1 << 1 << false << true << -12;
}

void TestConfig::rangesAndFlags()
{
    QFETCH(QByteArray, general);
    const MainConfig c = readMainConfig(IniFile::fromText("[general]\n" + general + "\n"), kStart);
    // QTEST compares with the column of that name in the current row, so the strings must match
    // those in rangesAndFlags_data.
    QTEST(c.itemCount, "items");
    QTEST(c.itemsOutlineWidth, "itemsOutlineWidth");
    QTEST(c.titleOutlineWidth, "titleOutlineWidth");
    QTEST(c.useBullets, "useBullets");
    QTEST(c.showTitle, "showTitle");
    QTEST(c.itemsSeparation, "separation");
}

// A missing key and an empty one differ: the first gives "<Error>", the second an empty string.
void TestConfig::playerAndAdditional_data()
{
    QTest::addColumn<QByteArray>("files");
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("additional");
    QTest::newRow("section empty") << QByteArray() << "<Error>" << "<Error>";
    QTest::newRow("keys empty") << QByteArray("Player=\nAdditional=") << "" << "";
    QTest::newRow("keys set") << QByteArray("Player=Glimpo\nAdditional=CMD:x") << "Glimpo" << "CMD:x";
}

void TestConfig::playerAndAdditional()
{
    QFETCH(QByteArray, files);
    QFETCH(QString, player);
    QFETCH(QString, additional);
    const MainConfig c = readMainConfig(IniFile::fromText("[files]\n" + files + "\n"), kStart);
    QCOMPARE(c.player, player);
    QCOMPARE(c.files.value(0), additional);
    // Slot 0 holds the additional item and the numbered items start at 1, so one item makes two
    // entries. The size check also matters because value(0) would return an empty string for an
    // empty list.
    QCOMPARE(c.files.size(), 2);
}

void TestConfig::itemsBeyondCountIgnored()
{
    const MainConfig c = readMainConfig(IniFile::fromText(
        "[general]\nNumber of items=2\n[files]\nItem1=a\nItem2=b\nItem3=c\n"
        "[captions]\nItem1=A\nItem3=C\nTitle=T\nExit=Quit\n"), kStart);
    // Item3 lies beyond the count of 2 and is dropped. Slot 0 shows "<Error>" because Additional
    // is not set.
    QCOMPARE(c.files, QStringList({"<Error>", "a", "b"}));
    // A missing caption is an empty string, unlike a missing file, and the list keeps the same
    // length so that both share one index.
    QCOMPARE(c.captions, QStringList({"", "A", ""}));
    QCOMPARE(c.title, QStringLiteral("T"));
    QCOMPARE(c.exitCaption, QStringLiteral("Quit"));
}

// The same [images] section is read twice, so the flag alone decides whether its names are taken
// over.
void TestConfig::bulletsReadOnlyWhenUsed()
{
    const QByteArray images = "[images]\nDefault bullet=d.bmp\nItem1=one.bmp\n";
    const MainConfig off = readMainConfig(IniFile::fromText(images), kStart);
    QCOMPARE(off.defaultBullet, QString());
    QCOMPARE(off.bullets.value(1), QString());
    const MainConfig on = readMainConfig(IniFile::fromText("[general]\nUse bullets=1\n" + images), kStart);
    QCOMPARE(on.defaultBullet, QStringLiteral("d.bmp"));
    QCOMPARE(on.bullets.value(1), QStringLiteral("one.bmp"));
}

void TestConfig::albumSections()
{
    // An album N reads [albumN], [albumN_files] and [albumN_captions]. The [general] outline
    // colour is set here to show that it does not reach the album.
    const IniFile ini = IniFile::fromText(
        "[files]\nPlayer=MainPlayer\n"
        "[general]\nItems outline color=#FFFFFF\n"
        "[album0]\nNumber of items=2\nTitle font bold=0\nItems font color=#010203\n"
        "[album0_files]\nItem1=a.jpg\nItem2=<album1>\n"
        "[album0_captions]\nItem2=Second\n"
        "[album1]\nTitle font bool=0\n"
        "[album1_files]\nPlayer=Own\n");
    const AlbumConfig a0 = readAlbumConfig(ini, 0, kStart);
    QCOMPARE(a0.itemCount, 2);
    QVERIFY(a0.titleStyle.bold); // "Title font bold" is not the album's key
    // [album0_files] names no player, so the one in the main [files] section is used; album 1
    // below names its own.
    QCOMPARE(a0.player, QStringLiteral("MainPlayer"));
    QCOMPARE(a0.files.value(2), QStringLiteral("<album1>"));
    QCOMPARE(a0.captions.value(2), QStringLiteral("Second"));
    QCOMPARE(a0.title, QString());
    QCOMPARE(a0.specialColour, TColor(0x030201));
    QCOMPARE(a0.textParams.FontColor, TColor(0x030201));
    QCOMPARE(a0.titleOutlineColour, TColor(0)); // not derived from the main file
    const AlbumConfig a1 = readAlbumConfig(ini, 1, kStart);
    // For albums the title's bold flag is read from the key spelled "Title font bool".
    QVERIFY(!a1.titleStyle.bold);
    QCOMPARE(a1.player, QStringLiteral("Own"));
    // A section that does not exist: every default, the main player.
    const AlbumConfig a9 = readAlbumConfig(IniFile::fromText(""), 9, kStart);
    QCOMPARE(a9.itemCount, 1);
    // With no main player to fall back on either, the marker for a missing key is what remains.
    QCOMPARE(a9.player, QStringLiteral("<Error>"));
}

// Start-up has to move the process into the program folder wherever it was launched from, and name
// the INI file by its full path. The folder is empty here, so the file need not exist for start-up
// to succeed.
void TestConfig::startUpFromAnotherFolder()
{
    QTemporaryDir program, elsewhere;
    QVERIFY(program.isValid() && elsewhere.isValid());
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    // Has to be in place before startUp asks for the screen. Width 1280 belongs to the band with
    // gaps 60 and 10, which the checks below expect.
    ScreenOverride screen(1280, 1024);
    const std::optional<MenuStart> start = startUp(program.path());
    QVERIFY(start);
    QCOMPARE(start->configFileName, QDir(program.path()).filePath("Discora.ini"));
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link, which would make equal folders look different.
    QCOMPARE(QDir::current().canonicalPath(), QDir(program.path()).canonicalPath());
    QCOMPARE(start->screen.itemsGap, 60);
    QCOMPARE(start->screen.subtitleGap, 10);
    // Leaves the program folder before its QTemporaryDir is destroyed and tries to delete it.
    QDir::setCurrent(before);
}

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
