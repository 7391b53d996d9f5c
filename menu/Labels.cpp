#include "menu/Labels.h"

namespace discora {

void PrepareLabel(PaintedLabel &label)
{
    label.setTransparent(true);
    label.setShowAccelChar(false);
}

TOutlineLabels MakeOutline(QWidget *window, const PaintedLabel &source, TColor colour,
                           const PaintedControl::Handler &mouseMove)
{
    TOutlineLabels group;
    group.copies = new PaintedOutline(window, source, colour);
    group.copies->setOnMouseMove(mouseMove);
    return group;
}

void PlaceOutline(PaintedLabel &label, const TOutlineLabels &outline, int width)
{
    if (outline.isEmpty())
        return;
    label.bringToFront();
    outline.copies->placeAround(width);
}

} // namespace discora
