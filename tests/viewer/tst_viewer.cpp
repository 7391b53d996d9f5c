/*
 * Tests a picture viewer from its arguments through decoding, placing and resampling to painting
 * and closing. Plain functions are checked against tables of rows. The window, TfMain, gets its
 * loader as a function: the fake one below, a lambda with a fixed picture, or the real decoder.
 * Loading may run on another thread, so tests that look at a loaded picture call waitForPicture()
 * first. A MessageRecorder or memory limit has to be in place before the window is made, as it
 * takes effect only from then on.
 */
#include "platform/MessageBox.h"
#include "shared/LoadImageFile.h"
#include "platform/Screen.h"
#include "viewer/CommandLine.h"
#include "viewer/Glyphs.h"
#include "viewer/Layout.h"
#include "viewer/Main.h"
#include "viewer/PictureLoad.h"
#include "viewer/Resample.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PictureMemoryLimitOverride.h"

#include <QAccessible>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <mutex>
#include <optional>

using namespace glimpo;

namespace {

// Stands in for the picture loader: names in "ok" load a 4 x 2 picture whose
// colour is taken from the name's first letter, anything else fails without a
// message.
struct FakeLoader
{
    // The two lists grow in step, one entry a call, and have no lock. The loader may run on a
    // worker thread, so tests that give it files read the lists only after waitForPicture() or
    // take() has returned.
    QStringList calls;
    QList<QSize> targets;
    // The returned function holds a pointer to this object, so the FakeLoader has to outlive the
    // window or load that uses it. The tests declare it first, which makes it the last to be
    // destroyed.
    ImageLoader loader()
    {
        return [this](const QString &name, QSize target) {
            calls.append(name);
            targets.append(target);
            suite::ImageResult result;
            if (!name.startsWith(QLatin1String("ok")))
                return result;
            result.picture = QImage(4, 2, QImage::Format_RGB888);
            // Red when "red" stands anywhere in the name, blue for the other names that load:
            // "ok-red.jpg" is red, "ok-blue.bmp" is blue.
            result.picture.fill(name.contains(QLatin1String("red")) ? Qt::red : Qt::blue);
            return result;
        };
    }
};

QImage filled(int w, int h, QColor c)
{
    QImage i(w, h, QImage::Format_RGB888);
    i.fill(c);
    return i;
}

} // namespace

// Qt Test runs the private slots in the order they are declared here. A slot whose name ends in
// _data is not a test: it fills the table for the slot of the same name without the ending, which
// then runs once for each row.
class TestViewer : public QObject
{
    Q_OBJECT
private slots:
    void readsToAScreenReader();
    void arguments_data();
    void arguments();
    void usageText();
    void noArgumentsShowsUsage_data();
    void noArgumentsShowsUsage();
    void programShowsUsageAndEnds_data();
    void programShowsUsageAndEnds();
    void filesLoadInTurn();
    void failedLastFileKeepsEarlierPicture();
    void centerAloneIsBlackAndSilent();
    void earlyLoad_data();
    void earlyLoad();
    void startEarly_data();
    void startEarly();
    void loadBeforeQtLeavesBitmapsForLater();
    void loadWaitingForQtStops();
    void realPictures_data();
    void realPictures();
    void damagedAndAbsurdPictures_data();
    void damagedAndAbsurdPictures();

    void pictureRectangle_data();
    void pictureRectangle();
    void buttonPlaces_data();
    void buttonPlaces();

    void glyphs();
    void resampling_data();
    void resampling();
    void resamplingPartsMatchTheWhole();

    void drawsStretched();
    void drawsCentredLargerThanWindow();
    void glyphsLeaveOutTheirBackground();
    void closing_data();
    void closing();
    void otherInputDoesNothing();
};

// Only the exact words -center, -back and -noclose are options, wherever they stand. Other text
// that is not empty is a file name, kept unchanged and in order, so "b.bmp", "-back", "a.jpg"
// turns the back button on and leaves the files b.bmp and a.jpg.
void TestViewer::arguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("center");
    QTest::addColumn<bool>("back");
    QTest::addColumn<bool>("noClose");
    QTest::addColumn<QStringList>("files");

    QTest::newRow("one file") << QStringList{"a.jpg"} << false << false << false << QStringList{"a.jpg"};
    QTest::newRow("all options") << QStringList{"-center", "-back", "-noclose"} << true << true << true
                                 << QStringList{};
    QTest::newRow("option after file") << QStringList{"a.jpg", "-center"} << true << false << false
                                       << QStringList{"a.jpg"};
    QTest::newRow("files keep order") << QStringList{"b.bmp", "-back", "a.jpg"} << false << true << false
                                      << QStringList{"b.bmp", "a.jpg"};
    QTest::newRow("capital letter is a file") << QStringList{"-Center", "a.jpg"} << false << false << false
                                              << QStringList{"-Center", "a.jpg"};
    QTest::newRow("slash is a file") << QStringList{"/center"} << false << false << false
                                     << QStringList{"/center"};
    QTest::newRow("prefix is a file") << QStringList{"-centered", "-bac"} << false << false << false
                                      << QStringList{"-centered", "-bac"};
    QTest::newRow("blanks around option") << QStringList{" -back"} << false << false << false
                                          << QStringList{" -back"};
    QTest::newRow("path with blanks and backslash")
        << QStringList{"My Pictures\\sea side.JPEG"} << false << false << false
        << QStringList{"My Pictures\\sea side.JPEG"};
    // Dropping empty arguments is also what makes a command line of nothing but empty ones show
    // the usage text, see noArgumentsShowsUsage_data().
    QTest::newRow("empty argument is none") << QStringList{"", "a.jpg", ""} << false << false << false
                                            << QStringList{"a.jpg"};
    QTest::newRow("repeated option") << QStringList{"-back", "-back"} << false << true << false
                                     << QStringList{};
}

