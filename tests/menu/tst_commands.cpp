/*
 * Checks how the text of a menu item is taken apart and carried out: splitting command lines,
 * finding titles and start folders, choosing the kind of item, starting it, and silencing or
 * restarting the background sound around the start. Table-driven tests fetch their rows from the
 * slot of the same name ending in _data. Relative paths resolve inside a temporary folder tree
 * that initTestCase builds and makes the current directory. Recorder objects on a test's stack
 * stand in for process starts, desktop opening and message boxes. Two tests go through the real
 * process start instead, one to see it fail and one to see a script run.
 */
#include "menu/Commands.h"
#include "menu/Sound.h"

#include "platform/MessageBox.h"
#include "platform/ProcessStarter.h"
#include "platform/ShellOpen.h"
#include "tests/platform/SoundFixtures.h"
#include "tests/support/CountingSoundDevice.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ProcessRecorder.h"
#include "tests/support/ShellRecorder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using discora::ItemKind;

// Qt Test runs the private slots in declaration order, with initTestCase before and
// cleanupTestCase after them. If a check in initTestCase fails, the tests that depend on its
// folder tree are not run.
class TestCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void unquoteFirst_data();
    void unquoteFirst();
    void fileTitle_data();
    void fileTitle();
    void classify_data();
    void classify();

    void commandFolder_data();
    void commandFolder();
    void commandLinePerKind_data();
    void commandLinePerKind();
    void failedStartShowsCommandLine_data();
    void failedStartShowsCommandLine();
    void startsRealProgramInItsFolder();

    void clickPerKind_data();
    void clickPerKind();
    void linkFailingLaterRestartsSound();

private:
    // Deletes the tree when the test object is destroyed, which is after cleanupTestCase has moved
    // the process out of it.
    QTemporaryDir m_dir;
    // The current directory belongs to the whole process, so the old one is kept here to be put
    // back.
    QString m_previousCurrent;
};

void TestCommands::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_previousCurrent = QDir::currentPath();
    QDir root(m_dir.path());
    // These are all made below the temporary folder, even the one that looks like a Windows path.
    // It gives the tree a real folder named "C:", which the commandFolder rows with drive letters
    // rely on.
    for (const char *folder : {"setup", "tools", "C:/Program Files/Tool", "data"})
        QVERIFY(root.mkpath(QString::fromLatin1(folder)));
    // An ordinary file with a program's name, so that commandFolder can be shown a path that
    // exists but is not a folder.
    QVERIFY(fixtures::writeFile(root.filePath("setup.exe"), "not a folder"));
    QVERIFY(fixtures::writeFile(root.filePath("music.wav"), fixtures::waveBytes(30000)));
    const QByteArray record = QFile::encodeName(root.filePath("record"));
    // The script writes its working folder and then one argument per line. It fills a .part file
    // and renames it at the end, so whoever waits for "record" to appear finds it complete.
    QVERIFY(fixtures::writeFile(root.filePath("setup/rec.sh"),
                                "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" + record +
                                    ".part'\nmv '" + record + ".part' '" + record + "'\n"));
    // The execute bit lets the script be started directly, and the read bit lets the shell named
    // in its first line load it.
    QVERIFY(QFile::setPermissions(root.filePath("setup/rec.sh"), QFile::ReadOwner | QFile::ExeOwner));
    // From here on names such as music.wav and setup\rec.sh are found in the temporary folder.
    QVERIFY(QDir::setCurrent(root.path()));
}

void TestCommands::cleanupTestCase()
{
    QDir::setCurrent(m_previousCurrent);
}

