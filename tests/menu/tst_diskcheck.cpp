/*
 * Runs the disk checker over small disks and compares its findings, word for word, with the
 * expected text. Most tests build a throwaway disk in a temporary folder, write the two INI files
 * and any files they name, then call checkDisk and turn the report into lines. Table-driven tests
 * take their cases from the _data slot of the same name, which Qt Test runs first. Two tests also
 * start the built program with --check, to cover its output, its exit status and its running
 * without a display. Line numbers and the order of findings are part of what is compared, so a
 * change to an INI text usually means changing its expected lines too.
 */
#include "menu/DiskCheck.h"
#include "tests/platform/SoundFixtures.h"
#include "tests/support/FifoTrap.h"
#include "menu/ShowText.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using namespace discora;

namespace {
// A small disk in a temporary folder: its files, written as given.
class Disk
{
public:
    // The file is opened without the Text flag, so the bytes reach the disk unchanged and rows can
    // choose between CRLF and LF endings. Missing parent folders are created first, since QFile
    // does not make them. The file is closed when f goes out of scope, before the checker looks at
    // it.
    void write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    // The format is forced to BMP because QImage::save would otherwise go by the suffix, and names
    // such as "notes.txt" have no picture format. Some rows use this just to make a file exist, so
    // the content need not match the name.
    void picture(const QString &name)
    {
        QImage img(4, 4, QImage::Format_RGB888);
        img.fill(Qt::red);
        QDir().mkpath(QFileInfo(m_dir.filePath(name)).path());
        img.save(m_dir.filePath(name), "BMP");
    }
    QString path() const { return m_dir.path(); }

private:
    // Deletes the folder and its files when the Disk is destroyed, so a Disk has to outlive every
    // check made on it.
    QTemporaryDir m_dir;
};

// Keeps the report's own order, so comparing with a list also tests the order of the findings.
QStringList lines(const DiskReport &r)
{
    QStringList out;
    for (const Finding &f : r.findings)
        out << f.text();
    return out;
}
}

class TestDiskCheck : public QObject
{
    Q_OBJECT
private slots:
    void sampleDiskIsClean();
    void brokenDisks_data();
    void brokenDisks();
    void soundsAsThePlayerTakesThem_data();
    void soundsAsThePlayerTakesThem();
    void nearest_data();
    void nearest();
    void theRealProgram();
    void oddFilesAreToldWithoutWaiting();
};

void TestDiskCheck::sampleDiskIsClean()
{
    // The assembled sample disk: the programs beside the sample's files.
    const QString disk = QStringLiteral(SUITE_BIN_DIR "/../disk");
    const DiskReport r = checkDisk(disk);
    // The findings are joined into the failure message, so a failing run shows what the checker
    // disliked and not just that the list was not empty.
    QVERIFY2(r.findings.isEmpty(), qPrintable(lines(r).join(u'\n')));
    QCOMPARE(r.filesRead, QStringList({"Discora.ini", "Tarvik.ini"}));
    QCOMPARE(r.albums, 2);
    QCOMPARE(r.summary(), QStringLiteral("0 errors, 0 warnings (Discora.ini with 2 albums, Tarvik.ini)"));
}