void TestViewer::arguments()
{
    QFETCH(QStringList, args);
    const ViewerArguments a = parseArguments(args);
    // QTEST compares with the column of that name in the current row, so only the input needs to
    // be fetched.
    QTEST(a.center, "center");
    QTEST(a.back, "back");
    QTEST(a.noClose, "noClose");
    QTEST(a.files, "files");
}

void TestViewer::usageText()
{
    // The lines are parted by carriage returns alone; the last check fails if line feeds come in
    // as well. The namespace is spelled out because a bare usageText() would name this slot.
    const QStringList lines = glimpo::usageText().split(u'\r');
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines[0], QStringLiteral("Usage:  Glimpo  <FileName> [Options]"));
    QCOMPARE(lines[1], QString());
    QCOMPARE(lines[2], QStringLiteral("Where <FileName> is the name of the image file that you want to display."));
    QCOMPARE(lines[3], QString());
    QCOMPARE(lines[4], QStringLiteral("Options:"));
    QCOMPARE(lines[5], QStringLiteral("  -center: Centers the image instead of stretching it."));
    QCOMPARE(lines[6], QStringLiteral("  -back: Show the 'back' button (for using with Discora)."));
    QCOMPARE(lines[7], QStringLiteral("  -noclose: Don't Show the 'close' button."));
    QCOMPARE(lines[8], QString());
    QCOMPARE(lines[9], QStringLiteral("Note: If both Close and Back buttons are hidden, the program can be "
                                      "closed using the Escape key."));
    QVERIFY(!glimpo::usageText().contains(u'\n'));
}

void TestViewer::noArgumentsShowsUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("none") << QStringList{};
    QTest::newRow("only empty ones") << QStringList{"", ""};
}

void TestViewer::noArgumentsShowsUsage()
{
    QFETCH(QStringList, args);
    // Has to exist before the window. The box is expected from the constructor itself: the checks
    // follow at once, with no event loop run in between.
    platform::MessageRecorder boxes;
    FakeLoader fake;
    TfMain w(args, fake.loader());
    QVERIFY(w.terminated());
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].caption, QStringLiteral("Glimpo"));
    QCOMPARE(boxes.shown[0].text, glimpo::usageText());
    QCOMPARE(boxes.shown[0].icon, platform::MsgIcon::Warning);
    QCOMPARE(boxes.shown[0].buttons, platform::MsgButtons::Ok);
    QVERIFY(fake.calls.isEmpty());
}

void TestViewer::programShowsUsageAndEnds_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no arguments") << QStringList{};
    QTest::newRow("one empty argument") << QStringList{""};
}

void TestViewer::programShowsUsageAndEnds()
{
    // The real program: on the offscreen platform its box goes to stderr.
    QFETCH(QStringList, args);
    // Inside this function the name glimpo means the process and hides the namespace.
    QProcess glimpo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Replaces a platform set in the inherited environment, so the child needs no display and
    // nobody has to close its box.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    glimpo.setProcessEnvironment(env);
    glimpo.start(QStringLiteral(SUITE_BIN_DIR "/Glimpo"), args);
    // Ending by itself is part of what is tested: a program that sat waiting behind its box would
    // run into these 30 seconds.
    QVERIFY2(glimpo.waitForFinished(30000), "Glimpo did not end after its usage box");
    QCOMPARE(glimpo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(glimpo.exitCode(), 0);
    const QString err = QString::fromUtf8(glimpo.readAllStandardError());
    // Looks only for the caption and the first line of the text, so other output on stderr does no
    // harm.
    QVERIFY2(err.contains(QStringLiteral("Glimpo: Usage:  Glimpo  <FileName> [Options]")), qPrintable(err));
}

void TestViewer::filesLoadInTurn()
{
    platform::MessageRecorder boxes;
    FakeLoader fake;
    // The capital makes -Center a file name. The fake loader fails on it and loading goes on, so
    // the results are red, nothing, blue, and the last success is the picture kept.
    TfMain w({"ok-red.jpg", "-Center", "ok-blue.bmp", "-back", "-noclose"}, fake.loader());
    QVERIFY(!w.terminated());
    w.waitForPicture();
    // Stretched, pictures are asked for at the screen's size.
    const QSize screen = platform::screenGeometry().size();
    QCOMPARE(fake.targets, (QList<QSize>{screen, screen, screen}));
    QCOMPARE(fake.calls, (QStringList{"ok-red.jpg", "-Center", "ok-blue.bmp"}));
    QCOMPARE(w.picture().pixelColor(0, 0), QColor(Qt::blue));
    QVERIFY(w.stretch());
    QVERIFY(!w.imgBack()->isHidden());
    QVERIFY(w.imgClose()->isHidden());
}

void TestViewer::failedLastFileKeepsEarlierPicture()
{
    FakeLoader fake;
    // The option stands last and yet holds for both files: all arguments are parsed before the
    // first picture is asked for. The empty sizes checked below would be the screen's size
    // otherwise.
    TfMain w({"ok-red.jpg", "missing.bmp", "-center"}, fake.loader());
    w.waitForPicture();
    QCOMPARE(fake.calls.size(), 2);
    // Centred, they are decoded whole.
    QCOMPARE(fake.targets, (QList<QSize>{QSize(), QSize()}));
    QVERIFY(!w.picture().isNull());
    QCOMPARE(w.picture().pixelColor(0, 0), QColor(Qt::red));
}

void TestViewer::earlyLoad_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("earlyFiles");
    QTest::addColumn<QSize>("earlyTarget");
    QTest::addColumn<bool>("takenOver");
    const QSize screen = platform::screenPixelSize();
    QTest::newRow("same files and size") << QStringList{"ok-red.jpg"} << QStringList{"ok-red.jpg"} << screen << true;
    QTest::newRow("centred") << QStringList{"-center", "ok-red.jpg"} << QStringList{"ok-red.jpg"} << QSize()
                             << true;
    // Both loaders would give a red picture here, so the colour cannot tell the two loads apart;
    // only the calls made to the window's own loader can.
    QTest::newRow("another size") << QStringList{"ok-red.jpg"} << QStringList{"ok-red.jpg"} << QSize(3000, 2000)
                                  << false;
    // A load taken over by mistake would show blue here, while the window has to show red.
    QTest::newRow("other files") << QStringList{"ok-red.jpg"} << QStringList{"ok-blue.jpg"} << screen << false;
    // Waiting for Qt until the window takes it over.
    QTest::newRow("bitmap") << QStringList{"ok-red.bmp"} << QStringList{"ok-red.bmp"} << screen << true;
    QTest::newRow("other bitmap") << QStringList{"ok-red.bmp"} << QStringList{"ok-blue.bmp"} << screen << false;
}

