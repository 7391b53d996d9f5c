/*
 * Calls the installer's helper functions with fixed inputs and compares what comes of it: message
 * boxes, opened addresses, picked folders, shortcut files and returned values. Recorder objects,
 * created before the call under test, take what a helper would show, open or ask, and the test
 * reads it back afterwards. In the table-driven pairs a _data slot fills the rows, and the slot of
 * the same name runs once for each row. The shortcut and desktop tests work on real files in
 * temporary directories.
 */
#include "installer/UsualFunctions.h"

#include "platform/FolderPicker.h"
#include "platform/MessageBox.h"
#include "platform/ShellOpen.h"
#include "tests/support/FolderPickerRecorder.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ShellRecorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>

using platform::MessageRecorder;

class TestUsualFunctions : public QObject
{
    Q_OBJECT
private slots:
    void ioErrors_data();
    void ioErrors();
    void errnoCodes_data();
    void errnoCodes();
    void urls_data();
    void urls();
    void openFailureIsReported();
    void browse();
    void shortcut();
    void shortcutFailures();
    void desktopFolder();
    void taskbar_data();
    void taskbar();
};

void TestUsualFunctions::ioErrors_data()
{
    // The last three rows cover the fallback, which prints the number itself, so 21 gives "Code
    // 21" and a negative value keeps its sign. Punctuation is part of the check: the text for 2
    // has no full stop, the other fixed texts do.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("2") << 2 << "I/O error: File not found";
    QTest::newRow("3") << 3 << "I/O error: Invalid file name.";
    QTest::newRow("4") << 4 << "I/O error: Too many open files.";
    QTest::newRow("5") << 5 << "I/O error: Access denied.";
    QTest::newRow("100") << 100 << "I/O error: EOF.";
    QTest::newRow("101") << 101 << "I/O error: Disk full.";
    QTest::newRow("106") << 106 << "I/O error: Invalid input.";
    QTest::newRow("123") << 123 << "I/O error: Invalid drive.";
    QTest::newRow("183") << 183 << "I/O error: Directory already exists.";
    QTest::newRow("0") << 0 << "I/O error: Code 0";
    QTest::newRow("21") << 21 << "I/O error: Code 21";
    QTest::newRow("negative") << -7 << "I/O error: Code -7";
}

void TestUsualFunctions::ioErrors()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    MessageRecorder boxes;
    tarvik::ShowIOError(code);
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown.front().text, text);
    QCOMPARE(boxes.shown.front().caption, QStringLiteral("Discora Installer Tool"));
    QCOMPARE(boxes.shown.front().icon, platform::MsgIcon::Error);
}

void TestUsualFunctions::errnoCodes_data()
{
    QTest::addColumn<int>("err");
    QTest::addColumn<int>("code");
    // A missing file maps to 3, not to 2, so passing the result on to ShowIOError gives "Invalid
    // file name." rather than "File not found".
    QTest::newRow("ENOENT") << int(ENOENT) << 3;
    QTest::newRow("ENOTDIR") << int(ENOTDIR) << 3;
    QTest::newRow("EACCES") << int(EACCES) << 5;
    QTest::newRow("EPERM") << int(EPERM) << 5;
    QTest::newRow("EEXIST") << int(EEXIST) << 183;
    QTest::newRow("EINVAL") << int(EINVAL) << 123;
    QTest::newRow("ENAMETOOLONG") << int(ENAMETOOLONG) << 123;
    QTest::newRow("ENOSPC") << int(ENOSPC) << 101;
    QTest::newRow("EMFILE") << int(EMFILE) << 4;
    QTest::newRow("EROFS keeps its number") << int(EROFS) << int(EROFS);
}

void TestUsualFunctions::errnoCodes()
{
    QFETCH(int, err);
    QFETCH(int, code);
    QCOMPARE(tarvik::ioErrorCode(err), code);
}

void TestUsualFunctions::urls_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("url");
    QTest::newRow("bare host") << "www.discora.example" << "http://www.discora.example";
    QTest::newRow("http") << "http://a.example/" << "http://a.example/";
    QTest::newRow("https") << "https://a.example/" << "https://a.example/";
    QTest::newRow("ftp") << "ftp://a.example/" << "ftp://a.example/";
    QTest::newRow("mailto") << "mailto:me@a.example" << "mailto:me@a.example";
    QTest::newRow("capital scheme gets a second one") << "HTTP://a.example" << "http://HTTP://a.example";
    QTest::newRow("scheme not at the start") << " http://a.example" << "http:// http://a.example";
    QTest::newRow("other scheme") << "file:///etc" << "http://file:///etc";
}

void TestUsualFunctions::urls()
{
    QFETCH(QString, address);
    QFETCH(QString, url);
    platform::ShellRecorder opener;
    MessageRecorder boxes;
    tarvik::OpenURL(address);
    QCOMPARE(opener.opened, QList<QUrl>{QUrl(url)});
    QVERIFY(boxes.shown.isEmpty());
}

void TestUsualFunctions::openFailureIsReported()
{
    platform::ShellRecorder opener;
    opener.result = false;
    MessageRecorder boxes;
    tarvik::OpenURL(QStringLiteral("www.discora.example"));
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown.front().text, QStringLiteral("Error while running the associated program"));
    QCOMPARE(boxes.shown.front().caption, QStringLiteral("Error"));
    QCOMPARE(boxes.shown.front().icon, platform::MsgIcon::Error);
}

