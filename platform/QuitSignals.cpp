#include "platform/QuitSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// Seconds an orderly quit may take before the process is ended all the same.
constexpr unsigned kQuitGrace = 5;

volatile std::sig_atomic_t g_signal = 0;
int g_pipe[2] = {-1, -1};

// What a forced end removes. Written only while the slot is marked empty, read only
// by the signal handlers: no lock, nothing a handler may not call.
constexpr size_t kPathMax = 4096;
char g_partial[kPathMax];
volatile std::sig_atomic_t g_partialSet = 0;
char *volatile g_tree = nullptr; // paths one after another, each ending in a null byte, then an empty one

void removeLeftovers()
{
    if (g_partialSet)
        ::unlink(g_partial);
    if (const char *p = g_tree) {
        for (; *p; p += std::strlen(p) + 1)
            if (::unlink(p) != 0)
                ::rmdir(p);
    }
}

// The way out when an orderly quit cannot be waited for.
extern "C" void onForcedQuit(int sig)
{
    removeLeftovers();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

extern "C" void onQuitSignal(int sig)
{
    const int savedErrno = errno;
    // A second signal ends the process at once.
    if (g_signal) {
        onForcedQuit(sig);
        return;
    }
    g_signal = sig;
    // Whatever the loop is doing, the process ends before long.
    ::alarm(kQuitGrace);
    const char byte = char(sig);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

// Runs on the UI thread once its loop sees the pipe. Loops opened after this one
// ended (the main loop not yet entered, a dialog that a closing window opens) are
// left as soon as they start.
void quitFromLoop()
{
    char buffer[16];
    while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
    static QTimer *again = nullptr;
    if (!again) {
        again = new QTimer(QCoreApplication::instance());
        again->setInterval(20);
        QObject::connect(again, &QTimer::timeout, [] { QCoreApplication::exit(quitExitCode()); });
        again->start();
    }
    QCoreApplication::exit(quitExitCode());
}

} // namespace

void installQuitSignals()
{
    if (g_pipe[0] >= 0 || !QCoreApplication::instance())
        return;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] { quitFromLoop(); });

    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
    // The grace period's end.
    action.sa_handler = onForcedQuit;
    ::sigaction(SIGALRM, &action, nullptr);
}

void setPartialFile(const QByteArray &path)
{
    g_partialSet = 0;
    if (path.isEmpty() || size_t(path.size()) >= kPathMax)
        return;
    std::memcpy(g_partial, path.constData(), size_t(path.size()) + 1);
    g_partialSet = 1;
}

void setTemporaryTree(const QList<QByteArray> &paths)
{
    QByteArray all;
    for (const QByteArray &p : paths)
        if (!p.isEmpty())
            all += p + '\0';
    all += '\0';
    char *next = new char[size_t(all.size())];
    std::memcpy(next, all.constData(), size_t(all.size()));
    // The list it replaces may be in use by a handler this very moment: it is kept.
    g_tree = next;
}

bool quitRequested()
{
    return g_signal != 0;
}

int quitExitCode()
{
    return g_signal ? 128 + int(g_signal) : 0;
}

} // namespace platform
