/*
 * Checks the text, the file and the icon choice of a desktop launcher, first byte for byte and
 * then through real desktop tools. Table rows feed desktopLauncherText and launcherIcon, and a
 * written file is compared with that same text, so the text rows also stand for the file's
 * content. Folders with awkward names then go through desktop-file-validate and gio launch, where
 * these are installed. Tests that touch the disk build their own temporary folder, but the XDG
 * variables set for the icon lookup stay set for the tests that run later.
 */
#include "platform/DesktopLauncher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using platform::DesktopLauncher;

// Qt Test runs the slots in the order they are declared here. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row.
class TestDesktopLauncher : public QObject
{
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void fileAndMode();
    void missingFolderFails();
    void icon_data();
    void icon();
    void desktopsLoadIt_data();
    void desktopsLoadIt();
    void ownLaunchers();
};

void TestDesktopLauncher::text_data()
{
    QTest::addColumn<DesktopLauncher>("launcher");
    QTest::addColumn<QByteArray>("expected");

    // Every expected text starts with these three lines, so a row spells out just what its own
    // fields change.
    const QByteArray head = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
    // The fields go by position: name, program, working folder, arguments, icon, own keys. An
    // empty one leaves its line out, so there is no Path= and no Icon= here.
    QTest::newRow("target only") << DesktopLauncher{"Menu", "/opt/m/Discora", {}, {}, {}, {}}
                                 << head + "Name=Menu\nExec=\"/opt/m/Discora\"\nTerminal=false\n";
    // The arguments come as one string and are split with the quotes respected: -a "b c" gives the
    // two words -a and b c, each quoted anew in Exec.
    QTest::newRow("every field") << DesktopLauncher{"Menu", "/opt/m/Discora", "/opt/m/", "-a \"b c\"", "/opt/m/i.png", {}}
                                 << head + "Name=Menu\nExec=\"/opt/m/Discora\" \"-a\" \"b c\"\nPath=/opt/m/\n"
                                           "Icon=/opt/m/i.png\nTerminal=false\n";
    // Quotes, `, $ and \ are escaped inside the quotes, then \ once more as a value.
    QTest::newRow("special characters")
        << DesktopLauncher{" My \"Menu\" 100", "/h/a b/$x`y\\z/Discora", "/h/a b/", {}, {}, {}}
        << head + "Name=\\sMy \"Menu\" 100\nExec=\"/h/a b/\\\\$x\\\\`y\\\\\\\\z/Discora\"\nPath=/h/a b/\n"
                  "Terminal=false\n";
    // % is doubled so it is no field code, and the shell starts such a program: GLib
    // looks for the program's file before it undoes the doubling.
    QTest::newRow("percent sign")
        << DesktopLauncher{"100%", "/h/50% off/Discora", "/h/50% off/", "%u", {}, {}}
        << head + "Name=100%\nExec=/bin/sh -c \"exec \\\\\"\\\\$0\\\\\" \\\\\"\\\\$@\\\\\"\" \"/h/50%% off/Discora\" \"%%u\"\n"
                  "Path=/h/50% off/\nTerminal=false\n";
    // The value of an own key is escaped as a value but not quoted: in /a b\c/ the backslash is
    // doubled and the inner blank stays.
    QTest::newRow("own keys come last")
        << DesktopLauncher{"Menu", "/t", {}, {}, {}, {{"X-Mine", "/a b\\c/"}}}
        << head + "Name=Menu\nExec=\"/t\"\nTerminal=false\nX-Mine=/a b\\\\c/\n";
    // The line break becomes a backslash and an n, so Exec=evil remains part of the name and the
    // launcher has one Exec line, the real one.
    QTest::newRow("line breaks cannot start new keys")
        << DesktopLauncher{"A\nExec=evil", "/t", {}, {}, {}, {}}
        << head + "Name=A\\nExec=evil\nExec=\"/t\"\nTerminal=false\n";
}

