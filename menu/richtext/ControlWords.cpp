/*
 * Maps the name of an RTF control word to a WordSpec, which holds the action to take, the limits
 * for its parameter and, for simple settings, the GroupState member to write. Small builder
 * functions make the specs, entries() lists them by name, and controlWordSpec loads that list into
 * a hash on its first call and answers from the hash. No document state is read or changed here;
 * carrying out the action is left to whoever asks for the spec.
 */
#include "menu/richtext/ControlWords.h"

#include "menu/richtext/Numbers.h"
#include "menu/richtext/TableGrid.h"

#include <QFont>
#include <QHash>

namespace discora::richtext {

namespace {

// A row of the list, used to fill the hash, which keeps its own copies of both parts.
struct Entry
{
    // Written without the backslash and in the exact case of the document, because the hash
    // compares bytes.
    const char *name;
    WordSpec spec;
};

// Makes a spec from an action and one number whose meaning depends on that action: a code page for
// CodePage, a character for Character, an enumerator for alignments and styles. So "emdash"
// becomes Character with 0x2014. The limits keep the defaults of WordSpec.
constexpr WordSpec act(Word action, int value = 0)
{
    WordSpec s;
    s.action = action;
    s.value = value;
    return s;
}

// Makes a spec whose parameter has inclusive limits: with 0 to 255, ColourTable::component turns
// 300 into 255 and -5 into 0. A word that needs a value as well sets it afterwards, as "green" and
// "blue" do with 1 and 2 to choose their channel.
constexpr WordSpec clamped(Word action, int lo, int hi)
{
    WordSpec s;
    s.action = action;
    // Keep lo at or below hi; with the two swapped, the clamp in ColourTable::component would give
    // hi for any parameter.
    s.lo = lo;
    s.hi = hi;
    return s;
}

// Makes a spec for a word that switches a bool of GroupState. The pointer to member names the
// field without tying it to one object, so the same spec can serve any group. "ul" and "ulnone"
// share the underline member and differ in value, 1 against 0.
WordSpec flag(bool GroupState::*field, int value = 1)
{
    WordSpec s;
    s.action = Word::Flag;
    // No other builder sets this pointer, so check that the action is Flag before following it.
    s.flag = field;
    s.value = value;
    return s;
}

// Makes a spec for a word whose parameter goes into an int of GroupState, with the limits for that
// member. Most rows start at 0, while "fi" and "sl" also admit negative numbers down to
// -kMaxTwips.
WordSpec number(int GroupState::*field, int lo, int hi)
{
    WordSpec s = clamped(Word::Number, lo, hi);
    // Set by this builder alone, so it may be followed when the action is Number and not
    // otherwise.
    s.number = field;
    return s;
}

// Wraps another builder, as in starrable(act(Word::Numbering)), and returns the copy with the mark
// set. In RTF, \* before a word lets a reader skip the group if it does not know the word; "ud",
// "pn" and "nesttableprops" carry this mark.
constexpr WordSpec starrable(WordSpec s)
{
    s.starrable = true;
    return s;
}

// The number is that of the Qt enumerator itself, so casting value back gives the style without a
// second table.
int style(QTextFrameFormat::BorderStyle s) { return int(s); }

// Gives the list of known words. Their order has no effect on the lookup, so a new word can join
// whichever group suits it. Different words may lead to the same result: "par", "sect" and "page"
// are all a Paragraph, and "uldb" and "ulwave" set the same underline flag as "ul", so the kind of
// line is not kept.
const QList<Entry> &entries()
{
    // Where words share an action, value tells them apart: "cell" is 1 and "nestcell" 2, "row" and
    // "nestrow" likewise, and the cell borders count top, left, bottom, right from 0 to 3. Limits
    // belong to the single word: "cellx" runs from -kMaxTwips to 4 * kMaxTwips, but "trleft" stops
    // at kMaxTwips. A changed value or limit has to suit the code that carries out the action.
    static const QList<Entry> list = {
        // destinations whose content is never shown
        {"annotation", act(Word::SkipDestination)}, {"atnauthor", act(Word::SkipDestination)},
        {"atnid", act(Word::SkipDestination)}, {"author", act(Word::SkipDestination)},
        {"bkmkend", act(Word::SkipDestination)}, {"bkmkstart", act(Word::SkipDestination)},
        {"buptim", act(Word::SkipDestination)}, {"colorschememapping", act(Word::SkipDestination)},
        {"comment", act(Word::SkipDestination)}, {"company", act(Word::SkipDestination)},
        {"creatim", act(Word::SkipDestination)}, {"datafield", act(Word::SkipDestination)},
        {"datastore", act(Word::SkipDestination)}, {"doccomm", act(Word::SkipDestination)},
        {"docvar", act(Word::SkipDestination)}, {"falt", act(Word::SkipDestination)},
        {"fldinst", act(Word::SkipDestination)}, {"filetbl", act(Word::SkipDestination)},
        {"footer", act(Word::SkipDestination)}, {"footerf", act(Word::SkipDestination)},
        {"footerl", act(Word::SkipDestination)}, {"footerr", act(Word::SkipDestination)},
        {"footnote", act(Word::SkipDestination)}, {"ftncn", act(Word::SkipDestination)},
        {"ftnsep", act(Word::SkipDestination)}, {"ftnsepc", act(Word::SkipDestination)},
        {"generator", act(Word::SkipDestination)}, {"header", act(Word::SkipDestination)},
        {"headerf", act(Word::SkipDestination)}, {"headerl", act(Word::SkipDestination)},
        {"headerr", act(Word::SkipDestination)}, {"info", act(Word::SkipDestination)},
        {"keywords", act(Word::SkipDestination)}, {"latentstyles", act(Word::SkipDestination)},
        {"listoverridetable", act(Word::SkipDestination)}, {"listtable", act(Word::SkipDestination)},
        {"nonesttables", act(Word::SkipDestination)}, {"nonshppict", act(Word::SkipDestination)},
        {"objdata", act(Word::SkipDestination)}, {"objclass", act(Word::SkipDestination)},
        {"operator", act(Word::SkipDestination)}, {"panose", act(Word::SkipDestination)},
        {"pict", act(Word::SkipDestination)}, {"pnseclvl", act(Word::SkipDestination)},
        {"printim", act(Word::SkipDestination)}, {"private", act(Word::SkipDestination)},
        {"revtbl", act(Word::SkipDestination)}, {"revtim", act(Word::SkipDestination)},
        {"rsidtbl", act(Word::SkipDestination)}, {"stylesheet", act(Word::SkipDestination)},
        {"subject", act(Word::SkipDestination)}, {"tc", act(Word::SkipDestination)},
        {"template", act(Word::SkipDestination)}, {"themedata", act(Word::SkipDestination)},
        {"title", act(Word::SkipDestination)}, {"txe", act(Word::SkipDestination)},
        {"userprops", act(Word::SkipDestination)}, {"xe", act(Word::SkipDestination)},
        {"xmlnstbl", act(Word::SkipDestination)},

        // document
        {"rtf", act(Word::CodePage, 1252)}, {"ansi", act(Word::CodePage, 1252)},
        {"ansicpg", act(Word::CodePage, 0)}, {"mac", act(Word::CodePage, 10000)},
        {"pc", act(Word::CodePage, 437)}, {"pca", act(Word::CodePage, 850)},
        {"deff", act(Word::DefaultFont)}, {"fonttbl", act(Word::FontTable)},
        {"colortbl", act(Word::ColourTable)}, {"ftnstart", clamped(Word::FootnoteStart, 0, 1 << 20)},
        {"ftnnar", act(Word::FootnoteStyle, int(NoteStyle::Arabic))},
        {"ftnnalc", act(Word::FootnoteStyle, int(NoteStyle::LowerLetter))},
        {"ftnnauc", act(Word::FootnoteStyle, int(NoteStyle::UpperLetter))},
        {"ftnnrlc", act(Word::FootnoteStyle, int(NoteStyle::LowerRoman))},
        {"ftnnruc", act(Word::FootnoteStyle, int(NoteStyle::UpperRoman))},
        {"ftnnchi", act(Word::FootnoteStyle, int(NoteStyle::Chicago))},
        {"sftnnar", act(Word::FootnoteStyle, int(NoteStyle::Arabic))},
        {"sftnnalc", act(Word::FootnoteStyle, int(NoteStyle::LowerLetter))},
        {"sftnnauc", act(Word::FootnoteStyle, int(NoteStyle::UpperLetter))},
        {"sftnnrlc", act(Word::FootnoteStyle, int(NoteStyle::LowerRoman))},
        {"sftnnruc", act(Word::FootnoteStyle, int(NoteStyle::UpperRoman))},
        {"sftnnchi", act(Word::FootnoteStyle, int(NoteStyle::Chicago))},
        {"upr", act(Word::Held)}, {"object", act(Word::Held)},
        {"ud", starrable(act(Word::HeldResult))}, {"result", act(Word::HeldResult)},
        {"pn", starrable(act(Word::Numbering))}, {"nesttableprops", starrable(act(Word::Ignored))},
        {"pntext", act(Word::Label)}, {"listtext", act(Word::Label)},

        // font and colour table entries
        {"fcharset", act(Word::FontEntryCharset)}, {"cpg", act(Word::FontEntryCodePage)},
        {"froman", act(Word::FontEntryFamily, QFont::Serif)},
        {"fswiss", act(Word::FontEntryFamily, QFont::SansSerif)},
        {"fmodern", act(Word::FontEntryFamily, QFont::TypeWriter)},
        {"fscript", act(Word::FontEntryFamily, QFont::Cursive)},
        {"fdecor", act(Word::FontEntryFamily, QFont::Decorative)},
        {"red", clamped(Word::ColourComponent, 0, 255)},
        {"green", [] { WordSpec s = clamped(Word::ColourComponent, 0, 255); s.value = 1; return s; }()},
        {"blue", [] { WordSpec s = clamped(Word::ColourComponent, 0, 255); s.value = 2; return s; }()},

        // legacy numbering definitions
        {"pnlvlblt", act(Word::NumberKind, int(PnKind::Bullet))},
        {"pnlvlcont", act(Word::NumberKind, int(PnKind::Continue))},
        {"pndec", act(Word::NumberKind, int(PnKind::Decimal))},
        {"pnord", act(Word::NumberKind, int(PnKind::Decimal))},
        {"pncard", act(Word::NumberKind, int(PnKind::Decimal))},
        {"pnlcltr", act(Word::NumberKind, int(PnKind::LowerLetter))},
        {"pnucltr", act(Word::NumberKind, int(PnKind::UpperLetter))},
        {"pnlcrm", act(Word::NumberKind, int(PnKind::LowerRoman))},
        {"pnucrm", act(Word::NumberKind, int(PnKind::UpperRoman))},
        {"pnlvlbody", act(Word::NumberBody)}, {"pnf", act(Word::NumberFont)},
        {"pnstart", clamped(Word::NumberStart, 0, 1 << 20)},
        {"pntxtb", act(Word::NumberText, int(Dest::PnBefore))},
        {"pntxta", act(Word::NumberText, int(Dest::PnAfter))},

        // text
        {"par", act(Word::Paragraph)}, {"sect", act(Word::Paragraph)}, {"page", act(Word::Paragraph)},
        {"cell", act(Word::Cell, 1)}, {"nestcell", act(Word::Cell, 2)},
        {"row", act(Word::Row, 1)}, {"nestrow", act(Word::Row, 2)},
        {"line", act(Word::Character, 0x2028)}, {"tab", act(Word::Character, '\t')},
        {"bullet", act(Word::Character, 0x2022)}, {"emdash", act(Word::Character, 0x2014)},
        {"endash", act(Word::Character, 0x2013)}, {"emspace", act(Word::Character, 0x2003)},
        {"enspace", act(Word::Character, 0x2002)}, {"qmspace", act(Word::Character, 0x2005)},
        {"lquote", act(Word::Character, 0x2018)}, {"rquote", act(Word::Character, 0x2019)},
        {"ldblquote", act(Word::Character, 0x201C)}, {"rdblquote", act(Word::Character, 0x201D)},
        {"chftn", act(Word::FootnoteMark)}, {"uc", number(&GroupState::uc, 0, 16)},

        // table rows
        {"trowd", act(Word::RowDefinition)}, {"trgaph", clamped(Word::RowGap, 0, 1440)},
        {"trleft", clamped(Word::RowLeft, -kMaxTwips, kMaxTwips)},
        {"trql", act(Word::RowAlign, Qt::AlignLeft)}, {"trqc", act(Word::RowAlign, Qt::AlignHCenter)},
        {"trqr", act(Word::RowAlign, Qt::AlignRight)},
        {"cellx", clamped(Word::CellEdge, -kMaxTwips, 4 * kMaxTwips)},
        {"clbrdrt", act(Word::CellBorderSide, 0)}, {"clbrdrl", act(Word::CellBorderSide, 1)},
        {"clbrdrb", act(Word::CellBorderSide, 2)}, {"clbrdrr", act(Word::CellBorderSide, 3)},
        {"clcbpat", act(Word::CellShading)},
        {"clvmgf", act(Word::CellMerge, 1)}, {"clvmrg", act(Word::CellMerge, 2)},
        {"clmgf", act(Word::CellMerge, 3)}, {"clmrg", act(Word::CellMerge, 4)},
        {"clvertalt", act(Word::CellVAlign, QTextCharFormat::AlignTop)},
        {"clvertalc", act(Word::CellVAlign, QTextCharFormat::AlignMiddle)},
        {"clvertalb", act(Word::CellVAlign, QTextCharFormat::AlignBottom)},
        {"box", act(Word::ParagraphBorder)}, {"brdrt", act(Word::ParagraphBorder)},
        {"brdrl", act(Word::ParagraphBorder)}, {"brdrb", act(Word::ParagraphBorder)},
        {"brdrr", act(Word::ParagraphBorder)}, {"brdrbtw", act(Word::ParagraphBorder)},
        {"brdrbar", act(Word::ParagraphBorder)},
        {"brdrw", clamped(Word::BorderWidth, 0, 1440)}, {"brdrcf", act(Word::BorderColour)},
        {"brdrsp", act(Word::Ignored)},
        {"brdrnone", act(Word::BorderStyle, style(QTextFrameFormat::BorderStyle_None))},
        {"brdrnil", act(Word::BorderStyle, style(QTextFrameFormat::BorderStyle_None))},
        {"brdrdb", act(Word::BorderStyle, style(QTextFrameFormat::BorderStyle_Double))},
        {"brdrdot", act(Word::BorderStyle, style(QTextFrameFormat::BorderStyle_Dotted))},
        {"brdrdash", act(Word::BorderStyle, style(QTextFrameFormat::BorderStyle_Dashed))},
        {"brdrdashsm", act(Word::BorderStyle, style(QTextFrameFormat::BorderStyle_Dashed))},
        {"brdrdashd", act(Word::BorderStyle, style(QTextFrameFormat::BorderStyle_Dashed))},
        {"brdrdashdd", act(Word::BorderStyle, style(QTextFrameFormat::BorderStyle_Dashed))},
        {"brdrinset", act(Word::BorderStyle, style(QTextFrameFormat::BorderStyle_Inset))},
        {"brdroutset", act(Word::BorderStyle, style(QTextFrameFormat::BorderStyle_Outset))},
        {"brdremboss", act(Word::BorderStyle, style(QTextFrameFormat::BorderStyle_Ridge))},
        {"brdrengrave", act(Word::BorderStyle, style(QTextFrameFormat::BorderStyle_Ridge))},
        {"intbl", act(Word::InTable)}, {"itap", act(Word::TableLevel)},

        // character look
        {"plain", act(Word::Plain)}, {"f", act(Word::Font)},
        {"fs", clamped(Word::FontSize, 0, kMaxHalfPoints)},
        {"b", flag(&GroupState::bold)}, {"i", flag(&GroupState::italic)},
        {"ulnone", flag(&GroupState::underline, 0)},
        {"ul", flag(&GroupState::underline)}, {"uld", flag(&GroupState::underline)},
        {"uldash", flag(&GroupState::underline)}, {"uldashd", flag(&GroupState::underline)},
        {"uldashdd", flag(&GroupState::underline)}, {"uldb", flag(&GroupState::underline)},
        {"ulhwave", flag(&GroupState::underline)}, {"ulth", flag(&GroupState::underline)},
        {"ulw", flag(&GroupState::underline)}, {"ulwave", flag(&GroupState::underline)},
        {"ulthd", flag(&GroupState::underline)}, {"ulthdash", flag(&GroupState::underline)},
        {"ulldash", flag(&GroupState::underline)},
        {"strike", flag(&GroupState::strike)}, {"striked", flag(&GroupState::strike)},
        {"v", flag(&GroupState::hidden)},
        {"super", act(Word::VAlign, QTextCharFormat::AlignSuperScript)},
        {"sub", act(Word::VAlign, QTextCharFormat::AlignSubScript)},
        {"nosupersub", act(Word::VAlign, QTextCharFormat::AlignNormal)},
        {"cf", act(Word::Foreground)}, {"cb", act(Word::Background)}, {"highlight", act(Word::Background)},

        // paragraph look
        {"pard", act(Word::ParagraphDefaults)},
        {"ql", act(Word::Align, Qt::AlignLeft)}, {"qc", act(Word::Align, Qt::AlignHCenter)},
        {"qr", act(Word::Align, Qt::AlignRight)}, {"qj", act(Word::Align, Qt::AlignJustify)},
        {"qd", act(Word::Align, Qt::AlignJustify)},
        {"li", number(&GroupState::li, 0, kMaxTwips)}, {"ri", number(&GroupState::ri, 0, kMaxTwips)},
        {"fi", number(&GroupState::fi, -kMaxTwips, kMaxTwips)},
        {"sb", number(&GroupState::sb, 0, kMaxTwips)}, {"sa", number(&GroupState::sa, 0, kMaxTwips)},
        {"sl", number(&GroupState::sl, -kMaxTwips, kMaxTwips)},
        {"slmult", flag(&GroupState::slMult)},
    };
    return list;
}

} // namespace

// Expects the bare word, without backslash or parameter, so \fs24 is looked up as "fs". Returns
// null for an unknown word, which the caller has to check. The result points into static data: it
// stays valid until the program ends and must not be deleted.
const WordSpec *controlWordSpec(const QByteArray &word)
{
    // Asked for every control word: one hash lookup, not a row of comparisons.
    static const QHash<QByteArray, WordSpec> table = [] {
        QHash<QByteArray, WordSpec> t;
        // Inserting a name a second time replaces the first spec, so in case of a duplicate row
        // the later one would win.
        for (const Entry &e : entries())
            t.insert(QByteArray(e.name), e.spec);
        // The table is const from here on, which keeps the returned pointers valid; a later insert
        // could move the specs.
        return t;
    }();
    // One spec shared by the border words that have no row, so an unlisted border style still
    // selects a solid line.
    static const WordSpec solidBorder = act(Word::BorderStyle, style(QTextFrameFormat::BorderStyle_Solid));
    const auto it = table.constFind(word);
    // The exact match comes before the prefix test: "brdrw" and "brdrcf" also start with "brdr",
    // but set a width and a colour and must not be taken for a style.
    if (it != table.constEnd())
        return &*it;
    // "brdrs" has no row and gets the solid border here; a word with neither a row nor this prefix
    // gets null.
    return word.startsWith("brdr") ? &solidBorder : nullptr;
}

} // namespace discora::richtext
