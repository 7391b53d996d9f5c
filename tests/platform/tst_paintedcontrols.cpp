/*
 * Checks the painted label and picture controls as children of a small blue window. The geometry
 * tests compare sizes with fresh font metrics, the mouse tests send events and count both the
 * signals of the controls and what reaches the window behind them, and the drawing tests grab part
 * of the window and compare pixels. Blue in a grabbed image therefore means that the control left
 * that spot unpainted. The last test works on fonts alone and renders a caption twice to show that
 * both fonts draw it alike.
 */
#include "platform/PaintedControls.h"
#include "tests/RealMouse.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace platform;

namespace {

// A window that counts what reaches it past its controls.
class Window : public QWidget
{
public:
    Window()
    {
        // Without tracking, Qt reports moves only while a button is held, and the move counter
        // would stay at zero.
        setMouseTracking(true);
        // The fill gives the drawing tests a known background: a pixel that a control leaves out
        // comes out as exactly this blue.
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(0, 0, 255));
        setPalette(pal);
        resize(200, 120);
    }
    int moves = 0;
    int presses = 0;

protected:
    void mouseMoveEvent(QMouseEvent *) override { ++moves; }
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

// Builds an image from pixels listed row by row from the top. The height follows from the count,
// so 9 pixels at width 3 make 3 rows; the count must be a multiple of the width, or the last
// pixels fall outside the image.
QImage picture(const QList<QRgb> &pixels, int width)
{
    QImage image(width, int(pixels.size()) / width, QImage::Format_RGB888);
    for (int i = 0; i < pixels.size(); ++i)
        image.setPixel(i % width, i / width, pixels[i]);
    return image;
}

const QRgb Red = qRgb(255, 0, 0), White = qRgb(255, 255, 255), Black = qRgb(0, 0, 0),
           Blue = qRgb(0, 0, 255), Green = qRgb(0, 255, 0);

} // namespace

class TestPaintedControls : public QObject
{
    Q_OBJECT
private slots:
    void labelSizesToText_data();
    void labelSizesToText();
    void rightAlignedKeepsRightEdge();
    void newFontResizes();
    void sizeFollowsEveryChange();
    void visibleFromCreation();
    void clickNeedsPressAndReleaseOver();
    void doubleClickIsOneClick_data();
    void doubleClickIsOneClick();
    void controlsSwallowTheMouse();
    void stackingOrder();
    void pictureDrawing_data();
    void pictureDrawing();
    void autoSizeFollowsPicture();
    void labelPainting();
    void drawingFontLeavesFallbacksOnlyWhereNothingChanges_data();
    void drawingFontLeavesFallbacksOnlyWhereNothingChanges();
};

void TestPaintedControls::labelSizesToText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accel");
    QTest::addColumn<QString>("measured");
    QTest::newRow("plain") << "Photos" << false << "Photos";
    // An empty caption is measured as one blank, so the label keeps a width and the height of a
    // line.
    QTest::newRow("empty measures a blank") << "" << false << " ";
    QTest::newRow("ampersand as itself") << "Tom & Jerry" << false << "Tom & Jerry";
    QTest::newRow("accelerator mark") << "&File" << true << "File";
    // With accelerator marks on, a single ampersand takes no room and a doubled one counts as one:
    // A&&B is measured as A&B.
    QTest::newRow("doubled ampersand") << "A&&B" << true << "A&B";
    QTest::newRow("trailing blank counts") << "Italic " << false << "Italic ";
}

void TestPaintedControls::labelSizesToText()
{
    QFETCH(QString, text);
    QFETCH(bool, accel);
    QFETCH(QString, measured);
    Window window;
    PaintedLabel label(&window);
    label.setFontSpec(QStringLiteral("DejaVu Sans"), 18, true, false);
    // Size 18 becomes 24 pixels, the ratio of 4 to 3 that points have at 96 dots per inch.
    QCOMPARE(label.font().pixelSize(), 24);
    label.setShowAccelChar(accel);
    label.setText(text);
    // Measuring with the label's own font keeps the expected size right whichever face the system
    // really supplies.
    const QFontMetrics fm(label.font());
    QCOMPARE(label.size(), QSize(fm.horizontalAdvance(measured), fm.height()));

    // Made with its font from the start, it comes to the same size.
    PaintedLabel made(&window, text, label.font());
    made.setShowAccelChar(accel);
    QCOMPARE(made.size(), label.size());
}

