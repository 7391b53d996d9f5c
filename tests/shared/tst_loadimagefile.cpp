/*
 * Runs the image loader over good, damaged and oversized BMP and JPEG files and checks the result,
 * the picture left in the caller's variable and the message boxes shown. Inputs are fixtures,
 * fixtures cut or patched here, and BMPs built in memory; the changed ones are first written to a
 * temporary folder, because the loader takes a path. A failed load must leave the caller's picture
 * as it was and show one message, unless a stop is in force. Other tests compare the reduced and
 * the screen decodes with the ordinary one.
 */
#include "platform/MessageBox.h"
#include "shared/LoadImageFile.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PictureMemoryLimitOverride.h"

#include <QFile>
#include <QtEndian>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using platform::MessageRecorder;
using suite::LoadImageFile;
using suite::decodeImageFile;
using suite::decodeScreenPicture;
using suite::ImageResult;

namespace {

// SUITE_TEST_DATA has to be a string literal, since the preprocessor joins it with the slash.
QString fixture(const QString &name)
{
    return QStringLiteral(SUITE_TEST_DATA "/") + name;
}

// Gives an empty array for a file that cannot be opened as well as for an empty one, so code that
// patches bytes at fixed offsets needs the fixture to be there.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates, so nothing of a longer earlier file stays behind. The file is closed on
// return, which puts the bytes in place before the loader opens it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Offset of the first JPEG marker 0xFF <code>, or -1.
qsizetype markerOffset(const QByteArray &jpeg, uchar code)
{
    // Starts behind the two-byte start marker. It compares byte pairs and does not follow segment
    // lengths, so the first match wins wherever it lies.
    for (qsizetype i = 2; i + 1 < jpeg.size(); ++i)
        if (uchar(jpeg[i]) == 0xFF && uchar(jpeg[i + 1]) == code)
            return i;
    return -1;
}

// Changes only the size the frame header claims; the compressed data stays that of the small
// picture. The array comes by value, so the caller's copy is untouched.
QByteArray withJpegSize(QByteArray jpeg, int width, int height)
{
    // 0xC0 starts a baseline frame and 0xC2 a progressive one; the picture must have one of them,
    // or the offsets below mean nothing.
    qsizetype sof = markerOffset(jpeg, 0xC0);
    if (sof < 0)
        sof = markerOffset(jpeg, 0xC2);
    // Behind the marker come two bytes of length and one of precision, then the height and the
    // width, each high byte first. 60000 is 0xEA60 and is stored as EA 60.
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

// Width and height follow the 14-byte file header and the 4-byte header size, hence 18 and 22. The
// pixel rows are not changed, so the header can claim more than the file holds.
QByteArray withBmpSize(QByteArray bmp, qint32 width, qint32 height)
{
    qToLittleEndian(width, bmp.data() + 18);
    qToLittleEndian(height, bmp.data() + 22);
    return bmp;
}

// A small picture unlike any fixture. Tests put it into the output variable before a load that
// must fail, so a loader that writes there anyway is caught.
QImage marker()
{
    QImage image(3, 2, QImage::Format_RGB888);
    image.fill(Qt::magenta);
    return image;
}

// Each channel may differ by the tolerance on its own; alpha is not compared.
bool near(QRgb a, QRgb b, int tolerance)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// A BMP with a plain info header: bpp 16 or 32 writes pixel() as it is (with the
// masks when given), 24 writes it as 0xRRGGBB; rows run top-down for a negative height.
QByteArray makeBmp(int width, int height, int bpp, const QList<quint32> &masks,
                   const std::function<quint32(int x, int y)> &pixel)
{
    const int rows = qAbs(height);
    // Rows are padded to a multiple of 4 bytes: 4 pixels of 24 bits are 96 bits, (96 + 31) / 32 =
    // 3 words, 12 bytes; at 16 bits they take 8.
    const int stride = (width * bpp + 31) / 32 * 4;
    // The masks lie between the info header and the pixels: with three of them the pixels start at
    // 66 instead of 54.
    const int offset = 14 + 40 + int(masks.size()) * 4;
    QByteArray b(offset + stride * rows, 0);
    uchar *p = reinterpret_cast<uchar *>(b.data());
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(quint32(b.size()), p + 2);
    qToLittleEndian<quint32>(quint32(offset), p + 10);
    qToLittleEndian<quint32>(40, p + 14);
    qToLittleEndian<qint32>(width, p + 18);
    qToLittleEndian<qint32>(height, p + 22);
    qToLittleEndian<quint16>(1, p + 26);
    qToLittleEndian<quint16>(quint16(bpp), p + 28);
    // 0 means uncompressed; 3 means bit fields, which tells a reader to expect the masks.
    qToLittleEndian<quint32>(masks.isEmpty() ? 0 : 3, p + 30);
    for (int i = 0; i < masks.size(); ++i)
        qToLittleEndian<quint32>(masks[i], p + 54 + 4 * i);
    for (int r = 0; r < rows; ++r) {
        // File row 0 is the bottom of the picture for a positive height: with height 3, r = 0
        // gives y = 2, with -3 it gives y = 0. pixel() therefore counts y from the top in both
        // cases.
        const int y = height < 0 ? r : rows - 1 - r;
        uchar *row = p + offset + r * stride;
        for (int x = 0; x < width; ++x) {
            const quint32 v = pixel(x, y);
            // The last branch stores blue first: 0xFF0000, red, becomes the bytes 00 00 FF.
            if (bpp == 16)
                qToLittleEndian<quint16>(quint16(v), row + 2 * x);
            else if (bpp == 32)
                qToLittleEndian<quint32>(v, row + 4 * x);
            else
                row[3 * x] = uchar(v), row[3 * x + 1] = uchar(v >> 8), row[3 * x + 2] = uchar(v >> 16);
        }
    }
    return b;
}

} // namespace

class TestLoadImageFile : public QObject
{
    Q_OBJECT
private slots:
    void extensionsInAnyCase_data();
    void extensionsInAnyCase();
    void unsupportedType_data();
    void unsupportedType();
    void bitmapDepths_data();
    void bitmapDepths();
    void jpegKinds_data();
    void jpegKinds();
    void screenPictureSamePixels_data();
    void screenPictureSamePixels();
    void damagedFiles_data();
    void damagedFiles();
    void windowsSeparators();
    void damagedJpegShowsWhatDecoded_data();
    void damagedJpegShowsWhatDecoded();
    void reduction_data();
    void reduction();
    void reducedDecode_data();
    void reducedDecode();
    void memoryLimit();
    void stoppedLoadIsQuiet();
    void bmpVariants_data();
    void bmpVariants();

private:
    // Shared by the tests, and files stay in it from row to row, so a test writes or replaces its
    // file before loading it.
    QTemporaryDir m_dir;
};

void TestLoadImageFile::extensionsInAnyCase_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("name");
    QTest::newRow("bmp") << "rgb24.bmp" << "back.bmp";
    QTest::newRow("Bmp mixed") << "rgb24.bmp" << "BACK.Bmp";
    QTest::newRow("jpe") << "base.jpg" << "photo.jpe";
    QTest::newRow("JPG") << "base.jpg" << "photo.JPG";
    QTest::newRow("jpeg") << "base.jpg" << "photo.jpeg";
    // The folder has a dot too, and the name has two; only what follows the last dot of the name
    // is the extension.
    QTest::newRow("dots in folder and name") << "base.jpg" << "a.b/photo.x.Jpeg";
}

