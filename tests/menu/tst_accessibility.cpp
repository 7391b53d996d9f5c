/*
 * Reads the menu's windows through Qt's accessibility interfaces, as a screen reader would, and
 * checks names, roles, states, actions and reading order. Before each test a fresh menu folder is
 * written from one shared settings text, and the menu windows are built from the start value it
 * hands out. Some actions take effect later, in the event loop, so the tests wait for them with
 * the QTRY macros. The focus a reader follows is shared by the whole process and is cleared after
 * each test.
 */
#include "MenuFixture.h"

#include "menu/Accessibility.h"
#include "menu/Albums.h"
#include "menu/Main.h"
#include "menu/ShowText.h"
#include "platform/Accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QFrame>
#include <QTest>
#include <QTextEdit>

using namespace discora;

namespace {
// The items cover the different cases: 1 to 4 and 7 are an album, a text, an address, a command
// and a plain file, item 5 has a caption but no file, and item 6 has neither. Bullets, outlines
// and a background are switched on so that the tests can prove a reader does not meet them.
const QByteArray kMenu =
    "[general]\n"
    "Number of items=7\n"
    "Use bullets=1\n"
    "Items outline=1\n"
    "Title outline=1\n"
    "Background sound=loop.wav\n"
    "[files]\n"
    "Player=viewer.sh\n"
    "Item1=<album1>\n"
    "Item2=TXT:readme.txt\n"
    "Item3=LNK:https://example.org/\n"
    "Item4=CMD:tool.sh\n"
    "Item5=\n"
    "Item6=\n"
    "Item7=photo.jpg\n"
    "Additional=CMM:music.sh\n"
    "[captions]\n"
    "Title=Sample\n"
    "Subtitle=Things to see\n"
    "Item1=Album\n"
    "Item2=Read me\n"
    "Item3=Web page\n"
    "Item4=A tool\n"
    "Item5=Just words\n"
    "Item7=Photo\n"
    "Additional=Music\n"
    "Exit=Leave\n"
    "[images]\n"
    "Default bullet=bullet.bmp\n"
    "Background image=back.bmp\n"
    "[album1]\n"
    "Number of items=2\n"
    "Title font italic=1\n"
    "Use bullets=1\n"
    "[album1_files]\n"
    "Item1=CMD:one.sh\n"
    "Item2=two.jpg\n"
    "[album1_captions]\n"
    "Title=Holidays\n"
    "Item1=One\n"
    "Item2=Two\n"
    "[album1_images]\n"
    "Default bullet=bullet.bmp\n";

// "role name" of every child, in the order a reader walks them.
QStringList readOut(QAccessibleInterface *iface)
{
    QStringList list;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        list << QStringLiteral("%1 %2").arg(qAccessibleRoleString(child->role()), child->text(QAccessible::Name));
    }
    return list;
}

// Qt keeps the interface in a cache of its own, so callers must not delete the pointer.
QAccessibleInterface *iface(QObject *o)
{
    return QAccessible::queryAccessibleInterface(o);
}

}

class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void itemRoles_data();
    void itemRoles();

    void mainWindowReadsInOrder();
    void statesOfTheBottomLine();
    void defaultActionClicks();
    void keysMoveTheFocus();
    void albumReadsInOrder();
    void textWindow();

private:
    std::unique_ptr<MenuFolder> m_folder;
};

void TestAccessibility::init()
{
    // The folder comes first, as the pictures and the sound are written into it, and they have to
    // be there before a window is built from the settings.
    m_folder = std::make_unique<MenuFolder>(kMenu);
    m_folder->writePicture("bullet.bmp", 20, 20, Qt::red);
    m_folder->writePicture("back.bmp", 40, 40, Qt::blue);
    m_folder->writeWave("loop.wav", 200);
}

void TestAccessibility::cleanup()
{
    // keysMoveTheFocus starts by checking that nothing has the focus, so a control from an earlier
    // test must not remain here. Resetting the folder then restores the previous current
    // directory.
    platform::setAccessibleFocus(nullptr);
    m_folder.reset();
}