// A load started before the window is taken over only when it decodes the same files
// at the same size; otherwise the window decodes them itself and shows its own result.
void TestViewer::earlyLoad()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, earlyFiles);
    QFETCH(QSize, earlyTarget);
    QFETCH(bool, takenOver);
    FakeLoader before, window;
    auto early = std::make_unique<PictureLoad>(earlyFiles, earlyTarget, before.loader(), PictureLoad::QtState::NotYet);
    TfMain w(args, window.loader(), std::move(early));
    w.waitForPicture();
    // Two fakes tell who decoded. When the early load is used, the window's own loader is never
    // called; when it is not, that loader gets exactly one call, for the one file in the row.
    QCOMPARE(window.calls.isEmpty(), takenOver);
    if (!takenOver)
        QCOMPARE(window.targets, (QList<QSize>{args.contains("-center") ? QSize() : platform::screenPixelSize()}));
    QCOMPARE(w.picture().pixelColor(0, 0), QColor(Qt::red));
}

void TestViewer::startEarly_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("started");
    QTest::newRow("centred needs no screen") << QStringList{"-center", "ok-red.jpg"} << true;
    // These tests run on the offscreen platform: no X display to ask.
    QTest::newRow("stretched without X") << QStringList{"ok-red.jpg"} << false;
    QTest::newRow("no arguments") << QStringList{} << false;
    // Options alone leave no file, so there is nothing to start even though -center removes the
    // need for a screen size.
    QTest::newRow("only options") << QStringList{"-center", "-back"} << false;
}

void TestViewer::startEarly()
{
    QFETCH(QStringList, args);
    QFETCH(bool, started);
    FakeLoader fake;
    // Qualified, since a bare startEarly() would name this slot. A null pointer means that no load
    // was started.
    std::unique_ptr<PictureLoad> load = glimpo::startEarly(args, fake.loader());
    QCOMPARE(bool(load), started);
    if (load) {
        QCOMPARE(load->target(), QSize());
        // Has to come before fake.calls is read: once take() has the result, the worker is done
        // with that list.
        const PictureLoad::Result result = load->take();
        QCOMPARE(result.file, QStringLiteral("ok-red.jpg"));
        QCOMPARE(fake.calls, (QStringList{"ok-red.jpg"}));
    }
}

// Before Qt is up, the worker decodes only what needs no Qt object: a JPEG at once, a
// bitmap (Qt's own reader) once told that Qt runs.
void TestViewer::loadBeforeQtLeavesBitmapsForLater()
{
    std::mutex mutex;
    QStringList calls;
    FakeLoader fake;
    ImageLoader fakeLoader = fake.loader();
    // Keeps a list of its own under a lock, because this test reads the names while the load is
    // still under way. The lock is released before the decode, so called() never waits for a
    // picture.
    auto recording = [&](const QString &name, QSize target) {
        {
            std::lock_guard lock(mutex);
            calls.append(name);
        }
        return fakeLoader(name, target);
    };
    const auto called = [&] {
        std::lock_guard lock(mutex);
        return calls;
    };
    PictureLoad load({"ok-red.jpg", "ok-blue.bmp"}, QSize(), recording, PictureLoad::QtState::NotYet);
    QTRY_COMPARE(called(), QStringList{"ok-red.jpg"});
    // The check above can pass before the worker has moved on to the second file. The pause gives
    // a bitmap decoded too early the time to show up in the list.
    QTest::qWait(100);
    QCOMPARE(called(), QStringList{"ok-red.jpg"});
    load.qtStarted();
    // Waits until the bitmap is decoded as well, so the list can then be compared without polling.
    // The result is that of the last file that loaded.
    const PictureLoad::Result result = load.take();
    QCOMPARE(called(), (QStringList{"ok-red.jpg", "ok-blue.bmp"}));
    QCOMPARE(result.file, QStringLiteral("ok-blue.bmp"));
}

