#pragma once
#include "platform/Service.h"

#include <QImage>
#include <QtGlobal>

class QWidget;

namespace platform {

// The bytes a picture may take now: the memory the system has available, less a
// margin, so that a huge picture is refused rather than driving it into swapping.
qint64 pictureMemoryLimit();

// Room for a picture of width x height at bytesPerPixel, within that limit.
bool fitsInMemory(qint64 width, qint64 height, qint64 bytesPerPixel);

// A picture to decode into, 24-bit (QImage::Format_RGB888) or 32-bit
// (QImage::Format_RGB32); a large one gets a mapping of its own with huge pages.
// Null when there is no memory for it.
QImage allocatePicture(int width, int height, QImage::Format format = QImage::Format_RGB888);

// Makes a shown window's pixel buffer now and maps all its memory in one call. Its first
// paint would otherwise take the pages one fault at a time: a full-screen buffer is some
// 2,000 faults, several times the cost of mapping them at once. Does nothing where the
// buffer is not plain memory, on Wayland (whose buffer is made only at the first paint)
// or where the kernel cannot (before Linux 5.14).
void prefaultWindowBuffer(QWidget &window);

// The seam for the memory a picture may take. The default asks the system
// (/proc/meminfo, the control group) with plain reads, since a decode may run before
// Qt has started; tests swap in a fixed limit (PictureMemoryLimitOverride). Read from
// decoding threads: swap it only while no decode runs.
class PictureMemoryService
{
public:
    virtual ~PictureMemoryService() = default;
    virtual qint64 limit() const = 0;
};

template <>
PictureMemoryService *&Service<PictureMemoryService>::current();

} // namespace platform
