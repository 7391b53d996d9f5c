#pragma once
#include <QString>

namespace discora::richtext {

// How footnote marks are counted: arabic, letters, roman or Chicago's *, †, ‡, §.
enum class NoteStyle { Arabic, LowerLetter, UpperLetter, LowerRoman, UpperRoman, Chicago };

// a..z, then aa..zz, as word processors count list items past 26.
QString alphaNumber(int n, bool upper);
// i, ii, iii... up to 3999; other numbers in digits.
QString romanNumber(int n, bool upper);
// The mark of footnote n in this style.
QString noteMark(NoteStyle style, int n);

} // namespace discora::richtext
