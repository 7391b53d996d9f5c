/*
 * Builds album windows from a settings file and checks what they show, how they close, which
 * commands their clicks start and what the state file says meanwhile. A test writes its folder
 * before it creates the window, since the settings are read during construction. Recorders take
 * the place of message boxes and started programs, and must exist before the click whose effect
 * they record. Later rows may still be missing after construction, so tests that need them call
 * completeRows or show the window and wait.
 */
#include "MenuFixture.h"

#include "menu/Albums.h"
#include "menu/Main.h"
#include "menu/StateFile.h"
#include "platform/MessageBox.h"
#include "platform/ProcessStarter.h"
#include "platform/Screen.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ProcessRecorder.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace discora;

namespace {
// Album 2 has no Player line, so the one under [files] applies, while album 5 names its own.
// "Title font bold" in album 2 has no effect; "Title font bool" in album 5 is the spelling that is
// read.
const QByteArray kAlbums =
    "[files]\nPlayer=main-player\n"
    "[album2]\nNumber of items=4\nUse bullets=1\nItems outline=1\nItems font italic=0\n"
    "Title font bold=0\n"
    "[album2_files]\nItem1=one.jpg\nItem2=CMD:tool.sh\nItem3=\nItem4=<album1>\n"
    "[album2_captions]\nTitle=Second album\nItem3=Just words\n"
    "[album2_images]\nDefault bullet=def.bmp\nItem1=first.bmp\n"
    "[album5]\nTitle font bool=0\n[album5_files]\nPlayer=own-player\nItem1=x.jpg\n";

// The album folder with the bullet pictures it names.
struct AlbumFolder : MenuFolder
{
    AlbumFolder() : MenuFolder(kAlbums)
    {
        writePicture("def.bmp", 16, 16, Qt::green);
        writePicture("first.bmp", 8, 8, Qt::yellow);
    }
};
}

class TestAlbums : public QObject
{
    Q_OBJECT
private slots:
    void readsItsSections();
    void titleBoldKey();
    void missingAlbumIsOneEmptyItem();
    void escapeAndBackClose_data();
    void escapeAndBackClose();
    void clicksRunCommands();
    void backLabelPlace();
    void scrollRangeCoversBullets();
    void readAfreshAtEachOpening();
    void stateFileShowsThePageOnTop();
};

void TestAlbums::readsItsSections()
{
    AlbumFolder folder;
    platform::MessageRecorder boxes;
    TfAlbums w(2, folder.start(), {});
    w.completeRows();
    QVERIFY(boxes.shown.isEmpty());
    QCOMPARE(w.windowTitle(), QStringLiteral("Second album "));
    QVERIFY(w.lblTitle()->font().bold()); // "Title font bold" is not the album's key
    QCOMPARE(w.config().player, QStringLiteral("main-player"));
    // Without a caption the text comes from the file name, less prefix and extension: one.jpg
    // gives "one" and CMD:tool.sh gives "tool".
    QCOMPARE(w.lblItem(1)->text(), QStringLiteral("one"));
    QCOMPARE(w.lblItem(2)->text(), QStringLiteral("tool"));
    QCOMPARE(w.lblItem(3)->text(), QStringLiteral("Just words"));
    QVERIFY(!w.lblItem(3)->clickable());
    QCOMPARE(w.lblItem(3)->fontColour(), w.config().specialColour);
    // Item 1 has its own bullet; the others fall back to what item 1 shows.
    QCOMPARE(w.imgBullet(1)->picture().pixelColor(0, 0), QColor(Qt::yellow));
    // Bullet 2 shows item 1's yellow picture, yet its box is 16 by 16 like def.bmp, not 8 by 8
    // like first.bmp.
    QCOMPARE(w.imgBullet(2)->picture().pixelColor(0, 0), QColor(Qt::yellow));
    QCOMPARE(w.imgBullet(2)->size(), QSize(16, 16));
    QVERIFY(!w.imgBullet(3));
    QCOMPARE(w.lblBack()->text(), QStringLiteral("\u00AB\u00AB\u00AB "));
}

void TestAlbums::titleBoldKey()
{
    AlbumFolder folder;
    TfAlbums w(5, folder.start(), {});
    QVERIFY(!w.lblTitle()->font().bold());
    QCOMPARE(w.config().player, QStringLiteral("own-player"));
}

void TestAlbums::missingAlbumIsOneEmptyItem()
{
    AlbumFolder folder;
    platform::MessageRecorder boxes;
    TfAlbums w(9, folder.start(), {});
    QVERIFY(boxes.shown.isEmpty());
    QCOMPARE(w.config().itemCount, 1);
    QCOMPARE(w.lblTitle()->text(), QStringLiteral(" ")); // empty, with the italic blank
    QVERIFY(!w.lblItem(1)->clickable());
    // The window has not been shown, so isVisible() would be false for any child; isVisibleTo asks
    // whether the bullet would appear along with its window.
    QVERIFY(!w.imgBullet(1)->isVisibleTo(&w));
}

void TestAlbums::escapeAndBackClose_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("escape") << true;
    QTest::newRow("back label") << false;
}

