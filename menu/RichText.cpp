#include "menu/RichText.h"

#include "platform/TextCodec.h"

#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace discora {

int halfPointsToPixels(int halfPoints)
{
    return int(std::lround(halfPoints * 96.0 / 144.0));
}

bool isRichText(const QByteArray &bytes)
{
    return bytes.startsWith("{\\rtf");
}

namespace {

// Half points: RichEdit's own ceiling of 1638 points.
constexpr int kMaxHalfPoints = 2 * 1638;
// Indents beyond a 22-inch page make no sense and would only starve the layout.
constexpr int kMaxTwips = 31680;
constexpr int kMaxColours = 4096;
constexpr int kMaxFonts = 4096;

enum class Dest { Text, Skip, FontTable, ColourTable };

struct GroupState
{
    Dest dest = Dest::Text;
    // character look
    int font = -1;        // font table number; -1 is the document's default font
    int halfPoints = 0;   // 0 keeps the base size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    QTextCharFormat::VerticalAlignment vAlign = QTextCharFormat::AlignNormal;
    int fg = 0;           // colour table index; 0 is automatic
    int bg = 0;           // colour table index; 0 is none
    int uc = 1;           // fallback characters after \uN
    // paragraph look
    Qt::Alignment align = Qt::AlignLeft;
    int li = 0, ri = 0, fi = 0;   // twips
    int sb = 0, sa = 0;           // space before and after, twips
    int sl = 0;                   // line spacing: 0 single, > 0 at least, < 0 exactly (twips)
    bool slMult = false;          // sl counts 240ths of a single line instead
};

struct FontEntry
{
    QString name;
    int codePage = 0;    // 0: the document's
    QFont::StyleHint hint = QFont::AnyStyle;
};

struct ColourEntry
{
    QColor colour;       // invalid: automatic
};

// Code pages implied by the font character sets that name one.
int codePageForCharset(int charset)
{
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    default: return 0;   // ANSI, default, symbol...: the document's code page
    }
}

