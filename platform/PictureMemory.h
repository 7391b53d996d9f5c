#pragma once
#include <QImage>
#include <QtGlobal>

namespace platform {

// The bytes a picture may take now: the memory the system has available, less a
// margin, so that a huge picture is refused rather than driving it into swapping.
qint64 pictureMemoryLimit();

// Room for a picture of width x height at bytesPerPixel, within that limit.
bool fitsInMemory(qint64 width, qint64 height, qint64 bytesPerPixel);

// A 24-bit picture (QImage::Format_RGB888) to decode into; a large one gets a mapping
// of its own with huge pages. Null when there is no memory for it.
QImage allocatePicture(int width, int height);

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

} // namespace platform
