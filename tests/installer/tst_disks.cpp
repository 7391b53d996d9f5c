// Installing from several disks as Linux mounts them: real folders stand for the
// mounted volumes (TARVIK_MOUNT_ROOTS), put in place in a known order; and the
// installer's move to a temporary copy of itself so that disk 1 can leave the drive.
#include "installer/Install.h"
#include "installer/Main.h"
#include "tests/installer/InstallFixtures.h"
#include "installer/TemporaryCopy.h"

#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"
#include "platform/ProcessStarter.h"
#include "tests/support/CopyProgressRecorder.h"
#include "tests/support/MessageRecorder.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using platform::MessageRecorder;
using platform::MessageRequest;

using namespace installer_tests;

namespace {

// Every file below root as "path=content".
QStringList contents(const QString &root)
{
    QStringList out;
    // Hidden files are included, so a copy's .tarvik-temporary marker shows up in the list as
    // well.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        out << QDir(root).relativeFilePath(p) + u'=' + QString::fromUtf8(readFile(p));
    }
    // The iterator promises no order. The sort goes by character code: "." comes before capitals,
    // and capitals before small letters.
    out.sort();
    return out;
}

// The question expected before a disk change; name is what diskPromptText gives for the source.
QString prompt(const QString &name)
{
    return QStringLiteral("Please change to the disk which contains \"%1\"").arg(name);
}

// Status change time in nanoseconds, or -1 if the path cannot be read. putIn uses it because
// moving a folder renews this time but not the modification time.
qint64 changeTime(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
}

// /proc's files tell no size: read until the end.
QByteArray readProc(const QString &path)
{
    QFile f(path);
    QByteArray all;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return all;
    for (;;) {
        const QByteArray chunk = f.read(1 << 16);
        // An empty chunk means the end, or an error; what was read until then is returned.
        if (chunk.isEmpty())
            return all;
        all += chunk;
    }
}

// What of this process lies below folder: its program, current folder, open files
// and mapped files, as /proc tells them.
QStringList usesOf(const QString &pid, const QString &folder)
{
    // pid may also be "self", for the test's own process.
    const QString proc = QStringLiteral("/proc/") + pid;
    QStringList found;
    const auto check = [&](const QString &what, const QString &path) {
        // The added slash keeps a neighbour out: with folder /media/DISK1, the path
        // /media/DISK10/x does not count.
        if (path == folder || path.startsWith(folder + u'/'))
            found << what + QStringLiteral(": ") + path;
    };
    check(QStringLiteral("program"), QFile::symLinkTarget(proc + QStringLiteral("/exe")));
    check(QStringLiteral("current folder"), QFile::symLinkTarget(proc + QStringLiteral("/cwd")));
    const QDir fds(proc + QStringLiteral("/fd"));
    // Links of sockets and pipes lead to no file, and QDir lists such entries only with the System
    // flag.
    for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        check(QStringLiteral("open file"), QFile::symLinkTarget(fds.filePath(fd)));
    const QByteArray maps = readProc(proc + QStringLiteral("/maps"));
    // Counts as a finding, because otherwise a process that has ended would look like one that
    // uses nothing of the folder.
    if (maps.isEmpty())
        found << QStringLiteral("no mappings could be read");
    for (const QByteArray &line : maps.split('\n')) {
        // The path starts at the first slash of a line; anonymous mappings have none and are
        // passed over.
        const qsizetype slash = line.indexOf('/');
        if (slash >= 0)
            check(QStringLiteral("mapping"), QString::fromUtf8(line.mid(slash)));
    }
    return found;
}

// Answers the disk prompt and, while it waits, does what the user does.
class PromptAnswerer : public MessageRecorder
{
public:
    std::function<void()> whilePromptWaits;
    int show(const MessageRequest &r) override
    {
        // Runs before the answer is returned, so the installer goes on only after the disks have
        // been changed. Other boxes do not trigger it.
        if (r.caption == QLatin1String("Disk change") && whilePromptWaits)
            whilePromptWaits();
        return MessageRecorder::show(r);
    }
};

// Records the environment a start hands over.
class StartRecorder : public platform::ProcessStarter
{
public:
    bool start(const QString &commandLine, const QString &workingFolder) override
    {
        this->commandLine = commandLine;
        this->workingFolder = workingFolder;
        // Read during the call, since startTemporaryCopy sets the variable for the start only;
        // afterwards it would be gone.
        diskFolder = qEnvironmentVariable(tarvik::DiskFolderVariable);
        pluginPath = qEnvironmentVariable("QT_PLUGIN_PATH");
        return true;
    }
    QString commandLine, workingFolder, diskFolder, pluginPath;

private:
    // Lives as long as the recorder, so a test only has to create one before the call that starts
    // a program.
    platform::SwappedIn<platform::ProcessStarter> m_swap{*this};
};

} // namespace

