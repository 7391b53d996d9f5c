/*
 * Drives the installer window against a small fake install disk and a fake home folder, both
 * inside one temporary directory, and checks what the user is told and which files exist
 * afterwards. The tree is rebuilt before each test, so a test only adds what its case needs. A
 * typical test rewrites the disk's ini file, creates the recorders that take the place of message
 * boxes and other dialogs, builds the window on the disk folder, sets a destination and calls the
 * install handler directly. It then compares the message texts in order, and after that the folder
 * listings and file contents. The recorders have to exist before the step that would open a real
 * dialog, and for message boxes that includes building the window.
 */
#include "installer/Main.h"
#include "tests/installer/InstallFixtures.h"
#include "installer/UsualFunctions.h"

#include "platform/FileCopy.h"
#include "platform/FolderPicker.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/ShellOpen.h"
#include "tests/support/CopyProgressRecorder.h"
#include "tests/support/FolderPickerRecorder.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ShellRecorder.h"

#include <QAccessible>
#include <QApplication>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::MessageRecorder;
using platform::MessageRequest;
using platform::MsgIcon;

using namespace installer_tests;

namespace {

// Returns a sorted list of relative paths, so two folders can be compared as plain string lists.
// Folders end in a slash, which tells an empty folder from a file of the same name. A folder that
// does not exist gives an empty list, just like an empty one.
QStringList listTree(const QString &root)
{
    QStringList out;
    // Hidden entries are included because several tests depend on files such as .profile. Links
    // are not followed: a link to a folder appears as one entry, with a slash because isDir()
    // looks at its target, and nothing below it is listed.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        out << QDir(root).relativeFilePath(p) + (it.fileInfo().isDir() ? QStringLiteral("/") : QString());
    }
    // The iterator returns entries in no fixed order, so the expected lists depend on this sort.
    // It goes by character code: capitals come before small letters, and "feh (2).desktop" comes
    // before "feh.desktop" because a space sorts before a full stop.
    out.sort();
    return out;
}

// The files argument goes last and ends in a newline, so a test can append further keys to the
// result and they still belong to the General section, as in kIni + "ChangeCD1=1\n".
QByteArray iniText(const QByteArray &title = "Menu", const QByteArray &files = "File Count=1\nFile1=extra\\*.*\n")
{
    return "[General]\nTitle=" + title + "\nMenu Folder=menu\n" + files;
}

const QByteArray kIni = iniText();

// A second account on this machine, standing for another person: its uid, or -1
// when the test cannot hand files to it (only root can).
int otherAccount()
{
    if (::geteuid() != 0)
        return -1;
    // The lookup gives null when the machine has no such account, which ends in the same -1 as not
    // being root. Callers skip their case on a negative result.
    const struct passwd *pw = ::getpwnam("nobody");
    return pw ? int(pw->pw_uid) : -1;
}

bool giveTo(const QString &path, int uid)
{
    // lchown changes a link itself and not what it points to, and a group of -1 leaves the group
    // as it was. The call fails for an ordinary user, so callers ask otherAccount() first.
    return ::lchown(QFile::encodeName(path).constData(), uid_t(uid), gid_t(-1)) == 0;
}

// Puts the second disk in while the user looks at the prompt for it.
class DiskSwapper : public MessageRecorder
{
public:
    QString disk;
    int swapAt = 2;
    int prompts = 0;
    int show(const MessageRequest &r) override
    {
        // The caption is tested first, so other boxes do not advance the counter. The folder is
        // made before the base class returns its answer, so when the installer looks again after
        // that OK, the disk is already there. With swapAt = 2 the first OK finds nothing and the
        // second succeeds.
        if (r.caption == QLatin1String("Disk change") && ++prompts == swapAt)
            QDir().mkpath(disk);
        return MessageRecorder::show(r);
    }
};

} // namespace

// Qt Test calls the private slots by name and in the order they are declared. A slot ending in
// _data supplies the rows for the slot without that ending, so both names have to change together.
// The four setup names (initTestCase, init and cleanup here) are special and run at their own
// times wherever they are declared.
class TestInstall : public QObject
{
    Q_OBJECT
private slots:
    void readsToAScreenReader();
    void initTestCase();
    void init();
    void cleanup();

    void sourcePresent_data();
    void sourcePresent();
    void diskPromptName_data();
    void diskPromptName();
    void placement_data();
    void placement();
    void launcherName_data();
    void launcherName();
    void fullStop_data();
    void fullStop();

    void formCreate_data();
    void formCreate();
    void configMissing();
    void browse();
    void endToEnd();
    void failures_data();
    void failures();
    void readOnlyParent();
    void diskChange();
    void titleCannotLeaveTheDesktop();
    void emptyDestination();
    void escapeCloses();

    void missingDesktopFolderIsMade();
    void applicationsMenuFailureIsNoIconFailure();
    void emptyMenuFolderIsTheInstallersOwn();
    void currentFolderAndRelativeDestination();
    void namesInAnyCase();
    void sourcesOnOtherDisks_data();
    void sourcesOnOtherDisks();
    void pickerStartFolder_data();
    void pickerStartFolder();
    void launcherTrustedWhereGioExists();

    void titleNeverNamesAFolderOfTheUser_data();
    void titleNeverNamesAFolderOfTheUser();
    void existingDestination_data();
    void existingDestination();
    void launchersOfOthersAreKept();
    void laterDiskFromAStrangersFolder();
    void fileCountIsNotWalked();
    void patternSourcePicksNames();

private:
    // The directory lives as long as the test object and is deleted with it. The paths below are
    // derived from it, m_home once in initTestCase() and the disk and desktop paths again in each
    // init().
    QTemporaryDir m_tmp;
    QString m_disk;
    QString m_home;
    QString m_desktop;
};

