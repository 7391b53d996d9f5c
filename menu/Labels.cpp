#include "menu/Labels.h"

namespace discora {

void PrepareLabel(PaintedLabel &label)
{
    label.setTransparent(true);
    label.setShowAccelChar(false);
}

PaintedLabel *MakeOutlineCopy(QWidget *window, const PaintedLabel &source, TColor colour,
                              const PaintedControl::Handler &mouseMove)
{
    auto *copy = new PaintedLabel(window);
    PrepareLabel(*copy);
    copy->hide();
    copy->setFont(source.font());
    copy->setFontColor(source.fontColor());
    copy->setText(source.text());
    copy->setOnMouseMove(mouseMove);
    copy->setFontColor(colour);
    return copy;
}

TOutlineLabels MakeOutline(QWidget *window, const PaintedLabel &source, TColor colour,
                           const PaintedControl::Handler &mouseMove)
{
    TOutlineLabels group;
    group.above = MakeOutlineCopy(window, source, colour, mouseMove);
    group.left = MakeOutlineCopy(window, source, colour, mouseMove);
    group.below = MakeOutlineCopy(window, source, colour, mouseMove);
    group.right = MakeOutlineCopy(window, source, colour, mouseMove);
    return group;
}

void PlaceOutline(PaintedLabel &label, const TOutlineLabels &outline, int width)
{
    if (outline.isEmpty())
        return;
    label.bringToFront();
    const int l = label.x();
    const int t = label.y();
    outline.left->move(l - width, t);
    outline.right->move(l + width, t);
    outline.above->move(l, t - width);
    outline.below->move(l, t + width);
    for (PaintedLabel *copy : {outline.above, outline.left, outline.below, outline.right})
        copy->show();
}

} // namespace discora
