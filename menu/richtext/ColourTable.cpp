/*
 * Builds the colour list one entry at a time: component fills the pending colour, and the ";" seen
 * by byte stores it and clears the parts for the next.
 */
#include "menu/richtext/ColourTable.h"

#include <algorithm>

namespace discora::richtext {

namespace {
constexpr int kMaxColours = 4096;
}

void ColourTable::start()
{
    m_red = m_green = m_blue = 0;
    m_set = false;
}

void ColourTable::component(const WordSpec &s, int param)
{
    const int v = std::min(std::max(param, s.lo), s.hi);
    (s.value == 0 ? m_red : s.value == 1 ? m_green : m_blue) = v;
    m_set = true;
}

bool ColourTable::byte(char c)
{
    if (c != ';')
        return false;
    // Entries beyond the limit are dropped, so at gives an invalid colour for them.
    if (m_colours.size() < kMaxColours)
        m_colours.append(m_set ? QColor(m_red, m_green, m_blue) : QColor());
    start();
    return true;
}

QColor ColourTable::at(int index) const
{
    return index > 0 && index < m_colours.size() ? m_colours[index] : QColor();
}

} // namespace discora::richtext