void TestAlbums::escapeAndBackClose()
{
    QFETCH(bool, escape);
    AlbumFolder folder;
    platform::MessageRecorder boxes;
    TfAlbums w(2, folder.start(), {});
    // exec() blocks until the album closes, so the closing input is queued beforehand and runs
    // once the event loop inside exec() starts.
    QTimer::singleShot(0, &w, [&] {
        QVERIFY(w.isVisible());
        if (escape)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            w.lblBack()->click();
    });
    // The watchdog keeps a stuck album from hanging the run: after 5 seconds it closes the window
    // so that exec() returns. A single-shot timer is inactive once it has fired, and the check
    // after exec() relies on this, as QFAIL merely leaves the lambda.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, &w, [&] { w.close(); QFAIL("the album did not close"); });
    watchdog.start(5000);
    w.exec();
    QVERIFY(watchdog.isActive());
    QVERIFY(!w.isVisible());
}

void TestAlbums::clicksRunCommands()
{
    AlbumFolder folder;
    platform::MessageRecorder boxes;
    platform::ProcessRecorder processes;
    int activations = 0;
    ItemClickHandlers mainWindow;
    mainWindow.appActivate = [&] { ++activations; };
    TfAlbums w(2, folder.start(), mainWindow);
    w.completeRows();
    // No album references inside an album: "<album1>" goes to the player.
    w.lblItem(4)->click();
    QCOMPARE(processes.started.size(), 1);
    QCOMPARE(processes.started[0].commandLine, QStringLiteral("\"main-player\" \"<album1>\""));
    // From here on starting a program fails, which must produce one message, naming the command
    // without its CMD: prefix. The activation count below covers both clicks.
    processes.defaultResult = false;
    w.lblItem(2)->click();
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].text, QStringLiteral("Error executing the command:\r\rtool.sh"));
    QCOMPARE(activations, 1);
}

void TestAlbums::backLabelPlace()
{
    // A label 36 high at y = 699 ends 33 pixels above the bottom of 768. The real label's size
    // depends on the font, so its expected place is computed from the size it has.
    QCOMPARE(albumBackPlace(QSize(1024, 768), QSize(56, 36)), QPoint(38, 699));
    AlbumFolder folder;
    TfAlbums w(2, folder.start(), {});
    showAt(w, 1024, 768);
    const QSize s = w.lblBack()->size();
    QCOMPARE(w.lblBack()->pos(), albumBackPlace(QSize(1024, 768), s));
}

void TestAlbums::scrollRangeCoversBullets()
{
    // Bullets far taller than the text.
    QByteArray ini = "[album1]\nNumber of items=12\nUse bullets=1\n"
                     "[album1_images]\nDefault bullet=tall.bmp\n[album1_files]\n";
    for (int k = 1; k <= 12; ++k)
        ini += "Item" + QByteArray::number(k) + "=x\n";
    MenuFolder folder(ini);
    folder.writePicture("tall.bmp", 30, 80, Qt::red);
    TfAlbums w(1, folder.start(), {});
    showAt(w, 1024, 768);
    QTRY_COMPARE(w.rowsBuilt(), 12);
    const QRect last = w.imgBullet(12)->geometry();
    QVERIFY2(last.bottom() > 768, "the rows should overflow the window");
    // QRect::bottom() is top + height - 1, so adding 1 gives the first free pixel row, and 15 more
    // are left as a margin.
    QCOMPARE(w.canvas()->height(), last.bottom() + 1 + 15);
}

void TestAlbums::readAfreshAtEachOpening()
{
    AlbumFolder folder;
    {
        TfAlbums w(5, folder.start(), {});
        QCOMPARE(w.lblItem(1)->text(), QStringLiteral("x "));
    }
    QFile f(folder.path("Discora.ini"));
    QVERIFY(f.open(QIODevice::Append));
    // A second window for the same album must pick up this new section, so captions read for the
    // first one may not be reused.
    f.write("[album5_captions]\nItem1=Changed\n");
    f.close();
    TfAlbums again(5, folder.start(), {});
    QCOMPARE(again.lblItem(1)->text(), QStringLiteral("Changed "));
}

void TestAlbums::stateFileShowsThePageOnTop()
{
    AlbumFolder folder;
    platform::ProcessRecorder processes;
    const QString path = folder.path("state");
    auto content = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    StateFile state(path);
    TfMain main(folder.start());
    state.watch(main);
    showAt(main, 800, 600);
    QTRY_VERIFY(content().contains(QStringLiteral("sound off")));
    {
        TfAlbums album(2, folder.start(), {});
        state.watch(album);
        showAt(album, 640, 480);
        QTRY_VERIFY(content().contains(QStringLiteral("Second album")));
        // The main window behind reports a change (its sound, an activation).
        main.AppActivate();
        emit main.changed();
        QVERIFY(content().contains(QStringLiteral("Second album")));
        QVERIFY(!content().contains(QStringLiteral("sound off")));
        // A handled click in the album reports a change of its own.
        QSignalSpy albumChanged(&album, &MenuPage::changed);
        // Deleting the file rules out old content: the text checked below must have been written
        // in response to this click, and before click() returned, since there is no wait.
        QFile::remove(path);
        album.lblItem(1)->click();
        QCOMPARE(albumChanged.size(), 1);
        QVERIFY(content().contains(QStringLiteral("Second album")));
    }
    // Closed, the album hands the file back to the main window.
    QTRY_VERIFY(content().contains(QStringLiteral("sound off")));
}

QTEST_MAIN(TestAlbums)
#include "tst_albums.moc"
