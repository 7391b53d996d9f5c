/*
 * Checks the arithmetic that places the controls of the main window and the album window, working
 * on sizes and points alone, without any widget. The tests start from the worked inputs that
 * workedMain and workedAlbum build, change the fields they are about, run layoutMainWindow or
 * layoutAlbumWindow and compare the coordinates that come back. Both layouts find the height left
 * over by the rows, choose the title's top from it in steps, and share what then remains as the
 * gap between rows. Many expected numbers are worked out from these two inputs, so changing a
 * value there shifts results in several tests at once.
 */
#include "menu/Layout.h"

#include <QTest>

using namespace discora;

// Makes the type of the labelTops and bulletTops columns known to Qt's meta-type system, through
// which addColumn and QFETCH pass their values. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// count must not be negative, as it is cast to an unsigned size. The bullets flag of a row is
// separate from the input's useBullets switch, so the tests that compare bullet places set both.
std::vector<ItemRowSize> rowsOf(int count, QSize label, bool bullets = false)
{
    std::vector<ItemRowSize> rows(size_t(count), ItemRowSize{label, bullets});
    return rows;
}

// The main window of the worked example: 1024 x 768, no pictures, no bullets, no
// subtitle, three items and an additional item.
MainLayoutInput workedMain()
{
    // The heights behind the expected results: the header is the title's 36 plus the subtitle gap
    // of 5, so 41. Free height is 768 - 41 - 29 - 35 - 45 - 51 = 567; three rows of 29 need 87 of
    // it, which leaves a rest of 480.
    MainLayoutInput in;
    in.window = QSize(1024, 768);
    in.about = QSize(17, 16);
    in.exit = QSize(60, 29);
    in.panelHeight = 56;
    in.informationLeft = 10;
    in.informationWidth = 120;
    in.aboutProgramLeft = 10;
    in.aboutProgramWidth = 128;
    in.title = QSize(300, 36);
    in.subtitle = QSize(8, 25);
    // An empty subtitle counts as no height, whatever its size says, so the 25 above does not
    // enter the header.
    in.subtitleEmpty = true;
    in.additional = QSize(140, 29);
    in.additionalEmpty = false;
    in.bullet = QSize(25, 25);
    in.rows = rowsOf(3, QSize(100, 29));
    in.maxItemWidth = 100;
    in.itemsGap = 35;
    in.subtitleGap = 5;
    return in;
}

// Reduces the rows to one top each, so that a whole column is compared at once. Bullets and labels
// need separate lists because their tops differ when their heights do.
std::vector<int> tops(const std::vector<ItemRowPlace> &rows, bool bullets = false)
{
    std::vector<int> v;
    for (const ItemRowPlace &r : rows)
        v.push_back(bullets ? r.bullet.y() : r.label.y());
    return v;
}

