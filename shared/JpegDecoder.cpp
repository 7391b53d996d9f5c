#include "shared/JpegDecoder.h"

#include "platform/PictureMemory.h"

#include <QFile>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <memory>

#include <sys/stat.h>

#include <jerror.h>
#include <jpeglib.h>

namespace suite {

namespace {

// libjpeg reports fatal errors through error_exit, which by default ends the
// process; ours jumps back to the decoding step instead. Only the two small
// functions that call setjmp hold locals across the jump, and those are plain
// values, so no destructor is ever skipped.

constexpr size_t kInputBufferSize = 64 * 1024;
constexpr int kMaxScans = 1000; // a progressive file with more is a decoding bomb

// The most pixels a byte of a file can stand for. Huffman coding spends at least
// one bit on every 8 x 8 block of the finest component (512 pixels a byte); the
// rare arithmetic coding shrinks a flat picture to a few hundred bytes. A header
// claiming far more than either is no picture worth decoding.
constexpr qint64 kMaxPixelsPerByteHuffman = 1024;
constexpr qint64 kMaxPixelsPerByteArithmetic = 1'000'000;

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
    const std::atomic<bool> *stop = nullptr;
    JOCTET buffer[kInputBufferSize];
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
    const std::atomic<bool> *stop = contextOf(cinfo)->stop;
    if (d->input_scan_number > kMaxScans || (stop && stop->load()))
        jpegErrorExit(cinfo);
}

void sourceInit(j_decompress_ptr) {}
void sourceTerm(j_decompress_ptr) {}

// At the end of the file the data is closed with an end marker, as libjpeg's own
// source does: rows the file does not reach come out grey.
boolean sourceFill(j_decompress_ptr cinfo)
{
    JpegContext *ctx = contextOf(reinterpret_cast<j_common_ptr>(cinfo));
    size_t n = std::fread(ctx->buffer, 1, kInputBufferSize, ctx->file);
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
bool jpegStart(JpegContext &ctx, bool rgb32)
{
    if (setjmp(ctx.jump))
        return false;
    j_decompress_ptr c = &ctx.cinfo;
    jpeg_read_header(c, TRUE);
    const qint64 pixels = qint64(c->image_width) * c->image_height;
    const qint64 perByte = c->arith_code ? kMaxPixelsPerByteArithmetic : kMaxPixelsPerByteHuffman;
    if (pixels <= 0 || pixels > ctx.fileSize * perByte)
        return false;
    const J_COLOR_SPACE in = c->jpeg_color_space;
    // RGB32 is B, G, R, X in memory on this (little-endian) machine.
    c->out_color_space = (in == JCS_CMYK || in == JCS_YCCK) ? JCS_CMYK : rgb32 ? JCS_EXT_BGRX : JCS_RGB;
    c->scale_num = 1;
    c->scale_denom = unsigned(jpegReduction(QSize(int(c->image_width), int(c->image_height)), ctx.target));
    c->dct_method = JDCT_ISLOW;
    c->do_fancy_upsampling = TRUE;
    c->do_block_smoothing = TRUE;
    c->quantize_colors = FALSE;
    jpeg_calc_output_dimensions(c);
    // The picture and whatever libjpeg holds besides (all coefficients of a
    // progressive file) must fit in what the system has.
    const qint64 limit = platform::pictureMemoryLimit();
    const qint64 pictureBytes = qint64(c->output_width) * c->output_height * (rgb32 ? 4 : 3);
    if (pictureBytes > limit)
        return false;
    c->mem->max_memory_to_use = long(std::min<qint64>(limit - pictureBytes, LONG_MAX));
    jpeg_start_decompress(c);
    return true;
}

// Adobe writes CMYK inverted; that is what nearly every CMYK JPEG is.
void cmykRowToRgb(const JSAMPLE *cmyk, uchar *row, JDIMENSION width, bool rgb32)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4) {
        const unsigned k = cmyk[3];
        const uchar r = uchar((cmyk[0] * k + 127) / 255);
        const uchar g = uchar((cmyk[1] * k + 127) / 255);
        const uchar b = uchar((cmyk[2] * k + 127) / 255);
        if (rgb32) {
            reinterpret_cast<QRgb *>(row)[x] = qRgb(r, g, b);
        } else {
            row[0] = r;
            row[1] = g;
            row[2] = b;
            row += 3;
        }
    }
}

// Decodes every row straight into the picture's own rows.
bool jpegRows(JpegContext &ctx, uchar *bits, qsizetype bytesPerLine, JSAMPLE *cmykRow, bool rgb32)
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
            cmykRowToRgb(cmykRow, row, c->output_width, rgb32);
        } else {
            JSAMPROW target = row;
            if (jpeg_read_scanlines(c, &target, 1) != 1)
                return false;
        }
    }
    return true;
}

} // namespace

bool decodeJpeg(const QString &path, QImage &out, QSize target, const std::atomic<bool> *stop,
                QImage::Format format)
{
    const bool rgb32 = format == QImage::Format_RGB32;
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
    ctx->stop = stop;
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

        if (jpegStart(*ctx, rgb32)) {
            const int w = int(ctx->cinfo.output_width);
            const int h = int(ctx->cinfo.output_height);
            QImage image = platform::allocatePicture(w, h, rgb32 ? QImage::Format_RGB32 : QImage::Format_RGB888);
            std::unique_ptr<JSAMPLE[]> cmyk;
            if (ctx->cinfo.out_color_space == JCS_CMYK)
                cmyk.reset(new (std::nothrow) JSAMPLE[size_t(w) * 4]);
            const bool buffers = !image.isNull()
                && (ctx->cinfo.out_color_space != JCS_CMYK || cmyk)
                && (ctx->cinfo.out_color_space == JCS_CMYK || ctx->cinfo.output_components == (rgb32 ? 4 : 3));
            if (buffers && jpegRows(*ctx, image.bits(), image.bytesPerLine(), cmyk.get(), rgb32)) {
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

} // namespace suite