void TestPaintedControls::rightAlignedKeepsRightEdge()
{
    Window window;
    PaintedLabel label(&window, QStringLiteral("Exit"));
    label.setAlignment(Qt::AlignRight);
    label.move(100, 10);
    // Growing text has to push the left edge out and leave this one in place, so x ends up below
    // the 100 it was moved to.
    const int right = label.geometry().right();
    label.setText(QStringLiteral("Leave the menu"));
    QCOMPARE(label.geometry().right(), right);
    QVERIFY(label.x() < 100);

    // With the default alignment it is the left edge that stays.
    PaintedLabel left(&window, QStringLiteral("Exit"));
    left.move(100, 10);
    left.setText(QStringLiteral("Leave the menu"));
    QCOMPARE(left.x(), 100);
}

void TestPaintedControls::newFontResizes()
{
    Window window;
    PaintedLabel label(&window, QStringLiteral("Title"));
    label.setFontSpec(QStringLiteral("DejaVu Sans"), 10, false, false);
    const QSize small = label.size();
    label.setFontSpec(QStringLiteral("DejaVu Sans"), 30, false, false);
    QVERIFY(label.width() > small.width() && label.height() > small.height());

    // With automatic sizing off, the size belongs to the caller, and longer text must leave 5 by 5
    // alone.
    label.setAutoSize(false);
    label.resize(5, 5);
    label.setText(QStringLiteral("A much longer title"));
    QCOMPARE(label.size(), QSize(5, 5));
}

// The measured size is kept between changes; each kind of change must renew it.
void TestPaintedControls::sizeFollowsEveryChange()
{
    Window window;
    // Works the size out afresh on each call, so a stale size kept by the label cannot agree with
    // it by accident.
    auto sizeOf = [](const QFont &font, const QString &shown) {
        const QFontMetrics fm(font);
        return QSize(fm.horizontalAdvance(shown), fm.height());
    };
    PaintedLabel label(&window, QStringLiteral("&File"));
    QCOMPARE(label.size(), sizeOf(label.font(), QStringLiteral("&File")));
    label.setShowAccelChar(true);
    QCOMPARE(label.size(), sizeOf(label.font(), QStringLiteral("File")));

    QFont big = window.font();
    big.setPixelSize(40);
    window.setFont(big); // inherited, not the label's own
    QCOMPARE(label.size(), sizeOf(label.font(), QStringLiteral("File")));
    // The line above takes its font from the label and would pass even if the window's font had
    // not arrived. This one shows that the 40 pixel font really was inherited.
    QCOMPARE(label.height(), QFontMetrics(big).height());

    label.setFontSpec(QStringLiteral("DejaVu Sans"), 10, false, true);
    QCOMPARE(label.size(), sizeOf(label.font(), QStringLiteral("File")));

    label.setAutoSize(false);
    label.setText(QStringLiteral("Open the file"));
    // The text is still measured while automatic sizing is off; only the widget's size is left
    // alone. Switching it back on applies the measured size at once, without another change of
    // text.
    QCOMPARE(label.textSize(), sizeOf(label.font(), QStringLiteral("Open the file")));
    label.setAutoSize(true);
    QCOMPARE(label.size(), label.textSize());
}

void TestPaintedControls::visibleFromCreation()
{
    Window window; // not shown yet
    PaintedLabel label(&window, QStringLiteral("x"));
    PaintedPicture picture(&window);
    // isHidden tells the control's own state, while isVisible also needs the window to be shown,
    // so that check has to wait for show().
    QVERIFY(!label.isHidden());
    QVERIFY(!picture.isHidden());
    label.setVisible(false);
    QVERIFY(label.isHidden());
    window.show();
    QVERIFY(picture.isVisible());
    // Showing the window must not bring back a control that was hidden explicitly.
    QVERIFY(!label.isVisible());
}