void TestLoadImageFile::extensionsInAnyCase()
{
    QFETCH(QString, source);
    QFETCH(QString, name);
    const QString path = m_dir.filePath(name);
    // QFile::copy() creates no folders, and the last row needs "a.b".
    QDir().mkpath(QFileInfo(path).path());
    // QFile::copy() refuses to overwrite, and on a file system that ignores case "back.bmp" and
    // "BACK.Bmp" are the same file.
    QFile::remove(path);
    QVERIFY(QFile::copy(fixture(source), path));

    MessageRecorder boxes;
    QImage image;
    QVERIFY(LoadImageFile(path, image));
    QVERIFY(boxes.shown.isEmpty());
    QCOMPARE(image.format(), QImage::Format_RGB888);
    QVERIFY(!image.isNull());
}

void TestLoadImageFile::unsupportedType_data()
{
    QTest::addColumn<QString>("name");
    // No such file is made, and still the message is about the type and not about loading: the
    // name is judged before the file is looked for.
    QTest::newRow("gif") << "photo.gif";
    QTest::newRow("empty name") << "";
    QTest::newRow("no extension") << "photo";
    // A dot counts only behind the last separator, and slash, colon and backslash all separate.
    // "pics.jpg/photo" thus has no extension at all.
    QTest::newRow("dot only in folder") << "pics.jpg/photo";
    QTest::newRow("dot only before colon") << "x.jpg:photo";
    QTest::newRow("dot only before backslash") << "pics.bmp\\photo";
    // The extension has to match as a whole; beginning with "jpg" is not enough.
    QTest::newRow("longer extension") << "photo.jpgx";
    QTest::newRow("png content named png") << SUITE_TEST_DATA "/no.png";
}