void TestCommands::unquoteFirst_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("first");
    // A quote counts only as the very first character. The result is then the text up to the next
    // quote, without either quote.
    QTest::newRow("quoted program") << R"("C:\Program Files\Tool\tool.exe" -x)" << R"(C:\Program Files\Tool\tool.exe)";
    QTest::newRow("unquoted: the whole line") << R"(tools\run.exe data\list.txt)" << R"(tools\run.exe data\list.txt)";
    // With no closing quote the result is empty rather than the rest of the line; commandFolder
    // turns the same line into ".".
    QTest::newRow("unclosed quote") << R"("tool.exe -x)" << "";
    QTest::newRow("empty quotes") << R"("" -x)" << "";
    QTest::newRow("only the first pair") << R"("a"b"c")" << "a";
    // The blank makes the quote the second character, so the line comes back whole, blank and
    // quotes included.
    QTest::newRow("blank before the quote") << R"( "a" b)" << R"( "a" b)";
    QTest::newRow("empty") << "" << "";
}

void TestCommands::unquoteFirst()
{
    QFETCH(QString, line);
    QFETCH(QString, first);
    QCOMPARE(discora::UnquoteFirst(line), first);
}

// A title is what follows the last backslash, slash or colon, cut at its last dot. For
// C:\dir.x\name the dot lies before the last separator and so cuts nothing.
void TestCommands::fileTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("text item") << R"(TXT:docs\readme.txt)" << "readme";
    // The colon of the prefix is a separator like any other: CMD:setup.exe leaves setup.exe, which
    // leaves setup.
    QTest::newRow("command item") << "CMD:setup.exe" << "setup";
    QTest::newRow("last dot only") << "archive.tar.gz" << "archive.tar";
    QTest::newRow("dot in a folder") << R"(C:\dir.x\name)" << "name";
    QTest::newRow("slash separates") << "docs/manual.pdf" << "manual";
    QTest::newRow("colon separates") << "a:b.c" << "b";
    QTest::newRow("no extension") << "noext" << "noext";
    // The leading dot is also the last one, so everything from it on is dropped and the title is
    // empty.
    QTest::newRow("only an extension") << ".hidden" << "";
    QTest::newRow("folder only") << R"(dir\)" << "";
    QTest::newRow("album reference") << "<album2>" << "<album2>";
    QTest::newRow("empty") << "" << "";
}

void TestCommands::fileTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(discora::FileTitle(path), title);
}

void TestCommands::classify_data()
{
    QTest::addColumn<QString>("text");
    // Tells classifyItem whether album references are recognised. The false row gives <album3> to
    // the player, as happens in an album window.
    QTest::addColumn<bool>("albumRefs");
    QTest::addColumn<ItemKind>("kind");
    // Stays -1 for every kind but Album, because 0 is a valid album number.
    QTest::addColumn<int>("album");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("silence");
    QTest::newRow("album") << "<album3>" << true << ItemKind::Album << 3 << "" << true;
    // The last character need not be ">", and the case of the word does not matter: <ALBUM12)
    // still gives 12.
    QTest::newRow("album, any case and closer") << "<ALBUM12)" << true << ItemKind::Album << 12 << "" << true;
    QTest::newRow("album 0") << "<album0>" << true << ItemKind::Album << 0 << "" << true;
    // A dollar sign marks a hexadecimal number, so $10 is 16.
    QTest::newRow("album, hex number") << "<album$10>" << true << ItemKind::Album << 16 << "" << true;
    // A malformed reference is no error. It becomes a Player item whose target is the whole text,
    // as do the next three rows.
    QTest::newRow("album without number") << "<album>" << true << ItemKind::Player << -1 << "<album>" << true;
    QTest::newRow("album without closer") << "<album3" << true << ItemKind::Player << -1 << "<album3" << true;
    QTest::newRow("album negative") << "<album-1>" << true << ItemKind::Player << -1 << "<album-1>" << true;
    QTest::newRow("album not a number") << "<albumx>" << true << ItemKind::Player << -1 << "<albumx>" << true;
    QTest::newRow("album in an album window") << "<album3>" << false << ItemKind::Player << -1 << "<album3>" << true;
    QTest::newRow("text") << R"(TXT:docs\readme.txt)" << true << ItemKind::Text << -1 << R"(docs\readme.txt)" << true;
    QTest::newRow("text, empty path") << "TXT:" << true << ItemKind::Text << -1 << "" << true;
    QTest::newRow("link") << "LNK:http://example.org" << true << ItemKind::ShellLink << -1 << "http://example.org"
                          << true;
    QTest::newRow("command") << "CMD:setup.exe -q" << true << ItemKind::Command << -1 << "setup.exe -q" << true;
    // The one row that lets the sound play on; CMM differs from CMD in this and in its kind, while
    // the target is cut the same way.
    QTest::newRow("command with music") << "CMM:Glimpo a.jpg" << true << ItemKind::CommandWithMusic << -1
                                        << "Glimpo a.jpg" << false;
    QTest::newRow("prefixes are case-sensitive") << "lnk:readme.htm" << true << ItemKind::Player << -1
                                                 << "lnk:readme.htm" << true;
    // Prefixes must be in capitals. In lower case the text is a Player item, and a player start
    // does need silence.
    QTest::newRow("lower-case cmm needs silence") << "cmm:x" << true << ItemKind::Player << -1 << "cmm:x" << true;
    QTest::newRow("plain file") << R"(pics\a.jpg)" << true << ItemKind::Player << -1 << R"(pics\a.jpg)" << true;
}

