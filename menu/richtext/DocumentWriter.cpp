/*
 * Writes text and finished tables into a QTextDocument at a cursor. Body text gathers in one
 * pending run, which goes in when the format changes or the paragraph ends. A table is first
 * placed on the grid that tableGrid computes, then each cell's paragraphs are written and nested
 * tables recurse into the same code. Where the grid is out of range or the character budget has no
 * room, the paragraphs go out one after another instead. The table path does not flush the pending
 * run, so callers do that first to keep the text in order.
 */
#include "menu/richtext/DocumentWriter.h"

#include "menu/richtext/ColourTable.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace discora::richtext {

void DocumentWriter::text(const QString &text, const QTextCharFormat &format)
{
    // flushRun inserts with m_runFormat, so the old run has to go in before the new format is
    // stored.
    if (format != m_runFormat) {
        flushRun();
        m_runFormat = format;
    }
    m_run += text;
}

void DocumentWriter::flushRun()
{
    if (m_run.isEmpty())
        return;
    m_cursor.insertText(m_run, m_runFormat);
    m_run.clear();
}

void DocumentWriter::paragraph(const QTextBlockFormat &block, const QTextCharFormat &charFormat)
{
    flushRun();
    // The look is set before insertBlock because it applies to the block the cursor is in;
    // afterwards it would land on the next paragraph.
    m_cursor.setBlockFormat(block);
    m_cursor.setBlockCharFormat(charFormat);
    m_cursor.insertBlock();
}

void DocumentWriter::finish(const QTextBlockFormat &block)
{
    // No block is inserted here, so the document does not end with an extra empty paragraph.
    flushRun();
    m_cursor.setBlockFormat(block);
}

void DocumentWriter::emitTable(QTextCursor &cursor, const TableModel &model)
{
    std::vector<GridRow> gridRows;
    gridRows.reserve(model.rows.size());
    for (const RowModel &row : model.rows)
        gridRows.push_back(GridRow{row.def, row.cells.size()});
    const TableGrid grid = tableGrid(gridRows);
    const int columns = grid.columns();
    // A table without rows has no edges, so columns is -1 and the test below turns it away before
    // rows.front() is read. The budget is asked last because reserve takes the characters when it
    // succeeds: 3 rows of 4 columns take 12 + 3 = 15.
    const qsizetype cellsInGrid = qsizetype(columns) * qsizetype(model.rows.size());
    // A cell marker each, the table's end and a paragraph before it.
    if (columns < 1 || columns > kMaxColumns || cellsInGrid > kMaxTableCells || !m_budget.reserve(cellsInGrid + 3)) {
        emitFlat(cursor, model);
        return;
    }
    const std::vector<int> &edges = grid.edges;

    // Alignment and indent come from the first row and hold for the whole table; later rows only
    // add edges and cells.
    const RowDef &first = model.rows.front().def;
    QTextTableFormat tf;
    tf.setBorder(0);
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    tf.setBorderCollapse(true);
    tf.setCellSpacing(0);
    tf.setCellPadding(0);
    tf.setMargin(0);
    tf.setTopMargin(2);
    tf.setBottomMargin(2);
    tf.setAlignment(first.align);
    // A left of -108 with a gap of 108 adds up to 0 and sets no margin; 192 with 108 makes 300
    // twips, a margin of 20 pixels.
    if (first.align == Qt::AlignLeft && first.left + first.gap > 0)
        tf.setLeftMargin(twipsToPixels(first.left + first.gap));
    QList<QTextLength> widths;
    // Edges at 0, 1440 and 4320 twips give columns of 96 and 192 pixels.
    for (int c = 0; c < columns; ++c)
        widths << QTextLength(QTextLength::FixedLength, twipsToPixels(edges[size_t(c) + 1] - edges[size_t(c)]));
    tf.setColumnWidthConstraints(widths);

    // A block's length counts its end mark, so 1 means empty; a block with text is closed first
    // and the table starts below it.
    if (cursor.block().length() > 1)
        cursor.insertBlock();
    QTextTable *table = cursor.insertTable(int(model.rows.size()), columns, tf);
    for (const GridCell &p : grid.cells)
        if (p.rows > 1 || p.columns > 1)
            table->mergeCells(p.row, p.column, p.rows, p.columns);
    for (const GridCell &p : grid.cells) {
        QTextTableCell cell = table->cellAt(p.row, p.column);
        if (!cell.isValid())
            continue;
        // Starting from the cell's present format keeps what is already stored there, the spans of
        // a merged cell included.
        QTextTableCellFormat cf = cell.format().toTableCellFormat();
        const qreal pad = twipsToPixels(p.gap);
        cf.setLeftPadding(pad);
        cf.setRightPadding(pad);
        cf.setTopPadding(1);
        cf.setBottomPadding(1);
        const CellDef &d = p.def;
        cf.setVerticalAlignment(d.vAlign);
        const QColor shading = m_colours.at(d.background);
        if (shading.isValid())
            cf.setBackground(shading);
        for (int side = 0; side < 4; ++side) {
            const Border &b = d.border[side];
            if (b.style == QTextFrameFormat::BorderStyle_None)
                continue;
            // Hairlines and other thin borders still get a whole pixel: 0 or 10 twips give 1, 30
            // give 2.
            const qreal width = std::max(1.0, std::round(twipsToPixels(b.width)));
            const QColor c = m_colours.at(b.colour);
            const QBrush brush(c.isValid() ? c : m_base.foreground());   // automatic: the text's colour
            switch (side) {
            case 0: cf.setTopBorder(width); cf.setTopBorderStyle(b.style); cf.setTopBorderBrush(brush); break;
            case 1: cf.setLeftBorder(width); cf.setLeftBorderStyle(b.style); cf.setLeftBorderBrush(brush); break;
            case 2: cf.setBottomBorder(width); cf.setBottomBorderStyle(b.style); cf.setBottomBorderBrush(brush); break;
            default: cf.setRightBorder(width); cf.setRightBorderStyle(b.style); cf.setRightBorderBrush(brush); break;
            }
        }
        cell.setFormat(cf);
        // Cells that were defined but never filled keep their borders and shading and get no text.
        if (p.cell >= 0) {
            QTextCursor c = cell.firstCursorPosition();
            emitItems(c, model.rows[size_t(p.row)].cells[size_t(p.cell)], true, shading);
        }
    }
    // Steps past the table's last position, so that what is written next lands behind the table
    // and not in its last cell.
    cursor.setPosition(table->lastPosition() + 1);
}

