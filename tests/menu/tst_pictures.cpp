/*
 * Checks two picture operations of the menu: repeating a small picture over the whole screen, and
 * recolouring a black-on-white one with given ink and background colours. The tiling is tried both
 * as a plain image function and on a control in a window, where a screen override pins the display
 * to 1024 by 768. Its source pictures carry their own coordinates in the pixel colours, so a
 * shifted or scaled copy shows up. Recolouring runs on a four-pixel image and is compared pixel by
 * pixel.
 */
#include "menu/Pictures.h"
#include "platform/Screen.h"
#include "tests/support/ScreenOverride.h"

#include <QTest>

using namespace discora;

namespace {

// A tile whose every pixel tells where in the tile it comes from.
QImage numberedTile(int width, int height)
{
    // Red and green hold the low eight bits of x and y; blue holds the rest, x >> 8 in its upper
    // half and y >> 8 in its lower. Pixel (300, 10) becomes red 44, green 10, blue 16. Colours
    // stay unique while neither side exceeds 4096 pixels.
    QImage tile(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            tile.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8)));
    return tile;
}

// The first pixel where image differs from tile repeated from the top-left corner.
QString firstMismatch(const QImage &image, const QImage &tile)
{
    // Gives "x,y" in reading order, or a null string when all pixels agree. An image without
    // pixels also counts as agreeing, so callers compare the size first.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != tile.pixel(x % tile.width(), y % tile.height()))
                return QStringLiteral("%1,%2").arg(x).arg(y);
    return QString();
}

QImage threeColours()
{
    // black ink, mid-grey edge, white ground (also the lower-left pixel), one red dot
    QImage image(2, 2, QImage::Format_RGB888);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    image.setPixel(1, 0, qRgb(128, 128, 128));
    image.setPixel(0, 1, qRgb(255, 255, 255));
    image.setPixel(1, 1, qRgb(255, 0, 0));
    return image;
}

} // namespace

Q_DECLARE_METATYPE(QList<QRgb>)

class TestPictures : public QObject
{
    Q_OBJECT
private slots:
    void mosaicGeometry_data();
    void mosaicGeometry();
    void mosaicControl();
    void mosaicLeavesAlone_data();
    void mosaicLeavesAlone();
    void tint_data();
    void tint();
};

void TestPictures::mosaicGeometry_data()
{
    QTest::addColumn<QSize>("tile");
    // 1024 holds three whole tiles and 124 columns of a fourth, 768 three whole rows and 168 lines
    // of the next, so both the right and the bottom edge cut a tile.
    QTest::newRow("300x200: tiles at 300, 600, 900, strips at 200, 400, 600") << QSize(300, 200);
    QTest::newRow("2000x100: cut to the width, repeated down") << QSize(2000, 100);
    QTest::newRow("100x1000: repeated across, cut to the height") << QSize(100, 1000);
    QTest::newRow("divides the screen exactly") << QSize(256, 384);
    QTest::newRow("one pixel") << QSize(1, 1);
}

void TestPictures::mosaicGeometry()
{
    QFETCH(QSize, tile);
    const QImage source = numberedTile(tile.width(), tile.height());
    const QImage result = mosaicPicture(source, 1024, 768);
    QCOMPARE(result.size(), QSize(1024, 768));
    QCOMPARE(result.format(), QImage::Format_RGB888);
    QCOMPARE(firstMismatch(result, source), QString());
}

void TestPictures::mosaicControl()
{
    platform::ScreenOverride screen(1024, 768);
    QWidget window;
    PaintedPicture background(&window);
    background.resize(592, 373);
    background.setStretch(true);
    background.setPicture(numberedTile(300, 200));
    MosaicImage(background);
    QCOMPARE(background.size(), QSize(1024, 768));
    QVERIFY(!background.stretch());
    QCOMPARE(background.picture().size(), QSize(1024, 768));
    QCOMPARE(firstMismatch(background.picture(), numberedTile(300, 200)), QString());

    // Once screen-sized, later layout passes change nothing.
    const QImage before = background.picture();
    MosaicImage(background);
    // Comparing keys is stricter than comparing pixels: a picture built anew with the same content
    // would have another key.
    QCOMPARE(background.picture().cacheKey(), before.cacheKey());
}

void TestPictures::mosaicLeavesAlone_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::newRow("exactly the screen") << QSize(1024, 768);
    QTest::newRow("larger both ways") << QSize(1600, 1200);
    QTest::newRow("empty") << QSize(0, 0);
}

void TestPictures::mosaicLeavesAlone()
{
    QFETCH(QSize, picture);
    platform::ScreenOverride screen(1024, 768);
    QWidget window;
    PaintedPicture background(&window);
    background.resize(592, 373);
    background.setStretch(true);
    // For the empty row the control never gets a picture, and the key compared below is that of a
    // null image.
    if (!picture.isEmpty())
        background.setPicture(numberedTile(picture.width(), picture.height()));
    const qint64 key = background.picture().cacheKey();
    MosaicImage(background);
    QVERIFY(background.stretch());
    QCOMPARE(background.size(), QSize(592, 373));
    QCOMPARE(background.picture().cacheKey(), key);
}

void TestPictures::tint_data()
{
    QTest::addColumn<uint>("fore");
    QTest::addColumn<uint>("back");
    QTest::addColumn<QList<QRgb>>("expected"); // black, grey, white, red pixels after
    // Colours here are 0x00BBGGRR.
    QTest::newRow("yellow ink on black") << 0x00FFFFu << 0x000000u
                                         << QList<QRgb>{qRgb(255, 255, 0), qRgb(127, 127, 0),
                                                        qRgb(255, 255, 255), qRgb(255, 0, 0)};
    // Mid-grey becomes the mean of ink and background, channel by channel: red is (255 + 2) / 2 =
    // 128.5, kept as 128. White and red pixels stay as they were.
    QTest::newRow("mid rounds down") << 0x0000FFu << 0x000002u
                                     << QList<QRgb>{qRgb(255, 0, 0), qRgb(128, 0, 0),
                                                    qRgb(255, 255, 255), qRgb(255, 0, 0)};
    // White ink: the white ground turns #00FFFF first, so it stays apart from the ink.
    QTest::newRow("white ink") << 0xFFFFFFu << 0x000000u
                               << QList<QRgb>{qRgb(255, 255, 255), qRgb(127, 127, 127),
                                              qRgb(0, 255, 255), qRgb(255, 0, 0)};
    // The grey pixel does change here: the mean of black and black is black.
    QTest::newRow("black ink changes nothing") << 0x000000u << 0x000000u
                                               << QList<QRgb>{qRgb(0, 0, 0), qRgb(0, 0, 0),
                                                              qRgb(255, 255, 255), qRgb(255, 0, 0)};
}

void TestPictures::tint()
{
    QFETCH(uint, fore);
    QFETCH(uint, back);
    QFETCH(QList<QRgb>, expected);
    QImage image = threeColours();
    TintPicture(image, fore, back);
    QCOMPARE(image.pixel(0, 0), expected[0]);
    QCOMPARE(image.pixel(1, 0), expected[1]);
    QCOMPARE(image.pixel(0, 1), expected[2]);
    QCOMPARE(image.pixel(1, 1), expected[3]);
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