// Runs one text through classifyItem and the smaller helpers, so that they cannot drift apart in
// what they call an album, a text or a silent start.
void TestCommands::classify()
{
    QFETCH(QString, text);
    QFETCH(bool, albumRefs);
    QFETCH(ItemKind, kind);
    QFETCH(int, album);
    QFETCH(QString, target);
    QFETCH(bool, silence);
    const discora::ItemAction action = discora::classifyItem(text, albumRefs);
    QCOMPARE(action.kind, kind);
    QCOMPARE(action.album, album);
    QCOMPARE(action.target, target);
    QCOMPARE(discora::NeedsSilence(text), silence);
    int n = -1;
    // IsAlbumRef is not told about albumRefs and accepts <album3> anyway, so the comparison would
    // fail for the album window row.
    if (albumRefs)
        QCOMPARE(discora::IsAlbumRef(text, n), kind == ItemKind::Album);
    QString textPath;
    QCOMPARE(discora::IsTextItem(text, textPath), kind == ItemKind::Text);
    if (kind == ItemKind::Text)
        QCOMPARE(textPath, target);
}

void TestCommands::commandFolder_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("folder");
    // The folder keeps its closing separator, and the line's backslashes are kept although the
    // folder is looked up on disk.
    QTest::newRow("quoted program in an existing folder")
        << R"("C:\Program Files\Tool\tool.exe" -x)" << R"(C:\Program Files\Tool\)";
    QTest::newRow("quoted program, folder missing") << R"("D:\Program Files\Tool\tool.exe" -x)" << ".";
    QTest::newRow("bare program") << "tool.exe -x" << ".";
    QTest::newRow("unclosed quote") << R"("tool.exe -x)" << ".";
    QTest::newRow("sub-folder") << R"(setup\setup.exe)" << R"(setup\)";
    QTest::newRow("sub-folder with slash") << "tools/run.exe" << "tools/";
    // An unquoted line is taken whole, arguments included. The last separator here is the one in
    // data\list.txt, which gives "tools\run.exe data\"; no such folder exists, so the result is
    // "." although tools does exist.
    QTest::newRow("unquoted line with a folder argument") << R"(tools\run.exe data\list.txt)" << ".";
    QTest::newRow("missing sub-folder") << R"(missing\run.exe)" << ".";
    // The cut comes right after the colon, and "C:" passes as a folder because initTestCase
    // created one of that name.
    QTest::newRow("colon ends the folder") << "C:tool.exe" << "C:";
    QTest::newRow("a file is no folder") << R"(setup.exe\x)" << ".";
    // The @ is a placeholder for the temporary folder, filled in by commandFolder() on both sides
    // of the comparison.
    QTest::newRow("absolute") << "@/setup/rec.sh" << "@/setup/";
    QTest::newRow("empty") << "" << ".";
}

void TestCommands::commandFolder()
{
    QFETCH(QString, line);
    QFETCH(QString, folder);
    line.replace(u'@', m_dir.path());
    folder.replace(u'@', m_dir.path());
    QCOMPARE(discora::commandFolder(line), folder);
}

