#pragma once
#include "menu/richtext/TableGrid.h"

#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <memory>
#include <vector>

namespace discora::richtext {

// A table wider or bigger than this is shown as its paragraphs: no page has such a grid,
// and the layout of one would take minutes.
constexpr int kMaxColumns = 64;
constexpr qsizetype kMaxTableCells = 64 * 1024;

// What table rows hold until their table is complete.
struct Run
{
    QString text;
    QTextCharFormat format;
};

struct Para
{
    QTextBlockFormat block;
    QTextCharFormat charFormat;
    std::vector<Run> runs;
};

struct TableModel;

struct CellItem   // a paragraph or a table inside a cell
{
    Para para;
    std::shared_ptr<TableModel> table;
};

struct CellContent
{
    std::vector<CellItem> items;
};

struct RowModel
{
    RowDef def;
    std::vector<CellContent> cells;
};

struct TableModel
{
    std::vector<RowModel> rows;
};

} // namespace discora::richtext
