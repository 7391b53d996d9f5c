#pragma once
#include <QList>
#include <QString>
#include <QUrl>

namespace platform {

// What "open" hands to the desktop for a text: a URL when the text starts with a
// scheme of two or more characters and a colon ("http:", "mailto:"); otherwise a
// local path ("\" as "/", a one-letter drive such as "C:" included) made absolute
// against currentFolder. An empty text gives an empty URL.
QUrl shellOpenUrl(const QString &text, const QString &currentFolder);

// The seam for opening documents, folders and addresses with the desktop's default
// application. The default uses QDesktopServices; tests install a ShellRecorder.
class ShellOpener
{
public:
    virtual ~ShellOpener() = default;
    virtual bool open(const QUrl &url) = 0;
};

// Opens shellOpenUrl(text, current folder) through the installed service; true when
// the desktop accepted it.
bool shellOpen(const QString &text);

// While alive, opens are recorded instead of made.
class ShellRecorder : public ShellOpener
{
public:
    ShellRecorder();
    ~ShellRecorder() override;
    ShellRecorder(const ShellRecorder &) = delete;
    ShellRecorder &operator=(const ShellRecorder &) = delete;

    bool open(const QUrl &url) override;

    QList<QUrl> opened;
    bool result = true;

private:
    ShellOpener *m_previous;
};

} // namespace platform