// QTest calls initTestCase once and init before every test and every data row, so each row begins
// with empty mount and home folders. Volumes are ordinary folders that putIn moves below m_media;
// installWith then runs the installer's window on one of them.
class TestDisks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void pathOnDisk_data();
    void pathOnDisk();
    void disks_data();
    void disks();
    void diskSwappedWhilePromptWaits_data();
    void diskSwappedWhilePromptWaits();
    void noStandIns_data();
    void noStandIns();
    void mountRootsAreNoVolumes();

    void asksForDiskChange_data();
    void asksForDiskChange();
    void temporaryCopy();
    void handOver();
    void realProgramLeavesDiskOne();
    void staleCopies_data();
    void staleCopies();

private:
    // Builds a volume elsewhere and puts it in place below the mount root, after
    // every volume put in before it.
    QString putIn(const QString &name, const QStringList &files, const QString &at = QString());
    // Runs a whole installation from the given folder and returns the folder it was told to
    // install into.
    QString installWith(const QString &installerFolder);

    QTemporaryDir m_tmp;
    QString m_home;
    QString m_media;
    // Change time of the volume put in last. It is kept from row to row, as the clock has moved on
    // by then.
    qint64 m_lastPut = 0;
};

void TestDisks::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    m_home = m_tmp.filePath(QStringLiteral("home"));
    m_media = m_tmp.filePath(QStringLiteral("media"));
    // The installer takes its folders from these variables, so the real home and desktop stay
    // untouched. They are set for the whole process, and a program started by a test inherits
    // them.
    qputenv("HOME", QFile::encodeName(m_home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home + QStringLiteral("/.config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home + QStringLiteral("/.local/share")));
    qputenv("TARVIK_MOUNT_ROOTS", QFile::encodeName(m_media));
}

void TestDisks::init()
{
    // A test may have made the home folder current, and that folder is removed next.
    QDir::setCurrent(QDir::tempPath());
    for (const QString &name : QDir(m_tmp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        QVERIFY(QDir(m_tmp.filePath(name)).removeRecursively());
    QVERIFY(QDir().mkpath(m_media) && QDir().mkpath(m_home + QStringLiteral("/Desktop")));
    // The rows use the same paths with other contents, so listings from the row before must not be
    // used again.
    platform::forgetDiskListings();
}

QString TestDisks::putIn(const QString &name, const QStringList &files, const QString &at)
{
    // Below the same temporary folder as the mount root, so that the later rename is a single step
    // and the volume appears complete.
    const QString staging = m_tmp.filePath(QStringLiteral("staging/") + name);
    QDir().mkpath(staging);
    for (const QString &f : files) {
        // Only the first "=" separates path and content: "Tarvik.ini=[general]\nTitle=Menu" keeps
        // the rest of its equals signs in the content.
        const qsizetype eq = f.indexOf(u'=');
        writeFile(staging + u'/' + f.left(eq), f.mid(eq + 1).toUtf8());
    }
    // at gives the place below the mount root when it differs from the name, such as "user/DISK 2"
    // or the drive another disk was in.
    const QString place = m_media + u'/' + (at.isEmpty() ? name : at);
    // Put in again until the clock shows it came later than the one before.
    for (;;) {
        // Fails if the place is taken by a folder with files or its parent is missing; the callers
        // check for the empty result.
        if (!QDir().rename(staging, place))
            return QString();
        const qint64 t = changeTime(place);
        // File times move in steps of the kernel's clock, so two quick renames can carry the same
        // one. The order of the volumes would then be undecided, hence strictly later.
        if (t > m_lastPut) {
            m_lastPut = t;
            return place;
        }
        // Taken back out, so that the next round's rename sets a new time.
        QDir().rename(place, staging);
    }
}

QString TestDisks::installWith(const QString &installerFolder)
{
    // In place before the window exists, so the progress of the copy goes to it.
    platform::CopyProgressRecorder progress;
    tarvik::TfInstall w(installerFolder);
    const QString dest = m_home + QStringLiteral("/Menu");
    w.edDirectory()->setText(dest);
    // Returns only when the installation has ended, so messages and files can be compared right
    // away.
    w.btnInstallClick();
    return dest;
}

void TestDisks::pathOnDisk_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("subFolder"); // of the installer below the disk's root
    QTest::addColumn<QString>("onDisk");
    QTest::addColumn<QString>("promptName");
    // A pattern is shown in the prompt as its folder between backslashes, a single file or folder
    // by its bare name.
    QTest::newRow("folder content") << "Data\\*.*" << "" << "Data/*.*" << "\\Data\\";
    QTest::newRow("root") << "\\*.*" << "" << "*.*" << "\\";
    // The letter is dropped and the path starts at the disk's root, so the installer's "setup/" is
    // not put in front.
    QTest::newRow("drive letter") << "D:\\Data\\*.*" << "setup/" << "Data/*.*" << "\\Data\\";
    QTest::newRow("drive root") << "d:\\*.*" << "setup/" << "*.*" << "\\";
    QTest::newRow("relative to the installer") << "Data\\*.*" << "setup/" << "setup/Data/*.*"
                                               << "\\setup\\Data\\";
    // From setup/ the first ".." reaches the root, and the second has nowhere left to go.
    QTest::newRow("climbing stops at the root") << "..\\..\\Data\\*.*" << "setup/" << "Data/*.*" << "\\Data\\";
    QTest::newRow("slashes") << "/Data/./x/../*.*" << "" << "Data/*.*" << "\\Data\\";
    QTest::newRow("file") << "Data\\movie.mpg" << "" << "Data/movie.mpg" << "movie.mpg";
    QTest::newRow("folder") << "Data" << "" << "Data" << "Data";
}

void TestDisks::pathOnDisk()
{
    QFETCH(QString, written);
    QFETCH(QString, subFolder);
    QFETCH(QString, onDisk);
    QFETCH(QString, promptName);
    QCOMPARE(tarvik::pathOnDisk(written, subFolder), onDisk);
    QCOMPARE(tarvik::diskPromptText(written, subFolder), promptName);
}

// Disk 1 is the same in all rows, with Data/a.txt, Extra/x.txt and root.txt each holding "one".
// The other disks hold their own word, so the content of an installed file tells which disk it
// came from.
void TestDisks::disks_data()
{
    QTest::addColumn<QString>("installer"); // the installer's folder on disk 1
    QTest::addColumn<QByteArray>("files");  // the sources of Tarvik.ini
    QTest::addColumn<QList<QStringList>>("volumes"); // put in after disk 1, in this order: name, then files
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("installed"); // besides the menu's m.txt

    const QString success = QStringLiteral("Installation successful!");
    // After a disk change the message names the disk the files came from.
    const auto from = [this](const QString &volume) { return successFrom({m_media + u'/' + volume}); };
    // Disk 1 has Data/a.txt too, but after the prompt a volume put in later comes before it.
    QTest::newRow("the inserted disk wins over disk 1's same-named folder")
        << "" << QByteArray("File1=Data\\*.*\nChangeCD1=1\n")
        << QList<QStringList>{{"DISK2", "Data/a.txt=two", "Data/b.txt=two"}}
        << QStringList{prompt("\\Data\\"), from("DISK2")} << QStringList{"a.txt=two", "b.txt=two"};
    // DISK0 went in after DISK2, so it is searched first and its file is taken.
    QTest::newRow("the most recently mounted first")
        << "" << QByteArray("File1=Data\\*.*\nChangeCD1=1\n")
        << QList<QStringList>{{"DISK2", "Data/a.txt=two"}, {"DISK0", "Data/a.txt=zero"}}
        << QStringList{prompt("\\Data\\"), from("DISK0")} << QStringList{"a.txt=zero"};
    // DISK2 is the newest but has no Data folder, so the search goes on to DISK3.
    QTest::newRow("only a volume that holds the source")
        << "" << QByteArray("File1=Data\\*.*\nChangeCD1=1\n")
        << QList<QStringList>{{"DISK3", "Data/a.txt=three"}, {"DISK2", "Other/o.txt=two"}}
        << QStringList{prompt("\\Data\\"), from("DISK3")} << QStringList{"a.txt=three"};
    // No other volume has Data, so disk 1 serves after all; the prompt is shown once and not
    // repeated.
    QTest::newRow("the installer's disk last")
        << "" << QByteArray("File1=Data\\*.*\nChangeCD1=1\n")
        << QList<QStringList>{{"DISK2", "Other/o.txt=two"}}
        << QStringList{prompt("\\Data\\"), from("DISK1")} << QStringList{"a.txt=one"};
    // File2 and File3 ask for no change, yet they come from DISK2: the disk found once stays the
    // source, without another prompt.
    QTest::newRow("later sources from the disk the change found")
        << "" << QByteArray("File1=Data\\*.*\nChangeCD1=1\nFile2=Extra\\x.txt\nFile3=\\root.txt\n")
        << QList<QStringList>{{"DISK2", "Data/a.txt=two", "Extra/x.txt=two", "root.txt=two"}}
        << QStringList{prompt("\\Data\\"), from("DISK2")} << QStringList{"a.txt=two", "root.txt=two", "x.txt=two"};
    // DISK2 is mounted from the beginning and holds x.txt too, but only ChangeCD2 makes the
    // installer look at it, so File1 gives "one".
    QTest::newRow("before any change, disk 1")
        << "" << QByteArray("File1=Extra\\x.txt\nFile2=Data\\*.*\nChangeCD2=1\n")
        << QList<QStringList>{{"DISK2", "Data/a.txt=two", "Extra/x.txt=two"}}
        << QStringList{prompt("\\Data\\"), from("DISK2")} << QStringList{"a.txt=two", "x.txt=one"};
    // The pattern takes subfolders along. "Sub" stands before "r.txt" in the list because capitals
    // sort first.
    QTest::newRow("the root of the inserted disk")
        << "" << QByteArray("File1=\\*.*\nChangeCD1=1\n")
        << QList<QStringList>{{"DISK2", "r.txt=two", "Sub/s.txt=two"}}
        << QStringList{prompt("\\"), from("DISK2")} << QStringList{"Sub/s.txt=two", "r.txt=two"};
    QTest::newRow("drive letter: disk 1's root, not another volume")
        << "setup" << QByteArray("File1=D:\\Data\\*.*\n")
        << QList<QStringList>{{"DISK0", "Data/a.txt=zero"}}
        << QStringList{success} << QStringList{"a.txt=one"};
    // "\Extra" starts at the root of the disk, while "..\root.txt" climbs there from setup; DISK0
    // has both files but is not asked.
    QTest::newRow("root of disk 1 from a folder of it")
        << "setup" << QByteArray("File1=\\Extra\\x.txt\nFile2=..\\root.txt\n")
        << QList<QStringList>{{"DISK0", "Extra/x.txt=zero", "root.txt=zero"}}
        << QStringList{success} << QStringList{"root.txt=one", "x.txt=one"};
    // DISK2 has a Data folder in its root as well; the path relative to setup decides, so the file
    // reads "two" and not "root".
    QTest::newRow("relative to the installer's folder on the inserted disk")
        << "setup" << QByteArray("File1=Data\\*.*\nChangeCD1=1\n")
        << QList<QStringList>{{"DISK2", "setup/Data/a.txt=two", "Data/a.txt=root"}}
        << QStringList{prompt("\\setup\\Data\\"), from("DISK2")} << QStringList{"a.txt=two"};
    // The folder exists on DISK2, but without ChangeCD1 no other volume is searched and the
    // installation fails.
    QTest::newRow("root source on disk 1 only")
        << "" << QByteArray("File1=\\nowhere\\*.*\n") << QList<QStringList>{{"DISK2", "nowhere/n.txt=two"}}
        << QStringList{"<copy error>", CopyFailed} << QStringList{};
}

void TestDisks::disks()
{
    QFETCH(QString, installer);
    QFETCH(QByteArray, files);
    QFETCH(QList<QStringList>, volumes);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, installed);

    // The text begins without a line break, so the first entry is counted separately. Three
    // entries give 2 + 1 = 3; lines with ChangeCD do not match.
    const int count = int(files.count("\nFile")) + (files.startsWith("File") ? 1 : 0);
    // The menu folder is written from the root, so it is found when the installer lies in setup as
    // well.
    const QString ini = QStringLiteral("[general]\nTitle=Menu\nMenu Folder=\\menu\nFile Count=%1\n").arg(count)
        + QString::fromUtf8(files);
    const QString disk1 = putIn(QStringLiteral("DISK1"),
                                {(installer.isEmpty() ? QString() : installer + u'/') + "Tarvik.ini=" + ini,
                                 "menu/m.txt=menu", "Data/a.txt=one", "Extra/x.txt=one", "root.txt=one"});
    QVERIFY(!disk1.isEmpty());
    // Put in after disk 1 and one after another, which makes the last one in the row the newest.
    for (const QStringList &v : volumes)
        QVERIFY(!putIn(v.front(), v.mid(1)).isEmpty());

    MessageRecorder boxes;
    const QString dest = installWith(disk1 + u'/' + installer);
    QCOMPARE(texts(boxes.shown), messages);
    // Expected in every row, also in the one that fails: the menu is copied before the sources.
    installed << QStringLiteral("m.txt=menu");
    installed.sort();
    QCOMPARE(contents(dest), installed);
}

void TestDisks::diskSwappedWhilePromptWaits_data()
{
    QTest::addColumn<QString>("drive2"); // where disk 2 is mounted
    QTest::newRow("a drive of its own") << "DISK2";
    // Disk 2 then appears under the path disk 1 had, so the installer has to notice new contents
    // behind a known path.
    QTest::newRow("the drive disk 1 was in") << "DISK1";
}

void TestDisks::diskSwappedWhilePromptWaits()
{
    QFETCH(QString, drive2);
    const QString disk1 =
        putIn(QStringLiteral("DISK1"),
              {"Tarvik.ini=[general]\nTitle=Menu\nMenu Folder=menu\nFile Count=3\nFile1=Data\\*.*\nChangeCD1=1\n"
               "File2=Extra\\x.txt\nFile3=Data\\a.txt\nChangeCD3=1\n",
               "menu/m.txt=menu", "Data/a.txt=one", "Extra/x.txt=one"});
    // Started as the temporary copy is: its current folder elsewhere.
    QVERIFY(QDir::setCurrent(m_home));

    PromptAnswerer boxes;
    QStringList busy;
    int prompts = 0;
    boxes.whilePromptWaits = [&] {
        // Looks at both prompts for whatever still ties this process to disk 1's path; a current
        // folder, open file or mapping there would keep a real drive from letting the disk go.
        busy << usesOf(QStringLiteral("self"), disk1);
        // The second prompt, for File3, finds disk 2 already in place.
        if (++prompts > 1)
            return;
        // The user takes disk 1 out and puts disk 2 in; its Tarvik.ini leaves with it.
        QVERIFY(QDir().rename(disk1, m_tmp.filePath(QStringLiteral("away"))));
        // b.txt exists only on disk 2, so its arrival shows that the whole folder came from there.
        QVERIFY(!putIn(QStringLiteral("DISK2"), {"Data/a.txt=two", "Data/b.txt=two", "Extra/x.txt=two"}, drive2)
                     .isEmpty());
    };
    const QString dest = installWith(disk1);
    QCOMPARE(busy, QStringList{});
    // Two prompts for three sources: File2 has no change of its own and follows the disk found for
    // File1.
    QCOMPARE(texts(boxes.shown), (QStringList{prompt("\\Data\\"), prompt("a.txt"), successFrom({m_media + u'/' + drive2})}));
    QCOMPARE(contents(dest), (QStringList{"a.txt=two", "b.txt=two", "m.txt=menu", "x.txt=two"}));
}

void TestDisks::noStandIns_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("elsewhere"); // a folder of the same name, below the temp folder
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("installed");
    const QByteArray menu = "[general]\nTitle=Menu\nMenu Folder=menu\n";
    // The installer lies in "disk" and the namesake in "other" beside it; without a disk change
    // the missing source has to fail and not be replaced.
    QTest::newRow("missing source, same-named folder beside the installer's")
        << menu + "File Count=1\nFile1=extra2\\*.*\n" << "other/extra2/y.txt"
        << QStringList{"<copy error>", CopyFailed} << QStringList{"m.txt=menu"};
    QTest::newRow("missing source, same-named folder on a volume")
        << menu + "File Count=1\nFile1=extra2\\*.*\n" << "media/DISK2/extra2/y.txt"
        << QStringList{"<copy error>", CopyFailed} << QStringList{"m.txt=menu"};
    // Here the menu itself is missing, so not even m.txt is installed.
    QTest::newRow("missing menu folder, same-named folder beside the installer's")
        << QByteArray("[general]\nTitle=Menu\nMenu Folder=gone\n") << "other/gone/y.txt"
        << QStringList{"<copy error>", CopyFailed} << QStringList{};
    // The same neighbour as in the first row is accepted here, because a disk change allows disks
    // unpacked side by side.
    QTest::newRow("behind a disk change: a disk unpacked beside disk 1")
        << menu + "File Count=1\nFile1=extra2\\*.*\nChangeCD1=1\n" << "other/extra2/y.txt"
        << QStringList{prompt("\\extra2\\"), successFrom({m_tmp.filePath(QStringLiteral("other"))})}
        << QStringList{"m.txt=menu", "y.txt=y"};
}

void TestDisks::noStandIns()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, elsewhere);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, installed);
    // A disk folder copied to the hard disk, not a mounted volume.
    const QString disk = m_tmp.filePath(QStringLiteral("disk"));
    writeFile(disk + QStringLiteral("/Tarvik.ini"), ini);
    writeFile(disk + QStringLiteral("/menu/m.txt"), "menu");
    // Creates the folders on the way, so the row alone decides whether the namesake is a neighbour
    // or a volume.
    writeFile(m_tmp.filePath(elsewhere), "y");
    MessageRecorder boxes;
    const QString dest = installWith(disk);
    QCOMPARE(texts(boxes.shown), messages);
    QCOMPARE(contents(dest), installed);
}

