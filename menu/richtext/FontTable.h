#pragma once
#include "menu/richtext/ControlWords.h"

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QString>

#include <climits>

namespace discora::richtext {

class Decoders;

struct FontEntry
{
    QString name;
    int codePage = 0;    // 0: the document's
    bool symbolCharset = false;
    QFont::StyleHint hint = QFont::AnyStyle;
};

// The document's fonts as its font table (\fonttbl) gives them, by number.
class FontTable
{
public:
    // \fonttbl: no entry is being read until its \f.
    void start() { m_entry = INT_MIN; }
    // A control word inside the table.
    void word(const WordSpec &s, bool hasParam, int param, Decoders &decoders, int documentCodePage);
    // A byte of an entry's name; ";" ends the entry.
    void nameByte(char c, Decoders &decoders, int documentCodePage);
    // The entry being read ends (at its ";" or with its group). True when one was open,
    // so the look of the text may have changed.
    bool endEntry(Decoders &decoders, int documentCodePage);

    // The font of this number; a number missing from the table means the default font.
    // Null when neither is there.
    const FontEntry *find(int font, int defaultFont) const;
    // Exactly this entry, or null.
    const FontEntry *entry(int number) const;

private:
    QHash<int, FontEntry> m_fonts;
    int m_entry = INT_MIN;   // the entry being read; INT_MIN: none
    QByteArray m_name;
};

} // namespace discora::richtext
