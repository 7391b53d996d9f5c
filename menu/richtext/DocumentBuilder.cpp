/*
 * Turns the bytes of an RTF text into formatted text at a cursor, in one forward pass. run() pulls
 * tokens and sends braces to the group stack, control words through their table entry to
 * textWord() or to the handler of the current destination, and text bytes to m_pending until a
 * flush decodes them. Shown text then passes appendText(), which adds a list label, picks the
 * table level, keeps to the character budget and hands it to the writer or the table reader. The
 * methods share m_state, the look and destination of the innermost group, so waiting bytes have to
 * be flushed before it changes.
 */
#include "menu/richtext/DocumentBuilder.h"

#include "menu/richtext/Charsets.h"
#include "menu/richtext/ColourTable.h"
#include "menu/richtext/ControlWords.h"
#include "menu/richtext/DocumentWriter.h"
#include "menu/richtext/FontTable.h"
#include "menu/richtext/GroupState.h"
#include "menu/richtext/ListNumbering.h"
#include "menu/richtext/Numbers.h"
#include "menu/richtext/TableReader.h"
#include "menu/richtext/TableRows.h"
#include "menu/richtext/Tokenizer.h"

#include <QFont>
#include <QList>
#include <QTextBlockFormat>
#include <QTextCursor>

#include <algorithm>
#include <cmath>

