#include "shared/LoadImageFile.h"

#include "platform/MessageBox.h"
#include "platform/PathResolver.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <sys/mman.h>
#include <sys/stat.h>

#include <jerror.h>
#include <jpeglib.h>

namespace suite {

namespace {

// ---- memory -------------------------------------------------------------------

constexpr qint64 MiB = 1024 * 1024;

std::atomic<qint64> g_limitOverride{0};
thread_local const std::atomic<bool> *t_stop = nullptr;

bool stopRequested()
{
    return t_stop && t_stop->load();
}

// A "Key:   123 kB" line of /proc/meminfo, in bytes; -1 when missing.
qint64 memInfoBytes(const char *key)
{
    std::FILE *f = std::fopen("/proc/meminfo", "re");
    if (!f)
        return -1;
    char line[256];
    qint64 result = -1;
    const size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, key, keyLength) == 0 && line[keyLength] == ':') {
            result = std::strtoll(line + keyLength + 1, nullptr, 10) * 1024;
            break;
        }
    }
    std::fclose(f);
    return result;
}

qint64 readNumber(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const qint64 v = f.readAll().trimmed().toLongLong(&ok);
    return ok ? v : -1;
}

// What this process's control group still lets it take; -1 when it sets no limit.
qint64 cgroupHeadroom()
{
    QFile f(QStringLiteral("/proc/self/cgroup"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (!line.startsWith("0::"))
            continue;
        const QString dir = QStringLiteral("/sys/fs/cgroup") + QString::fromUtf8(line.mid(3));
        const qint64 max = readNumber(dir + QStringLiteral("/memory.max")); // "max": no number
        const qint64 current = readNumber(dir + QStringLiteral("/memory.current"));
        if (max < 0 || current < 0)
            return -1;
        return std::max<qint64>(0, max - current);
    }
    return -1;
}

// Room for a picture of width x height at bytesPerPixel, within the limit.
bool fitsInMemory(qint64 width, qint64 height, qint64 bytesPerPixel)
{
    if (width <= 0 || height <= 0 || width > 65535 * 16 || height > 65535 * 16)
        return false;
    return width * height * bytesPerPixel <= pictureMemoryLimit();
}

// Reports from any thread: a box belongs to the application's thread, so a loader
// running elsewhere waits there until it is answered.
void showLoadError(const QString &text)
{
    QCoreApplication *app = QCoreApplication::instance();
    const auto show = [&text] {
        platform::messageBox(text, QStringLiteral("Error"), platform::MsgIcon::Error);
    };
    if (app && QThread::currentThread() != app->thread())
        QMetaObject::invokeMethod(app, show, Qt::BlockingQueuedConnection);
    else
        show();
}

// A picture buffer of its own mapping, asking for huge pages: a large picture is
// then faulted in a few hundred steps instead of tens of thousands, which is most
// of the cost of filling it on many machines. Small pictures use QImage's own.
QImage allocatePicture(int width, int height)
{
    constexpr qsizetype HugeThreshold = 4 * 1024 * 1024;
    const qsizetype bytesPerLine = (qsizetype(width) * 3 + 3) & ~qsizetype(3);
    const qsizetype bytes = bytesPerLine * height;
    if (bytes < HugeThreshold)
        return QImage(width, height, QImage::Format_RGB888);
    void *p = mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return QImage();
    madvise(p, size_t(bytes), MADV_HUGEPAGE);
    struct Mapping
    {
        void *address;
        size_t length;
    };
    auto *mapping = new Mapping{p, size_t(bytes)};
    return QImage(
        static_cast<uchar *>(p), width, height, bytesPerLine, QImage::Format_RGB888,
        [](void *info) {
            auto *m = static_cast<Mapping *>(info);
            munmap(m->address, m->length);
            delete m;
        },
        mapping);
}

// ---- JPEG -------------------------------------------------------------------
//
// libjpeg reports fatal errors through error_exit, which by default ends the
// process; ours jumps back to the decoding step instead. Only the two small
// functions that call setjmp hold locals across the jump, and those are plain
// values, so no destructor is ever skipped.

constexpr size_t InputBufferSize = 64 * 1024;
constexpr int MaxScans = 1000; // a progressive file with more is a decoding bomb

// The most pixels a byte of a file can stand for. Huffman coding spends at least
// one bit on every 8 x 8 block of the finest component (512 pixels a byte); the
// rare arithmetic coding shrinks a flat picture to a few hundred bytes. A header
// claiming far more than either is no picture worth decoding.
constexpr qint64 MaxPixelsPerByteHuffman = 1024;
constexpr qint64 MaxPixelsPerByteArithmetic = 1'000'000;

struct JpegContext
{
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    jpeg_source_mgr src{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    std::FILE *file = nullptr;
    qint64 fileSize = 0;
    QSize target;
    JOCTET buffer[InputBufferSize];
};

JpegContext *contextOf(j_common_ptr cinfo)
{
    return static_cast<JpegContext *>(cinfo->client_data);
}

[[noreturn]] void jpegErrorExit(j_common_ptr cinfo)
{
    std::longjmp(contextOf(cinfo)->jump, 1);
}

// Warnings tell of damage the decoder works around (a cut file, a missing end
// marker, corrupt data): the picture is shown with what could be decoded, as
// every common viewer shows it. Only errors fail a load.
void jpegEmitMessage(j_common_ptr, int) {}

void jpegProgress(j_common_ptr cinfo)
{
    auto *d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > MaxScans || stopRequested())
        jpegErrorExit(cinfo);
}

void sourceInit(j_decompress_ptr) {}
void sourceTerm(j_decompress_ptr) {}

// At the end of the file the data is closed with an end marker, as libjpeg's own
// source does: rows the file does not reach come out grey.
boolean sourceFill(j_decompress_ptr cinfo)
{
    JpegContext *ctx = contextOf(reinterpret_cast<j_common_ptr>(cinfo));
    size_t n = std::fread(ctx->buffer, 1, InputBufferSize, ctx->file);
    if (n == 0) {
        WARNMS(cinfo, JWRN_JPEG_EOF);
        ctx->buffer[0] = JOCTET(0xFF);
        ctx->buffer[1] = JOCTET(JPEG_EOI);
        n = 2;
    }
    ctx->src.next_input_byte = ctx->buffer;
    ctx->src.bytes_in_buffer = n;
    return TRUE;
}

void sourceSkip(j_decompress_ptr cinfo, long count)
{
    JpegContext *ctx = contextOf(reinterpret_cast<j_common_ptr>(cinfo));
    if (count <= 0)
        return;
    size_t left = size_t(count);
    while (left > ctx->src.bytes_in_buffer) {
        left -= ctx->src.bytes_in_buffer;
        ctx->src.bytes_in_buffer = 0;
        sourceFill(cinfo);
    }
    ctx->src.next_input_byte += left;
    ctx->src.bytes_in_buffer -= left;
}

// jpeg_create_decompress itself can fail (out of memory) and then calls error_exit.
bool jpegCreate(JpegContext &ctx)
{
    if (setjmp(ctx.jump))
        return false;
    jpeg_create_decompress(&ctx.cinfo);
    return true;
}

// Reads the header and starts decompression to 8-bit RGB (or CMYK, converted
// row by row later) at best quality, reduced for the target when one is given.
bool jpegStart(JpegContext &ctx)
{
    if (setjmp(ctx.jump))
        return false;
    j_decompress_ptr c = &ctx.cinfo;
    jpeg_read_header(c, TRUE);
    const qint64 pixels = qint64(c->image_width) * c->image_height;
    const qint64 perByte = c->arith_code ? MaxPixelsPerByteArithmetic : MaxPixelsPerByteHuffman;
    if (pixels <= 0 || pixels > ctx.fileSize * perByte)
        return false;
    const J_COLOR_SPACE in = c->jpeg_color_space;
    c->out_color_space = (in == JCS_CMYK || in == JCS_YCCK) ? JCS_CMYK : JCS_RGB;
    c->scale_num = 1;
    c->scale_denom = unsigned(jpegReduction(QSize(int(c->image_width), int(c->image_height)), ctx.target));
    c->dct_method = JDCT_ISLOW;
    c->do_fancy_upsampling = TRUE;
    c->do_block_smoothing = TRUE;
    c->quantize_colors = FALSE;
    jpeg_calc_output_dimensions(c);
    // The picture and whatever libjpeg holds besides (all coefficients of a
    // progressive file) must fit in what the system has.
    const qint64 limit = pictureMemoryLimit();
    const qint64 pictureBytes = qint64(c->output_width) * c->output_height * 3;
    if (pictureBytes > limit)
        return false;
    c->mem->max_memory_to_use = long(std::min<qint64>(limit - pictureBytes, LONG_MAX));
    jpeg_start_decompress(c);
    return true;
}

// Adobe writes CMYK inverted; that is what nearly every CMYK JPEG is.
void cmykRowToRgb(const JSAMPLE *cmyk, uchar *rgb, JDIMENSION width)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        const unsigned k = cmyk[3];
        rgb[0] = uchar((cmyk[0] * k + 127) / 255);
        rgb[1] = uchar((cmyk[1] * k + 127) / 255);
        rgb[2] = uchar((cmyk[2] * k + 127) / 255);
    }
}