// The album of the worked example: 3 items of height 29, no bullets, 768 high.
AlbumLayoutInput workedAlbum()
{
    // Title 38, a fixed 15, back item 36 and items gap 35 take 124 of the 768. Of the 644 that
    // stay, the rows need 87, so the rest is 557.
    AlbumLayoutInput in;
    in.window = QSize(1024, 768);
    in.title = QSize(200, 38);
    in.back = QSize(56, 36);
    in.bullet = QSize(25, 25);
    in.rows = rowsOf(3, QSize(100, 29));
    in.maxItemWidth = 100;
    in.itemsGap = 35;
    return in;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name without that ending, which then runs once per row, so the two must be renamed
// together.
class TestLayout : public QObject
{
    Q_OBJECT
private slots:
    void mainWorkedExample();
    void mainSmallScreenOneItem();
    void titleSteps_data();
    void titleSteps();
    void mainOverflow_data();
    void mainOverflow();
    void mainBullets_data();
    void mainBullets();
    void mainNegativeColumn();
    void mainSeparationOverlaps();
    void mainTitleImage_data();
    void mainTitleImage();
    void mainAdditional();
    void sevenQuarters_data();
    void sevenQuarters();
    void mainRunsTwiceTheSame();

    void albumWorkedExample();
    void albumOverflow();
    void albumBullets_data();
    void albumBullets();
    void albumBackPlace_data();
    void albumBackPlace();
};

void TestLayout::mainWorkedExample()
{
    // A rest of 480 is above 200, so the title stands at 100. The 380 that remain would give three
    // rows 126 each, which is cut to the item height of 29, hence the pitch of 58. The first row
    // follows at 100 + 41 + 35 = 176.
    const MainLayout out = layoutMainWindow(workedMain());
    QCOMPARE(out.itemsGap, 35);
    QCOMPARE(out.title, QPoint((1024 - 300) / 2, 100));
    QCOMPARE(out.gap, 29);
    QCOMPARE(out.pitch, 58);
    QCOMPARE(out.subtitle.y(), 141);
    QCOMPARE(out.subtitleHeight, 0);
    // The round brackets keep the commas of the list from being read as separators between the
    // macro's arguments.
    QCOMPARE(tops(out.rows), (std::vector<int>{176, 234, 292}));
    QCOMPARE(out.rows[0].label.x(), (1024 - 100) / 2);
    QCOMPARE(out.bottom, 321);
    QCOMPARE(out.additional, QPoint((1024 - 140) / 2, 408));
    // The bottom line keeps 30 pixels to the window's edges: 768 - 16 - 30 = 722 for the about
    // label and 768 - 29 - 30 = 709 for the exit item.
    QCOMPARE(out.about, QPoint(30, 722));
    QCOMPARE(out.sound, QPoint(55, 719));
    QCOMPARE(out.exit, QPoint(1024 - 60 - 30, 709));
    QCOMPARE(out.panel, QPoint(30, 722 - 56 - 5));
    QCOMPARE(out.panelWidth, 128 + 20); // the wider panel label sets it
    QVERIFY(out.titleVisible);
}

// The title's step depends on the rest and not on the window's size: with a single row even a
// window 480 high has enough to spare for the top step.
void TestLayout::mainSmallScreenOneItem()
{
    MainLayoutInput in = workedMain();
    in.window = QSize(640, 480);
    in.title = QSize(200, 34); // header 39 with the 5 pixel subtitle gap
    in.rows = rowsOf(1, QSize(100, 29));
    in.additionalEmpty = true;
    in.itemsGap = 20;
    const MainLayout out = layoutMainWindow(in);
    // free = 480 - 39 - 29 - 20 - 45 = 347, rest = 318.
    QCOMPARE(out.title.y(), 100);
    QCOMPARE(out.gap, 29);
}

void TestLayout::titleSteps_data()
{
    // The rows stand on both sides of each limit: a rest up to 50 puts the title at 15, up to 100
    // at 25, up to 150 at 50, up to 200 at 75, and anything above at 100. In the first row nothing
    // is left after the title, and the gap stays at its minimum of 1.
    QTest::addColumn<int>("rest");
    QTest::addColumn<int>("titleTop");
    QTest::addColumn<int>("gap");
    // Three rows of 29: the gap is what is left after the title, shared, at most 29.
    QTest::newRow("10, below the title's top") << 10 << 15 << 1;
    QTest::newRow("50") << 50 << 15 << 11;
    // One pixel more of rest moves the title down by 10, so the gap shrinks from (50 - 15) / 3 =
    // 11 to (51 - 25) / 3 = 8.
    QTest::newRow("51") << 51 << 25 << 8;
    QTest::newRow("100") << 100 << 25 << 25;
    QTest::newRow("101") << 101 << 50 << 17;
    QTest::newRow("150") << 150 << 50 << 29;
    QTest::newRow("151") << 151 << 75 << 25;
    QTest::newRow("200") << 200 << 75 << 29;
    QTest::newRow("201") << 201 << 100 << 29;
}

void TestLayout::titleSteps()
{
    QFETCH(int, rest);
    QFETCH(int, titleTop);
    QFETCH(int, gap);
    MainLayoutInput in = workedMain();
    // free = H - 41 - 29 - 35 - 45 - 51 = H - 201, and the rows need 87.
    in.window.setHeight(rest + 87 + 201);
    const MainLayout main = layoutMainWindow(in);
    QCOMPARE(main.title.y(), titleTop);
    QCOMPARE(main.gap, gap);

    // The album takes the same steps from its own spare height.
    AlbumLayoutInput album = workedAlbum();
    // room = H - 38 - 15 - 36 - 35 = H - 124
    album.window.setHeight(rest + 87 + 124);
    const AlbumLayout a = layoutAlbumWindow(album);
    QCOMPARE(a.title.y(), titleTop);
    QCOMPARE(a.spacing, gap);
}

void TestLayout::mainOverflow_data()
{
    QTest::addColumn<bool>("bullets");
    QTest::addColumn<int>("separation");
    QTest::addColumn<int>("pitch");
    QTest::newRow("text only") << false << 0 << 30;
    QTest::newRow("bullets") << true << 0 << 34;
    QTest::newRow("bullets and separation") << true << 3 << 37;
}

// 128 rows cannot fit, so the gap falls to its minimum: 1 for text alone, 5 with bullets. The
// separation comes on top of that, which gives 29 + 5 + 3 = 37 in the last case.
void TestLayout::mainOverflow()
{
    QFETCH(bool, bullets);
    QFETCH(int, separation);
    QFETCH(int, pitch);
    MainLayoutInput in = workedMain();
    in.rows = rowsOf(128, QSize(100, 29), bullets);
    in.useBullets = bullets;
    in.bullet = QSize(25, 29); // as high as the text: no shift between rows
    in.itemsSeparation = separation;
    const MainLayout out = layoutMainWindow(in);
    QCOMPARE(out.title.y(), 15);
    QCOMPARE(out.pitch, pitch);
    QCOMPARE(out.rows.size(), size_t(128));
    const int firstTop = bullets ? out.rows[0].bullet.y() : out.rows[0].label.y();
    QCOMPARE((bullets ? out.rows[127].bullet.y() : out.rows[127].label.y()), firstTop + 127 * pitch);
    QVERIFY(out.rows[127].label.y() > in.window.height()); // runs past the lower edge
}

void TestLayout::mainBullets_data()
{
    QTest::addColumn<int>("bulletHeight");
    QTest::addColumn<std::vector<int>>("labelTops");
    QTest::addColumn<std::vector<int>>("bulletTops");
    // Worked example with bullets 40 or 25 high beside text 29 high.
    // 40: rowH 40, a = 5; rest = 567 - 120 = 447, title 100, gap min(115, 29) = 29, pitch 69.
    QTest::newRow("taller bullets") << 40 << std::vector<int>{181, 250, 319}
                                    << std::vector<int>{176, 245, 314};
    // 25: rowH 29, a = -2; gap 29, pitch 58; row 1's bullet 2 lower, rows 2..3 all 2 lower.
    QTest::newRow("shorter bullets") << 25 << std::vector<int>{176, 236, 294}
                                     << std::vector<int>{178, 238, 296};
}

void TestLayout::mainBullets()
{
    QFETCH(int, bulletHeight);
    QFETCH(std::vector<int>, labelTops);
    QFETCH(std::vector<int>, bulletTops);
    MainLayoutInput in = workedMain();
    in.useBullets = true;
    in.bullet = QSize(30, bulletHeight);
    in.rows = rowsOf(3, QSize(100, 29), true);
    const MainLayout out = layoutMainWindow(in);
    QCOMPARE(tops(out.rows), labelTops);
    QCOMPARE(tops(out.rows, true), bulletTops);
    // Bullet, a space of 15 and the widest item are centred together as one block, so all rows
    // share the same left edge.
    const int col = (1024 - 100 - 30 - 15) / 2;
    for (const ItemRowPlace &r : out.rows) {
        QCOMPARE(r.bullet.x(), col);
        QCOMPARE(r.label.x(), col + 30 + 15);
    }
    // The lowest edge: the last bullet or the last label, whichever reaches further.
    QCOMPARE(out.bottom, std::max(labelTops.back() + 29, bulletTops.back() + bulletHeight));
}

// A block wider than the window gets a negative left edge. The first row keeps it, while the later
// rows start at 0, with their labels at 25 + 15 = 40. The album follows the same rule.
void TestLayout::mainNegativeColumn()
{
    MainLayoutInput in = workedMain();
    in.useBullets = true;
    in.bullet = QSize(25, 25);
    in.rows = rowsOf(3, QSize(1100, 29), true);
    in.maxItemWidth = 1100;
    const MainLayout out = layoutMainWindow(in);
    const int col = (1024 - 1100 - 25 - 15) / 2; // -58
    QCOMPARE(out.rows[0].bullet.x(), col);
    QCOMPARE(out.rows[0].label.x(), col + 40);
    QCOMPARE(out.rows[1].bullet.x(), 0);
    QCOMPARE(out.rows[2].label.x(), 40);

    AlbumLayoutInput album = workedAlbum();
    album.useBullets = true;
    album.rows = in.rows;
    album.maxItemWidth = 1100;
    const AlbumLayout a = layoutAlbumWindow(album);
    QCOMPARE(a.rows[0].bullet.x(), col);
    QCOMPARE(a.rows[1].bullet.x(), 0);
    QCOMPARE(a.rows[1].label.x(), 40);
}

void TestLayout::mainSeparationOverlaps()
{
    // A computed gap of 5, then a separation of -10: rows 5 pixels closer than their height.
    MainLayoutInput in = workedMain();
    in.window.setHeight(87 + 201 + 30); // rest 30: title 15, gap (30 - 15) div 3 = 5
    in.itemsSeparation = -10;
    const MainLayout out = layoutMainWindow(in);
    // The separation is added after the gap has been limited, so a negative one can take it below
    // the minimum of 1.
    QCOMPARE(out.gap, -5);
    QCOMPARE(out.pitch, 24);
    QCOMPARE(out.rows[1].label.y() - out.rows[0].label.y(), 24);
}

void TestLayout::mainTitleImage_data()
{
    QTest::addColumn<int>("imageHeight");
    QTest::addColumn<bool>("showTitle");
    QTest::addColumn<int>("imageLeft");
    QTest::addColumn<int>("titleTop");
    QTest::addColumn<int>("firstRow");
    // header 41 without a picture taller than that; the image stands at the title step.
    // 200 high: header 200, free = 768 - 200 - 29 - 35 - 45 - 51 = 408, rest 321: top 100.
    QTest::newRow("tall picture") << 200 << true << (1024 - 150 - 30 - 300) / 2
                                  << (200 - 36 - 0 - 5) / 2 + 100 << 100 + 200 + 35;
    // 20 high: header stays 41, rest 480: top 100; title centred on it reaches below.
    QTest::newRow("short picture") << 20 << true << (1024 - 150 - 30 - 300) / 2
                                   << (20 - 41) / 2 + 100 << 100 + 20 + 35;
    // A hidden title is left out when the picture is centred, but it still gets a place to the
    // right of it.
    QTest::newRow("picture alone") << 200 << false << (1024 - 150) / 2
                                   << (200 - 41) / 2 + 100 << 100 + 200 + 35;
}

void TestLayout::mainTitleImage()
{
    QFETCH(int, imageHeight);
    QFETCH(bool, showTitle);
    QFETCH(int, imageLeft);
    QFETCH(int, titleTop);
    QFETCH(int, firstRow);
    MainLayoutInput in = workedMain();
    in.hasTitleImage = true;
    in.titleImage = QSize(150, imageHeight);
    in.showTitle = showTitle;
    const MainLayout out = layoutMainWindow(in);
    QCOMPARE(out.titleImage, QPoint(imageLeft, 100));
    QCOMPARE(out.title, QPoint(imageLeft + 150 + 30, titleTop));
    // With a picture the subtitle gap is not added here, whereas the worked example without one
    // has the subtitle at 100 + 36 + 5 = 141.
    QCOMPARE(out.subtitle.y(), titleTop + 36); // empty subtitle: right under the title
    QCOMPARE(out.rows[0].label.y(), firstRow);
    QCOMPARE(out.titleVisible, showTitle);
}

void TestLayout::mainAdditional()
{
    // Without a caption the additional item takes no room: free grows by 51.
    MainLayoutInput in = workedMain();
    in.window.setHeight(87 + 201 + 60); // rest 60 with the additional item: title 25
    QCOMPARE(layoutMainWindow(in).title.y(), 25);
    // Only the caption's flag changes; the item's size stays in the input and is ignored.
    in.additionalEmpty = true;           // rest 111: title 50
    QCOMPARE(layoutMainWindow(in).title.y(), 50);

    // Fixed: level with the exit item on the bottom line.
    in = workedMain();
    in.additionalFixed = true;
    QCOMPARE(layoutMainWindow(in).additional.y(), 709);

    // Bullets off count as the design height 25; a tall bullet's third can win.
    in = workedMain();
    in.useBullets = true;
    in.bullet = QSize(10, 400);
    in.rows = rowsOf(1, QSize(100, 10), true);
    const MainLayout out = layoutMainWindow(in);
    // Measured from the bottom of the rows, so the check does not depend on where the title and
    // the single row end up.
    QCOMPARE(out.additional.y(), out.bottom + 400 / 3);
}

void TestLayout::sevenQuarters_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("expected");
    // The two half cases fix the rounding mode together: cutting off would turn 45.5 into 45, and
    // rounding halves up would turn 52.5 into 53.
    QTest::newRow("29") << 29 << 51;  // 50.75
    QTest::newRow("26 half to even up") << 26 << 46; // 45.5
    QTest::newRow("30 half to even down") << 30 << 52; // 52.5
    QTest::newRow("2") << 2 << 4;     // 3.5
    QTest::newRow("4") << 4 << 7;
    QTest::newRow("0") << 0 << 0;
}

