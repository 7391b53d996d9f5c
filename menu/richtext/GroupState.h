#pragma once
#include <QByteArray>
#include <QTextCharFormat>

namespace discora::richtext {

// Where the text of a group goes.
enum class Dest { Text, Skip, FontTable, ColourTable, Hold, PnDef, PnBefore, PnAfter };

enum class PnKind { None, Bullet, Decimal, LowerLetter, UpperLetter, LowerRoman, UpperRoman, Continue };

// A legacy paragraph numbering (\pn): what a paragraph without a written label shows.
struct Numbering
{
    PnKind kind = PnKind::None;
    int font = -1;
    int start = 1;
    bool hasStart = false;
    QByteArray before, after;
};

// What a group sets and its closing brace restores.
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

} // namespace discora::richtext