// Decodes every row straight into the picture's own rows.
bool jpegRows(JpegContext &ctx, uchar *bits, qsizetype bytesPerLine, JSAMPLE *cmykRow)
{
    if (setjmp(ctx.jump))
        return false;
    j_decompress_ptr c = &ctx.cinfo;
    while (c->output_scanline < c->output_height) {
        uchar *row = bits + qsizetype(c->output_scanline) * bytesPerLine;
        if (cmykRow) {
            JSAMPROW target = cmykRow;
            if (jpeg_read_scanlines(c, &target, 1) != 1)
                return false;
            cmykRowToRgb(cmykRow, row, c->output_width);
        } else {
            JSAMPROW target = row;
            if (jpeg_read_scanlines(c, &target, 1) != 1)
                return false;
        }
    }
    return true;
}

bool loadJpeg(const QString &path, QImage &out, QSize target)
{
    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "rbe");
    if (!file)
        return false;
    struct stat st;
    if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(file);
        return false;
    }
    auto ctx = std::make_unique<JpegContext>();
    ctx->file = file;
    ctx->fileSize = st.st_size;
    ctx->target = target;
    ctx->cinfo.err = jpeg_std_error(&ctx->err);
    ctx->err.error_exit = jpegErrorExit;
    ctx->err.emit_message = jpegEmitMessage;
    ctx->cinfo.client_data = ctx.get();

    bool ok = false;
    if (jpegCreate(*ctx)) {
        ctx->cinfo.client_data = ctx.get();
        ctx->src.init_source = sourceInit;
        ctx->src.fill_input_buffer = sourceFill;
        ctx->src.skip_input_data = sourceSkip;
        ctx->src.resync_to_restart = jpeg_resync_to_restart;
        ctx->src.term_source = sourceTerm;
        ctx->cinfo.src = &ctx->src;
        ctx->progress.progress_monitor = jpegProgress;
        ctx->cinfo.progress = &ctx->progress;

        if (jpegStart(*ctx)) {
            const int w = int(ctx->cinfo.output_width);
            const int h = int(ctx->cinfo.output_height);
            QImage image = allocatePicture(w, h);
            std::unique_ptr<JSAMPLE[]> cmyk;
            if (ctx->cinfo.out_color_space == JCS_CMYK)
                cmyk.reset(new (std::nothrow) JSAMPLE[size_t(w) * 4]);
            const bool buffers = !image.isNull()
                && (ctx->cinfo.out_color_space != JCS_CMYK || cmyk)
                && (ctx->cinfo.out_color_space == JCS_CMYK || ctx->cinfo.output_components == 3);
            if (buffers && jpegRows(*ctx, image.bits(), image.bytesPerLine(), cmyk.get())) {
                // Every row is in; what follows the image data does not matter.
                out = std::move(image);
                ok = true;
            }
        }
        jpeg_destroy_decompress(&ctx->cinfo);
    }
    std::fclose(file);
    return ok;
}