// A load waiting for Qt that is no longer wanted ends without decoding anything.
void TestViewer::loadWaitingForQtStops()
{
    std::atomic<int> calls{0};
    {
        // Destroyed at the end of the block with neither qtStarted() nor take() called, so the
        // destructor has to end the wait by itself; if it did not, the test would hang here. The
        // count is read after the block so that a decode made during destruction is caught too.
        PictureLoad load({"ok-red.bmp"}, QSize(),
                         [&](const QString &, QSize) {
                             ++calls;
                             return suite::ImageResult();
                         },
                         PictureLoad::QtState::NotYet);
    }
    QCOMPARE(calls.load(), 0);
}

void TestViewer::centerAloneIsBlackAndSilent()
{
    platform::MessageRecorder boxes;
    FakeLoader fake;
    TfMain w({"-center"}, fake.loader());
    QVERIFY(!w.terminated());
    QVERIFY(boxes.shown.isEmpty());
    QVERIFY(fake.calls.isEmpty());
    QVERIFY(!w.stretch());
    QVERIFY(!w.imgClose()->isHidden());
    QVERIFY(w.imgBack()->isHidden());
    // At this size the close glyph is at x 120 - 31 = 89 and y 15, so the white probe at 7, 7
    // inside it is window pixel 96, 22. The two black probes, the middle and the bottom left
    // corner, lie clear of it.
    w.resize(120, 80);
    const QImage shot = w.grab().toImage();
    QCOMPARE(shot.pixelColor(60, 40), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(0, 79), QColor(Qt::black));
    // The cross is still there, top right.
    const QPoint c = closeButtonPlace(QSize(120, 80), QSize(16, 16)) + QPoint(7, 7);
    QCOMPARE(shot.pixelColor(c), QColor(Qt::white));
}

void TestViewer::realPictures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<bool>("stretch");

    // The rows expect the files' own sizes even when stretching, where the loader is asked for the
    // screen's size: a small picture is not enlarged by decoding, only later when it is painted.
    const QSize green(40, 20), blue(10, 6);
    // The relative names work only while realPictures() has the test data as its current folder.
    // The backslash has to be taken as a folder separator for the second file to be found.
    QTest::newRow("jpeg then bmp, relative with blank and backslash")
        << QStringList{"green.jpg", "sub folder\\blue.bmp"} << QStringList{} << blue << true;
    QTest::newRow("missing last file keeps the jpeg")
        << QStringList{"green.jpg", "missing.bmp"} << QStringList{"Error loading missing.bmp"} << green << true;
    // The unknown type is reported, and loading still goes on to the next file.
    QTest::newRow("capitalised option is a file")
        << QStringList{"-CENTER", "green.jpg"} << QStringList{"Image type not supported (-CENTER)"} << green
        << true;
    QTest::newRow("capital extension, centred after the file")
        << QStringList{"sub folder/sea side.JPEG", "-center"} << QStringList{} << green << false;
    QTest::newRow("absolute path") << QStringList{QStringLiteral(SUITE_TEST_DATA "/green.jpg")} << QStringList{}
                                   << green << true;
    // A QImage that holds nothing has the size 0 x 0, which is how these rows say that no picture
    // was loaded.
    QTest::newRow("gif") << QStringList{"photo.gif"} << QStringList{"Image type not supported (photo.gif)"}
                         << QSize(0, 0) << true;
    QTest::newRow("damaged last file keeps the bmp")
        << QStringList{"sub folder/blue.bmp", "damaged.jpg"} << QStringList{"Error loading damaged.jpg"}
        << blue << true;
    QTest::newRow("center alone") << QStringList{"-center"} << QStringList{} << QSize(0, 0) << false;
}

void TestViewer::realPictures()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, messages);
    QFETCH(QSize, shown);
    // The current folder belongs to the whole process. It has to stay changed until
    // waitForPicture() returns, as the names are relative, and is put back right after. No check
    // may stand in between: a failing one leaves the function at once, and later tests would run
    // in the wrong folder.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(QStringLiteral(SUITE_TEST_DATA)));

    platform::MessageRecorder boxes;
    TfMain w(args, suite::decodeImageFile);
    w.waitForPicture();
    QDir::setCurrent(previous);

    QStringList texts;
    for (const platform::MessageRequest &r : boxes.shown) {
        texts.append(r.text);
        QCOMPARE(r.caption, QStringLiteral("Error"));
        QCOMPARE(r.icon, platform::MsgIcon::Error);
    }
    // Comparing the whole list catches a missing, an extra and a misplaced message alike; for rows
    // without messages it shows that no box came up.
    QCOMPARE(texts, messages);
    QCOMPARE(w.picture().size(), shown);
    QTEST(w.stretch(), "stretch");
    QVERIFY(!w.terminated());
}