// In the expected lists the menu file's findings stand in the order of their lines, counted from 1
// with section headers included. A row with an empty installer text gets no Tarvik.ini at all, and
// its expected list shows that this alone is no finding.
void TestDiskCheck::brokenDisks_data()
{
    QTest::addColumn<QByteArray>("menu");
    QTest::addColumn<QByteArray>("installer");
    QTest::addColumn<QStringList>("pictures"); // good pictures to put on the disk
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("a typing slip in a key, an album's bold key, a key of [general] in an album")
        << QByteArray("[general]\r\nItmes font size=20\r\n[files]\r\nAdditional=\r\nItem1=<album1>\r\n"
                      "[album1]\r\nTitle font bold=0\r\nBackground sound=x.wav\r\n[album1_captions]\r\nItem1=Empty\r\n")
        << QByteArray() << QStringList()
        << QStringList{
               "Discora.ini:2: warning: unknown key \"Itmes font size\": no program reads it here (did you mean \"Items font size\"?)",
               "Discora.ini:7: warning: unknown key \"Title font bold\": no program reads it here (did you mean \"Title font bool\"?)",
               "Discora.ini:8: warning: \"Background sound\" is read in [general] only, not in an album",
               "Discora.ini:10: warning: caption of item 1 without an item: it is shown but does nothing"};

    // "notes.txt" is put on the disk so that item 1 of the album has its file and only misplaced
    // keys are left to report. The pictures back.bmp and b.bmp do not exist, yet draw no "not
    // found", as their keys stand where they are not read.
    QTest::newRow("keys under another section of their page")
        << QByteArray("[general]\nBackground image=back.bmp\nItem1=x\n[files]\nAdditional=\nItem1=<album2>\n"
                      "[album2]\nPlayer=p\nTitle=Second\n[album2_files]\nBackground image=b.bmp\nItem1=TXT:notes.txt\n")
        << QByteArray() << QStringList{"notes.txt"}
        << QStringList{
               "Discora.ini:2: warning: \"Background image\" is not read in [general]: it belongs in [images]",
               "Discora.ini:3: warning: \"Item1\" is not read in [general]: it belongs in [files], [captions] or [images]",
               "Discora.ini:8: warning: \"Player\" is not read in [album2]: it belongs in [album2_files]",
               "Discora.ini:9: warning: \"Title\" is not read in [album2]: it belongs in [album2_captions]",
               "Discora.ini:11: warning: \"Background image\" is not read in [album2_files]: it belongs in [album2_images]"};

    // Each kind of reference is reduced to the file it needs: the CMD: entry loses its quotes and
    // the "-x", and an item without a prefix counts as a file for the player. The web address in
    // item 4 is not looked for on the disk; its one finding is the missing caption.
    QTest::newRow("files that are not there, in every kind")
        << QByteArray("[general]\nNumber of items=5\nItems font file=fonts\\Nice.ttf\nBackground sound=music.wav\n"
                      "[files]\nPlayer=no-viewer\nAdditional=\nItem1=TXT:docs\\readme.txt\nItem2=CMD:\"no-tool.exe\" -x\n"
                      "Item3=LNK:docs\\page.html\nItem4=LNK:https://example.org/\nItem5=pictures\\photo.jpg\n"
                      "[images]\nBackground image=back.bmp\n")
        << QByteArray() << QStringList()
        << QStringList{
               "Discora.ini:3: error: font file \"fonts\\Nice.ttf\" not found",
               "Discora.ini:4: error: sound \"music.wav\" not found",
               "Discora.ini:6: error: player \"no-viewer\" not found",
               "Discora.ini:8: error: text file \"docs\\readme.txt\" not found",
               "Discora.ini:9: error: program \"no-tool.exe\" not found",
               "Discora.ini:10: error: document \"docs\\page.html\" not found",
               "Discora.ini:11: warning: item 4 has no caption and \"LNK:https://example.org/\" gives none: it cannot be seen",
               "Discora.ini:12: error: file for the player \"pictures\\photo.jpg\" not found",
               "Discora.ini:14: error: background picture \"back.bmp\" not found"};

    // Neither tune.mp3 nor title.gif exists, but each gets the finding about its type alone, not a
    // second one about being missing. The background picture is found despite its backslash and
    // other letter case, so it is a warning and not an error.
    QTest::newRow("names in another letter case, types the programs cannot use")
        << QByteArray("[general]\nBackground sound=tune.mp3\n[files]\nAdditional=\nItem1=\n[images]\n"
                      "Background image=Images\\BACK.bmp\nTitle image=title.gif\n")
        << QByteArray() << QStringList{"images/back.bmp"}
        << QStringList{
               "Discora.ini:2: error: sound \"tune.mp3\": type not supported (WAV, MID and RMI only)",
               "Discora.ini:7: warning: \"Images\\BACK.bmp\" matches \"images/back.bmp\" only when letter case is ignored: "
               "it works here, but a case-sensitive copy elsewhere may not find it",
               "Discora.ini:8: error: title picture \"title.gif\": picture type not supported (BMP and JPEG only)"};

    QTest::newRow("albums without sections and sections without albums")
        << QByteArray("[files]\nAdditional=<album3>\nItem1=\n[album2]\nNumber of items=1\n[album2_files]\nItem1=\n"
                      "[album2_captions]\nItem1=Only words\n[album01]\n")
        << QByteArray() << QStringList()
        << QStringList{
               "Discora.ini:2: error: \"<album3>\" opens album 3, which has no sections: it shows one empty item",
               "Discora.ini:4: warning: album 2 is never opened: no item refers to <album2>",
               "Discora.ini:10: warning: unknown section [album01]: no program reads it (did you mean [album1]?)"};

    QTest::newRow("values that are not what the key takes, repeats, counts")
        << QByteArray("[general]\nItems font color=FF8000\nUse bullets=yes\nItems outline width=7\nNumber of items=2\n"
                      "Items font color=#FF8000\n[files]\nAdditional=\nItem1=\nItem2=\nItem5=\n[captions]\nItem3=Three\n")
        << QByteArray() << QStringList()
        << QStringList{
               "Discora.ini:2: error: \"FF8000\" is not a colour (#RRGGBB): the default is used",
               "Discora.ini:3: error: \"yes\" is not a truth value (0 or 1): the default is used",
               "Discora.ini:4: warning: 7 is out of range 1..3: 3 is used",
               "Discora.ini:6: warning: \"Items font color\" repeats line 2; the value there is used and this one is ignored",
               "Discora.ini:11: warning: \"Item5\" is beyond \"Number of items\" (2): not shown",
               "Discora.ini:13: warning: \"Item3\" is beyond \"Number of items\" (2): not shown"};

    QTest::newRow("no Additional key, too many items, a picture that does not decode")
        << QByteArray("[general]\nNumber of items=500\n[files]\nItem1=\n[images]\nBackground image=bad.jpg\n")
        << QByteArray() << QStringList()
        << QStringList{
               "Discora.ini:2: warning: 500 is out of range 1..128: 128 is used",
               "Discora.ini:2: warning: \"Number of items\" is 128 but items are given only up to 1: the rest are empty rows",
               "Discora.ini:3: error: no \"Additional\" key: the menu shows an item \"<Error>\"; write \"Additional=\" for none",
               "Discora.ini:6: error: background picture \"bad.jpg\" cannot be decoded"};

    // With a count of 2, File1 and File2 are wanted: File2 is missing and File4 is never reached.
    // ChangeCD3 is judged by whether a File3 exists, and the misspelt "Fiel1" is matched to a
    // numbered key.
    QTest::newRow("the installer's file count and disk changes")
        << QByteArray("[files]\nAdditional=\nItem1=\n")
        << QByteArray("[general]\r\nTitle=Disk\r\nMenu Folder=.\r\nFile Count=2\r\nFile1=extra\\*.*\r\n"
                      "ChangeCD3=1\r\nFile4=more.txt\r\nFiel1=x\r\n")
        << QStringList()
        << QStringList{
               "Tarvik.ini:4: error: \"File Count\" is 2 but there is no \"File2\": its copy fails",
               "Tarvik.ini:5: error: source \"extra\\*.*\" not found",
               "Tarvik.ini:6: error: \"ChangeCD3\" asks for a disk change but there is no \"File3\"",
               "Tarvik.ini:7: warning: \"File4\" is beyond \"File Count\" (2): not copied",
               "Tarvik.ini:8: warning: unknown key \"Fiel1\": no program reads it here (did you mean \"File1\"?)"};

    // A count far beyond the keys is not walked; a pattern is one whatever "*.*" it holds.
    QTest::newRow("the installer's huge file count and patterns")
        << QByteArray("[files]\nAdditional=\nItem1=\n")
        << QByteArray("[general]\nTitle=Disk\nMenu Folder=.\nFile Count=2147483647\nFile1=pics\\*.jpg\n"
                      "File2=pics\\*.*.jpg\nFile3=none\\*.jpg\n")
        << QStringList{"pics/a.jpg"}
        << QStringList{
               "Tarvik.ini:4: error: \"File Count\" is 2147483647 but there is no \"File4\": its copy fails",
               "Tarvik.ini:6: error: source \"pics\\*.*.jpg\" matches no file in its folder",
               "Tarvik.ini:7: error: source \"none\\*.jpg\" not found"};
}