// ---- BMP --------------------------------------------------------------------

constexpr qint64 MaxPixelsPerByteRle = 1024;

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
    QImage image = allocatePicture(int(h.width), int(h.height));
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

bool loadBmp(const QString &path, QImage &out)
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
    if (!fitsInMemory(h.width, h.height, 7))
        return false;
    // Run-length data spends at least two bytes on a row's end and on every run
    // of up to 255 pixels; a header claiming far more than that is refused at once.
    if (rle && h.width * h.height > f.size() * MaxPixelsPerByteRle)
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
    reader.setAutoTransform(false);
    reader.setAllocationLimit(int(std::min<qint64>(pictureMemoryLimit() / MiB + 1, INT_MAX)));
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return false;
    image = image.convertToFormat(QImage::Format_RGB888);
    if (image.isNull())
        return false;
    out = std::move(image);
    return true;
}

} // namespace

int jpegReduction(QSize picture, QSize target)
{
    if (target.isEmpty() || picture.isEmpty())
        return 1;
    for (int d : {8, 4, 2}) {
        const qint64 w = (qint64(picture.width()) + d - 1) / d;
        const qint64 h = (qint64(picture.height()) + d - 1) / d;
        if (w >= target.width() && h >= target.height())
            return d;
    }
    return 1;
}

