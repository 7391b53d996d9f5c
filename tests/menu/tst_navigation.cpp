/*
 * Drives the main menu and album windows by key, mouse and controller, and checks which label is
 * lit and which command gets started. Three table-driven tests cover the plain functions behind
 * this: key to navigation step, rectangles to reading order, and step to new position. The window
 * tests write an ini text into a folder, show a window on it, send input and read hovered() back.
 * Where a recorder is used, it is constructed before the window whose starts or controller
 * openings it has to catch.
 */
#include "MenuFixture.h"

#include "menu/Albums.h"
#include "menu/Main.h"
#include "menu/Navigation.h"
#include "platform/GamepadInput.h"
#include "platform/ProcessStarter.h"
#include "tests/support/GamepadRecorder.h"
#include "tests/support/ProcessRecorder.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <SDL.h>

using namespace discora;

namespace {
// Gives five stops for the keys, in this order: item 1, item 3, item 4, the additional item, Exit.
// Item 2 has a caption but an empty command, so it is no stop. The tests count their key presses
// by this list, so changing an entry here shifts their results.
const QByteArray kMenu =
    "[general]\n"
    "Number of items=4\n"
    "Additional item fixed position=1\n"
    "[files]\n"
    "Player=viewer.sh\n"
    "Item1=CMD:one.sh\n"
    "Item2=\n"
    "Item3=CMD:three.sh\n"
    "Item4=CMD:four.sh\n"
    "Additional=CMD:extra.sh\n"
    "[captions]\n"
    "Title=Keys\n"
    "Item1=One\n"
    "Item2=Only a caption\n"
    "Item3=Three\n"
    "Item4=Four\n"
    "Additional=Extra\n"
    "[album1]\n"
    "[album1_files]\n"
    "Item1=CMD:a.sh\n";

// Shown and active, as a page is once it has asked for the focus.
void showActive(QWidget &w, int width, int height)
{
    showAt(w, width, height);
    // This only asks the window system for activation, which may come later; tests that depend on
    // it wait for the active window or application state themselves.
    w.activateWindow();
}

// Keys go where the keyboard sends them: the window's focus widget.
void press(QWidget &w, int key)
{
    // Looked up for each key, since an earlier key may have moved the focus. It is null while no
    // child has taken the focus, and the window itself then gets the key.
    QWidget *target = w.focusWidget() ? w.focusWidget() : &w;
    QTest::keyClick(target, Qt::Key(key));
}
}

// There are no fields: each slot builds the folders, recorders and windows it needs as locals, so
// they are gone when the slot ends.
class TestNavigation : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs slots by name: the one ending in _data fills a table, then the other runs once
    // for each row.
    void keys_data();
    void keys();
    void order_data();
    void order();
    void moves_data();
    void moves();

    void mainMenuByKeys();
    void mouseTakesOverAndKeysContinue();
    void enterClicksTheHighlight();
    void switchedOff();
    void highlightScrolledIntoView();
    void tallPageInReadingOrder_data();
    void tallPageInReadingOrder();
    void albumByKeys();
    void virtualGamepad();
    void padKeysGoToTheActiveWindow();
};

void TestNavigation::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // The expected step is stored as an int, which spares the enum a metatype declaration.
    QTest::addColumn<int>("nav");
    QTest::newRow("up") << int(Qt::Key_Up) << 0 << int(NavKey::Previous);
    QTest::newRow("left, a remote's arrow") << int(Qt::Key_Left) << 0 << int(NavKey::Previous);
    QTest::newRow("down") << int(Qt::Key_Down) << 0 << int(NavKey::Next);
    QTest::newRow("right") << int(Qt::Key_Right) << 0 << int(NavKey::Next);
    QTest::newRow("home") << int(Qt::Key_Home) << 0 << int(NavKey::First);
    QTest::newRow("end") << int(Qt::Key_End) << 0 << int(NavKey::Last);
    QTest::newRow("return") << int(Qt::Key_Return) << 0 << int(NavKey::Activate);
    // Qt reports this key with the keypad modifier set, so the mapping has to accept that one
    // while Ctrl and Alt, in the last two rows, turn a navigation key into None.
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << int(NavKey::Activate);
    QTest::newRow("space") << int(Qt::Key_Space) << 0 << int(NavKey::Activate);
    QTest::newRow("escape keeps its own meaning") << int(Qt::Key_Escape) << 0 << int(NavKey::None);
    QTest::newRow("a letter") << int(Qt::Key_A) << 0 << int(NavKey::None);
    QTest::newRow("ctrl+down") << int(Qt::Key_Down) << int(Qt::ControlModifier) << int(NavKey::None);
    QTest::newRow("alt+return") << int(Qt::Key_Return) << int(Qt::AltModifier) << int(NavKey::None);
}