void TestViewer::damagedAndAbsurdPictures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QSize>("shown");
    // Data that ends early still counts as a picture: it keeps its full size and gives no message.
    // The rows with an absurd size or too little memory expect one message and no picture.
    QTest::newRow("cut short, stretched") << "cut" << QStringList{} << QSize(40, 20);
    QTest::newRow("cut short, centred") << "cut" << QStringList{"-center"} << QSize(40, 20);
    QTest::newRow("no end marker") << "unended" << QStringList{} << QSize(40, 20);
    QTest::newRow("65000 squared in 300 bytes") << "absurd" << QStringList{} << QSize(0, 0);
    QTest::newRow("65000 squared in 300 bytes, centred") << "absurd" << QStringList{"-center"} << QSize(0, 0);
    QTest::newRow("more than memory holds, centred") << "memory" << QStringList{"-center"} << QSize(0, 0);
}

void TestViewer::damagedAndAbsurdPictures()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, options);
    QFETCH(QSize, shown);
    QFile green(QStringLiteral(SUITE_TEST_DATA "/green.jpg"));
    QVERIFY(green.open(QIODevice::ReadOnly));
    QByteArray bytes = green.readAll();
    // The bytes FF DA open the picture data of a JPEG. If they stood at 200 in a file of 1000
    // bytes, the cut would fall at (200 + 1000) / 2 = 600, so the headers stay whole. The other
    // kind loses just its last two bytes, the end marker.
    if (kind == QLatin1String("cut")) // half way through the picture data
        bytes = bytes.left((bytes.indexOf("\xFF\xDA") + bytes.size()) / 2);
    else if (kind == QLatin1String("unended"))
        bytes.chop(2);
    if (kind == QLatin1String("absurd")) {
        // FF C0 opens the frame header of a baseline JPEG. After the marker come two bytes of
        // length and one of precision, then the height at 5 and the width at 7, high byte first.
        // FD E8 is 253 * 256 + 232 = 65000, and such a picture would take 12675000000 bytes at 3
        // bytes a pixel.
        const qsizetype sof = bytes.indexOf("\xFF\xC0");
        // Without the marker indexOf() gives -1, and the writes below would change unrelated bytes
        // near the start.
        QVERIFY(sof > 0);
        bytes[sof + 5] = bytes[sof + 7] = char(0xFD);
        bytes[sof + 6] = bytes[sof + 8] = char(0xE8);
        bytes = bytes.left(300);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    // Writes out what is still buffered before the window opens the file by its name.
    out.close();
    // 40 x 20 at 3 bytes is 2400: too much for the picture held whole.
    std::optional<platform::PictureMemoryLimitOverride> limit;
    // One byte less than the picture needs, so the row tests the very edge of the limit. The
    // optional lives to the end of the function and so covers the whole load; in the other rows it
    // stays empty and the usual limit holds.
    if (kind == QLatin1String("memory"))
        limit.emplace(2399);

    platform::MessageRecorder boxes;
    TfMain w(options + QStringList{path}, suite::decodeImageFile);
    w.waitForPicture();
    QCOMPARE(w.picture().size(), shown);
    // A picture and a message exclude each other here: either one box names the path and nothing
    // is shown, or the picture is there and no box came up.
    if (shown.isEmpty()) {
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].text, QStringLiteral("Error loading %1").arg(path));
    } else {
        QVERIFY(boxes.shown.isEmpty());
    }
}

void TestViewer::pictureRectangle_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QRect>("expected");

    QTest::newRow("stretched smaller") << QSize(1920, 1080) << QSize(640, 480) << true << QRect(0, 0, 1920, 1080);
    QTest::newRow("stretched larger") << QSize(1920, 1080) << QSize(6000, 4000) << true << QRect(0, 0, 1920, 1080);
    // Half the space left over on each axis: (1024 - 640) / 2 = 192 and (768 - 480) / 2 = 144.
    QTest::newRow("centred smaller") << QSize(1024, 768) << QSize(640, 480) << false << QRect(192, 144, 640, 480);
    // The halves are rounded down, 383 / 2 = 191 and 287 / 2 = 143, so the odd pixel of black goes
    // to the right and the bottom.
    QTest::newRow("centred odd rest") << QSize(1024, 768) << QSize(641, 481) << false << QRect(191, 143, 641, 481);
    // A picture larger than the window gets a negative corner, (1920 - 6000) / 2 = -2040 and (1080
    // - 4000) / 2 = -1460, which cuts off the same amount on opposite sides.
    QTest::newRow("centred larger") << QSize(1920, 1080) << QSize(6000, 4000) << false
                                    << QRect(-2040, -1460, 6000, 4000);
    // (100 - 101) / 2 and (100 - 103) / 2 truncate toward zero: 0 and -1.
    QTest::newRow("centred larger by odd") << QSize(100, 100) << QSize(101, 103) << false << QRect(0, -1, 101, 103);
    QTest::newRow("centred exact") << QSize(800, 600) << QSize(800, 600) << false << QRect(0, 0, 800, 600);
    // Without a picture the rectangle is null, even though stretching would otherwise fill the
    // window.
    QTest::newRow("nothing loaded") << QSize(800, 600) << QSize() << true << QRect();
}

void TestViewer::pictureRectangle()
{
    QFETCH(QSize, window);
    QFETCH(QSize, picture);
    QFETCH(bool, stretch);
    QTEST(glimpo::pictureRect(window, picture, stretch), "expected");
}