void TestLoadImageFile::unsupportedType()
{
    QFETCH(QString, name);
    MessageRecorder boxes;
    QImage image = marker();
    QVERIFY(!LoadImageFile(name, image));
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].text, QStringLiteral("Image type not supported (%1)").arg(name));
    QCOMPARE(boxes.shown[0].caption, QStringLiteral("Error"));
    QCOMPARE(boxes.shown[0].icon, platform::MsgIcon::Error);
    QCOMPARE(image, marker());
}

void TestLoadImageFile::bitmapDepths_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QRgb>("topLeft");
    QTest::addColumn<QRgb>("bottomLeft");
    QTest::addColumn<QRgb>("bottomRight");
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), white = qRgb(255, 255, 255),
               black = qRgb(0, 0, 0);
    // A two-colour picture cannot hold the red and green corners of the other rows, so this one
    // has its own values.
    QTest::newRow("1 bit") << "mono1.bmp" << white << black << white;
    QTest::newRow("4 bit") << "pal4.bmp" << red << green << white;
    QTest::newRow("8 bit") << "pal8.bmp" << red << green << white;
    QTest::newRow("8 bit RLE") << "rle8.bmp" << red << green << white;
    QTest::newRow("16 bit") << "rgb555.bmp" << red << green << white;
    QTest::newRow("24 bit") << "rgb24.bmp" << red << green << white;
    QTest::newRow("32 bit bitfields") << "argb32.bmp" << red << green << white;
}

void TestLoadImageFile::bitmapDepths()
{
    QFETCH(QString, file);
    QFETCH(QRgb, topLeft);
    QFETCH(QRgb, bottomLeft);
    QFETCH(QRgb, bottomRight);
    MessageRecorder boxes;
    QImage image;
    QVERIFY(LoadImageFile(fixture(file), image));
    QVERIFY(boxes.shown.isEmpty());
    QCOMPARE(image.format(), QImage::Format_RGB888);
    QCOMPARE(image.size(), QSize(8, 6));
    // The left corners differ, so a picture loaded upside down fails here; pure red at the top
    // also shows up swapped red and blue.
    QCOMPARE(image.pixel(0, 0), topLeft);
    QCOMPARE(image.pixel(0, 5), bottomLeft);
    QCOMPARE(image.pixel(7, 5), bottomRight);
}

void TestLoadImageFile::jpegKinds_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QRgb>("left");   // middle of the left edge
    QTest::addColumn<QRgb>("bottom"); // middle of the bottom edge
    // The gradients run from top to bottom.
    QTest::newRow("baseline") << "base.jpg" << qRgb(128, 0, 127) << qRgb(0, 0, 255);
    // The same values as for the baseline file: the order in which the data is stored must not
    // show in the picture. Row 24 of 48 lies halfway from red to blue, hence 128, 0, 127.
    QTest::newRow("progressive") << "progressive.jpg" << qRgb(128, 0, 127) << qRgb(0, 0, 255);
    QTest::newRow("greyscale") << "gray.jpg" << qRgb(128, 128, 128) << qRgb(0, 0, 0);
    // This picture has one colour throughout, so both points expect the same value.
    QTest::newRow("cmyk") << "cmyk.jpg" << qRgb(200, 40, 40) << qRgb(200, 40, 40);
}

