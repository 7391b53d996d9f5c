/*
 * Checks how a path is cut into folder, name and upper-case extension, and how running code is
 * traced back to the file it was loaded from. The first check runs once per table row and compares
 * the three pieces with the row's columns. The second takes the test program's own path as the
 * expected answer and a stack address as the case without a file.
 */
#include "platform/Paths.h"

#include <QFileInfo>
#include <QTest>

class TestPaths : public QObject
{
    Q_OBJECT
private slots:
    void fileNameAndExtension_data();
    void fileNameAndExtension();
    void programFolderFromItsCode();
};

void TestPaths::fileNameAndExtension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::newRow("bare name") << "photo.jpg" << "" << "photo.jpg" << ".JPG";
    QTest::newRow("backslashes") << R"(pics\holiday\photo.Jpeg)" << R"(pics\holiday\)" << "photo.Jpeg" << ".JPEG";
    QTest::newRow("slashes") << "pics/photo.bmp" << "pics/" << "photo.bmp" << ".BMP";
    QTest::newRow("drive") << "C:photo.jpe" << "C:" << "photo.jpe" << ".JPE";
    // Slash, backslash and colon rank equally and the last one counts: here the colon at index 5,
    // so the name starts at 6.
    QTest::newRow("last separator wins") << R"(a/b\c:d.wav)" << R"(a/b\c:)" << "d.wav" << ".WAV";
    QTest::newRow("dot only in a folder") << R"(sounds.d\music)" << R"(sounds.d\)" << "music" << "";
    // The dot lies before the name's start, so it gives no extension.
    QTest::newRow("extension before a colon") << "a.wav:b" << "a.wav:" << "b" << "";
    QTest::newRow("last dot") << "archive.tar.gz" << "" << "archive.tar.gz" << ".GZ";
    QTest::newRow("trailing separator") << R"(folder\)" << R"(folder\)" << "" << "";
    QTest::newRow("empty") << "" << "" << "" << "";
}

void TestPaths::fileNameAndExtension()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QCOMPARE(path.left(platform::fileNameStart(path)), folder);
    QCOMPARE(platform::fileNamePart(path), name);
    QCOMPARE(platform::upperExtension(path), extension);
}

// The program's own code names its file, as /proc/self/exe would; what no file backs
// names nothing.
void TestPaths::programFolderFromItsCode()
{
    // The canonical path has symbolic links resolved, as the path of a mapping has.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    QCOMPARE(platform::mappedFile(reinterpret_cast<const void *>(&platform::programFolder)), self);
    QCOMPARE(platform::programFolder(), QFileInfo(self).absolutePath() + u'/');
    int onTheStack = 0;
    QVERIFY(platform::mappedFile(&onTheStack).isEmpty());
    QVERIFY(platform::runtimeFolder().isEmpty());
}

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
