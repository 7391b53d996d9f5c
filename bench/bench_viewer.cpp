// Start-to-picture time and peak memory of the viewer against feh and against
// libjpeg-turbo's own decode (djpeg), all on the same file in the same run.
//
// Usage (under an X server with a black root, e.g. Xvfb -br at 1920x1080):
//   bench_viewer <picture.jpg> <path of Glimpo> [rounds] [large picture.jpg]
//   bench_viewer --make <out.jpg> <width> <height>   (a photo-like JPEG, made row by row)
//
// The first frame is seen from outside: the root window is read back until the
// middle of the screen stops being black, so neither program is told anything.

#include "shared/LoadImageFile.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <jpeglib.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Run
{
    double firstFrame = -1;  // seconds from start to the picture on screen; -1: never seen
    double exited = -1;      // seconds from start to exit
    double peakMiB = 0;
    int status = -1;
};

// The picture counts as shown when five points across the middle row are lit.
// Both programs show a 3:2 picture over at least x = 150..1770 on a 1920 x 1080 screen.
bool pictureShown(QScreen *screen, bool wantLit)
{
    const QRect g = screen->geometry();
    const int y = g.height() / 2;
    const int x0 = g.width() * 5 / 24, x1 = g.width() * 19 / 24;
    const QImage row = screen->grabWindow(0, x0, y, x1 - x0, 1).toImage();
    if (row.isNull())
        return false;
    int lit = 0;
    for (int k = 0; k < 5; ++k) {
        const QRgb c = row.pixel((row.width() - 1) * k / 4, 0);
        lit += qRed(c) + qGreen(c) + qBlue(c) > 90;
    }
    return wantLit ? lit == 5 : lit == 0;
}