void TestInstall::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    m_home = m_tmp.filePath(QStringLiteral("home"));
    // The environment has to be redirected before any window is built, since the proposed folder
    // and the launchers depend on it. The two XDG variables are set as well because values
    // inherited from the session would otherwise take precedence over HOME and send files outside
    // the temporary directory.
    qputenv("HOME", QFile::encodeName(m_home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home + QStringLiteral("/.config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home + QStringLiteral("/.local/share")));
    // No removable disks but the ones a test puts in.
    qputenv("TARVIK_MOUNT_ROOTS", QFile::encodeName(m_tmp.filePath(QStringLiteral("media"))));
}

void TestInstall::init()
{
    // This also removes the temporary directory itself, which the mkpath() call below creates
    // again along with home. Everything an earlier test or data row left behind goes with it:
    // installed folders, launchers, extra disks and replaced ini files.
    QDir(m_tmp.path()).removeRecursively();
    m_disk = m_tmp.filePath(QStringLiteral("disk"));
    m_desktop = m_home + QStringLiteral("/Desktop");
    QVERIFY(QDir().mkpath(m_desktop));
    writeFile(m_disk + QStringLiteral("/Tarvik.ini"), kIni);
    writeFile(m_disk + QStringLiteral("/menu/Discora"), "#!/bin/sh\n");
    // The execute bit is part of the fixture: endToEnd() checks that the installed copy of this
    // file can still be run.
    QVERIFY(QFile::setPermissions(m_disk + QStringLiteral("/menu/Discora"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    writeFile(m_disk + QStringLiteral("/menu/Discora.ini"), "[general]\n");
    writeFile(m_disk + QStringLiteral("/menu/pics/a.bmp"), "BM");
    writeFile(m_disk + QStringLiteral("/extra/notes.txt"), "notes");
    // Tests start with the disk as the current folder. currentFolderAndRelativeDestination() moves
    // elsewhere to show that the installer does not depend on this.
    QVERIFY(QDir::setCurrent(m_disk));
}

void TestInstall::cleanup()
{
    // Moves out of the disk folder, which the next init() or the destructor of m_tmp is about to
    // delete. Otherwise the process would be left with a current folder that no longer exists.
    QDir::setCurrent(QDir::tempPath());
}

void TestInstall::sourcePresent_data()
{
    QTest::addColumn<QString>("path"); // relative to the disk
    QTest::addColumn<bool>("present");
    QTest::newRow("file") << "extra/notes.txt" << true;
    QTest::newRow("file, backslashes") << "extra\\notes.txt" << true;
    QTest::newRow("folder") << "menu" << true;
    QTest::newRow("folder *.*") << "menu\\*.*" << true;
    QTest::newRow("missing file") << "extra/none.txt" << false;
    QTest::newRow("missing folder *.*") << "cd2\\*.*" << false;
    // A trailing *.* asks for the contents of a folder, so a plain file in front of it does not
    // count, although notes.txt itself exists.
    QTest::newRow("file named before *.*") << "extra/notes.txt/*.*" << false;
    QTest::newRow("other pattern, folder there") << "extra/*.txt" << true;
    QTest::newRow("other pattern, folder missing") << "cd2/*.txt" << false;
}

void TestInstall::sourcePresent()
{
    QFETCH(QString, path);
    QFETCH(bool, present);
    QCOMPARE(tarvik::SourcePresent(m_disk + u'/' + path), present);
}

// With a trailing *.* the name shown is the folder with its closing separator; otherwise it is
// whatever follows the last slash, backslash or colon. A path that ends in a separator therefore
// gives an empty name.
void TestInstall::diskPromptName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("folder *.*") << "/media/cd/data/*.*" << "/media/cd/data/";
    QTest::newRow("backslash *.*") << "D:\\data\\*.*" << "D:\\data\\";
    // Only the *.* at the end is cut off. The one in the middle is kept as an ordinary part of the
    // path.
    QTest::newRow("last part's *.*") << "/a/*.*/b/*.*" << "/a/*.*/b/";
    QTest::newRow("file") << "/media/cd/data/movie.mpg" << "movie.mpg";
    QTest::newRow("file, backslash") << "D:\\data\\movie.mpg" << "movie.mpg";
    QTest::newRow("after a colon") << "D:movie.mpg" << "movie.mpg";
    QTest::newRow("folder") << "/media/cd/data" << "data";
    QTest::newRow("trailing separator") << "/media/cd/data/" << "";
    QTest::newRow("bare name") << "movie.mpg" << "movie.mpg";
}

void TestInstall::diskPromptName()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(tarvik::DiskPromptName(path), name);
}

void TestInstall::placement_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("hasBar");
    QTest::addColumn<QRect>("bar");
    QTest::addColumn<QPoint>("place");
    // The window of 500 by 210 is centred: (1280 - 500) / 2 = 390 and (800 - 210) / 2 = 295. A
    // bar's height is subtracted before centring, so 30 pixels at the bottom give (800 - 30 - 210)
    // / 2 = 280.
    QTest::newRow("no bar") << QSize(1280, 800) << false << QRect() << QPoint(390, 295);
    QTest::newRow("bottom bar") << QSize(1280, 800) << true << QRect(0, 770, 1280, 30) << QPoint(390, 280);
    // A bar at the top is handled like one at the bottom: (800 - 31 - 210) / 2 = 279.5, cut to
    // 279. The window is not moved down by the height of the bar.
    QTest::newRow("top bar") << QSize(1280, 800) << true << QRect(0, 0, 1280, 31) << QPoint(390, 279);
    QTest::newRow("side bar takes no height") << QSize(1280, 800) << true << QRect(0, 0, 60, 800) << QPoint(390, 295);
    QTest::newRow("odd sizes truncate") << QSize(1025, 769) << false << QRect() << QPoint(262, 279);
    // Negative results are cut towards zero and not rounded down: (401 - 500) / 2 = -49.5 becomes
    // -49, and (201 - 210) / 2 = -4.5 becomes -4. A shift or a floor would give -50 and -5.
    QTest::newRow("screen smaller than window") << QSize(401, 201) << false << QRect() << QPoint(-49, -4);
}

void TestInstall::placement()
{
    QFETCH(QSize, screen);
    QFETCH(bool, hasBar);
    QFETCH(QRect, bar);
    QFETCH(QPoint, place);
    QCOMPARE(tarvik::installWindowPlace(screen, hasBar, bar, QSize(500, 210)), place);
}

// A title comes from the disk, so it is turned into a single plain file name before it is used in
// a path. Slashes and backslashes become underscores, leading dots are dropped, and a title with
// nothing left becomes "Discora". The applications menu name goes further: after its fixed prefix,
// characters such as spaces, dots, question marks and angle brackets become hyphens, while
// underscores and accented letters stay.
void TestInstall::launcherName_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("folder"); // also the desktop launcher's name
    QTest::addColumn<QString>("id");     // the applications menu's launcher
    QTest::newRow("plain") << "My Menu" << "My Menu" << "discora-disk-My-Menu";
    QTest::newRow("question mark") << "Menu?" << "Menu?" << "discora-disk-Menu-";
    QTest::newRow("slashes") << "a/b\\c" << "a_b_c" << "discora-disk-a_b_c";
    // The separators turn the title into ".._.._etc_x", and dropping the leading dots leaves
    // "_.._etc_x". The dots in the middle are harmless in a folder name, but the menu name
    // replaces them too, which gives "_--_etc_x".
    QTest::newRow("climbing") << "../../etc/x" << "_.._etc_x" << "discora-disk-_--_etc_x";
    QTest::newRow("dot dot") << ".." << "Discora" << "discora-disk-Discora";
    QTest::newRow("dot") << "." << "Discora" << "discora-disk-Discora";
    QTest::newRow("hidden") << ".menu" << "menu" << "discora-disk-menu";
    QTest::newRow("into the autostart folder") << ".config/autostart" << "config_autostart"
                                               << "discora-disk-config_autostart";
    QTest::newRow("empty") << "" << "Discora" << "discora-disk-Discora";
    QTest::newRow("blank") << "  " << "Discora" << "discora-disk-Discora";
    QTest::newRow("another program's name") << "feh" << "feh" << "discora-disk-feh";
    QTest::newRow("accents") << "Été für" << "Été für" << "discora-disk-Été-für";
    QTest::newRow("error default") << "<Error>" << "<Error>" << "discora-disk--Error-";
}

void TestInstall::launcherName()
{
    QFETCH(QString, title);
    QFETCH(QString, folder);
    QFETCH(QString, id);
    QCOMPARE(tarvik::installFolderName(title), folder);
    QCOMPARE(tarvik::launcherFileName(title), folder + QStringLiteral(".desktop"));
    QCOMPARE(tarvik::applicationsLauncherName(title), id + QStringLiteral(".desktop"));
}

// The rule compares the last character with the full stop by character code and adds a stop only
// when the character sorts after it. That is why "!" and ")" are left alone while letters and
// digits get one. An empty message has no last character and stays empty.
void TestInstall::fullStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Out of memory" << "Out of memory.";
    QTest::newRow("full stop") << "Done." << "Done.";
    QTest::newRow("exclamation sorts before") << "Stop!" << "Stop!";
    QTest::newRow("closing parenthesis sorts before") << "Failed (5)" << "Failed (5)";
    QTest::newRow("digit sorts after") << "Code 5" << "Code 5.";
    QTest::newRow("empty") << "" << "";
}

void TestInstall::fullStop()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(tarvik::withFullStop(message), shown);
}

