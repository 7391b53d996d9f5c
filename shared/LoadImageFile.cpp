#include "shared/LoadImageFile.h"

#include "platform/MessageBox.h"
#include "platform/Paths.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <csetjmp>
#include <cstdio>
#include <memory>

#include <sys/mman.h>

#include <jerror.h>
#include <jpeglib.h>

namespace suite {

namespace {

bool pixelCountAllowed(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width * height <= MaxImagePixels;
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

struct JpegContext
{
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    jpeg_source_mgr src{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    std::FILE *file = nullptr;
    JOCTET buffer[InputBufferSize];
    bool damaged = false;
};

JpegContext *contextOf(j_common_ptr cinfo)
{
    return static_cast<JpegContext *>(cinfo->client_data);
}

[[noreturn]] void jpegErrorExit(j_common_ptr cinfo)
{
    std::longjmp(contextOf(cinfo)->jump, 1);
}

void jpegEmitMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return; // trace messages
    // Warnings about the entropy-coded data mean the picture is damaged; the
    // decoder would go on and paint grey or garbage, so the load fails instead.
    switch (cinfo->err->msg_code) {
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_JPEG_EOF:
        contextOf(cinfo)->damaged = true;
        jpegErrorExit(cinfo);
    default:
        break; // harmless oddities such as extraneous bytes before a marker
    }
}

void jpegProgress(j_common_ptr cinfo)
{
    auto *d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > MaxScans)
        jpegErrorExit(cinfo);
}

void sourceInit(j_decompress_ptr) {}
void sourceTerm(j_decompress_ptr) {}

// Running out of data before the last row is an error here: the stock source
// would pad with a fake end marker and hand back a grey picture.
boolean sourceFill(j_decompress_ptr cinfo)
{
    JpegContext *ctx = contextOf(reinterpret_cast<j_common_ptr>(cinfo));
    const size_t n = std::fread(ctx->buffer, 1, InputBufferSize, ctx->file);
    if (n == 0) {
        ctx->damaged = true;
        jpegErrorExit(reinterpret_cast<j_common_ptr>(cinfo));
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
// row by row later) at full size and best quality.
bool jpegStart(JpegContext &ctx)
{
    if (setjmp(ctx.jump))
        return false;
    jpeg_read_header(&ctx.cinfo, TRUE);
    if (!pixelCountAllowed(ctx.cinfo.image_width, ctx.cinfo.image_height))
        return false;
    const J_COLOR_SPACE in = ctx.cinfo.jpeg_color_space;
    ctx.cinfo.out_color_space = (in == JCS_CMYK || in == JCS_YCCK) ? JCS_CMYK : JCS_RGB;
    ctx.cinfo.scale_num = 1;
    ctx.cinfo.scale_denom = 1;
    ctx.cinfo.dct_method = JDCT_ISLOW;
    ctx.cinfo.do_fancy_upsampling = TRUE;
    ctx.cinfo.do_block_smoothing = TRUE;
    ctx.cinfo.quantize_colors = FALSE;
    jpeg_start_decompress(&ctx.cinfo);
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

bool loadJpeg(const QString &path, QImage &out)
{
    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return false;
    auto ctx = std::make_unique<JpegContext>();
    ctx->file = file;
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

// An uncompressed bitmap must hold all the rows its header promises. Checking
// that first keeps a forged header from making the reader reserve a huge image
// for a file of a few bytes. Compressed ones are left to the reader's own checks.
bool bmpPlausible(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(54);
    if (head.size() < 26 || !head.startsWith("BM"))
        return false;
    const auto *p = reinterpret_cast<const uchar *>(head.constData());
    const quint32 dataOffset = qFromLittleEndian<quint32>(p + 10);
    const quint32 infoSize = qFromLittleEndian<quint32>(p + 14);
    qint64 width = 0, height = 0, bpp = 0, compression = 0;
    if (infoSize == 12) { // OS/2 core header
        width = qFromLittleEndian<quint16>(p + 18);
        height = qFromLittleEndian<quint16>(p + 20);
        bpp = qFromLittleEndian<quint16>(p + 24);
    } else {
        if (head.size() < 34)
            return false;
        width = qFromLittleEndian<qint32>(p + 18);
        height = qFromLittleEndian<qint32>(p + 22);
        bpp = qFromLittleEndian<quint16>(p + 28);
        compression = qFromLittleEndian<quint32>(p + 30);
    }
    if (height < 0)
        height = -height; // top-down rows
    if (!pixelCountAllowed(width, height))
        return false;
    const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
    if (uncompressed && bpp > 0 && bpp <= 32) {
        const qint64 stride = ((width * bpp + 31) / 32) * 4;
        if (qint64(dataOffset) + stride * height > f.size())
            return false;
    }
    return true;
}

bool loadBmp(const QString &path, QImage &out)
{
    if (!bmpPlausible(path))
        return false;
    QImageReader reader(path, "bmp");
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid() || !pixelCountAllowed(size.width(), size.height()))
        return false;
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

QString imageExtension(const QString &fileName)
{
    const qsizetype folderEnd = std::max({fileName.lastIndexOf(u'\\'), fileName.lastIndexOf(u'/'),
                                          fileName.lastIndexOf(u':')});
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0 || dot < folderEnd)
        return QString();
    return fileName.mid(dot).toUpper();
}

bool LoadImageFile(const QString &fileName, QImage &bitmap)
{
    const QString ext = imageExtension(fileName);
    const bool bmp = ext == QLatin1String(".BMP");
    const bool jpeg = ext == QLatin1String(".JPG") || ext == QLatin1String(".JPEG")
        || ext == QLatin1String(".JPE");
    if (!bmp && !jpeg) {
        platform::messageBox(QStringLiteral("Image type not supported (%1)").arg(fileName),
                             QStringLiteral("Error"), platform::MsgIcon::Error);
        return false;
    }
    const QString path = platform::toFsPath(fileName);
    const bool ok = bmp ? loadBmp(path, bitmap) : loadJpeg(path, bitmap);
    if (!ok)
        platform::messageBox(QStringLiteral("Error loading %1").arg(fileName),
                             QStringLiteral("Error"), platform::MsgIcon::Error);
    return ok;
}

} // namespace suite