void TestDisks::mountRootsAreNoVolumes()
{
    // /media/$USER lies in /media, both mount roots: only what is mounted in them counts.
    const QString user = m_media + QStringLiteral("/user");
    QVERIFY(QDir().mkpath(user));
    const QString older = putIn(QStringLiteral("cdrom"), {"a=a"});
    const QString newer = putIn(QStringLiteral("DISK 2"), {"a=a"}, QStringLiteral("user/DISK 2"));
    // Newest first, each with a slash at the end. The folder user also lies in m_media, but as a
    // root itself it is left out.
    QCOMPARE(tarvik::mountedVolumes({user, m_media}), (QStringList{newer + u'/', older + u'/'}));
}

void TestDisks::asksForDiskChange_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("asks");
    QTest::newRow("none") << QByteArray("[general]\nFile Count=1\nFile1=a\n") << false;
    QTest::newRow("one") << QByteArray("[general]\nFile Count=2\nFile1=a\nFile2=b\nChangeCD2=1\n") << true;
    // The change belongs to entry 2, but the count ends at 1.
    QTest::newRow("beyond the count") << QByteArray("[general]\nFile Count=1\nFile1=a\nChangeCD2=1\n") << false;
    QTest::newRow("not a number") << QByteArray("[general]\nFile Count=1\nFile1=a\nChangeCD1=yes\n") << false;
    QTest::newRow("no file") << QByteArray() << false;
    // Only the keys present are walked, whatever the count claims.
    QTest::newRow("huge count") << QByteArray("[general]\nFile Count=2147483647\nFile1=a\nFile2=b\nChangeCD2=1\n")
                                << true;
    // File2 is missing, so the walk ends there and does not reach ChangeCD3.
    QTest::newRow("huge count, change beyond a gap")
        << QByteArray("[general]\nFile Count=2147483647\nFile1=a\nFile3=b\nChangeCD3=1\n") << false;
    // Entry 2 is still asked for its change although File2 is missing; only after that does the
    // gap end the walk.
    QTest::newRow("huge count, change at the gap")
        << QByteArray("[general]\nFile Count=2147483647\nFile1=a\nChangeCD2=1\n") << true;
}

