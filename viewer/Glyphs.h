#pragma once
#include <QImage>

namespace glimpo {

// The two button pictures, drawn here: a white cross outlined in black on silver
// (16 x 16), and six white left-pointing chevrons outlined in black on magenta
// (52 x 18). Their bottom-left pixel carries the background colour.
QImage closeGlyph();
QImage backGlyph();

// The glyph as it is drawn: every pixel of the bottom-left pixel's colour becomes
// fully transparent, the rest stays opaque. ARGB32 premultiplied.
QImage transparentGlyph(const QImage &glyph);

} // namespace glimpo
