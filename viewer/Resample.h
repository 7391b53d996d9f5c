#pragma once
#include <QImage>
#include <QSize>

namespace glimpo {

// The picture resampled to the given size, each axis on its own: an area average
// where it shrinks, a linear blend where it grows. Works straight from 24-bit pixels
// with one row of accumulators, so a large picture is never copied whole (Qt's own
// smooth scaling would first widen it to 32 bits). Returns RGB32; a null picture or
// an empty size gives a null image.
QImage resampled(const QImage &picture, QSize size);

} // namespace glimpo
