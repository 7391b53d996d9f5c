/*
 * Gathers font entries by number while the font table is read, then answers lookups for the text.
 * word opens an entry and sets its properties, nameByte collects the raw bytes of its name, and
 * endEntry decodes them and closes it. They share m_entry: while it is INT_MIN, properties and
 * name bytes are ignored.
 */
#include "menu/richtext/FontTable.h"

#include "menu/richtext/Charsets.h"

namespace discora::richtext {

namespace {
constexpr int kMaxFonts = 4096;
}

void FontTable::word(const WordSpec &s, bool hasParam, int param, Decoders &decoders, int documentCodePage)
{
    if (s.action == Word::Font) {
        if (!hasParam)
            return;
        // Closes an entry that had no ";", or its name would run into the next one.
        endEntry(decoders, documentCodePage);
        if (m_fonts.size() < kMaxFonts || m_fonts.contains(param)) {
            m_entry = param;
            m_fonts[param] = FontEntry();
        } else {
            // Past the limit a new number opens nothing, while a known one can still be redefined.
            m_entry = INT_MIN;
        }
        return;
    }
    if (m_entry == INT_MIN)
        return;
    FontEntry &e = m_fonts[m_entry];
    switch (s.action) {
    case Word::FontEntryCharset:
        e.symbolCharset = param == 2;
        // A code page given outright wins over the charset, whichever of the two comes first.
        if (!e.codePage)
            e.codePage = codePageForCharset(param);
        break;
    case Word::FontEntryCodePage: e.codePage = param > 0 ? param : e.codePage; break;
    case Word::FontEntryFamily: e.hint = QFont::StyleHint(s.value); break;
    default: break;
    }
}

void FontTable::nameByte(char c, Decoders &decoders, int documentCodePage)
{
    if (m_entry == INT_MIN)
        return;
    if (c == ';') {
        endEntry(decoders, documentCodePage);
        return;
    }
    if (m_name.size() < 256)
        m_name.append(c);
}

// Blanks between entries name nothing.
bool FontTable::endEntry(Decoders &decoders, int documentCodePage)
{
    const bool open = m_entry != INT_MIN;
    if (open) {
        FontEntry &e = m_fonts[m_entry];
        // Decoding waits for the whole name, so multi-byte characters stay together and a code
        // page set after the first bytes still counts.
        const int namePage = e.codePage > 0 ? e.codePage : documentCodePage;
        const QString name = decoders.decode(namePage, m_name).trimmed();
        if (!name.isEmpty()) {
            e.name = name;
            if (const int picture = pictureFontCodePage(name))
                e.codePage = picture;
        }
    }
    m_entry = INT_MIN;
    m_name.clear();
    return open;
}

const FontEntry *FontTable::find(int font, int defaultFont) const
{
    auto it = m_fonts.constFind(font >= 0 ? font : defaultFont);
    if (it == m_fonts.constEnd())
        it = m_fonts.constFind(defaultFont);
    // The pointer leads into m_fonts and is good only until the table changes.
    return it != m_fonts.constEnd() ? &*it : nullptr;
}

const FontEntry *FontTable::entry(int number) const
{
    auto it = m_fonts.constFind(number);
    return it != m_fonts.constEnd() ? &*it : nullptr;
}

} // namespace discora::richtext