void TestCommands::commandLinePerKind_data()
{
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shell");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("folder");
    // Program and file are quoted separately, so the blank in "photo 1.jpg" does not split the
    // name into two arguments.
    QTest::newRow("plain file to the player")
        << "Glimpo" << R"(pics\photo 1.jpg)" << false << R"("Glimpo" "pics\photo 1.jpg")" << ".";
    // "<Error>" is what readMainConfig delivers when the Player key is missing. It is used like
    // any program name, and the failure shows only at the start.
    QTest::newRow("player never configured") << "<Error>" << "a.jpg" << false << R"("<Error>" "a.jpg")" << ".";
    QTest::newRow("lower-case link goes to the player")
        << "Glimpo" << "lnk:readme.htm" << false << R"("Glimpo" "lnk:readme.htm")" << ".";
    QTest::newRow("album reference goes to the player")
        << "Glimpo" << "<album>" << false << R"("Glimpo" "<album>")" << ".";
    // The folder column is not compared for links; the test checks the URL instead.
    QTest::newRow("link") << "Glimpo" << R"(LNK:docs\index.htm)" << true << R"(docs\index.htm)" << ".";
    QTest::newRow("command in its folder") << "Glimpo" << R"(CMD:setup\setup.exe)" << false << R"(setup\setup.exe)"
                                           << R"(setup\)";
    QTest::newRow("command with music")
        << "Glimpo" << R"(CMM:"C:\Program Files\Tool\tool.exe" -x)" << false
        << R"("C:\Program Files\Tool\tool.exe" -x)" << R"(C:\Program Files\Tool\)";
    QTest::newRow("command, folder argument") << "Glimpo" << R"(CMD:tools\run.exe data\list.txt)" << false
                                              << R"(tools\run.exe data\list.txt)" << ".";
    QTest::newRow("command, unclosed quote") << "Glimpo" << R"(CMD:"tool.exe -x)" << false << R"("tool.exe -x)"
                                             << ".";
    // An empty command line still reaches the starter. The recorder accepts it, while the real
    // start fails, as the next table shows.
    QTest::newRow("command, nothing after") << "Glimpo" << "CMD:" << false << "" << ".";
}

void TestCommands::commandLinePerKind()
{
    QFETCH(QString, player);
    QFETCH(QString, text);
    QFETCH(bool, shell);
    QFETCH(QString, target);
    QFETCH(QString, folder);
    // The recorders must exist before RunCommand is called, since they catch what it would
    // otherwise really start, open or show.
    platform::ProcessRecorder starter;
    platform::ShellRecorder opener;
    platform::MessageRecorder boxes;
    QVERIFY(discora::RunCommand(player, text));
    QVERIFY(boxes.shown.isEmpty());
    if (shell) {
        QVERIFY(starter.started.isEmpty());
        // The expected URL is built by the same platform function, so this checks the target and
        // the folder it is resolved against, not the form of the URL.
        QCOMPARE(opener.opened, QList<QUrl>{platform::shellOpenUrl(target, QDir::currentPath())});
    } else {
        QVERIFY(opener.opened.isEmpty());
        QCOMPARE(starter.started.size(), 1);
        QCOMPARE(starter.started[0].commandLine, target);
        QCOMPARE(starter.started[0].workingFolder, folder);
    }
}

void TestCommands::failedStartShowsCommandLine_data()
{
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // The heading and its two carriage returns stay even when there is no command line to put
    // after them.
    QTest::newRow("nothing after CMD:") << "Glimpo" << "CMD:" << "Error executing the command:\r\r";
    QTest::newRow("player never configured")
        << "<Error>" << "a.jpg" << "Error executing the command:\r\r\"<Error>\" \"a.jpg\"";
    QTest::newRow("missing program") << "Glimpo" << "CMM:nosuch.exe -x" << "Error executing the command:\r\rnosuch.exe -x";
    QTest::newRow("unclosed quote") << "Glimpo" << R"(CMD:"nosuch\tool.exe -x)"
                                    << "Error executing the command:\r\r\"nosuch\\tool.exe -x";
}

