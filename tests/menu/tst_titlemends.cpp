// The title of a menu page as the user meets it: moving over it leaves the highlight
// where it is, and a title picture that cannot be loaded keeps its designed place.
#include "MenuFixture.h"

#include "menu/Albums.h"
#include "menu/Main.h"
#include "platform/MessageBox.h"
#include "tests/support/MessageRecorder.h"

#include <QTest>

using namespace discora;

class TestTitleMends : public QObject
{
    Q_OBJECT
private slots:
    void movingOverTheTitleKeepsTheHighlight();
    void failedTitlePictureKeepsItsSize();
};

void TestTitleMends::movingOverTheTitleKeepsTheHighlight()
{
    MenuFolder folder("[general]\nNumber of items=2\n"
                      "[files]\nItem1=CMD:a.sh\nItem2=CMD:b.sh\n"
                      "[captions]\nTitle=My disk\nSubtitle=Second line\nItem1=One\nItem2=Two\n"
                      "[album1]\nNumber of items=1\n"
                      "[album1_files]\nItem1=CMD:c.sh\n"
                      "[album1_captions]\nTitle=Album\nItem1=Inside\n");
    TfMain w(folder.start());
    w.setGeometry(0, 0, 800, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.lblItem(1)->mouseMoved();
    QCOMPARE(w.hovered(), w.lblItem(1));
    // Over the title by the mouse itself: the title takes the move and does nothing.
    QTest::mouseMove(&w, w.lblTitle()->mapTo(&w, w.lblTitle()->rect().center()));
    QTest::mouseMove(&w, w.lblSubtitle()->mapTo(&w, w.lblSubtitle()->rect().center()));
    w.lblTitle()->mouseMoved();
    w.lblSubtitle()->mouseMoved();
    QCOMPARE(w.hovered(), w.lblItem(1));
    QCOMPARE(w.lblItem(1)->fontColour(), w.config().itemsHoverColour);

    TfAlbums album(1, folder.start(), {});
    album.lblItem(1)->mouseMoved();
    album.lblTitle()->mouseMoved();
    QCOMPARE(album.hovered(), album.lblItem(1));
}

void TestTitleMends::failedTitlePictureKeepsItsSize()
{
    MenuFolder folder("[images]\nTitle image=missing.bmp\n");
    platform::MessageRecorder boxes;
    TfMain w(folder.start());
    QVERIFY(!boxes.shown.isEmpty()); // the failure is reported
    QCOMPARE(w.imgTitle()->size(), QSize(100, 125));
}

QTEST_MAIN(TestTitleMends)
#include "tst_titlemends.moc"