void TestDisks::asksForDiskChange()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, asks);
    const QString file = m_tmp.filePath(QStringLiteral("Tarvik.ini"));
    if (!ini.isEmpty())
        writeFile(file, ini);
    QCOMPARE(tarvik::asksForDiskChange(platform::IniFile(file)), asks);
}

void TestDisks::temporaryCopy()
{
    // A disk whose file system shows no executable bits, with its runtime beside.
    const QString disk = m_media + QStringLiteral("/DISK1");
    writeFile(disk + QStringLiteral("/Tarvik"), "program");
    // Read-only here, so the copy has to make its program executable by itself, as checked below.
    QVERIFY(QFile::setPermissions(disk + QStringLiteral("/Tarvik"), QFile::ReadOwner | QFile::ReadUser));
    writeFile(disk + QStringLiteral("/runtime/lib/libx.so.1"), "library");
    // A relative link, as libraries have them beside their versioned file.
    QVERIFY(QFile::link(QStringLiteral("libx.so.1"), disk + QStringLiteral("/runtime/lib/libx.so")));
    writeFile(disk + QStringLiteral("/runtime/fonts/f.ttf"), "font");
    writeFile(disk + QStringLiteral("/Data/big.bin"), "not needed to run");

    const QString base = m_tmp.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(base));
    // The first folder does not exist, so the copy has to go into the second.
    const QString copy = tarvik::makeTemporaryCopy(disk + QStringLiteral("/Tarvik"),
                                                   {m_tmp.filePath(QStringLiteral("none")), base});
    QVERIFY(copy.startsWith(base + QStringLiteral("/tarvik-")));
    QVERIFY(copy.endsWith(u'/'));
    // The marker names the process that made the copy, until the copy's own claims it.
    QVERIFY(readFile(copy + QStringLiteral(".tarvik-temporary")).startsWith(QByteArray::number(::getpid()) + ' '));
    // The marker sorts first because its name starts with a dot, and mid(1) drops it. Data/big.bin
    // must not show up: only the program and its runtime are copied.
    QCOMPARE(contents(copy).mid(1), (QStringList{"Tarvik=program", "runtime/fonts/f.ttf=font",
                                                 "runtime/lib/libx.so.1=library", "runtime/lib/libx.so=library"}));
    // The link has to lead to the library in the copy; one that led back to the disk would keep it
    // in use.
    QCOMPARE(QFile::symLinkTarget(copy + QStringLiteral("runtime/lib/libx.so")),
             copy + QStringLiteral("runtime/lib/libx.so.1"));
    // The mask covers the rights of the group and of others; none may be set, as the folder lies
    // in a shared place.
    QCOMPARE(QFileInfo(copy).permissions() & 0x0077, QFileDevice::Permissions());
    QVERIFY(QFileInfo(copy + QStringLiteral("Tarvik")).isExecutable());
    QVERIFY(tarvik::isTemporaryCopy(copy));
    QVERIFY(!tarvik::isTemporaryCopy(disk));
    tarvik::removeTemporaryCopy(copy);
    QVERIFY(!QFileInfo::exists(copy));

    // Run from the build tree: no runtime folder, the machine's libraries.
    QVERIFY(QDir(disk + QStringLiteral("/runtime")).removeRecursively());
    const QString bare = tarvik::makeTemporaryCopy(disk + QStringLiteral("/Tarvik"), {base});
    QCOMPARE(contents(bare).mid(1), QStringList{"Tarvik=program"});
    tarvik::removeTemporaryCopy(bare);
    // With no program to copy the result is an empty path.
    QVERIFY(tarvik::makeTemporaryCopy(disk + QStringLiteral("/none"), {base}).isEmpty());
}