void TestNavigation::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, nav);
    QCOMPARE(int(navKeyFor(key, Qt::KeyboardModifiers(modifiers))), nav);
}

void TestNavigation::order_data()
{
    QTest::addColumn<QList<QRect>>("rects");
    // Holds indexes into rects in the sequence they are visited. In the column below the tops are
    // 300, 100 and 200, so the result is 1, 2, 0.
    QTest::addColumn<QList<int>>("order");
    QTest::newRow("nothing") << QList<QRect>{} << QList<int>{};
    QTest::newRow("a column made out of order")
        << QList<QRect>{{100, 300, 80, 30}, {100, 100, 120, 30}, {90, 200, 60, 30}} << QList<int>{1, 2, 0};
    // The bottom line: additional item in the middle, exit at the right, both on one
    // line though of other heights; the last item above them comes first.
    QTest::newRow("bottom line after the column")
        << QList<QRect>{{900, 700, 60, 30}, {400, 705, 120, 22}, {420, 600, 100, 30}} << QList<int>{2, 1, 0};
    // The second rectangle covers y 0 to 30 and the first starts at 30. Sharing just that edge is
    // no overlap, so they are two rows and the upper one comes first although it lies further
    // right.
    QTest::newRow("rows that touch stay apart")
        << QList<QRect>{{10, 30, 50, 30}, {300, 0, 50, 30}} << QList<int>{1, 0};
    // The tops differ (10, 12, 8) but the spans overlap, so x decides: 20, 250, 500 gives 1, 2, 0.
    // Sorting by top alone would give 2, 0, 1.
    QTest::newRow("same row, left to right")
        << QList<QRect>{{500, 10, 50, 20}, {20, 12, 50, 20}, {250, 8, 50, 26}} << QList<int>{1, 2, 0};
}

void TestNavigation::order()
{
    QFETCH(QList<QRect>, rects);
    QFETCH(QList<int>, order);
    QCOMPARE(screenOrder(rects), order);
}

void TestNavigation::moves_data()
{
    // A position runs from 0 to count - 1, and -1 means that nothing is lit.
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    const int prev = int(NavKey::Previous), next = int(NavKey::Next), first = int(NavKey::First),
              last = int(NavKey::Last);
    QTest::newRow("nothing yet, down: the first") << -1 << 5 << next << 0;
    QTest::newRow("nothing yet, up: the last") << -1 << 5 << prev << 4;
    QTest::newRow("nothing yet, home") << -1 << 5 << first << 0;
    QTest::newRow("nothing yet, end") << -1 << 5 << last << 4;
    QTest::newRow("down") << 1 << 5 << next << 2;
    QTest::newRow("up") << 2 << 5 << prev << 1;
    // The ends hold: with five entries, Next at 4 gives 4 and does not wrap round to 0.
    QTest::newRow("down at the end stays") << 4 << 5 << next << 4;
    QTest::newRow("up at the top stays") << 0 << 5 << prev << 0;
    QTest::newRow("home from the middle") << 3 << 5 << first << 0;
    QTest::newRow("end from the middle") << 1 << 5 << last << 4;
    QTest::newRow("no entries at all") << -1 << 0 << next << -1;
    // Position 7 of 3 is treated like -1, so Next gives 0. Clamping it to the range first would
    // give 2 instead.
    QTest::newRow("a stale position counts as none") << 7 << 3 << next << 0;
}

void TestNavigation::moves()
{
    QFETCH(int, current);
    QFETCH(int, count);
    QFETCH(int, key);
    QFETCH(int, result);
    QCOMPARE(moveHighlight(current, count, NavKey(key)), result);
}

