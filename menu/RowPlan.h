#pragma once
#include "menu/Layout.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace discora {

// The item rows of a page before their controls exist: what each row shows, how large
// its label is, whether a bullet stands beside it and where the last layout put it.
// Pure functions of the page's items and of a caption measure; the page makes the
// controls of a row only when the row comes into view (MenuPage::makeRows).

struct PlannedRow
{
    QString caption;     // as the label shows it, the italic blank included
    QSize size;          // the label's size for that caption
    bool bullet = false; // a bullet picture stands beside it
};

struct RowPlan
{
    std::vector<PlannedRow> rows;     // items 1..n; item 1's as its designed label was made
    int maxItemWidth = 0;             // FMaxItemWidth: the widest caption, without the blank
    std::vector<ItemRowPlace> places; // from the last layout; empty before the first

    int count() const { return int(rows.size()); }
    const PlannedRow &row(int k) const { return rows[size_t(k - 1)]; }
    bool laidOut() const { return !places.empty(); }
};

struct RowPlanInput
{
    QStringList files;    // item texts by item number (0: the additional item, not a row)
    QStringList captions; // captions by item number
    int count = 0;        // Number of items
    bool useBullets = false;
    bool italic = false;  // captions end with a blank, as italic labels do
    QString firstCaption; // item 1's label as made, before its blank
    QSize first;
};

// The caption item text itemText shows: the one given, else the item text's file title.
QString rowCaption(const QString &caption, const QString &itemText);

// The size a caption's label has in the items' face.
using MeasureCaption = std::function<QSize(const QString &caption)>;

// Plans rows 1..count; measures the captions of rows 2..count (each once, or twice on
// an italic page: the widest caption is taken without its blank, as the labels had
// none yet when the widest was found).
RowPlan planRows(const RowPlanInput &in, const MeasureCaption &measure);

// The last row to make for a window whose lower edge stands at windowBottom on the
// page: every row whose label (less the outline's width) or bullet starts above it.
// Never less than made, and row 2 at least: the rows made later are stacked by
// those before them.
int lastRowInView(const RowPlan &plan, int made, int windowBottom, int outlineWidth);

// The lowest edge, with the page's margin of 15 below it, of the rows not made yet as
// the last layout placed them; at least bottom.
int plannedBottom(const RowPlan &plan, int made, QSize bullet, int bottom);

} // namespace discora
