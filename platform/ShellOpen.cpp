/*
 * Turns a text or an address into a URL and gives it to whichever ShellOpener is in use. The
 * default opener leaves the work to Qt, unless a failure callback is given and xdg-open is found;
 * then it runs xdg-open itself and waits for its exit status through a signal.
 */
#include "platform/ShellOpen.h"
#include "platform/PathResolver.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>

namespace platform {

namespace {

class DesktopOpener : public ShellOpener
{
public:
    bool open(const QUrl &url, const std::function<void()> &failedLater) override
    {
        if (!url.isValid())
            return false;
        // The name stays empty without a callback or without xdg-open on the path; both cases go
        // to Qt, and failedLater is then not called.
        const QString opener = failedLater ? QStandardPaths::findExecutable(QStringLiteral("xdg-open")) : QString();
        if (opener.isEmpty())
            return QDesktopServices::openUrl(url);
        // What Qt would start too, but kept: its status is the only word of a failure.
        auto *process = new QProcess;
        process->setProgram(opener);
        // A local file goes as a plain path, so a space in its name stays a space; other URLs go
        // percent-encoded.
        process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
        process->setStandardInputFile(QProcess::nullDevice());
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        QObject::connect(process, &QProcess::finished, process,
                         [process, failedLater](int code, QProcess::ExitStatus status) {
                             // Deleted later, because the process is still emitting this signal. A
                             // crash or status 0 does not count as a failure to report.
                             process->deleteLater();
                             if (status == QProcess::NormalExit && code != 0)
                                 failedLater();
                         });
        process->start();
        if (process->waitForStarted())
            return true;
        // No finished signal comes from a program that did not start, so the handler above would
        // not free the object.
        delete process;
        return false;
    }
};

} // namespace

template <>
ShellOpener *&Service<ShellOpener>::current()
{
    return serviceSlot<ShellOpener, DesktopOpener>();
}

QUrl shellOpenUrl(const QString &text, const QString &currentFolder)
{
    if (text.isEmpty())
        return QUrl();
    // One letter before the colon is a drive, not a scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]+:"));
    if (scheme.match(text).hasMatch())
        return QUrl(text, QUrl::TolerantMode);
    return QUrl::fromLocalFile(absoluteDiskPath(text, currentFolder));
}

bool shellOpen(const QString &text, const std::function<void()> &failedLater)
{
    return Service<ShellOpener>::current()->open(shellOpenUrl(text, QDir::currentPath()), failedLater);
}

bool openUrl(const QUrl &url)
{
    return Service<ShellOpener>::current()->open(url, {});
}

} // namespace platform