void TestNavigation::mainMenuByKeys()
{
    MenuFolder folder(kMenu);
    TfMain w(folder.start());
    showActive(w, 1024, 768);
    const MainConfig &c = w.config();
    // Nothing is lit until the first navigation key.
    QVERIFY(!w.hovered());
    press(w, Qt::Key_Down);
    QCOMPARE(w.hovered(), w.lblItem(1));
    QCOMPARE(w.lblItem(1)->fontColour(), c.itemsHoverColour);
    // The caption-only row is passed over; one highlight at a time.
    press(w, Qt::Key_Down);
    QCOMPARE(w.hovered(), w.lblItem(3));
    QCOMPARE(w.lblItem(1)->fontColour(), c.itemsColour);
    press(w, Qt::Key_Right);
    QCOMPARE(w.hovered(), w.lblItem(4));
    // The bottom line: the additional item (fixed there), then Exit in its special colours.
    press(w, Qt::Key_Down);
    QCOMPARE(w.hovered(), w.lblAdditional());
    press(w, Qt::Key_Down);
    QCOMPARE(w.hovered(), w.lblExit());
    QCOMPARE(w.lblExit()->fontColour(), c.specialHoverColour);
    // One more step past the last stop must leave Exit lit.
    press(w, Qt::Key_Down);
    QCOMPARE(w.hovered(), w.lblExit());
    press(w, Qt::Key_Home);
    QCOMPARE(w.hovered(), w.lblItem(1));
    QCOMPARE(w.lblExit()->fontColour(), c.specialColour);
    press(w, Qt::Key_End);
    QCOMPARE(w.hovered(), w.lblExit());
    // Up goes from Exit to the additional item and Left from there to item 4, so both arrows step
    // back through the same order.
    press(w, Qt::Key_Up);
    press(w, Qt::Key_Left);
    QCOMPARE(w.hovered(), w.lblItem(4));
    // The about glyph and the sound switch keep to the mouse.
    QVERIFY(!w.pnlAbout()->isVisible());
}

void TestNavigation::mouseTakesOverAndKeysContinue()
{
    MenuFolder folder(kMenu);
    TfMain w(folder.start());
    showActive(w, 1024, 768);
    press(w, Qt::Key_Down);
    QCOMPARE(w.hovered(), w.lblItem(1));
    // Calling the handler directly keeps the test independent of where the real pointer is.
    w.lblItem(3)->mouseMoved();
    QCOMPARE(w.hovered(), w.lblItem(3));
    QCOMPARE(w.lblItem(1)->fontColour(), w.config().itemsColour);
    press(w, Qt::Key_Down);
    QCOMPARE(w.hovered(), w.lblItem(4));
    // The mouse leaves for the background: nothing is lit, and the keys go on from
    // where the highlight was.
    w.FormMouseMove();
    QVERIFY(!w.hovered());
    // Item 4 was lit last, so Up gives item 3. Had the position been forgotten along with the
    // highlight, Up would start from the end and light Exit.
    press(w, Qt::Key_Up);
    QCOMPARE(w.hovered(), w.lblItem(3));
}

void TestNavigation::enterClicksTheHighlight()
{
    MenuFolder folder(kMenu);
    platform::ProcessRecorder starts;
    TfMain w(folder.start());
    showActive(w, 1024, 768);
    // Enter with nothing lit does nothing.
    press(w, Qt::Key_Return);
    // Starts are awaited further down because they may arrive late; here the event loop gets 20
    // ms, so that a late start would still be counted before the check for zero.
    QTest::qWait(20);
    QCOMPARE(starts.started.size(), 0);
    press(w, Qt::Key_Down);
    press(w, Qt::Key_Down);
    press(w, Qt::Key_Return);
    QTRY_COMPARE(starts.started.size(), 1);
    QCOMPARE(starts.started[0].commandLine, QStringLiteral("three.sh"));
    // The highlight stays on item 3 after the start, so a single Down reaches item 4.
    press(w, Qt::Key_Down);
    press(w, Qt::Key_Space);
    QTRY_COMPARE(starts.started.size(), 2);
    QCOMPARE(starts.started[1].commandLine, QStringLiteral("four.sh"));
    // On Exit, Enter closes the menu.
    press(w, Qt::Key_End);
    press(w, Qt::Key_Return);
    QTRY_VERIFY(!w.isVisible());
}

