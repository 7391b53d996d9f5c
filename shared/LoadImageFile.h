#pragma once
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>

namespace suite {

// Loads a ".BMP", ".JPG", ".JPEG" or ".JPE" file (extension in any case) into bitmap
// as a 24-bit picture (QImage::Format_RGB888). On any failure it shows its own
// error box, leaves bitmap unchanged and returns false.
//
// target is the size the picture will be drawn at. When it is given, a JPEG is
// decoded at the smallest of 1/8, 1/4 and 1/2 of its size that still covers target
// in both directions, which is far quicker and smaller for a photo shown on a
// screen; without it every picture is decoded whole.
//
// It may be called from any thread: off the application's thread, its error boxes
// are shown on that thread while the caller waits.
bool LoadImageFile(const QString &fileName, QImage &bitmap, QSize target = QSize());

// The JPEG reduction for a picture drawn at target: 8, 4 or 2 for the smallest
// eighth, quarter or half whose size (rounded up) still covers target in both
// directions, else 1.
int jpegReduction(QSize picture, QSize target);

// The bytes a picture may take now: the memory the system has available, less a
// margin, so that a huge picture is refused rather than driving it into swapping.
qint64 pictureMemoryLimit();

// While alive on a thread, loads on that thread fail without a box once *stop is
// true, a JPEG being decoded stopping at its next row (a viewer closing mid-decode).
class ImageLoadStop
{
public:
    explicit ImageLoadStop(const std::atomic<bool> *stop);
    ~ImageLoadStop();
    ImageLoadStop(const ImageLoadStop &) = delete;
    ImageLoadStop &operator=(const ImageLoadStop &) = delete;

private:
    const std::atomic<bool> *m_previous;
};

// While alive, pictureMemoryLimit() is the given number of bytes (for tests).
class PictureMemoryLimitOverride
{
public:
    explicit PictureMemoryLimitOverride(qint64 bytes);
    ~PictureMemoryLimitOverride();
    PictureMemoryLimitOverride(const PictureMemoryLimitOverride &) = delete;
    PictureMemoryLimitOverride &operator=(const PictureMemoryLimitOverride &) = delete;

private:
    qint64 m_previous;
};

} // namespace suite
