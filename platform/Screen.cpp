/*
 * Answers how large the primary screen is through a replaceable service, whose default gives an
 * empty rectangle, so width and height 0, while there is no application object or screen.
 */
#include "platform/Screen.h"

#include <QtMath>

#include <QGuiApplication>
#include <QScreen>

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
    // The ratio comes from Qt even when another service supplies the geometry. Products are
    // rounded up: 1707 wide at 1.5 is 2560.5, so 2561.
    qreal ratio = 1;
    if (qGuiApp)
        if (QScreen *s = QGuiApplication::primaryScreen())
            ratio = s->devicePixelRatio();
    const QSize size = screenGeometry().size();
    return QSize(qCeil(size.width() * ratio), qCeil(size.height() * ratio));
}

int screenWidth() { return screenGeometry().width(); }
int screenHeight() { return screenGeometry().height(); }

} // namespace platform
