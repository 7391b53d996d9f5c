#pragma once
#include "platform/PictureMemory.h"
#include "shared/JpegDecoder.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>

namespace suite {

using platform::pictureMemoryLimit;

// A decoded picture, or why there is none: the text the user is shown.
struct ImageResult
{
    QImage picture; // 24-bit (QImage::Format_RGB888) unless asked otherwise; null when there is none
    QString error;  // empty when the picture loaded, or when loading was stopped
};

enum class ImageType { None, Bmp, Jpeg };
// The type a file name stands for: ".BMP", or ".JPG", ".JPEG" or ".JPE" (any case).
ImageType imageTypeOf(const QString &fileName);

// Decodes a ".BMP", ".JPG", ".JPEG" or ".JPE" file (extension in any case). Shows
// nothing, so it may run on any thread; the caller shows the error on the
// application's thread (showImageError). Only where decodesWithoutQt() says so may it
// run before the application object exists.
//
// target is the size the picture will be drawn at. When it is given, a JPEG is
// decoded at the smallest of 1/8, 1/4 and 1/2 of its size that still covers target
// in both directions, which is far quicker and smaller for a photo shown on a
// screen; without it every picture is decoded whole.
ImageResult decodeImageFile(const QString &fileName, QSize target = QSize());
// The same for a picture a window paints at once, such as a background: a JPEG is
// decoded to 32 bits (QImage::Format_RGB32), which the window draws without
// converting it first.
ImageResult decodeScreenPicture(const QString &fileName, QSize target = QSize());

// True when decoding the file makes no Qt object, so that it may run on a thread before
// the application object exists: a JPEG (libjpeg on plain reads) or a name no decoder
// takes. A BMP goes through Qt's own reader, which needs the application.
bool decodesWithoutQt(const QString &fileName);

// Shows the result's error, if any, in the error box; on the application's thread.
// Moves its picture into bitmap when there is one and returns whether there was.
bool showImageError(ImageResult result, QImage &bitmap);

// Loads the file into bitmap as decodeImageFile does. On any failure it shows its own
// error box, leaves bitmap unchanged and returns false. On the application's thread.
bool LoadImageFile(const QString &fileName, QImage &bitmap, QSize target = QSize());

// While alive on a thread, decodes on that thread fail without an error once *stop
// is true, a JPEG being decoded stopping at its next row (a viewer closing mid-decode).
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

} // namespace suite
