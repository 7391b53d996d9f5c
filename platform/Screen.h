#pragma once
#include "platform/Service.h"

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

// The seam for the screen's geometry. The default asks the primary QScreen; tests swap
// in a fixed size (ScreenOverride).
class ScreenService
{
public:
    virtual ~ScreenService() = default;
    virtual QRect geometry() const = 0;
};

template <>
ScreenService *&Service<ScreenService>::current();

} // namespace platform
