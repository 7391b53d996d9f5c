// A double click on the menu's controls, as a mouse makes it: the control clicks once.
#include "MenuFixture.h"

#include "menu/Albums.h"
#include "menu/Main.h"
#include "platform/MessageBox.h"
#include "platform/ProcessStarter.h"
#include "tests/RealMouse.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ProcessRecorder.h"

#include <QFrame>
#include <QTest>

using namespace discora;

namespace {

const QByteArray kMenu =
    "[general]\n"
    "Number of items=2\n"
    "Use bullets=1\n"
    "Background sound=loop.wav\n"
    "[files]\n"
    "Item1=CMD:tool.sh -x\n"
    "Item2=CMM:other.sh\n"
    "[images]\n"
    "Default bullet=bullet.bmp\n"
    "[album1]\n"
    "Number of items=1\n"
    "[album1_files]\n"
    "Item1=CMD:tool.sh\n";

// Counts the close requests a window receives.
class CloseCounter : public QObject
{
public:
    explicit CloseCounter(QWidget *w) { w->installEventFilter(this); }
    int closes = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            ++closes;
        return false;
    }
};

template <class W>
void showAt(W &w, int width, int height)
{
    w.setGeometry(0, 0, width, height);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

} // namespace

class TestDoubleClick : public QObject
{
    Q_OBJECT
private slots:
    void oneClickPerDoubleClick_data();
    void oneClickPerDoubleClick();
};

void TestDoubleClick::oneClickPerDoubleClick_data()
{
    QTest::addColumn<QString>("control");
    // Each would have acted twice: started the command twice, switched the sound
    // off and on again, opened and closed the about panel, closed the album twice.
    QTest::newRow("item") << "item";
    QTest::newRow("bullet") << "bullet";
    QTest::newRow("sound switch") << "sound switch";
    QTest::newRow("about glyph") << "about glyph";
    QTest::newRow("back label") << "back label";
}

void TestDoubleClick::oneClickPerDoubleClick()
{
    QFETCH(QString, control);
    MenuFolder folder(kMenu);
    folder.writeWave("loop.wav", 3000);
    folder.writePicture("bullet.bmp", 16, 16, Qt::green);
    platform::ProcessRecorder processes;
    platform::MessageRecorder boxes;
    MouseEventLog log;

    TfMain w(folder.start());
    showAt(w, 800, 600);
    w.AppActivate();
    QVERIFY(w.soundOn());

    if (control == QLatin1String("back label")) {
        // The album covers the menu; an item of the menu lies under its back label,
        // where the second click of the double click lands once the album is closed.
        TfAlbums album(1, folder.start(), {});
        showAt(album, 800, 600);
        PaintedLabel *back = album.lblBack(), *item = w.lblItem(1);
        const QPoint itemCentre = item->mapToGlobal(item->rect().center());
        back->move(back->pos() + itemCentre - back->mapToGlobal(back->rect().center()));
        CloseCounter counter(&album);
        realDoubleClick(album.lblBack());
        QCOMPARE(log.types, doubleClickSequence());
        QCOMPARE(counter.closes, 1);
        QVERIFY(!album.isVisible());
        QVERIFY(processes.started.isEmpty());
        return;
    }

    if (control == QLatin1String("item") || control == QLatin1String("bullet")) {
        realDoubleClick(control == QLatin1String("item") ? static_cast<QWidget *>(w.lblItem(1))
                                                         : w.imgBullet(1));
        QCOMPARE(processes.started.size(), 1);
        QCOMPARE(processes.started[0].commandLine, QStringLiteral("tool.sh -x"));
    } else if (control == QLatin1String("sound switch")) {
        // The second press lands on the "no sound" picture now shown in its place.
        realDoubleClick(w.imgSound());
        QVERIFY(!w.soundOn());
        QVERIFY(w.imgNoSound()->isVisible());
    } else {
        realDoubleClick(w.lblAbout());
        QVERIFY(w.pnlAbout()->isVisible());
    }
    QCOMPARE(log.types, doubleClickSequence());
    QVERIFY(boxes.shown.isEmpty());
}

QTEST_MAIN(TestDoubleClick)
#include "tst_doubleclick.moc"
