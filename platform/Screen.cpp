#include "platform/Screen.h"

#include <QtMath>

#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

class PrimaryScreen : public ScreenService
{
public:
    QRect geometry() const override
    {
        if (qGuiApp)
            if (QScreen *s = QGuiApplication::primaryScreen())
                return s->geometry();
        return QRect();
    }
};

} // namespace

template <>
ScreenService *&Service<ScreenService>::current()
{
    return serviceSlot<ScreenService, PrimaryScreen>();
}

QRect screenGeometry()
{
    return Service<ScreenService>::current()->geometry();
}

QSize screenPixelSize()
{
    qreal ratio = 1;
    if (qGuiApp)
        if (QScreen *s = QGuiApplication::primaryScreen())
            ratio = s->devicePixelRatio();
    const QSize size = screenGeometry().size();
    return QSize(qCeil(size.width() * ratio), qCeil(size.height() * ratio));
}

int screenWidth() { return screenGeometry().width(); }
int screenHeight() { return screenGeometry().height(); }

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
    xcb_disconnect(connection);
    return size;
}

} // namespace platform
