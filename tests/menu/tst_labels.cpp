#include "menu/Labels.h"

#include <QTest>

using namespace discora;

namespace {
constexpr PaintedOutline::Copy kCopies[] = {PaintedOutline::Above, PaintedOutline::Left,
                                            PaintedOutline::Below, PaintedOutline::Right};

// A window with one label at (100, 50), in the look of an item.
struct LabelWindow
{
    explicit LabelWindow(const QString &caption, bool italic = false) : label(&window, caption)
    {
        window.resize(400, 200);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, QColor(0x10, 0x18, 0x30));
        window.setPalette(pal);
        window.setAutoFillBackground(true);
        PrepareLabel(label);
        label.setFontSpec(QStringLiteral("DejaVu Sans"), 18, true, italic);
        label.setFontColour(0xE0E0E0);
        label.move(100, 50);
    }
    QWidget window;
    PaintedLabel label;
};
}

class TestLabels : public QObject
{
    Q_OBJECT
private slots:
    void prepareLabel();
    void makeOutline();
    void placeOutline_data();
    void placeOutline();
    void drawnAsFourCopies_data();
    void drawnAsFourCopies();
    void mouseOverTheCopies();
};

void TestLabels::prepareLabel()
{
    QWidget window;
    PaintedLabel label(&window, QStringLiteral("Tom && Jerry"));
    label.setTransparent(false);
    label.setShowAccelChar(true);
    const int withMarks = label.width();
    PrepareLabel(label);
    QVERIFY(label.transparent());
    QVERIFY(!label.showAccelChar());
    QVERIFY(label.width() > withMarks); // both ampersands are shown now
}

void TestLabels::makeOutline()
{
    LabelWindow w(QStringLiteral("Photos"), true);
    int backgroundMoves = 0;
    const TOutlineLabels group = MakeOutline(&w.window, w.label, 0x0000FF);
    QVERIFY(!group.isEmpty());
    PaintedOutline *copies = group.copies;
    QObject::connect(copies, &PaintedControl::mouseMoved, [&] { ++backgroundMoves; });
    const auto children = w.window.findChildren<PaintedControl *>(Qt::FindDirectChildrenOnly);
    QCOMPARE(children.size(), 2); // one control for the four copies, made after the label
    QCOMPARE(children[1], copies);
    QVERIFY(copies->isHidden());
    QCOMPARE(copies->text(), w.label.text());
    QCOMPARE(copies->fontColour(), TColor(0x0000FF));
    QCOMPARE(copies->tag(), 0);
    QVERIFY(!copies->clickable());
    copies->mouseMoved();
    QCOMPARE(backgroundMoves, 1);
    QCOMPARE(w.label.fontColour(), TColor(0xE0E0E0)); // only the copies are in the outline colour

    // A caption changed before placing (the italic blank) is what the copies show.
    w.label.setText(w.label.text() + QLatin1Char(' '));
    QCOMPARE(copies->text(), QStringLiteral("Photos "));

    // Until placed, the copies lie in front of their label.
    copies->placeAround(1);
    const QPoint inside = w.label.pos() + QPoint(w.label.width() / 2, w.label.height() / 2);
    QCOMPARE(w.window.childAt(inside), copies);
    PlaceOutline(w.label, group, 1);
    QCOMPARE(w.window.childAt(inside), &w.label);
}

void TestLabels::placeOutline_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QPoint>("above");
    QTest::addColumn<QPoint>("left");
    QTest::addColumn<QPoint>("below");
    QTest::addColumn<QPoint>("right");
    QTest::newRow("1") << 1 << QPoint(100, 49) << QPoint(99, 50) << QPoint(100, 51) << QPoint(101, 50);
    QTest::newRow("3") << 3 << QPoint(100, 47) << QPoint(97, 50) << QPoint(100, 53) << QPoint(103, 50);
}

