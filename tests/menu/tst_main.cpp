#include "MenuFixture.h"

#include "menu/Main.h"
#include "menu/Sound.h"
#include "menu/StateFile.h"
#include "platform/Accessibility.h"
#include "platform/MessageBox.h"
#include "platform/ProcessStarter.h"
#include "platform/Screen.h"
#include "platform/ShellOpen.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ProcessRecorder.h"
#include "tests/support/ScreenOverride.h"

#include <QFrame>
#include <QTest>

using namespace discora;

namespace {
const QByteArray kMenu =
    "[general]\n"
    "Number of items=5\n"
    "Items outline=1\n"
    "Information=Line one\\rLine two\n"
    "[files]\n"
    "Player=viewer.sh\n"
    "Item1=<album3>\n"
    "Item2=TXT:docs\\readme.txt\n"
    "Item3=\n"
    "Item4=CMM:tool.sh -x\n"
    "Item5=pictures\\photo.jpg\n"
    "[captions]\n"
    "Title=My disk\n"
    "Item3=Only a caption\n"
    "Item4=Tool\n";
}

class TestMain : public QObject
{
    Q_OBJECT
private slots:
    void buildsItemsAndCaptions();
    void missingConfigFile();
    void additionalItem_data();
    void additionalItem();
    void hoverMovesAndClears();
    void clickDispatch_data();
    void clickDispatch();
    void failedStartRestartsSound();
    void aboutPanelAndInformation();
    void aboutPanelComesAfterTheFirstFrame();
    void soundSwitch();
    void overflowScrolls();
    void rowsBelowTheScreenComeLater_data();
    void rowsBelowTheScreenComeLater();
    void scrollRangeCoversBullets();
    void bulletsFollowTheirItems();
    void stateFileFollowsThePage();
    void damagedBackgroundNamedAsTheFileNamesIt();
    void damagedBulletsReportedOverAPlacedPage();
};

void TestMain::buildsItemsAndCaptions()
{
    MenuFolder folder(kMenu);
    platform::MessageRecorder boxes;
    platform::ScreenOverride screen(1024, 768);
    TfMain w(folder.start());
    QVERIFY(boxes.shown.isEmpty());
    // Italic by default: every caption carries the blank, the window title too.
    QCOMPARE(w.lblTitle()->text(), QStringLiteral("My disk "));
    QCOMPARE(w.windowTitle(), QStringLiteral("My disk "));
    QCOMPARE(w.lblInformation()->text(), QStringLiteral("About \"My disk\""));
    QCOMPARE(w.lblItem(1)->text(), QStringLiteral("<album3> ")); // file title of the item text
    // The other rows are made as they come into view, or all at once here.
    QVERIFY(!w.lblItem(2));
    w.completeRows();
    QCOMPARE(w.lblItem(2)->text(), QStringLiteral("readme "));
    QCOMPARE(w.lblItem(3)->text(), QStringLiteral("Only a caption "));
    QCOMPARE(w.lblExit()->text(), QStringLiteral("Exit "));
    // Caption-only rows are drawn in the special colour and do not react.
    QVERIFY(!w.lblItem(3)->clickable());
    QVERIFY(w.lblItem(4)->clickable());
    QCOMPARE(w.lblItem(3)->cursor().shape(), Qt::ArrowCursor);
    // Outline copies come with their labels and take the italic blank too.
    QVERIFY(!w.outline(2).isEmpty());
    QCOMPARE(w.outline(2).copies->text(), QStringLiteral("readme "));
    QVERIFY(w.titleOutline().isEmpty());
    QVERIFY(!w.exitOutline().isEmpty());

    showAt(w, 1024, 768);
    // Rows stand below each other at one pitch, centred without bullets.
    const int pitch = w.lblItem(2)->y() - w.lblItem(1)->y();
    QVERIFY(pitch > w.lblItem(1)->height());
    for (int k = 2; k <= 5; ++k) {
        QCOMPARE(w.lblItem(k)->y() - w.lblItem(k - 1)->y(), pitch);
        QCOMPARE(w.lblItem(k)->x(), (1024 - w.lblItem(k)->width()) / 2);
    }
    // The outline copies stand one pixel around their label, the label in front.
    const TOutlineLabels &o = w.outline(2);
    QCOMPARE(o.copies->copyRect(PaintedOutline::Left).topLeft(), w.lblItem(2)->pos() - QPoint(1, 0));
    QCOMPARE(o.copies->copyRect(PaintedOutline::Below).topLeft(), w.lblItem(2)->pos() + QPoint(0, 1));
    QVERIFY(o.copies->isVisible());
    QCOMPARE(w.canvas()->childAt(w.lblItem(2)->geometry().center()), w.lblItem(2));
    // The bottom line.
    QCOMPARE(w.lblAbout()->x(), 30);
    QCOMPARE(w.lblAbout()->y(), 768 - w.lblAbout()->height() - 30);
    QCOMPARE(w.lblExit()->x() + w.lblExit()->width(), 1024 - 30);
}

