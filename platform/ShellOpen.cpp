#include "platform/ShellOpen.h"
#include "platform/PathResolver.h"

#include <QDesktopServices>
#include <QDir>
#include <QRegularExpression>

namespace platform {

namespace {

class DesktopOpener : public ShellOpener
{
public:
    bool open(const QUrl &url) override
    {
        return url.isValid() && QDesktopServices::openUrl(url);
    }
};

DesktopOpener g_desktop;
ShellOpener *g_opener = &g_desktop;

} // namespace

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

bool shellOpen(const QString &text)
{
    return g_opener->open(shellOpenUrl(text, QDir::currentPath()));
}

ShellRecorder::ShellRecorder() : m_previous(g_opener)
{
    g_opener = this;
}

ShellRecorder::~ShellRecorder()
{
    g_opener = m_previous;
}

bool ShellRecorder::open(const QUrl &url)
{
    opened.append(url);
    return result;
}

} // namespace platform