void TestInstall::formCreate_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("folder"); // below home
    // Shows how forgiving the ini reading is: section and key match in any letter case, spaces
    // around the equals sign are ignored and the quotes are not part of the value.
    QTest::newRow("title") << QByteArray("[GENERAL]\ntitle = \"My Menu\"\n") << "My Menu" << "My Menu";
    // A missing key yields the default "<Error>", which is then treated like any other title. The
    // next row differs: there the key is present but empty, so the title stays empty and only the
    // folder name falls back to "Discora".
    QTest::newRow("no title") << QByteArray("[general]\n") << "<Error>" << "<Error>";
    // Never the home folder itself, nor a folder below another one.
    QTest::newRow("empty title") << QByteArray("[general]\nTitle=\n") << "" << "Discora";
    QTest::newRow("dot") << QByteArray("[general]\nTitle=.\n") << "." << "Discora";
    QTest::newRow("a path") << QByteArray("[general]\nTitle=.config/autostart\n") << ".config/autostart"
                            << "config_autostart";
}

void TestInstall::formCreate()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, title);
    QFETCH(QString, folder);
    writeFile(m_disk + QStringLiteral("/Tarvik.ini"), ini);
    // The recorder comes before the window because the constructor can already show a box, as
    // configMissing() demonstrates. Here none may appear.
    MessageRecorder boxes;
    tarvik::TfInstall w(m_disk);
    QVERIFY(boxes.shown.isEmpty());
    QVERIFY(!w.terminateRequested());
    QCOMPARE(w.iniFileName(), m_disk + QStringLiteral("/Tarvik.ini"));
    QCOMPARE(w.windowTitle(), title + QStringLiteral(" Setup"));
    QCOMPARE(w.lblText()->text(), QStringLiteral("Select the folder to install ") + title + QStringLiteral(" in :"));
    QCOMPARE(w.lblInfo()->text(), QStringLiteral("This will install ") + title
                                    + QStringLiteral(" in your computer and will create an icon for launch the menu "
                                                     "in your desktop. If you want to uninstall it later, simply "
                                                     "delete the installation folder."));
    // The window texts show the title exactly as written on the disk, while the proposed folder
    // uses the cleaned name. For ".config/autostart" the caption keeps the slash and the field
    // ends in "config_autostart".
    QCOMPARE(w.edDirectory()->text(), m_home + u'/' + folder);
    QCOMPARE(w.lblStatus()->text(), QString());
    QCOMPARE(w.lblLink()->text(), tarvik::MakerWebAddress);
    // Being the default button means that Enter starts the installation with the proposed folder.
    // The title tests further down rely on this when they speak of pressing Enter.
    QVERIFY(w.btnInstall()->isDefault());
    QCOMPARE(w.size(), QSize(492, 183));

    platform::ShellRecorder opener;
    QTest::mouseClick(w.lblLink(), Qt::LeftButton);
    QCOMPARE(opener.opened, QList<QUrl>{QUrl(QStringLiteral("http://www.discora.example"))});
}

void TestInstall::configMissing()
{
    QFile::remove(m_disk + QStringLiteral("/Tarvik.ini"));
    MessageRecorder boxes;
    // The disk folder is passed with a trailing slash here and without one elsewhere. The path in
    // the message must hold a single slash either way.
    tarvik::TfInstall w(m_disk + u'/');
    // The constructor cannot refuse to build the window, so it sets this flag and leaves ending
    // the program to its caller. The window is still filled in, with "<Error>" as the title.
    QVERIFY(w.terminateRequested());
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown.front().text, m_disk + QStringLiteral("/Tarvik.ini not found"));
    QCOMPARE(boxes.shown.front().caption, QStringLiteral("Config file not found"));
    QCOMPARE(boxes.shown.front().icon, MsgIcon::Error);
    QCOMPARE(w.windowTitle(), QStringLiteral("<Error> Setup"));
}

void TestInstall::browse()
{
    MessageRecorder boxes;
    tarvik::TfInstall w(m_disk);
    platform::FolderPickerRecorder picker;
    // The picker has no answer set yet, which acts as a cancelled dialog: the question is asked
    // but the field keeps its text.
    w.btnBrowseClick();
    QCOMPARE(w.edDirectory()->text(), m_home + QStringLiteral("/Menu"));
    QCOMPARE(picker.captions, QStringList{QStringLiteral("Select the folder to install the files in:")});
    // The title's folder name is appended to the chosen folder. The root already ends in a slash,
    // so the join must give "/Menu" and not "//Menu".
    picker.answer = QStringLiteral("/");
    w.btnBrowseClick();
    QCOMPARE(w.edDirectory()->text(), QStringLiteral("/Menu"));
    picker.answer = QStringLiteral("/srv/apps");
    w.btnBrowseClick();
    QCOMPARE(w.edDirectory()->text(), QStringLiteral("/srv/apps/Menu"));
}

void TestInstall::endToEnd()
{
    // An existing destination is used as it is once the user says so; same-named
    // files are replaced.
    const QString dest = m_home + QStringLiteral("/Menu");
    writeFile(dest + QStringLiteral("/Discora.ini"), "old");
    writeFile(dest + QStringLiteral("/mine.txt"), "mine");

    // The icon beside the menu program, named in another letter case on the disk.
    writeFile(m_disk + QStringLiteral("/menu/discora.PNG"), "png");

    MessageRecorder boxes;
    // The answer goes to the question about the existing folder. Without it the recorder would
    // give the default, which is No, and nothing would be installed.
    boxes.answers = {platform::IdYes};
    tarvik::TfInstall w(m_disk);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.btnInstallClick(); // the real progress dialog, offscreen

    QCOMPARE(texts(boxes.shown), (QStringList{mergeQuestion(dest), QStringLiteral("Installation successful!")}));
    QCOMPARE(boxes.shown.front().buttons, platform::MsgButtons::YesNo);
    // No is the default, so pressing Enter without reading cannot merge the disk into a folder
    // that is already in use.
    QCOMPARE(boxes.shown.front().defaultAnswer, int(platform::IdNo));
    QCOMPARE(boxes.shown.back().caption, QStringLiteral("Menu Setup"));
    QCOMPARE(boxes.shown.back().icon, MsgIcon::Information);
    QVERIFY(!w.isVisible());
    // The window is hidden but keeps the state of its last step, which shows that the icon came
    // after the copying. The wait cursor is also still set at this point.
    QCOMPARE(w.lblStatus()->text(), QStringLiteral("Creating desktop icon..."));
    QVERIFY(!w.btnInstall()->isEnabled());
    QVERIFY(w.lblStatus()->isEnabled());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    // mine.txt was there before and survives, while the old Discora.ini is replaced, as the next
    // check shows. The icon keeps the letter case it has on the disk, and the launcher below must
    // use that same spelling in its Icon line.
    QCOMPARE(listTree(dest), (QStringList{"Discora", "Discora.ini", "discora.PNG", "mine.txt", "notes.txt", "pics/",
                                          "pics/a.bmp"}));
    QCOMPARE(readFile(dest + QStringLiteral("/Discora.ini")), QByteArray("[general]\n"));
    QCOMPARE(readFile(dest + QStringLiteral("/mine.txt")), QByteArray("mine"));
    QVERIFY(QFileInfo(dest + QStringLiteral("/Discora")).isExecutable());

    const QString link = m_desktop + QStringLiteral("/Menu.desktop");
    QCOMPARE(listTree(m_desktop), QStringList{QStringLiteral("Menu.desktop")});
    // The whole file is compared, so key order and trailing slashes count: Path and the last key
    // end in a slash. Exec is quoted, so a folder name with spaces remains one argument.
    const QByteArray launcher = ("[Desktop Entry]\nType=Application\nVersion=1.0\nName=Menu\nExec=\"" + dest
                                 + "/Discora\"\nPath=" + dest + "/\nIcon=" + dest + "/discora.PNG\nTerminal=false\n"
                                 + "X-Discora-Installed-Folder=" + dest + "/\n")
                                    .toUtf8();
    QCOMPARE(readFile(link), launcher);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(link).constData(), &st), 0);
    // Desktops commonly want a launcher to be executable before they start it, so the mode is
    // checked exactly and does not depend on the umask of the session.
    QCOMPARE(int(st.st_mode & 0777), 0755);
    validateLauncher(link);
    // The same launcher in the applications menu, for desktops that show no icons.
    QCOMPARE(readFile(m_home + QStringLiteral("/.local/share/applications/discora-disk-Menu.desktop")), launcher);

    // At most once per run.
    boxes.shown.clear();
    // The handler is called directly, so the disabled button does not stop it. The second call has
    // to return by itself, without a question or a message.
    w.btnInstallClick();
    QVERIFY(boxes.shown.isEmpty());
}

