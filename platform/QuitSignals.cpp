#include "platform/QuitSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// Seconds an orderly quit may take before the process is ended all the same.
constexpr unsigned kQuitGrace = 5;

volatile std::sig_atomic_t g_signal = 0;
int g_pipe[2] = {-1, -1};

extern "C" void onQuitSignal(int sig)
{
    const int savedErrno = errno;
    if (!g_signal)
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
    // A second signal takes the default way out: it ends the process at once.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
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
