/*
 * Checks how table rows, given as cell edges in twips with merge flags, are laid out on one common
 * grid of columns. Each example is a short text that rowsOf turns into GridRow values; tableGrid
 * lays them out, and edgesOf and cellsOf turn the result back into text for comparison. A failed
 * example therefore shows the whole grid as readable strings.
 */
#include "menu/richtext/TableGrid.h"

#include <QTest>

using namespace discora::richtext;

namespace {

// Rows written as "LEFT: EDGE EDGE... /CELLS": each edge a \cellx in twips, with F for
// \clvmgf, V for \clvmrg, H for \clmgf and M for \clmrg after it; CELLS is how many
// cells the row holds (default: as many as it defines).
std::vector<GridRow> rowsOf(const QString &text)
{
    std::vector<GridRow> rows;
    // Empty parts are skipped, so an empty text gives no rows at all.
    for (const QString &line : text.split(u';', Qt::SkipEmptyParts)) {
        GridRow row;
        const QStringList parts = line.split(u'/');
        const QStringList leftAndEdges = parts[0].split(u':');
        row.def.left = leftAndEdges[0].trimmed().toInt();
        // The colon is required, since the part after it is read unconditionally. In "0: /2" that
        // part is blank, which gives a row with no defined cells but a count of 2.
        for (QString edge : leftAndEdges[1].split(u' ', Qt::SkipEmptyParts)) {
            CellDef cell;
            // Flags are taken off the end one letter at a time until a digit is left: 1440H sets
            // hFirst and leaves 1440. Several letters may follow one edge.
            for (; !edge.isEmpty() && edge.back().isLetter(); edge.chop(1)) {
                switch (edge.back().toLatin1()) {
                case 'F': cell.vFirst = true; break;
                case 'V': cell.vMerged = true; break;
                case 'H': cell.hFirst = true; break;
                case 'M': cell.hMerged = true; break;
                }
            }
            cell.right = edge.toInt();
            row.def.cells.push_back(cell);
        }
        row.cellCount = parts.size() > 1 ? parts[1].toUInt() : row.def.cells.size();
        rows.push_back(row);
    }
    return rows;
}

QString edgesOf(const TableGrid &grid)
{
    QStringList out;
    for (int e : grid.edges)
        out << QString::number(e);
    return out.join(u' ');
}

// Each cell as "row,column rows x columns #cell".
QString cellsOf(const TableGrid &grid)
{
    QStringList out;
    for (const GridCell &c : grid.cells)
        out << QStringLiteral("%1,%2 %3x%4 #%5").arg(c.row).arg(c.column).arg(c.rows).arg(c.columns).arg(c.cell);
    return out.join(QStringLiteral("; "));
}

} // namespace

class TestTableGrid : public QObject
{
    Q_OBJECT
private slots:
    void workedExamples_data();
    void workedExamples();
    void laidOutEdges();
};

void TestTableGrid::workedExamples_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("edges");
    QTest::addColumn<QString>("cells");
    QTest::newRow("two rows of two inch-wide cells")
        << "0: 1440 2880; 0: 1440 2880" << "0 1440 2880" << "0,0 1x1 #0; 0,1 1x1 #1; 1,0 1x1 #0; 1,1 1x1 #1";
    // The grid takes its edges from both rows, 0, 1440 and 2880, so the single cell of the first
    // row covers two columns.
    QTest::newRow("a wider cell spans the narrower ones below")
        << "0: 2880; 0: 1440 2880" << "0 1440 2880" << "0,0 1x2 #0; 1,0 1x1 #0; 1,1 1x1 #1";
    // Cell numbers count the row's own cells, merged ones included: #1 is absorbed by #0, and the
    // next cell placed is #2 in column 2.
    QTest::newRow("\\clmgf \\clmrg join to the left")
        << "0: 1440H 2880M 4320" << "0 1440 2880 4320" << "0,0 1x2 #0; 0,2 1x1 #2";
    // The merged cells of the lower rows are not listed; #0 of the first row covers all three
    // rows, and only #1 remains in rows 1 and 2.
    QTest::newRow("\\clvmgf \\clvmrg join downwards")
        << "0: 1440F 2880; 0: 1440V 2880; 0: 1440V 2880"
        << "0 1440 2880" << "0,0 3x1 #0; 0,1 1x1 #1; 1,1 1x1 #1; 2,1 1x1 #1";
    QTest::newRow("a \\clvmrg with nothing above stands alone")
        << "0: 1440 2880; 0: 1440V 2880" << "0 1440 2880" << "0,0 1x1 #0; 0,1 1x1 #1; 1,0 1x1 #0; 1,1 1x1 #1";
    // One cell is defined, 1000 wide, but the row holds three, so the edges go on at 2000 and
    // 3000.
    QTest::newRow("cells the definition forgot repeat the last width")
        << "0: 1000/3" << "0 1000 2000 3000" << "0,0 1x1 #0; 0,1 1x1 #1; 0,2 1x1 #2";
    QTest::newRow("a row without definition: an inch a cell") << "0: /2" << "0 1440 2880"
                                                              << "0,0 1x1 #0; 0,1 1x1 #1";
    // The row defines two cells and holds one; the second keeps its place in the grid with -1 as
    // its cell number. The left edge may be negative.
    QTest::newRow("defined cells left empty have no content")
        << "-108: 1440 2880/1" << "-108 1440 2880" << "0,0 1x1 #0; 0,1 1x1 #-1";
    // The second edge, 500, lies left of the first, so it is moved to 1000 + 15 = 1015; 15 twips
    // are one pixel at 96 pixels an inch.
    QTest::newRow("edges only grow, a pixel at least") << "0: 1000 500" << "0 1000 1015"
                                                       << "0,0 1x1 #0; 0,1 1x1 #1";
    QTest::newRow("no rows") << "" << "" << "";
}

void TestTableGrid::workedExamples()
{
    QFETCH(QString, rows);
    QFETCH(QString, edges);
    QFETCH(QString, cells);
    const TableGrid grid = tableGrid(rowsOf(rows));
    QCOMPARE(edgesOf(grid), edges);
    QCOMPARE(cellsOf(grid), cells);
}

void TestTableGrid::laidOutEdges()
{
    // A placed cell carries its definition with the right edge as laid out.
    const TableGrid grid = tableGrid(rowsOf("0: 1000 500"));
    // The definition asked for 500; the copy in the grid holds the corrected edge, in agreement
    // with the grid's last edge.
    QCOMPARE(grid.cells.at(1).def.right, 1015);
    QCOMPARE(grid.columns(), 2);
}

QTEST_MAIN(TestTableGrid)
#include "tst_tablegrid.moc"