void TestLoadImageFile::jpegKinds()
{
    QFETCH(QString, file);
    QFETCH(QRgb, left);
    QFETCH(QRgb, bottom);
    MessageRecorder boxes;
    QImage image;
    QVERIFY(LoadImageFile(fixture(file), image));
    QVERIFY(boxes.shown.isEmpty());
    QCOMPARE(image.format(), QImage::Format_RGB888);
    QCOMPARE(image.size(), QSize(64, 48)); // full size, never scaled down
    // JPEG is lossy, so each channel may be off by 12; the colour found is printed when it is off
    // by more.
    QVERIFY2(near(image.pixel(0, 24), left, 12), qPrintable(QColor(image.pixel(0, 24)).name()));
    QVERIFY2(near(image.pixel(32, 47), bottom, 12), qPrintable(QColor(image.pixel(32, 47)).name()));
}

void TestLoadImageFile::screenPictureSamePixels_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("baseline") << fixture("base.jpg");
    QTest::newRow("progressive") << fixture("progressive.jpg");
    QTest::newRow("greyscale") << fixture("gray.jpg");
    QTest::newRow("cmyk") << fixture("cmyk.jpg");
    QTest::newRow("background-sized") << QString(); // made below: large enough for its own mapping
}

// What a window paints at once comes in its own pixel layout, with exactly the
// pixels the ordinary decode gives; a large one on whole huge pages.
void TestLoadImageFile::screenPictureSamePixels()
{
    QFETCH(QString, file);
    QTemporaryDir dir;
    // The empty name stands for the large picture, which is made here in a folder that lasts until
    // the test returns.
    if (file.isEmpty()) {
        QImage big(1920, 1080, QImage::Format_RGB32);
        for (int y = 0; y < big.height(); ++y)
            for (int x = 0; x < big.width(); ++x)
                big.setPixel(x, y, qRgb(x % 256, y % 256, (x ^ y) % 256));
        file = dir.filePath(QStringLiteral("big.jpg"));
        QVERIFY(big.save(file, "JPG", 90));
    }
    const ImageResult plain = decodeImageFile(file);
    const ImageResult screen = decodeScreenPicture(file);
    // The pictures mean something only when both decodes worked, so the errors are checked first.
    QVERIFY(plain.error.isEmpty() && screen.error.isEmpty());
    QCOMPARE(screen.picture.format(), QImage::Format_RGB32);
    QCOMPARE(screen.picture, plain.picture.convertToFormat(QImage::Format_RGB32));
    // Opaque as the format wants it: the byte a comparison of RGB32 pictures skips.
    for (int y = 0; y < screen.picture.height(); y += 7) {
        // Read straight from memory, because pixel() fills in 255 itself for an RGB32 picture and
        // would hide a wrong byte.
        const auto *line = reinterpret_cast<const QRgb *>(screen.picture.constScanLine(y));
        for (int x = 0; x < screen.picture.width(); ++x)
            QCOMPARE(qAlpha(line[x]), 255);
    }
    // The made picture takes 1920 * 1080 * 4 = 8294400 bytes and is checked; a 64 x 48 fixture
    // takes 12288 and is not. The address must be a multiple of 2 MiB.
    if (screen.picture.sizeInBytes() >= 4 * 1024 * 1024)
        QCOMPARE(quintptr(screen.picture.constBits()) % (2 * 1024 * 1024), quintptr(0));
}

