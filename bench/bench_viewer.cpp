// Start-to-picture time and peak memory of the viewer against feh and against
// libjpeg-turbo's own decode (djpeg), all on the same file in the same run.
//
// Usage (under an X server with a black root, e.g. Xvfb -br at 1920x1080):
//   bench_viewer <picture.jpg> <path of Glimpo> [rounds]
//
// The first frame is seen from outside: the root window is read back until the
// middle of the screen stops being black, so neither program is told anything.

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

Run runDecoder(const std::string &file)
{
    Run run;
    const auto t0 = Clock::now();
    const pid_t pid = spawn({"djpeg", "-outfile", "/dev/null", file});
    if (pid > 0)
        reap(pid, t0, run, 60);
    return run;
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
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <picture.jpg> <Glimpo> [rounds]\n", argv[0]);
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

    std::vector<double> gFirst, gMem, fFirst, fExit, fMem, dTime, dMem;
    std::printf("screen %dx%d, %s, %d rounds\n", screen->geometry().width(), screen->geometry().height(),
                file.c_str(), rounds);
    for (int r = 0; r < rounds; ++r) {
        const Run g = runViewer(screen, {glimpo, file}, true);
        const Run f = runViewer(screen, {"feh", "-F", "-D", "0.01", "--on-last-slide", "quit", file}, false);
        const Run d = runDecoder(file);
        std::printf("round %d: Glimpo %.3f s %.1f MiB (exit %d) | feh %.3f s, ends %.3f s, %.1f MiB (exit %d)"
                    " | djpeg %.3f s %.1f MiB\n",
                    r + 1, g.firstFrame, g.peakMiB, g.status, f.firstFrame, f.exited, f.peakMiB, f.status,
                    d.exited, d.peakMiB);
        std::fflush(stdout);
        gFirst.push_back(g.firstFrame);
        gMem.push_back(g.peakMiB);
        fFirst.push_back(f.firstFrame);
        fExit.push_back(f.exited);
        fMem.push_back(f.peakMiB);
        dTime.push_back(d.exited);
        dMem.push_back(d.peakMiB);
    }
    const double gt = median(gFirst), gm = median(gMem), ft = median(fFirst), fe = median(fExit),
                 fm = median(fMem), dt = median(dTime);
    std::printf("\nmedians\n");
    std::printf("  Glimpo  start to picture %.3f s   peak %.1f MiB\n", gt, gm);
    std::printf("  feh     start to picture %.3f s   (to its exit %.3f s)   peak %.1f MiB\n", ft, fe, fm);
    std::printf("  djpeg   decode to /dev/null %.3f s (the floor for decoding this file)\n", dt);
    if (gt > 0 && ft > 0)
        std::printf("ratio Glimpo/feh: time %.2f, memory %.2f\n", gt / ft, gm / fm);
    if (gt > 0 && dt > 0)
        std::printf("ratio Glimpo/djpeg: time %.2f\n", gt / dt);
    return 0;
}
