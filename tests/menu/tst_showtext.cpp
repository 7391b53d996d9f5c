/*
 * Checks the text window at three levels: the size calculations that need only numbers, a
 * TfShowText driven step by step, and ShowTextFile with its modal loop. Tests of the window call
 * setUp() first, then loadContent(), and show it only where keys, clicks or scrolling matter.
 * Where expected pixels depend on the screen, a ScreenOverride fixes its size before setUp() runs.
 * ShowTextFile() does not return while its window is open, so those tests queue a zero timer
 * beforehand, whose lambda runs inside the modal loop and closes what it finds. Messages are
 * collected in a MessageRecorder and checked afterwards.
 */
#include "menu/ShowText.h"

#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/Screen.h"
#include "tests/support/FifoTrap.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ScreenOverride.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include <memory>

using namespace discora;

namespace {

// Settings shared by the tests; AdjustFonts keeps its default unless a test sets it. An empty font
// name is a case of its own, which content() expects to end in Courier New.
TTextParameters params(const QString &fontName = QString(), int size = 9)
{
    TTextParameters p;
    p.FontName = fontName;
    p.FontSize = size;
    // Colours hold red in the lowest byte and blue in the third, the reverse of the #RRGGBB order,
    // so 0x00FFCC1D is red 1D, green CC, blue FF.
    p.FontColor = 0x00FFCC1D;   // #1DCCFF
    p.BackColor = 0x00402010;   // #102040
    return p;
}

// Gives the format of the character at the zero-based position.
QTextCharFormat formatAt(QTextEdit *edit, int position)
{
    QTextCursor c(edit->document());
    // QTextCursor::charFormat() describes the character before the cursor, so the cursor has to
    // stand one past the wanted one: position 0 needs cursor position 1.
    c.setPosition(position + 1);
    return c.charFormat();
}

} // namespace

// Qt Test pairs a slot with the slot of the same name plus _data and runs it once per row. The
// column names and types declared there must match the QFETCH lines, or the fetch fails at run
// time.
class TestShowText : public QObject
{
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void fontSize_data();
    void fontSize();
    void windowSetUp();
    void content_data();
    void content();
    void closing_data();
    void closing();
    void otherKeysStayOpen();
    void showTextFile_data();
    void showTextFile();
    void cannotOpen_data();
    void cannotOpen();
    void refused_data();
    void refused();
};

// Rows sit on both edges of each width band: 640-799, 800-1023, 1024-1279, 1280-1599 and
// 1600-2048. Widths just outside, 639 and 2049, share one fallback size. The window is always the
// text plus 20 across and 40 down, as in 740 x 493 giving 760 x 533.
void TestShowText::layout_data()
{
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<QSize>("text");
    QTest::addColumn<QSize>("window");
    QTest::newRow("639") << 639 << QSize(616, 411) << QSize(636, 451);
    QTest::newRow("640") << 640 << QSize(525, 350) << QSize(545, 390);
    QTest::newRow("799") << 799 << QSize(525, 350) << QSize(545, 390);
    QTest::newRow("800") << 800 << QSize(595, 397) << QSize(615, 437);
    QTest::newRow("1023") << 1023 << QSize(595, 397) << QSize(615, 437);
    QTest::newRow("1024") << 1024 << QSize(740, 493) << QSize(760, 533);
    QTest::newRow("1279") << 1279 << QSize(740, 493) << QSize(760, 533);
    QTest::newRow("1280") << 1280 << QSize(810, 540) << QSize(830, 580);
    QTest::newRow("1599") << 1599 << QSize(810, 540) << QSize(830, 580);
    QTest::newRow("1600") << 1600 << QSize(1025, 683) << QSize(1045, 723);
    QTest::newRow("2048") << 2048 << QSize(1025, 683) << QSize(1045, 723);
    QTest::newRow("2049") << 2049 << QSize(616, 411) << QSize(636, 451);
}

void TestShowText::layout()
{
    QFETCH(int, screenWidth);
    QFETCH(QSize, text);
    QFETCH(QSize, window);
    // Only the width picks the band, so one height serves all rows. It is smaller than the
    // 723-pixel window of the widest band, which also covers a window taller than the screen.
    const int screenHeight = 600;
    const TextWindowLayout l = textWindowLayout(screenWidth, screenHeight);
    QCOMPARE(l.text, QRect(QPoint(10, 30), text));
    QCOMPARE(l.window.size(), window);
    // Centring uses integer division, which cuts towards zero: at width 1600 the top is (600 -
    // 723) / 2 = -61, so the title bar area starts above the screen.
    QCOMPARE(l.window.topLeft(), QPoint((screenWidth - window.width()) / 2, (screenHeight - window.height()) / 2));
    // The close button keeps 5 pixels to the window's right edge. For a 760-pixel window its left
    // side is 760 - 24 - 5 = 731.
    QCOMPARE(l.close, QRect(window.width() - 24 - 5, 4, 24, 23));
}