void TestLoadImageFile::damagedFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray jpeg = readAll(fixture("base.jpg"));
    const QByteArray progressive = readAll(fixture("progressive.jpg"));
    const QByteArray bmp = readAll(fixture("rgb24.bmp"));
    const QByteArray rle = readAll(fixture("rle8.bmp"));
    QVERIFY(!jpeg.isEmpty() && !bmp.isEmpty() && !progressive.isEmpty());

    // Where the scan header starts: what lies before it describes the picture, and the compressed
    // data comes after it.
    const qsizetype scan = markerOffset(jpeg, 0xDA);

    QTest::newRow("empty jpeg") << "empty.jpg" << QByteArray();
    QTest::newRow("text named jpeg") << "text.jpg" << QByteArray("not a picture\n");
    QTest::newRow("jpeg cut in header") << "head.jpg" << jpeg.left(scan - 10);
    QTest::newRow("jpeg nothing after header") << "bare.jpg" << jpeg.left(scan);
    // 65000 still fits the 16-bit size fields, so the header can be read and only the claim is
    // absurd: at 3 bytes a pixel it asks for over 12 GB.
    QTest::newRow("jpeg claims 65000 squared in 300 bytes") << "absurd.jpg" << withJpegSize(jpeg, 65000, 65000).left(300);
    QTest::newRow("jpeg claims 60000 squared") << "huge.jpg" << withJpegSize(jpeg, 60000, 60000);
    // 270 MB at 3 bytes a pixel, a size a real photo could have. The few bytes of data behind it
    // must still make the load fail.
    QTest::newRow("jpeg claims 10000x9000, tiny data")
        << "big.jpg" << withJpegSize(jpeg, 10000, 9000);
    QTest::newRow("jpeg zero width") << "zero.jpg" << withJpegSize(jpeg, 0, 48);
    QTest::newRow("empty bmp") << "empty.bmp" << QByteArray();
    QTest::newRow("bmp header only") << "header.bmp" << bmp.left(54);
    // A row is 8 * 3 = 24 bytes, so 30 bytes take one row and part of another. A cut BMP is an
    // error, whereas a cut JPEG shows what it has.
    QTest::newRow("bmp cut in rows") << "cut.bmp" << bmp.left(bmp.size() - 30);
    QTest::newRow("bmp claims 60000 squared") << "huge.bmp" << withBmpSize(bmp, 60000, 60000);
    QTest::newRow("bmp claims 9000x9000") << "big.bmp" << withBmpSize(bmp, 9000, 9000);
    QTest::newRow("rle bmp claims 60000 squared") << "hugerle.bmp" << withBmpSize(rle, 60000, 60000);
    QTest::newRow("rle bmp claims 9000x9000") << "bigrle.bmp" << withBmpSize(rle, 9000, 9000);
    // Only a BMP without run-length coding may run top-down; bmpVariants loads such files.
    QTest::newRow("top-down rle bmp") << "downrle.bmp" << withBmpSize(rle, 8, -6);
    QTest::newRow("bmp negative width") << "neg.bmp" << withBmpSize(bmp, -8, 6);
    // The extension chooses the decoder: a good JPEG under a BMP name is still an error.
    QTest::newRow("jpeg named bmp") << "jpeg.bmp" << jpeg;
}

void TestLoadImageFile::damagedFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(name);
    writeFile(path, bytes);

    // Whole, and reduced for a screen as the viewer asks when it stretches.
    for (const QSize target : {QSize(), QSize(1920, 1080)}) {
        // The recorder and the picture are new in each pass, so one message is expected per load
        // and not one for both.
        MessageRecorder boxes;
        QImage image = marker();
        QVERIFY(!LoadImageFile(path, image, target));
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].text, QStringLiteral("Error loading %1").arg(path));
        QCOMPARE(boxes.shown[0].caption, QStringLiteral("Error"));
        QCOMPARE(boxes.shown[0].icon, platform::MsgIcon::Error);
        QCOMPARE(image, marker());
    }
}

void TestLoadImageFile::windowsSeparators()
{
    // A name written on Windows still reaches the file; the message shows it as given.
    const QString name = QString(SUITE_TEST_DATA "/rgb24.bmp").replace(u'/', u'\\');
    MessageRecorder boxes;
    QImage image;
    QVERIFY(LoadImageFile(name, image));
    QCOMPARE(image.size(), QSize(8, 6));

    const QString missing = QString(SUITE_TEST_DATA "/missing.JPG").replace(u'/', u'\\');
    QVERIFY(!LoadImageFile(missing, image));
    // The recorder has been there since the first load, so a count of one also shows that the good
    // load was silent. "JPG" is a supported type, hence the loading error.
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].text, QStringLiteral("Error loading %1").arg(missing));
}

void TestLoadImageFile::damagedJpegShowsWhatDecoded_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("greyEnd"); // the bottom row never came: mid grey
    const QByteArray jpeg = readAll(fixture("base.jpg"));
    const QByteArray progressive = readAll(fixture("progressive.jpg"));
    // The first row below takes off exactly these two bytes, the end marker, and relies on them
    // being the last.
    QVERIFY(jpeg.endsWith("\xFF\xD9"));
    QByteArray noise(4000, 0);
    // A fixed seed gives the same noise in every run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (char &c : noise)
        c = char(random.bounded(256));
    const qsizetype scan = markerOffset(jpeg, 0xDA);

    QTest::newRow("no end marker") << jpeg.chopped(2) << false;
    // Baseline data runs from top to bottom: the first half gives the upper rows, and the rest
    // stays grey.
    QTest::newRow("cut in the data") << jpeg.left(jpeg.size() / 2) << true;
    // A progressive file sends the whole picture coarsely first and refines it later, so a cut
    // costs detail and leaves no grey rows.
    QTest::newRow("progressive cut") << progressive.left(progressive.size() * 2 / 3) << false;
    // The scan header is 14 bytes for three colour components, 2 of marker and 12 of segment, so
    // the noise starts where the compressed data would.
    QTest::newRow("garbage after the header") << jpeg.left(scan + 14) + noise << false;
}