// The close glyph keeps to the top right, 31 from the right edge and 15 down: 1920 - 31 = 1889.
// The back glyph keeps to the bottom left, 25 in and 43 above the bottom edge: 1080 - 43 = 1037.
// With glyphs of 16 and 18 pixels that leaves margins of 15 and 25.
void TestViewer::buttonPlaces_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("close");
    QTest::addColumn<QPoint>("back");
    QTest::newRow("1920x1080") << QSize(1920, 1080) << QPoint(1889, 15) << QPoint(25, 1037);
    QTest::newRow("1024x768") << QSize(1024, 768) << QPoint(993, 15) << QPoint(25, 725);
    QTest::newRow("design size") << QSize(632, 453) << QPoint(601, 15) << QPoint(25, 410);
}

void TestViewer::buttonPlaces()
{
    QFETCH(QSize, window);
    QTEST(closeButtonPlace(window, QSize(16, 16)), "close");
    QTEST(backButtonPlace(window, QSize(52, 18)), "back");
}

void TestViewer::glyphs()
{
    const QImage close = closeGlyph();
    const QImage back = backGlyph();
    QCOMPARE(close.size(), QSize(16, 16));
    QCOMPARE(back.size(), QSize(52, 18));
    // The mask drops the alpha byte. The bottom left pixel of each glyph has its background
    // colour, grey for one and magenta for the other, and the loop below reads the colour to be
    // cleared from there.
    QCOMPARE(close.pixel(0, 15) & 0xFFFFFF, 0xC0C0C0u);
    QCOMPARE(back.pixel(0, 17) & 0xFFFFFF, 0xFF00FFu);

    for (const QImage &g : {close, back}) {
        const QImage t = transparentGlyph(g);
        QCOMPARE(t.size(), g.size());
        const QRgb key = g.pixel(0, g.height() - 1);
        int clear = 0, white = 0;
        for (int y = 0; y < g.height(); ++y)
            for (int x = 0; x < g.width(); ++x) {
                const bool isKey = g.pixel(x, y) == key;
                // Every pixel of the background colour becomes fully clear, wherever it lies in
                // the glyph, and every other one stays fully opaque; nothing in between is
                // allowed.
                QCOMPARE(qAlpha(t.pixel(x, y)), isKey ? 0 : 255);
                clear += isKey;
                white += (g.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
            }
        // Without these two checks a glyph with no ink, or with nothing cleared but its corner
        // unseen, could slip through the loop.
        QVERIFY(clear > 0);
        QVERIFY(white > 0);
    }
}

void TestViewer::resampling_data()
{
    QTest::addColumn<QImage>("source");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("expected");

    QImage halves(4, 2, QImage::Format_RGB888);
    halves.fill(Qt::black);
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x)
            halves.setPixelColor(x, y, Qt::white);
    QImage checker(2, 2, QImage::Format_RGB888);
    checker.setPixelColor(0, 0, QColor(200, 0, 0));
    checker.setPixelColor(1, 0, QColor(0, 100, 0));
    checker.setPixelColor(0, 1, QColor(0, 0, 40));
    checker.setPixelColor(1, 1, QColor(0, 0, 0));
    QImage three(3, 1, QImage::Format_RGB888);
    three.setPixelColor(0, 0, QColor(90, 90, 90));
    three.setPixelColor(1, 0, QColor(180, 180, 180));
    three.setPixelColor(2, 0, QColor(30, 30, 30));
    QImage two(2, 1, QImage::Format_RGB888);
    two.setPixelColor(0, 0, QColor(0, 0, 0));
    two.setPixelColor(1, 0, QColor(200, 200, 200));

    // The weights of each output pixel have to add up to one, or a picture of a single colour
    // would change its shade. The uneven ratios, 601 to 97 and 401 to 33, make rounding errors in
    // them show.
    QTest::newRow("uniform shrinks uniform") << filled(601, 401, QColor(12, 34, 56)) << QSize(97, 33)
                                             << QPoint(50, 20) << QColor(12, 34, 56);
    QTest::newRow("uniform grows uniform") << filled(3, 2, QColor(12, 34, 56)) << QSize(1000, 700)
                                           << QPoint(999, 699) << QColor(12, 34, 56);
    // The second output covers source columns 2 and 3, both white; any share taken from the black
    // half would turn it grey.
    QTest::newRow("halves keep their side") << halves << QSize(2, 1) << QPoint(1, 0) << QColor(Qt::white);
    // Each channel is averaged over the four pixels: 200 / 4 = 50, 100 / 4 = 25 and 40 / 4 = 10.
    QTest::newRow("2x2 to 1 averages") << checker << QSize(1, 1) << QPoint(0, 0) << QColor(50, 25, 10);
    // 3 to 2: the first output covers pixel 0 and half of pixel 1.
    QTest::newRow("3 to 2 weights") << three << QSize(2, 1) << QPoint(0, 0) << QColor(120, 120, 120);
    // An output spans 1.5 source pixels. This one takes half of pixel 1 and all of pixel 2, (90 +
    // 30) / 1.5 = 80; the one before it takes (90 + 90) / 1.5 = 120.
    QTest::newRow("3 to 2 weights, right") << three << QSize(2, 1) << QPoint(1, 0) << QColor(80, 80, 80);
    // 2 to 4: the second output sits a quarter of the way from pixel 0 to pixel 1.
    QTest::newRow("2 to 4 blends") << two << QSize(4, 1) << QPoint(1, 0) << QColor(50, 50, 50);
    // The centre of this output falls at 3.5 / 2 - 0.5 = 1.25, beyond the centre of the last
    // source pixel, so that pixel counts alone and nothing is read past the edge.
    QTest::newRow("2 to 4 edge") << two << QSize(4, 1) << QPoint(3, 0) << QColor(200, 200, 200);
    QTest::newRow("same size") << checker << QSize(2, 2) << QPoint(1, 0) << QColor(0, 100, 0);
    // RGB32 takes 4 bytes a pixel where the other rows have 3, so a wrong step through the source
    // would show here.
    QTest::newRow("32-bit source") << filled(5, 5, QColor(1, 2, 3)).convertToFormat(QImage::Format_RGB32)
                                   << QSize(2, 2) << QPoint(1, 1) << QColor(1, 2, 3);
}

