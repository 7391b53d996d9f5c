#include "menu/richtext/DocumentBuilder.h"

#include "menu/richtext/Charsets.h"
#include "menu/richtext/ControlWords.h"
#include "menu/richtext/GroupState.h"
#include "menu/richtext/Numbers.h"
#include "menu/richtext/TableGrid.h"
#include "menu/richtext/Tokenizer.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

namespace discora::richtext {

int halfPointsToPixels(int halfPoints)
{
    return int(std::lround(halfPoints * 96.0 / 144.0));
}

namespace {

constexpr int kMaxColours = 4096;
constexpr int kMaxFonts = 4096;
// A table wider or bigger than this is shown as its paragraphs: no page has such a grid,
// and the layout of one would take minutes.
constexpr int kMaxColumns = 64;
constexpr qsizetype kMaxTableCells = 64 * 1024;
constexpr int kMaxCellDefs = 256;

// Marks text in the automatic colour, which turns dark or light with a cell's shading.
constexpr int kAutomaticColour = QTextFormat::UserProperty + 0x52;

qreal twipsToPixels(int twips) { return twips / 15.0; }   // 1440 twips an inch, 96 pixels an inch

int clampInt(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

struct FontEntry
{
    QString name;
    int codePage = 0;    // 0: the document's
    bool symbolCharset = false;
    QFont::StyleHint hint = QFont::AnyStyle;
};

struct ColourEntry
{
    QColor colour;       // invalid: automatic
};

// --- what table rows hold until their table is complete ------------------------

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

// A table being read at one nesting level.
struct OpenTable
{
    TableModel table;
    std::vector<CellContent> rowCells;
    CellContent cell;
    Para para;
    qsizetype cellCount = 0;
};

// The document as the tokens build it: group states, font and colour tables, list
// labels, tables, and the text with its looks.
class Reader
{
public:
    Reader(const QByteArray &bytes, QTextCursor &cursor, const QTextCharFormat &base,
           const TextLimits &limits)
        : m_tokens(bytes.constData(), bytes.constData() + bytes.size()), m_cursor(cursor),
          m_base(base), m_limits(limits), m_maxTableDepth(std::max(1, limits.maxTableDepth)),
          m_rowDefs(size_t(m_maxTableDepth) + 1)
    {
    }

    void run()
    {
        Token t;
        while (!m_done) {
            m_tokens.next(t);
            switch (t.kind) {
            case Token::End: finish(); return;
            case Token::GroupOpen: openGroup(); break;
            case Token::GroupClose: closeGroup(); break;
            case Token::Word:
                if (m_ignoredDepth == 0)
                    controlWord(t.word, t.hasParam, t.param);
                break;
            case Token::Star:
                if (m_ignoredDepth == 0) {
                    // It marks a destination only as the first thing in its group; old
                    // writers also put it in the middle of text, where it means nothing.
                    flushPending();
                    m_starred = m_groupStart;
                    m_groupStart = false;
                }
                break;
            case Token::Symbol:
                if (m_ignoredDepth == 0)
                    controlSymbol(t.ch);
                break;
            case Token::Escaped:
                if (m_ignoredDepth == 0) {
                    m_groupStart = false;
                    textByte(t.ch);
                }
                break;
            case Token::Text:
                if (m_ignoredDepth == 0)
                    textByte(t.ch);
                break;
            }
        }
        finish();
    }

private:
    // --- groups -------------------------------------------------------------

    void openGroup()
    {
        if (m_ignoredDepth > 0 || m_stack.size() >= m_limits.maxDepth) {
            ++m_ignoredDepth;
            return;
        }
        flushPending();
        m_stack.append(m_state);
        m_skip = 0;
        m_groupStart = true;
        m_starred = false;
    }

    void closeGroup()
    {
        if (m_ignoredDepth > 0) {
            --m_ignoredDepth;
            return;
        }
        flushPending();
        if (m_state.dest == Dest::FontTable)
            endFontEntry();
        m_skip = 0;
        m_groupStart = m_starred = false;
        if (m_stack.size() <= 1) {   // the outermost group closes (or one brace too many): nothing after it counts
            m_done = true;
            return;
        }
        const Dest closing = m_state.dest;
        m_state = m_stack.takeLast();
        if (closing == Dest::PnDef && m_state.dest != Dest::PnDef)
            commitNumbering();
        m_dirty = true;
    }

    // --- control words and symbols -------------------------------------------

    // 0 for a damaged \'h escape, which shows nothing.
    void controlSymbol(char c)
    {
        m_groupStart = false;
        switch (c) {
        case 0: return;
        case '~': unicodeSymbol(QChar(0x00A0)); return;
        case '_': unicodeSymbol(QChar(0x2011)); return;
        case '-': unicodeSymbol(QChar(0x00AD)); return;
        default:
            if (m_skip > 0)
                --m_skip;
            return;   // \: \| and unknown symbols carry nothing to show
        }
    }

    // A control symbol may be the fallback of a \uN character.
    void unicodeSymbol(QChar ch)
    {
        if (m_skip > 0 && m_state.dest == Dest::Text) {
            --m_skip;
            return;
        }
        special(ch);
    }

    void controlWord(const QByteArray &w, bool hasParam, int param)
    {
        flushPending();
        const bool starred = m_starred;
        m_starred = m_groupStart = false;
        if (m_state.dest == Dest::Skip)
            return;
        if (w == "u") {
            m_skip = 0;
            unicodeChar(param);
            return;
        }
        // A fallback for \uN is text; a control word after it (a \tab, a \par) is not.
        m_skip = 0;
        const WordSpec *spec = controlWordSpec(w);
        if ((starred && !(spec && spec->starrable)) || (spec && spec->action == Word::SkipDestination)) {
            m_state.dest = Dest::Skip;
            return;
        }
        switch (m_state.dest) {
        case Dest::FontTable:
            if (spec && spec->action == Word::Held)
                break;
            if (spec)
                fontTableWord(*spec, hasParam, param);
            return;
        case Dest::ColourTable:
            if (spec && spec->action == Word::ColourComponent)
                colourTableWord(*spec, param);
            return;
        case Dest::Hold:
            if (spec && spec->action == Word::HeldResult)
                m_state.dest = m_state.resume;
            return;
        case Dest::PnDef:
        case Dest::PnBefore:
        case Dest::PnAfter:
            if (spec)
                numberingWord(*spec, hasParam, param);
            return;
        default: break;
        }
        if (spec)
            textWord(*spec, hasParam, param);
    }

    // A word in the text: what its entry says, with the parameter kept to its limits.
    void textWord(const WordSpec &s, bool hasParam, int param)
    {
        const bool on = !hasParam || param != 0;
        const int clamped = clampInt(param, s.lo, s.hi);
        switch (s.action) {
        // document
        case Word::CodePage: m_codePage = s.value ? s.value : (param > 0 ? param : 1252); return;
        case Word::DefaultFont: m_defaultFont = param; m_dirty = true; return;
        case Word::FontTable: m_state.dest = Dest::FontTable; m_fontEntry = INT_MIN; return;
        case Word::ColourTable: m_state.dest = Dest::ColourTable; startColour(); return;
        case Word::FootnoteStart: m_footnote = clamped; return;
        case Word::FootnoteStyle: m_noteStyle = NoteStyle(s.value); return;
        case Word::Held:
            m_state.resume = m_state.dest;
            m_state.dest = Dest::Hold;
            return;
        case Word::Numbering: startNumbering(); return;
        case Word::Label: m_state.label = true; return;
        // The text around a list number belongs to a numbering definition; anywhere else
        // it is a destination of its own that shows nothing.
        case Word::NumberText: m_state.dest = Dest::Skip; return;
        // text
        case Word::Paragraph: paragraph(); return;
        case Word::Cell: endCell(std::max(s.value, m_state.itap)); return;
        case Word::Row: endRow(std::max(s.value, m_state.itap)); return;
        case Word::Character: special(QChar(char16_t(s.value))); return;
        case Word::FootnoteMark: footnoteNumber(); return;
        // table rows
        case Word::RowDefinition:
        case Word::RowGap:
        case Word::RowLeft:
        case Word::RowAlign:
        case Word::CellEdge:
        case Word::CellBorderSide:
        case Word::CellShading:
        case Word::CellMerge:
        case Word::CellVAlign:
        case Word::ParagraphBorder:
        case Word::BorderWidth:
        case Word::BorderColour:
        case Word::BorderStyle:
            tableWord(s, clamped, param);
            return;
        case Word::InTable: m_state.itap = std::max(m_state.itap, 1); return;
        case Word::TableLevel: m_state.itap = clampInt(param, 0, m_maxTableDepth); return;
        // character look
        case Word::Plain: {
            m_dirty = true;
            GroupState reset;
            reset.uc = m_state.uc;
            reset.dest = m_state.dest;
            reset.resume = m_state.resume;
            reset.label = m_state.label;
            copyParagraphLook(m_state, reset);
            m_state = reset;
            return;
        }
        case Word::Font: m_dirty = true; m_state.font = param; return;
        case Word::FontSize: m_dirty = true; m_state.halfPoints = hasParam && param > 0 ? std::min(param, s.hi) : 0; return;
        case Word::Flag: m_dirty = true; m_state.*s.flag = s.value && on; return;
        case Word::VAlign: m_dirty = true; m_state.vAlign = QTextCharFormat::VerticalAlignment(s.value); return;
        case Word::Foreground: m_dirty = true; m_state.fg = std::max(param, 0); return;
        case Word::Background: m_dirty = true; m_state.bg = std::max(param, 0); return;
        // paragraph look
        case Word::ParagraphDefaults:
            copyParagraphLook(GroupState(), m_state);
            m_labelsWritten = false;
            return;
        case Word::Align: m_state.align = Qt::Alignment(s.value); return;
        case Word::Number: m_state.*s.number = clamped; return;
        default: return;   // a word of a table or destination that means nothing here
        }
    }

    // --- font and colour tables ---------------------------------------------

    void fontTableWord(const WordSpec &s, bool hasParam, int param)
    {
        if (s.action == Word::Font) {
            if (!hasParam)
                return;
            endFontEntry();
            if (m_fonts.size() < kMaxFonts || m_fonts.contains(param)) {
                m_fontEntry = param;
                m_fonts[param] = FontEntry();
            } else {
                m_fontEntry = INT_MIN;
            }
            return;
        }
        if (m_fontEntry == INT_MIN)
            return;
        FontEntry &e = m_fonts[m_fontEntry];
        switch (s.action) {
        case Word::FontEntryCharset:
            e.symbolCharset = param == 2;
            if (!e.codePage)
                e.codePage = codePageForCharset(param);
            break;
        case Word::FontEntryCodePage: e.codePage = param > 0 ? param : e.codePage; break;
        case Word::FontEntryFamily: e.hint = QFont::StyleHint(s.value); break;
        default: break;
        }
    }

    void fontNameByte(char c)
    {
        if (m_fontEntry == INT_MIN)
            return;
        if (c == ';') {
            endFontEntry();
            return;
        }
        if (m_fontName.size() < 256)
            m_fontName.append(c);
    }

    // An entry ends at its ";" or with its group; blanks between entries name nothing.
    void endFontEntry()
    {
        if (m_fontEntry != INT_MIN) {
            FontEntry &e = m_fonts[m_fontEntry];
            const int namePage = e.codePage > 0 ? e.codePage : m_codePage;
            const QString name = m_decoders.decode(namePage, m_fontName).trimmed();
            if (!name.isEmpty()) {
                e.name = name;
                if (const int picture = pictureFontCodePage(name))
                    e.codePage = picture;
            }
            m_dirty = true;
        }
        m_fontEntry = INT_MIN;
        m_fontName.clear();
    }

    void colourTableWord(const WordSpec &s, int param)
    {
        const int v = clampInt(param, s.lo, s.hi);
        (s.value == 0 ? m_red : s.value == 1 ? m_green : m_blue) = v;
        m_colourSet = true;
    }

    void startColour()
    {
        m_red = m_green = m_blue = 0;
        m_colourSet = false;
    }

    void colourTableByte(char c)
    {
        if (c != ';')
            return;
        if (m_colours.size() < kMaxColours)
            m_colours.append({m_colourSet ? QColor(m_red, m_green, m_blue) : QColor()});
        startColour();
        m_dirty = true;
    }

    QColor colourAt(int index) const
    {
        return index > 0 && index < m_colours.size() ? m_colours[index].colour : QColor();
    }

    // --- legacy list numbering ----------------------------------------------

    void startNumbering()
    {
        m_newNumbering = Numbering();
        m_state.dest = Dest::PnDef;
    }

    void numberingWord(const WordSpec &s, bool hasParam, int param)
    {
        Numbering &n = m_newNumbering;
        switch (s.action) {
        case Word::NumberKind: n.kind = PnKind(s.value); break;
        case Word::NumberBody:
            if (n.kind == PnKind::None)
                n.kind = PnKind::Decimal;
            break;
        case Word::NumberFont: n.font = param; break;
        case Word::NumberStart:
            if (hasParam) {
                n.start = clampInt(param, s.lo, s.hi);
                n.hasStart = true;
            }
            break;
        case Word::NumberText: m_state.dest = Dest(s.value); break;
        default: break;
        }
    }

    void numberingByte(char c)
    {
        QByteArray &text = m_state.dest == Dest::PnBefore ? m_newNumbering.before : m_newNumbering.after;
        if (text.size() < 32)
            text.append(c);
    }

    // Writers repeat the definition, start included, in every paragraph of a list: the
    // count goes on while the list does.
    void commitNumbering()
    {
        const Numbering &n = m_newNumbering;
        const bool sameList = m_lastList.kind == n.kind && m_lastList.before == n.before
                              && m_lastList.after == n.after && m_lastList.font == n.font;
        m_state.numbering = n;
        if (!sameList) {
            m_nextNumber = n.start;
            m_labelsWritten = false;
        }
        m_lastList = n;
    }

    // The label of a list paragraph whose writer left it to the reader.
    void numberingLabel()
    {
        const Numbering &n = m_state.numbering;
        if (n.kind == PnKind::None || n.kind == PnKind::Continue || m_labelsWritten)
            return;
        auto font = m_fonts.constFind(n.font);
        const int page = font != m_fonts.constEnd() && font->codePage ? font->codePage : m_codePage;
        QString label = m_decoders.decode(page, n.before);
        const int number = m_nextNumber;
        if (m_nextNumber < (1 << 20))
            ++m_nextNumber;
        switch (n.kind) {
        case PnKind::Bullet:
            if (label.isEmpty())
                label = QStringLiteral("\u2022");
            break;
        case PnKind::Decimal: label += QString::number(number); break;
        case PnKind::LowerLetter: label += alphaNumber(number, false); break;
        case PnKind::UpperLetter: label += alphaNumber(number, true); break;
        case PnKind::LowerRoman: label += romanNumber(number, false); break;
        case PnKind::UpperRoman: label += romanNumber(number, true); break;
        default: break;
        }
        label += m_decoders.decode(page, n.after);
        label += u'\t';
        appendText(label);
    }

    // --- tables --------------------------------------------------------------

    RowDef &rowDef() { return m_rowDefs[size_t(m_defLevel)]; }

    // Words of a row's definition; clamped is the parameter kept to the word's limits.
    void tableWord(const WordSpec &s, int clamped, int param)
    {
        switch (s.action) {
        case Word::RowDefinition:
            m_defLevel = clampInt(std::max(1, m_state.itap), 1, m_maxTableDepth);
            rowDef() = RowDef();
            m_cellDef = CellDef();
            m_borderSide = -1;
            return;
        case Word::RowGap: rowDef().gap = clamped; return;
        case Word::RowLeft: rowDef().left = clamped; return;
        case Word::RowAlign: rowDef().align = Qt::Alignment(s.value); return;
        case Word::CellEdge:
            if (rowDef().cells.size() < size_t(kMaxCellDefs)) {
                m_cellDef.right = clamped;
                rowDef().cells.push_back(m_cellDef);
            }
            m_cellDef = CellDef();
            m_borderSide = -1;
            return;
        case Word::CellBorderSide:
            m_borderSide = s.value;
            m_cellDef.border[s.value] = Border();
            return;
        case Word::CellShading: m_cellDef.background = std::max(param, 0); return;
        case Word::CellMerge:
            (s.value == 1 ? m_cellDef.vFirst : s.value == 2 ? m_cellDef.vMerged : s.value == 3 ? m_cellDef.hFirst
                                                                                               : m_cellDef.hMerged) = true;
            return;
        case Word::CellVAlign: m_cellDef.vAlign = QTextCharFormat::VerticalAlignment(s.value); return;
        case Word::ParagraphBorder: m_borderSide = -1; return;   // only a cell's own sides are drawn
        default: break;
        }
        if (m_borderSide < 0)
            return;
        Border &b = m_cellDef.border[m_borderSide];
        switch (s.action) {
        case Word::BorderWidth: b.width = clamped; return;
        case Word::BorderColour: b.colour = std::max(param, 0); return;
        case Word::BorderStyle: b.style = QTextFrameFormat::BorderStyle(s.value); return;
        default: return;
        }
    }

    int currentLevel() const { return std::min(m_state.itap, m_maxTableDepth); }

    // Opens tables down to this nesting level, or closes those deeper than it.
    void enterLevel(int level)
    {
        while (int(m_open.size()) > level)
            closeTable();
        while (int(m_open.size()) < level) {
            if (m_open.empty())
                flushRun();
            m_open.emplace_back();
        }
    }

    void endCell(int level)
    {
        if (m_state.dest != Dest::Text || m_state.hidden || m_full)
            return;
        level = std::min(level, m_maxTableDepth);
        flushPending();
        enterLevel(level);
        if (!countChar())
            return;
        OpenTable &t = m_open.back();
        endCellParagraph(t);
        t.rowCells.push_back(std::move(t.cell));
        t.cell = CellContent();
        m_paraStarted = m_paraHasLabel = false;
    }

    void endRow(int level)
    {
        if (m_state.dest != Dest::Text || m_state.hidden || m_full)
            return;
        level = std::min(level, m_maxTableDepth);
        flushPending();
        enterLevel(level);
        OpenTable &t = m_open.back();
        if (!t.para.runs.empty())
            endCellParagraph(t);
        finishRow(t, level);
    }

    static void endParagraphInto(OpenTable &t)
    {
        t.cell.items.push_back(CellItem{std::move(t.para), nullptr});
        t.para = Para();
    }

    // The paragraph that ends with its cell takes the look in force there.
    void endCellParagraph(OpenTable &t)
    {
        t.para.block = blockFormat();
        t.para.charFormat = currentFormat();
        endParagraphInto(t);
    }

    void finishRow(OpenTable &t, int level)
    {
        if (!t.para.runs.empty())
            endParagraphInto(t);
        if (!t.cell.items.empty()) {
            t.rowCells.push_back(std::move(t.cell));
            t.cell = CellContent();
        }
        if (t.rowCells.empty())
            return;
        t.cellCount += qsizetype(std::max(t.rowCells.size(), m_rowDefs[size_t(level)].cells.size()));
        t.table.rows.push_back(RowModel{m_rowDefs[size_t(level)], std::move(t.rowCells)});
        t.rowCells.clear();
        if (t.cellCount > kMaxTableCells) {   // a grid that size goes out in parts
            closeTable();
            m_open.emplace_back();
        }
    }

    // The innermost table is complete: into its parent's cell, or into the document.
    void closeTable()
    {
        const int level = int(m_open.size());
        finishRow(m_open.back(), level);
        auto table = std::make_shared<TableModel>(std::move(m_open.back().table));
        m_open.pop_back();
        if (table->rows.empty())
            return;
        if (m_open.empty()) {
            emitTable(m_cursor, *table);
        } else {
            OpenTable &parent = m_open.back();
            if (!parent.para.runs.empty())
                endCellParagraph(parent);
            parent.cell.items.push_back(CellItem{Para(), std::move(table)});
        }
    }

    void emitTable(QTextCursor &cursor, const TableModel &model)
    {
        std::vector<GridRow> gridRows;
        gridRows.reserve(model.rows.size());
        for (const RowModel &row : model.rows)
            gridRows.push_back(GridRow{row.def, row.cells.size()});
        const TableGrid grid = tableGrid(gridRows);
        const int columns = grid.columns();
        const qsizetype cellsInGrid = qsizetype(columns) * qsizetype(model.rows.size());
        if (columns < 1 || columns > kMaxColumns || cellsInGrid > kMaxTableCells
            || m_count + cellsInGrid + 3 > m_limits.maxChars) {
            emitFlat(cursor, model);
            return;
        }
        m_count += cellsInGrid + 3;   // a cell marker each, the table's end and a paragraph before it
        const std::vector<int> &edges = grid.edges;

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
        if (first.align == Qt::AlignLeft && first.left + first.gap > 0)
            tf.setLeftMargin(twipsToPixels(first.left + first.gap));
        QList<QTextLength> widths;
        for (int c = 0; c < columns; ++c)
            widths << QTextLength(QTextLength::FixedLength, twipsToPixels(edges[size_t(c) + 1] - edges[size_t(c)]));
        tf.setColumnWidthConstraints(widths);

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
            QTextTableCellFormat cf = cell.format().toTableCellFormat();
            const qreal pad = twipsToPixels(p.gap);
            cf.setLeftPadding(pad);
            cf.setRightPadding(pad);
            cf.setTopPadding(1);
            cf.setBottomPadding(1);
            const CellDef &d = p.def;
            cf.setVerticalAlignment(d.vAlign);
            const QColor shading = colourAt(d.background);
            if (shading.isValid())
                cf.setBackground(shading);
            for (int side = 0; side < 4; ++side) {
                const Border &b = d.border[side];
                if (b.style == QTextFrameFormat::BorderStyle_None)
                    continue;
                const qreal width = std::max(1.0, std::round(twipsToPixels(b.width)));
                const QColor c = colourAt(b.colour);
                const QBrush brush(c.isValid() ? c : m_base.foreground());   // automatic: the text's colour
                switch (side) {
                case 0: cf.setTopBorder(width); cf.setTopBorderStyle(b.style); cf.setTopBorderBrush(brush); break;
                case 1: cf.setLeftBorder(width); cf.setLeftBorderStyle(b.style); cf.setLeftBorderBrush(brush); break;
                case 2: cf.setBottomBorder(width); cf.setBottomBorderStyle(b.style); cf.setBottomBorderBrush(brush); break;
                default: cf.setRightBorder(width); cf.setRightBorderStyle(b.style); cf.setRightBorderBrush(brush); break;
                }
            }
            cell.setFormat(cf);
            if (p.cell >= 0) {
                QTextCursor c = cell.firstCursorPosition();
                emitItems(c, model.rows[size_t(p.row)].cells[size_t(p.cell)], true, shading);
            }
        }
        cursor.setPosition(table->lastPosition() + 1);
    }

    // A cell's own look is the character format of its first block: that one keeps it.
    void emitItems(QTextCursor &c, const CellContent &content, bool cellStart, const QColor &shading)
    {
        // On a shaded cell automatic text is black, or white where the shading is dark.
        const qreal luma = 0.299 * shading.redF() + 0.587 * shading.greenF() + 0.114 * shading.blueF();
        const QColor automatic = luma > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
        bool fresh = true;   // the cursor's block is still empty and unformatted
        for (const CellItem &item : content.items) {
            if (item.table) {
                emitTable(c, *item.table);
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
    void emitFlat(QTextCursor &cursor, const TableModel &model)
    {
        for (const RowModel &row : model.rows)
            for (const CellContent &cell : row.cells)
                for (const CellItem &item : cell.items) {
                    if (item.table) {
                        emitFlat(cursor, *item.table);
                        continue;
                    }
                    if (cursor.block().length() > 1) {
                        if (!countChar())
                            return;
                        cursor.insertBlock();
                    }
                    cursor.setBlockFormat(item.para.block);
                    cursor.setBlockCharFormat(item.para.charFormat);
                    for (const Run &r : item.para.runs)
                        cursor.insertText(r.text, r.format);
                }
        if (cursor.block().length() > 1 && countChar())
            cursor.insertBlock();
    }

    // --- text ----------------------------------------------------------------

    void textByte(char c)
    {
        m_groupStart = m_starred = false;
        switch (m_state.dest) {
        case Dest::Skip:
        case Dest::Hold:
        case Dest::PnDef:
            return;
        case Dest::PnBefore:
        case Dest::PnAfter: numberingByte(c); return;
        case Dest::FontTable: fontNameByte(c); return;
        case Dest::ColourTable: colourTableByte(c); return;
        case Dest::Text: break;
        }
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        // Every font change is a control word or a group, and both flush what is waiting.
        if (m_pending.isEmpty())
            m_pendingCodePage = currentCodePage();
        m_pending.append(c);
    }

    void unicodeChar(int param)
    {
        if (m_state.dest != Dest::Text)
            return;
        const int unit = param < 0 ? param + 65536 : param;
        if (unit > 0 && unit <= 0xFFFF) {
            // Picture fonts' glyphs as Word and OpenOffice write them: in the private use area.
            const int page = currentCodePage();
            if (unit >= 0xF020 && unit <= 0xF0FF) {
                // Without its picture font (writers drop it from list labels) a glyph is
                // read as Symbol's in text, and as a bullet's shape in a list label.
                int font = page;
                if (font != kWingdingsCodePage && font != kDingbatsCodePage && font != kSymbolCodePage)
                    font = m_state.label && unit != 0xF0B7 ? kWingdingsCodePage : kSymbolCodePage;
                appendText(glyphText(font, QByteArray(1, char(unit - 0xF000))));
            } else if (unit >= 0xE000 && unit <= 0xF8FF && (m_state.label || page == kSymbolCodePage)) {
                // The picture fonts' own private glyphs (OpenSymbol's squares and arrows) have
                // no Unicode twin that one could be sure of: a bullet stands in.
                appendText(QStringLiteral("\u2022"));
            } else {
                appendText(QString(QChar(char16_t(unit))));
            }
        }
        m_skip = m_state.uc;
    }

    void special(QChar ch)
    {
        flushPending();
        m_groupStart = false;
        if (m_state.dest != Dest::Text)
            return;
        appendText(QString(ch));
    }

    void footnoteNumber()
    {
        if (m_state.dest != Dest::Text)
            return;
        const auto saved = m_state.vAlign;
        m_state.vAlign = QTextCharFormat::AlignSuperScript;
        m_dirty = true;
        appendText(noteMark(m_noteStyle, m_footnote));
        if (m_footnote < (1 << 20))
            ++m_footnote;
        m_state.vAlign = saved;
        m_dirty = true;
    }

    // The current font's entry; a number missing from the table means the default font.
    QHash<int, FontEntry>::const_iterator currentFont() const
    {
        auto it = m_fonts.constFind(m_state.font >= 0 ? m_state.font : m_defaultFont);
        return it != m_fonts.constEnd() ? it : m_fonts.constFind(m_defaultFont);
    }

    int currentCodePage() const
    {
        auto it = currentFont();
        if (it != m_fonts.constEnd() && it->codePage != 0)
            return it->codePage;
        return m_codePage;
    }

    void flushPending()
    {
        if (m_pending.isEmpty())
            return;
        const QString text = m_decoders.decode(m_pendingCodePage, m_pending);
        m_pending.clear();
        appendText(text);
    }

    bool countChar()
    {
        if (m_count + 1 > m_limits.maxChars) {
            m_full = m_done = true;
            return false;
        }
        ++m_count;
        return true;
    }

    void appendText(const QString &text)
    {
        if (m_state.hidden || m_full)
            return;
        if (m_state.label) {
            m_paraHasLabel = true;
        } else if (!m_paraStarted) {
            m_paraStarted = true;
            if (!m_paraHasLabel)
                numberingLabel();
        }
        m_paraStarted = true;
        const int level = currentLevel();
        if (level != int(m_open.size()))
            enterLevel(level);
        const QTextCharFormat &f = currentFormat();
        QString part = text;
        const qsizetype room = m_limits.maxChars - m_count;
        if (part.size() >= room) {
            part.truncate(room);
            m_full = m_done = true;
        }
        m_count += part.size();
        if (level > 0) {
            std::vector<Run> &runs = m_open.back().para.runs;
            if (!runs.empty() && runs.back().format == f)
                runs.back().text += part;
            else
                runs.push_back(Run{part, f});
            return;
        }
        if (f != m_runFormat) {
            flushRun();
            m_runFormat = f;
        }
        m_run += part;
    }

    void flushRun()
    {
        if (m_run.isEmpty())
            return;
        m_cursor.insertText(m_run, m_runFormat);
        m_run.clear();
    }

    const QTextCharFormat &currentFormat()
    {
        if (!m_dirty)
            return m_format;
        m_dirty = false;
        QTextCharFormat f = m_base;
        auto it = currentFont();
        // Picture fonts' glyphs are read as the Unicode characters they draw, which the
        // text font shows; the picture font itself may not even map them.
        if (it != m_fonts.constEnd() && !it->name.isEmpty() && it->codePage >= 0) {
            f.setFontFamilies(QStringList{it->name});
            f.setFontStyleHint(it->hint);
        }
        if (m_state.halfPoints > 0)
            f.setProperty(QTextFormat::FontPixelSize, std::max(1, halfPointsToPixels(m_state.halfPoints)));
        f.setFontWeight(m_state.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(m_state.italic);
        f.setFontUnderline(m_state.underline);
        f.setFontStrikeOut(m_state.strike);
        f.setVerticalAlignment(m_state.vAlign);
        if (const QColor fg = colourAt(m_state.fg); fg.isValid())
            f.setForeground(fg);
        else
            f.setProperty(kAutomaticColour, true);
        if (const QColor bg = colourAt(m_state.bg); bg.isValid())
            f.setBackground(bg);
        m_format = f;
        return m_format;
    }

    QTextBlockFormat blockFormat() const
    {
        QTextBlockFormat b;
        b.setAlignment(m_state.align);
        b.setLeftMargin(twipsToPixels(m_state.li));
        b.setRightMargin(twipsToPixels(m_state.ri));
        b.setTextIndent(twipsToPixels(m_state.fi));
        b.setTopMargin(twipsToPixels(m_state.sb));
        b.setBottomMargin(twipsToPixels(m_state.sa));
        if (m_state.sl != 0 && m_state.slMult)
            b.setLineHeight(std::abs(m_state.sl) * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (m_state.sl > 0)
            b.setLineHeight(twipsToPixels(m_state.sl), QTextBlockFormat::MinimumHeight);
        else if (m_state.sl < 0)
            b.setLineHeight(twipsToPixels(-m_state.sl), QTextBlockFormat::FixedHeight);
        // A hanging first line tabs to the paragraph's indent, as word processors do. Tab
        // stops count from where the first line starts, the indent plus the hanging part.
        if (m_state.fi < 0 && m_state.li > 0)
            b.setTabPositions({QTextOption::Tab(twipsToPixels(-m_state.fi), QTextOption::LeftTab)});
        return b;
    }

    void paragraph()
    {
        if (m_state.dest != Dest::Text || m_state.hidden || m_full)
            return;
        const int level = currentLevel();
        enterLevel(level);
        if (!countChar())
            return;
        // A writer that wrote out a list's labels wrote one for every item: the
        // paragraphs that follow without one are past the list's end.
        if (m_paraHasLabel && m_state.numbering.kind != PnKind::None)
            m_labelsWritten = true;
        m_paraStarted = m_paraHasLabel = false;
        if (m_state.numbering.kind == PnKind::None)
            m_lastList = Numbering();
        if (level > 0) {
            OpenTable &t = m_open.back();
            t.para.block = blockFormat();
            t.para.charFormat = currentFormat();
            endParagraphInto(t);
            return;
        }
        flushRun();
        m_cursor.setBlockFormat(blockFormat());
        m_cursor.setBlockCharFormat(currentFormat());
        m_cursor.insertBlock();
    }

    void finish()
    {
        flushPending();
        enterLevel(0);
        flushRun();
        m_cursor.setBlockFormat(blockFormat());
    }

    static void copyParagraphLook(const GroupState &from, GroupState &to)
    {
        to.align = from.align;
        to.li = from.li;
        to.ri = from.ri;
        to.fi = from.fi;
        to.sb = from.sb;
        to.sa = from.sa;
        to.sl = from.sl;
        to.slMult = from.slMult;
        to.itap = from.itap;
        to.numbering = from.numbering;
    }

    Tokenizer m_tokens;
    QTextCursor &m_cursor;
    const QTextCharFormat m_base;
    const TextLimits m_limits;
    const int m_maxTableDepth;

    GroupState m_state;
    QList<GroupState> m_stack;   // on the heap: real files nest thousands of groups deep
    int m_ignoredDepth = 0;
    bool m_done = false;
    bool m_full = false;
    int m_skip = 0;
    bool m_groupStart = false;
    bool m_starred = false;

    int m_codePage = 1252;
    int m_defaultFont = -1;
    QHash<int, FontEntry> m_fonts;
    int m_fontEntry = INT_MIN;
    QByteArray m_fontName;
    QList<ColourEntry> m_colours;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourSet = false;

    Numbering m_newNumbering;   // the one being read
    Numbering m_lastList;       // the list the previous paragraphs belonged to
    bool m_labelsWritten = false;   // the current list's items carry labels written out
    int m_nextNumber = 1;
    bool m_paraStarted = false;
    bool m_paraHasLabel = false;
    int m_footnote = 1;
    NoteStyle m_noteStyle = NoteStyle::Arabic;

    std::vector<OpenTable> m_open;
    std::vector<RowDef> m_rowDefs;   // per nesting level, the latest row definition
    int m_defLevel = 1;
    CellDef m_cellDef;
    int m_borderSide = -1;

    Decoders m_decoders;
    QByteArray m_pending;
    int m_pendingCodePage = 1252;

    bool m_dirty = true;
    QTextCharFormat m_format;
    QTextCharFormat m_runFormat;
    QString m_run;
    qsizetype m_count = 0;
};

} // namespace

void buildDocument(QTextCursor &cursor, const QByteArray &bytes, const QTextCharFormat &base,
                   const TextLimits &limits)
{
    Reader(bytes, cursor, base, limits).run();
}

} // namespace discora::richtext