// No process recorder is set up, so these starts really fail. The box must show the command line
// exactly as it was passed on, with the CMD: or CMM: prefix gone and the quotes kept.
void TestCommands::failedStartShowsCommandLine()
{
    QFETCH(QString, player);
    QFETCH(QString, text);
    QFETCH(QString, message);
    platform::MessageRecorder boxes;
    QVERIFY(!discora::RunCommand(player, text));
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].text, message);
    QCOMPARE(boxes.shown[0].caption, QString("Error"));
    QCOMPARE(boxes.shown[0].icon, platform::MsgIcon::Error);
}

void TestCommands::startsRealProgramInItsFolder()
{
    const QString record = m_dir.filePath("record");
    // A record left by an earlier run would satisfy the wait below at once and hide a start that
    // did nothing.
    QFile::remove(record);
    platform::MessageRecorder boxes;
    QVERIFY(discora::RunCommand("Glimpo", R"(CMD:setup\rec.sh "photo 1.jpg" -back)"));
    // RunCommand returns without waiting for the program to end, so the file is polled for until
    // it appears or the time limit of QTRY_VERIFY runs out.
    QTRY_VERIFY(QFile::exists(record));
    QFile f(record);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The script must run in setup, not in the current directory, and get "photo 1.jpg" as one
    // argument without its quotes.
    QCOMPARE(QString::fromUtf8(f.readAll()), m_dir.filePath("setup") + "\nphoto 1.jpg\n-back\n");
    QVERIFY(boxes.shown.isEmpty());
}

// Read the last two columns together: playing with 0 opens means the sound ran on, playing with 1
// open means it was stopped and started again, and not playing means the started program has
// silence.
void TestCommands::clickPerKind_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("mainWindow");
    QTest::addColumn<bool>("startSucceeds");
    QTest::addColumn<QString>("shown");     // what the window was asked to show
    QTest::addColumn<int>("starts");        // programs started
    QTest::addColumn<int>("opens");         // documents handed to the desktop
    QTest::addColumn<bool>("boxShown");
    QTest::addColumn<bool>("playing");      // the sound afterwards
    QTest::addColumn<int>("soundOpens");    // sound opened since the click
    QTest::newRow("album") << "<album2>" << true << true << "album 2" << 0 << 0 << false << true << 0;
    // Without an album handler the same text goes to the player, which counts as a program start
    // and silences the sound.
    QTest::newRow("album ref in an album window") << "<album2>" << false << true << "" << 1 << 0 << false << false << 0;
    QTest::newRow("text") << R"(TXT:docs\readme.txt)" << true << true << R"(text docs\readme.txt readme)" << 0 << 0
                          << false << true << 0;
    QTest::newRow("link") << "LNK:readme.htm" << true << true << "" << 0 << 1 << false << false << 0;
    // Nothing to open it with (xdg-open missing): a failed start, told by a box.
    QTest::newRow("link nothing opens") << "LNK:readme.htm" << true << false << "" << 0 << 1 << true << true << 1;
    QTest::newRow("command") << "CMD:tool -x" << true << true << "" << 1 << 0 << false << false << 0;
    // The sound is silenced for the start, the start fails, and the sound is opened anew, hence
    // one open.
    QTest::newRow("command fails") << "CMD:tool -x" << true << false << "" << 1 << 0 << true << true << 1;
    QTest::newRow("command with music") << "CMM:tool -x" << true << true << "" << 1 << 0 << false << true << 0;
    // CMM never silenced the sound, so after the failure it is still playing and nothing is
    // reopened.
    QTest::newRow("command with music fails") << "CMM:tool -x" << false << false << "" << 1 << 0 << true << true << 0;
    QTest::newRow("player") << "a.jpg" << true << true << "" << 1 << 0 << false << false << 0;
    QTest::newRow("player fails") << "a.jpg" << false << false << "" << 1 << 0 << true << true << 1;
}