void TestNavigation::switchedOff()
{
    QByteArray ini = kMenu;
    // The switch is put right under the existing heading so that it belongs to the same section as
    // the other general settings.
    ini.replace("[general]\n", "[general]\nKeyboard navigation=0\n");
    ini += "[album1]\n[album1_files]\nItem1=CMD:a.sh\n";
    MenuFolder folder(ini);
    platform::GamepadRecorder pads;
    TfMain w(folder.start());
    showActive(w, 1024, 768);
    QVERIFY(!w.gamepad());
    // With the switch off the window must not even open the controllers, which the recorder would
    // have counted.
    QCOMPARE(pads.opened(), 0);
    // With navigation on, each of these would light something from the unlit state: Down and Home
    // the first entry, End the last.
    for (int key : {Qt::Key_Down, Qt::Key_End, Qt::Key_Home})
        press(w, key);
    QVERIFY(!w.hovered());
    // The mouse hover is as before.
    w.lblItem(1)->mouseMoved();
    QCOMPARE(w.hovered(), w.lblItem(1));
    // Albums follow the disk's switch.
    TfAlbums album(1, folder.start(), {});
    showActive(album, 1024, 768);
    press(album, Qt::Key_Down);
    QVERIFY(!album.hovered());
}

void TestNavigation::highlightScrolledIntoView()
{
    // No additional item is configured here, yet it is still a stop between item 60 and Exit, as
    // the steps below show.
    QByteArray ini = "[general]\nNumber of items=60\n[files]\n";
    for (int k = 1; k <= 60; ++k)
        ini += "Item" + QByteArray::number(k) + "=CMD:item" + QByteArray::number(k) + ".sh\n";
    MenuFolder folder(ini);
    TfMain w(folder.start());
    showActive(w, 800, 600);
    auto *scroll = w.findChild<QScrollArea *>();
    QVERIFY(scroll);
    // Starting at 0 makes the later non-zero value proof that the keys did the scrolling.
    QCOMPARE(scroll->verticalScrollBar()->value(), 0);
    // The additional item follows item 60, far below the screen's edge; Exit comes last.
    press(w, Qt::Key_End);
    QCOMPARE(w.hovered(), w.lblExit());
    press(w, Qt::Key_Up);
    QCOMPARE(w.hovered(), w.lblAdditional());
    QVERIFY(scroll->verticalScrollBar()->value() > 0);
    press(w, Qt::Key_Up);
    QCOMPARE(w.hovered(), w.lblItem(60));
    // The label's position less the scroll offset is its top within the viewport: y 1900 at offset
    // 1400, say, gives 500. Both the top and the bottom edge have to fit, so a half-visible row
    // fails.
    const int top = w.lblItem(60)->y() - scroll->verticalScrollBar()->value();
    QVERIFY2(top >= 0 && top + w.lblItem(60)->height() <= scroll->viewport()->height(), qPrintable(QString::number(top)));
    press(w, Qt::Key_Home);
    QCOMPARE(scroll->verticalScrollBar()->value(), 0);
}

void TestNavigation::tallPageInReadingOrder_data()
{
    // Both rows expect the same visiting order; the setting moves the additional item on the page
    // but must not change its turn.
    QTest::addColumn<bool>("additionalFixed");
    QTest::newRow("additional item below the rows") << false;
    QTest::newRow("additional item on the bottom line") << true;
}