void TestLayout::sevenQuarters()
{
    QFETCH(int, height);
    QFETCH(int, expected);
    QCOMPARE(roundSevenQuarters(height), expected);
}

void TestLayout::mainRunsTwiceTheSame()
{
    MainLayoutInput in = workedMain();
    in.rows = rowsOf(3, QSize(100, 120));
    const MainLayout first = layoutMainWindow(in);
    QCOMPARE(first.itemsGap, 40); // raised to a third of the item height
    // Feeding the raised gap back in must not raise it again: it is the larger of the given gap
    // and 120 / 3 = 40, not a sum of the two.
    in.itemsGap = first.itemsGap;
    const MainLayout second = layoutMainWindow(in);
    QCOMPARE(second.itemsGap, 40);
    QCOMPARE(tops(second.rows), tops(first.rows));
}

void TestLayout::albumWorkedExample()
{
    // The first row stands at title top, title height and items gap, 100 + 38 + 35 = 173.
    const AlbumLayout out = layoutAlbumWindow(workedAlbum());
    QCOMPARE(out.title, QPoint((1024 - 200) / 2, 100));
    QCOMPARE(out.spacing, 29);
    QCOMPARE(out.pitch, 58);
    QCOMPARE(tops(out.rows), (std::vector<int>{173, 231, 289}));
    QCOMPARE(out.rows[2].label.x(), (1024 - 100) / 2);
    QCOMPARE(out.back, QPoint(38, 699));
}

