/*
 * Works out the common column grid of rows whose cells have different widths. Each row's edges are
 * first made to grow and filled up to its cell count; all edges, sorted and without duplicates,
 * then become the columns. A second pass places the cells between their edges and lets merged ones
 * extend a cell placed earlier.
 */
#include "menu/richtext/TableGrid.h"

#include <algorithm>

namespace discora::richtext {

namespace {

// The row's cells with edges that grow, and as many as it holds.
std::vector<CellDef> laidOutCells(const GridRow &row)
{
    std::vector<CellDef> d = row.def.cells;
    const int left = std::max(row.def.left, -kMaxTwips);
    int previous = left;
    for (CellDef &c : d) {
        // Edges at 1440 and 1000 become 1440 and 1455: each cell is at least 15 twips, one pixel,
        // wide.
        c.right = std::max(c.right, previous + 15);
        previous = c.right;
    }
    while (d.size() < row.cellCount) {
        CellDef extra = d.empty() ? CellDef() : d.back();
        extra.vFirst = extra.vMerged = extra.hFirst = extra.hMerged = false;
        // Repeats the width of the last cell: after edges at 1000 and 3000 the next one is 5000.
        extra.right = previous
                      + (d.empty() ? 1440 : std::max(15, d.back().right - (d.size() > 1 ? d[d.size() - 2].right : left)));
        previous = extra.right;
        d.push_back(extra);
    }
    return d;
}

} // namespace

TableGrid tableGrid(const std::vector<GridRow> &rows)
{
    TableGrid grid;
    std::vector<std::vector<CellDef>> defs;
    for (const GridRow &row : rows) {
        defs.push_back(laidOutCells(row));
        grid.edges.push_back(std::max(row.def.left, -kMaxTwips));
        for (const CellDef &c : defs.back())
            grid.edges.push_back(c.right);
    }
    std::sort(grid.edges.begin(), grid.edges.end());
    grid.edges.erase(std::unique(grid.edges.begin(), grid.edges.end()), grid.edges.end());
    const int columns = grid.columns();
    if (columns < 1)
        return grid;
    // Finds an exact match because every edge looked up was put in the list above; the left edge
    // must be clamped the same way in both places.
    auto column = [&](int edge) {
        return int(std::lower_bound(grid.edges.begin(), grid.edges.end(), edge) - grid.edges.begin());
    };

    std::vector<GridCell> &cells = grid.cells;
    std::vector<int> openDown(size_t(columns), -1);   // per column: the cell a \clvmrg continues
    for (size_t r = 0; r < rows.size(); ++r) {
        const GridRow &row = rows[r];
        const std::vector<CellDef> &d = defs[r];
        std::vector<char> seen(size_t(columns), 0);
        const int left = std::max(row.def.left, -kMaxTwips);
        int lastHorizontal = -1;
        for (size_t i = 0; i < d.size(); ++i) {
            const int a = column(i == 0 ? left : d[i - 1].right);
            const int b = column(d[i].right);
            if (d[i].hMerged && lastHorizontal >= 0) {
                GridCell &p = cells[size_t(lastHorizontal)];
                // A cell that starts at column 1 and now reaches edge 4 spans 3 columns.
                // lastHorizontal stays, so further merged cells widen the same one.
                p.columns = b - p.column;
                continue;
            }
            if (d[i].vMerged && openDown[size_t(a)] >= 0) {
                GridCell &p = cells[size_t(openDown[size_t(a)])];
                // Only a cell that starts in this column and reaches down to the row just above
                // can grow; otherwise this one is placed on its own.
                if (p.column == a && p.row + p.rows == int(r)) {
                    p.rows += 1;
                    seen[size_t(a)] = 1;
                    continue;
                }
            }
            GridCell p;
            p.row = int(r);
            p.column = a;
            p.columns = b - a;
            p.cell = i < row.cellCount ? int(i) : -1;
            p.def = d[i];
            p.gap = row.def.gap;
            cells.push_back(p);
            lastHorizontal = int(cells.size()) - 1;
            // A continuing cell with nothing to continue opens a merge itself, so those below can
            // join it.
            openDown[size_t(a)] = d[i].vFirst || d[i].vMerged ? lastHorizontal : -1;
            seen[size_t(a)] = 1;
        }
        // A column where no cell starts in this row ends its merge, so a merge cannot jump over a
        // row.
        for (int c = 0; c < columns; ++c)
            if (!seen[size_t(c)])
                openDown[size_t(c)] = -1;
    }
    return grid;
}

} // namespace discora::richtext
