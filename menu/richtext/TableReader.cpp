/*
 * Builds tables from text, paragraph, cell and row ends as they arrive. m_open is a stack of
 * unfinished tables, innermost last, and its size is the nesting level. enterLevel has to bring it
 * to at least 1 before the other calls, which work on its last element. A finished table goes into
 * its parent's cell, or to the writer when it has no parent.
 */
#include "menu/richtext/TableReader.h"

#include "menu/richtext/DocumentWriter.h"
#include "menu/richtext/TableRows.h"

#include <algorithm>

namespace discora::richtext {

void TableReader::enterLevel(int level)
{
    while (int(m_open.size()) > level)
        closeTable();
    while (int(m_open.size()) < level) {
        // Body text still pending in the writer belongs before the table.
        if (m_open.empty())
            m_writer.flushRun();
        m_open.emplace_back();
    }
}

void TableReader::text(const QString &text, const QTextCharFormat &format)
{
    std::vector<Run> &runs = m_open.back().para.runs;
    if (!runs.empty() && runs.back().format == format)
        runs.back().text += text;
    else
        runs.push_back(Run{text, format});
}

void TableReader::paragraph(const QTextBlockFormat &block, const QTextCharFormat &charFormat)
{
    OpenTable &t = m_open.back();
    t.para.block = block;
    t.para.charFormat = charFormat;
    endParagraphInto(t);
}

void TableReader::endCell()
{
    OpenTable &t = m_open.back();
    endCellParagraph(t);
    t.rowCells.push_back(std::move(t.cell));
    t.cell = CellContent();
}

void TableReader::endRow(int level)
{
    OpenTable &t = m_open.back();
    // Only text left after the last cell end makes one more cell; otherwise each row would gain an
    // empty one.
    if (!t.para.runs.empty())
        endCellParagraph(t);
    finishRow(t, level);
}

void TableReader::endParagraphInto(OpenTable &t)
{
    t.cell.items.push_back(CellItem{std::move(t.para), nullptr});
    t.para = Para();
}

// The paragraph that ends with its cell takes the look in force there.
void TableReader::endCellParagraph(OpenTable &t)
{
    t.para.block = m_look.block();
    t.para.charFormat = m_look.chars();
    endParagraphInto(t);
}

void TableReader::finishRow(OpenTable &t, int level)
{
    if (!t.para.runs.empty())
        endParagraphInto(t);
    if (!t.cell.items.empty()) {
        t.rowCells.push_back(std::move(t.cell));
        t.cell = CellContent();
    }
    // Lets closeTable call this after a complete row without adding an empty one.
    if (t.rowCells.empty())
        return;
    const RowDef &def = m_rows.at(level);
    // Counts the larger number, since the grid has room for defined cells without content and for
    // cells without a definition.
    t.cellCount += qsizetype(std::max(t.rowCells.size(), def.cells.size()));
    t.table.rows.push_back(RowModel{def, std::move(t.rowCells)});
    t.rowCells.clear();
    if (t.cellCount > kMaxTableCells) {   // a grid that size goes out in parts
        // closeTable removes the element t refers to, so t must not be used after this. The fresh
        // table keeps the nesting level as it was.
        closeTable();
        m_open.emplace_back();
    }
}

// The innermost table is complete: into its parent's cell, or into the document.
void TableReader::closeTable()
{
    const int level = int(m_open.size());
    finishRow(m_open.back(), level);
    // back() is read again because finishRow may have put a fresh table there; having no rows,
    // that one is dropped below.
    auto table = std::make_shared<TableModel>(std::move(m_open.back().table));
    m_open.pop_back();
    if (table->rows.empty())
        return;
    if (m_open.empty()) {
        m_writer.table(*table);
    } else {
        OpenTable &parent = m_open.back();
        // Text the parent cell holds so far becomes a paragraph first, so it stays ahead of the
        // nested table.
        if (!parent.para.runs.empty())
            endCellParagraph(parent);
        parent.cell.items.push_back(CellItem{Para(), std::move(table)});
    }
}

} // namespace discora::richtext