// The check runs on "." from inside the disk, so findings begin with the bare file name and the
// expected texts need not contain the temporary folder's path.
void TestDiskCheck::brokenDisks()
{
    QFETCH(QByteArray, menu);
    QFETCH(QByteArray, installer);
    QFETCH(QStringList, pictures);
    QFETCH(QStringList, expected);
    Disk disk;
    disk.write("Discora.ini", menu);
    if (!installer.isEmpty())
        disk.write("Tarvik.ini", installer);
    for (const QString &p : pictures)
        disk.picture(p);
    // Every row's disk gets this file, though only one row names it; a file that nothing refers to
    // causes no finding. It begins like a JPEG, but no picture follows. The length 26 takes in the
    // literal's closing null.
    disk.write("bad.jpg", QByteArray("\xFF\xD8\xFF\xE0 not really a picture", 26));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(disk.path());
    const DiskReport r = checkDisk(QStringLiteral("."));
    // Goes back before the comparisons, because a failing QCOMPARE returns at once and would leave
    // the process in a folder that Disk is about to delete.
    QDir::setCurrent(previous);
    QCOMPARE(lines(r), expected);
    QCOMPARE(QDir::currentPath(), previous);
}

// The checker calls a sound bad exactly when the player would refuse it.
void TestDiskCheck::soundsAsThePlayerTakesThem_data()
{
    // The rows pair a file name with content that may not fit it. The suffix decides whether the
    // type is accepted at all, in any letter case as "Loop.WAV" shows, and the bytes then decide
    // whether the file is good. Plain MIDI and the RMI form are accepted under either of their two
    // suffixes.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    const QByteArray midi = fixtures::midiBytes(500);
    QTest::newRow("wave") << "Loop.WAV" << fixtures::waveBytes(100) << QStringList();
    QTest::newRow("MIDI") << "tune.mid" << midi << QStringList();
    QTest::newRow("RMI") << "tune.rmi" << fixtures::riffMidiBytes(midi) << QStringList();
    QTest::newRow("RMI holding a plain MIDI file") << "tune.rmi" << midi << QStringList();
    QTest::newRow("MIDI in an RMI form") << "tune.mid" << fixtures::riffMidiBytes(midi) << QStringList();
    QTest::newRow("MIDI cut short") << "tune.mid" << midi.left(midi.size() - 4)
                                   << QStringList{"Discora.ini:2: error: sound \"tune.mid\" is not a MID file"};
    // The length is given because the text holds null bytes: 4 for "RIFF", 4 nulls and 8 for "AVI
    // junk" make 16. Without it the QByteArray would end after "RIFF".
    QTest::newRow("wave that is not one") << "loop.wav" << QByteArray("RIFF\0\0\0\0AVI junk", 16)
                                          << QStringList{"Discora.ini:2: error: sound \"loop.wav\" is not a WAV file"};
    // The bytes are a good wave, so the refusal can only come from the suffix.
    QTest::newRow("another type") << "loop.ogg" << fixtures::waveBytes(100)
                                  << QStringList{"Discora.ini:2: error: sound \"loop.ogg\": type not supported (WAV, MID and RMI only)"};
}

