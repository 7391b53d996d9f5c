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

bool shellOpen(const QString &text)
{
    return openUrl(shellOpenUrl(text, QDir::currentPath()));
}

bool openUrl(const QUrl &url)
{
    return Service<ShellOpener>::current()->open(url);
}

} // namespace platform
