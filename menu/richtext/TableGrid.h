#pragma once
#include <QTextCharFormat>
#include <QTextFrameFormat>

#include <vector>

namespace discora::richtext {

// Indents and edges beyond a 22-inch page make no sense and would only starve the layout.
constexpr int kMaxTwips = 31680;
// Word's default gap between a cell's edge and its text, in twips.
constexpr int kDefaultGap = 108;

struct Border
{
    int width = 0;   // twips; 0 with a style is a hairline
    QTextFrameFormat::BorderStyle style = QTextFrameFormat::BorderStyle_None;
    int colour = 0;
};

// A cell as its row's definition describes it.
struct CellDef
{
    int right = 0;   // twips from the margin
    Border border[4];   // top, left, bottom, right
    int background = 0;
    bool vFirst = false, vMerged = false, hFirst = false, hMerged = false;
    QTextCharFormat::VerticalAlignment vAlign = QTextCharFormat::AlignTop;
};

// A row's definition (\trowd up to its last \cellx).
struct RowDef
{
    int left = 0;
    int gap = kDefaultGap;
    Qt::Alignment align = Qt::AlignLeft;
    std::vector<CellDef> cells;
};

// A row as the grid needs it: its definition and how many cells it holds.
struct GridRow
{
    RowDef def;
    size_t cellCount = 0;
};

// Where one cell goes.
struct GridCell
{
    int row = 0, column = 0, rows = 1, columns = 1;
    int cell = -1;   // the cell of its row that fills it; -1 for a defined cell left empty
    CellDef def;     // with its right edge as laid out
    int gap = kDefaultGap;
};

struct TableGrid
{
    std::vector<int> edges;   // column edges in twips, ascending
    std::vector<GridCell> cells;
    int columns() const { return int(edges.size()) - 1; }
};

// The columns are every cell edge of every row, so that rows of other widths span
// columns. Edges only grow and no cell is narrower than a pixel; cells a definition
// forgot get the width of the one before (an inch in a row without any). A cell merged
// with the one to its left (\clmrg) or above (\clvmrg) widens or lengthens that one.
TableGrid tableGrid(const std::vector<GridRow> &rows);

} // namespace discora::richtext