void TestDisks::handOver()
{
    const QString disk = m_media + QStringLiteral("/DISK 1");
    // Neither folder is created: the recorder starts nothing, so only the strings handed over
    // matter.
    const QString copy = m_tmp.filePath(QStringLiteral("tmp/tarvik-x/"));
    // Points into the disk's runtime, as it would for a program started there. Left unchanged, the
    // copy would load its plugins from disk 1 and hold on to it.
    qputenv("QT_PLUGIN_PATH", QFile::encodeName(disk + QStringLiteral("/runtime/plugins")));
    StartRecorder starter;
    QVERIFY(tarvik::startTemporaryCopy(copy, QStringLiteral("Tarvik"), disk));
    // Removed before the comparisons, since a failing one leaves the function at once and later
    // tests would inherit the variable.
    qunsetenv("QT_PLUGIN_PATH");
    // The quotes keep a path with spaces together as one word of the command line.
    QCOMPARE(starter.commandLine, u'"' + copy + QStringLiteral("Tarvik\""));
    QCOMPARE(starter.workingFolder, copy);
    // The slash at the end is added on the way; disk was given without one.
    QCOMPARE(starter.diskFolder, disk + u'/');
    QCOMPARE(starter.pluginPath, copy + QStringLiteral("runtime/plugins"));
    QVERIFY(!qEnvironmentVariableIsSet(tarvik::DiskFolderVariable));
}