void TestInstall::failures_data()
{
    QTest::addColumn<QString>("destination"); // relative to the temp folder
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("installed"); // the destination afterwards

    const QStringList menu = {"Discora", "Discora.ini", "pics/", "pics/a.bmp"};
    const QStringList menuAndNotes = {"Discora", "Discora.ini", "notes.txt", "pics/", "pics/a.bmp"};
    // Only the last part of the destination is created. home/none does not exist, so the installer
    // reports an error instead of making the whole chain of folders.
    QTest::newRow("parent missing") << "home/none/Menu" << kIni << QList<int>{}
                                    << QStringList{"I/O error: Invalid file name."} << QStringList{};
    QTest::newRow("a file where the folder should be")
        << "disk/extra/notes.txt" << kIni << QList<int>{} << QStringList{"I/O error: Directory already exists."}
        << QStringList{};
    QTest::newRow("a file above the folder") << "disk/extra/notes.txt/Menu" << kIni << QList<int>{}
                                             << QStringList{"I/O error: Invalid file name."} << QStringList{};
    // A failed copy produces two boxes, the error of the copy itself and then the installer's own
    // closing message. A Menu Folder key that names a missing folder and one that is absent
    // altogether end the same way.
    QTest::newRow("menu folder missing") << "home/Menu" << QByteArray("[general]\nTitle=Menu\nMenu Folder=gone\n")
                                         << QList<int>{} << QStringList{"<copy error>", CopyFailed}
                                         << QStringList{};
    QTest::newRow("menu folder absent")
        << "home/Menu" << QByteArray("[general]\nTitle=Menu\n") << QList<int>{}
        << QStringList{"<copy error>", CopyFailed} << QStringList{};
    // Sources are copied in order and nothing is rolled back: File1 has already delivered
    // notes.txt when File2 fails, so the menu and the notes both stay in the destination.
    QTest::newRow("source missing")
        << "home/Menu" << iniText("Menu", "File Count=2\nFile1=extra\\*.*\nFile2=extra\\none.txt\n") << QList<int>{}
        << QStringList{"<copy error>", CopyFailed} << menuAndNotes;
    QTest::newRow("source key absent")
        << "home/Menu" << QByteArray("[general]\nTitle=Menu\nMenu Folder=menu\nFile Count=1\n") << QList<int>{}
        << QStringList{"<copy error>", CopyFailed} << menu;
    // The menu folder is copied before the first source is looked at, so cancelling the prompt for
    // File1 leaves the menu files but not notes.txt.
    QTest::newRow("disk prompt cancelled")
        << "home/Menu" << QByteArray(kIni + "ChangeCD1=1\n") << QList<int>{platform::IdCancel}
        << QStringList{"Please change to the disk which contains \"\\extra\\\"", "Installation aborted!"}
        << menu;
    QTest::newRow("desktop folder cannot be made")
        << "home/Menu" << kIni << QList<int>{}
        << QStringList{"Error creating desktop icon!"} << menuAndNotes;
}

void TestInstall::failures()
{
    QFETCH(QString, destination);
    QFETCH(QByteArray, ini);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, installed);
    writeFile(m_disk + QStringLiteral("/Tarvik.ini"), ini);
    // The setup depends on the row's name, so the text here and in failures_data() must stay the
    // same. With a plain file at the desktop's path the folder can be neither used nor created.
    if (QTest::currentDataTag() == QLatin1String("desktop folder cannot be made")) {
        QVERIFY(QDir(m_desktop).removeRecursively());
        writeFile(m_desktop, "a file where the folder should be");
    }
    // Taken after the row's ini file is written and before the installation. In some rows the
    // destination lies on the disk itself, and this listing then shows that nothing was created
    // there.
    const QStringList diskBefore = listTree(m_disk);

    MessageRecorder boxes;
    boxes.answers = answers;
    platform::CopyProgressRecorder progress;
    tarvik::TfInstall w(m_disk);
    w.show();
    w.edDirectory()->setText(m_tmp.filePath(destination));
    w.btnInstallClick();

    QCOMPARE(texts(boxes.shown), messages);
    const MessageRequest last = boxes.shown.back();
    QCOMPARE(last.icon, MsgIcon::Error);
    // Only a failed desktop icon has its own caption. Copy errors, folder errors and a cancelled
    // prompt share the general one.
    QCOMPARE(last.caption, last.text.startsWith(QLatin1String("Error creating"))
                               ? QStringLiteral("Installation error")
                               : QStringLiteral("Discora Installer Tool"));
    // These failures come after the installation has begun and close the window. A blank
    // destination, a refused folder or an answer of No leaves it open for another try.
    QVERIFY(!w.isVisible());
    // Nothing lost: the disk is untouched, what was copied stays, no launcher.
    QCOMPARE(listTree(m_disk), diskBefore);
    QCOMPARE(readFile(m_disk + QStringLiteral("/extra/notes.txt")), QByteArray("notes"));
    if (!destination.startsWith(QLatin1String("disk")))
        QCOMPARE(listTree(m_tmp.filePath(destination)), installed);
    QVERIFY(listTree(m_desktop).isEmpty());
}

void TestInstall::readOnlyParent()
{
    // Permission bits do not hold root back, so the folder would be created and the expected error
    // would never come.
    if (::geteuid() == 0)
        QSKIP("root makes folders in read-only folders");
    const QString parent = m_tmp.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(parent));
    QVERIFY(QFile::setPermissions(parent, QFile::ReadOwner | QFile::ExeOwner));
    MessageRecorder boxes;
    tarvik::TfInstall w(m_disk);
    w.edDirectory()->setText(parent + QStringLiteral("/Menu"));
    w.btnInstallClick();
    // The rights are given back before the first comparison, because a failing QCOMPARE returns at
    // once and would leave the folder locked.
    QFile::setPermissions(parent, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(texts(boxes.shown), QStringList{QStringLiteral("I/O error: Access denied.")});
    QVERIFY(listTree(parent).isEmpty());
}

void TestInstall::diskChange()
{
    // OK with the wrong disk asks again; "yes" is no number, so no prompt for File1.
    const QString cd2 = m_tmp.filePath(QStringLiteral("media/cd2/Data"));
    // ChangeCD1 is "yes", which is no number and counts as off. ChangeCD3 is "$1", the hexadecimal
    // notation for 1, and counts as on. File1 is therefore copied without a question, while File2
    // and File3 each prompt.
    writeFile(m_disk + QStringLiteral("/Tarvik.ini"),
              iniText("Menu", "File Count=3\nFile1=extra\\*.*\nChangeCD1=yes\nFile2=Data\\*.*\nChangeCD2=1\n"
                              "File3=..\\Data\\movie.mpg\nChangeCD3=$1\n"));
    DiskSwapper boxes;
    boxes.disk = cd2;
    boxes.swapAt = 2;
    // One answer for each prompt: the first OK finds no disk, the second finds the folder that
    // DiskSwapper has just made, the third does not find the movie, and the last one cancels. The
    // Data folder is empty, so its copy succeeds without adding a file.
    boxes.answers = {platform::IdOk, platform::IdOk, platform::IdOk, platform::IdCancel};
    platform::CopyProgressRecorder progress;
    tarvik::TfInstall w(m_disk);
    w.edDirectory()->setText(m_home + QStringLiteral("/Menu"));
    w.btnInstallClick();
    const QString cd2Prompt = QStringLiteral("Please change to the disk which contains \"\\Data\\\"");
    const QString moviePrompt = QStringLiteral("Please change to the disk which contains \"movie.mpg\"");
    QCOMPARE(texts(boxes.shown),
             (QStringList{cd2Prompt, cd2Prompt, moviePrompt, moviePrompt, "Installation aborted!"}));
    QCOMPARE(boxes.shown.front().caption, QStringLiteral("Disk change"));
    QCOMPARE(boxes.shown.front().icon, MsgIcon::None);
    QCOMPARE(boxes.shown.front().buttons, platform::MsgButtons::OkCancel);
    QCOMPARE(listTree(m_home + QStringLiteral("/Menu")),
             (QStringList{"Discora", "Discora.ini", "notes.txt", "pics/", "pics/a.bmp"}));

    // The prompt comes even when the disk is in.
    init();
    writeFile(m_disk + QStringLiteral("/Tarvik.ini"), kIni + "ChangeCD1=1\n");
    MessageRecorder again;
    tarvik::TfInstall w2(m_disk);
    w2.btnInstallClick();
    QCOMPARE(texts(again.shown), (QStringList{"Please change to the disk which contains \"\\extra\\\"",
                                              successFrom({m_disk})}));
}