namespace discora::richtext {

// There are 144 half points and 96 pixels to the inch, so 24 half points (12 points) give 16
// pixels. Halves round away from zero.
int halfPointsToPixels(int halfPoints)
{
    return int(std::lround(halfPoints * 96.0 / 144.0));
}

namespace {

// If lo is above hi, hi wins. A word entry without limits has both at 0, which turns every
// parameter into 0.
int clampInt(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

// The document as the tokens build it: group states and the text with its looks. The
// font and colour tables, list numbering and tables have handlers of their own; the
// writer puts the result into the document.
class Reader
{
public:
    // The tokenizer reads straight from the buffer of bytes, which must outlive the reader. The
    // two lambdas hold this, so a Reader must not be copied or moved; they let the tables ask for
    // the look in force at the moment they need it.
    Reader(const QByteArray &bytes, QTextCursor &cursor, const QTextCharFormat &base,
           const TextLimits &limits)
        : m_tokens(bytes.constData(), bytes.constData() + bytes.size()), m_base(base), m_limits(limits),
          m_maxTableDepth(std::max(1, limits.maxTableDepth)), m_budget(limits.maxChars),
          m_writer(cursor, m_base, m_colours, m_budget), m_rowDefs(m_maxTableDepth),
          m_tables(m_writer, m_rowDefs, {[this] { return blockFormat(); }, [this] { return currentFormat(); }})
    {
    }

    // Ends in one of three ways: the input runs out, the outermost group closes, or the budget is
    // full. Each way calls finish() once, so a truncated text still gets its open tables and last
    // paragraph completed.
    void run()
    {
        Token t;
        while (!m_done && !m_budget.full()) {
            m_tokens.next(t);
            switch (t.kind) {
            case Token::End: finish(); return;
            case Token::GroupOpen: openGroup(); break;
            case Token::GroupClose: closeGroup(); break;
            case Token::Word:
                // Inside an ignored group just the braces are counted; every other token is
                // dropped here, before it can touch the state.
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
        // A group nested beyond the limit is dropped whole. With maxDepth 2 the third open brace
        // sets m_ignoredDepth to 1, and its closing brace brings it back to 0 without popping a
        // state that was never pushed.
        if (m_ignoredDepth > 0 || m_stack.size() >= m_limits.maxDepth) {
            ++m_ignoredDepth;
            return;
        }
        flushPending();
        // m_state itself is left as it is, so the new group inherits the look and destination
        // around it. The saved copy undoes its changes when the group closes.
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
        // The waiting bytes belong to the closing group and need its look, so they go out before
        // the outer state comes back.
        flushPending();
        if (m_state.dest == Dest::FontTable && m_fonts.endEntry(m_decoders, m_codePage))
            m_dirty = true;
        m_skip = 0;
        m_groupStart = m_starred = false;
        // The first open brace pushed the initial state, so one entry left means the outermost
        // group. That entry is not restored: finish() still needs the paragraph look in force at
        // the end of the text.
        if (m_stack.size() <= 1) {   // the outermost group closes (or one brace too many): nothing after it counts
            m_done = true;
            return;
        }
        const Dest closing = m_state.dest;
        m_state = m_stack.takeLast();
        // The definition is complete when its own group closes, not when a group within it does,
        // such as the text before the number. The result goes into the restored state, since
        // anything stored in the closing group would be lost with it.
        if (closing == Dest::PnDef && m_state.dest != Dest::PnDef)
            m_state.numbering = m_numbering.commit();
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
            // A symbol that shows nothing still counts as one fallback character.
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
        // The word may change the font, the look or the destination, and the bytes before it must
        // be decoded and written under the old ones.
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
        // An unknown word behind \* hides its group, while an unknown word without it is passed
        // over and the text after it stays. Skip lasts until the group closes, and groups inside
        // inherit it.
        if ((starred && !(spec && spec->starrable)) || (spec && spec->action == Word::SkipDestination)) {
            m_state.dest = Dest::Skip;
            return;
        }
        switch (m_state.dest) {
        case Dest::FontTable:
            // Leaves the switch and reaches textWord(), which notes FontTable as the destination
            // to resume. A font name can thus come from the held group's result part.
            if (spec && spec->action == Word::Held)
                break;
            if (spec) {
                m_fonts.word(*spec, hasParam, param, m_decoders, m_codePage);
                m_dirty = true;
            }
            return;
        case Dest::ColourTable:
            if (spec && spec->action == Word::ColourComponent)
                m_colours.component(*spec, param);
            return;
        case Dest::Hold:
            if (spec && spec->action == Word::HeldResult)
                m_state.dest = m_state.resume;
            return;
        case Dest::PnDef:
        case Dest::PnBefore:
        case Dest::PnAfter:
            if (spec)
                m_numbering.word(*spec, hasParam, param, m_state.dest);
            return;
        default: break;
        }
        if (spec)
            textWord(*spec, hasParam, param);
    }

    // A word in the text: what its entry says, with the parameter kept to its limits.
    void textWord(const WordSpec &s, bool hasParam, int param)
    {
        // \b and \b1 turn bold on, \b0 turns it off.
        const bool on = !hasParam || param != 0;
        // Meaningful just for words whose entry has limits; for the others it is 0, and their
        // cases use param or value.
        const int clamped = clampInt(param, s.lo, s.hi);
        switch (s.action) {
        // document
        case Word::CodePage: m_codePage = s.value ? s.value : (param > 0 ? param : 1252); return;
        // Text whose font number is missing from the table falls back on this font, so the cached
        // format may be out of date.
        case Word::DefaultFont: m_defaultFont = param; m_dirty = true; return;
        case Word::FontTable: m_state.dest = Dest::FontTable; m_fonts.start(); return;
        case Word::ColourTable: m_state.dest = Dest::ColourTable; m_colours.start(); return;
        case Word::FootnoteStart: m_footnote = clamped; return;
        case Word::FootnoteStyle: m_noteStyle = NoteStyle(s.value); return;
        case Word::Held:
            // Has to be saved before the next line overwrites the destination.
            m_state.resume = m_state.dest;
            m_state.dest = Dest::Hold;
            return;
        case Word::Numbering:
            m_numbering.startDefinition();
            m_state.dest = Dest::PnDef;
            return;
        case Word::Label: m_state.label = true; return;
        // The text around a list number belongs to a numbering definition; anywhere else
        // it is a destination of its own that shows nothing.
        case Word::NumberText: m_state.dest = Dest::Skip; return;
        // text
        case Word::Paragraph: paragraph(); return;
        // The higher of the two levels counts. For a word with value 1, a paragraph at level 0
        // still ends a cell of level 1, and one at level 2 ends a cell of level 2.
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
            // Both forms of the parameter are passed on: widths and edges need the clamped one,
            // while a colour number has no limits and would arrive as 0.
            m_rowDefs.word(s, clamped, param, m_state.itap);
            return;
        // Raises level 0 to 1 but leaves a nested table's deeper level alone.
        case Word::InTable: m_state.itap = std::max(m_state.itap, 1); return;
        case Word::TableLevel: m_state.itap = clampInt(param, 0, m_maxTableDepth); return;
        // character look
        case Word::Plain: {
            m_dirty = true;
            // Starts from a fresh state and carries over what is not character look. Without the
            // label flag, for instance, the rest of a list label would count as body text. A new
            // field of GroupState that \plain must not reset has to be copied here or in
            // copyParagraphLook().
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
        // An entry with value 0 switches its field off whatever the parameter says.
        case Word::Flag: m_dirty = true; m_state.*s.flag = s.value && on; return;
        case Word::VAlign: m_dirty = true; m_state.vAlign = QTextCharFormat::VerticalAlignment(s.value); return;
        // Negative colour numbers become entry 0.
        case Word::Foreground: m_dirty = true; m_state.fg = std::max(param, 0); return;
        case Word::Background: m_dirty = true; m_state.bg = std::max(param, 0); return;
        // paragraph look
        case Word::ParagraphDefaults:
            // The copied fields include the table level and the numbering, so both return to their
            // defaults as well. The character look stays, and with it the cached format.
            copyParagraphLook(GroupState(), m_state);
            m_numbering.paragraphDefaults();
            return;
        case Word::Align: m_state.align = Qt::Alignment(s.value); return;
        case Word::Number: m_state.*s.number = clamped; return;
        default: return;   // a word of a table or destination that means nothing here
        }
    }

    // --- tables --------------------------------------------------------------

    int currentLevel() const { return std::min(m_state.itap, m_maxTableDepth); }

    void endCell(int level)
    {
        if (m_state.dest != Dest::Text || m_state.hidden || m_budget.full())
            return;
        level = std::min(level, m_maxTableDepth);
        // Flushing can itself move to another table level, as appendText() follows the current
        // paragraph's level. The level to end is therefore entered afterwards.
        flushPending();
        m_tables.enterLevel(level);
        // A cell costs budget even when empty, which bounds the cells a text can create.
        if (!m_budget.take())
            return;
        m_tables.endCell();
        // The cell mark also ends the cell's last paragraph, so the next text may start with a
        // list label of its own.
        m_paraStarted = m_paraHasLabel = false;
    }

    void endRow(int level)
    {
        // The same conditions as for a cell, but a row takes nothing from the budget.
        if (m_state.dest != Dest::Text || m_state.hidden || m_budget.full())
            return;
        level = std::min(level, m_maxTableDepth);
        flushPending();
        m_tables.enterLevel(level);
        m_tables.endRow(level);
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
        case Dest::PnAfter: m_numbering.byte(c, m_state.dest); return;
        case Dest::FontTable:
            m_fonts.nameByte(c, m_decoders, m_codePage);
            m_dirty = true;
            return;
        case Dest::ColourTable:
            if (m_colours.byte(c))
                m_dirty = true;
            return;
        case Dest::Text: break;
        }
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        // Every font change is a control word or a group, and both flush what is waiting.
        if (m_pending.isEmpty())
            m_pendingCodePage = currentCodePage();
        // Bytes are collected, not decoded one at a time, because a character may span several: in
        // code page 932, \'82\'a0 is a single letter. The code page is fixed by the first byte.
        m_pending.append(c);
    }

    void unicodeChar(int param)
    {
        if (m_state.dest != Dest::Text)
            return;
        // Parameters are often written as signed 16-bit numbers: -3913 stands for 61623, which is
        // 0xF0B7.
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
                // The low byte is the glyph's place in the picture font's own encoding: 0xF0B7
                // becomes the byte 0xB7.
                appendText(glyphText(font, QByteArray(1, char(unit - 0xF000))));
            } else if (unit >= 0xE000 && unit <= 0xF8FF && (m_state.label || page == kSymbolCodePage)) {
                // The picture fonts' own private glyphs (OpenSymbol's squares and arrows) have
                // no Unicode twin that one could be sure of: a bullet stands in.
                appendText(QStringLiteral("\u2022"));
            } else {
                appendText(QString(QChar(char16_t(unit))));
            }
        }
        // Set even when the value was 0 or out of range and nothing was shown, since the fallback
        // follows all the same.
        m_skip = m_state.uc;
    }

    void special(QChar ch)
    {
        // Control symbols get here without a flush, and in a~b the waiting a must come out before
        // the space.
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
        // The mark is superscript whatever the text around it is. The format is marked out of date
        // twice: once so that the mark gets the raised look, once so that the text after it does
        // not keep it.
        const auto saved = m_state.vAlign;
        m_state.vAlign = QTextCharFormat::AlignSuperScript;
        m_dirty = true;
        appendText(noteMark(m_noteStyle, m_footnote));
        // The count advances in hidden text too, and stops at 1048576 so that it cannot overflow.
        if (m_footnote < (1 << 20))
            ++m_footnote;
        m_state.vAlign = saved;
        m_dirty = true;
    }

    // The current font's entry; a number missing from the table means the default font.
    const FontEntry *currentFont() const { return m_fonts.find(m_state.font, m_defaultFont); }

    // A font entry with page 0 names none, and the document's code page applies. Picture fonts
    // pass their own special pages on to the caller.
    int currentCodePage() const
    {
        const FontEntry *font = currentFont();
        return font && font->codePage != 0 ? font->codePage : m_codePage;
    }

    // Writes the bytes with the look m_state has now, but decodes them with the page noted at the
    // first byte. Callers about to change m_state call this first.
    void flushPending()
    {
        if (m_pending.isEmpty())
            return;
        const QString text = m_decoders.decode(m_pendingCodePage, m_pending);
        m_pending.clear();
        appendText(text);
    }

    // The first visible text of a paragraph brings the list label with it. If numbering gives "1."
    // and the text is "Item", the nested call writes "1." and this one then writes "Item".
    // m_paraStarted is set before the nested call, which keeps it from asking for a label again.
    void appendText(const QString &text)
    {
        if (m_state.hidden || m_budget.full())
            return;
        if (m_state.label) {
            // A label written out in the text itself takes the place of the computed one, so a
            // number is not shown twice.
            m_paraHasLabel = true;
        } else if (!m_paraStarted) {
            m_paraStarted = true;
            if (!m_paraHasLabel) {
                const QString label = m_numbering.label(m_state.numbering, m_fonts, m_codePage, m_decoders);
                if (!label.isEmpty())
                    appendText(label);
            }
        }
        m_paraStarted = true;
        const int level = currentLevel();
        if (level != m_tables.depth())
            m_tables.enterLevel(level);
        const QTextCharFormat &f = currentFormat();
        // Fitted after the label was written, because the label has already used part of the
        // budget.
        const QString part = m_budget.fit(text);
        if (level > 0)
            m_tables.text(part, f);
        else
            m_writer.text(part, f);
    }

    // Rebuilt when m_dirty is set, otherwise the cached copy is returned. Code that changes the
    // font, the size, a flag or a colour, or a table behind them, has to set m_dirty, or the text
    // keeps its old look.
    const QTextCharFormat &currentFormat()
    {
        if (!m_dirty)
            return m_format;
        m_dirty = false;
        QTextCharFormat f = m_base;
        // Picture fonts' glyphs are read as the Unicode characters they draw, which the
        // text font shows; the picture font itself may not even map them.
        if (const FontEntry *font = currentFont(); font && !font->name.isEmpty() && font->codePage >= 0) {
            f.setFontFamilies(QStringList{font->name});
            f.setFontStyleHint(font->hint);
        }
        if (m_state.halfPoints > 0)
            f.setProperty(QTextFormat::FontPixelSize, std::max(1, halfPointsToPixels(m_state.halfPoints)));
        // Set explicitly even when off; otherwise a bold or italic base format would show through
        // text that is neither.
        f.setFontWeight(m_state.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(m_state.italic);
        f.setFontUnderline(m_state.underline);
        f.setFontStrikeOut(m_state.strike);
        f.setVerticalAlignment(m_state.vAlign);
        // Without a valid colour the base format's foreground stays, and the property marks it as
        // not chosen by the text.
        if (const QColor fg = m_colours.at(m_state.fg); fg.isValid())
            f.setForeground(fg);
        else
            f.setProperty(kAutomaticColour, true);
        if (const QColor bg = m_colours.at(m_state.bg); bg.isValid())
            f.setBackground(bg);
        m_format = f;
        return m_format;
    }

    // In multiple mode 240 is a single line, so \sl360 gives 150 percent. For the hanging tab, an
    // indent of 720 twips with a first line of -360 starts that line at 360, and a stop 360
    // further on lands on 720, where the other lines begin.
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
        if (m_state.dest != Dest::Text || m_state.hidden || m_budget.full())
            return;
        const int level = currentLevel();
        // An empty paragraph has written no text that could have changed the level, so it is
        // entered here.
        m_tables.enterLevel(level);
        if (!m_budget.take())
            return;
        // Has to come before the flags are cleared: the numbering is told whether this paragraph
        // carried a label.
        m_numbering.paragraphEnded(m_paraHasLabel, m_state.numbering);
        m_paraStarted = m_paraHasLabel = false;
        if (level > 0)
            m_tables.paragraph(blockFormat(), currentFormat());
        else
            m_writer.paragraph(blockFormat(), currentFormat());
    }

    void finish()
    {
        flushPending();
        // Going to level 0 leaves the tables still open when the text stops inside one, before the
        // last paragraph gets its look.
        m_tables.enterLevel(0);
        m_writer.finish(blockFormat());
    }

    // Shared by \plain, which keeps these fields, and \pard, which resets them. A new paragraph
    // field has to be added here to work with both.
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

    // The order of declaration is the order of construction. The writer is given the base format,
    // the colours and the budget, and the table reader the writer and the row definitions, so
    // those must stand above them.
    Tokenizer m_tokens;
    const QTextCharFormat m_base;
    const TextLimits m_limits;
    const int m_maxTableDepth;
    CharBudget m_budget;
    FontTable m_fonts;
    ColourTable m_colours;
    DocumentWriter m_writer;
    ListNumbering m_numbering;
    RowDefinitions m_rowDefs;
    TableReader m_tables;

    GroupState m_state;
    QList<GroupState> m_stack;   // on the heap: real files nest thousands of groups deep
    // Number of open groups being dropped; 0 while the text is read normally.
    int m_ignoredDepth = 0;
    bool m_done = false;
    int m_skip = 0;
    // True from an open brace until the first thing after it, the one place where \* counts.
    bool m_groupStart = false;
    bool m_starred = false;

    int m_codePage = 1252;
    // -1 until the text names a default font.
    int m_defaultFont = -1;

    bool m_paraStarted = false;
    bool m_paraHasLabel = false;
    int m_footnote = 1;
    NoteStyle m_noteStyle = NoteStyle::Arabic;

    Decoders m_decoders;
    QByteArray m_pending;
    int m_pendingCodePage = 1252;

    bool m_dirty = true;
    QTextCharFormat m_format;
};

} // namespace

// The reader lives for this one call, so nothing carries over from one text to the next.
void buildDocument(QTextCursor &cursor, const QByteArray &bytes, const QTextCharFormat &base,
                   const TextLimits &limits)
{
    Reader(bytes, cursor, base, limits).run();
}

} // namespace discora::richtext