void TestViewer::resampling()
{
    QFETCH(QImage, source);
    QFETCH(QSize, size);
    QFETCH(QPoint, at);
    const QImage out = resampled(source, size);
    QCOMPARE(out.size(), size);
    QTEST(out.pixelColor(at), "expected");
}

void TestViewer::resamplingPartsMatchTheWhole()
{
    // Painting draws bands and exposed pieces; each must equal that part of the whole.
    QImage noise(37, 23, QImage::Format_RGB888);
    // A fixed start gives the same noise in each run, so a failure can be repeated.
    quint32 seed = 12345;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width() * 3; ++x) {
            // The unsigned product wraps at 32 bits, as such a generator needs. The top byte is
            // used for the colour because the low bits repeat after a short time.
            seed = seed * 1103515245u + 12345u;
            noise.scanLine(y)[x] = uchar(seed >> 24);
        }
    // The first size grows in width and shrinks in height, the second does the reverse, and the
    // third leaves both as they are, so each axis is tried in both directions.
    for (const QSize size : {QSize(100, 10), QSize(11, 50), QSize(37, 23)}) {
        const Resampler r(noise, size);
        const QImage whole = r.render(QRect(QPoint(0, 0), size));
        QCOMPARE(whole, resampled(noise, size));
        for (const QRect area : {QRect(0, 0, 1, 1), QRect(3, 2, 5, 4), QRect(size.width() - 2, 1, 2, 3),
                                 QRect(-5, -5, 8, 8)}) {
            // render() cuts an area that reaches outside down to the part inside. Of the 8 x 8
            // piece that starts at -5, -5 only the 3 x 3 pixels at the origin are left, and the
            // result has just that size.
            const QRect clipped = area & QRect(QPoint(0, 0), size);
            QCOMPARE(r.render(area), whole.copy(clipped));
        }
        // An area that lies wholly outside gives a null image.
        QVERIFY(r.render(QRect(size.width(), 0, 4, 4)).isNull());
    }
}

void TestViewer::drawsStretched()
{
    // Left half red, right half blue, drawn over a window of another shape.
    QImage pic(4, 2, QImage::Format_RGB888);
    pic.fill(Qt::red);
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x)
            pic.setPixelColor(x, y, Qt::blue);
    TfMain w({"halves"}, [&](const QString &, QSize) { return suite::ImageResult{pic, {}}; });
    w.waitForPicture();
    // Four source columns over 300 pixels make 75 each, which puts the centres of columns 1 and 2
    // at 112.5 and 187.5. The probes at x 100 and 200 lie just outside that stretch and have to be
    // pure in colour. Resizing after the load shows that the picture is fitted to the window as it
    // is when painted.
    w.resize(300, 200);
    const QImage shot = w.grab().toImage();
    QCOMPARE(w.pictureRect(), QRect(0, 0, 300, 200));
    QCOMPARE(shot.pixelColor(10, 190), QColor(Qt::red));
    // Growing blends only between the two middle source pixels (x 113 to 187).
    QCOMPARE(shot.pixelColor(100, 100), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(200, 100), QColor(Qt::blue));
    QCOMPARE(shot.pixelColor(290, 190), QColor(Qt::blue));
}

void TestViewer::drawsCentredLargerThanWindow()
{
    // 30 x 30: a green 10 x 10 middle inside a white frame; the window is 20 x 16,
    // so only the middle and 5 / 3 pixels of frame around it show.
    QImage pic = filled(30, 30, Qt::white);
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            pic.setPixelColor(x, y, Qt::green);
    TfMain w({"-noclose", "big", "-center"}, [&](const QString &, QSize) { return suite::ImageResult{pic, {}}; });
    w.waitForPicture();
    // The corner comes to (20 - 30) / 2 = -5 and (16 - 30) / 2 = -7, so the green middle runs from
    // x 5 to 14 and from y 3 to 12. The probes sit in pairs on both sides of its left, right and
    // top edges, where a shift by one pixel would be seen.
    w.resize(20, 16);
    QCOMPARE(w.pictureRect(), QRect(-5, -7, 30, 30));
    const QImage shot = w.grab().toImage();
    QCOMPARE(shot.pixelColor(4, 8), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(5, 8), QColor(Qt::green));
    QCOMPARE(shot.pixelColor(14, 8), QColor(Qt::green));
    QCOMPARE(shot.pixelColor(15, 8), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(10, 2), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(10, 3), QColor(Qt::green));

    // A small centred picture has black around it.
    TfMain small({"-center", "small"}, [&](const QString &, QSize) { return suite::ImageResult{filled(10, 10, Qt::green), {}}; });
    small.waitForPicture();
    // The picture covers x 45 to 54 and y 20 to 29, so the black probes are the first pixels
    // beyond its left and bottom edges. The close glyph starts at x 100 - 31 = 69 and touches none
    // of them.
    small.resize(100, 50);
    const QImage s = small.grab().toImage();
    QCOMPARE(small.pictureRect(), QRect(45, 20, 10, 10));
    QCOMPARE(s.pixelColor(50, 25), QColor(Qt::green));
    QCOMPARE(s.pixelColor(44, 25), QColor(Qt::black));
    QCOMPARE(s.pixelColor(50, 30), QColor(Qt::black));
}

