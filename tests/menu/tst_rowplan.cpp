#include "menu/RowPlan.h"

#include <QTest>

using namespace discora;

namespace {
// A face whose characters are 10 pixels wide and 20 high; a blank is one character.
QSize measured(const QString &caption)
{
    return QSize(10 * int(caption.size()), 20);
}

// Items as a page reads them: item texts and captions by item number.
RowPlanInput pageOf(const QStringList &files, const QStringList &captions)
{
    RowPlanInput in;
    in.files = QStringList{QString()} + files;
    in.captions = QStringList{QString()} + captions;
    in.count = int(files.size());
    in.firstCaption = captions.value(0);
    in.first = measured(in.firstCaption);
    return in;
}

// Rows of height 20, 30 pixels apart from 100 down; bullets 10 pixels higher.
RowPlan placedRows(int count, bool bullets)
{
    RowPlan plan;
    for (int k = 1; k <= count; ++k) {
        plan.rows.push_back({QStringLiteral("row"), QSize(30, 20), bullets});
        plan.places.push_back({QPoint(50, 100 + 30 * (k - 1)), QPoint(20, 90 + 30 * (k - 1))});
    }
    return plan;
}
} // namespace

class TestRowPlan : public QObject
{
    Q_OBJECT
private slots:
    void captions_data();
    void captions();
    void italicBlanks();
    void bulletsOnlyBesideItems();
    void rowsInView_data();
    void rowsInView();
    void bottomOfRowsNotMade();
};

void TestRowPlan::captions_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("itemText");
    QTest::addColumn<QString>("shown");
    QTest::newRow("caption given") << "Read me" << R"(TXT:docs\readme.txt)" << "Read me";
    QTest::newRow("file title of a path") << "" << R"(pics\Sunset.jpg)" << "Sunset";
    QTest::newRow("file title of a command") << "" << R"(CMD:tools\setup.exe -q)" << "setup";
    QTest::newRow("album reference") << "" << "<album2>" << "<album2>";
    QTest::newRow("nothing at all") << "" << "" << "";
}

void TestRowPlan::captions()
{
    QFETCH(QString, caption);
    QFETCH(QString, itemText);
    QFETCH(QString, shown);
    QCOMPARE(rowCaption(caption, itemText), shown);
    // A planned row shows the same.
    const RowPlan plan = planRows(pageOf({QStringLiteral("a"), itemText}, {QStringLiteral("A"), caption}), measured);
    QCOMPARE(plan.row(2).caption, shown);
    QCOMPARE(plan.row(2).size, measured(shown));
}

void TestRowPlan::italicBlanks()
{
    RowPlanInput in = pageOf({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                             {QStringLiteral("One"), QStringLiteral("Three 3"), QStringLiteral("Two")});
    in.italic = true;
    const RowPlan plan = planRows(in, measured);
    QCOMPARE(plan.count(), 3);
    QCOMPARE(plan.row(1).caption, QStringLiteral("One "));
    QCOMPARE(plan.row(1).size, in.first); // as made; its blank comes with the other labels'
    QCOMPARE(plan.row(2).caption, QStringLiteral("Three 3 "));
    QCOMPARE(plan.row(2).size, QSize(80, 20));
    // The widest caption as found before the labels had their blanks.
    QCOMPARE(plan.maxItemWidth, 70);
    in.italic = false;
    const RowPlan upright = planRows(in, measured);
    QCOMPARE(upright.row(2).caption, QStringLiteral("Three 3"));
    QCOMPARE(upright.row(2).size, QSize(70, 20));
    QCOMPARE(upright.maxItemWidth, 70);
    // Item 1 alone: its label decides the width.
    const RowPlan one = planRows(pageOf({QStringLiteral("a")}, {QStringLiteral("A long one")}), measured);
    QCOMPARE(one.count(), 1);
    QCOMPARE(one.maxItemWidth, 100);
}

void TestRowPlan::bulletsOnlyBesideItems()
{
    RowPlanInput in = pageOf({QStringLiteral("a"), QString(), QStringLiteral("c")},
                             {QStringLiteral("A"), QStringLiteral("Caption only"), QString()});
    QCOMPARE(planRows(in, measured).row(3).bullet, false);
    in.useBullets = true;
    const RowPlan plan = planRows(in, measured);
    QCOMPARE(plan.row(1).bullet, true);
    QCOMPARE(plan.row(2).bullet, false);
    QCOMPARE(plan.row(3).bullet, true);
    QCOMPARE(plan.row(3).caption, QStringLiteral("c"));
    QVERIFY(!plan.laidOut());
}

void TestRowPlan::rowsInView_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("bullets");
    QTest::addColumn<int>("made");
    QTest::addColumn<int>("windowBottom");
    QTest::addColumn<int>("outline");
    QTest::addColumn<int>("last");
    // Row k's label starts at 100 + 30 (k - 1), its bullet 10 pixels higher.
    QTest::newRow("rows down to the window's edge") << 10 << false << 1 << 200 << 0 << 4;
    QTest::newRow("a row starting on the edge is out") << 10 << false << 1 << 190 << 0 << 3;
    QTest::newRow("its outline reaches in") << 10 << false << 1 << 190 << 1 << 4;
    QTest::newRow("its bullet reaches in") << 10 << true << 1 << 185 << 0 << 4;
    QTest::newRow("row 2 always") << 10 << false << 1 << 50 << 0 << 2;
    QTest::newRow("never fewer than made") << 10 << false << 6 << 200 << 0 << 6;
    QTest::newRow("scrolled further down") << 10 << false << 4 << 400 << 0 << 10;
    QTest::newRow("one row only") << 1 << false << 1 << 500 << 0 << 1;
}

void TestRowPlan::rowsInView()
{
    QFETCH(int, count);
    QFETCH(bool, bullets);
    QFETCH(int, made);
    QFETCH(int, windowBottom);
    QFETCH(int, outline);
    QFETCH(int, last);
    QCOMPARE(lastRowInView(placedRows(count, bullets), made, windowBottom, outline), last);
}

void TestRowPlan::bottomOfRowsNotMade()
{
    // Row 10's label ends at 389, its 50-pixel bullet (from 360) at 409.
    QCOMPARE(plannedBottom(placedRows(10, false), 4, QSize(20, 50), 0), 390 + 15);
    QCOMPARE(plannedBottom(placedRows(10, true), 4, QSize(20, 50), 0), 410 + 15);
    QCOMPARE(plannedBottom(placedRows(10, true), 4, QSize(20, 50), 900), 900);
    // Every row made: nothing planned is left.
    QCOMPARE(plannedBottom(placedRows(10, true), 10, QSize(20, 50), 0), 0);
    // Not laid out yet: no places to go by.
    RowPlan unplaced = placedRows(10, true);
    unplaced.places.clear();
    QCOMPARE(plannedBottom(unplaced, 1, QSize(20, 50), 0), 0);
}

QTEST_GUILESS_MAIN(TestRowPlan)
#include "tst_rowplan.moc"