void TestCommands::clickPerKind()
{
    QFETCH(QString, text);
    QFETCH(bool, mainWindow);
    QFETCH(bool, startSucceeds);
    QFETCH(QString, shown);
    QFETCH(int, starts);
    QFETCH(int, opens);
    QFETCH(bool, boxShown);
    QFETCH(bool, playing);
    QFETCH(int, soundOpens);

    // Declared ahead of the player and the sound, so it is destroyed after both of them.
    fixtures::CountingSoundDevice device;
    platform::SoundDeviceOverride useDevice(device);
    QObject window;
    discora::SoundPlayer player;
    discora::BackgroundSound sound(player, &window);
    sound.setSoundFile("music.wav");
    sound.activate(true);
    QVERIFY(player.playing());
    // Activating the sound has already opened it; from zero, the counter shows only what the click
    // causes.
    device.opens = 0;

    platform::ProcessRecorder starter;
    starter.defaultResult = startSucceeds;
    platform::ShellRecorder opener;
    opener.result = startSucceeds;
    platform::MessageRecorder boxes;
    QString asked;
    discora::ItemClickHandlers handlers;
    // Leaving this handler unset is what makes the click behave as in an album window.
    if (mainWindow)
        handlers.showAlbum = [&](int n) { asked = QStringLiteral("album %1").arg(n); };
    handlers.showText = [&](const QString &path, const QString &title) { asked = "text " + path + u' ' + title; };
    // These two handlers do the window's part, so itemClick alone decides when the sound stops and
    // when it returns.
    handlers.appActivate = [&] { sound.activate(true); };
    handlers.stopSound = [&] { sound.silence(); };

    discora::itemClick("Glimpo", text, handlers);
    QCOMPARE(asked, shown);
    QCOMPARE(starter.started.size(), starts);
    QCOMPARE(opener.opened.size(), opens);
    QCOMPARE(boxes.shown.size(), boxShown ? 1 : 0);
    QCOMPARE(player.playing(), playing);
    QCOMPARE(device.opens, soundOpens);
    // Late notifications of the play a click closed must not silence its successor.
    QTest::qWait(100);
    QCOMPARE(player.playing(), playing);
}

// The desktop's opener took the document and ends later with a failure status (no
// program for its type): the box names the file in the desktop's stead, and the sound
// comes back as after any failed start.
void TestCommands::linkFailingLaterRestartsSound()
{
    fixtures::CountingSoundDevice device;
    platform::SoundDeviceOverride useDevice(device);
    QObject window;
    discora::SoundPlayer player;
    discora::BackgroundSound sound(player, &window);
    sound.setSoundFile("music.wav");
    sound.activate(true);
    // Left at its default result the recorder accepts the document, so the click itself counts as
    // a success: no box, and silence.
    platform::ShellRecorder opener;
    platform::MessageRecorder boxes;
    discora::ItemClickHandlers handlers;
    handlers.appActivate = [&] { sound.activate(true); };
    handlers.stopSound = [&] { sound.silence(); };

    discora::itemClick("Glimpo", R"(LNK:docs\manual.pdf)", handlers);
    QVERIFY(boxes.shown.isEmpty());
    QVERIFY(!player.playing());
    QVERIFY(opener.failedLater);
    // Calling the callback by hand plays the opener ending with a failure, long after itemClick
    // has returned.
    opener.failedLater();
    QCOMPARE(boxes.shown.size(), 1);
    // The box names the absolute path with forward slashes. No docs folder exists in the tree, so
    // the name is resolved without the file having to be there.
    QCOMPARE(boxes.shown[0].text,
             QString("No program is set up to open \"" + QDir::current().absoluteFilePath("docs/manual.pdf") + "\"."));
    QCOMPARE(boxes.shown[0].caption, QString("Error"));
    QCOMPARE(boxes.shown[0].icon, platform::MsgIcon::Error);
    QVERIFY(player.playing());
}

// Creates an application object without a GUI, which is enough for the event handling behind
// QTRY_VERIFY and qWait.
QTEST_GUILESS_MAIN(TestCommands)
#include "tst_commands.moc"