qint64 pictureMemoryLimit()
{
    if (const qint64 o = g_limitOverride.load())
        return o;
    qint64 available = memInfoBytes("MemAvailable");
    const qint64 group = cgroupHeadroom();
    if (group >= 0 && (available < 0 || group < available))
        available = group;
    if (available < 0)
        return 2048 * MiB; // no way to ask: a limit no photo reaches
    // The rest of the program and the system keep a quarter, at least 128 MiB.
    return std::max<qint64>(0, available - std::max<qint64>(available / 4, 128 * MiB));
}

ImageLoadStop::ImageLoadStop(const std::atomic<bool> *stop) : m_previous(t_stop)
{
    t_stop = stop;
}

ImageLoadStop::~ImageLoadStop()
{
    t_stop = m_previous;
}

PictureMemoryLimitOverride::PictureMemoryLimitOverride(qint64 bytes)
    : m_previous(g_limitOverride.exchange(bytes))
{
}

PictureMemoryLimitOverride::~PictureMemoryLimitOverride()
{
    g_limitOverride.store(m_previous);
}

bool LoadImageFile(const QString &fileName, QImage &bitmap, QSize target)
{
    if (stopRequested())
        return false;
    const QString ext = platform::upperExtension(fileName);
    const bool bmp = ext == QLatin1String(".BMP");
    const bool jpeg = ext == QLatin1String(".JPG") || ext == QLatin1String(".JPEG")
        || ext == QLatin1String(".JPE");
    if (!bmp && !jpeg) {
        showLoadError(QStringLiteral("Image type not supported (%1)").arg(fileName));
        return false;
    }
    const QString path = platform::diskPath(fileName);
    const bool ok = bmp ? loadBmp(path, bitmap) : loadJpeg(path, bitmap, target);
    if (!ok && !stopRequested())
        showLoadError(QStringLiteral("Error loading %1").arg(fileName));
    return ok;
}

} // namespace suite
