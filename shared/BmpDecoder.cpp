#include "shared/BmpDecoder.h"

#include "platform/PictureMemory.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <climits>

namespace suite {

namespace {

constexpr qint64 kMiB = 1024 * 1024;
constexpr qint64 kMaxPixelsPerByteRle = 1024;

enum BmpCompression : quint32 { BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitfields = 3, BiAlphaBitfields = 6 };

struct BmpHeader
{
    qint64 dataOffset = 0;
    quint32 infoSize = 0;
    qint64 width = 0;
    qint64 height = 0; // always positive; topDown tells the row order
    bool topDown = false;
    int bpp = 0;
    quint32 compression = BiRgb;
    quint32 masks[3] = {}; // red, green, blue
};

bool readBmpHeader(const QByteArray &head, BmpHeader &h)
{
    if (head.size() < 26 || !head.startsWith("BM"))
        return false;
    const auto *p = reinterpret_cast<const uchar *>(head.constData());
    h.dataOffset = qFromLittleEndian<quint32>(p + 10);
    h.infoSize = qFromLittleEndian<quint32>(p + 14);
    if (h.infoSize == 12) { // OS/2 core header
        h.width = qFromLittleEndian<quint16>(p + 18);
        h.height = qFromLittleEndian<quint16>(p + 20);
        h.bpp = qFromLittleEndian<quint16>(p + 24);
        return true;
    }
    if (h.infoSize < 40 || head.size() < 54)
        return false;
    h.width = qFromLittleEndian<qint32>(p + 18);
    h.height = qFromLittleEndian<qint32>(p + 22);
    h.bpp = qFromLittleEndian<quint16>(p + 28);
    h.compression = qFromLittleEndian<quint32>(p + 30);
    if (h.height < 0) {
        h.height = -h.height;
        h.topDown = true;
    }
    if (h.compression == BiBitfields || h.compression == BiAlphaBitfields) {
        // After a plain info header, or inside a larger one: the same place.
        if (head.size() < 66)
            return false;
        for (int i = 0; i < 3; ++i)
            h.masks[i] = qFromLittleEndian<quint32>(p + 54 + 4 * i);
    } else if (h.compression == BiRgb && h.bpp == 16) {
        h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
    } else if (h.compression == BiRgb && h.bpp == 32) {
        h.masks[0] = 0xFF0000, h.masks[1] = 0xFF00, h.masks[2] = 0xFF;
    }
    return true;
}

// 16- and 32-bit pixels whose channels are given by masks: read here, since the
// stock reader neither stretches a 5-bit channel to full white nor handles
// channels wider than 8 bits.
bool ownBmpDecoder(const BmpHeader &h)
{
    return h.infoSize >= 40 && (h.bpp == 16 || h.bpp == 32)
        && (h.compression == BiRgb || h.compression == BiBitfields || h.compression == BiAlphaBitfields);
}

// One channel of a masked pixel, as 8 bits: narrower channels repeat their bits
// downward (31 of 5 bits is 255), wider ones keep their top 8 bits.
struct Channel
{
    int shift = 0;
    int bits = 0;
    quint32 mask = 0;

    explicit Channel(quint32 m) : mask(m)
    {
        if (m == 0)
            return;
        shift = std::countr_zero(m);
        bits = int(std::bit_width(m >> shift));
    }

    uchar operator()(quint32 pixel) const
    {
        const quint32 v = (pixel & mask) >> shift;
        if (bits >= 8)
            return uchar(v >> (bits - 8));
        if (bits == 0)
            return 0;
        quint32 r = 0;
        int filled = 0;
        while (filled < 8) {
            r = (r << bits) | v;
            filled += bits;
        }
        return uchar(r >> (filled - 8));
    }
};

bool decodeMaskedBmp(QFile &f, const BmpHeader &h, QImage &out)
{
    const qint64 stride = ((h.width * h.bpp + 31) / 32) * 4;
    const uchar *data = f.map(h.dataOffset, stride * h.height);
    if (!data)
        return false;
    QImage image = platform::allocatePicture(int(h.width), int(h.height));
    if (image.isNull())
        return false;
    const Channel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]);
    for (qint64 y = 0; y < h.height; ++y) {
        const uchar *src = data + stride * (h.topDown ? y : h.height - 1 - y);
        uchar *dst = image.scanLine(int(y));
        for (qint64 x = 0; x < h.width; ++x, dst += 3) {
            const quint32 px = h.bpp == 16 ? qFromLittleEndian<quint16>(src + 2 * x)
                                           : qFromLittleEndian<quint32>(src + 4 * x);
            dst[0] = red(px);
            dst[1] = green(px);
            dst[2] = blue(px);
        }
    }
    out = std::move(image);
    return true;
}

} // namespace

bool decodeBmp(const QString &path, QImage &out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    BmpHeader h;
    if (!readBmpHeader(f.read(70), h))
        return false;
    // Rows run from the bottom up in a compressed file; top-down is forbidden there.
    const bool rle = h.compression == BiRle8 || h.compression == BiRle4;
    if (rle && h.topDown)
        return false;
    // Room for the reader's own 32-bit picture beside the 24-bit result.
    if (!platform::fitsInMemory(h.width, h.height, 7))
        return false;
    // Run-length data spends at least two bytes on a row's end and on every run
    // of up to 255 pixels; a header claiming far more than that is refused at once.
    if (rle && h.width * h.height > f.size() * kMaxPixelsPerByteRle)
        return false;
    // An uncompressed bitmap must hold all the rows its header promises. Checking
    // that first keeps a forged header from making the reader reserve a huge image
    // for a file of a few bytes. Compressed ones are left to the reader's own checks.
    const bool uncompressed = h.compression == BiRgb || h.compression == BiBitfields
        || h.compression == BiAlphaBitfields;
    if (uncompressed && h.bpp > 0 && h.bpp <= 32) {
        const qint64 stride = ((h.width * h.bpp + 31) / 32) * 4;
        if (h.dataOffset + stride * h.height > f.size())
            return false;
    }
    if (ownBmpDecoder(h))
        return decodeMaskedBmp(f, h, out);
    f.close();

    QImageReader reader(path, "bmp");
    reader.setDecideFormatFromContent(false);
    // Only the BMP reader: asking every image plugin whether it knows the file would
    // load them all first.
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(false);
    reader.setAllocationLimit(int(std::min<qint64>(platform::pictureMemoryLimit() / kMiB + 1, INT_MAX)));
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return false;
    image = image.convertToFormat(QImage::Format_RGB888);
    if (image.isNull())
        return false;
    out = std::move(image);
    return true;
}


} // namespace suite
