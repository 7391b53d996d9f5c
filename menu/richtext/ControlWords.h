#pragma once
#include "menu/richtext/GroupState.h"

#include <QByteArray>

namespace discora::richtext {

// Half points: RichEdit's own ceiling of 1638 points.
constexpr int kMaxHalfPoints = 2 * 1638;

// What a control word does; `value` and the limits of its WordSpec complete it.
enum class Word : quint8 {
    Ignored,          // known, but nothing this reader shows (a row word's spacing)
    SkipDestination,  // a destination whose content is never shown
    // document
    CodePage,         // value: the code page (\ansicpg: the parameter, else value)
    DefaultFont,
    FontTable,
    ColourTable,
    FootnoteStart,    // clamped to the limits
    FootnoteStyle,    // value: a NoteStyle
    Held,             // \upr, \object: only their \ud or \result part is shown
    HeldResult,       // \ud, \result
    Numbering,        // \pn
    Label,            // \pntext, \listtext
    // font and colour table entries
    FontEntryCharset,
    FontEntryCodePage,
    FontEntryFamily,  // value: a QFont::StyleHint
    ColourComponent,  // value: 0 red, 1 green, 2 blue; clamped to the limits
    // legacy numbering definitions
    NumberKind,       // value: a PnKind
    NumberBody,       // decimal unless a kind was given
    NumberFont,
    NumberStart,      // clamped to the limits
    NumberText,       // value: Dest::PnBefore or Dest::PnAfter
    // text
    Paragraph,
    Cell,             // value: the least nesting level it ends a cell of
    Row,              // likewise for a row
    Character,        // value: the character
    FootnoteMark,
    // table rows
    RowDefinition,
    RowGap,           // clamped to the limits
    RowLeft,          // clamped to the limits
    RowAlign,         // value: a Qt::Alignment
    CellEdge,         // clamped to the limits
    CellBorderSide,   // value: 0 top, 1 left, 2 bottom, 3 right
    CellShading,
    CellMerge,        // value: 1 \clvmgf, 2 \clvmrg, 3 \clmgf, 4 \clmrg
    CellVAlign,       // value: a QTextCharFormat::VerticalAlignment
    ParagraphBorder,  // paragraph and row borders are not drawn
    BorderWidth,      // clamped to the limits
    BorderColour,
    BorderStyle,      // value: a QTextFrameFormat::BorderStyle
    InTable,
    TableLevel,       // clamped to the reader's table depth
    // character look
    Plain,
    Font,
    FontSize,         // 0 and no parameter keep the base size; clamped to the upper limit
    Flag,             // flag: the field; on unless the parameter is 0 (value 0: always off)
    VAlign,           // value: a QTextCharFormat::VerticalAlignment
    Foreground,
    Background,
    // paragraph look
    ParagraphDefaults,
    Align,            // value: a Qt::Alignment
    Number,           // number: the field, clamped to the limits (twips, \uc)
};

struct WordSpec
{
    Word action = Word::Ignored;
    int value = 0;
    int lo = 0, hi = 0;
    bool GroupState::*flag = nullptr;
    int GroupState::*number = nullptr;
    bool starrable = false;   // a destination behind \* that this reader understands
};

// The control word's entry; null for a word this reader does not need. Border words
// not listed (\brdrs, \brdrth, \brdrwavy...) draw a solid line.
const WordSpec *controlWordSpec(const QByteArray &word);

} // namespace discora::richtext