void TestDiskCheck::soundsAsThePlayerTakesThem()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    Disk disk;
    disk.write("Discora.ini", "[general]\nBackground sound=" + name.toUtf8() + "\n[files]\nAdditional=\nItem1=\n");
    disk.write(name, bytes);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(disk.path());
    const DiskReport r = checkDisk(QStringLiteral("."));
    QDir::setCurrent(previous);
    QCOMPARE(lines(r), expected);
}

// An empty expected name means that no suggestion is made. That holds both for a name too far from
// every candidate and for one that differs in letter case alone, since "items FONT size" needs no
// correction.
void TestDiskCheck::nearest_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("nearest");
    const QStringList keys{"Items font size", "Title font size", "Use bullets", "Player"};
    QTest::newRow("letters swapped") << "Itmes font size" << "Items font size";
    QTest::newRow("letter case alone is no slip") << "items FONT size" << "";
    QTest::newRow("one letter missing") << "Use bulets" << "Use bullets";
    QTest::newRow("short names allow one") << "Plyer" << "Player";
    QTest::newRow("too far from all") << "Colour of everything" << "";
}

void TestDiskCheck::nearest()
{
    QFETCH(QString, name);
    QFETCH(QString, nearest);
    QCOMPARE(nearestName(name, {"Items font size", "Title font size", "Use bullets", "Player"}), nearest);
}

