/*
 * Works out the item rows of a page as plain data. planRows fixes captions, label sizes and
 * bullets; once a layout has filled in the places, lastRowInView and plannedBottom read them to
 * tell which rows are needed and how far down the rest reach.
 */
#include "menu/RowPlan.h"

#include "menu/Commands.h"

#include <algorithm>

namespace discora {

QString rowCaption(const QString &caption, const QString &itemText)
{
    return caption.isEmpty() ? FileTitle(itemText) : caption;
}

RowPlan planRows(const RowPlanInput &in, const MeasureCaption &measure)
{
    RowPlan plan;
    const QString blank = in.italic ? QStringLiteral(" ") : QString();
    plan.maxItemWidth = in.first.width();
    if (in.count >= 1)
        plan.rows.push_back({in.firstCaption + blank, in.first, in.useBullets && !in.files.value(1).isEmpty()});
    for (int k = 2; k <= in.count; ++k) {
        // value() gives an empty string past the end of a list, so short lists are allowed.
        const QString caption = rowCaption(in.captions.value(k), in.files.value(k));
        const QSize plain = measure(caption);
        plan.maxItemWidth = std::max(plan.maxItemWidth, plain.width());
        const bool bullet = in.useBullets && !in.files.value(k).isEmpty();
        plan.rows.push_back({caption + blank, in.italic ? measure(caption + blank) : plain, bullet});
    }
    return plan;
}

int lastRowInView(const RowPlan &plan, int made, int windowBottom, int outlineWidth)
{
    const int n = std::min(plan.count(), int(plan.places.size()));
    // Before the first layout n is 0, so this starting value is the result: with made 0 and five
    // rows, 2.
    int last = std::max(made, std::min(2, plan.count()));
    for (int k = made + 1; k <= n; ++k) {
        const ItemRowPlace &place = plan.places[size_t(k - 1)];
        int top = place.label.y() - outlineWidth;
        if (plan.row(k).bullet)
            top = std::min(top, place.bullet.y());
        // The loop does not stop at a row below the edge, since a later row may still start above
        // it.
        if (top < windowBottom)
            last = k;
    }
    return last;
}

int plannedBottom(const RowPlan &plan, int made, QSize bullet, int bottom)
{
    const int n = std::min(plan.count(), int(plan.places.size()));
    for (int k = made + 1; k <= n; ++k) {
        const ItemRowPlace &place = plan.places[size_t(k - 1)];
        int rowBottom = place.label.y() + plan.row(k).size.height() - 1;
        if (plan.row(k).bullet)
            rowBottom = std::max(rowBottom, place.bullet.y() + bullet.height() - 1);
        // A label at y 100 with height 20 has its last pixel row at 119, so the page must reach
        // 135.
        bottom = std::max(bottom, rowBottom + 1 + 15);
    }
    return bottom;
}

} // namespace discora
