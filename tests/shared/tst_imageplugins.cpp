#include "platform/ProgramStart.h"
#include "shared/BmpDecoder.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Whether any of Qt's image plugins is mapped into this process.
bool imagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}
}

// The programs' icons and the BMP pictures are read as what they are: a reader left to
// find out loads every image plugin first, milliseconds of every program's start.
class TestImagePlugins : public QObject
{
    Q_OBJECT
private slots:
    void bmpWithoutImagePlugins();
    void iconWithoutImagePlugins_data();
    void iconWithoutImagePlugins();
};

void TestImagePlugins::bmpWithoutImagePlugins()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bullet.bmp"));
    // 2 x 2 pixels of 24 bits, the stock reader's kind: rows of 6 bytes padded to 8.
    QByteArray bmp("BM", 2);
    auto le = [&bmp](quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bmp.append(char((v >> (8 * i)) & 0xFF));
    };
    le(14 + 40 + 16, 4), le(0, 4), le(14 + 40, 4);                 // file header
    le(40, 4), le(2, 4), le(2, 4), le(1, 2), le(24, 2), le(0, 4);   // info header
    le(16, 4), le(2835, 4), le(2835, 4), le(0, 4), le(0, 4);
    for (int row = 0; row < 2; ++row)
        bmp.append(QByteArray::fromHex("ff00ffff00ff0000")); // magenta (B, G, R) twice
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bmp);
    file.close();
    QImage decoded;
    QVERIFY(suite::decodeBmp(path, decoded));
    QCOMPARE(decoded.size(), QSize(2, 2));
    QCOMPARE(decoded.pixel(1, 1), QColor(Qt::magenta).rgb());
    QVERIFY(!imagePluginLoaded());
    // A file that is no BMP stays unread whatever it holds.
    const QString jpeg = dir.filePath(QStringLiteral("photo.bmp"));
    QVERIFY(QFile::copy(QStringLiteral(":/icons/discora.png"), jpeg));
    QVERIFY(!suite::decodeBmp(jpeg, decoded));
    QVERIFY(!imagePluginLoaded());
}

void TestImagePlugins::iconWithoutImagePlugins_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"discora", "glimpo", "tarvik", "tintora"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestImagePlugins::iconWithoutImagePlugins()
{
    QFETCH(QString, name);
    const QIcon icon = platform::programIcon(name);
    QVERIFY(!imagePluginLoaded());
    QVERIFY(!icon.isNull());
    // The file's own picture, at its own size.
    QImageReader reader(QStringLiteral(":/icons/%1.png").arg(name), "png");
    reader.setAutoDetectImageFormat(false);
    const QImage own = reader.read();
    QVERIFY(!own.isNull());
    QCOMPARE(icon.availableSizes(), QList<QSize>{own.size()});
    QCOMPARE(icon.pixmap(own.size()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             own.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

QTEST_MAIN(TestImagePlugins)
#include "tst_imageplugins.moc"