// Size 9 shows the change for each band: one less from 640, none from 800, then 2, 4 and 8 more
// from 1024, 1280 and 1600. Widths outside the bands leave the size alone, and so does switching
// the adjustment off, even at 1920.
void TestShowText::fontSize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<bool>("adjust");
    QTest::addColumn<int>("expected");
    QTest::newRow("9 at 1024") << 9 << 1024 << true << 11;
    QTest::newRow("9 at 640") << 9 << 640 << true << 8;
    QTest::newRow("9 at 800") << 9 << 800 << true << 9;
    QTest::newRow("9 at 1280") << 9 << 1280 << true << 13;
    QTest::newRow("9 at 1599") << 9 << 1599 << true << 13;
    QTest::newRow("9 at 2048") << 9 << 2048 << true << 17;
    QTest::newRow("9 at 639") << 9 << 639 << true << 9;
    QTest::newRow("9 at 2049") << 9 << 2049 << true << 9;
    QTest::newRow("off at 1920") << 9 << 1920 << false << 9;
    // The result is not held at a minimum: 1 less 1 gives 0.
    QTest::newRow("1 at 700, no floor") << 1 << 700 << true << 0;
}

void TestShowText::fontSize()
{
    QFETCH(int, size);
    QFETCH(int, screenWidth);
    QFETCH(bool, adjust);
    QFETCH(int, expected);
    QCOMPARE(textWindowFontSize(size, screenWidth, adjust), expected);
}

// Checks the finished window against the calculated layout, with font adjustment on so that the
// step from 9 to 11 points is seen to reach the widget.
void TestShowText::windowSetUp()
{
    platform::ScreenOverride screen(1024, 768);
    TTextParameters adjusted = params();
    adjusted.AdjustFonts = true;
    TfShowText w;
    w.setUp(QStringLiteral("<b>readme</b>"), adjusted);

    // Centred on 1024 x 768: (1024 - 760) / 2 = 132 and (768 - 533) / 2 = 117, the half pixel
    // dropped.
    QCOMPARE(w.geometry(), QRect(132, 117, 760, 533));
    QCOMPARE(w.windowTitle(), QStringLiteral("<b>readme</b>"));
    QCOMPARE(w.btnClose()->geometry(), QRect(731, 4, 24, 23));
    QCOMPARE(w.redText()->geometry(), QRect(10, 30, 740, 493));
    QCOMPARE(w.Panel()->geometry(), QRect(0, 0, 760, 533));
    QCOMPARE(w.lblTitle()->text(), QStringLiteral("<b>readme</b>"));
    // The title contains markup on purpose. With QLabel's default automatic format the tags would
    // vanish and the word turn bold; plain text shows the title as given.
    QCOMPARE(w.lblTitle()->textFormat(), Qt::PlainText);
    QCOMPARE(w.lblTitle()->pos(), QPoint(10, 8));

    QCOMPARE(w.redText()->font().families().value(0), QStringLiteral("Courier New"));
    // The font is set in pixels, converted from the adjusted 11 points rather than the 9 that were
    // configured.
    QCOMPARE(w.redText()->font().pixelSize(), platform::pointsToPixels(11));
    QVERIFY(w.redText()->isReadOnly());
    QCOMPARE(w.redText()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(w.redText()->lineWrapMode(), QTextEdit::WidgetWidth);

    const QColor back(0x10, 0x20, 0x40), fore(0x1D, 0xCC, 0xFF);
    QCOMPARE(w.Panel()->palette().color(QPalette::Window), back);
    QCOMPARE(w.redText()->palette().color(QPalette::Base), back);
    QCOMPARE(w.lblTitle()->palette().color(QPalette::WindowText), fore);
    QCOMPARE(w.btnClose()->palette().color(QPalette::ButtonText), fore);
    // The scroll bar must not inherit the window's configured colours; it keeps the application's
    // own.
    QCOMPARE(w.redText()->verticalScrollBar()->palette().color(QPalette::Window),
             QApplication::palette().color(QPalette::Window));

    // A long text wraps instead of scrolling sideways, and the bar shows even when empty.
    w.loadContent(QByteArray(5000, 'w'));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.redText()->verticalScrollBar()->isVisible());
    QVERIFY(w.redText()->document()->documentLayout()->documentSize().width() <= 740);
    // Loading again replaces the content of a window already on show.
    w.loadContent(QByteArray());
    QVERIFY(w.redText()->verticalScrollBar()->isVisible());
}