void TestLayout::albumOverflow()
{
    AlbumLayoutInput in = workedAlbum();
    in.rows = rowsOf(128, QSize(100, 29));
    QCOMPARE(layoutAlbumWindow(in).title.y(), 15);
    QCOMPARE(layoutAlbumWindow(in).spacing, 1);
    in.useBullets = true;
    // The rows themselves carry no bullet flag here, so it is the useBullets switch alone that
    // lifts the minimum spacing from 1 to 5.
    QCOMPARE(layoutAlbumWindow(in).spacing, 5);
    in.itemsSeparation = 2;
    QCOMPARE(layoutAlbumWindow(in).spacing, 7);
}

void TestLayout::albumBullets_data()
{
    QTest::addColumn<int>("bulletHeight");
    QTest::addColumn<std::vector<int>>("labelTops");
    QTest::addColumn<std::vector<int>>("bulletTops");
    // 40: r 40, s 5, room 644 - 120 = 524 extra: title 100, spacing 29, pitch 69.
    QTest::newRow("taller bullets") << 40 << std::vector<int>{178, 247, 316}
                                    << std::vector<int>{173, 242, 311};
    // 25: r 29, s -2, pitch 58: bullet 1 is 2 lower than text 1; later rows 2 lower still.
    QTest::newRow("shorter bullets") << 25 << std::vector<int>{173, 233, 291}
                                     << std::vector<int>{175, 235, 293};
}

