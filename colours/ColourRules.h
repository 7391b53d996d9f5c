#pragma once
#include "platform/Colour.h"

#include <QString>
#include <Qt>

// The colour tool's text and number rules, apart from the window that applies them.
namespace tintora {

using platform::TColor;

// One colour as every field of the window shows it once they agree.
struct ColourFields
{
    QString hex;   // six upper-case digits, red-green-blue ("FF8000")
    QString red;   // decimal 0..255 without leading zeros
    QString green;
    QString blue;
    TColor colour = 0; // red + 256 * green + 65536 * blue

    bool operator==(const ColourFields &) const = default;
};

// One or more hex digits of either case, at most six of them; anything else gives
// false (the field never holds more than six characters).
bool parseHex(const QString &text, unsigned &value);
// A decimal integer with an optional sign and nothing else around it.
bool parseDecimal(const QString &text, int &value);

// A number as upper-case hex digits, zero-padded on the left to at least `digits`.
QString toHex(unsigned value, int digits);

// The fields for a colour value (0x00BBGGRR).
ColourFields fieldsFromColour(TColor colour);

// Hex field to everything: text that is not a hex number gives black.
ColourFields fieldsFromHexText(const QString &text);

// A component field's text as its value: not an integer gives 0, the value is held
// to 0..255.
int componentValue(const QString &text);

// Component fields to everything, each field read with componentValue.
ColourFields fieldsFromComponents(const QString &red, const QString &green, const QString &blue);

// What the copy command puts on the clipboard for the hex field's text.
QString copyText(const QString &hexText, bool withHash);

// What the paste command puts into the hex field for the clipboard's text: its first
// seven characters, a-z upper-cased, with `withHash` a leading non-hex character
// dropped, then at most six characters.
QString pasteText(const QString &clipboardText, bool withHash);

// A character typed into the hex field: upper-cased (a-z) when it is admitted, a
// null character when it is discarded. Backspace and Enter pass.
QChar hexFieldChar(QChar typed);

// Ctrl with A, C or V (whatever else is held) runs a command of the hex field.
enum class HexCommand { None, SelectAll, Copy, Paste };
HexCommand hexFieldCommand(int key, Qt::KeyboardModifiers modifiers);

} // namespace tintora