void TestDesktopLauncher::text()
{
    QFETCH(DesktopLauncher, launcher);
    QFETCH(QByteArray, expected);
    QCOMPARE(platform::desktopLauncherText(launcher), expected);
}

void TestDesktopLauncher::fileAndMode()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Menu.desktop"));
    // The file exists before the launcher is written. It has to be replaced, not refused or
    // appended to: reading it back must give the new text alone.
    QFile old(file);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older launcher that is longer than the new one, to be replaced whole");
    old.close();

    const DesktopLauncher l{"Menu", "/opt/m/Discora", {}, {}, {}, {}};
    QVERIFY(platform::writeDesktopLauncher(l, file));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), platform::desktopLauncherText(l));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
    // A file made by QFile has no executable bits, so 0755 shows that the writer sets the mode
    // even when it replaces such a file.
    QCOMPARE(int(st.st_mode & 0777), 0755);
}

void TestDesktopLauncher::missingFolderFails()
{
    QTemporaryDir dir;
    const DesktopLauncher l{"Menu", "/opt/m/Discora", {}, {}, {}, {}};
    // The folders no/such are not there, and the write has to return false rather than succeed by
    // making them. An empty path fails the same way.
    QVERIFY(!platform::writeDesktopLauncher(l, dir.filePath(QStringLiteral("no/such/Menu.desktop"))));
    QVERIFY(!platform::writeDesktopLauncher(l, QString()));
}

void TestDesktopLauncher::icon_data()
{
    QTest::addColumn<QStringList>("beside");   // files beside the program
    QTest::addColumn<bool>("themeHasIt");
    QTest::addColumn<QString>("expected");     // "@" stands for the program's folder
    // All candidates are present here: a picture beside the program goes before the theme's icon,
    // and png before svg.
    QTest::newRow("png beside") << QStringList{"Discora.png", "Discora.svg"} << true << "@/Discora.png";
    QTest::newRow("svg before xpm") << QStringList{"Discora.xpm", "Discora.svg"} << true << "@/Discora.svg";
    // Letter case is ignored when matching, but the result keeps the file's own spelling.
    QTest::newRow("ico in other case") << QStringList{"DISCORA.ICO"} << false << "@/DISCORA.ICO";
    // The program is called Discora, so Glimpo.png is passed over and the theme's icon name is
    // returned.
    QTest::newRow("other base name is not taken") << QStringList{"Glimpo.png"} << true << "discora";
    QTest::newRow("theme icon") << QStringList{} << true << "discora";
    QTest::newRow("generic") << QStringList{} << false << platform::GenericProgramIcon;
}

void TestDesktopLauncher::icon()
{
    QFETCH(QStringList, beside);
    QFETCH(bool, themeHasIt);
    QFETCH(QString, expected);
    QTemporaryDir tmp;
    const QString menu = tmp.filePath("menu");
    QVERIFY(QDir().mkpath(menu));
    // Each temporary QFile closes at the end of its statement and leaves an empty file, so names
    // alone decide the choice.
    for (const QString &name : beside)
        QVERIFY(QFile(menu + u'/' + name).open(QIODevice::WriteOnly));
    const QString data = tmp.filePath("share");
    if (themeHasIt) {
        QVERIFY(QDir().mkpath(data + "/icons/hicolor/64x64/apps"));
        QVERIFY(QFile(data + "/icons/hicolor/64x64/apps/discora.png").open(QIODevice::WriteOnly));
    }
    // Both variables must be set before launcherIcon is called, so that icons installed on this
    // machine cannot answer. The data home points to a folder that is never made.
    qputenv("XDG_DATA_HOME", QFile::encodeName(tmp.filePath("nothing")));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(data));
    expected.replace(u'@', menu);
    QCOMPARE(platform::launcherIcon(menu + "/Discora", "discora"), expected);
}

