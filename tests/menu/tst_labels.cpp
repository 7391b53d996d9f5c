#include "menu/Labels.h"

#include <QTest>

using namespace discora;

class TestLabels : public QObject
{
    Q_OBJECT
private slots:
    void prepareLabel();
    void makeOutline();
    void placeOutline_data();
    void placeOutline();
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
    QWidget window;
    PaintedLabel label(&window, QStringLiteral("Photos"));
    label.setFontSpec(QStringLiteral("DejaVu Sans"), 18, true, true);
    label.setFontColor(0xE0E0E0);
    label.move(100, 50);
    int backgroundMoves = 0;
    const TOutlineLabels group = MakeOutline(&window, label, 0x0000FF,
                                             [&](PaintedControl &) { ++backgroundMoves; });

    const QList<PaintedLabel *> copies{group.above, group.left, group.below, group.right};
    const auto children = window.findChildren<PaintedLabel *>(Qt::FindDirectChildrenOnly);
    QCOMPARE(children.size(), 5);
    for (int i = 0; i < 4; ++i) {
        PaintedLabel *copy = copies[i];
        QCOMPARE(children[i + 1], copy); // made in the order above, left, below, right
        QVERIFY(!copy->visible());
        QCOMPARE(copy->text(), label.text());
        QCOMPARE(copy->font(), label.font());
        QCOMPARE(copy->size(), label.size());
        QCOMPARE(copy->fontColor(), TColor(0x0000FF));
        QCOMPARE(copy->tag(), 0);
        QVERIFY(copy->transparent());
        QVERIFY(!copy->hasOnClick());
        copy->mouseMoved();
    }
    QCOMPARE(backgroundMoves, 4);
    QCOMPARE(label.fontColor(), TColor(0xE0E0E0)); // only the copies are recoloured

    // Until placed, the copies lie in front of their label.
    group.above->move(label.pos());
    group.above->show();
    QCOMPARE(window.childAt(label.pos() + QPoint(2, 2)), group.above);
    PlaceOutline(label, group, 1);
    QCOMPARE(window.childAt(label.pos() + QPoint(2, 2)), &label);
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
    const TOutlineLabels group = MakeOutline(&window, label, 0, nullptr);
    label.move(100, 50);
    PlaceOutline(label, group, width);
    QCOMPARE(group.above->pos(), above);
    QCOMPARE(group.left->pos(), left);
    QCOMPARE(group.below->pos(), below);
    QCOMPARE(group.right->pos(), right);
    for (PaintedLabel *copy : {group.above, group.left, group.below, group.right})
        QVERIFY(copy->visible());

    // An item without an outline group is left alone.
    PlaceOutline(label, TOutlineLabels{}, width);
}

QTEST_MAIN(TestLabels)
#include "tst_labels.moc"