void TestLayout::albumBullets()
{
    QFETCH(int, bulletHeight);
    QFETCH(std::vector<int>, labelTops);
    QFETCH(std::vector<int>, bulletTops);
    AlbumLayoutInput in = workedAlbum();
    in.useBullets = true;
    in.bullet = QSize(30, bulletHeight);
    in.rows = rowsOf(3, QSize(100, 29), true);
    const AlbumLayout out = layoutAlbumWindow(in);
    QCOMPARE(tops(out.rows), labelTops);
    QCOMPARE(tops(out.rows, true), bulletTops);
}

void TestLayout::albumBackPlace_data()
{
    // The centre of the back item is what scales with the window, from (38, 348) in the design
    // size of 592 x 373. Half of the item's 56 x 36 is then taken off: 38 - 28 = 10 and 348 - 18 =
    // 330. The result is not held inside the window, so a narrow one gives -9.
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("place");
    QTest::newRow("designed") << QSize(592, 373) << QPoint(10, 330);
    QTest::newRow("1024x768") << QSize(1024, 768) << QPoint(38, 699);
    // 38 * 296 / 592 = 19 exactly; 348 * 746 / 373 = 696 exactly.
    QTest::newRow("half width") << QSize(296, 746) << QPoint(-9, 678);
    // 38 * 800 / 592 = 51.35 -> 51; 348 * 600 / 373 = 559.79 -> 560
    QTest::newRow("800x600") << QSize(800, 600) << QPoint(23, 542);
}

void TestLayout::albumBackPlace()
{
    QFETCH(QSize, window);
    QFETCH(QPoint, place);
    // The namespace is spelled out because inside this method the plain name would find the test
    // slot of the same name.
    QCOMPARE(discora::albumBackPlace(window, QSize(56, 36)), place);
}

// The layouts need no window system, so the test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestLayout)
#include "tst_layout.moc"