void TestLoadImageFile::damagedJpegShowsWhatDecoded()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, greyEnd);
    const QString path = m_dir.filePath(QStringLiteral("damaged.jpg"));
    writeFile(path, bytes);
    QImage whole;
    QVERIFY(LoadImageFile(fixture("base.jpg"), whole));

    MessageRecorder boxes;
    QImage image;
    QVERIFY(LoadImageFile(path, image));
    QVERIFY(boxes.shown.isEmpty());
    QCOMPARE(image.size(), QSize(64, 48));
    // All picture data is there without the marker, so the pixels must be identical and not merely
    // close.
    if (QTest::currentDataTag() == QLatin1String("no end marker"))
        QCOMPARE(image, whole);
    if (greyEnd) {
        // The top-left pixel was decoded before the cut and must match exactly; the bottom row
        // must be the grey of missing data.
        QCOMPARE(image.pixel(0, 0), whole.pixel(0, 0));
        QVERIFY2(near(image.pixel(32, 47), qRgb(128, 128, 128), 1), qPrintable(QColor(image.pixel(32, 47)).name()));
    }
}

void TestLoadImageFile::reduction_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<int>("reduction");
    // Half is 3000 x 2000 and covers 1920 x 1080; a quarter, 1500 x 1000, would be too small in
    // both directions.
    QTest::newRow("24 MP on 1080p: half") << QSize(6000, 4000) << QSize(1920, 1080) << 2;
    QTest::newRow("24 MP on 800x600: quarter") << QSize(6000, 4000) << QSize(800, 600) << 4;
    // An eighth is 750 x 500, which covers 640 x 480 but not the 800 x 600 of the row above.
    QTest::newRow("24 MP on 640x480: eighth") << QSize(6000, 4000) << QSize(640, 480) << 8;
    // 15353 / 8 is 1919.125 and 8633 / 8 is 1079.125; rounded up they are exactly 1920 x 1080.
    QTest::newRow("rounded up still covers") << QSize(15353, 8633) << QSize(1920, 1080) << 8;
    // 15352 / 8 is exactly 1919, one column too few, so the next smaller reduction is taken
    // although the height would do.
    QTest::newRow("one pixel short") << QSize(15352, 8640) << QSize(1920, 1080) << 4;
    // An eighth is 12500 wide but only 625 high; a quarter is 1250 high. Both sides have to cover
    // the target.
    QTest::newRow("panorama: the height decides") << QSize(100000, 5000) << QSize(1920, 1080) << 4;
    QTest::newRow("smaller than the screen") << QSize(1000, 800) << QSize(1920, 1080) << 1;
    // A default QSize is invalid, which stands for no target.
    QTest::newRow("no target: whole") << QSize(6000, 4000) << QSize() << 1;
}

void TestLoadImageFile::reduction()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, target);
    // QTEST compares with the named column directly, so the expected value needs no QFETCH.
    QTEST(suite::jpegReduction(picture, target), "reduction");
}

void TestLoadImageFile::reducedDecode_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QSize>("decoded");
    QTest::newRow("half") << "base.jpg" << QSize(32, 24) << QSize(32, 24);
    // An eighth of 64 x 48 is 8 x 6, one column short of 9, so the quarter is decoded. The result
    // may be larger than the target and is not scaled to fit it.
    QTest::newRow("quarter") << "base.jpg" << QSize(9, 6) << QSize(16, 12);
    QTest::newRow("eighth") << "base.jpg" << QSize(8, 6) << QSize(8, 6);
    QTest::newRow("larger target: whole") << "base.jpg" << QSize(100, 100) << QSize(64, 48);
    QTest::newRow("progressive eighth") << "progressive.jpg" << QSize(8, 6) << QSize(8, 6);
    QTest::newRow("cmyk quarter") << "cmyk.jpg" << QSize(16, 12) << QSize(16, 12);
    // The target is ignored for a BMP, even one a quarter of its width.
    QTest::newRow("bmp never reduced") << "rgb24.bmp" << QSize(2, 2) << QSize(8, 6);
}

