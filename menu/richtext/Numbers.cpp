/*
 * Turns a count into the text of a list label or footnote mark, with noteMark choosing the form by
 * style. Counts below 1 come out in plain digits in every style.
 */
#include "menu/richtext/Numbers.h"

#include <algorithm>

namespace discora::richtext {

namespace {

QString chicagoMark(int n)
{
    // *, †, ‡, §, then each doubled, tripled...
    static const char16_t marks[] = {u'*', 0x2020, 0x2021, 0x00A7};
    if (n < 1)
        return QString::number(n);
    // 4 gives one §, 5 gives two asterisks; the length stops at 64 marks.
    return QString(std::min((n - 1) / 4 + 1, 64), QChar(marks[(n - 1) % 4]));
}

} // namespace

QString alphaNumber(int n, bool upper)
{
    if (n < 1)
        return QString::number(n);
    // For 28, letter is 1 and times is 2, which gives "bb".
    const int letter = (n - 1) % 26;
    const int times = (n - 1) / 26 + 1;
    return QString(std::min(times, 64), QChar(char16_t((upper ? u'A' : u'a') + letter)));
}

QString romanNumber(int n, bool upper)
{
    if (n < 1 || n > 3999)
        return QString::number(n);
    // Both arrays run in step and from high to low, with pairs such as 900 among them, so greedy
    // subtraction works: 1994 becomes m, cm, xc, iv.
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

} // namespace discora::richtext