void TestDisks::realProgramLeavesDiskOne()
{
    // The real program on disk 1, with a disk change to come, started from the disk.
    const QString disk1 =
        putIn(QStringLiteral("DISK1"), {"Tarvik.ini=[general]\nTitle=Menu\nMenu Folder=menu\nFile Count=1\n"
                                        "File1=Data\\*.*\nChangeCD1=1\n",
                                        "menu/m.txt=menu"});
    QVERIFY(QFile::copy(QStringLiteral(SUITE_BIN_DIR "/Tarvik"), disk1 + QStringLiteral("/Tarvik")));
    const QString tmp = m_tmp.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(tmp));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Sends the copy into a folder of the test's own, where it can be found by its name.
    env.insert(QStringLiteral("TMPDIR"), tmp);
    // Needs no display, and the plugin's name is what the wait below looks for in the mappings.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess original;
    original.setProcessEnvironment(env);
    original.setWorkingDirectory(disk1);
    // The copy inherits them and writes on after the original has ended.
    original.setStandardOutputFile(QProcess::nullDevice());
    original.setStandardErrorFile(QProcess::nullDevice());
    original.start(disk1 + QStringLiteral("/Tarvik"), {});
    // It hands over to its copy and ends.
    QVERIFY(original.waitForFinished(60000));
    QCOMPARE(original.exitStatus(), QProcess::NormalExit);
    QCOMPARE(original.exitCode(), 0);

    const QStringList copies = QDir(tmp).entryList({QStringLiteral("tarvik-*")}, QDir::Dirs);
    QCOMPARE(copies.size(), 1);
    const QString copy = tmp + u'/' + copies.front();
    QString pid;
    // The copy is no child of this QProcess, so its id has to be found through the program links
    // in /proc. The macro repeats the search until one matches.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const QString &p : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs))
                if (QFile::symLinkTarget(QStringLiteral("/proc/") + p + QStringLiteral("/exe"))
                    == copy + QStringLiteral("/Tarvik"))
                    pid = p;
            return !pid.isEmpty();
        }(),
        30000);
    // Its window is up once its platform plugin is mapped.
    QTRY_VERIFY_WITH_TIMEOUT(readProc(QStringLiteral("/proc/") + pid + QStringLiteral("/maps")).contains("offscreen"),
                             30000);
    // It reads disk 1's Tarvik.ini while its window is built (the file is closed again); what
    // must not stay is its program, folder, an open file or a mapping there. That read may
    // come after a first look finds nothing, so nothing must be found for two seconds running.
    QStringList stayed;
    // Valid only while looks in a row have found nothing; the first clear look starts it and any
    // finding makes it invalid again.
    QElapsedTimer clear;
    // Looks every 100 ms. If disk 1 is free at 0.5 s, read at 0.9 s and free again at 1.0 s, the
    // loop ends at about 3.0 s, not at 2.5 s.
    for (QDeadlineTimer deadline(30000); !deadline.hasExpired(); QTest::qWait(100)) {
        stayed = usesOf(pid, disk1);
        if (!stayed.isEmpty())
            clear.invalidate();
        else if (!clear.isValid())
            clear.start();
        else if (clear.elapsed() >= 2000)
            break;
    }
    // Asked again because the loop may also have ended at its deadline, with less than two clear
    // seconds behind it.
    QVERIFY2(stayed.isEmpty() && clear.isValid() && clear.elapsed() >= 2000, qPrintable(stayed.join(u"; ")));
    QCOMPARE(QFile::symLinkTarget(QStringLiteral("/proc/") + pid + QStringLiteral("/cwd")), copy);
    // The copy is its own: a later start sees it in use.
    QVERIFY(readFile(copy + QStringLiteral("/.tarvik-temporary")).startsWith(pid.toUtf8() + ' '));
    QVERIFY(tarvik::removeStaleCopies({tmp}).isEmpty());

    // A quit signal, once it answers them, ends it, and its folder goes with it.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            // SigCgt is a hexadecimal mask of the signals the process handles, with signal n at
            // bit n - 1: SIGTERM is 15 and so bit 14. Sent earlier, the signal would end the
            // process at once and leave its folder behind.
            for (const QByteArray &line : readProc(QStringLiteral("/proc/") + pid + QStringLiteral("/status")).split('\n'))
                if (line.startsWith("SigCgt:"))
                    return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
            return 0ull;
        }() != 0,
        30000);
    QCOMPARE(::kill(pid.toInt(), SIGTERM), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(copy), 30000);
    // Only the copy removes itself; the program on the disk it came from stays.
    QVERIFY(QFileInfo::exists(disk1 + QStringLiteral("/Tarvik")));
}