void TestShowText::content_data()
{
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    // At the 800-pixel screen used by content() a size of 9 stays 9, so this holds with or without
    // adjustment.
    const int configured = platform::pointsToPixels(9);
    QTest::newRow("plain, designed font") << QString() << QByteArray("Hello") << "Hello" << "Courier New"
                                          << configured << false;
    QTest::newRow("plain, configured font") << "Liberation Serif" << QByteArray("Hi\r\nthere") << "Hi\nthere"
                                            << "Liberation Serif" << configured << false;
    // RTF gives sizes in half points: \fs30 is 15 points, or 20 pixels at 96 dots per inch. Font,
    // size and weight come from the text, not from the configured Liberation Serif.
    QTest::newRow("rich text keeps its look")
        << "Liberation Serif" << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs30\\b Rich}") << "Rich"
        << "Arial" << 20 << true;
}

void TestShowText::content()
{
    QFETCH(QString, fontName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    platform::ScreenOverride screen(800, 600);
    TfShowText w;
    w.setUp(QStringLiteral("t"), params(fontName));
    w.loadContent(bytes);
    QCOMPARE(w.redText()->toPlainText(), text);
    const QTextCharFormat f = formatAt(w.redText(), 0);
    QCOMPARE(f.fontFamilies().toStringList().value(0), family);
    QCOMPARE(f.intProperty(QTextFormat::FontPixelSize), pixels);
    QCOMPARE(f.fontWeight() >= QFont::Bold, bold);
    // The configured colour applies in all rows, the rich text included, which names no colour
    // itself.
    QCOMPARE(f.foreground().color(), QColor(0x1D, 0xCC, 0xFF));
}

void TestShowText::closing_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("Escape") << true;
    QTest::newRow("close glyph") << false;
}

void TestShowText::closing()
{
    QFETCH(bool, byKey);
    platform::ScreenOverride screen(1024, 768);
    TfShowText w;
    w.setUp(QStringLiteral("t"), params());
    w.loadContent("text");
    QSignalSpy finished(&w, &QDialog::finished);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The key goes to the text widget, not the window, so this also proves that a read-only text
    // edit does not swallow Escape.
    if (byKey)
        QTest::keyClick(w.redText(), Qt::Key_Escape);
    else
        QTest::mouseClick(w.btnClose(), Qt::LeftButton);
    QCOMPARE(finished.size(), 1);
    // Both ways of closing end as Accepted. QDialog's own handling of Escape would reject instead.
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
    QVERIFY(!w.isVisible());
}

void TestShowText::otherKeysStayOpen()
{
    TfShowText w;
    w.setUp(QStringLiteral("t"), params());
    // 200 lines are far more than the window can show, so Page Down has somewhere to go.
    const QByteArray lines = QByteArray("line\n").repeated(200);
    w.loadContent(lines);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::keyClicks(w.redText(), QStringLiteral("xy"));
    QTest::keyClick(w.redText(), Qt::Key_Return);
    QTest::keyClick(w.redText(), Qt::Key_Delete);
    QVERIFY(w.isVisible());
    QCOMPARE(w.redText()->toPlainText(), QString::fromLatin1(lines));
    // Reading goes on with the keyboard.
    QCOMPARE(w.redText()->verticalScrollBar()->value(), 0);
    QTest::keyClick(w.redText(), Qt::Key_PageDown);
    QVERIFY(w.redText()->verticalScrollBar()->value() > 0);
}

// Relative paths, resolved against the temporary folder that showTextFile() makes current. The
// last row shows that content decides what is rich text, not the file extension.
void TestShowText::showTextFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("rich text") << "sample.rtf" << "Welcome to the disk";
    QTest::newRow("backslash path") << "sub\\notes.txt" << "notes";
    QTest::newRow("rich text named .txt") << "rich.txt" << "bold";
}