void TestInstall::titleCannotLeaveTheDesktop()
{
    writeFile(m_disk + QStringLiteral("/Tarvik.ini"), iniText("../../../x/Evil"));
    MessageRecorder boxes;
    platform::CopyProgressRecorder progress;
    tarvik::TfInstall w(m_disk);
    const QString dest = m_home + QStringLiteral("/Evil");
    // The destination is typed in by hand, so this test is only about the launcher's name. The
    // three leading steps become ".._.._.._x_Evil", which loses its first dots. The Name line
    // inside the launcher still shows the title unchanged, since it is text and not a path.
    w.edDirectory()->setText(dest);
    w.btnInstallClick();
    QCOMPARE(texts(boxes.shown), QStringList{QStringLiteral("Installation successful!")});
    QCOMPARE(listTree(m_desktop), QStringList{QStringLiteral("_.._.._x_Evil.desktop")});
    QVERIFY(readFile(m_desktop + QStringLiteral("/_.._.._x_Evil.desktop")).contains("\nName=../../../x/Evil\n"));
    QVERIFY(!QFileInfo::exists(m_tmp.filePath(QStringLiteral("x"))));
}

void TestInstall::emptyDestination()
{
    MessageRecorder boxes;
    tarvik::TfInstall w(m_disk);
    w.show();
    // Two spaces count as empty. This is noticed before anything starts, so the window stays open
    // and the button can be used again.
    w.edDirectory()->setText(QStringLiteral("  "));
    w.btnInstallClick();
    QCOMPARE(texts(boxes.shown), QStringList{QStringLiteral("I/O error: Invalid file name.")});
    QVERIFY(w.isVisible());
    QVERIFY(w.btnInstall()->isEnabled());
    QVERIFY(listTree(m_desktop).isEmpty());
}

void TestInstall::escapeCloses()
{
    MessageRecorder boxes;
    tarvik::TfInstall w(m_disk);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The key goes to the text field, where a user's focus would be, and still has to reach the
    // window. Closing this way asks nothing and reports nothing.
    QTest::keyClick(w.edDirectory(), Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QVERIFY(boxes.shown.isEmpty());
}

void TestInstall::missingDesktopFolderIsMade()
{
    // A missing desktop folder is created on the way. This differs from the row in failures_data()
    // where a plain file occupies its place and the icon fails.
    QVERIFY(QDir(m_desktop).removeRecursively());
    MessageRecorder boxes;
    tarvik::TfInstall w(m_disk);
    w.btnInstallClick();
    QCOMPARE(texts(boxes.shown), QStringList{QStringLiteral("Installation successful!")});
    QCOMPARE(listTree(m_desktop), QStringList{QStringLiteral("Menu.desktop")});
    QVERIFY(QFileInfo(m_home + QStringLiteral("/.local/share/applications/discora-disk-Menu.desktop")).isFile());
}

void TestInstall::applicationsMenuFailureIsNoIconFailure()
{
    // The desktop icon is there; only the applications menu's entry could not be made.
    writeFile(m_home + QStringLiteral("/.local/share/applications"), "a file where the folder should be");
    MessageRecorder boxes;
    platform::CopyProgressRecorder progress;
    tarvik::TfInstall w(m_disk);
    w.btnInstallClick();
    QFile::remove(m_home + QStringLiteral("/.local/share/applications"));
    QCOMPARE(texts(boxes.shown), QStringList{QStringLiteral("Installation successful!")});
    QCOMPARE(listTree(m_desktop), QStringList{QStringLiteral("Menu.desktop")});
}

void TestInstall::emptyMenuFolderIsTheInstallersOwn()
{
    // An empty value is not the same as a missing key. Empty means the folder the installer itself
    // lies in, so the entire disk is copied, ini file included; without the key the copy fails.
    writeFile(m_disk + QStringLiteral("/Tarvik.ini"), "[general]\nTitle=Menu\nMenu Folder=\n");
    MessageRecorder boxes;
    tarvik::TfInstall w(m_disk);
    w.btnInstallClick();
    QCOMPARE(texts(boxes.shown), QStringList{QStringLiteral("Installation successful!")});
    QCOMPARE(listTree(m_home + QStringLiteral("/Menu")), listTree(m_disk));
}

void TestInstall::currentFolderAndRelativeDestination()
{
    // Started from elsewhere: the disk's sources still lie beside the installer, the
    // typed folder lies below home, and the current folder is left alone so the disk
    // is free to be ejected.
    const QString elsewhere = m_tmp.filePath(QStringLiteral("elsewhere"));
    // This empty menu folder is a decoy. If the disk's relative paths were resolved against the
    // current folder, the installer would find it and copy nothing, with no error to show for it.
    QVERIFY(QDir().mkpath(elsewhere + QStringLiteral("/menu")));
    QVERIFY(QDir::setCurrent(elsewhere));
    MessageRecorder boxes;
    tarvik::TfInstall w(m_disk);
    w.edDirectory()->setText(QStringLiteral("Typed"));
    w.btnInstallClick();
    QCOMPARE(texts(boxes.shown), QStringList{QStringLiteral("Installation successful!")});
    QCOMPARE(QDir::currentPath(), elsewhere);
    QCOMPARE(listTree(m_home + QStringLiteral("/Typed")),
             (QStringList{"Discora", "Discora.ini", "notes.txt", "pics/", "pics/a.bmp"}));
    QVERIFY(listTree(elsewhere + QStringLiteral("/menu")).isEmpty());
}

void TestInstall::namesInAnyCase()
{
    // Written on Windows: the file names on the disk differ in case from the file.
    QVERIFY(QFile::rename(m_disk + QStringLiteral("/Tarvik.ini"), m_disk + QStringLiteral("/TARVIK.INI")));
    writeFile(m_disk + QStringLiteral("/TARVIK.INI"),
              "[General]\r\nTitle=Menu\r\nMenu Folder=MENU\r\nFile Count=2\r\nFile1=Extra\\NOTES.TXT\r\n"
              "File2=EXTRA\\*.*\r\nChangeCD2=1\r\n");
    MessageRecorder boxes;
    tarvik::TfInstall w(m_disk);
    QVERIFY(!w.terminateRequested());
    QCOMPARE(w.windowTitle(), QStringLiteral("Menu Setup"));
    w.btnInstallClick();
    // The prompt repeats the spelling from the ini file, while the installed files keep the names
    // they have on the disk. Both sources bring in the same notes.txt, so the second copy replaces
    // the first without a question.
    QCOMPARE(texts(boxes.shown), (QStringList{"Please change to the disk which contains \"\\EXTRA\\\"",
                                              successFrom({m_disk})}));
    QCOMPARE(listTree(m_home + QStringLiteral("/Menu")),
             (QStringList{"Discora", "Discora.ini", "notes.txt", "pics/", "pics/a.bmp"}));
}

void TestInstall::sourcesOnOtherDisks_data()
{
    QTest::addColumn<QString>("disk2");   // where disk 2 is, below the temp folder
    QTest::addColumn<QByteArray>("files");
    QTest::addColumn<QStringList>("prompts");
    QTest::addColumn<QStringList>("installed");
    const QStringList file = {"Discora", "Discora.ini", "movie.mpg", "pics/", "pics/a.bmp"};
    const QStringList menu = {"Discora", "Discora.ini", "pics/", "pics/a.bmp"};
    QTest::newRow("mounted under its label, prompted")
        << "media/DISK 2" << QByteArray("File Count=1\nFile1=Data\\*.*\nChangeCD1=1\n")
        << QStringList{"Please change to the disk which contains \"\\Data\\\""} << file;
    // Without a disk change, drive D: is still disk 1.
    QTest::newRow("mounted, drive letter, no prompt")
        << "media/cd2" << QByteArray("File Count=1\nFile1=D:\\DATA\\Movie.MPG\n")
        << QStringList{"<copy error>", CopyFailed} << menu;
    QTest::newRow("beside disk 1, no prompt")
        << "disk2" << QByteArray("File Count=1\nFile1=data\n") << QStringList{"<copy error>", CopyFailed} << menu;
    // A source that names a folder without *.* is copied as a folder, so the movie ends up in
    // data/. In the first row Data\*.* copies only the contents, and the movie lands directly in
    // the destination.
    QTest::newRow("unpacked beside disk 1")
        << "disk2" << QByteArray("File Count=1\nFile1=data\nChangeCD1=1\n")
        << QStringList{"Please change to the disk which contains \"data\""}
        << QStringList{"Discora", "Discora.ini", "data/", "data/movie.mpg", "pics/", "pics/a.bmp"};
}

void TestInstall::sourcesOnOtherDisks()
{
    QFETCH(QString, disk2);
    QFETCH(QByteArray, files);
    QFETCH(QStringList, prompts);
    QFETCH(QStringList, installed);
    writeFile(m_tmp.filePath(disk2) + QStringLiteral("/data/movie.mpg"), "movie");
    writeFile(m_disk + QStringLiteral("/Tarvik.ini"), "[general]\nTitle=Menu\nMenu Folder=menu\n" + files);
    MessageRecorder boxes;
    tarvik::TfInstall w(m_disk);
    w.btnInstallClick();
    // Rows list only the boxes up to the copying, and the closing message is added here. After a
    // requested disk change the success message comes from successFrom() with the disk that was
    // used; otherwise it is the plain text.
    if (!prompts.contains(CopyFailed))
        prompts << (files.contains("ChangeCD") ? successFrom({m_tmp.filePath(disk2)}) : QStringLiteral("Installation successful!"));
    QCOMPARE(texts(boxes.shown), prompts);
    QCOMPARE(listTree(m_home + QStringLiteral("/Menu")), installed);
}

// The picker opens at the nearest existing folder above the typed one. For ~/a/b/c/Menu none of a,
// b and c exists, so the search climbs up to home. Relative text is taken from home, and empty
// text gives home as well.
void TestInstall::pickerStartFolder_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("start"); // "~" stands for home
    QTest::newRow("proposed folder") << "~/Menu" << "~";
    QTest::newRow("deep missing folders") << "~/a/b/c/Menu" << "~";
    QTest::newRow("existing folder's parent") << "~/Desktop/Menu" << "~/Desktop";
    QTest::newRow("relative") << "Desktop/Menu" << "~/Desktop";
    QTest::newRow("empty") << "" << "~";
    QTest::newRow("root") << "/Menu" << "/";
}

