/*
 * Checks how a path written with backslashes and in any letter case is matched to the real names
 * on a case-sensitive disk. The start-up step fills a temporary folder that all the tests share,
 * and the tables then ask for paths below it and compare both the corrected spelling and the kind
 * of match. The last two tests change the folder between two lookups to show that listings kept
 * from the first one do not give stale answers. They use folder names of their own, so the tables
 * do not depend on them.
 */
#include "platform/PathResolver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using platform::PathMatch;

// Lets the enum travel in a QVariant, which the test table's column and QFETCH both rely on.
Q_DECLARE_METATYPE(platform::PathMatch)

// A disk as it lands on a case-sensitive file system, names in UTF-8.
class TestPathResolver : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void resolve_data();
    void resolve();
    void fold_data();
    void fold();
    void relativeToCurrentFolder();
    void absolutePath();
    void newEntriesAreSeen();
    void renamedEntriesAreSeen();

private:
    void touch(const QString &relative);
    QTemporaryDir m_disk;
};

void TestPathResolver::touch(const QString &relative)
{
    // The parent folders come first, since opening a file for writing does not create them. A
    // failed QVERIFY marks the test as failed but returns only from this helper, not from its
    // caller.
    const QString full = m_disk.filePath(relative);
    QDir().mkpath(QFileInfo(full).path());
    QFile f(full);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

void TestPathResolver::initTestCase()
{
    QVERIFY(m_disk.isValid());
    // Runs once before the other tests. The three spellings of song.wav can stand side by side
    // only on a case-sensitive file system.
    for (const char *name : {"images/back.jpg", "Pics/Photo1.jpg", "Glimpo", "docs/été.txt", "Song.wav",
                             "song.wav", "SONG.wav", "Œuvre/Ÿes.txt", "straße.txt", "σ.txt", "sub dir/a b.bmp"})
        touch(QString::fromUtf8(name));
}

void TestPathResolver::resolve_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<PathMatch>("match");
    QTest::newRow("exact") << "images/back.jpg" << "images/back.jpg" << PathMatch::Exact;
    QTest::newRow("backslashes") << R"(images\back.jpg)" << "images/back.jpg" << PathMatch::Exact;
    QTest::newRow("folder and file in other case") << R"(Images\Back.JPG)" << "images/back.jpg"
                                                    << PathMatch::IgnoringCase;
    QTest::newRow("upper-case folder on disk") << R"(PICS\photo1.JPG)" << "Pics/Photo1.jpg" << PathMatch::IgnoringCase;
    QTest::newRow("program") << "GLIMPO" << "Glimpo" << PathMatch::IgnoringCase;
    QTest::newRow("Windows-1252 letters") << R"(DOCS\ÉTÉ.TXT)" << "docs/été.txt" << PathMatch::IgnoringCase;
    QTest::newRow("OE and Y diaeresis") << R"(œuvre\ÿES.txt)" << "Œuvre/Ÿes.txt" << PathMatch::IgnoringCase;
    QTest::newRow("exact among several") << "song.wav" << "song.wav" << PathMatch::Exact;
    // With no exact match, the lowest name in byte order wins. Capitals come before small letters,
    // so SONG.wav precedes Song.wav and song.wav.
    QTest::newRow("first in byte order") << "sOnG.WAV" << "SONG.wav" << PathMatch::IgnoringCase;
    QTest::newRow("sharp s has no capital") << "STRASSE.TXT" << "STRASSE.TXT" << PathMatch::Missing;
    QTest::newRow("Greek is not folded") << "Σ.txt" << "Σ.txt" << PathMatch::Missing;
    // Parts are matched one after another: IMAGES is corrected to images, the last part stays as
    // typed, and one missing part makes the whole path missing.
    QTest::newRow("missing file keeps found folder") << R"(IMAGES\none.jpg)" << "images/none.jpg"
                                                     << PathMatch::Missing;
    // Nothing can be looked up below a missing folder, so the rest keeps its case and only the
    // separators change.
    QTest::newRow("missing folder keeps the rest") << R"(nowhere\Back.JPG)" << "nowhere/Back.JPG"
                                                   << PathMatch::Missing;
    QTest::newRow("file is no folder") << R"(Glimpo\x)" << "Glimpo/x" << PathMatch::Missing;
    // Dot parts are kept rather than collapsed, and the folder in front of the two dots still gets
    // its real spelling.
    QTest::newRow("dot and dot dot") << R"(.\Images\..\PICS\Photo1.jpg)" << "./images/../Pics/Photo1.jpg"
                                     << PathMatch::IgnoringCase;
    QTest::newRow("blank in names") << R"(SUB DIR\A B.BMP)" << "sub dir/a b.bmp" << PathMatch::IgnoringCase;
    QTest::newRow("folder itself") << "IMAGES" << "images" << PathMatch::IgnoringCase;
    QTest::newRow("trailing separator") << R"(Images\)" << "images/" << PathMatch::IgnoringCase;
    // A trailing separator asks for a folder. Glimpo is a file, so the match is missing although
    // its spelling is still corrected.
    QTest::newRow("file with trailing separator") << R"(GLIMPO\)" << "Glimpo/" << PathMatch::Missing;
    QTest::newRow("empty") << "" << "" << PathMatch::Missing;
}