void TestMain::missingConfigFile()
{
    MenuFolder folder(QByteArray(), false);
    platform::MessageRecorder boxes;
    TfMain w(folder.start());
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].text, folder.path("Discora.ini") + QStringLiteral(" not found"));
    QCOMPARE(boxes.shown[0].caption, QStringLiteral("Config file not found"));
    QCOMPARE(boxes.shown[0].icon, platform::MsgIcon::Error);
    // Built from defaults all the same: one item running "<Error>" with the player "<Error>".
    QCOMPARE(w.files().value(1), QString());
    QCOMPARE(w.player(), QStringLiteral("<Error>"));
    QCOMPARE(w.lblAdditional()->text(), QStringLiteral("<Error> "));
}

void TestMain::additionalItem_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("clickable");
    QTest::newRow("key missing") << QByteArray("[files]\nItem1=a\n") << "<Error> " << true;
    QTest::newRow("key empty, no caption") << QByteArray("[files]\nAdditional=\n") << " " << false;
    QTest::newRow("key empty, caption") << QByteArray("[files]\nAdditional=\n[captions]\nAdditional=Note\n")
                                        << "Note " << false;
    QTest::newRow("album text") << QByteArray("[files]\nAdditional=<album2>\n[captions]\nAdditional=More\n")
                                << "More " << true;
}

void TestMain::additionalItem()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, caption);
    QFETCH(bool, clickable);
    MenuFolder folder(ini);
    TfMain w(folder.start());
    QCOMPARE(w.lblAdditional()->text(), caption);
    QCOMPARE(w.lblAdditional()->clickable(), clickable);
}

void TestMain::hoverMovesAndClears()
{
    MenuFolder folder(kMenu);
    TfMain w(folder.start());
    showAt(w, 1024, 768);
    const MainConfig &c = w.config();
    w.lblItem(1)->mouseMoved();
    QCOMPARE(w.lblItem(1)->fontColour(), c.itemsHoverColour);
    QCOMPARE(w.hovered(), w.lblItem(1));
    // Straight onto another item: the first rests, the second lights up.
    w.lblItem(2)->mouseMoved();
    QCOMPARE(w.lblItem(1)->fontColour(), c.itemsColour);
    QCOMPARE(w.lblItem(2)->fontColour(), c.itemsHoverColour);
    // Onto an outline copy: the highlight ends and the copy keeps its colour.
    const QRect item2 = w.lblItem(2)->geometry();
    QTest::mouseMove(w.canvas(), QPoint(item2.right() + 1, item2.center().y())); // its right copy
    QCOMPARE(w.lblItem(2)->fontColour(), c.itemsColour);
    QCOMPARE(w.outline(2).copies->fontColour(), c.itemsOutlineColour);
    QVERIFY(!w.hovered());
    // Special labels use the special colours; a caption-only row ends a highlight.
    w.lblExit()->mouseMoved();
    QCOMPARE(w.lblExit()->fontColour(), c.specialHoverColour);
    w.lblItem(3)->mouseMoved();
    QCOMPARE(w.lblExit()->fontColour(), c.specialColour);
    QCOMPARE(w.lblItem(3)->fontColour(), c.specialColour);
    // Moving over the sound pictures leaves the label lit but makes them hot.
    w.lblItem(4)->mouseMoved();
    w.imgMouseMove();
    QVERIFY(w.soundHot());
    QCOMPARE(w.lblItem(4)->fontColour(), c.itemsHoverColour);
    w.FormMouseMove();
    QVERIFY(!w.soundHot());
    QCOMPARE(w.lblItem(4)->fontColour(), c.itemsColour);
}

void TestMain::clickDispatch_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("album");
    QTest::addColumn<QString>("textPath");
    QTest::addColumn<QString>("commandLine");
    QTest::newRow("album") << 1 << 3 << QString() << QString();
    QTest::newRow("text") << 2 << -1 << "docs\\readme.txt" << QString();
    QTest::newRow("command with music") << 4 << -1 << QString() << "tool.sh -x";
    QTest::newRow("player") << 5 << -1 << QString() << "\"viewer.sh\" \"pictures\\photo.jpg\"";
}

