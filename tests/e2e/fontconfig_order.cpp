// Preloaded into the menu by e2e_font_startup.sh: notes every call into fontconfig's
// configuration that the program's main thread makes while the first FcInit (the
// start-up worker's) is still building that configuration. That first FcInit is
// slowed down, so an ordering that holds only by luck fails every time.
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
std::atomic<int> g_inits{0};      // FcInit calls begun
// Set only after the real call has returned, so it closes the span in which check() reports.
std::atomic<bool> g_configured{false}; // the first FcInit has returned

bool onMainThread()
{
    // On Linux the main thread's id equals the process id.
    return pid_t(syscall(SYS_gettid)) == getpid();
}

void note(const char *line)
{
    const char *path = std::getenv("FONTCONFIG_ORDER_LOG");
    if (!path)
        return;
    // Opened anew for each line; O_APPEND puts every write at the end, so lines from two threads
    // do not overwrite each other.
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        return;
    ssize_t ignored = write(fd, line, std::strlen(line));
    (void)ignored;
    close(fd);
}

void check(const char *function)
{
    // Reports only between the start and the end of the first FcInit. Calls from workers pass
    // unreported, as do those made before or after that span.
    if (g_inits.load() > 0 && !g_configured.load() && onMainThread()) {
        char line[160];
        std::snprintf(line, sizeof line, "early %s on the main thread\n", function);
        note(line);
    }
}

template <class F>
F next(const char *name)
{
    // RTLD_NEXT skips this library and finds the function it covers; a plain lookup could return
    // the wrapper itself, which would then call itself without end.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" {

int FcInit(void)
{
    static const auto real = next<int (*)()>("FcInit");
    // fetch_add returns the old count, so exactly one caller sees 0, even if two threads arrive
    // together.
    if (g_inits.fetch_add(1) == 0) {
        note(onMainThread() ? "first FcInit on the main thread\n" : "first FcInit on a worker\n");
        const char *delay = std::getenv("FONTCONFIG_ORDER_DELAY_MS");
        // The sleep comes before the real call and stretches the span that check() watches, by
        // default 300 * 1000 microseconds.
        usleep(useconds_t(delay ? std::atoi(delay) : 300) * 1000);
        const int result = real();
        g_configured = true;
        note("configured\n");
        return result;
    }
    // A later FcInit on the main thread is early as well if the first one is still at work.
    check("FcInit");
    return real();
}

// Like the wrappers below, checks first and then passes its arguments on unchanged. The pointers
// are plain void *, so no fontconfig header is needed.
void *FcConfigGetFonts(void *config, int set)
{
    static const auto real = next<void *(*)(void *, int)>("FcConfigGetFonts");
    check("FcConfigGetFonts");
    return real(config, set);
}

int FcConfigAppFontAddFile(void *config, const unsigned char *file)
{
    static const auto real = next<int (*)(void *, const unsigned char *)>("FcConfigAppFontAddFile");
    check("FcConfigAppFontAddFile");
    return real(config, file);
}

void *FcFontList(void *config, void *pattern, void *objects)
{
    static const auto real = next<void *(*)(void *, void *, void *)>("FcFontList");
    check("FcFontList");
    return real(config, pattern, objects);
}

int FcConfigSubstitute(void *config, void *pattern, int kind)
{
    static const auto real = next<int (*)(void *, void *, int)>("FcConfigSubstitute");
    check("FcConfigSubstitute");
    return real(config, pattern, kind);
}

void *FcFontMatch(void *config, void *pattern, void *result)
{
    static const auto real = next<void *(*)(void *, void *, void *)>("FcFontMatch");
    check("FcFontMatch");
    return real(config, pattern, result);
}

void *FcFontSort(void *config, void *pattern, int trim, void *charset, void *result)
{
    static const auto real = next<void *(*)(void *, void *, int, void *, void *)>("FcFontSort");
    check("FcFontSort");
    return real(config, pattern, trim, charset, result);
}

} // extern "C"