void TestViewer::glyphsLeaveOutTheirBackground()
{
    TfMain w({"-back", "red"}, [](const QString &, QSize) { return suite::ImageResult{filled(8, 8, Qt::red), {}}; });
    w.waitForPicture();
    // The glyphs belong at 369, 15 and 25, 257 in a window of this size, both over the red
    // picture, which fills the window.
    w.resize(400, 300);
    const QImage shot = w.grab().toImage();
    const QPoint close = closeButtonPlace(QSize(400, 300), QSize(16, 16));
    const QPoint back = backButtonPlace(QSize(400, 300), QSize(52, 18));
    QCOMPARE(w.imgClose()->pos(), close);
    QCOMPARE(w.imgBack()->pos(), back);
    // The glyphs' background corners show the picture; their ink is drawn.
    QCOMPARE(shot.pixelColor(close + QPoint(0, 15)), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(close + QPoint(7, 7)), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(back + QPoint(0, 17)), QColor(Qt::red));
    // Goes through the whole back glyph: where it is magenta the red picture has to show, and its
    // other colours have to arrive unchanged, which they would not if it were scaled or blended.
    const QImage b = backGlyph();
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if ((b.pixel(x, y) & 0xFFFFFF) == 0xFF00FF)
                QCOMPARE(shot.pixelColor(back + QPoint(x, y)), QColor(Qt::red));
            else
                QCOMPARE(shot.pixel(back + QPoint(x, y)) & 0xFFFFFF, b.pixel(x, y) & 0xFFFFFF);
}

void TestViewer::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("escape") << "escape";
    QTest::newRow("close button") << "close";
    QTest::newRow("back button") << "back";
}

void TestViewer::closing()
{
    QFETCH(QString, how);
    TfMain w({"-back", "pic"}, [](const QString &, QSize) { return suite::ImageResult{filled(8, 8, Qt::red), {}}; });
    w.showViewer();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The window has to cover the primary screen. The button distances of 31 and 43 are those that
    // buttonPlaces_data() expects, here checked on the shown window.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(w.geometry(), screen);
    QCOMPARE(w.imgClose()->pos(), QPoint(screen.width() - 31, 15));
    QCOMPARE(w.imgBack()->pos(), QPoint(25, screen.height() - 43));
    // Whichever way is used, the window has to be hidden as soon as the event is handled; the
    // check does not wait.
    if (how == QLatin1String("escape"))
        QTest::keyClick(&w, Qt::Key_Escape);
    else
        QTest::mouseClick(how == QLatin1String("close") ? w.imgClose() : w.imgBack(), Qt::LeftButton);
    QVERIFY(!w.isVisible());
}

void TestViewer::otherInputDoesNothing()
{
    TfMain w({"pic"}, [](const QString &, QSize) { return suite::ImageResult{filled(8, 8, Qt::red), {}}; });
    w.showViewer();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // These keys go straight to the window, just as Escape does in closing(), and have to leave it
    // open.
    QTest::keyClick(&w, Qt::Key_Q);
    QTest::keyClick(&w, Qt::Key_Return);
    QTest::keyClick(&w, Qt::Key_Space);
    QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(320, 240));
    // A press that ends outside the button is no click.
    QTest::mousePress(w.imgClose(), Qt::LeftButton, {}, QPoint(8, 8));
    // The position counts from the corner of the 16 x 16 glyph, so 40, 40 is well outside it.
    QTest::mouseRelease(w.imgClose(), Qt::LeftButton, {}, QPoint(40, 40));
    QVERIFY(w.isVisible());
}

// What a screen reader says of the window: the picture's file name, and two buttons.
void TestViewer::readsToAScreenReader()
{
    FakeLoader fake;
    // The last file fails, so the name read out has to be that of the last one that loaded and not
    // of the last one given. The fake loader fails without a message, so no box has to be caught.
    // The back button is turned on because it is pressed below.
    TfMain w({"ok-red.jpg", "-back", "ok-blue.bmp", "missing.jpg"}, fake.loader());
    w.waitForPicture();
    w.showViewer();
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&w);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("ok-blue.bmp")); // the one shown
    for (auto [glyph, name] : {std::pair{w.imgClose(), "Close"}, std::pair{w.imgBack(), "Back"}}) {
        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(glyph);
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), QString::fromLatin1(name));
    }
    // Presses the button the way assistive software does, without mouse events. The check after it
    // polls, which leaves room for the window to close only once further events are handled.
    QAccessible::queryAccessibleInterface(w.imgBack())->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(!w.isVisible());
}

// Makes the main() that creates the application and runs the slots. The moc output is included
// after it because the class is defined in a source file, and its generated code needs that
// definition before it.
QTEST_MAIN(TestViewer)
#include "tst_viewer.moc"
