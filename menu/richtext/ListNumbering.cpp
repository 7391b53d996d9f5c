/*
 * Reads numbering definitions and counts the paragraphs that use them. word and byte fill m_new,
 * commit decides whether it continues the list in m_last, and label builds the text and moves the
 * count on. A new definition has to be committed before its label is made, since commit sets
 * m_next.
 */
#include "menu/richtext/ListNumbering.h"

#include "menu/richtext/Charsets.h"
#include "menu/richtext/FontTable.h"
#include "menu/richtext/Numbers.h"

#include <algorithm>

namespace discora::richtext {

void ListNumbering::word(const WordSpec &s, bool hasParam, int param, Dest &dest)
{
    Numbering &n = m_new;
    switch (s.action) {
    case Word::NumberKind: n.kind = PnKind(s.value); break;
    case Word::NumberBody:
        // Decimal is only a fallback: a kind named earlier stays, and one named later replaces it.
        if (n.kind == PnKind::None)
            n.kind = PnKind::Decimal;
        break;
    case Word::NumberFont: n.font = param; break;
    case Word::NumberStart:
        if (hasParam) {
            n.start = std::min(std::max(param, s.lo), s.hi);
            n.hasStart = true;
        }
        break;
    case Word::NumberText: dest = Dest(s.value); break;
    default: break;
    }
}

void ListNumbering::byte(char c, Dest dest)
{
    QByteArray &text = dest == Dest::PnBefore ? m_new.before : m_new.after;
    if (text.size() < 32)
        text.append(c);
}

Numbering ListNumbering::commit()
{
    const Numbering &n = m_new;
    // The start value is not compared: a definition repeated with start 3 gives 3, 4, 5 and not 3
    // each time.
    const bool sameList = m_last.kind == n.kind && m_last.before == n.before && m_last.after == n.after
                          && m_last.font == n.font;
    if (!sameList) {
        m_next = n.start;
        m_labelsWritten = false;
    }
    m_last = n;
    return n;
}

QString ListNumbering::label(const Numbering &n, const FontTable &fonts, int documentCodePage, Decoders &decoders)
{
    if (n.kind == PnKind::None || n.kind == PnKind::Continue || m_labelsWritten)
        return QString();
    // Uses entry and not find, so a missing font means the document's code page, not the default
    // font's.
    const FontEntry *font = fonts.entry(n.font);
    const int page = font && font->codePage ? font->codePage : documentCodePage;
    QString label = decoders.decode(page, n.before);
    const int number = m_next;
    // The count stops at 1048576, so it cannot overflow.
    if (m_next < (1 << 20))
        ++m_next;
    switch (n.kind) {
    case PnKind::Bullet:
        // Text before the number serves as the bullet if there is some.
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
    label += decoders.decode(page, n.after);
    label += u'\t';
    return label;
}

// A writer that wrote out a list's labels wrote one for every item: the paragraphs
// that follow without one are past the list's end.
void ListNumbering::paragraphEnded(bool hadLabel, const Numbering &n)
{
    if (hadLabel && n.kind != PnKind::None)
        m_labelsWritten = true;
    // A plain paragraph ends the list: the same definition after it no longer matches m_last and
    // counts from its start again.
    if (n.kind == PnKind::None)
        m_last = Numbering();
}

} // namespace discora::richtext