void TestUsualFunctions::browse()
{
    platform::FolderPickerRecorder picker;
    // The recorder has no answer yet, which counts as a cancelled dialog: the call returns false
    // and must leave the caller's string as it was.
    QString folder = QStringLiteral("unchanged");
    QVERIFY(!tarvik::BrowseForFolder(nullptr, QStringLiteral("Pick"), folder));
    QCOMPARE(folder, QStringLiteral("unchanged"));
    picker.answer = QStringLiteral("/");
    QVERIFY(tarvik::BrowseForFolder(nullptr, QStringLiteral("Pick"), folder, QStringLiteral("/srv")));
    QCOMPARE(folder, QStringLiteral("/"));
    QCOMPARE(picker.captions, (QStringList{"Pick", "Pick"}));
    // Never the current folder, which may be the disk: home unless told otherwise.
    QCOMPARE(picker.startFolders, (QStringList{QDir::homePath(), "/srv"}));
}

void TestUsualFunctions::shortcut()
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("My Menu.desktop"));
    // "\" in paths from the disk's home system become "/"; the name defaults to the file's.
    QVERIFY(tarvik::CreateShortcut(QStringLiteral("/opt/m/Discora"), QString(), QString(), QString(), 0, link));
    QFile f(link);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // With an empty working folder and icon, the Path and Icon lines are left out altogether.
    QCOMPARE(f.readAll(), QByteArray("[Desktop Entry]\nType=Application\nVersion=1.0\nName=My Menu\n"
                                     "Exec=\"/opt/m/Discora\"\nTerminal=false\n"));
    // The same QFile serves the second read. It has to be closed first, since a QFile that is
    // still open refuses to open again.
    f.close();
    // Writing to the same link replaces the old content. Backslashes turn into slashes in the
    // target and in the working folder, whose trailing slash stays, and the argument gets quotes
    // of its own after the program.
    QVERIFY(tarvik::CreateShortcut(QStringLiteral("\\opt\\m\\Discora"), QStringLiteral("\\opt\\m\\"),
                                   QStringLiteral("-x"), QStringLiteral("/opt/m/Discora"), 0, link,
                                   QStringLiteral("Shown")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("[Desktop Entry]\nType=Application\nVersion=1.0\nName=Shown\n"
                                     "Exec=\"/opt/m/Discora\" \"-x\"\nPath=/opt/m/\nIcon=/opt/m/Discora\n"
                                     "Terminal=false\n"));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(link).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0755);
}

void TestUsualFunctions::shortcutFailures()
{
    // Three links that cannot be written: one in a folder that does not exist, one that names an
    // existing folder, and an empty path. Each must come back as false.
    QTemporaryDir dir;
    QVERIFY(!tarvik::CreateShortcut(QStringLiteral("/t"), {}, {}, {}, 0, dir.filePath(QStringLiteral("no/x.desktop"))));
    QVERIFY(!tarvik::CreateShortcut(QStringLiteral("/t"), {}, {}, {}, 0, dir.path())); // a folder
    QVERIFY(!tarvik::CreateShortcut(QStringLiteral("/t"), {}, {}, {}, 0, QString()));
}

void TestUsualFunctions::desktopFolder()
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Both variables point into the temporary home, so the user's own configuration does not
    // decide the outcome. At the first call neither the configuration nor a Desktop folder exists
    // there, and the answer is still the Desktop path.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    const QString plain = tarvik::GetDesktopFolder();
    QDir().mkpath(home.filePath(QStringLiteral(".config")));
    QFile dirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    // The file holds $HOME unexpanded, so the second answer depends on the temporary home being
    // put in its place.
    dirs.write("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    dirs.close();
    const QString configured = tarvik::GetDesktopFolder();
    // The environment belongs to the whole process and is put back before the two comparisons,
    // because a failing QCOMPARE returns from the slot at once.
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    QCOMPARE(plain, home.filePath(QStringLiteral("Desktop")));
    QCOMPARE(configured, home.filePath(QStringLiteral("Schreibtisch")));
}

void TestUsualFunctions::taskbar_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QRect>("strip");
    // The strip is what the available area leaves over from the full screen g. In the bottom row
    // 800 - 760 = 40 pixels remain, giving a full-width strip at y = 760; in the left row the area
    // starts at x = 64, so the strip is 64 wide.
    const QRect g(0, 0, 1280, 800);
    QTest::newRow("none") << g << false << QRect();
    QTest::newRow("bottom") << QRect(0, 0, 1280, 760) << true << QRect(0, 760, 1280, 40);
    QTest::newRow("top") << QRect(0, 28, 1280, 772) << true << QRect(0, 0, 1280, 28);
    QTest::newRow("left") << QRect(64, 0, 1216, 800) << true << QRect(0, 0, 64, 800);
    QTest::newRow("right") << QRect(0, 0, 1200, 800) << true << QRect(1200, 0, 80, 800);
}

void TestUsualFunctions::taskbar()
{
    QFETCH(QRect, available);
    QFETCH(bool, found);
    QFETCH(QRect, strip);
    QRect r;
    QCOMPARE(tarvik::taskbarRectOf(QRect(0, 0, 1280, 800), available, r), found);
    // Without a taskbar only the return value counts, so r is not compared in the "none" row.
    if (found)
        QCOMPARE(r, strip);
}

QTEST_GUILESS_MAIN(TestUsualFunctions)
#include "tst_usualfunctions.moc"