void TestPaintedControls::clickNeedsPressAndReleaseOver()
{
    Window window;
    PaintedLabel label(&window, QStringLiteral("Item"));
    label.move(20, 20);
    label.setTag(7);
    int clicks = 0;
    int tag = 0;
    // The connection is kept so that it can be cut later: the label counts as clickable while
    // something listens to clicked, and no longer once the listener is gone.
    const QMetaObject::Connection onClick = QObject::connect(&label, &PaintedControl::clicked, [&] {
        ++clicks;
        tag = label.tag();
    });
    QVERIFY(label.clickable());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(clicks, 1);
    QCOMPARE(tag, 7);

    QTest::mouseClick(&label, Qt::RightButton, {}, QPoint(2, 2));
    QCOMPARE(clicks, 1);

    // Pressed over it, let go elsewhere: no click.
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(2, 2));
    // The point is relative to the label, which sits at (20, 20), so the release lands at (-10,
    // 100) in window terms, well outside the label.
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(-30, 80));
    QCOMPARE(clicks, 1);

    QObject::disconnect(onClick);
    QVERIFY(!label.clickable());
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(clicks, 1);
    // Covers all presses above, including the one after the disconnect: a label nobody listens to
    // still keeps the press from the window.
    QCOMPARE(window.presses, 0);
}

void TestPaintedControls::doubleClickIsOneClick_data()
{
    QTest::addColumn<bool>("picture");
    QTest::newRow("label") << false;
    QTest::newRow("picture") << true;
}

void TestPaintedControls::doubleClickIsOneClick()
{
    QFETCH(bool, picture);
    Window window;
    PaintedControl *control = nullptr;
    if (picture) {
        // The window is the parent and deletes the control when it goes out of scope, so the test
        // does not delete it.
        auto *p = new PaintedPicture(&window);
        // The picture control holds no image here and needs an explicit size to be hit, while the
        // label takes its size from its text.
        p->setGeometry(20, 20, 30, 30);
        control = p;
    } else {
        control = new PaintedLabel(&window, QStringLiteral("Item"));
        control->move(20, 20);
    }
    int clicks = 0;
    QObject::connect(control, &PaintedControl::clicked, [&] { ++clicks; });
    QSignalSpy doubles(control, &PaintedControl::doubleClicked);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The log has to exist before the double click to record it. Comparing the event types first
    // shows that the counts below come from the intended sequence.
    MouseEventLog log;
    realDoubleClick(control);
    QCOMPARE(log.types, doubleClickSequence());
    // The pair of presses gives one clicked and one doubleClicked, not two clicks.
    QCOMPARE(clicks, 1);
    QCOMPARE(doubles.count(), 1);

    // The next click, after the double click, is a click again.
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(clicks, 2);
    QCOMPARE(doubles.count(), 1);
}