// The real routine, modal loop included: the window is closed from inside it.
void TestShowText::showTextFile()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QFile::copy(QStringLiteral(SUITE_TEST_DATA "/sample.rtf"), dir.filePath("sample.rtf")));
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    QFile notes(dir.filePath("sub/notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("notes");
    notes.close();
    QFile rich(dir.filePath("rich.txt"));
    QVERIFY(rich.open(QIODevice::WriteOnly));
    rich.write("{\\rtf1\\b bold}");
    rich.close();
    const QString old = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));

    platform::ScreenOverride screen(1024, 768);
    platform::MessageRecorder messages;
    QString seenTitle, seenText;
    bool modal = false;
    QTimer::singleShot(0, [&] {
        // Runs once ShowTextFile() has entered its modal loop. Without a TfShowText it leaves
        // modal false, which fails the check after the call.
        auto *w = qobject_cast<TfShowText *>(QApplication::activeModalWidget());
        if (!w)
            return;
        modal = true;
        seenTitle = w->lblTitle()->text();
        // Only the first paragraph is compared, so a sample may hold more text below it.
        seenText = w->redText()->document()->firstBlock().text();
        QTest::keyClick(w->redText(), Qt::Key_Escape);
    });
    ShowTextFile(path, QStringLiteral("Title"), params());
    // The current folder belongs to the whole process. It is put back before the checks, since a
    // failing one leaves the function at once and would carry the folder into later tests.
    QDir::setCurrent(old);

    QVERIFY(modal);
    QCOMPARE(seenTitle, QStringLiteral("Title"));
    QCOMPARE(seenText, expected);
    QVERIFY(messages.shown.isEmpty());
    QVERIFY(!QApplication::activeModalWidget());
}

// Paths that cannot be opened as a file, a folder and an empty path among them. All get the plain
// message, without the second line that refused() expects.
void TestShowText::cannotOpen_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing") << "no such folder\\missing.txt";
    QTest::newRow("folder") << QStringLiteral(SUITE_TEST_DATA);
    QTest::newRow("empty") << "";
}

void TestShowText::cannotOpen()
{
    QFETCH(QString, path);
    platform::MessageRecorder messages;
    bool windowShown = false;
    // A safety net: should a modal window appear after all, closing it lets ShowTextFile() return,
    // and the test fails instead of hanging.
    QTimer::singleShot(0, [&] {
        if (auto *w = QApplication::activeModalWidget()) {
            windowShown = true;
            w->close();
        }
    });
    ShowTextFile(path, QStringLiteral("missing.txt"), params());
    QVERIFY(!windowShown);
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown[0].text, QStringLiteral("Error opening  ") + path);
    QCOMPARE(messages.shown[0].caption, QStringLiteral("Error"));
    QCOMPARE(messages.shown[0].icon, platform::MsgIcon::Error);
    QCoreApplication::processEvents();   // let the timer run out before the next row
}

// Files that open but must not be read: the window is never shown and the menu never waits.
void TestShowText::refused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");   // the message's second line
    QTest::newRow("named pipe") << "pipe" << "It is a pipe, a device or a socket, not a file.";
    QTest::newRow("device") << "device" << "It is a pipe, a device or a socket, not a file.";
    QTest::newRow("too large") << "large"
                               << QStringLiteral("The file is larger than %1 MB, more than can be shown.").arg(kMaxTextFileMegabytes);
}

void TestShowText::refused()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Declared after the folder, so it is destroyed before the folder is removed, and outside the
    // branch, so it lasts through the call. It stays null for the other kinds.
    std::unique_ptr<fixtures::FifoTrap> trap;
    QString path = dir.filePath("notes.txt");
    if (kind == u"pipe") {
        trap = std::make_unique<fixtures::FifoTrap>(path);
        QVERIFY(trap->made());
    } else if (kind == u"device") {
        path = QStringLiteral("/dev/zero");   // reads for ever
    } else {
        QFile big(path);
        QVERIFY(big.open(QIODevice::WriteOnly));
        // One byte over the limit, the smallest size that must be refused. The cast makes the
        // multiplication 64-bit, so a large limit cannot overflow int.
        QVERIFY(big.resize(qint64(kMaxTextFileMegabytes) * 1024 * 1024 + 1));   // sparse: costs no disk
    }
    platform::MessageRecorder messages;
    bool windowShown = false;
    QTimer::singleShot(0, [&] {
        if (auto *w = QApplication::activeModalWidget()) {
            windowShown = true;
            w->close();
        }
    });
    ShowTextFile(path, QStringLiteral("notes.txt"), params());
    QVERIFY(!trap || !trap->caught());
    QVERIFY(!windowShown);
    QCOMPARE(messages.shown.size(), 1);
    // The reason follows the path after a carriage return, not a line feed.
    QCOMPARE(messages.shown[0].text, QStringLiteral("Error opening  ") + path + u'\r' + reason);
    QCOMPARE(messages.shown[0].icon, platform::MsgIcon::Error);
    QCoreApplication::processEvents();
}

// Creates a QApplication, which widgets need; the variant without a GUI would not do here.
QTEST_MAIN(TestShowText)
#include "tst_showtext.moc"
