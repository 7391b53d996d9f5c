/*
 * Turns the name of a BMP or JPEG file into a picture or an error text. Both public decoders run
 * the same decode() and differ only in the pixel format asked of the JPEG decoder; showImageError
 * then reports the error and hands the picture over. ImageLoadStop sets a per-thread stop pointer,
 * which decode() reads before starting, passes to decodeJpeg and reads again after a failure.
 */
#include "shared/LoadImageFile.h"

#include "platform/MessageBox.h"
#include "platform/PathResolver.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"
#include "shared/BmpDecoder.h"
#include "shared/JpegDecoder.h"

namespace suite {

namespace {

// One per thread, so a stop set for one thread's decodes leaves the others running. Null means
// nothing can stop them.
thread_local const std::atomic<bool> *t_stop = nullptr;

bool stopRequested()
{
    return t_stop && t_stop->load();
}

} // namespace

// Keeps the pointer it replaces so that stops can nest. They must end in reverse order, on the
// thread that made them.
ImageLoadStop::ImageLoadStop(const std::atomic<bool> *stop) : m_previous(t_stop)
{
    t_stop = stop;
}

ImageLoadStop::~ImageLoadStop()
{
    t_stop = m_previous;
}

ImageType imageTypeOf(const QString &fileName)
{
    const QString ext = platform::upperExtension(fileName);
    if (ext == QLatin1String(".BMP"))
        return ImageType::Bmp;
    if (ext == QLatin1String(".JPG") || ext == QLatin1String(".JPEG") || ext == QLatin1String(".JPE"))
        return ImageType::Jpeg;
    return ImageType::None;
}

namespace {
ImageResult decode(const QString &fileName, QSize target, QImage::Format jpegFormat)
{
    ImageResult result;
    if (stopRequested())
        return result;
    const ImageType type = imageTypeOf(fileName);
    if (type == ImageType::None) {
        result.error = QStringLiteral("Image type not supported (%1)").arg(fileName);
        return result;
    }
    const QString path = platform::diskPath(fileName);
    // A pipe or device would keep the decoder waiting for bytes that never come.
    if (platform::fileProblem(path) == platform::FileProblem::NotRegular) {
        result.error = QStringLiteral("Error loading %1\r%2").arg(fileName, platform::fileProblemText(platform::FileProblem::NotRegular));
        return result;
    }
    const bool ok = type == ImageType::Bmp ? decodeBmp(path, result.picture)
                                           : decodeJpeg(path, result.picture, target, t_stop, jpegFormat);
    if (!ok) {
        // showImageError tells failure by a null picture, so nothing partial may remain.
        result.picture = QImage();
        // A stopped decode fails too, but must not raise an error box.
        if (!stopRequested())
            result.error = QStringLiteral("Error loading %1").arg(fileName);
    }
    return result;
}
} // namespace

ImageResult decodeImageFile(const QString &fileName, QSize target)
{
    return decode(fileName, target, QImage::Format_RGB888);
}

bool decodesWithoutQt(const QString &fileName)
{
    // An unsupported name counts as well: decode() returns before any decoder is called.
    return imageTypeOf(fileName) != ImageType::Bmp;
}

ImageResult decodeScreenPicture(const QString &fileName, QSize target)
{
    return decode(fileName, target, QImage::Format_RGB32);
}

bool showImageError(ImageResult result, QImage &bitmap)
{
    if (!result.error.isEmpty())
        platform::messageBox(result.error, QStringLiteral("Error"), platform::MsgIcon::Error);
    if (result.picture.isNull())
        return false;
    bitmap = std::move(result.picture);
    return true;
}

bool LoadImageFile(const QString &fileName, QImage &bitmap, QSize target)
{
    return showImageError(decodeImageFile(fileName, target), bitmap);
}

} // namespace suite
