#pragma once
#include "platform/Screen.h"

namespace platform {

// While alive, the screen reports this size (its scale factor stays the real screen's).
class ScreenOverride : public ScreenService
{
public:
    ScreenOverride(int width, int height) : m_geometry(0, 0, width, height) {}
    QRect geometry() const override { return m_geometry; }

private:
    QRect m_geometry;
    SwappedIn<ScreenService> m_swap{*this};
};

} // namespace platform