// Covers the three exit statuses seen here: 1 when errors are found, 0 for a disk without findings
// and 2 for one argument too many.
void TestDiskCheck::theRealProgram()
{
    // A disk with one problem, checked by the real program without a display.
    Disk disk;
    disk.write("Discora.ini", "[general]\nItems font color=red\n[files]\nAdditional=\nItem1=\n");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both variables are taken out so that the result does not depend on the session running the
    // tests: an inherited display or platform plugin could hide that --check needs one.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(SUITE_BIN_DIR "/Discora"), {QStringLiteral("--check"), disk.path()});
    // The same QProcess is used for each run, so every run has to finish before the next start.
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 1);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // The folder is given as a full path this time, so the finding begins with that path and not
    // with the bare file name. The summary line follows, with "1 error" in the singular.
    QCOMPARE(out, disk.path() + "/Discora.ini:2: error: \"red\" is not a colour (#RRGGBB): the default is used\n"
                                "1 error, 0 warnings (Discora.ini with 0 albums)\n");

    // The sample disk: clean, exit status 0.
    p.start(QStringLiteral(SUITE_BIN_DIR "/Discora"), {QStringLiteral("--check"), QStringLiteral(SUITE_BIN_DIR "/../disk")});
    QVERIFY(p.waitForFinished(20000));
    QVERIFY(QString::fromUtf8(p.readAllStandardOutput())
                .endsWith(QStringLiteral("0 errors, 0 warnings (Discora.ini with 2 albums, Tarvik.ini)\n")));
    QCOMPARE(p.exitCode(), 0);

    // Without a folder, the program's own: here one without a menu file.
    p.start(QStringLiteral(SUITE_BIN_DIR "/Discora"), {QStringLiteral("--check")});
    QVERIFY(p.waitForFinished(20000));
    // The finding about a missing menu file has no line number, as there is no line to point at.
    QVERIFY(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("/Discora.ini: error: not found")));
    QCOMPARE(p.exitCode(), 1);

    p.start(QStringLiteral(SUITE_BIN_DIR "/Discora"), {QStringLiteral("--check"), disk.path(), QStringLiteral("more")});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 2);
}