// What desktops make of the written file: desktop-file-validate's verdict, and GLib's
// own loader (gio launch) starting the program, whose folder names are awkward.
void TestDesktopLauncher::desktopsLoadIt_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain") << "Menu";
    QTest::newRow("percent sign") << "50% off %u";
    QTest::newRow("quotes, dollar, backtick") << "say \"hi\" $HOME `x`";
    QTest::newRow("backslash and blanks") << " a\\b ";
    QTest::newRow("accented") << "Été für";
}

void TestDesktopLauncher::desktopsLoadIt()
{
    QFETCH(QString, folder);
    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validate.isEmpty())
        QSKIP("desktop-file-validate is not installed (package desktop-file-utils)");
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(folder);
    QVERIFY(QDir().mkpath(dir));
    const QString ran = tmp.filePath(QStringLiteral("ran"));
    QFile program(dir + QStringLiteral("/Discora"));
    QVERIFY(program.open(QIODevice::WriteOnly));
    // The program reports its working folder, a bar and its arguments. It writes to a file outside
    // the awkward folder, so the result is found whatever that folder is called.
    program.write("#!/bin/sh\nprintf '%s' \"$PWD|$*\" > '" + QFile::encodeName(ran) + "'\n");
    program.close();
    QVERIFY(program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString file = tmp.filePath(QStringLiteral("menu.desktop"));
    // The folder name goes into Name, Exec, Path and an own key at once, so each of their escapes
    // has to cope with it.
    QVERIFY(platform::writeDesktopLauncher({folder, dir + QStringLiteral("/Discora"), dir + u'/', {}, {},
                                            {{"X-Discora-Installed-Folder", dir + u'/'}}},
                                           file));

    QProcess check;
    check.start(validate, {file});
    QVERIFY(check.waitForFinished(10000));
    QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());

    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        QSKIP("gio is not installed: GLib's loader was not tried");
    QProcess launch;
    launch.start(gio, {QStringLiteral("launch"), file});
    QVERIFY(launch.waitForFinished(10000));
    QVERIFY2(launch.exitCode() == 0, launch.readAllStandardError().constData());
    // The program may still be running when gio has ended, so the wait is for its output. A new
    // QFileInfo in each try avoids a remembered size.
    QTRY_VERIFY(QFileInfo(ran).size() > 0);
    QFile out(ran);
    QVERIFY(out.open(QIODevice::ReadOnly));
    // Links are resolved because the temporary path may run through one. Nothing may follow the
    // bar: the launcher has no arguments, so none may reach the program.
    QCOMPARE(QString::fromUtf8(out.readAll()), QDir(dir).canonicalPath() + u'|');
}

void TestDesktopLauncher::ownLaunchers()
{
    QTemporaryDir tmp;
    const QString mine = tmp.filePath(QStringLiteral("mine.desktop"));
    QVERIFY(platform::writeDesktopLauncher({"Menu", "/a/Discora", {}, {}, {}, {{"X-Own", "/a b/"}}}, mine));
    // The stored value has to match whole: /a is a mere beginning of /a b/ and is turned down
    // below, as are a key that is absent and a file that does not exist.
    QVERIFY(platform::launcherCarries(mine, QStringLiteral("X-Own"), QStringLiteral("/a b/")));
    QVERIFY(!platform::launcherCarries(mine, QStringLiteral("X-Own"), QStringLiteral("/a")));
    QVERIFY(!platform::launcherCarries(mine, QStringLiteral("X-Other"), QStringLiteral("/a b/")));
    // A link to our own launcher is not ours: replacing it would write through it.
    const QString link = tmp.filePath(QStringLiteral("link.desktop"));
    QVERIFY(QFile::link(mine, link));
    QVERIFY(!platform::launcherCarries(link, QStringLiteral("X-Own"), QStringLiteral("/a b/")));
    QVERIFY(!platform::launcherCarries(tmp.filePath(QStringLiteral("none.desktop")), QStringLiteral("X-Own"),
                                       QStringLiteral("/a b/")));
}

QTEST_GUILESS_MAIN(TestDesktopLauncher)
#include "tst_desktoplauncher.moc"