void TestInstall::pickerStartFolder()
{
    QFETCH(QString, typed);
    QFETCH(QString, start);
    // The tilde is only shorthand in the rows. It is replaced before the installer sees the text,
    // so nothing here depends on the installer understanding it.
    typed.replace(u'~', m_home);
    start.replace(u'~', m_home);
    QCOMPARE(tarvik::pickerStartFolder(typed, m_home), start);

    // The window hands it to the picker.
    MessageRecorder boxes;
    tarvik::TfInstall w(m_disk);
    platform::FolderPickerRecorder picker;
    w.edDirectory()->setText(typed);
    w.btnBrowseClick();
    QCOMPARE(picker.startFolders, QStringList{start});
}

void TestInstall::launcherTrustedWhereGioExists()
{
    // A stand-in gio that records how it was asked.
    const QString bin = m_tmp.filePath(QStringLiteral("bin"));
    const QString record = m_tmp.filePath(QStringLiteral("gio.txt"));
    // The script writes each argument on its own line, so the record shows exactly how the command
    // was split. Every call overwrites the file, which leaves the arguments of the last one.
    writeFile(bin + QStringLiteral("/gio"),
              "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(record) + "'\n");
    QVERIFY(QFile::setPermissions(bin + QStringLiteral("/gio"), QFile::ReadOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front of the old search path, so this script is found before an installed
    // gio, while the shell tools remain reachable.
    qputenv("PATH", QFile::encodeName(bin) + ':' + path);
    MessageRecorder boxes;
    tarvik::TfInstall w(m_disk);
    w.btnInstallClick();
    // Restored before the comparisons, since a failing one leaves the function and the changed
    // path would carry over into later tests.
    qputenv("PATH", path);
    QCOMPARE(texts(boxes.shown), QStringList{QStringLiteral("Installation successful!")});
    QCOMPARE(readFile(record), "set\n" + QFile::encodeName(m_desktop) + "/Menu.desktop\nmetadata::trusted\ntrue\n");
}

// The folder field is named by its label; the maker's address is a link that opens.
void TestInstall::readsToAScreenReader()
{
    MessageRecorder boxes;
    tarvik::TfInstall w(m_disk);
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(w.edDirectory());
    // The field has no name of its own to read out, so it has to take the text of the label that
    // belongs to it.
    QCOMPARE(field->text(QAccessible::Name), w.lblText()->text());
    QAccessibleInterface *link = QAccessible::queryAccessibleInterface(w.lblLink());
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), w.lblLink()->text());
    platform::ShellRecorder opener;
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Waits for the result because the link may open only after doAction() has returned to the
    // event loop.
    QTRY_COMPARE(opener.opened, QList<QUrl>{QUrl(QStringLiteral("http://www.discora.example"))});
}

// The disk's title names the folder proposed below home; pressing Enter never
// installs into home itself or a folder of the user's, unasked.
void TestInstall::titleNeverNamesAFolderOfTheUser_data()
{
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QString>("installedIn"); // below home; empty: nothing installed
    QTest::newRow("empty") << QByteArray("") << "Discora";
    QTest::newRow("dot") << QByteArray(".") << "Discora";
    QTest::newRow("the autostart folder") << QByteArray(".config/autostart") << "config_autostart";
    QTest::newRow("the user's pictures, answered No") << QByteArray("Pictures") << "";
}

void TestInstall::titleNeverNamesAFolderOfTheUser()
{
    QFETCH(QByteArray, title);
    QFETCH(QString, installedIn);
    writeFile(m_home + QStringLiteral("/.profile"), "the user's profile");
    writeFile(m_home + QStringLiteral("/docs/readme.txt"), "the user's notes");
    writeFile(m_home + QStringLiteral("/Pictures/holiday.bmp"), "BM the user's photo");
    QVERIFY(QDir().mkpath(m_home + QStringLiteral("/.config/autostart")));
    writeFile(m_disk + QStringLiteral("/Tarvik.ini"), iniText(title));
    // The disk carries the same names as the user's files, so an installation into home or
    // Pictures would visibly overwrite them. The leading dot also shows that *.* takes hidden
    // files along.
    writeFile(m_disk + QStringLiteral("/extra/.profile"), "the disk's profile");
    writeFile(m_disk + QStringLiteral("/extra/docs/readme.txt"), "the disk's notes");
    writeFile(m_disk + QStringLiteral("/extra/holiday.bmp"), "BM the disk's picture");
    const QStringList homeBefore = listTree(m_home);

    MessageRecorder boxes;
    platform::CopyProgressRecorder progress;
    tarvik::TfInstall w(m_disk);
    w.show();
    // No answers are queued, so the question about an existing folder gets its default, No. Only
    // the Pictures row reaches that question, since the other titles lead to folders that do not
    // exist yet.
    w.btnInstallClick(); // Enter on the proposed folder; a question is answered by its default

    QCOMPARE(readFile(m_home + QStringLiteral("/.profile")), QByteArray("the user's profile"));
    QCOMPARE(readFile(m_home + QStringLiteral("/docs/readme.txt")), QByteArray("the user's notes"));
    QCOMPARE(readFile(m_home + QStringLiteral("/Pictures/holiday.bmp")), QByteArray("BM the user's photo"));
    QVERIFY(listTree(m_home + QStringLiteral("/.config/autostart")).isEmpty());
    if (installedIn.isEmpty()) {
        QCOMPARE(texts(boxes.shown), QStringList{mergeQuestion(m_home + QStringLiteral("/Pictures"))});
        QCOMPARE(listTree(m_home), homeBefore);
        // Back where it started, for another folder.
        QVERIFY(w.isVisible());
        QVERIFY(w.btnInstall()->isEnabled());
        QVERIFY(w.edDirectory()->isEnabled());
        // Override cursors belong to the whole application, so this also requires that windows
        // from earlier tests have left none behind.
        QVERIFY(!QApplication::overrideCursor());
        return;
    }
    QCOMPARE(texts(boxes.shown), QStringList{QStringLiteral("Installation successful!")});
    QCOMPARE(readFile(m_home + u'/' + installedIn + QStringLiteral("/.profile")), QByteArray("the disk's profile"));
    QCOMPARE(listTree(m_desktop), QStringList{installedIn + QStringLiteral(".desktop")});
}

// An existing folder is written to only after a Yes, one holding a link to a folder
// not at all; the question says when other accounts control the folder.
void TestInstall::existingDestination_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("message"); // "" for none; "@" stands for the folder
    QTest::addColumn<bool>("installed");
    const QString others = QStringLiteral("\rOther accounts may change what is in it.");
    const QString stranger = QStringLiteral("\rIt belongs to another account, which can change what is installed there.");
    // An answer of 0 means that none is queued, because no question is expected. An existing but
    // empty folder that only the user controls is used without asking.
    QTest::newRow("empty") << "empty" << 0 << "" << true;
    QTest::newRow("not empty, No") << "files" << int(platform::IdNo) << mergeQuestion("@") << false;
    QTest::newRow("not empty, Yes") << "files" << int(platform::IdYes) << mergeQuestion("@") << true;
    // This folder is empty too, yet it leads to a question because its mode lets other accounts
    // write to it. The wording differs from the usual merge question for the same reason.
    QTest::newRow("others may write, No")
        << "shared" << int(platform::IdNo)
        << QStringLiteral("The folder \"@\" already exists.") + others + QStringLiteral("\r\rInstall into it anyway?")
        << false;
    QTest::newRow("another account's, No") << "stranger" << int(platform::IdNo) << mergeQuestion("@", stranger)
                                           << false;
    // This is a refusal and not a question, so there is no answer that would let the installation
    // go on.
    QTest::newRow("a link to a folder inside")
        << "link" << 0
        << QStringLiteral("The folder \"@\" holds \"@/pics\", a link to another folder: the installation would "
                          "write wherever it points.\r\rPlease choose another folder.")
        << false;
}