void TestAccessibility::itemRoles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("albumRefs");
    QTest::addColumn<int>("role");
    // The role follows from what a click would do: an album is a page tab, something to look at is
    // a link, a command is a button, and an empty entry is plain text. With albumRefs false,
    // "<album2>" is taken for a file name and becomes a link.
    QTest::newRow("album") << "<album2>" << true << int(QAccessible::PageTab);
    QTest::newRow("album ref in an album is a file") << "<album2>" << false << int(QAccessible::Link);
    QTest::newRow("text file") << "TXT:docs\\a.txt" << true << int(QAccessible::Link);
    QTest::newRow("web address") << "LNK:https://example.org" << true << int(QAccessible::Link);
    QTest::newRow("file for the player") << "pictures\\a.jpg" << true << int(QAccessible::Link);
    QTest::newRow("command") << "CMD:tool.sh" << true << int(QAccessible::PushButton);
    QTest::newRow("command with music") << "CMM:tool.sh" << true << int(QAccessible::PushButton);
    QTest::newRow("caption only") << "" << true << int(QAccessible::StaticText);
}

void TestAccessibility::itemRoles()
{
    QFETCH(QString, text);
    QFETCH(bool, albumRefs);
    QFETCH(int, role);
    QCOMPARE(int(itemRole(text, albumRefs)), role);
}

void TestAccessibility::mainWindowReadsInOrder()
{
    TfMain w(m_folder->start());
    showAt(w, 1024, 768);

    QAccessibleInterface *window = iface(&w);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Sample"));
    QCOMPARE(window->text(QAccessible::Description), QStringLiteral("Things to see"));

    // Bullets, background, outline copies and the empty row 6 are not there; the
    // hidden panel and the crossed-out loudspeaker are, as hidden.
    const QStringList expected = {
        "StaticText Sample",    "StaticText Things to see", "PageTab Album",
        "Link Read me",         "Link Web page",            "Button A tool",
        "StaticText Just words", "Link Photo",              "Button Music",
        "Pane ",                "Button About",             "CheckBox Sound",
        "CheckBox Sound",       "Button Leave",
    };
    QAccessibleInterface *canvas = iface(w.canvas());
    QCOMPARE(readOut(canvas), expected);
    // Going from index to child and back must give the same index. The answer for picture widgets
    // kept out of the tree is -1.
    for (int i = 0; i < canvas->childCount(); ++i)
        QCOMPARE(canvas->indexOfChild(canvas->child(i)), i);
    QCOMPARE(canvas->indexOfChild(iface(w.imgBullet(1))), -1);
    QCOMPARE(canvas->indexOfChild(iface(w.imgBackground())), -1);

    QCOMPARE(readOut(iface(w.pnlAbout())),
             QStringList({"Button About \"Sample\"", "Button About the program"}));
    // Caption-only items have nothing to click.
    QVERIFY(iface(w.lblItem(5))->actionInterface()->actionNames().isEmpty());
    QCOMPARE(iface(w.lblItem(1))->actionInterface()->actionNames(),
             QStringList{QAccessibleActionInterface::pressAction()});
}

void TestAccessibility::statesOfTheBottomLine()
{
    TfMain w(m_folder->start());
    showAt(w, 1024, 768);

    QAccessibleInterface *about = iface(w.lblAbout());
    QVERIFY(about->state().expandable);
    QVERIFY(!about->state().expanded);
    w.lblAboutClick();
    QVERIFY(about->state().expanded);
    QVERIFY(!iface(w.lblInformation())->state().invisible);

    QAccessibleInterface *on = iface(w.imgSound());
    QAccessibleInterface *off = iface(w.imgNoSound());
    // Two controls stand for one switch: with sound on, the first is visible and checked, the
    // second hidden and unchecked. Turning the sound off swaps their visibility, and the second
    // stays unchecked because it then shows the off state.
    QVERIFY(on->state().checkable && on->state().checked);
    QVERIFY(off->state().checkable && !off->state().checked);
    QVERIFY(off->state().invisible);
    QCOMPARE(on->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});
    // The switch clicks once the tool has had its answer.
    on->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(w.soundOn());
    QTRY_VERIFY(!w.soundOn());
    QVERIFY(off->state().checked == false && !off->state().invisible);
    QVERIFY(on->state().invisible);
}