void TestLabels::placeOutline()
{
    QFETCH(int, width);
    QFETCH(QPoint, above);
    QFETCH(QPoint, left);
    QFETCH(QPoint, below);
    QFETCH(QPoint, right);
    QWidget window;
    PaintedLabel label(&window, QStringLiteral("Exit"));
    PrepareLabel(label);
    const TOutlineLabels group = MakeOutline(&window, label, 0);
    label.move(100, 50);
    PlaceOutline(label, group, width);
    const PaintedOutline &copies = *group.copies;
    QCOMPARE(copies.copyRect(PaintedOutline::Above).topLeft(), above);
    QCOMPARE(copies.copyRect(PaintedOutline::Left).topLeft(), left);
    QCOMPARE(copies.copyRect(PaintedOutline::Below).topLeft(), below);
    QCOMPARE(copies.copyRect(PaintedOutline::Right).topLeft(), right);
    for (PaintedOutline::Copy c : kCopies)
        QCOMPARE(copies.copyRect(c).size(), label.size());
    QVERIFY(!copies.isHidden());
    QCOMPARE(copies.outlineWidth(), width);

    // Placed again after the label moved: the copies follow.
    label.move(10, 20);
    PlaceOutline(label, group, width);
    QCOMPARE(copies.copyRect(PaintedOutline::Left).topLeft(), QPoint(10 - width, 20));

    // An item without an outline group is left alone.
    PlaceOutline(label, TOutlineLabels{}, width);
}

void TestLabels::drawnAsFourCopies_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<int>("width");
    QTest::newRow("upright, 1 pixel") << "Read me" << false << 1;
    QTest::newRow("italic overhang, 3 pixels") << "Tom & Jerry: staff" << true << 3;
    QTest::newRow("italic blank, accents") << "Caf\u00e9 d\u00e9j\u00e0 vu " << true << 1;
    QTest::newRow("a tab in it") << "One\ttwo" << false << 2;
    QTest::newRow("kerned pairs") << "AVATAR Wave To, Yes" << true << 2;
    QTest::newRow("greek") << "\u0391\u03b8\u03ae\u03bd\u03b1" << false << 1;
}

// The outline looks exactly like the four copies the menu used to make: labels of
// their own, each clipped to its own rectangle, made above, left, below, right.
void TestLabels::drawnAsFourCopies()
{
    QFETCH(QString, caption);
    QFETCH(bool, italic);
    QFETCH(int, width);

    LabelWindow painted(caption, italic);
    const TOutlineLabels group = MakeOutline(&painted.window, painted.label, 0x2040FF);
    PlaceOutline(painted.label, group, width);

    LabelWindow copies(caption, italic);
    const QPoint offsets[] = {{0, -width}, {-width, 0}, {0, width}, {width, 0}};
    for (const QPoint &offset : offsets) {
        auto *copy = new PaintedLabel(&copies.window, caption);
        PrepareLabel(*copy);
        copy->setFont(copies.label.font());
        copy->setFontColour(0x2040FF);
        copy->move(copies.label.pos() + offset);
    }
    copies.label.raise();

    const QImage expected = copies.window.grab().toImage();
    const QImage actual = painted.window.grab().toImage();
    QCOMPARE(actual, expected);
    // And the outline really shows: the picture differs from the label alone.
    group.copies->hide();
    QVERIFY(painted.window.grab().toImage() != expected);
}

// Moves as the mouse makes them: over a copy the outline reports them, over the
// label the label, and the corners between two copies belong to neither.
void TestLabels::mouseOverTheCopies()
{
    LabelWindow w(QStringLiteral("Photos"));
    int copyMoves = 0, labelMoves = 0;
    QObject::connect(&w.label, &PaintedControl::mouseMoved, [&] { ++labelMoves; });
    const TOutlineLabels group = MakeOutline(&w.window, w.label, 0);
    QObject::connect(group.copies, &PaintedControl::mouseMoved, [&] { ++copyMoves; });
    PlaceOutline(w.label, group, 2);
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));

    const QRect l = w.label.geometry();
    QTest::mouseMove(&w.window, QPoint(l.right() + 1, l.center().y())); // right copy, beside the label
    QCOMPARE(copyMoves, 1);
    QCOMPARE(labelMoves, 0);
    QTest::mouseMove(&w.window, l.center());
    QCOMPARE(labelMoves, 1);
    QTest::mouseMove(&w.window, QPoint(l.center().x(), l.top() - 2)); // the copy above
    QCOMPARE(copyMoves, 2);
    QCOMPARE(w.window.childAt(l.topLeft() - QPoint(1, 1)), nullptr); // a corner: the window
    QCOMPARE(w.window.childAt(l.bottomRight() + QPoint(1, 1)), nullptr);
}

QTEST_MAIN(TestLabels)
#include "tst_labels.moc"