// Copies left by an installer that was killed go at the next start; nothing else in
// a shared temporary folder does.
void TestDisks::staleCopies_data()
{
    QTest::addColumn<QString>("marker"); // "@" stands for this process's id and start
    QTest::addColumn<int>("age");        // of the marker, in seconds
    QTest::addColumn<QString>("kind");   // what stands there
    QTest::addColumn<bool>("removed");
    // Start time 1 with this process's id: the id is in use, but by a process that started at
    // another time, so the maker counts as gone.
    QTest::newRow("its process is gone") << "@ 1" << 120 << "folder" << true;
    QTest::newRow("no process named") << "" << 120 << "folder" << true;
    QTest::newRow("its process runs") << "@" << 120 << "folder" << false;
    // Same marker as in the first row, only fresher: a new copy gets time to put its own process
    // into the marker.
    QTest::newRow("too young to be claimed") << "@ 1" << 5 << "folder" << false;
    // "-" means that no marker is written. The name alone does not make a folder one of the
    // installer's.
    QTest::newRow("no marker") << "-" << 120 << "folder" << false;
    QTest::newRow("another account's") << "@ 1" << 120 << "stranger" << false;
    // The link has the right name and leads to a folder with a stale marker, but it must be
    // neither followed nor removed.
    QTest::newRow("a link") << "@ 1" << 120 << "link" << false;
}

