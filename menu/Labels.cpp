/*
 * Sets up menu labels and their outlines: MakeOutline fills the group's single pointer, and
 * PlaceOutline does nothing for a group whose pointer is still null.
 */
#include "menu/Labels.h"

namespace discora {

void PrepareLabel(PaintedLabel &label)
{
    label.setTransparent(true);
    label.setShowAccelChar(false);
}

TOutlineLabels MakeOutline(QWidget *window, const PaintedLabel &source, TColor colour)
{
    TOutlineLabels group;
    group.copies = new PaintedOutline(window, source, colour);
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
