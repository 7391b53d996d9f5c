#include "menu/RichText.h"

#include "platform/TextCodec.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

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
// A table wider or bigger than this is shown as its paragraphs: no page has such a grid,
// and the layout of one would take minutes.
constexpr int kMaxColumns = 64;
constexpr qsizetype kMaxTableCells = 64 * 1024;
constexpr int kMaxCellDefs = 256;
// Word's default gap between a cell's edge and its text, in twips.
constexpr int kDefaultGap = 108;

// Fonts that draw pictures in place of letters: their bytes are glyph numbers.
constexpr int kSymbolCodePage = -1;
constexpr int kWingdingsCodePage = -2;
constexpr int kDingbatsCodePage = -3;   // other picture fonts: every glyph shows as a bullet

// Marks text in the automatic colour, which turns dark or light with a cell's shading.
constexpr int kAutomaticColour = QTextFormat::UserProperty + 0x52;

qreal twipsToPixels(int twips) { return twips / 15.0; }   // 1440 twips an inch, 96 pixels an inch

enum class Dest { Text, Skip, FontTable, ColourTable, Hold, PnDef, PnBefore, PnAfter };

enum class PnKind { None, Bullet, Decimal, LowerLetter, UpperLetter, LowerRoman, UpperRoman, Continue };

// How footnote marks are counted: arabic, letters, roman or Chicago's *, †, ‡, §.
enum class NoteStyle { Arabic, LowerLetter, UpperLetter, LowerRoman, UpperRoman, Chicago };

// A legacy paragraph numbering (\pn): what a paragraph without a written label shows.
struct Numbering
{
    PnKind kind = PnKind::None;
    int font = -1;
    int start = 1;
    bool hasStart = false;
    QByteArray before, after;
};

struct GroupState
{
    Dest dest = Dest::Text;
    Dest resume = Dest::Text;   // what a held group (\upr, \object) shows again in \ud, \result
    bool label = false;         // a list label the writer wrote out (\pntext, \listtext)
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
    int itap = 0;                 // table nesting of the paragraph; 0 is outside tables
    // A paragraph property like the others: it ends with \pard and with the group
    // that set it.
    Numbering numbering;
};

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

// Code pages implied by the font character sets that name one.
int codePageForCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;
    case 2: return kSymbolCodePage;
    case 77: return 10000;
    case 78: return 10001;
    case 79: return 10003;
    case 80: return 10008;
    case 81: return 10002;
    case 83: return 10005;
    case 84: return 10004;
    case 85: return 10006;
    case 86: return 10081;
    case 87: return 10021;
    case 88: return 10029;
    case 89: return 10007;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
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
    case 255: return 850;
    default: return 0;   // default and unknown sets: the document's code page
    }
}

// The characters the Symbol font draws for its glyphs 0x20 to 0xFF (0: none).
constexpr char16_t kSymbolChars[224] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B,
    0x002C, 0x2212, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7,
    0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B,
    0x2234, 0x005D, 0x22A5, 0x005F, 0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3,
    0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0,
    // 0x80 - 0x9F: no glyphs
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194,
    0x2190, 0x2191, 0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118,
    0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4,
    0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x25CA, 0x27E8, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA, 0,      0x27E9, 0x222B, 0x2320,
    0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0};

char32_t symbolChar(int glyph)
{
    if (glyph >= 0x20 && glyph <= 0xFF && kSymbolChars[glyph - 0x20] != 0)
        return kSymbolChars[glyph - 0x20];
    return 0x2022;
}

// Wingdings glyphs that lists and forms use; the rest show as a bullet.
char32_t wingdingsChar(int glyph)
{
    switch (glyph) {
    case 0x20: return 0x0020;
    case 0x21: return 0x270F;
    case 0x22: return 0x2702;
    case 0x28: return 0x260E;
    case 0x2A: return 0x2709;
    case 0x3F: return 0x270D;
    case 0x4A: return 0x263A;
    case 0x4B: return 0x1F610;
    case 0x4C: return 0x2639;
    case 0x4E: return 0x2620;
    case 0x50: return 0x2708;
    case 0x52: return 0x263C;
    case 0x54: return 0x2744;
    case 0x6C: return 0x25CF;
    case 0x6D: return 0x274D;
    case 0x6E: return 0x25A0;
    case 0x6F: return 0x25A1;
    case 0x71: return 0x2751;
    case 0x72: return 0x2752;
    case 0x73: return 0x2B27;
    case 0x74: return 0x29EB;
    case 0x75: return 0x25C6;
    case 0x76: return 0x2756;
    case 0x77: return 0x2B25;
    case 0x9F: return 0x2022;
    case 0xA1: return 0x25CB;
    case 0xA7: return 0x25AA;
    case 0xA8: return 0x25FB;
    case 0xAB: return 0x2605;
    case 0xD8: return 0x27A2;
    case 0xE8: return 0x2794;
    case 0xFB: return 0x2718;
    case 0xFC: return 0x2714;
    case 0xFD: return 0x2612;
    case 0xFE: return 0x2611;
    default: return 0x2022;
    }
}