void TestMain::clickDispatch()
{
    QFETCH(int, item);
    QFETCH(int, album);
    QFETCH(QString, textPath);
    QFETCH(QString, commandLine);
    MenuFolder folder(kMenu);
    platform::ProcessRecorder processes;
    platform::MessageRecorder boxes;
    TfMain w(folder.start());
    int shownAlbum = -1;
    QString shownText, shownTitle;
    w.showAlbum = [&](int n) { shownAlbum = n; };
    w.showText = [&](const QString &path, const QString &title, const TTextParameters &p) {
        shownText = path;
        shownTitle = title;
        QCOMPARE(p.FontSize, 9);
    };
    w.completeRows();
    w.lblAboutClick();
    QVERIFY(w.pnlAbout()->isVisibleTo(&w));
    w.lblItem(item)->click();
    QVERIFY(!w.pnlAbout()->isVisibleTo(&w)); // any item click hides the panel
    QCOMPARE(shownAlbum, album);
    QCOMPARE(shownText, textPath);
    if (!textPath.isEmpty())
        QCOMPARE(shownTitle, QStringLiteral("readme"));
    if (commandLine.isEmpty()) {
        QVERIFY(processes.started.isEmpty());
    } else {
        QCOMPARE(processes.started.size(), 1);
        QCOMPARE(processes.started[0].commandLine, commandLine);
    }
    QVERIFY(boxes.shown.isEmpty());
}

void TestMain::failedStartRestartsSound()
{
    MenuFolder folder("[general]\nBackground sound=loop.wav\n[files]\nItem1=CMD:nothing-here.exe\n");
    folder.writeWave("loop.wav", 3000);
    platform::ProcessRecorder processes;
    processes.defaultResult = false;
    platform::MessageRecorder boxes;
    TfMain w(folder.start());
    showAt(w, 800, 600);
    w.AppActivate();
    QVERIFY(w.soundOn());
    QVERIFY(w.soundPlaying());
    w.lblItem(1)->click();
    QVERIFY(w.soundPlaying()); // stopped for the start, started again after its failure
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].text, QStringLiteral("Error executing the command:\r\rnothing-here.exe"));
    QCOMPARE(boxes.shown[0].caption, QStringLiteral("Error"));
    QVERIFY(w.soundOn()); // the user's switch is untouched
}

void TestMain::aboutPanelAndInformation()
{
    MenuFolder folder(kMenu);
    platform::MessageRecorder boxes;
    TfMain w(folder.start());
    showAt(w, 1024, 768);
    QVERIFY(!w.pnlAbout()->isVisible());
    w.lblAboutClick();
    QVERIFY(w.pnlAbout()->isVisible());
    // The panel sits above the about glyph and is as wide as its wider label needs.
    QCOMPARE(w.pnlAbout()->y(), w.lblAbout()->y() - w.pnlAbout()->height() - 5);
    const int wider = std::max(w.lblInformation()->width(), w.lblAboutProgram()->width());
    QVERIFY(w.pnlAbout()->width() >= wider + 20);
    w.lblAboutClick();
    QVERIFY(!w.pnlAbout()->isVisible());
    w.lblAboutClick();
    w.lblInformationClick();
    QVERIFY(!w.pnlAbout()->isVisible());
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].text, QStringLiteral("Line one\\rLine two"));
    QCOMPARE(boxes.shown[0].caption, QStringLiteral("About \"My disk \""));
    QCOMPARE(boxes.shown[0].icon, platform::MsgIcon::Information);
    int aboutShown = 0;
    w.showAbout = [&](QWidget *owner) { ++aboutShown; QCOMPARE(owner, &w); };
    w.lblAboutProgramClick();
    QCOMPARE(aboutShown, 1);
}

