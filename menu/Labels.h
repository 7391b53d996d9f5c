#pragma once
#include "platform/Colour.h"
#include "platform/PaintedControls.h"

namespace discora {

using platform::PaintedControl;
using platform::PaintedLabel;
using platform::PaintedOutline;
using platform::TColor;

// Gives a label made at run time the settings of the designed menu labels: drawn
// over the background, and an ampersand shown as itself.
void PrepareLabel(PaintedLabel &label);

// The four copies of a label that draw its outline (above, left, below, right). One
// control paints all four: four widgets per label made a long menu slow to start.
struct TOutlineLabels
{
    PaintedOutline *copies = nullptr;

    bool isEmpty() const { return !copies; }
};

// The hidden outline of source on window (which owns it), in colour; the caller
// connects its mouseMoved() so that moving over a copy acts like moving over the
// background. Made after source, it lies in front of it until PlaceOutline brings
// source forward.
TOutlineLabels MakeOutline(QWidget *window, const PaintedLabel &source, TColor colour);

// Called once the label stands at its final place: brings it in front of its
// copies, shows them and sets them width pixels above, left, below and right of it.
// An empty group is left alone.
void PlaceOutline(PaintedLabel &label, const TOutlineLabels &outline, int width);

} // namespace discora