void TestPaintedControls::controlsSwallowTheMouse()
{
    Window window;
    PaintedPicture bullet(&window); // no handlers, like a bullet picture
    bullet.setGeometry(10, 10, 30, 30);
    PaintedLabel label(&window, QStringLiteral("Item"));
    label.move(60, 10);
    int labelMoves = 0;
    QObject::connect(&label, &PaintedControl::mouseMoved, [&] { ++labelMoves; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::mouseMove(&window, QPoint(150, 100));
    const int before = window.moves;
    // Proves that the window does count moves over bare ground; otherwise the unchanged count
    // further down would show nothing.
    QVERIFY(before > 0);
    QTest::mouseMove(&window, QPoint(62, 12));
    QCOMPARE(labelMoves, 1);
    // Both points lie in the bullet, which covers 10 to 39 in each direction.
    QTest::mouseMove(&window, QPoint(20, 20));
    QTest::mouseMove(&window, QPoint(21, 22));
    QCOMPARE(window.moves, before); // nothing fell through to the window
    // Sent to the window handle, the click is routed by Qt to whatever widget lies at that point.
    // Sent to the widget, it would reach the window directly and bypass the bullet.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(window.presses, 0);
}

void TestPaintedControls::stackingOrder()
{
    Window window;
    PaintedLabel first(&window, QStringLiteral("First"));
    PaintedLabel second(&window, QStringLiteral("Second"));
    first.move(10, 10);
    second.move(12, 12);
    // The labels start at (10, 10) and (12, 12), so (15, 15) lies in both, and childAt names the
    // one in front.
    QCOMPARE(window.childAt(15, 15), &second); // later ones lie in front
    first.bringToFront();
    QCOMPARE(window.childAt(15, 15), &first);
}

void TestPaintedControls::pictureDrawing_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("center");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QImage>("expected"); // the control as drawn over a blue window

    // Lower-left white: with transparency every white pixel is left out.
    const QImage spot = picture({Red, White, White, Black}, 2);
    // Lower-left black: this time black is the one left out, white stays.
    const QImage dark = picture({White, Red, Black, Black}, 2);
    QTest::newRow("top-left") << spot << QSize(3, 3) << false << false << false
                              << picture({Red, White, Blue, White, Black, Blue, Blue, Blue, Blue}, 3);
    QTest::newRow("transparent") << spot << QSize(2, 2) << false << false << true
                                 << picture({Red, Blue, Blue, Black}, 2);
    // The colour left out is that of the picture's lower-left pixel, whatever it is. Here it is
    // black, so the whole bottom row shows the window, and the white pixel at the top left is
    // painted.
    QTest::newRow("transparent key from lower-left") << dark << QSize(2, 2) << false << false << true
                                                     << picture({White, Red, Blue, Blue}, 2);
    // A picture of 2 in a control of 4 leaves (4 - 2) / 2 = 1 pixel free on each side.
    QTest::newRow("centred") << spot << QSize(4, 4) << false << true << false
                             << picture({Blue, Blue, Blue, Blue, Blue, Red, White, Blue,
                                         Blue, White, Black, Blue, Blue, Blue, Blue, Blue}, 4);
    // Each source pixel becomes two side by side with no blended colours between them. In the next
    // row blending would also spoil the match with the transparent colour.
    QTest::newRow("stretched, nearest pixel") << spot << QSize(4, 2) << true << false << false
                                              << picture({Red, Red, White, White,
                                                          White, White, Black, Black}, 4);
    // Centring is on as well but changes nothing, since the stretched picture fills the control.
    QTest::newRow("stretched and transparent") << spot << QSize(4, 2) << true << true << true
                                               << picture({Red, Red, Blue, Blue,
                                                           Blue, Blue, Black, Black}, 4);
    QTest::newRow("larger than the control is cut")
        << picture({Red, Green, White, Black}, 4) << QSize(2, 1) << false << false << false
        << picture({Red, Green}, 2);
}

void TestPaintedControls::pictureDrawing()
{
    QFETCH(QImage, image);
    QFETCH(QSize, size);
    QFETCH(bool, stretch);
    QFETCH(bool, center);
    QFETCH(bool, transparent);
    QFETCH(QImage, expected);
    Window window;
    PaintedPicture control(&window);
    control.setGeometry(QRect(QPoint(5, 5), size));
    control.setStretch(stretch);
    control.setCenter(center);
    control.setTransparent(transparent);
    control.setPicture(image);
    // Grabbing from the window, not from the control, brings in the background behind it. The
    // conversion is needed because QImage equality also compares the format.
    const QImage drawn = window.grab(control.geometry()).toImage().convertToFormat(QImage::Format_RGB888);
    QCOMPARE(drawn, expected);
}

void TestPaintedControls::autoSizeFollowsPicture()
{
    Window window;
    PaintedPicture control(&window);
    control.resize(25, 25);
    control.setPicture(QImage(40, 30, QImage::Format_RGB888));
    QCOMPARE(control.size(), QSize(25, 25));
    // Switching automatic sizing on adopts the size of the picture already set; from then on a new
    // picture resizes the control too.
    control.setAutoSize(true);
    QCOMPARE(control.size(), QSize(40, 30));
    control.setPicture(QImage(22, 22, QImage::Format_RGB888));
    QCOMPARE(control.size(), QSize(22, 22));
}

void TestPaintedControls::labelPainting()
{
    Window window;
    PaintedLabel label(&window, QStringLiteral("M"));
    label.setFontSpec(QStringLiteral("DejaVu Sans"), 30, true, false);
    // Colour numbers here carry red in the lowest byte, the reverse of QRgb, so 0x0000FF is red.
    label.setFontColour(0x0000FF); // red
    // Collects the distinct colours in the label's area. Alpha is forced to full so that the
    // values can equal the opaque constants above. The large bold letter has strokes thick enough
    // for pure red, not just softened edges.
    auto colours = [&] {
        QSet<QRgb> seen;
        const QImage drawn = window.grab(label.geometry()).toImage();
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                seen.insert(drawn.pixel(x, y) | 0xFF000000u);
        return seen;
    };
    QSet<QRgb> seen = colours();
    QVERIFY(seen.contains(Red));
    QVERIFY(seen.contains(Blue)); // the window shows through
    QVERIFY(!seen.contains(Black));

    // Now the fill colour covers the whole area, so no blue may be left around the letter.
    label.setTransparent(false);
    label.setColour(0); // black fill
    seen = colours();
    QVERIFY(seen.contains(Red));
    QVERIFY(seen.contains(Black));
    QVERIFY(!seen.contains(Blue));
}

void TestPaintedControls::drawingFontLeavesFallbacksOnlyWhereNothingChanges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ownFaceOnly");
    QTest::newRow("plain") << "item-number-12" << true;
    QTest::newRow("accents and signs") << "Caf\u00e9 d\u00e9j\u00e0 vu & \u00bd \u20ac" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("greek") << "\u0391\u03b8\u03ae\u03bd\u03b1" << false;
    QTest::newRow("chinese") << "\u6f22\u5b57" << false;
    // A single character outside the face's Latin set is enough to keep the fallbacks for the
    // whole caption.
    QTest::newRow("private use") << "a\ue000b" << false;
}

