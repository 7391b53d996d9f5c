#pragma once
#include <QImage>
#include <QSize>
#include <QStringList>

#include "shared/LoadImageFile.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace glimpo {

// Decodes the named file, or says why it cannot. target is the size the picture is
// drawn at, empty for its own size. It is called on a worker thread and shows nothing.
using ImageLoader = std::function<suite::ImageResult(const QString &fileName, QSize target)>;

// The viewer's files tried in order on a worker thread, for a picture drawn at
// target. It may start before the window exists, even before Qt does: a large
// photo's decode then overlaps the whole start-up. Started before Qt, it makes no Qt
// object until told Qt runs: Qt would take the first thread to make one for its main
// thread, and a decode that needs Qt's own readers must find the application made.
class PictureLoad
{
public:
    enum class QtState { Running, NotYet };

    struct Result
    {
        QImage picture;      // the last file that loaded; a failed one does not wipe it
        QString file;        // the file it came from
        QStringList errors;  // each failed file's message, in the files' order
    };

    // Before Qt (NotYet), files whose decode needs Qt wait for qtStarted().
    PictureLoad(const QStringList &files, QSize target, ImageLoader loader, QtState qt = QtState::Running);
    // Ends a long decode at its next row rather than waiting for it.
    ~PictureLoad();
    PictureLoad(const PictureLoad &) = delete;
    PictureLoad &operator=(const PictureLoad &) = delete;

    const QStringList &files() const { return m_files; }
    QSize target() const { return m_target; }

    // The application object exists: the files that wait for it are tried now.
    void qtStarted();

    // `done` runs once every file has been tried: on the worker thread, or here at
    // once when that has happened already.
    void whenDone(std::function<void()> done);

    // Waits until every file has been tried and hands over what came of it.
    Result take();

private:
    void run();
    // False when the load was stopped while waiting.
    bool waitForQt();

    const QStringList m_files;
    const QSize m_target;
    ImageLoader m_loader;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;   // guards m_qtRunning, m_ended and m_done
    std::condition_variable m_qtChanged; // Qt started, or the load is stopped
    bool m_qtRunning;
    bool m_ended = false;
    std::function<void()> m_done;
    Result m_result;      // written by the worker only, read after the join
    std::thread m_thread; // last: starts when everything above is ready
};

// The load of the files the arguments name, started before Qt: a centred picture
// needs no screen, a stretched one the X display's size in pixels (read directly,
// since Qt is not up yet). Null when that size is unknown or there is nothing to load.
// Its files that need Qt to decode wait for qtStarted().
std::unique_ptr<PictureLoad> startEarly(const QStringList &arguments, ImageLoader loader);

} // namespace glimpo