// The about panel's labels are made after the first frame, in a face of their own;
// the panel is the one made with the page.
void TestMain::aboutPanelComesAfterTheFirstFrame()
{
    MenuFolder folder(kMenu);
    auto look = [](TfMain &w) {
        QStringList lines{QStringLiteral("panel %1,%2 %3x%4").arg(w.pnlAbout()->x()).arg(w.pnlAbout()->y())
                              .arg(w.pnlAbout()->width()).arg(w.pnlAbout()->height())};
        for (PaintedLabel *l : {w.lblInformation(), w.lblAboutProgram()})
            lines << QStringLiteral("%1 %2,%3 %4x%5 %6 %7 %8").arg(l->text()).arg(l->x()).arg(l->y()).arg(l->width())
                         .arg(l->height()).arg(l->font().toString()).arg(l->fontColour()).arg(l->clickable());
        return lines;
    };
    TfMain whole(folder.start());
    whole.completeAboutPanel();
    showAt(whole, 1024, 768);

    TfMain w(folder.start());
    w.setGeometry(0, 0, 1024, 768);
    w.show();
    QVERIFY(!w.aboutPanelComplete());
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.aboutPanelComplete());
    QCOMPARE(look(w), look(whole));
    QCOMPARE(w.lblInformation()->text(), QStringLiteral("About \"My disk\""));
}

void TestMain::soundSwitch()
{
    MenuFolder folder("[general]\nBackground sound=music.wav\n");
    TfMain w(folder.start());
    showAt(w, 800, 600);
    QVERIFY(w.soundOn());
    QVERIFY(w.imgSound()->isVisible());
    w.imgSoundClick();
    QVERIFY(!w.soundOn());
    QVERIFY(!w.soundPlaying());
    QVERIFY(!w.imgSound()->isVisible());
    QVERIFY(w.imgNoSound()->isVisible());
    QCOMPARE(w.imgNoSound()->pos(), w.imgSound()->pos());
    w.imgNoSoundClick();
    QVERIFY(w.soundOn());
    QVERIFY(w.imgSound()->isVisible());

    // Without a sound file the switch is hidden and stays off.
    MenuFolder silent("[general]\n");
    TfMain quiet(silent.start());
    showAt(quiet, 800, 600);
    QVERIFY(!quiet.soundOn());
    QVERIFY(!quiet.imgSound()->isVisible());
    quiet.imgNoSoundClick();
    QVERIFY(!quiet.soundOn());
}

void TestMain::overflowScrolls()
{
    MenuFolder folder("[general]\nNumber of items=128\n");
    TfMain w(folder.start());
    showAt(w, 1024, 768);
    QTRY_COMPARE(w.rowsBuilt(), 128);
    QCOMPARE(w.lblTitle()->y(), 15);
    QCOMPARE(w.lblItem(2)->y() - w.lblItem(1)->y(), w.lblItem(1)->height() + 1);
    // The canvas reaches below the last row so that it can be scrolled to.
    QVERIFY(w.canvas()->height() > w.lblItem(128)->geometry().bottom());
}

void TestMain::rowsBelowTheScreenComeLater_data()
{
    QTest::addColumn<QByteArray>("general");
    QTest::newRow("outlined, bullets") << QByteArray("Items outline=1\nItems outline width=2\nUse bullets=1\n");
    QTest::newRow("bullets, no outline") << QByteArray("Use bullets=1\nItems font italic=0\n");
    QTest::newRow("outlined, no bullets") << QByteArray("Items outline=1\n");
    QTest::newRow("plain") << QByteArray("Items font italic=0\n");
}