// A caption is drawn without the fallback faces only when its own face has every
// character of a Latin caption, and then exactly as it is with them.
void TestPaintedControls::drawingFontLeavesFallbacksOnlyWhereNothingChanges()
{
    QFETCH(QString, text);
    QFETCH(bool, ownFaceOnly);
    const QFont font = PaintedLabel::fontSpec(QStringLiteral("DejaVu Sans"), 20, true, true);
    const QFont drawn = PaintedLabel::drawingFont(font, text);
    QCOMPARE(bool(drawn.styleStrategy() & QFont::NoFontMerging), ownFaceOnly);
    if (!ownFaceOnly) {
        // Where fallbacks may be needed, the font has to come back unchanged, and there is nothing
        // to render for comparison.
        QCOMPARE(drawn, font);
        return;
    }
    // Draws the caption on a white image of fixed size, so two fonts can be compared pixel by
    // pixel.
    auto render = [&text](const QFont &f) {
        QImage image(400, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(image.rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        return image;
    };
    QCOMPARE(render(drawn), render(font));
    // The size is measured with the font as given, before fallbacks are dropped, and the equal
    // renderings above show that it also fits the font used for drawing. With false as the last
    // argument, an ampersand counts as itself.
    QCOMPARE(PaintedLabel::textSize(font, text, false),
             QSize(QFontMetrics(font).horizontalAdvance(text.isEmpty() ? QStringLiteral(" ") : text),
                   QFontMetrics(font).height()));
}

QTEST_MAIN(TestPaintedControls)
#include "tst_paintedcontrols.moc"