void TestDisks::staleCopies()
{
    QFETCH(QString, marker);
    QFETCH(int, age);
    QFETCH(QString, kind);
    QFETCH(bool, removed);
    const QString base = m_tmp.filePath(QStringLiteral("tmp"));
    const QString copy = base + QStringLiteral("/tarvik-abc123");
    // For a link the files lie elsewhere and only the link itself stands in the temporary folder.
    const QString real = kind == QLatin1String("link") ? m_tmp.filePath(QStringLiteral("elsewhere")) : copy;
    QVERIFY(QDir().mkpath(base));
    writeFile(real + QStringLiteral("/Tarvik"), "program");
    if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(real, copy));
    if (marker != QLatin1String("-")) {
        QFile stat(QStringLiteral("/proc/self/stat"));
        QVERIFY(stat.open(QIODevice::ReadOnly));
        const QByteArray fields = stat.readAll();
        // The second field is the program's name in brackets and may hold spaces or brackets
        // itself, so counting starts after the last ")". The rest begins with field 3, which makes
        // index 19 field 22, the start time.
        const QByteArray start = fields.mid(fields.lastIndexOf(')') + 2).split(' ').at(19);
        const QByteArray self = QByteArray::number(::getpid()) + ' ' + start;
        // The longer pattern is replaced first; otherwise "@ 1" would turn into id, real start
        // time and a stray 1.
        writeFile(real + QStringLiteral("/.tarvik-temporary"), marker.toUtf8().replace("@ 1", QByteArray::number(::getpid()) + " 1").replace("@", self));
        QFile f(real + QStringLiteral("/.tarvik-temporary"));
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Set after the content is written, since writing renews the modification time.
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime));
    }
    if (kind == QLatin1String("stranger")) {
        if (::geteuid() != 0)
            QSKIP("only root can give a folder to a second account");
        // A group of -1 leaves the group unchanged, so only the owner differs.
        QVERIFY(::chown(QFile::encodeName(copy).constData(), 65534, gid_t(-1)) == 0);
    }
    writeFile(base + QStringLiteral("/someone-elses.txt"), "kept");

    const QStringList gone = tarvik::removeStaleCopies({base});
    QCOMPARE(gone, removed ? QStringList{copy} : QStringList{});
    QCOMPARE(QFileInfo::exists(copy), !removed);
    // For a link this looks at the folder it leads to, which must keep its files.
    QVERIFY(QFileInfo::exists(real + QStringLiteral("/Tarvik")) || removed);
    QVERIFY(QFileInfo::exists(base + QStringLiteral("/someone-elses.txt")));
}

QTEST_MAIN(TestDisks)
#include "tst_disks.moc"
