/*
 * Checks that a menu's background picture can be decoded ahead of the page and then handed to it.
 * Each test writes a menu file and its pictures into a folder, and builds the preload from the
 * menu file's path and a function that tells the screen size. The first test asks the preload
 * directly; it must hand over its decode only for the same file at the same size, and only once.
 * The other two pass it to the main window through the start data and look at the picture or the
 * message that results.
 */
#include "MenuFixture.h"

#include "menu/Main.h"
#include "menu/Preload.h"
#include "shared/LoadImageFile.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ScreenOverride.h"

#include <QTest>

using namespace discora;

namespace {
// The preload takes a function rather than a size. An empty size from it means that the screen is
// not known yet.
QSize fullHd() { return {1920, 1080}; }
QSize noScreen() { return {}; }

// A JPEG the size and colour given.
void writeJpeg(const MenuFolder &folder, const QString &name, QSize size, QColor colour)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    QVERIFY(img.save(folder.path(name), "JPG"));
}
} // namespace

class TestPreload : public QObject
{
    Q_OBJECT
private slots:
    void takesOverItsOwnDecode_data();
    void takesOverItsOwnDecode();
    void pageShowsThePreloadedPicture();
    void damagedPictureNamedAsTheMenuFileNamesIt();
};

void TestPreload::takesOverItsOwnDecode_data()
{
    QTest::addColumn<QByteArray>("general");
    QTest::addColumn<QString>("named");     // in the menu file
    QTest::addColumn<bool>("withScreen");   // the display's size known before Qt
    QTest::addColumn<QString>("asked");     // by the page
    QTest::addColumn<QSize>("askedSize");
    QTest::addColumn<QSize>("decoded");     // empty: nothing handed over

    QTest::newRow("own size") << QByteArray() << QStringLiteral("back.jpg") << true << QStringLiteral("back.jpg") << QSize() << QSize(320, 200);
    QTest::newRow("Windows spelling") << QByteArray() << QStringLiteral("PICS\\BACK.JPG") << true << QStringLiteral("PICS\\BACK.JPG") << QSize()
                                      << QSize(320, 200);
    // The screen size is part of the request, yet the decoded picture keeps its 320 by 200: a
    // picture smaller than the screen is not enlarged at this stage.
    QTest::newRow("stretched to the screen") << QByteArray("Expand background image=1\n") << QStringLiteral("back.jpg") << true
                                             << QStringLiteral("back.jpg") << fullHd() << QSize(320, 200);
    // Without a screen size the preload cannot match the 1920 by 1080 the page asks for, so the
    // page gets nothing.
    QTest::newRow("stretched, screen unknown") << QByteArray("Expand background image=1\n") << QStringLiteral("back.jpg") << false
                                               << QStringLiteral("back.jpg") << fullHd() << QSize();
    QTest::newRow("page wants another size") << QByteArray("Expand background image=1\n") << QStringLiteral("back.jpg") << true
                                             << QStringLiteral("back.jpg") << QSize(1280, 1024) << QSize();
    QTest::newRow("page wants another file") << QByteArray() << QStringLiteral("back.jpg") << true << QStringLiteral("other.jpg") << QSize() << QSize();
    QTest::newRow("no background") << QByteArray() << QStringLiteral("") << true << QStringLiteral("") << QSize() << QSize();
}

void TestPreload::takesOverItsOwnDecode()
{
    QFETCH(QByteArray, general);
    QFETCH(QString, named);
    QFETCH(bool, withScreen);
    QFETCH(QString, asked);
    QFETCH(QSize, askedSize);
    QFETCH(QSize, decoded);

    MenuFolder folder("[general]\n" + general + "[images]\nBackground image=" + named.toUtf8() + "\n");
    // The folder holds back.jpg both at the top and in pics, so the row with the Windows spelling
    // needs its backslash and capitals resolved to pics/back.jpg.
    QDir(folder.path(QString())).mkpath("pics");
    writeJpeg(folder, "back.jpg", {320, 200}, Qt::red);
    writeJpeg(folder, "pics/back.jpg", {320, 200}, Qt::red);
    writeJpeg(folder, "other.jpg", {64, 64}, Qt::blue);

    // Started where the program starts it: before its folder is the current one.
    const QString folderPath = QDir::currentPath();
    QDir::setCurrent(QDir::tempPath());
    MenuPreload preload(configFileIn(folderPath), withScreen ? fullHd : noScreen);
    QDir::setCurrent(folderPath);

    auto taken = preload.takeBackground(asked, askedSize);
    QCOMPARE(taken.has_value(), !decoded.isEmpty());
    if (taken) {
        const suite::ImageResult result = taken->get();
        QCOMPARE(result.error, QString());
        QCOMPARE(result.picture.size(), decoded);
        QVERIFY(qRed(result.picture.pixel(5, 5)) > 240 && qBlue(result.picture.pixel(5, 5)) < 16); // back.jpg, not other.jpg
    }
    // Handed over once at most: an album asking for the same picture decodes its own.
    QVERIFY(!preload.takeBackground(asked, askedSize));
}

void TestPreload::pageShowsThePreloadedPicture()
{
    MenuFolder folder("[images]\nBackground image=back.jpg\n");
    writeJpeg(folder, "back.jpg", {320, 200}, QColor(0x20, 0x80, 0x40));
    platform::MessageRecorder boxes;
    platform::ScreenOverride screen(1024, 768);
    MenuStart start = folder.start();
    start.preload = std::make_shared<MenuPreload>(start.configFileName, noScreen);
    TfMain w(start);
    QVERIFY(boxes.shown.isEmpty());
    // The expected picture comes from decoding the file again, not from the colour written: JPEG
    // is lossy, so the pixels need not equal the original fill.
    QCOMPARE(w.imgBackground()->picture(), suite::decodeImageFile(folder.path("back.jpg"), QSize()).picture);
    QVERIFY(!start.preload->takeBackground("back.jpg", QSize())); // the page took it
}

void TestPreload::damagedPictureNamedAsTheMenuFileNamesIt()
{
    // The name here differs in case from the file on disk, which makes it visible in the message
    // which of the two spellings was used.
    MenuFolder folder("[images]\nBackground image=Back.JPG\n");
    QFile damaged(folder.path("back.jpg"));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // The bytes start like a JPEG, but no picture data follows, so the file is found and opened
    // and then fails in decoding.
    damaged.write("\xFF\xD8\xFF\xE0 not a picture");
    damaged.close();
    platform::MessageRecorder boxes;
    platform::ScreenOverride screen(1024, 768);
    MenuStart start = folder.start();
    start.preload = std::make_shared<MenuPreload>(start.configFileName, noScreen);
    TfMain w(start);
    // One box in all: the preload and the page must not both report the same failure.
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].text, QStringLiteral("Error loading Back.JPG"));
}

QTEST_MAIN(TestPreload)
#include "tst_preload.moc"
