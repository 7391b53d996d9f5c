#pragma once
#include <QRect>
#include <QSize>

namespace platform {

// The primary screen's size in pixels, read at every call (0 x 0 without a screen).
int screenWidth();
int screenHeight();
QRect screenGeometry();
// The primary screen's size in device pixels: its size times its scale factor (what a
// picture drawn over the whole screen needs to be sharp on a high-density screen).
QSize screenPixelSize();

// While alive, the screen reports this size instead (tests, benchmarks).
class ScreenOverride
{
public:
    ScreenOverride(int width, int height);
    ~ScreenOverride();
    ScreenOverride(const ScreenOverride &) = delete;
    ScreenOverride &operator=(const ScreenOverride &) = delete;

private:
    QRect m_previous;
    bool m_hadPrevious;
};

} // namespace platform