void TestLoadImageFile::reducedDecode()
{
    QFETCH(QString, file);
    QFETCH(QSize, target);
    QFETCH(QSize, decoded);
    QImage whole;
    QVERIFY(LoadImageFile(fixture(file), whole));
    MessageRecorder boxes;
    QImage image;
    QVERIFY(LoadImageFile(fixture(file), image, target));
    QVERIFY(boxes.shown.isEmpty());
    QCOMPARE(image.format(), QImage::Format_RGB888);
    QCOMPARE(image.size(), decoded);
    // Same picture, fewer pixels: a reduced pixel matches the middle of the rows it stands for.
    const int d = whole.height() / image.height();
    const int y = image.height() / 2;
    // For an eighth, d is 48 / 6 = 8 and y is 3: that row stands for rows 24 to 31, and 3 * 8 + 4
    // = 28 is their middle. With d = 1 it is the same row in both.
    const QRgb a = image.pixel(0, y), b = whole.pixel(0, y * d + d / 2);
    QVERIFY2(near(a, b, 16), qPrintable(QColor(a).name() + u' ' + QColor(b).name()));
}

void TestLoadImageFile::memoryLimit()
{
    // 64 x 48 at 3 bytes is 9216 bytes: one byte less is too little to hold it
    // whole, yet plenty for the eighth a small screen needs.
    platform::PictureMemoryLimitOverride limit(64 * 48 * 3 - 1);
    QCOMPARE(suite::pictureMemoryLimit(), 64 * 48 * 3 - 1);
    MessageRecorder boxes;
    QImage image = marker();
    QVERIFY(!LoadImageFile(fixture("base.jpg"), image));
    // Running into the limit is a failure like any other: the caller's picture stays.
    QCOMPARE(image, marker());
    // The limit applies to the decoded size: 8 * 6 * 3 is 144 bytes, far below it, though the same
    // file was refused whole.
    QVERIFY(LoadImageFile(fixture("base.jpg"), image, QSize(8, 6)));
    QCOMPARE(image.size(), QSize(8, 6));
    // Two loads, one message: it belongs to the first, and the reduced one was silent.
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].text, QStringLiteral("Error loading %1").arg(fixture("base.jpg")));
}

void TestLoadImageFile::stoppedLoadIsQuiet()
{
    // Set before the load begins, so the load has to give up by itself. The flag is declared
    // outside the block and outlives the guard that points to it.
    std::atomic<bool> stop{true};
    MessageRecorder boxes;
    QImage image = marker();
    {
        suite::ImageLoadStop guard(&stop);
        QVERIFY(!LoadImageFile(fixture("base.jpg"), image));
        QCOMPARE(image, marker());
        // A stop also silences the message for an unsupported type, which is otherwise shown
        // without opening a file.
        QVERIFY(!LoadImageFile(QStringLiteral("photo.gif"), image));
        QVERIFY(boxes.shown.isEmpty());
    }
    // Gone with its guard.
    QVERIFY(LoadImageFile(fixture("base.jpg"), image));
    // The flag is still true here; without a guard the loader no longer looks at it.
    QCOMPARE(image.size(), QSize(64, 48));
}