void TestAccessibility::defaultActionClicks()
{
    TfMain w(m_folder->start());
    QList<int> albums;
    QStringList texts;
    // These callbacks take the place of opening an album or a text window, which leaves the album
    // number and the path to compare. The path arrives without its TXT: prefix.
    w.showAlbum = [&](int n) { albums << n; };
    w.showText = [&](const QString &path, const QString &, const TTextParameters &) { texts << path; };
    showAt(w, 1024, 768);

    auto press = [](QWidget *control) {
        iface(control)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    press(w.lblItem(1));
    press(w.lblItem(2));
    QTRY_COMPARE(albums, QList<int>{1});
    QTRY_COMPARE(texts, QStringList{"readme.txt"});

    press(w.lblAbout());
    QTRY_VERIFY(w.pnlAbout()->isVisible());
    // Leaving comes last, because it hides the window that the other presses need.
    press(w.lblExit());
    QTRY_VERIFY(!w.isVisible());
}

void TestAccessibility::keysMoveTheFocus()
{
    // The focus events themselves reach a reader over the accessibility bus: see the
    // end-to-end run (offscreen, Qt sends them to no one).
    TfMain w(m_folder->start());
    showAt(w, 1024, 768);
    w.activateWindow();
    // Keys go to the widget that has the focus, or to the window itself if none has it.
    QWidget *keys = w.focusWidget() ? w.focusWidget() : &w;
    QVERIFY(!platform::accessibleFocus());

    // With nothing focused yet, the first Down lands on item 1 and does not skip it.
    QTest::keyClick(keys, Qt::Key_Down);
    QCOMPARE(platform::accessibleFocus(), w.lblItem(1));
    QVERIFY(iface(w.lblItem(1))->state().focused);

    QTest::keyClick(keys, Qt::Key_Down);
    QCOMPARE(platform::accessibleFocus(), w.lblItem(2));
    QVERIFY(iface(w.lblItem(2))->state().focused);
    QVERIFY(!iface(w.lblItem(1))->state().focused);

    QTest::keyClick(keys, Qt::Key_End);
    QCOMPARE(platform::accessibleFocus(), w.lblExit());
    QVERIFY(iface(w.lblExit())->state().focused);
    // The mouse's hover is not a focus.
    w.lblItem(3)->mouseMoved();
    QCOMPARE(platform::accessibleFocus(), w.lblExit());
}

void TestAccessibility::albumReadsInOrder()
{
    TfAlbums w(1, m_folder->start(), {});
    showAt(w, 1024, 768);
    QAccessibleInterface *window = iface(&w);
    QCOMPARE(window->role(), QAccessible::Window);
    // The window title keeps the blank at its end, whereas the name a reader hears comes without
    // it.
    QCOMPARE(w.windowTitle(), QStringLiteral("Holidays ")); // the italic blank
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Holidays"));
    // The same rules apply as in the main window: CMD: makes One a button, the picture file makes
    // Two a link, and the bullets are absent although they are switched on.
    QCOMPARE(readOut(iface(w.canvas())),
             QStringList({"StaticText Holidays", "Button One", "Link Two", "Button Back"}));
}

void TestAccessibility::textWindow()
{
    TfShowText window;
    TTextParameters params;
    params.FontSize = 10;
    window.setUp(QStringLiteral("Guide"), params);
    window.loadContent("First line\nSecond line\n");

    QAccessibleInterface *close = iface(window.btnClose());
    QCOMPARE(close->role(), QAccessible::Button);
    QCOMPARE(close->text(QAccessible::Name), QStringLiteral("Close"));
    // value(0) yields an empty string for an empty list, so a button without actions fails the
    // comparison instead of indexing out of range.
    QCOMPARE(close->actionInterface()->actionNames().value(0), QAccessibleActionInterface::pressAction());

    QAccessibleInterface *text = iface(window.redText());
    QCOMPARE(text->text(QAccessible::Name), QStringLiteral("Guide"));
    QVERIFY(text->state().readOnly);
    QAccessibleTextInterface *lines = text->textInterface();
    QVERIFY(lines);
    int start = -1, end = -1;
    QCOMPARE(lines->textAtOffset(0, QAccessible::LineBoundary, &start, &end).trimmed(), QStringLiteral("First line"));
    // The offset is looked up in the full text rather than fixed; after "First line" and one line
    // break it is 11. Both lines are trimmed because a line may come back with its break.
    const int second = int(lines->text(0, lines->characterCount()).indexOf(QStringLiteral("Second")));
    QCOMPARE(lines->textAtOffset(second, QAccessible::LineBoundary, &start, &end).trimmed(),
             QStringLiteral("Second line"));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