QString glyphText(int codePage, const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const int g = uchar(c);
        char32_t u = 0x2022;
        if (g < 0x20)
            u = g;
        else if (codePage == kSymbolCodePage)
            u = symbolChar(g);
        else if (codePage == kWingdingsCodePage)
            u = wingdingsChar(g);
        else if (g == 0x20)
            u = 0x20;
        out += QString::fromUcs4(&u, 1);
    }
    return out;
}

int clampInt(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

class Decoders
{
public:
    QString decode(int codePage, const QByteArray &bytes)
    {
        if (codePage < 0)
            return glyphText(codePage, bytes);
        if (codePage == 65001)
            return QString::fromUtf8(bytes);
        if (codePage != 1252 && codePage > 0)
            if (QStringDecoder *d = decoder(codePage))
                return d->decode(bytes);
        return platform::decodeWindows1252(bytes);
    }

private:
    // The Mac code pages under the names the converters know them by; the Far East ones
    // read as their Windows relatives, which hold them.
    static QList<QByteArray> namesOf(int codePage)
    {
        switch (codePage) {
        case 10000: return {"macintosh", "x-mac-roman"};
        case 10001: return {"Shift_JIS", "windows-932"};
        case 10002: return {"Big5", "windows-950"};
        case 10003: return {"EUC-KR", "windows-949"};
        case 10004: return {"x-mac-arabic"};
        case 10005: return {"x-mac-hebrew"};
        case 10006: return {"x-mac-greek"};
        case 10007: return {"x-mac-cyrillic"};
        case 10008: return {"GB2312", "windows-936"};
        case 10021: return {"x-mac-thai", "windows-874"};
        case 10029: return {"x-mac-centraleurroman", "x-mac-ce"};
        case 10081: return {"x-mac-turkish"};
        case 1361: return {"johab", "windows-1361"};
        default:
            return {"windows-" + QByteArray::number(codePage), "cp" + QByteArray::number(codePage),
                    "ibm-" + QByteArray::number(codePage)};
        }
    }

    QStringDecoder *decoder(int codePage)
    {
        auto it = m_cache.find(codePage);
        if (it == m_cache.end()) {
            std::shared_ptr<QStringDecoder> found;
            for (const QByteArray &name : namesOf(codePage)) {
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
    // Asked for every control word: a hash lookup, not a row of comparisons.
    static const QSet<QByteArray> names = {
        "annotation", "atnauthor", "atnid", "author", "bkmkend", "bkmkstart", "buptim",
        "colorschememapping", "comment", "company", "creatim", "datafield", "datastore",
        "doccomm", "docvar", "falt", "fldinst", "filetbl", "footer", "footerf", "footerl",
        "footerr", "footnote", "ftncn", "ftnsep", "ftnsepc", "generator", "header", "headerf",
        "headerl", "headerr", "info", "keywords", "latentstyles", "listoverridetable",
        "listtable", "nonesttables", "nonshppict", "objdata", "objclass", "operator", "panose",
        "pict", "pnseclvl", "printim", "private", "revtbl", "revtim", "rsidtbl", "stylesheet",
        "subject", "tc", "template", "themedata", "title", "txe", "userprops", "xe", "xmlnstbl"};
    return names.contains(w);
}

// Destinations behind \* that this reader does understand.
bool isKnownStarredDestination(const QByteArray &w)
{
    return w == "pn" || w == "nesttableprops" || w == "ud";
}

QString alphaNumber(int n, bool upper)
{
    // a..z, then aa..zz, as word processors count list items past 26
    if (n < 1)
        return QString::number(n);
    const int letter = (n - 1) % 26;
    const int times = (n - 1) / 26 + 1;
    return QString(std::min(times, 64), QChar(char16_t((upper ? u'A' : u'a') + letter)));
}

QString romanNumber(int n, bool upper);

QString chicagoMark(int n)
{
    // *, †, ‡, §, then each doubled, tripled...
    static const char16_t marks[] = {u'*', 0x2020, 0x2021, 0x00A7};
    if (n < 1)
        return QString::number(n);
    return QString(std::min((n - 1) / 4 + 1, 64), QChar(marks[(n - 1) % 4]));
}

QString noteMark(NoteStyle style, int n)
{
    switch (style) {
    case NoteStyle::LowerLetter: return alphaNumber(n, false);
    case NoteStyle::UpperLetter: return alphaNumber(n, true);
    case NoteStyle::LowerRoman: return romanNumber(n, false);
    case NoteStyle::UpperRoman: return romanNumber(n, true);
    case NoteStyle::Chicago: return chicagoMark(n);
    case NoteStyle::Arabic: break;
    }
    return QString::number(n);
}

QString romanNumber(int n, bool upper)
{
    if (n < 1 || n > 3999)
        return QString::number(n);
    static const int values[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
    static const char *const digits[] = {"m", "cm", "d", "cd", "c", "xc", "l", "xl", "x", "ix", "v", "iv", "i"};
    QString out;
    for (int i = 0; i < 13; ++i)
        while (n >= values[i]) {
            out += QLatin1StringView(digits[i]);
            n -= values[i];
        }
    return upper ? out.toUpper() : out;
}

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

struct Border
{
    int width = 0;   // twips; 0 with a style is a hairline
    QTextFrameFormat::BorderStyle style = QTextFrameFormat::BorderStyle_None;
    int colour = 0;
};

struct CellDef
{
    int right = 0;   // twips from the margin
    Border border[4];   // top, left, bottom, right
    int background = 0;
    bool vFirst = false, vMerged = false, hFirst = false, hMerged = false;
    QTextCharFormat::VerticalAlignment vAlign = QTextCharFormat::AlignTop;
};

struct RowDef
{
    int left = 0;
    int gap = kDefaultGap;
    Qt::Alignment align = Qt::AlignLeft;
    std::vector<CellDef> cells;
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

class Reader
{
public:
    Reader(const QByteArray &bytes, QTextCursor &cursor, const QTextCharFormat &base,
           const TextLimits &limits)
        : m_p(bytes.constData()), m_end(bytes.constData() + bytes.size()), m_cursor(cursor),
          m_base(base), m_limits(limits), m_maxTableDepth(std::max(1, limits.maxTableDepth)),
          m_rowDefs(size_t(m_maxTableDepth) + 1)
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
        if (c == '*') {
            // It marks a destination only as the first thing in its group; old writers
            // also put it in the middle of text, where it means nothing.
            flushPending();
            m_starred = m_groupStart;
            m_groupStart = false;
            return;
        }
        m_groupStart = false;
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
        case '~': controlSymbol(QChar(0x00A0)); return;
        case '_': controlSymbol(QChar(0x2011)); return;
        case '-': controlSymbol(QChar(0x00AD)); return;
        default:
            if (m_skip > 0)
                --m_skip;
            return;   // \: \| and unknown symbols carry nothing to show
        }
    }

    // A control symbol may be the fallback of a \uN character.
    void controlSymbol(QChar ch)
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
        if (starred && !isKnownStarredDestination(w)) {
            m_state.dest = Dest::Skip;
            return;
        }
        if (isSkippedDestination(w)) {
            m_state.dest = Dest::Skip;
            return;
        }
        switch (m_state.dest) {
        case Dest::FontTable:
            if (w == "upr") break;
            fontTableWord(w, hasParam, param);
            return;
        case Dest::ColourTable: colourTableWord(w, param); return;
        case Dest::Hold:
            if (w == "ud" || w == "result")
                m_state.dest = m_state.resume;
            return;
        case Dest::PnDef:
        case Dest::PnBefore:
        case Dest::PnAfter:
            numberingWord(w, hasParam, param);
            return;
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
        if (w == "ftnstart") { m_footnote = clampInt(param, 0, 1 << 20); return; }
        if (w.startsWith("ftnn") || w.startsWith("sftnn")) {
            const QByteArray style = w.mid(w.indexOf("ftnn") + 4);
            if (style == "ar") m_noteStyle = NoteStyle::Arabic;
            else if (style == "alc") m_noteStyle = NoteStyle::LowerLetter;
            else if (style == "auc") m_noteStyle = NoteStyle::UpperLetter;
            else if (style == "rlc") m_noteStyle = NoteStyle::LowerRoman;
            else if (style == "ruc") m_noteStyle = NoteStyle::UpperRoman;
            else if (style == "chi") m_noteStyle = NoteStyle::Chicago;
            return;
        }
        // Held groups: only their Unicode (\ud) or result (\result) part is shown.
        if (w == "upr" || w == "object") {
            m_state.resume = m_state.dest;
            m_state.dest = Dest::Hold;
            return;
        }
        if (w == "pn") { startNumbering(); return; }
        if (w == "pntext" || w == "listtext") { m_state.label = true; return; }

        // text
        if (w == "par" || w == "sect" || w == "page") { paragraph(); return; }
        if (w == "cell") { endCell(std::max(1, m_state.itap)); return; }
        if (w == "nestcell") { endCell(std::max(2, m_state.itap)); return; }
        if (w == "row") { endRow(std::max(1, m_state.itap)); return; }
        if (w == "nestrow") { endRow(std::max(2, m_state.itap)); return; }
        if (w == "line") { special(QChar(0x2028)); return; }
        if (w == "tab") { special(QChar(u'\t')); return; }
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
        if (w == "chftn") { footnoteNumber(); return; }
        if (w == "uc") { m_state.uc = clampInt(param, 0, 16); return; }

        // table rows
        if (w.startsWith("tr") || w.startsWith("cl") || w.startsWith("brdr") || w == "cellx"
            || w == "box") {
            if (tableWord(w, hasParam, param))
                return;
        }
        if (w == "intbl") { m_state.itap = std::max(m_state.itap, 1); return; }
        if (w == "itap") { m_state.itap = clampInt(param, 0, m_maxTableDepth); return; }

        // character look
        m_dirty = true;
        if (w == "plain") {
            GroupState reset;
            reset.uc = m_state.uc;
            reset.dest = m_state.dest;
            reset.resume = m_state.resume;
            reset.label = m_state.label;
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
            m_labelsWritten = false;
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
        if (w == "fcharset") {
            e.symbolCharset = param == 2;
            if (!e.codePage)
                e.codePage = codePageForCharset(param);
        }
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
            const int namePage = e.codePage > 0 ? e.codePage : m_codePage;
            const QString name = m_decoders.decode(namePage, m_fontName).trimmed();
            if (!name.isEmpty()) {
                e.name = name;
                // Picture fonts are known by name, whatever character set the writer gave them.
                const QString lower = name.toLower();
                if (lower == u"symbol" || lower == u"opensymbol" || lower == u"starsymbol")
                    e.codePage = kSymbolCodePage;
                else if (lower == u"wingdings")
                    e.codePage = kWingdingsCodePage;
                else if (lower.startsWith(u"wingdings") || lower == u"webdings")
                    e.codePage = kDingbatsCodePage;
            }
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

    void numberingWord(const QByteArray &w, bool hasParam, int param)
    {
        Numbering &n = m_newNumbering;
        if (w == "pnlvlblt") n.kind = PnKind::Bullet;
        else if (w == "pnlvlcont") n.kind = PnKind::Continue;
        else if (w == "pndec" || w == "pnord" || w == "pncard") n.kind = PnKind::Decimal;
        else if (w == "pnlcltr") n.kind = PnKind::LowerLetter;
        else if (w == "pnucltr") n.kind = PnKind::UpperLetter;
        else if (w == "pnlcrm") n.kind = PnKind::LowerRoman;
        else if (w == "pnucrm") n.kind = PnKind::UpperRoman;
        else if (w == "pnlvlbody" && n.kind == PnKind::None) n.kind = PnKind::Decimal;
        else if (w == "pnf") n.font = param;
        else if (w == "pnstart" && hasParam) { n.start = clampInt(param, 0, 1 << 20); n.hasStart = true; }
        else if (w == "pntxtb") m_state.dest = Dest::PnBefore;
        else if (w == "pntxta") m_state.dest = Dest::PnAfter;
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

    // Words of a row's definition; false for a word that is not one.
    bool tableWord(const QByteArray &w, bool hasParam, int param)
    {
        if (w == "trowd") {
            m_defLevel = clampInt(std::max(1, m_state.itap), 1, m_maxTableDepth);
            rowDef() = RowDef();
            m_cellDef = CellDef();
            m_borderSide = -1;
            return true;
        }
        if (w == "trgaph") { rowDef().gap = clampInt(param, 0, 1440); return true; }
        if (w == "trleft") { rowDef().left = clampInt(param, -kMaxTwips, kMaxTwips); return true; }
        if (w == "trql") { rowDef().align = Qt::AlignLeft; return true; }
        if (w == "trqc") { rowDef().align = Qt::AlignHCenter; return true; }
        if (w == "trqr") { rowDef().align = Qt::AlignRight; return true; }
        if (w == "cellx") {
            if (rowDef().cells.size() < size_t(kMaxCellDefs)) {
                m_cellDef.right = clampInt(param, -kMaxTwips, 4 * kMaxTwips);
                rowDef().cells.push_back(m_cellDef);
            }
            m_cellDef = CellDef();
            m_borderSide = -1;
            return true;
        }
        if (w == "clbrdrt") { m_borderSide = 0; m_cellDef.border[0] = Border(); return true; }
        if (w == "clbrdrl") { m_borderSide = 1; m_cellDef.border[1] = Border(); return true; }
        if (w == "clbrdrb") { m_borderSide = 2; m_cellDef.border[2] = Border(); return true; }
        if (w == "clbrdrr") { m_borderSide = 3; m_cellDef.border[3] = Border(); return true; }
        if (w == "clcbpat") { m_cellDef.background = std::max(param, 0); return true; }
        if (w == "clvmgf") { m_cellDef.vFirst = true; return true; }
        if (w == "clvmrg") { m_cellDef.vMerged = true; return true; }
        if (w == "clmgf") { m_cellDef.hFirst = true; return true; }
        if (w == "clmrg") { m_cellDef.hMerged = true; return true; }
        if (w == "clvertalt") { m_cellDef.vAlign = QTextCharFormat::AlignTop; return true; }
        if (w == "clvertalc") { m_cellDef.vAlign = QTextCharFormat::AlignMiddle; return true; }
        if (w == "clvertalb") { m_cellDef.vAlign = QTextCharFormat::AlignBottom; return true; }
        if (w.startsWith("brdr") || w == "box") {
            // Paragraph and row borders are not drawn; only a cell's own sides are.
            if (w == "box" || w == "brdrt" || w == "brdrl" || w == "brdrb" || w == "brdrr" || w == "brdrbtw"
                || w == "brdrbar") {
                m_borderSide = -1;
                return true;
            }
            if (m_borderSide < 0)
                return true;
            Border &b = m_cellDef.border[m_borderSide];
            if (w == "brdrw") b.width = clampInt(param, 0, 1440);
            else if (w == "brdrcf") b.colour = std::max(param, 0);
            else if (w == "brdrnone" || w == "brdrnil") b.style = QTextFrameFormat::BorderStyle_None;
            else if (w == "brdrdb") b.style = QTextFrameFormat::BorderStyle_Double;
            else if (w == "brdrdot") b.style = QTextFrameFormat::BorderStyle_Dotted;
            else if (w == "brdrdash" || w == "brdrdashsm" || w == "brdrdashd" || w == "brdrdashdd")
                b.style = QTextFrameFormat::BorderStyle_Dashed;
            else if (w == "brdrinset") b.style = QTextFrameFormat::BorderStyle_Inset;
            else if (w == "brdroutset") b.style = QTextFrameFormat::BorderStyle_Outset;
            else if (w == "brdremboss" || w == "brdrengrave") b.style = QTextFrameFormat::BorderStyle_Ridge;
            else if (w != "brdrcf" && w != "brdrw" && w != "brdrsp") b.style = QTextFrameFormat::BorderStyle_Solid;
            return true;
        }
        (void)hasParam;
        return false;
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

    struct Placement
    {
        int row = 0, column = 0, rows = 1, columns = 1;
        const CellContent *content = nullptr;
        const CellDef *def = nullptr;
        int gap = kDefaultGap;
    };

    void emitTable(QTextCursor &cursor, const TableModel &model)
    {
        // Columns: every cell edge of every row, so rows with other widths span columns.
        std::vector<std::vector<CellDef>> defs;
        std::vector<int> edges;
        for (const RowModel &row : model.rows) {
            std::vector<CellDef> d = row.def.cells;
            int left = std::max(row.def.left, -kMaxTwips);
            int previous = left;
            for (CellDef &c : d) {   // edges only grow, and no cell is narrower than a pixel
                c.right = std::max(c.right, previous + 15);
                previous = c.right;
            }
            while (d.size() < row.cells.size()) {   // cells the definition forgot
                CellDef extra = d.empty() ? CellDef() : d.back();
                extra.vFirst = extra.vMerged = extra.hFirst = extra.hMerged = false;
                extra.right = previous + (d.empty() ? 1440 : std::max(15, d.back().right - (d.size() > 1 ? d[d.size() - 2].right : left)));
                previous = extra.right;
                d.push_back(extra);
            }
            edges.push_back(left);
            for (const CellDef &c : d)
                edges.push_back(c.right);
            defs.push_back(std::move(d));
        }
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        const int columns = int(edges.size()) - 1;
        const qsizetype grid = qsizetype(columns) * qsizetype(model.rows.size());
        if (columns < 1 || columns > kMaxColumns || grid > kMaxTableCells
            || m_count + grid + 3 > m_limits.maxChars) {
            emitFlat(cursor, model);
            return;
        }
        m_count += grid + 3;   // a cell marker each, the table's end and a paragraph before it
        auto column = [&](int edge) {
            return int(std::lower_bound(edges.begin(), edges.end(), edge) - edges.begin());
        };

        // Where each cell goes, with merged cells joined to the one they continue.
        std::vector<Placement> cells;
        std::vector<int> openDown(size_t(columns), -1);   // per column: the placement a \clvmrg continues
        for (size_t r = 0; r < model.rows.size(); ++r) {
            const RowModel &row = model.rows[r];
            const std::vector<CellDef> &d = defs[r];
            std::vector<int> seen(size_t(columns), 0);
            int left = std::max(row.def.left, -kMaxTwips);
            int lastHorizontal = -1;
            for (size_t i = 0; i < d.size(); ++i) {
                const int a = column(i == 0 ? left : d[i - 1].right);
                const int b = column(d[i].right);
                if (d[i].hMerged && lastHorizontal >= 0) {
                    Placement &p = cells[size_t(lastHorizontal)];
                    p.columns = b - p.column;
                    continue;
                }
                if (d[i].vMerged && openDown[size_t(a)] >= 0) {
                    Placement &p = cells[size_t(openDown[size_t(a)])];
                    if (p.column == a && p.row + p.rows == int(r)) {
                        p.rows += 1;
                        seen[size_t(a)] = 1;
                        continue;
                    }
                }
                Placement p;
                p.row = int(r);
                p.column = a;
                p.columns = b - a;
                p.content = i < row.cells.size() ? &row.cells[i] : nullptr;
                p.def = &d[i];
                p.gap = row.def.gap;
                cells.push_back(p);
                lastHorizontal = int(cells.size()) - 1;
                openDown[size_t(a)] = d[i].vFirst || d[i].vMerged ? lastHorizontal : -1;
                seen[size_t(a)] = 1;
            }
            for (int c = 0; c < columns; ++c)
                if (!seen[size_t(c)])
                    openDown[size_t(c)] = -1;
        }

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
        for (const Placement &p : cells)
            if (p.rows > 1 || p.columns > 1)
                table->mergeCells(p.row, p.column, p.rows, p.columns);
        for (const Placement &p : cells) {
            QTextTableCell cell = table->cellAt(p.row, p.column);
            if (!cell.isValid())
                continue;
            QTextTableCellFormat cf = cell.format().toTableCellFormat();
            const qreal pad = twipsToPixels(p.gap);
            cf.setLeftPadding(pad);
            cf.setRightPadding(pad);
            cf.setTopPadding(1);
            cf.setBottomPadding(1);
            const CellDef &d = *p.def;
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
            if (p.content) {
                QTextCursor c = cell.firstCursorPosition();
                emitItems(c, *p.content, true, shading);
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