void TestInstall::existingDestination()
{
    QFETCH(QString, setup);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(bool, installed);
    const QString dest = m_tmp.filePath(QStringLiteral("shared/Menu"));
    const QString documents = m_home + QStringLiteral("/Documents");
    // The disk's menu holds pics/a.bmp as well. Written through the planted link, the copy would
    // replace this file, which is what the checks on the Documents folder watch for.
    writeFile(documents + QStringLiteral("/pics/a.bmp"), "the user's own");
    QVERIFY(QDir().mkpath(dest));
    if (setup == QLatin1String("files")) {
        writeFile(dest + QStringLiteral("/Discora.ini"), "mine");
        writeFile(dest + QStringLiteral("/keep.txt"), "mine");
    } else if (setup == QLatin1String("shared")) {
        // World-writable with the sticky bit, the same mode as a usual shared temporary folder.
        // chmod sets it exactly, where a mode given at creation would be reduced by the umask.
        QVERIFY(::chmod(QFile::encodeName(dest).constData(), 01777) == 0);
    } else if (setup == QLatin1String("stranger")) {
        const int other = otherAccount();
        if (other < 0)
            QSKIP("only root can give a folder to a second account (nobody)");
        writeFile(dest + QStringLiteral("/Discora.ini"), "theirs");
        QVERIFY(giveTo(dest + QStringLiteral("/Discora.ini"), other) && giveTo(dest, other));
    } else if (setup == QLatin1String("link")) {
        // Planted by another account: the disk's "pics" would be written through it.
        QVERIFY(QFile::link(documents + QStringLiteral("/pics"), dest + QStringLiteral("/pics")));
    }
    const QStringList before = listTree(dest);

    MessageRecorder boxes;
    // A list holding 0 would count as an answer, so it is set only for rows that expect a
    // question.
    if (answer)
        boxes.answers = {answer};
    platform::CopyProgressRecorder progress;
    tarvik::TfInstall w(m_disk);
    w.show();
    w.edDirectory()->setText(dest);
    w.btnInstallClick();

    QStringList expected;
    if (!message.isEmpty())
        expected << QString(message).replace(u'@', dest);
    if (installed)
        expected << QStringLiteral("Installation successful!");
    // The order matters: the question has to come before the success message. A row with neither a
    // message nor an installation would expect no box at all.
    QCOMPARE(texts(boxes.shown), expected);
    if (answer)
        QCOMPARE(boxes.shown.front().defaultAnswer, int(platform::IdNo));
    QCOMPARE(readFile(documents + QStringLiteral("/pics/a.bmp")), QByteArray("the user's own"));
    QCOMPARE(listTree(documents), (QStringList{"pics/", "pics/a.bmp"}));
    if (installed) {
        QVERIFY(listTree(dest).contains(QStringLiteral("pics/a.bmp")));
        QCOMPARE(readFile(dest + QStringLiteral("/Discora.ini")), QByteArray("[general]\n"));
        QVERIFY(!w.isVisible());
    } else {
        QCOMPARE(listTree(dest), before);
        QVERIFY(listTree(m_desktop).isEmpty());
        QVERIFY(w.isVisible());
        QVERIFY(w.btnInstall()->isEnabled());
    }
    // Saying Yes merges and does not empty the folder: files the disk does not have are kept.
    if (setup == QLatin1String("files") && installed)
        QCOMPARE(readFile(dest + QStringLiteral("/keep.txt")), QByteArray("mine"));
}