// The bottom line stays at the foot of the first screen while the rows run on below
// it: the keys still go through every row before they reach it.
void TestNavigation::tallPageInReadingOrder()
{
    QFETCH(bool, additionalFixed);
    QByteArray ini = "[general]\nNumber of items=20\nAdditional item fixed position="
                     + QByteArray(additionalFixed ? "1" : "0") + "\n[files]\nAdditional=CMD:extra.sh\n";
    for (int k = 1; k <= 20; ++k)
        ini += "Item" + QByteArray::number(k) + "=CMD:item" + QByteArray::number(k) + ".sh\n";
    ini += "[captions]\nAdditional=Extra\n";
    MenuFolder folder(ini);
    TfMain w(folder.start());
    showActive(w, 640, 360);
    // The rows may not all exist right after showing, and the canvas height and item 20 are read
    // next, so wait for the full count.
    QTRY_COMPARE(w.rowsBuilt(), 20);
    auto *scroll = w.findChild<QScrollArea *>();
    QVERIFY(scroll);
    // The page is taller than the screen, and the exit item sits above item 20.
    QVERIFY(w.canvas()->height() > scroll->viewport()->height());
    QVERIFY(w.lblExit()->y() < w.lblItem(20)->y());

    QList<PaintedLabel *> expected;
    for (int k = 1; k <= 20; ++k)
        expected << w.lblItem(k);
    expected << w.lblAdditional() << w.lblExit();
    // Maps through to the canvas instead of using y(), so the result also holds for a label that
    // sits inside another widget on the canvas.
    auto inView = [&](PaintedLabel *label) {
        const int top = label->mapTo(w.canvas(), QPoint()).y() - scroll->verticalScrollBar()->value();
        return top >= 0 && top + label->height() <= scroll->viewport()->height();
    };
    // Makes 22 steps: 1 to 20 are the items, 21 the additional item and 22 Exit. Each is checked
    // for order and for being scrolled fully into view.
    for (int i = 0; i < expected.size(); ++i) {
        press(w, Qt::Key_Down);
        // The message names the step and the label found; hovered() may be null when the check
        // fails, hence the test before text() is read.
        QVERIFY2(w.hovered() == expected[i], qPrintable(QStringLiteral("step %1: %2").arg(i + 1)
                                                             .arg(w.hovered() ? w.hovered()->text() : QString())));
        QVERIFY2(inView(w.hovered()), qPrintable(QStringLiteral("step %1 out of view").arg(i + 1)));
    }
    // Exit, the last index (21), is already lit, so the first Up must land on index 20 and the
    // last one on index 0.
    for (int i = int(expected.size()) - 2; i >= 0; --i) {
        press(w, Qt::Key_Up);
        QCOMPARE(w.hovered(), expected[i]);
        QVERIFY(inView(w.hovered()));
    }
    press(w, Qt::Key_End);
    QCOMPARE(w.hovered(), w.lblExit());
    QVERIFY(inView(w.lblExit()));

    // An album likewise: its back label, at the foot of the first screen, comes last.
    QByteArray albumIni = "[album1]\nNumber of items=20\n[album1_files]\n";
    for (int k = 1; k <= 20; ++k)
        albumIni += "Item" + QByteArray::number(k) + "=CMD:a" + QByteArray::number(k) + ".sh\n";
    MenuFolder albumFolder(albumIni);
    TfAlbums album(1, albumFolder.start(), {});
    showActive(album, 640, 360);
    // Twenty presses from the unlit state light item 20; the one after them must reach the back
    // label.
    for (int k = 1; k <= 20; ++k)
        press(album, Qt::Key_Down);
    QCOMPARE(album.hovered(), album.lblItem(20));
    press(album, Qt::Key_Down);
    QCOMPARE(album.hovered(), album.lblBack());
}

void TestNavigation::albumByKeys()
{
    // Item 2 has a caption and no file entry at all, where the main menu's text has an empty one;
    // both are passed over.
    MenuFolder folder("[album2]\nNumber of items=3\n[album2_files]\nItem1=CMD:a.sh\nItem3=CMD:c.sh\n"
                      "[album2_captions]\nItem1=A\nItem2=Caption\nItem3=C\n");
    platform::ProcessRecorder starts;
    TfAlbums w(2, folder.start(), {});
    showActive(w, 1024, 768);
    QVERIFY(!w.hovered());
    press(w, Qt::Key_Down);
    QCOMPARE(w.hovered(), w.lblItem(1));
    press(w, Qt::Key_Down);
    QCOMPARE(w.hovered(), w.lblItem(3));
    // The back label, at the lower left, comes last.
    press(w, Qt::Key_Down);
    QCOMPARE(w.hovered(), w.lblBack());
    QCOMPARE(w.lblBack()->fontColour(), w.config().specialHoverColour);
    // Steps back from the label to item 3, so the command started is c.sh.
    press(w, Qt::Key_Up);
    press(w, Qt::Key_Return);
    QTRY_COMPARE(starts.started.size(), 1);
    QCOMPARE(starts.started[0].commandLine, QStringLiteral("c.sh"));
    // Escape still closes the album.
    press(w, Qt::Key_Escape);
    QTRY_VERIFY(!w.isVisible());
}