void TestLoadImageFile::bmpVariants_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QRgb>("topLeft");
    QTest::addColumn<QRgb>("bottomRight");
    // Pixels: top-left row 0 column 0, bottom-right the last row and column of a 4 x 3 picture.
    auto corners = [](quint32 tl, quint32 br, quint32 other) {
        // Captures by copy, because the returned function is called after the parameters are gone.
        // The far corner is fixed at 3, 2, so it fits only a 4 x 3 picture.
        return [=](int x, int y) { return x == 0 && y == 0 ? tl : x == 3 && y == 2 ? br : other; };
    };
    const QList<quint32> m565 = {0xF800, 0x07E0, 0x001F};
    const QList<quint32> m444 = {0x0F00, 0x00F0, 0x000F};
    const QList<quint32> m101010 = {0x3FF00000, 0x000FFC00, 0x000003FF};

    // Read as bottom-up, the first pixel would come from the last row and be grey instead of red.
    QTest::newRow("24 bit top-down") << makeBmp(4, -3, 24, {}, corners(0xFF0000, 0x0000FF, 0x808080))
                                     << qRgb(255, 0, 0) << qRgb(0, 0, 255);
    // Five set bits must become 255 and not 248, which shifting alone would give.
    QTest::newRow("16 bit 5-5-5 top-down, white is 255")
        << makeBmp(4, -3, 16, {}, corners(0x7FFF, 0x7C00, 0)) << qRgb(255, 255, 255) << qRgb(255, 0, 0);
    // 0x4210 holds 16 in each channel: 16 * 8 = 128, plus its top bits 16 / 4 = 4, makes 132.
    // 0x0001 is blue 1 and gives 8, as its top bits are zero.
    QTest::newRow("16 bit 5-5-5 replicates its bits")
        << makeBmp(4, 3, 16, {}, corners(0x4210, 0x0001, 0)) << qRgb(132, 132, 132) << qRgb(0, 0, 8);
    QTest::newRow("16 bit 5-6-5") << makeBmp(4, 3, 16, m565, corners(0xFFFF, 0x07E0, 0))
                                  << qRgb(255, 255, 255) << qRgb(0, 255, 0);
    QTest::newRow("16 bit 5-6-5 top-down") << makeBmp(4, -3, 16, m565, corners(0xF800, 0x001F, 0))
                                           << qRgb(255, 0, 0) << qRgb(0, 0, 255);
    // 0x0F80 is red 15, green 8, blue 0; four bits scale by 17, so 8 becomes 136 and 15 becomes
    // 255.
    QTest::newRow("16 bit 4-4-4") << makeBmp(4, 3, 16, m444, corners(0x0F80, 0x0FFF, 0))
                                  << qRgb(255, 136, 0) << qRgb(255, 255, 255);
    // Ten bits are brought down to eight: 0x200 is 512 of 1023 and becomes 128. The two bits
    // outside the masks are not colour.
    QTest::newRow("32 bit 10-10-10-2") << makeBmp(4, 3, 32, m101010, corners(0x3FF00000, 0x000FFC00 | 0x200, 0))
                                       << qRgb(255, 0, 0) << qRgb(0, 255, 128);
    QTest::newRow("32 bit 10-10-10 top-down, white")
        << makeBmp(4, -3, 32, m101010, corners(0x3FFFFFFF, 0x000003FF, 0)) << qRgb(255, 255, 255)
        << qRgb(0, 0, 255);
    // The channels differ in width: 0x00100000 is the top bit of an 11-bit green, 1024 of 2047,
    // and gives 128, while all ten bits of blue give 255.
    QTest::newRow("32 bit 11-11-10")
        << makeBmp(4, 3, 32, {0xFFE00000, 0x001FFC00, 0x000003FF}, corners(0xFFE00000, 0x00100000 | 0x3FF, 0))
        << qRgb(255, 0, 0) << qRgb(0, 128, 255);
    // The top byte is FF in one pixel and 00 in the other, and neither may affect the colour.
    QTest::newRow("32 bit plain x8-8-8") << makeBmp(4, 3, 32, {}, corners(0xFF123456, 0x00ABCDEF, 0))
                                         << qRgb(0x12, 0x34, 0x56) << qRgb(0xAB, 0xCD, 0xEF);
}

void TestLoadImageFile::bmpVariants()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QRgb, topLeft);
    QFETCH(QRgb, bottomRight);
    const QString path = m_dir.filePath(QStringLiteral("variant.bmp"));
    writeFile(path, bytes);
    MessageRecorder boxes;
    QImage image;
    QVERIFY(LoadImageFile(path, image));
    QVERIFY(boxes.shown.isEmpty());
    QCOMPARE(image.format(), QImage::Format_RGB888);
    QCOMPARE(image.size(), QSize(4, 3));
    QCOMPARE(QColor(image.pixel(0, 0)), QColor(topLeft));
    QCOMPARE(QColor(image.pixel(3, 2)), QColor(bottomRight));
    // Both pixels hold the third value of corners(), in different rows, so a wrong row length that
    // pulls a corner colour inwards can show here.
    QCOMPARE(QColor(image.pixel(1, 1)), QColor(image.pixel(2, 0)));
}

QTEST_GUILESS_MAIN(TestLoadImageFile)
#include "tst_loadimagefile.moc"