// Rows below the first screen get their controls after the first frame; the page they
// complete is the page built whole: the same controls, stacked, placed and described
// alike, and the same state all along.
void TestMain::rowsBelowTheScreenComeLater()
{
    QFETCH(QByteArray, general);
    QByteArray ini = "[general]\nNumber of items=60\n" + general
                     + "[images]\nDefault bullet=b.bmp\nItem9=own.bmp\n[files]\nPlayer=p.sh\n";
    for (int k = 1; k <= 60; ++k)
        if (k % 7) // every seventh a caption only, without a bullet
            ini += "Item" + QByteArray::number(k) + "=f" + QByteArray::number(k) + ".jpg\n";
    ini += "[captions]\nItem7=Only words\nItem49=More words\nAdditional=Last\n";
    MenuFolder folder(ini);
    folder.writePicture("b.bmp", 20, 20, Qt::red);
    folder.writePicture("own.bmp", 20, 20, Qt::blue);

    auto stack = [](const MenuPage &page) {
        QStringList lines;
        for (QObject *o : page.canvas()->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (!w)
                continue;
            QString what = QString::fromLatin1(w->metaObject()->className());
            if (auto *c = qobject_cast<PaintedControl *>(w))
                what += QStringLiteral(" tag %1 clickable %2").arg(c->tag()).arg(c->clickable());
            if (auto *l = qobject_cast<PaintedLabel *>(w))
                what += QStringLiteral(" \"%1\" colour %2").arg(l->text()).arg(l->fontColour());
            if (auto *outline = qobject_cast<PaintedOutline *>(w))
                what += QStringLiteral(" \"%1\" mask %2").arg(outline->text()).arg(w->mask().rectCount());
            lines << QStringLiteral("%1 at %2,%3 %4x%5 hidden %6 cursor %7 unread %8")
                         .arg(what).arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())
                         .arg(w->isHidden()).arg(int(w->cursor().shape()))
                         .arg(platform::hiddenFromAssistiveTools(*w));
        }
        return lines;
    };

    TfMain whole(folder.start());
    whole.completeRows();
    QCOMPARE(whole.rowsBuilt(), 60);
    showAt(whole, 1024, 768);

    TfMain page(folder.start());
    QCOMPARE(page.rowsBuilt(), 1);
    page.setGeometry(0, 0, 1024, 768);
    page.show();
    const int first = page.rowsBuilt();
    QVERIFY2(first >= 2 && first < 60, qPrintable(QString::number(first)));
    // Before its first frame the page says what it will show ("painted" aside).
    auto unpainted = [](QStringList lines) {
        lines.removeIf([](const QString &l) { return l.startsWith(QLatin1String("painted")); });
        return lines;
    };
    QCOMPARE(unpainted(page.stateLines()), unpainted(whole.stateLines()));
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTRY_COMPARE(page.rowsBuilt(), 60);
    QCOMPARE(stack(page), stack(whole));
    QCOMPARE(page.stateLines(), whole.stateLines());
    QCOMPARE(page.canvas()->height(), whole.canvas()->height());
}

void TestMain::scrollRangeCoversBullets()
{
    // Bullets far taller than the text, no additional item below the last row.
    QByteArray ini = "[general]\nNumber of items=12\nUse bullets=1\n[images]\nDefault bullet=tall.bmp\n"
                     "[files]\nAdditional=\n";
    for (int k = 1; k <= 12; ++k)
        ini += "Item" + QByteArray::number(k) + "=x\n";
    MenuFolder folder(ini);
    folder.writePicture("tall.bmp", 30, 80, Qt::red);
    TfMain w(folder.start());
    showAt(w, 1024, 768);
    QTRY_COMPARE(w.rowsBuilt(), 12);
    const QRect last = w.imgBullet(12)->geometry();
    QVERIFY2(last.bottom() > 768, "the rows should overflow the window");
    QCOMPARE(w.canvas()->height(), last.bottom() + 1 + 15);
}

void TestMain::bulletsFollowTheirItems()
{
    MenuFolder folder("[general]\nNumber of items=3\nUse bullets=1\n"
                      "[files]\nItem1=a\nItem2=\nItem3=c\n"
                      "[images]\nDefault bullet=b/default.bmp\nItem3=b/own.bmp\n");
    folder.writePicture("b/default.bmp", 20, 40, Qt::red);
    folder.writePicture("b/own.bmp", 10, 10, Qt::blue);
    platform::MessageRecorder boxes;
    TfMain w(folder.start());
    showAt(w, 1024, 768);
    QVERIFY(boxes.shown.isEmpty());
    QVERIFY(w.imgBullet(1)->isVisible());
    QVERIFY(!w.imgBullet(2)); // caption-only rows get no bullet
    // Every bullet has the default's size; an own picture is stretched to it.
    QCOMPARE(w.imgBullet(3)->size(), QSize(20, 40));
    QCOMPARE(w.imgBullet(3)->picture().pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(w.imgBullet(1)->picture().pixelColor(0, 0), QColor(Qt::red));
    // Bullets taller than the text: labels move down by half the difference.
    const int a = (40 - w.lblItem(1)->height()) / 2;
    QCOMPARE(w.lblItem(1)->y() - w.imgBullet(1)->y(), std::max(a, 0));
    QCOMPARE(w.lblItem(3)->x(), w.imgBullet(3)->x() + 20 + 15);
    // A click on a bullet acts like one on its item.
    platform::ProcessRecorder processes;
    w.imgBullet(3)->click();
    QCOMPARE(processes.started.size(), 1);
    QCOMPARE(processes.started[0].commandLine, QStringLiteral("\"<Error>\" \"c\""));
}

void TestMain::stateFileFollowsThePage()
{
    MenuFolder folder("[general]\nBackground sound=music.wav\n[captions]\nTitle=Watched\n");
    const QString path = folder.path("state");
    auto content = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    StateFile state(path);
    TfMain w(folder.start());
    state.watch(w);
    QVERIFY(!QFile::exists(path)); // a page that is not shown tells nothing
    showAt(w, 800, 600);
    QTRY_VERIFY(content().contains(QStringLiteral("window 0 0 800 600 Watched")));
    QTRY_VERIFY(content().contains(QStringLiteral("painted yes")));
    w.imgSoundClick();
    QVERIFY(content().contains(QStringLiteral("sound off stopped")));
    QVERIFY(content().contains(QStringLiteral("picture nosound")));
}

void TestMain::damagedBackgroundNamedAsTheFileNamesIt()
{
    // Read before the controls are made, decoded meanwhile: the box still names the file
    // as the menu file does.
    MenuFolder folder("[images]\nBackground image=Back.JPG\n");
    QFile damaged(folder.path("back.jpg"));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("\xFF\xD8\xFF\xE0 not a picture");
    damaged.close();
    platform::MessageRecorder boxes;
    platform::ScreenOverride screen(1024, 768);
    TfMain w(folder.start());
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].text, QStringLiteral("Error loading Back.JPG"));
}

