#pragma once
#include "platform/Service.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

namespace platform {

// What "open" hands to the desktop for a text: a URL when the text starts with a
// scheme of two or more characters and a colon ("http:", "mailto:"); otherwise a
// local path ("\" as "/", a one-letter drive such as "C:" included) made absolute
// against currentFolder. An empty text gives an empty URL.
QUrl shellOpenUrl(const QString &text, const QString &currentFolder);

// The one seam for opening documents, folders and addresses with the desktop's
// default application. The default uses QDesktopServices; tests install a ShellRecorder.
class ShellOpener
{
public:
    virtual ~ShellOpener() = default;
    // True when the desktop took the job. Given failedLater, the desktop's opener
    // (xdg-open) is watched: it tells of nothing to open the type with only by its
    // status, after this returned, and failedLater then runs on this thread.
    virtual bool open(const QUrl &url, const std::function<void()> &failedLater) = 0;
};

template <>
ShellOpener *&Service<ShellOpener>::current();

// Opens shellOpenUrl(text, current folder) through the installed service; true when
// the desktop accepted it. failedLater: as ShellOpener::open.
bool shellOpen(const QString &text, const std::function<void()> &failedLater = {});

// Hands an address (a web page, "mailto:") to the desktop through the same service.
bool openUrl(const QUrl &url);

} // namespace platform
