#include "platform/Screen.h"

#include <QtMath>

#include <QGuiApplication>
#include <QScreen>

namespace platform {

namespace {
bool g_overridden = false;
QRect g_override;
}

QRect screenGeometry()
{
    if (g_overridden)
        return g_override;
    if (qGuiApp)
        if (QScreen *s = QGuiApplication::primaryScreen())
            return s->geometry();
    return QRect();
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

ScreenOverride::ScreenOverride(int width, int height)
    : m_previous(g_override), m_hadPrevious(g_overridden)
{
    g_overridden = true;
    g_override = QRect(0, 0, width, height);
}

ScreenOverride::~ScreenOverride()
{
    g_overridden = m_hadPrevious;
    g_override = m_previous;
}

} // namespace platform