bool waitForScreen(QScreen *screen, bool wantLit, double seconds)
{
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        if (pictureShown(screen, wantLit))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

double since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

pid_t spawn(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

// Reaps the child, giving up after the timeout (then it is killed).
void reap(pid_t pid, Clock::time_point t0, Run &run, double timeout)
{
    rusage ru{};
    int status = 0;
    const auto end = Clock::now() + std::chrono::duration<double>(timeout);
    for (;;) {
        const pid_t r = wait4(pid, &status, WNOHANG, &ru);
        if (r == pid)
            break;
        if (Clock::now() > end) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &ru);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    run.exited = since(t0);
    run.peakMiB = ru.ru_maxrss / 1024.0;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

Run runViewer(QScreen *screen, const std::vector<std::string> &args, bool closeWithEscape)
{
    Run run;
    waitForScreen(screen, false, 5);
    const auto t0 = Clock::now();
    const pid_t pid = spawn(args);
    if (pid < 0)
        return run;
    if (waitForScreen(screen, true, 20))
        run.firstFrame = since(t0);
    if (closeWithEscape) {
        // The viewer's own way out; it must end by itself with code 0.
        const pid_t key = spawn({"xdotool", "key", "Escape"});
        if (key > 0)
            waitpid(key, nullptr, 0);
    }
    reap(pid, t0, run, 10);
    return run;
}

Run runDecoder(const std::string &file, int reduction = 1)
{
    Run run;
    const auto t0 = Clock::now();
    const std::string scale = "1/" + std::to_string(reduction);
    const pid_t pid = spawn({"djpeg", "-dct", "int", "-scale", scale, "-outfile", "/dev/null", file});
    if (pid > 0)
        reap(pid, t0, run, 60);
    return run;
}

// Smooth shapes with a little noise, written a row at a time: a 200-megapixel
// picture without a 600 MB image in memory.
int makePicture(const char *path, int width, int height)
{
    std::FILE *out = std::fopen(path, "wb");
    if (!out)
        return 1;
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, out);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(size_t(width) * 3);
    unsigned noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int n = int((noise >> 16) & 15) - 8;
            const double fx = double(x) / width, fy = double(y) / height;
            row[size_t(x) * 3] = JSAMPLE(std::clamp(int(90 + 120 * fx + n), 40, 255));
            row[size_t(x) * 3 + 1] = JSAMPLE(std::clamp(int(80 + 100 * fy * (1 - fx) + 60 * fx * fy + n), 40, 255));
            row[size_t(x) * 3 + 2] = JSAMPLE(std::clamp(int(200 - 120 * fy + n), 40, 255));
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return std::fclose(out) == 0 ? 0 : 1;
}

QSize jpegSize(const std::string &file)
{
    std::FILE *in = std::fopen(file.c_str(), "rb");
    if (!in)
        return QSize();
    jpeg_decompress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_decompress(&c);
    jpeg_stdio_src(&c, in);
    jpeg_read_header(&c, TRUE);
    const QSize size(int(c.image_width), int(c.image_height));
    jpeg_destroy_decompress(&c);
    std::fclose(in);
    return size;
}

double median(std::vector<double> v)
{
    v.erase(std::remove(v.begin(), v.end(), -1.0), v.end());
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 5 && std::string(argv[1]) == "--make")
        return makePicture(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <picture.jpg> <Glimpo> [rounds] [large picture.jpg]\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "needs an X display\n");
        return 2;
    }
    const std::string file = argv[1];
    const std::string glimpo = argv[2];
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    const std::string large = argc > 4 ? argv[4] : std::string();
    // The reduction the viewer decodes at, stretched over this screen.
    const int reduction = suite::jpegReduction(jpegSize(file), screen->geometry().size());

    std::vector<double> gFirst, gMem, fFirst, fExit, fMem, dTime, dMem, rTime;
    std::printf("screen %dx%d, %s, %d rounds\n", screen->geometry().width(), screen->geometry().height(),
                file.c_str(), rounds);
    for (int r = 0; r < rounds; ++r) {
        const Run g = runViewer(screen, {glimpo, file}, true);
        const Run f = runViewer(screen, {"feh", "-F", "-D", "0.01", "--on-last-slide", "quit", file}, false);
        const Run d = runDecoder(file);
        const Run dr = runDecoder(file, reduction);
        std::printf("round %d: Glimpo %.3f s %.1f MiB (exit %d) | feh %.3f s, ends %.3f s, %.1f MiB (exit %d)"
                    " | djpeg %.3f s %.1f MiB, at 1/%d %.3f s\n",
                    r + 1, g.firstFrame, g.peakMiB, g.status, f.firstFrame, f.exited, f.peakMiB, f.status,
                    d.exited, d.peakMiB, reduction, dr.exited);
        std::fflush(stdout);
        gFirst.push_back(g.firstFrame);
        gMem.push_back(g.peakMiB);
        fFirst.push_back(f.firstFrame);
        fExit.push_back(f.exited);
        fMem.push_back(f.peakMiB);
        dTime.push_back(d.exited);
        dMem.push_back(d.peakMiB);
        rTime.push_back(dr.exited);
    }
    const double gt = median(gFirst), gm = median(gMem), ft = median(fFirst), fe = median(fExit),
                 fm = median(fMem), dt = median(dTime), rt = median(rTime);
    std::printf("\nmedians\n");
    std::printf("  Glimpo  start to picture %.3f s   peak %.1f MiB\n", gt, gm);
    std::printf("  feh     start to picture %.3f s   (to its exit %.3f s)   peak %.1f MiB\n", ft, fe, fm);
    std::printf("  djpeg   decode to /dev/null %.3f s whole, %.3f s at 1/%d as the viewer decodes it"
                " (the floor for decoding this file)\n", dt, rt, reduction);
    if (gt > 0 && ft > 0)
        std::printf("ratio Glimpo/feh: time %.2f, memory %.2f\n", gt / ft, gm / fm);
    if (gt > 0 && dt > 0 && rt > 0)
        std::printf("ratio Glimpo/djpeg: time %.2f against the whole decode, %.2f against the 1/%d decode\n",
                    gt / dt, gt / rt, reduction);

    if (!large.empty()) {
        // The stretched viewer by turns with djpeg at the reduction it decodes at, three
        // times each (medians); then one run each centred and with feh.
        const QSize size = jpegSize(large);
        const int largeReduction = suite::jpegReduction(size, screen->geometry().size());
        std::printf("\n%s: %dx%d, %.0f megapixels\n", large.c_str(), size.width(), size.height(),
                    double(size.width()) * size.height() / 1e6);
        std::vector<double> lgTime, lgMem, ldTime;
        Run g;
        for (int r = 0; r < 3; ++r) {
            g = runViewer(screen, {glimpo, large}, true);
            const Run d = runDecoder(large, largeReduction);
            lgTime.push_back(g.firstFrame);
            lgMem.push_back(g.peakMiB);
            ldTime.push_back(d.exited);
        }
        g.firstFrame = median(lgTime);
        g.peakMiB = median(lgMem);
        const double ld = median(ldTime);
        const Run c = runViewer(screen, {glimpo, "-center", large}, true);
        const Run f = runViewer(screen, {"feh", "-F", "-D", "0.01", "--on-last-slide", "quit", large}, false);
        std::printf("  Glimpo stretched  start to picture %.3f s   peak %.1f MiB (exit %d)\n", g.firstFrame,
                    g.peakMiB, g.status);
        std::printf("  Glimpo -center    start to picture %.3f s   peak %.1f MiB (exit %d)\n", c.firstFrame,
                    c.peakMiB, c.status);
        std::printf("  feh               start to picture %.3f s   peak %.1f MiB (exit %d)\n", f.firstFrame,
                    f.peakMiB, f.status);
        std::printf("  djpeg at 1/%d       decode to /dev/null %.3f s (median of 3)\n", largeReduction, ld);
        if (g.peakMiB > 0 && f.peakMiB > 0)
            std::printf("ratio Glimpo/feh on it: time %.2f, memory %.2f (stretched)\n", g.firstFrame / f.firstFrame,
                        g.peakMiB / f.peakMiB);
        if (g.firstFrame > 0 && ld > 0)
            std::printf("ratio Glimpo stretched/djpeg at 1/%d on it: time %.2f\n", largeReduction, g.firstFrame / ld);
    }
    return 0;
}
