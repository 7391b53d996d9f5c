/*
 * Builds row definitions one word at a time. The word that starts a definition clears the slot of
 * its nesting level and makes it current, and later words fill that slot. Merging, borders,
 * shading and alignment gather in a pending cell, which joins the row when its edge word arrives,
 * so a cell's edge has to come last.
 */
#include "menu/richtext/TableRows.h"

#include <algorithm>

namespace discora::richtext {

namespace {
constexpr int kMaxCellDefs = 256;
}

void RowDefinitions::word(const WordSpec &s, int clamped, int param, int itap)
{
    switch (s.action) {
    case Word::RowDefinition:
        // A nesting of 0 still defines level 1, and deeper nesting than the limit shares the last
        // slot: with a limit of 8, 12 becomes 8.
        m_level = std::clamp(std::max(1, itap), 1, m_maxDepth);
        current() = RowDef();
        m_cell = CellDef();
        m_borderSide = -1;
        return;
    case Word::RowGap: current().gap = clamped; return;
    case Word::RowLeft: current().left = clamped; return;
    case Word::RowAlign: current().align = Qt::Alignment(s.value); return;
    case Word::CellEdge:
        if (current().cells.size() < size_t(kMaxCellDefs)) {
            m_cell.right = clamped;
            current().cells.push_back(m_cell);
        }
        m_cell = CellDef();
        m_borderSide = -1;
        return;
    case Word::CellBorderSide:
        m_borderSide = s.value;
        m_cell.border[s.value] = Border();
        return;
    case Word::CellShading: m_cell.background = std::max(param, 0); return;
    case Word::CellMerge:
        (s.value == 1 ? m_cell.vFirst : s.value == 2 ? m_cell.vMerged : s.value == 3 ? m_cell.hFirst : m_cell.hMerged) = true;
        return;
    case Word::CellVAlign: m_cell.vAlign = QTextCharFormat::VerticalAlignment(s.value); return;
    case Word::ParagraphBorder: m_borderSide = -1; return;   // only a cell's own sides are drawn
    default: break;
    }
    // Width, colour and style need a side chosen since the last cell edge; without one they are
    // dropped.
    if (m_borderSide < 0)
        return;
    Border &b = m_cell.border[m_borderSide];
    switch (s.action) {
    case Word::BorderWidth: b.width = clamped; return;
    case Word::BorderColour: b.colour = std::max(param, 0); return;
    case Word::BorderStyle: b.style = QTextFrameFormat::BorderStyle(s.value); return;
    default: return;
    }
}

} // namespace discora::richtext
