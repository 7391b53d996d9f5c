#pragma once
#include <QColor>
#include <cstdint>

namespace platform {

// A colour as the programs store it: 0x00BBGGRR, red in the lowest byte.
using TColor = std::uint32_t;

inline QColor toQColour(TColor c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

inline TColor fromQColour(const QColor &c)
{
    return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16);
}

} // namespace platform