// A cell's own look is the character format of its first block: that one keeps it.
void DocumentWriter::emitItems(QTextCursor &c, const CellContent &content, bool cellStart, const QColor &shading)
{
    // On a shaded cell automatic text is black, or white where the shading is dark.
    const qreal luma = 0.299 * shading.redF() + 0.587 * shading.greenF() + 0.114 * shading.blueF();
    // Used below only when the shading is valid. Pure blue has a luma of 0.114 and gets white
    // text, pure yellow 0.886 and gets black.
    const QColor automatic = luma > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
    bool fresh = true;   // the cursor's block is still empty and unformatted
    for (const CellItem &item : content.items) {
        if (item.table) {
            emitTable(c, *item.table);
            // The next paragraph takes over the block behind the table instead of adding one; that
            // block is no longer the first of the cell.
            fresh = true;
            cellStart = false;
            continue;
        }
        if (fresh) {
            c.setBlockFormat(item.para.block);
            if (!cellStart)
                c.setBlockCharFormat(item.para.charFormat);
        } else {
            c.insertBlock(item.para.block, item.para.charFormat);
        }
        fresh = cellStart = false;
        for (const Run &r : item.para.runs) {
            if (shading.isValid() && r.format.boolProperty(kAutomaticColour)) {
                QTextCharFormat f = r.format;
                f.setForeground(automatic);
                c.insertText(r.text, f);
            } else {
                c.insertText(r.text, r.format);
            }
        }
    }
}

// A table too big to lay out: its paragraphs one after another.
void DocumentWriter::emitFlat(QTextCursor &cursor, const TableModel &model)
{
    for (const RowModel &row : model.rows)
        for (const CellContent &cell : row.cells)
            for (const CellItem &item : cell.items) {
                if (item.table) {
                    emitFlat(cursor, *item.table);
                    continue;
                }
                // An empty block is reused, so paragraphs without text leave no blank lines and
                // cost nothing here. Each further block takes one character, and when none is left
                // the rest of this table is dropped.
                if (cursor.block().length() > 1) {
                    if (!m_budget.take())
                        return;
                    cursor.insertBlock();
                }
                cursor.setBlockFormat(item.para.block);
                cursor.setBlockCharFormat(item.para.charFormat);
                for (const Run &r : item.para.runs)
                    cursor.insertText(r.text, r.format);
            }
    // Leaves the cursor in an empty block, so that text after the table does not join its last
    // paragraph.
    if (cursor.block().length() > 1 && m_budget.take())
        cursor.insertBlock();
}

} // namespace discora::richtext