// Named pipes where a disk names files, and a text too large to show: each is an error,
// found without opening it, in the checker and in the real program.
void TestDiskCheck::oddFilesAreToldWithoutWaiting()
{
    Disk disk;
    // "sh" is a player that can be found, and item 2 has a caption, so the one finding left for
    // that item is the pipe in place of photo.jpg.
    disk.write("Discora.ini", "[general]\nNumber of items=3\nItems font file=nice.ttf\nBackground sound=music.mid\n"
                              "[files]\nPlayer=sh\nAdditional=\nItem1=TXT:readme.txt\nItem2=photo.jpg\nItem3=TXT:big.txt\n"
                              "[captions]\nItem2=Photo\n[images]\nBackground image=back.bmp\n");
    // "Menu folder" is written with a small f, unlike in the rows above, and draws no finding:
    // letter case does not matter in keys.
    disk.write("Tarvik.ini", "[general]\nTitle=Odd\nMenu folder=.\nFile Count=1\nFile1=data.bin\n");
    {
        // One byte over the limit is the smallest size that must be refused. The size is set with
        // resize, without writing the content, and the cast to qint64 keeps the product from
        // overflowing an int. The inner block closes the file before the check.
        QFile big(disk.path() + "/big.txt");
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(qint64(kMaxTextFileMegabytes) * 1024 * 1024 + 1));
    }
    // The traps stay alive to the end of the test, since they watch both the direct check and the
    // run of the real program.
    std::vector<std::unique_ptr<fixtures::FifoTrap>> traps;
    for (const char *name : {"nice.ttf", "music.mid", "readme.txt", "photo.jpg", "back.bmp", "data.bin"}) {
        traps.push_back(std::make_unique<fixtures::FifoTrap>(disk.path() + u'/' + QLatin1String(name)));
        QVERIFY(traps.back()->made());
    }
    const QString notAFile = QStringLiteral("is a pipe, a device or a socket, not a file: it would only keep the programs waiting");
    const QStringList expected{
        "Discora.ini:3: error: font file \"nice.ttf\" " + notAFile,
        "Discora.ini:4: error: sound \"music.mid\" " + notAFile,
        "Discora.ini:8: error: text file \"readme.txt\" " + notAFile,
        "Discora.ini:9: error: file for the player \"photo.jpg\" " + notAFile,
        QStringLiteral("Discora.ini:10: error: text file \"big.txt\" is larger than %1 MB: the text window refuses it")
            .arg(kMaxTextFileMegabytes),
        "Discora.ini:14: error: background picture \"back.bmp\" " + notAFile,
        "Tarvik.ini:5: error: source \"data.bin\" " + notAFile};

    const QString previous = QDir::currentPath();
    QDir::setCurrent(disk.path());
    const DiskReport r = checkDisk(QStringLiteral("."));
    QDir::setCurrent(previous);
    // Looked at before the findings are compared: a correct report is not enough if a pipe was
    // opened to get it.
    for (const auto &trap : traps)
        QVERIFY(!trap->caught());
    QCOMPARE(lines(r), expected);

    // The program ends on its own; a wait on a pipe would show here as a kill.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(SUITE_BIN_DIR "/Discora"), {QStringLiteral("--check"), disk.path()});
    // The result is kept so that a hanging program is killed first; QVERIFY returns on failure and
    // would skip the kill.
    const bool ended = p.waitForFinished(20000);
    if (!ended)
        p.kill();
    QVERIFY(ended);
    for (const auto &trap : traps)
        QVERIFY(!trap->caught());
    QCOMPARE(p.exitCode(), 1);
    // Six pipes give six findings, one for each name in the loop above; big.txt has a message of
    // its own and does not count here.
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).count(notAFile), 6);
}

// The guiless main creates only a QCoreApplication, so this test needs no display itself; QImage
// and QProcess work without one. The .moc include is needed because the Q_OBJECT class is defined
// in this source file.
QTEST_GUILESS_MAIN(TestDiskCheck)
#include "tst_diskcheck.moc"
