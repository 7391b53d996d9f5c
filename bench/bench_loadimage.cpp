// Times the picture loader on one JPEG against a plain libjpeg-turbo decode of the
// same file in the same process, and reports the loader's peak memory per pixel.
//
//   bench_loadimage FILE [ROUNDS]          both decoders, ROUNDS each (default 5)
//   bench_loadimage --memory FILE          one load; growth of the peak RSS per pixel
//   bench_loadimage --load FILE            one load and nothing else (for timing processes)
//
// run_loadimage.sh adds djpeg (the library's own command-line decoder) to the run.

#include "platform/MessageBox.h"
#include "shared/LoadImageFile.h"
#include "tests/support/MessageRecorder.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace {

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Peak resident set size so far, in bytes (VmHWM).
long long peakRss()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// The reference: libjpeg-turbo's stock decoder with the same settings, into one
// buffer of rows; errors end the process, which is fine for a known good file.
bool plainDecode(const char *path, std::vector<unsigned char> &pixels)
{
    std::FILE *f = std::fopen(path, "rb");
    if (!f)
        return false;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.do_fancy_upsampling = TRUE;
    jpeg_start_decompress(&cinfo);
    const size_t stride = size_t(cinfo.output_width) * 3;
    pixels.resize(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    platform::MessageRecorder boxes; // a failure must not wait for a click

    if (argc >= 3 && std::strcmp(argv[1], "--load") == 0) {
        QImage image;
        return suite::LoadImageFile(QString::fromLocal8Bit(argv[2]), image) ? 0 : 1;
    }
    if (argc >= 3 && std::strcmp(argv[1], "--memory") == 0) {
        const long long before = peakRss();
        QImage image;
        if (!suite::LoadImageFile(QString::fromLocal8Bit(argv[2]), image)) {
            std::fprintf(stderr, "cannot load %s\n", argv[2]);
            return 1;
        }
        const long long after = peakRss();
        const double pixels = double(image.width()) * image.height();
        std::printf("pixels %.0f  peak growth %.1f MB  %.2f bytes per pixel\n", pixels,
                    (after - before) / 1048576.0, (after - before) / pixels);
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [ROUNDS] | --memory FILE | --load FILE\n", argv[0]);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    std::vector<double> loader, plain;
    for (int i = 0; i < rounds; ++i) {
        // Alternate the two so that both see the same cache and clock conditions.
        auto t = std::chrono::steady_clock::now();
        std::vector<unsigned char> pixels;
        if (!plainDecode(argv[1], pixels))
            return 1;
        plain.push_back(seconds(t));
        pixels = {};

        t = std::chrono::steady_clock::now();
        QImage image;
        if (!suite::LoadImageFile(file, image)) {
            std::fprintf(stderr, "cannot load %s\n", argv[1]);
            return 1;
        }
        loader.push_back(seconds(t));
    }
    std::sort(loader.begin(), loader.end());
    std::sort(plain.begin(), plain.end());
    const double l = loader[loader.size() / 2];
    const double p = plain[plain.size() / 2];
    std::printf("median of %d: LoadImageFile %.3f s, plain libjpeg decode %.3f s, ratio %.3f\n",
                rounds, l, p, l / p);
    return 0;
}