void TestPathResolver::resolve()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QFETCH(PathMatch, match);
    const platform::ResolvedPath r = platform::resolveDiskPath(path, m_disk.path());
    QCOMPARE(r.path, expected);
    QCOMPARE(r.match, match);
}

void TestPathResolver::fold_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("ASCII") << "ReadMe.TXT" << "readme.txt" << true;
    QTest::newRow("accented") << "ÀÉÎÕÜÝÞ" << "àéîõüýþ" << true;
    QTest::newRow("S Z caron") << "ŠŽ" << "šž" << true;
    // These signs lie 0x20 apart in Windows-1252, just like the accented letter pairs, but are not
    // letters. A fold that merely shifted the range would wrongly make them equal.
    QTest::newRow("multiply and divide differ") << "×" << "÷" << false;
    QTest::newRow("Turkish dotted I") << "İ" << "i" << false;
    QTest::newRow("digits and marks") << "a-1_b.x" << "A-1_B.X" << true;
}

void TestPathResolver::fold()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, equal);
    // Only the equality of the folded forms matters, not which case they are folded to.
    QCOMPARE(platform::foldWindowsCase(a) == platform::foldWindowsCase(b), equal);
}

void TestPathResolver::relativeToCurrentFolder()
{
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_disk.path()));
    const platform::ResolvedPath r = platform::resolveDiskPath(R"(Pics\PHOTO1.jpg)");
    const QString absolute = platform::absoluteDiskPath(R"(Pics\PHOTO1.jpg)");
    // The current folder belongs to the whole process. It is put back before the checks because a
    // failing QCOMPARE returns at once and would leave later tests in the temporary folder.
    QDir::setCurrent(previous);
    QCOMPARE(r.path, QStringLiteral("Pics/Photo1.jpg"));
    QCOMPARE(absolute, m_disk.filePath("Pics/Photo1.jpg"));
}

void TestPathResolver::absolutePath()
{
    const QString upper = m_disk.path() + QStringLiteral("/IMAGES/BACK.JPG");
    // An absolute path ignores the base folder, so /elsewhere has no effect, and the result stays
    // absolute.
    const platform::ResolvedPath r = platform::resolveDiskPath(upper, "/elsewhere");
    QCOMPARE(r.path, m_disk.filePath("images/back.jpg"));
    QCOMPARE(r.match, PathMatch::IgnoringCase);
}

void TestPathResolver::newEntriesAreSeen()
{
    // A listing taken while the entry was missing must not hide it later (a disk
    // inserted while the installer asks for it).
    QCOMPARE(platform::resolveDiskPath("LATER/File.TXT", m_disk.path()).match, PathMatch::Missing);
    // The entry is made in small letters, so the second lookup has to notice the new folder and
    // also match it ignoring case.
    touch("later/file.txt");
    const platform::ResolvedPath r = platform::resolveDiskPath("LATER/File.TXT", m_disk.path());
    QCOMPARE(r.match, PathMatch::IgnoringCase);
    QCOMPARE(r.path, QStringLiteral("later/file.txt"));
}

void TestPathResolver::renamedEntriesAreSeen()
{
    // The kept listing still names the old spelling.
    touch("renamed/Setup.ini");
    QCOMPARE(platform::resolveDiskPath("RENAMED/setup.INI", m_disk.path()).path, QStringLiteral("renamed/Setup.ini"));
    QVERIFY(QFile::rename(m_disk.filePath("renamed/Setup.ini"), m_disk.filePath("renamed/SETUP.INI")));
    const platform::ResolvedPath r = platform::resolveDiskPath("renamed/Setup.ini", m_disk.path());
    QCOMPARE(r.path, QStringLiteral("renamed/SETUP.INI"));
    // The path asked for was the exact name before the renaming; now it differs from the disk in
    // case only.
    QCOMPARE(r.match, PathMatch::IgnoringCase);
}

QTEST_GUILESS_MAIN(TestPathResolver)
#include "tst_pathresolver.moc"
