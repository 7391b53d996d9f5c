#pragma once
#include "platform/Colour.h"
#include "platform/PaintedControls.h"

namespace discora {

using platform::PaintedControl;
using platform::PaintedLabel;
using platform::TColor;

// Gives a label made at run time the settings of the designed menu labels: drawn
// over the background, and an ampersand shown as itself.
void PrepareLabel(PaintedLabel &label);

// The four copies of a label that draw its outline, in this order.
struct TOutlineLabels
{
    PaintedLabel *above = nullptr;
    PaintedLabel *left = nullptr;
    PaintedLabel *below = nullptr;
    PaintedLabel *right = nullptr;

    bool isEmpty() const { return !above; }
};

// A hidden copy of source on window (which owns it): same font and caption, ink
// colour, and mouseMove as its mouse-move handler so that moving over a copy acts
// like moving over the background.
PaintedLabel *MakeOutlineCopy(QWidget *window, const PaintedLabel &source, TColor colour,
                              const PaintedControl::Handler &mouseMove);

// Four such copies, made in the order above, left, below, right. They lie in front
// of source until PlaceOutline brings it forward.
TOutlineLabels MakeOutline(QWidget *window, const PaintedLabel &source, TColor colour,
                           const PaintedControl::Handler &mouseMove);

// Called once the label stands at its final place: brings it in front of its
// copies, shows them and sets them width pixels above, left, below and right of it.
// An empty group is left alone.
void PlaceOutline(PaintedLabel &label, const TOutlineLabels &outline, int width);

} // namespace discora
