#include "platform/MessageBox.h"
#include "shared/LoadImageFile.h"

#include <QFile>
#include <QtEndian>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using platform::MessageRecorder;
using suite::LoadImageFile;

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(SUITE_TEST_DATA "/") + name;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Offset of the first JPEG marker 0xFF <code>, or -1.
qsizetype markerOffset(const QByteArray &jpeg, uchar code)
{
    for (qsizetype i = 2; i + 1 < jpeg.size(); ++i)
        if (uchar(jpeg[i]) == 0xFF && uchar(jpeg[i + 1]) == code)
            return i;
    return -1;
}

QByteArray withJpegSize(QByteArray jpeg, int width, int height)
{
    qsizetype sof = markerOffset(jpeg, 0xC0);
    if (sof < 0)
        sof = markerOffset(jpeg, 0xC2);
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

QByteArray withBmpSize(QByteArray bmp, qint32 width, qint32 height)
{
    qToLittleEndian(width, bmp.data() + 18);
    qToLittleEndian(height, bmp.data() + 22);
    return bmp;
}

QImage marker()
{
    QImage image(3, 2, QImage::Format_RGB888);
    image.fill(Qt::magenta);
    return image;
}

bool near(QRgb a, QRgb b, int tolerance)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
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
    void damagedFiles_data();
    void damagedFiles();
    void windowsSeparators();

private:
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
    QTest::newRow("dots in folder and name") << "base.jpg" << "a.b/photo.x.Jpeg";
}

void TestLoadImageFile::extensionsInAnyCase()
{
    QFETCH(QString, source);
    QFETCH(QString, name);
    const QString path = m_dir.filePath(name);
    QDir().mkpath(QFileInfo(path).path());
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
    QTest::newRow("gif") << "photo.gif";
    QTest::newRow("empty name") << "";
    QTest::newRow("no extension") << "photo";
    QTest::newRow("dot only in folder") << "pics.jpg/photo";
    QTest::newRow("dot only before colon") << "x.jpg:photo";
    QTest::newRow("dot only before backslash") << "pics.bmp\\photo";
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
    QTest::newRow("1 bit") << "mono1.bmp" << white << black << white;
    QTest::newRow("4 bit") << "pal4.bmp" << red << green << white;
    QTest::newRow("8 bit") << "pal8.bmp" << red << green << white;
    QTest::newRow("8 bit RLE") << "rle8.bmp" << red << green << white;
    QTest::newRow("16 bit") << "rgb555.bmp" << qRgb(248, 0, 0) << qRgb(0, 248, 0)
                            << qRgb(248, 248, 248);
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
    // 16-bit pixels keep five bits per channel; allow for either expansion.
    QVERIFY(near(image.pixel(0, 0), topLeft, 8));
    QVERIFY(near(image.pixel(0, 5), bottomLeft, 8));
    QVERIFY(near(image.pixel(7, 5), bottomRight, 8));
}

void TestLoadImageFile::jpegKinds_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QRgb>("left");   // middle of the left edge
    QTest::addColumn<QRgb>("bottom"); // middle of the bottom edge
    // The gradients run from top to bottom.
    QTest::newRow("baseline") << "base.jpg" << qRgb(128, 0, 127) << qRgb(0, 0, 255);
    QTest::newRow("progressive") << "progressive.jpg" << qRgb(128, 0, 127) << qRgb(0, 0, 255);
    QTest::newRow("greyscale") << "gray.jpg" << qRgb(128, 128, 128) << qRgb(0, 0, 0);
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
    QVERIFY2(near(image.pixel(0, 24), left, 12), qPrintable(QColor(image.pixel(0, 24)).name()));
    QVERIFY2(near(image.pixel(32, 47), bottom, 12), qPrintable(QColor(image.pixel(32, 47)).name()));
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

    QByteArray noise(4000, 0);
    QRandomGenerator random(7);
    for (char &c : noise)
        c = char(random.bounded(256));
    const qsizetype scan = markerOffset(jpeg, 0xDA);

    QTest::newRow("empty jpeg") << "empty.jpg" << QByteArray();
    QTest::newRow("text named jpeg") << "text.jpg" << QByteArray("not a picture\n");
    QTest::newRow("jpeg cut in header") << "head.jpg" << jpeg.left(scan - 10);
    QTest::newRow("jpeg cut in data") << "half.jpg" << jpeg.left(jpeg.size() / 2);
    QTest::newRow("progressive cut") << "halfp.jpg" << progressive.left(progressive.size() * 2 / 3);
    QTest::newRow("jpeg garbage after header") << "noise.jpg" << jpeg.left(scan + 14) + noise;
    QTest::newRow("jpeg claims 60000 squared") << "huge.jpg" << withJpegSize(jpeg, 60000, 60000);
    QTest::newRow("jpeg claims 10000x9000, tiny data")
        << "big.jpg" << withJpegSize(jpeg, 10000, 9000);
    QTest::newRow("jpeg zero width") << "zero.jpg" << withJpegSize(jpeg, 0, 48);
    QTest::newRow("empty bmp") << "empty.bmp" << QByteArray();
    QTest::newRow("bmp header only") << "header.bmp" << bmp.left(54);
    QTest::newRow("bmp cut in rows") << "cut.bmp" << bmp.left(bmp.size() - 30);
    QTest::newRow("bmp claims 60000 squared") << "huge.bmp" << withBmpSize(bmp, 60000, 60000);
    QTest::newRow("bmp claims 9000x9000") << "big.bmp" << withBmpSize(bmp, 9000, 9000);
    QTest::newRow("rle bmp claims 60000 squared") << "hugerle.bmp" << withBmpSize(rle, 60000, 60000);
    QTest::newRow("rle bmp claims 9000x9000") << "bigrle.bmp" << withBmpSize(rle, 9000, 9000);
    QTest::newRow("bmp negative width") << "neg.bmp" << withBmpSize(bmp, -8, 6);
    QTest::newRow("jpeg named bmp") << "jpeg.bmp" << jpeg;
}

void TestLoadImageFile::damagedFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(name);
    writeFile(path, bytes);

    MessageRecorder boxes;
    QImage image = marker();
    QVERIFY(!LoadImageFile(path, image));
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].text, QStringLiteral("Error loading %1").arg(path));
    QCOMPARE(boxes.shown[0].caption, QStringLiteral("Error"));
    QCOMPARE(boxes.shown[0].icon, platform::MsgIcon::Error);
    QCOMPARE(image, marker());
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
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].text, QStringLiteral("Error loading %1").arg(missing));
}

QTEST_GUILESS_MAIN(TestLoadImageFile)
#include "tst_loadimagefile.moc"