// A launcher of the same name that this installer did not write (the user's own, or
// another program's) stays as it is; the applications menu's entry has a name of the
// suite's own, so it never stands for another program.
void TestInstall::launchersOfOthersAreKept()
{
    const QString apps = m_home + QStringLiteral("/.local/share/applications");
    const QByteArray theirs = "[Desktop Entry]\nType=Application\nName=feh\nExec=feh %F\n";
    writeFile(m_desktop + QStringLiteral("/feh.desktop"), theirs);
    writeFile(apps + QStringLiteral("/feh.desktop"), theirs);
    writeFile(m_disk + QStringLiteral("/Tarvik.ini"), iniText("feh"));

    // Runs one whole installation and returns only the closing message. The queued Yes is used
    // when the destination already exists, as on the second run into the same folder; the other
    // runs have no such question.
    const auto install = [&](const QString &dest) {
        MessageRecorder boxes;
        boxes.answers = {platform::IdYes};
        platform::CopyProgressRecorder progress;
        tarvik::TfInstall w(m_disk);
        w.edDirectory()->setText(dest);
        w.btnInstallClick();
        return texts(boxes.shown).last();
    };
    const QString dest = m_home + QStringLiteral("/feh");
    QCOMPARE(install(dest), QStringLiteral("Installation successful!"));
    QCOMPARE(readFile(m_desktop + QStringLiteral("/feh.desktop")), theirs);
    QCOMPARE(readFile(apps + QStringLiteral("/feh.desktop")), theirs);
    // feh.desktop is taken by a launcher that is not the installer's, so the next free number is
    // used. In the applications menu the prefixed name is still free and needs no number.
    const QString ours = m_desktop + QStringLiteral("/feh (2).desktop");
    QVERIFY(readFile(ours).contains("\nExec=\"" + QFile::encodeName(dest) + "/Discora\"\n"));
    validateLauncher(ours);
    validateLauncher(apps + QStringLiteral("/discora-disk-feh.desktop"));

    // Installed again into the same folder: its own launchers are replaced.
    QCOMPARE(install(dest), QStringLiteral("Installation successful!"));
    QCOMPARE(listTree(m_desktop), (QStringList{"feh (2).desktop", "feh.desktop"}));
    // Into another folder: the first installation keeps its launcher too.
    const QString second = m_home + QStringLiteral("/50% off");
    QCOMPARE(install(second), QStringLiteral("Installation successful!"));
    QCOMPARE(listTree(m_desktop), (QStringList{"feh (2).desktop", "feh (3).desktop", "feh.desktop"}));
    // The menu folder numbers its own names separately. The second installation is the first to
    // collide there, so it gets (2), while on the desktop it is already at (3).
    QCOMPARE(listTree(apps), (QStringList{"discora-disk-feh (2).desktop", "discora-disk-feh.desktop", "feh.desktop"}));
    validateLauncher(m_desktop + QStringLiteral("/feh (3).desktop"));
    QCOMPARE(readFile(m_desktop + QStringLiteral("/feh.desktop")), theirs);
}

// Disks unpacked side by side in a shared folder: a folder there of another account's
// is no disk of the user's, whatever its name.
void TestInstall::laterDiskFromAStrangersFolder()
{
    const int other = otherAccount();
    if (other < 0)
        QSKIP("only root can give a folder to a second account (nobody)");
    // AAA sorts before disk2, so a search through the neighbouring folders by name would meet the
    // stranger's copy first. The different contents show which one was installed.
    writeFile(m_tmp.filePath(QStringLiteral("AAA/data/movie.mpg")), "the stranger's");
    for (const QString &p : {QStringLiteral("AAA/data/movie.mpg"), QStringLiteral("AAA/data"), QStringLiteral("AAA")})
        QVERIFY(giveTo(m_tmp.filePath(p), other));
    writeFile(m_tmp.filePath(QStringLiteral("disk2/data/movie.mpg")), "the user's");
    writeFile(m_disk + QStringLiteral("/Tarvik.ini"), iniText("Menu", "File Count=1\nFile1=data\\movie.mpg\nChangeCD1=1\n"));
    MessageRecorder boxes;
    platform::CopyProgressRecorder progress;
    tarvik::TfInstall w(m_disk);
    w.btnInstallClick();
    QCOMPARE(texts(boxes.shown), (QStringList{"Please change to the disk which contains \"movie.mpg\"",
                                              successFrom({m_tmp.filePath(QStringLiteral("disk2"))})}));
    QCOMPARE(readFile(m_home + QStringLiteral("/Menu/movie.mpg")), QByteArray("the user's"));

    // With only the stranger's folder there, the prompt waits for the user's disk.
    QVERIFY(QDir(m_tmp.filePath(QStringLiteral("disk2"))).removeRecursively());
    // The first installation is removed so that its movie cannot satisfy the last check, and so
    // that no question about an existing folder uses up the first queued answer.
    QVERIFY(QDir(m_home + QStringLiteral("/Menu")).removeRecursively());
    MessageRecorder again;
    // OK with only the stranger's folder present must ask again, and the second answer then
    // cancels. Had that folder been accepted, the Cancel would never be needed and the movie would
    // be installed.
    again.answers = {platform::IdOk, platform::IdCancel};
    tarvik::TfInstall w2(m_disk);
    w2.btnInstallClick();
    QCOMPARE(texts(again.shown).last(), QStringLiteral("Installation aborted!"));
    QVERIFY(!QFileInfo::exists(m_home + QStringLiteral("/Menu/movie.mpg")));
}

// The count is the file's to claim, not a promise: only the keys present are walked.
void TestInstall::fileCountIsNotWalked()
{
    writeFile(m_disk + QStringLiteral("/Tarvik.ini"),
              iniText("Menu", "File Count=2147483647\nFile1=extra\\*.*\nFile3=extra\\notes.txt\nChangeCD2=1\n"));
    const tarvik::InstallPlan plan = tarvik::readInstallPlan(platform::IniFile(m_disk + QStringLiteral("/Tarvik.ini")));
    // Two entries and not three: the list stops at the first missing number, so File3 behind the
    // gap is not reached. The gap itself is kept as an entry, because it has to make the
    // installation fail, and it still carries its ChangeCD2 setting.
    QCOMPARE(plan.sources.size(), 2);
    QCOMPARE(plan.sources.at(0).path, QStringLiteral("extra\\*.*"));
    // File2 is missing: its copy fails, as any source key that is absent does.
    QCOMPARE(plan.sources.at(1).path, QStringLiteral("<Error>"));
    QVERIFY(plan.sources.at(1).changeDisk);

    writeFile(m_disk + QStringLiteral("/Tarvik.ini"),
              iniText("Menu", "File Count=2147483647\nFile1=extra\\*.*\nFile3=extra\\notes.txt\n"));
    MessageRecorder boxes;
    platform::CopyProgressRecorder progress;
    tarvik::TfInstall w(m_disk);
    w.btnInstallClick();
    QCOMPARE(texts(boxes.shown).last(), CopyFailed);
}

// "*.*" inside a pattern is part of the pattern, not the whole folder.
void TestInstall::patternSourcePicksNames()
{
    writeFile(m_disk + QStringLiteral("/extra/photo.big.JPG"), "photo");
    writeFile(m_disk + QStringLiteral("/extra/other.bmp"), "other");
    // The pattern needs two dots and the ending jpg in any letter case. photo.big.JPG fits, with
    // "photo" and "big" for the two stars, while other.bmp and notes.txt do not.
    writeFile(m_disk + QStringLiteral("/Tarvik.ini"), iniText("Menu", "File Count=1\nFile1=extra\\*.*.jpg\n"));
    // Given a second argument, SourcePresent() looks for a relative path below that folder, here
    // with the backslash still in it. sourcePresent() passes whole paths instead.
    QVERIFY(tarvik::SourcePresent(QStringLiteral("extra\\*.*.jpg"), m_disk));
    MessageRecorder boxes;
    platform::CopyProgressRecorder progress;
    tarvik::TfInstall w(m_disk);
    w.btnInstallClick();
    QCOMPARE(texts(boxes.shown), QStringList{QStringLiteral("Installation successful!")});
    QCOMPARE(listTree(m_home + QStringLiteral("/Menu")),
             (QStringList{"Discora", "Discora.ini", "photo.big.JPG", "pics/", "pics/a.bmp"}));
}

// Supplies main() with an application object that widgets need. The class is declared in a source
// file, so the generated moc code has to be included after it, or its slots and signals would not
// link.
QTEST_MAIN(TestInstall)
#include "tst_install.moc"
