// Times a program's start to its first painted frame, as the start-up benchmark needs it
// on a machine of few cores: the program is told (DISCORA_STATE_FILE) to write its state
// to a file in a fresh folder, and the folder is watched with inotify, so nothing polls
// and takes a core the program and the display need. Prints the microseconds from the
// start to "painted yes" in the file, then ends the program (SIGTERM) and waits for it.
//   bench_timetopaint CMD [ARGS...]
#include <sys/inotify.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

long long nowMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000LL + t.tv_nsec / 1000;
}

bool saysPainted(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str().find("painted yes") != std::string::npos;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CMD [ARGS...]\n", argv[0]);
        return 2;
    }
    char folder[] = "/tmp/timetopaint.XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string state = std::string(folder) + "/state";
    const int watch = inotify_init1(IN_CLOEXEC);
    // Written in place (close) or beside and renamed over (moved to).
    if (watch < 0 || inotify_add_watch(watch, folder, IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        std::perror("inotify");
        return 1;
    }

    const long long start = nowMicroseconds();
    const pid_t child = fork();
    if (child == 0) {
        setenv("DISCORA_STATE_FILE", state.c_str(), 1);
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }
    long long painted = -1;
    while (painted < 0) {
        pollfd p{watch, POLLIN, 0};
        const int ready = poll(&p, 1, 1000);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0) {
            alignas(inotify_event) char events[4096];
            if (read(watch, events, sizeof events) <= 0)
                break;
            if (saysPainted(state))
                painted = nowMicroseconds() - start;
        } else if (waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "%s ended before its first frame\n", argv[1]);
            unlink(state.c_str());
            rmdir(folder);
            return 1;
        }
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    unlink(state.c_str());
    rmdir(folder);
    if (painted < 0)
        return 1;
    std::printf("%lld\n", painted);
    return 0;
}
