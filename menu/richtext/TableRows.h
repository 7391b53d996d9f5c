#pragma once
#include "menu/richtext/ControlWords.h"
#include "menu/richtext/TableGrid.h"

#include <vector>

namespace discora::richtext {

// The row definitions (\trowd up to the last \cellx), the latest one per nesting level:
// rows take the one in force when they end.
class RowDefinitions
{
public:
    explicit RowDefinitions(int maxTableDepth) : m_maxDepth(maxTableDepth), m_rows(size_t(maxTableDepth) + 1) {}

    // A word of a row's definition at table nesting `itap`; clamped is the parameter
    // kept to the word's limits.
    void word(const WordSpec &s, int clamped, int param, int itap);
    const RowDef &at(int level) const { return m_rows[size_t(level)]; }

private:
    RowDef &current() { return m_rows[size_t(m_level)]; }

    int m_maxDepth;
    std::vector<RowDef> m_rows;
    int m_level = 1;
    CellDef m_cell;
    int m_borderSide = -1;
};

} // namespace discora::richtext