int clampInt(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

class Decoders
{
public:
    QString decode(int codePage, const QByteArray &bytes)
    {
        if (codePage == 65001)
            return QString::fromUtf8(bytes);
        if (codePage != 1252 && codePage > 0)
            if (QStringDecoder *d = decoder(codePage))
                return d->decode(bytes);
        return platform::decodeWindows1252(bytes);
    }

private:
    QStringDecoder *decoder(int codePage)
    {
        auto it = m_cache.find(codePage);
        if (it == m_cache.end()) {
            std::shared_ptr<QStringDecoder> found;
            const QByteArray names[] = {"windows-" + QByteArray::number(codePage),
                                        "cp" + QByteArray::number(codePage),
                                        codePage == 10000 ? QByteArray("macintosh") : QByteArray()};
            for (const QByteArray &name : names) {
                if (name.isEmpty())
                    continue;
                auto d = std::make_shared<QStringDecoder>(name.constData(), QStringDecoder::Flag::Stateless);
                if (d->isValid()) {
                    found = d;
                    break;
                }
            }
            it = m_cache.insert(codePage, found);
        }
        return it->get();
    }

    QHash<int, std::shared_ptr<QStringDecoder>> m_cache;
};

// Destinations whose content is never shown.
bool isSkippedDestination(const QByteArray &w)
{
    static const char *const names[] = {
        "annotation", "atnauthor", "atnid", "author", "bkmkend", "bkmkstart", "buptim",
        "colorschememapping", "comment", "company", "creatim", "datafield", "datastore",
        "doccomm", "docvar", "falt", "fldinst", "filetbl", "footer", "footerf", "footerl",
        "footerr", "footnote", "ftncn", "ftnsep", "ftnsepc", "generator", "header", "headerf",
        "headerl", "headerr", "info", "keywords", "latentstyles", "listoverridetable",
        "listtable", "nonshppict", "object", "operator", "panose", "pict", "printim",
        "pn", "private", "revtbl", "revtim", "rsidtbl", "stylesheet", "subject", "tc", "template",
        "themedata", "title", "txe", "userprops", "xe", "xmlnstbl"};
    for (const char *n : names)
        if (w == n)
            return true;
    return false;
}

class Reader
{
public:
    Reader(const QByteArray &bytes, QTextCursor &cursor, const QTextCharFormat &base,
           const TextLimits &limits)
        : m_p(bytes.constData()), m_end(bytes.constData() + bytes.size()), m_cursor(cursor),
          m_base(base), m_limits(limits)
    {
    }

    void run()
    {
        while (m_p < m_end && !m_done) {
            const char c = *m_p++;
            switch (c) {
            case '{': openGroup(); break;
            case '}': closeGroup(); break;
            case '\\': controlSequence(); break;
            case '\r':
            case '\n':
            case '\0':
                break;
            case '\t':
                if (m_ignoredDepth == 0)
                    controlWord("tab", false, 0);
                break;
            default:
                if (m_ignoredDepth == 0)
                    textByte(c);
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
        if (m_stack.isEmpty()) {   // a closing brace too many ends the document
            m_done = true;
            return;
        }
        if (m_stack.size() == 1) {   // the outermost group closes: nothing after it counts
            m_done = true;
            return;
        }
        m_state = m_stack.takeLast();
        m_dirty = true;
    }

    // --- control words and symbols -------------------------------------------

    void controlSequence()
    {
        if (m_p >= m_end)
            return;
        const char c = *m_p;
        if (isLetter(c)) {
            QByteArray word;
            while (m_p < m_end && isLetter(*m_p)) {
                if (word.size() < 32)
                    word.append(*m_p);
                ++m_p;
            }
            bool hasParam = false;
            bool negative = false;
            qint64 value = 0;
            if (m_p < m_end && *m_p == '-' && m_p + 1 < m_end && isDigit(m_p[1])) {
                negative = true;
                ++m_p;
            }
            while (m_p < m_end && isDigit(*m_p)) {
                hasParam = true;
                if (value < 0x7FFFFFFF)
                    value = value * 10 + (*m_p - '0');
                ++m_p;
            }
            if (m_p < m_end && *m_p == ' ')
                ++m_p;
            value = std::min<qint64>(value, 0x7FFFFFFF);
            const int param = int(negative ? -value : value);
            if (word == "bin") {   // raw bytes follow; they may hold anything, braces too
                const qint64 n = hasParam ? std::max(param, 0) : 0;
                m_p += std::min<qint64>(n, m_end - m_p);
                return;
            }
            if (m_ignoredDepth == 0)
                controlWord(word, hasParam, param);
            return;
        }
        ++m_p;
        if (m_ignoredDepth > 0)
            return;
        switch (c) {
        case '\'': {
            // A damaged escape is dropped with the one digit it has.
            const int hi = m_p < m_end ? hexValue(*m_p) : -1;
            if (hi < 0)
                return;
            ++m_p;
            const int lo = m_p < m_end ? hexValue(*m_p) : -1;
            if (lo < 0)
                return;
            ++m_p;
            textByte(char(hi * 16 + lo));
            return;
        }
        case '\\':
        case '{':
        case '}':
            textByte(c);
            return;
        case '\r':
        case '\n':
            controlWord("par", false, 0);
            return;
        case '*':
            // Optional destinations: none of them is shown.
            flushPending();
            m_state.dest = Dest::Skip;
            return;
        case '~': special(QChar(0x00A0)); return;
        case '_': special(QChar(0x2011)); return;
        case '-': special(QChar(0x00AD)); return;
        default:
            if (m_skip > 0)
                --m_skip;
            return;   // \: \| and unknown symbols carry nothing to show
        }
    }

    void controlWord(const QByteArray &w, bool hasParam, int param)
    {
        flushPending();
        if (m_state.dest == Dest::Skip)
            return;
        if (w == "u") {
            m_skip = 0;
            unicodeChar(param);
            return;
        }
        if (m_skip > 0) {   // a fallback character may be a control word too
            --m_skip;
            return;
        }
        if (isSkippedDestination(w)) {
            m_state.dest = Dest::Skip;
            return;
        }
        switch (m_state.dest) {
        case Dest::FontTable: fontTableWord(w, hasParam, param); return;
        case Dest::ColourTable: colourTableWord(w, param); return;
        default: break;
        }
        const bool on = !hasParam || param != 0;

        // document
        if (w == "rtf" || w == "ansi") { m_codePage = 1252; return; }
        if (w == "ansicpg") { m_codePage = param > 0 ? param : 1252; return; }
        if (w == "mac") { m_codePage = 10000; return; }
        if (w == "pc") { m_codePage = 437; return; }
        if (w == "pca") { m_codePage = 850; return; }
        if (w == "deff") { m_defaultFont = param; m_dirty = true; return; }
        if (w == "fonttbl") { m_state.dest = Dest::FontTable; m_fontEntry = INT_MIN; return; }
        if (w == "colortbl") { m_state.dest = Dest::ColourTable; startColour(); return; }

        // text
        if (w == "par" || w == "sect" || w == "page" || w == "row") { paragraph(); return; }
        if (w == "line") { special(QChar(0x2028)); return; }
        if (w == "tab" || w == "cell" || w == "nestcell") { special(QChar(u'\t')); return; }
        if (w == "bullet") { special(QChar(0x2022)); return; }
        if (w == "emdash") { special(QChar(0x2014)); return; }
        if (w == "endash") { special(QChar(0x2013)); return; }
        if (w == "emspace") { special(QChar(0x2003)); return; }
        if (w == "enspace") { special(QChar(0x2002)); return; }
        if (w == "qmspace") { special(QChar(0x2005)); return; }
        if (w == "lquote") { special(QChar(0x2018)); return; }
        if (w == "rquote") { special(QChar(0x2019)); return; }
        if (w == "ldblquote") { special(QChar(0x201C)); return; }
        if (w == "rdblquote") { special(QChar(0x201D)); return; }
        if (w == "uc") { m_state.uc = clampInt(param, 0, 16); return; }

        // character look
        m_dirty = true;
        if (w == "plain") {
            GroupState reset;
            reset.uc = m_state.uc;
            reset.dest = m_state.dest;
            copyParagraphLook(m_state, reset);
            m_state = reset;
            return;
        }
        if (w == "f") { m_state.font = param; return; }
        if (w == "fs") { m_state.halfPoints = hasParam && param > 0 ? std::min(param, kMaxHalfPoints) : 0; return; }
        if (w == "b") { m_state.bold = on; return; }
        if (w == "i") { m_state.italic = on; return; }
        if (w == "ulnone") { m_state.underline = false; return; }
        if (w == "ul" || w == "uld" || w == "uldash" || w == "uldashd" || w == "uldashdd"
            || w == "uldb" || w == "ulhwave" || w == "ulth" || w == "ulw" || w == "ulwave"
            || w == "ulthd" || w == "ulthdash" || w == "ulldash") {
            m_state.underline = on;
            return;
        }
        if (w == "strike" || w == "striked") { m_state.strike = on; return; }
        if (w == "v") { m_state.hidden = on; return; }
        if (w == "super") { m_state.vAlign = QTextCharFormat::AlignSuperScript; return; }
        if (w == "sub") { m_state.vAlign = QTextCharFormat::AlignSubScript; return; }
        if (w == "nosupersub") { m_state.vAlign = QTextCharFormat::AlignNormal; return; }
        if (w == "cf") { m_state.fg = std::max(param, 0); return; }
        if (w == "cb" || w == "highlight") { m_state.bg = std::max(param, 0); return; }

        // paragraph look
        if (w == "pard") {
            copyParagraphLook(GroupState(), m_state);
            return;
        }
        if (w == "ql") { m_state.align = Qt::AlignLeft; return; }
        if (w == "qc") { m_state.align = Qt::AlignHCenter; return; }
        if (w == "qr") { m_state.align = Qt::AlignRight; return; }
        if (w == "qj" || w == "qd") { m_state.align = Qt::AlignJustify; return; }
        if (w == "li") { m_state.li = clampInt(param, 0, kMaxTwips); return; }
        if (w == "ri") { m_state.ri = clampInt(param, 0, kMaxTwips); return; }
        if (w == "fi") { m_state.fi = clampInt(param, -kMaxTwips, kMaxTwips); return; }
        if (w == "sb") { m_state.sb = clampInt(param, 0, kMaxTwips); return; }
        if (w == "sa") { m_state.sa = clampInt(param, 0, kMaxTwips); return; }
        if (w == "sl") { m_state.sl = clampInt(param, -kMaxTwips, kMaxTwips); return; }
        if (w == "slmult") { m_state.slMult = on; return; }
        // anything else is a word this reader does not need
    }

    // --- font and colour tables ---------------------------------------------

    void fontTableWord(const QByteArray &w, bool hasParam, int param)
    {
        if (w == "f" && hasParam) {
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
        if (w == "fcharset") e.codePage = e.codePage ? e.codePage : codePageForCharset(param);
        else if (w == "cpg") e.codePage = param > 0 ? param : e.codePage;
        else if (w == "froman") e.hint = QFont::Serif;
        else if (w == "fswiss") e.hint = QFont::SansSerif;
        else if (w == "fmodern") e.hint = QFont::TypeWriter;
        else if (w == "fscript") e.hint = QFont::Cursive;
        else if (w == "fdecor") e.hint = QFont::Decorative;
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
            const QString name = m_decoders.decode(e.codePage ? e.codePage : m_codePage, m_fontName).trimmed();
            if (!name.isEmpty())
                e.name = name;
            m_dirty = true;
        }
        m_fontEntry = INT_MIN;
        m_fontName.clear();
    }

    void colourTableWord(const QByteArray &w, int param)
    {
        const int v = clampInt(param, 0, 255);
        if (w == "red") { m_red = v; m_colourSet = true; }
        else if (w == "green") { m_green = v; m_colourSet = true; }
        else if (w == "blue") { m_blue = v; m_colourSet = true; }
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

    // --- text ----------------------------------------------------------------

    void textByte(char c)
    {
        switch (m_state.dest) {
        case Dest::Skip: return;
        case Dest::FontTable: fontNameByte(c); return;
        case Dest::ColourTable: colourTableByte(c); return;
        case Dest::Text: break;
        }
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        if (m_pending.isEmpty())
            m_pendingCodePage = currentCodePage();
        m_pending.append(c);
    }

    void unicodeChar(int param)
    {
        if (m_state.dest != Dest::Text)
            return;
        const int unit = param < 0 ? param + 65536 : param;
        if (unit > 0 && unit <= 0xFFFF)
            appendText(QString(QChar(char16_t(unit))));
        m_skip = m_state.uc;
    }

    void special(QChar ch)
    {
        if (m_state.dest != Dest::Text)
            return;
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        appendText(QString(ch));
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
        if (it != m_fonts.constEnd() && it->codePage > 0)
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

    void appendText(const QString &text)
    {
        if (m_state.hidden || m_full)
            return;
        const QTextCharFormat &f = currentFormat();
        if (f != m_runFormat) {
            flushRun();
            m_runFormat = f;
        }
        qsizetype room = m_limits.maxChars - m_count;
        if (text.size() >= room) {
            m_run += text.left(room);
            m_count = m_limits.maxChars;
            m_full = m_done = true;
            return;
        }
        m_run += text;
        m_count += text.size();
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
        if (it != m_fonts.constEnd() && !it->name.isEmpty()) {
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
        if (m_state.fg > 0 && m_state.fg < m_colours.size() && m_colours[m_state.fg].colour.isValid())
            f.setForeground(m_colours[m_state.fg].colour);
        if (m_state.bg > 0 && m_state.bg < m_colours.size() && m_colours[m_state.bg].colour.isValid())
            f.setBackground(m_colours[m_state.bg].colour);
        m_format = f;
        return m_format;
    }

    QTextBlockFormat blockFormat() const
    {
        QTextBlockFormat b;
        b.setAlignment(m_state.align);
        b.setLeftMargin(m_state.li / 15.0);   // 1440 twips an inch, 96 pixels an inch
        b.setRightMargin(m_state.ri / 15.0);
        b.setTextIndent(m_state.fi / 15.0);
        b.setTopMargin(m_state.sb / 15.0);
        b.setBottomMargin(m_state.sa / 15.0);
        if (m_state.sl != 0 && m_state.slMult)
            b.setLineHeight(std::abs(m_state.sl) * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (m_state.sl > 0)
            b.setLineHeight(m_state.sl / 15.0, QTextBlockFormat::MinimumHeight);
        else if (m_state.sl < 0)
            b.setLineHeight(-m_state.sl / 15.0, QTextBlockFormat::FixedHeight);
        // A hanging first line tabs to the paragraph's indent, as word processors do.
        if (m_state.fi < 0 && m_state.li > 0)
            b.setTabPositions({QTextOption::Tab(m_state.li / 15.0, QTextOption::LeftTab)});
        return b;
    }

    void paragraph()
    {
        if (m_state.dest != Dest::Text)
            return;
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        if (m_state.hidden || m_full)
            return;
        flushRun();
        if (m_count + 1 > m_limits.maxChars) {
            m_full = m_done = true;
            return;
        }
        ++m_count;
        m_cursor.setBlockFormat(blockFormat());
        m_cursor.setBlockCharFormat(currentFormat());
        m_cursor.insertBlock();
    }

    void finish()
    {
        flushPending();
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
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static int hexValue(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    const char *m_p;
    const char *m_end;
    QTextCursor &m_cursor;
    const QTextCharFormat m_base;
    const TextLimits m_limits;

    GroupState m_state;
    QList<GroupState> m_stack;
    int m_ignoredDepth = 0;
    bool m_done = false;
    bool m_full = false;
    int m_skip = 0;

    int m_codePage = 1252;
    int m_defaultFont = -1;
    QHash<int, FontEntry> m_fonts;
    int m_fontEntry = INT_MIN;
    QByteArray m_fontName;
    QList<ColourEntry> m_colours;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourSet = false;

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

void insertRichText(QTextCursor &cursor, const QByteArray &bytes, const QTextCharFormat &base,
                    const TextLimits &limits)
{
    cursor.beginEditBlock();
    Reader(bytes, cursor, base, limits).run();
    cursor.endEditBlock();
}

namespace {
// Editors on Windows also save "Unicode" text: UTF-16 with its byte order mark.
QString plainTextOf(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return utf16.decode(bytes.mid(2));
    }
    return platform::decodeText(bytes);
}
}

void insertPlainText(QTextCursor &cursor, const QByteArray &bytes, const QTextCharFormat &format,
                     const TextLimits &limits)
{
    QString text = plainTextOf(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar(0), QChar(u' '));
    if (text.size() > limits.maxChars)
        text.truncate(limits.maxChars);
    cursor.beginEditBlock();
    cursor.setBlockCharFormat(format);
    cursor.insertText(text, format);
    cursor.endEditBlock();
}

void loadTextContent(QTextDocument *document, const QByteArray &bytes,
                     const QTextCharFormat &plainFormat, const TextLimits &limits)
{
    document->clear();
    QTextCursor cursor(document);
    if (isRichText(bytes))
        insertRichText(cursor, bytes, plainFormat, limits);
    else
        insertPlainText(cursor, bytes, plainFormat, limits);
}

} // namespace discora
