#pragma once
#include "platform/Colour.h"
#include "platform/PaintedControls.h"

#include <QImage>

namespace discora {

using platform::PaintedPicture;
using platform::TColor;

// The picture tile repeated over width x height, first along the top row (tiles at
// x = w, 2w, ... W div w * w), then that strip downwards. A tile wider or taller
// than the area is cut. The result is 24-bit.
QImage mosaicPicture(const QImage &tile, int width, int height);

// Tiles a background picture smaller than the screen over the whole screen and
// sizes the control to it, stretching off. A picture at least as large as the
// screen both ways, or an empty one, is left alone; so is the control.
void MosaicImage(PaintedPicture &image);

// Re-inks a three-colour picture for a background colour: black becomes fore,
// mid-grey (0x808080) becomes the mean of fore and back. With white ink, white
// pixels are first turned to 0xFFFF00 so that the transparent colour (the
// lower-left pixel) stays distinct from the ink.
void TintPicture(QImage &picture, TColor fore, TColor back);

} // namespace discora