namespace {
// Records each box, and what the page looked like the moment it opened: its nested
// event loop paints whatever the canvas holds then.
class PageAtEachBox : public platform::MessageRecorder
{
public:
    explicit PageAtEachBox(const MenuPage *&page) : m_page(page) {}
    int show(const platform::MessageRequest &request) override
    {
        if (m_page) {
            int items = 0;
            for (const PaintedLabel *label : m_page->canvas()->findChildren<PaintedLabel *>()) {
                if (label->tag() < 1)
                    continue;
                ++items;
                if (m_page->isVisible() && label->pos() == QPoint())
                    faults << QStringLiteral("item %1 not placed").arg(label->tag());
            }
            if (items != m_page->rowsBuilt())
                faults << QStringLiteral("%1 item labels, %2 rows built").arg(items).arg(m_page->rowsBuilt());
        }
        return MessageRecorder::show(request);
    }
    QStringList faults;

private:
    const MenuPage *&m_page;
};

void writeDamaged(const MenuFolder &folder, const QString &name)
{
    QFile f(folder.path(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("BM not a bitmap at all");
}
}

// Rows of the first screen and rows built after the first frame name damaged bullet
// files: each failure is shown once, and only over a page whose rows are all in place.
void TestMain::damagedBulletsReportedOverAPlacedPage()
{
    QByteArray ini = "[general]\nNumber of items=40\nUse bullets=1\nItems outline=1\n[files]\n";
    for (int k = 1; k <= 40; ++k)
        ini += "Item" + QByteArray::number(k) + "=CMD:item" + QByteArray::number(k) + ".sh\n";
    ini += "[images]\nDefault bullet=bullet.bmp\nItem3=bad3.bmp\nItem35=bad35.bmp\nItem36=bad35.bmp\n"
           "Item37=blue.bmp\n";
    MenuFolder folder(ini);
    folder.writePicture("bullet.bmp", 20, 20, Qt::red);
    folder.writePicture("blue.bmp", 20, 20, Qt::blue);
    writeDamaged(folder, "bad3.bmp");
    writeDamaged(folder, "bad35.bmp");

    const MenuPage *page = nullptr;
    PageAtEachBox boxes(page);
    platform::ScreenOverride screen(800, 600);
    TfMain w(folder.start());
    page = &w;
    QVERIFY(boxes.shown.isEmpty());
    showAt(w, 800, 600);
    QTRY_COMPARE(w.rowsBuilt(), 40);
    QTRY_COMPARE(boxes.shown.size(), 2);
    QTest::qWait(50);
    QCOMPARE(boxes.shown.size(), 2);
    QCOMPARE(boxes.shown[0].text, QStringLiteral("Error loading bad3.bmp"));
    QCOMPARE(boxes.shown[1].text, QStringLiteral("Error loading bad35.bmp"));
    QVERIFY2(boxes.faults.isEmpty(), qPrintable(boxes.faults.join(u'\n')));
    // The rows keep their places and bullets all the same.
    QCOMPARE(w.imgBullet(37)->picture().pixelColor(0, 0), QColor(Qt::blue));
    QVERIFY(w.imgBullet(35)->picture().isNull());
    QVERIFY(w.imgBullet(35)->y() > w.imgBullet(34)->y());
}

QTEST_MAIN(TestMain)
#include "tst_main.moc"
