/*
 * Runs TNotifyIcon against a recording tray and checks both directions of their traffic. A
 * TrayRecorder is created ahead of the icon, so the icon's add, modify and delete calls land in
 * its list in order. Mouse messages go the other way through tray.send, keyed by the icon's
 * address, and come out as the icon's signals. The two menu tests also need the event loop, since
 * a popup can only be looked at from a timer while send is still running.
 */
#include "colours/NotifyIcon.h"
#include "tests/support/TrayRecorder.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using platform::TrayMessage;
using platform::TrayRecorder;
using tintora::TNotifyIcon;

// A QTest data column keeps its values as QVariant, so the enum has to be known to the meta-type
// system.
Q_DECLARE_METATYPE(platform::TrayMessage)

namespace {
// Each call makes a new pixmap and with it a new cache key, so a test has to keep the icon it
// passed in to recognise it later.
QIcon solidIcon(Qt::GlobalColor colour)
{
    QPixmap p(16, 16);
    p.fill(colour);
    return QIcon(p);
}

// Leaves out icon, tip and key, so that a test can compare the number and order of the calls in
// one go.
QList<TrayRecorder::Op> ops(const TrayRecorder &tray)
{
    QList<TrayRecorder::Op> out;
    for (const auto &c : tray.calls)
        out.append(c.op);
    return out;
}
}

class TestNotifyIcon : public QObject
{
    Q_OBJECT
private slots:
    void addOnceRemoveOnce();
    void toolTipReachesTrayCut_data();
    void toolTipReachesTrayCut();
    void changesWhileVisibleUpdate();
    void changesWhileHiddenWaitForAdd();
    void destructionRemoves();
    void mouseMessages_data();
    void mouseMessages();
    void rightClickWithoutMenu();
    void rightClickAfterMenu();
    void menuHandedToTray();
};

void TestNotifyIcon::addOnceRemoveOnce()
{
    TrayRecorder tray;
    TNotifyIcon icon;
    QVERIFY(!icon.Visible());
    QVERIFY(tray.calls.isEmpty());
    icon.setVisible(true);
    // The repeated call must not add a second icon: the tray still sees a single Add.
    icon.setVisible(true);
    QCOMPARE(ops(tray), QList<TrayRecorder::Op>{TrayRecorder::Op::Add});
    QCOMPARE(tray.iconCount(), 1);
    icon.setVisible(false);
    icon.setVisible(false);
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(ops(tray), (QList<TrayRecorder::Op>{TrayRecorder::Op::Add, TrayRecorder::Op::Delete}));
    QCOMPARE(tray.iconCount(), 0);
}

void TestNotifyIcon::toolTipReachesTrayCut_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("shown");
    QTest::newRow("100") << 100 << 63;
    // 64 is the first length that loses a character; 63 is the longest that arrives whole.
    QTest::newRow("64") << 64 << 63;
    QTest::newRow("63 whole") << 63 << 63;
    QTest::newRow("short") << 7 << 7;
    QTest::newRow("empty") << 0 << 0;
}

void TestNotifyIcon::toolTipReachesTrayCut()
{
    QFETCH(int, length);
    QFETCH(int, shown);
    TrayRecorder tray;
    TNotifyIcon icon;
    QString tip;
    // Running through the alphabet makes a wrong cut visible: of 100 letters the first 63 end in
    // "k", while the last 63 would begin with "l".
    for (int i = 0; i < length; ++i)
        tip.append(QChar(u'a' + i % 26));
    icon.setToolTip(tip);
    icon.setVisible(true);
    QCOMPARE(tray.calls.last().tip, tip.left(shown));
    QCOMPARE(icon.ToolTip(), tip); // the component keeps all of it
    // At 63 letters the "!" falls just behind the cut, so the tray's text stays the same, yet a
    // Modify is still expected.
    icon.setToolTip(tip + QStringLiteral("!"));
    QCOMPARE(tray.calls.last().op, TrayRecorder::Op::Modify);
    QCOMPARE(tray.calls.last().tip, (tip + QStringLiteral("!")).left(63));
}

void TestNotifyIcon::changesWhileVisibleUpdate()
{
    TrayRecorder tray;
    TNotifyIcon icon;
    icon.setVisible(true);
    const QIcon red = solidIcon(Qt::red);
    icon.setIcon(red);
    QCOMPARE(tray.calls.last().op, TrayRecorder::Op::Modify);
    // QIcon has no comparison of its own; copies of one icon share the cache key.
    QCOMPARE(tray.calls.last().icon.cacheKey(), red.cacheKey());
    icon.setToolTip(QStringLiteral("Tintora"));
    QCOMPARE(tray.calls.last().op, TrayRecorder::Op::Modify);
    QCOMPARE(tray.calls.last().tip, QStringLiteral("Tintora"));
    // One Add from setVisible and one Modify for each of the two changes.
    QCOMPARE(tray.calls.size(), 3);
}

void TestNotifyIcon::changesWhileHiddenWaitForAdd()
{
    TrayRecorder tray;
    TNotifyIcon icon;
    const QIcon blue = solidIcon(Qt::blue);
    icon.setIcon(blue);
    icon.setToolTip(QStringLiteral("tip"));
    QVERIFY(tray.calls.isEmpty());
    icon.setVisible(true);
    // Both values set while hidden travel with the single Add; no Modify follows it.
    QCOMPARE(tray.calls.size(), 1);
    QCOMPARE(tray.calls[0].op, TrayRecorder::Op::Add);
    QCOMPARE(tray.calls[0].tip, QStringLiteral("tip"));
    QCOMPARE(tray.calls[0].icon.cacheKey(), blue.cacheKey());
}