// Uses SDL itself with a virtual joystick in place of a recorder. The test sets the stick's state
// and calls poll() by hand, so each change is noticed at a known point.
void TestNavigation::virtualGamepad()
{
    MenuFolder folder(kMenu);
    platform::ProcessRecorder starts;
    TfMain w(folder.start());
    showActive(w, 1024, 768);
    QTRY_VERIFY(w.gamepad());
    platform::GamepadInput *pad = w.gamepad();
    if (!pad->available())
        QSKIP("SDL's game controller support cannot start here");
    // Starting from none, the count of 1 further down can only be the virtual controller.
    QCOMPARE(pad->openControllers(), 0);

    // Attached with the full number of controller axes and buttons, so that the controller
    // constants can serve as joystick indexes below. A negative result means failure.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    QVERIFY2(index >= 0, SDL_GetError());
    // The calls that set virtual buttons and axes need an open joystick, so the test holds a
    // handle of its own and closes it at the end.
    SDL_Joystick *stick = SDL_JoystickOpen(index);
    QVERIFY(stick);
    pad->poll();
    QCOMPARE(pad->openControllers(), 1);

    // Polls after the press and again after the release. Without the first poll the press would be
    // undone before it was seen; without the second the button would still count as held at the
    // next press.
    auto button = [&](SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(stick, b, 1);
        pad->poll();
        SDL_JoystickSetVirtualButton(stick, b, 0);
        pad->poll();
    };
    // The axis stays where it is put until the next call, so a push has to be ended by setting 0.
    // The value must fit a signed 16-bit number.
    auto axis = [&](SDL_GameControllerAxis a, int value) {
        SDL_JoystickSetVirtualAxis(stick, a, Sint16(value));
        pad->poll();
    };
    QTRY_VERIFY(QGuiApplication::applicationState() == Qt::ApplicationActive);

    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    QCOMPARE(w.hovered(), w.lblItem(1));
    // The left stick: one step per push, however long it is held, with some play.
    axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    QCOMPARE(w.hovered(), w.lblItem(3));
    // Easing back to 12000 does not count as letting go, so 20000 is still the same push and item
    // 3 stays lit. After a return to 0, the next push steps on to item 4.
    axis(SDL_CONTROLLER_AXIS_LEFTY, 12000);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 20000);
    QCOMPARE(w.hovered(), w.lblItem(3));
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    QCOMPARE(w.hovered(), w.lblItem(4));
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    // Negative X is left, which steps back like Up: from item 4 to item 3.
    axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    QCOMPARE(w.hovered(), w.lblItem(3));
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    button(SDL_CONTROLLER_BUTTON_DPAD_UP);
    QCOMPARE(w.hovered(), w.lblItem(1));
    // A clicks.
    button(SDL_CONTROLLER_BUTTON_A);
    QTRY_COMPARE(starts.started.size(), 1);
    QCOMPARE(starts.started[0].commandLine, QStringLiteral("one.sh"));

    // In an album, B leaves it as Escape does.
    {
        TfAlbums album(1, folder.start(), {});
        showActive(album, 1024, 768);
        // Controller keys follow the active window, so wait until the album has become it;
        // otherwise the button could still move the menu's highlight.
        QTRY_COMPARE(QApplication::activeWindow(), &album);
        button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        QCOMPARE(album.hovered(), album.lblItem(1));
        button(SDL_CONTROLLER_BUTTON_B);
        QTRY_VERIFY(!album.isVisible());
    }

    // The handle is closed before its device is detached, and the poll then lets the pad notice
    // the loss, so no virtual controller is left for later tests.
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    pad->poll();
    QCOMPARE(pad->openControllers(), 0);
}

// Whatever opens the controllers, their keys reach the window the user works in: the
// menu, then an album shown over it.
void TestNavigation::padKeysGoToTheActiveWindow()
{
    MenuFolder folder(kMenu);
    platform::ProcessRecorder starts;
    platform::GamepadRecorder pads;
    TfMain w(folder.start());
    showActive(w, 1024, 768);
    QTRY_VERIFY(w.gamepad());
    // One opening is expected for the menu, made through the recorder that was set up before it.
    QCOMPARE(pads.opened(), 1);
    QTRY_VERIFY(QGuiApplication::applicationState() == Qt::ApplicationActive);
    pads.press(Qt::Key_Down);
    QCOMPARE(w.hovered(), w.lblItem(1));
    pads.press(Qt::Key_Return);
    QTRY_COMPARE(starts.started.size(), 1);
    QCOMPARE(starts.started[0].commandLine, QStringLiteral("one.sh"));

    TfAlbums album(1, folder.start(), {});
    showActive(album, 1024, 768);
    QTRY_COMPARE(QApplication::activeWindow(), &album);
    pads.press(Qt::Key_Down);
    QCOMPARE(album.hovered(), album.lblItem(1));
    // The menu is still open beneath and must keep its highlight; had Down reached it as well,
    // item 3 would be lit.
    QCOMPARE(w.hovered(), w.lblItem(1));
    pads.press(Qt::Key_Escape);
    QTRY_VERIFY(!album.isVisible());
}

// Supplies main() with an application object. The moc file is included after it because the
// Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
