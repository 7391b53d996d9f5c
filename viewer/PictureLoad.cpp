/*
 * Decodes files one after another on a worker thread that can begin before Qt's application object
 * exists. The constructor starts run(), which pauses in waitForQt() at a file that needs Qt until
 * qtStarted() or the destructor wakes it. Results gather in m_result without a lock, because
 * take() joins the thread before moving them out. For a stretched picture, startEarly() first asks
 * the X server for the screen size.
 */
#include "viewer/PictureLoad.h"

#include "viewer/CommandLine.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace glimpo {

PictureLoad::PictureLoad(const QStringList &files, QSize target, ImageLoader loader, QtState qt)
    : m_files(files), m_target(target), m_loader(std::move(loader)), m_qtRunning(qt == QtState::Running),
      m_thread([this] { run(); })
{
}

PictureLoad::~PictureLoad()
{
    {
        // The lock is needed although m_stop is atomic: without it the flag could change between
        // the waiter's test and its sleep, the wake-up would be lost and the join would hang.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_qtChanged.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void PictureLoad::qtStarted()
{
    {
        std::lock_guard lock(m_mutex);
        m_qtRunning = true;
    }
    m_qtChanged.notify_all();
}

bool PictureLoad::waitForQt()
{
    std::unique_lock lock(m_mutex);
    m_qtChanged.wait(lock, [this] { return m_qtRunning || m_stop; });
    return !m_stop;
}

void PictureLoad::run()
{
    {
        suite::ImageLoadStop stop(&m_stop);
        for (const QString &file : m_files) {
            if (m_stop)
                break;
            if (!suite::decodesWithoutQt(file) && !waitForQt())
                break;
            suite::ImageResult loaded = m_loader(file, m_target);
            if (!loaded.picture.isNull()) {
                m_result.picture = std::move(loaded.picture);
                m_result.file = file;
            } else if (!loaded.error.isEmpty()) {
                // A result with neither picture nor message leaves no trace.
                m_result.errors.append(loaded.error);
            }
        }
    }
    std::function<void()> done;
    {
        // Ending and taking the callback under one lock pairs with whenDone(): either the callback
        // is already stored and runs here, or whenDone() sees m_ended and runs it itself.
        std::lock_guard lock(m_mutex);
        m_ended = true;
        done = std::move(m_done);
    }
    if (done)
        done();
}

void PictureLoad::whenDone(std::function<void()> done)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_ended) {
            m_done = std::move(done);
            return;
        }
    }
    if (done)
        done();
}

PictureLoad::Result PictureLoad::take()
{
    if (m_thread.joinable())
        m_thread.join();
    // A second call finds the thread already joined and returns an empty result.
    return std::exchange(m_result, {});
}

namespace {

// The X display's first screen in pixels, or an empty size where Qt will not use X.
QSize xDisplayPixels()
{
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::strncmp(platform, "xcb", 3) != 0)
        return {};
    const char *display = std::getenv("DISPLAY");
    if (!display || !*display)
        return {};
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    QSize size;
    if (!xcb_connection_has_error(connection)) {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; it.rem && i < screenNumber; ++i)
            xcb_screen_next(&it);
        if (it.rem)
            size = QSize(it.data->width_in_pixels, it.data->height_in_pixels);
    }
    // A failed connection is still an allocated object, so it is released here too.
    xcb_disconnect(connection);
    return size;
}

} // namespace

std::unique_ptr<PictureLoad> startEarly(const QStringList &arguments, ImageLoader loader)
{
    if (hasNoArguments(arguments))
        return nullptr;
    const ViewerArguments args = parseArguments(arguments);
    if (args.files.isEmpty())
        return nullptr;
    const QSize target = args.center ? QSize() : xDisplayPixels();
    // An empty target would tell the loader to use the picture's own size, so an unknown screen
    // size must not be passed on.
    if (!args.center && target.isEmpty())
        return nullptr;
    return std::make_unique<PictureLoad>(args.files, target, std::move(loader), PictureLoad::QtState::NotYet);
}

} // namespace glimpo
