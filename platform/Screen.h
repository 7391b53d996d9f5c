#pragma once
#include <QRect>

namespace platform {

// The primary screen's size in pixels, read at every call (0 x 0 without a screen).
int screenWidth();
int screenHeight();
QRect screenGeometry();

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