void TestNotifyIcon::destructionRemoves()
{
    TrayRecorder tray;
    {
        // This icon never reached the tray, so its end must not send a Delete.
        TNotifyIcon hidden;
    }
    QVERIFY(tray.calls.isEmpty());
    auto *icon = new TNotifyIcon;
    icon->setVisible(true);
    // Taken before the delete: afterwards the address serves only as a key and must not be
    // followed.
    const void *key = tray.calls.last().key;
    delete icon;
    QCOMPARE(tray.calls.last().op, TrayRecorder::Op::Delete);
    QCOMPARE(tray.iconCount(), 0);
    // A message that arrives late finds no icon and reaches nobody.
    QVERIFY(!tray.send(key, TrayMessage::LeftButtonDown));
}

// An empty event marks a message that the icon takes without emitting any of the four signals. A
// click counts on the press of the left button, a right-click on the release of the right one.
void TestNotifyIcon::mouseMessages_data()
{
    QTest::addColumn<TrayMessage>("message");
    QTest::addColumn<QString>("event");
    QTest::newRow("move") << TrayMessage::MouseMove << "move";
    QTest::newRow("left down") << TrayMessage::LeftButtonDown << "click";
    QTest::newRow("left double") << TrayMessage::LeftButtonDoubleClick << "double";
    QTest::newRow("right up") << TrayMessage::RightButtonUp << "right";
    QTest::newRow("left up") << TrayMessage::LeftButtonUp << "";
    QTest::newRow("right down") << TrayMessage::RightButtonDown << "";
    QTest::newRow("middle down") << TrayMessage::MiddleButtonDown << "";
    QTest::newRow("middle up") << TrayMessage::MiddleButtonUp << "";
}

void TestNotifyIcon::mouseMessages()
{
    QFETCH(TrayMessage, message);
    QFETCH(QString, event);
    TrayRecorder tray;
    TNotifyIcon icon;
    QStringList seen;
    connect(&icon, &TNotifyIcon::mouseMoved, this, [&] { seen << "move"; });
    connect(&icon, &TNotifyIcon::clicked, this, [&] { seen << "click"; });
    connect(&icon, &TNotifyIcon::doubleClicked, this, [&] { seen << "double"; });
    connect(&icon, &TNotifyIcon::rightClicked, this, [&] { seen << "right"; });
    icon.setVisible(true);
    // True is expected for the silent rows too: it tells that the icon was found, not that a
    // signal followed.
    QVERIFY(tray.send(&icon, message));
    QCOMPARE(seen, event.isEmpty() ? QStringList() : QStringList{event});
}

void TestNotifyIcon::rightClickWithoutMenu()
{
    TrayRecorder tray;
    TNotifyIcon icon;
    QSignalSpy right(&icon, &TNotifyIcon::rightClicked);
    icon.setVisible(true);
    tray.send(&icon, TrayMessage::RightButtonUp);
    // No event loop runs in between, so the signal must have come before send returned.
    QCOMPARE(right.count(), 1);
}

void TestNotifyIcon::rightClickAfterMenu()
{
    TrayRecorder tray;
    QWidget owner;
    QMenu menu(&owner);
    QAction *show = menu.addAction(QStringLiteral("&Show"));
    TNotifyIcon icon;
    icon.setPopupMenu(&menu);
    icon.setVisible(true);
    QStringList order;
    connect(&icon, &TNotifyIcon::rightClicked, this, [&] { order << "right"; });
    connect(show, &QAction::triggered, this, [&] { order << "show"; });
    bool menuWasOpen = false;
    // Set before send, because send does not return while the menu is open; the timer fires inside
    // the menu's own event loop and closes it, or the test would hang.
    QTimer::singleShot(50, [&] {
        menuWasOpen = QApplication::activePopupWidget() == &menu;
        order << "menu";
        show->trigger();
        menu.close();
    });
    tray.send(&icon, TrayMessage::RightButtonUp);
    QVERIFY(menuWasOpen);
    // The signal comes last, after the menu has closed, so a handler of rightClicked finds the
    // menu's action already done.
    QCOMPARE(order, (QStringList{"menu", "show", "right"}));
}

void TestNotifyIcon::menuHandedToTray()
{
    // A tray that draws the menu itself gets it when the icon is added and when it
    // changes; a right-click then leaves the showing to the tray.
    TrayRecorder tray;
    tray.showsMenus = true;
    QWidget owner;
    QMenu first(&owner), second(&owner);
    TNotifyIcon icon;
    icon.setPopupMenu(&first);
    icon.setVisible(true);
    QCOMPARE(tray.menuOf(&icon), &first);
    icon.setPopupMenu(&second);
    QCOMPARE(tray.menuOf(&icon), &second);
    QSignalSpy right(&icon, &TNotifyIcon::rightClicked);
    bool menuOpened = false;
    // Should a popup open after all, it is closed here, so that the test fails instead of waiting
    // for a user.
    QTimer::singleShot(50, [&] {
        menuOpened = QApplication::activePopupWidget() != nullptr;
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    tray.send(&icon, TrayMessage::RightButtonUp);
    QCOMPARE(right.count(), 1);
    // Gives the 50 ms timer time to fire; without the wait menuOpened would still be false and
    // prove nothing.
    QTest::qWait(100);
    QVERIFY(!menuOpened);
}

QTEST_MAIN(TestNotifyIcon)
#include "tst_notifyicon.moc"
