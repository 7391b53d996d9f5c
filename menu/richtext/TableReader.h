#pragma once
#include "menu/richtext/TableModel.h"

#include <functional>
#include <vector>

namespace discora::richtext {

class DocumentWriter;
class RowDefinitions;

// The tables being read, one per nesting level: their rows and cells are kept until the
// outermost one is complete, then it goes to the writer whole.
class TableReader
{
public:
    // The look of a paragraph that ends where the reader stands, as the text sets it.
    struct Look
    {
        std::function<QTextBlockFormat()> block;
        std::function<QTextCharFormat()> chars;
    };

    TableReader(DocumentWriter &writer, const RowDefinitions &rows, Look look)
        : m_writer(writer), m_rows(rows), m_look(std::move(look))
    {
    }

    int depth() const { return int(m_open.size()); }
    // Opens tables down to this nesting level, or closes those deeper than it.
    void enterLevel(int level);
    // Text of the innermost table's current paragraph.
    void text(const QString &text, const QTextCharFormat &format);
    // Its paragraph ends with this look.
    void paragraph(const QTextBlockFormat &block, const QTextCharFormat &charFormat);
    // The innermost table's cell ends (the nesting level entered already).
    void endCell();
    // Its row ends, at this nesting level.
    void endRow(int level);

private:
    // A table being read at one nesting level.
    struct OpenTable
    {
        TableModel table;
        std::vector<CellContent> rowCells;
        CellContent cell;
        Para para;
        qsizetype cellCount = 0;
    };

    static void endParagraphInto(OpenTable &t);
    void endCellParagraph(OpenTable &t);
    void finishRow(OpenTable &t, int level);
    void closeTable();

    DocumentWriter &m_writer;
    const RowDefinitions &m_rows;
    Look m_look;
    std::vector<OpenTable> m_open;
};

} // namespace discora::richtext
