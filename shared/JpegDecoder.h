#pragma once
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>

namespace suite {

// The JPEG reduction for a picture drawn at target: 8, 4 or 2 for the smallest
// eighth, quarter or half whose size (rounded up) still covers target in both
// directions, else 1.
int jpegReduction(QSize picture, QSize target);

// Decodes the JPEG file at path into out at best quality, reduced for target when one
// is given: 24-bit (QImage::Format_RGB888), or 32-bit (QImage::Format_RGB32, what a
// window paints without converting) when asked. False, out untouched, when the file
// cannot be read or decoded, does not fit in memory, or *stop turned true meanwhile
// (checked between rows).
bool decodeJpeg(const QString &path, QImage &out, QSize target, const std::atomic<bool> *stop = nullptr,
                QImage::Format format = QImage::Format_RGB888);

} // namespace suite
