/*
 * Converts between the texts of the colour fields and one colour value, without touching a widget.
 * Both field conversions end in fieldsFromColour, so the hex text, the decimals and the colour
 * value come from the same number. Text that does not parse counts as zero there. Pasting and
 * typing rules yield text, not colours, which still has to go through fieldsFromHexText.
 */
#include "colours/ColourRules.h"

namespace tintora {

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

QChar upperAscii(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') ? QChar(char16_t(u - 32)) : c;
}

} // namespace

bool parseHex(const QString &text, unsigned &value)
{
    if (text.isEmpty() || text.size() > 6)
        return false;
    unsigned v = 0;
    for (QChar c : text) {
        const int d = hexDigit(c);
        if (d < 0)
            return false;
        v = v * 16 + unsigned(d);
    }
    value = v;
    return true;
}

bool parseDecimal(const QString &text, int &value)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    if (i == text.size())
        return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < u'0' || u > u'9')
            return false;
        v = v * 10 + (u - u'0');
        // Stopping here keeps v far from overflow however long the text is; 2147483648 passes
        // because a minus sign makes it the lowest int.
        if (v > 2147483648LL)
            return false;
    }
    if (negative)
        v = -v;
    if (v > 2147483647LL)
        return false;
    value = int(v);
    return true;
}

QString toHex(unsigned value, int digits)
{
    return QString::number(value, 16).toUpper().rightJustified(digits, u'0');
}

ColourFields fieldsFromColour(TColor colour)
{
    // Bits above the three colour bytes are dropped; 0x0080FF gives red 255, green 128, blue 0 and
    // the text FF8000.
    colour &= 0xFFFFFF;
    const unsigned r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    ColourFields f;
    f.hex = toHex(r, 2) + toHex(g, 2) + toHex(b, 2);
    f.red = QString::number(r);
    f.green = QString::number(g);
    f.blue = QString::number(b);
    f.colour = colour;
    return f;
}

ColourFields fieldsFromHexText(const QString &text)
{
    unsigned rgb = 0;
    // Short text is a low number, not a prefix: "F" becomes 00000F, which is blue 15.
    if (!parseHex(text, rgb))
        rgb = 0;
    // The text is red-green-blue; the colour value keeps red in its lowest byte.
    return fieldsFromColour(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

int componentValue(const QString &text)
{
    int v = 0;
    // "300" becomes 255 and "-5" becomes 0, but digits beyond the int range do not parse and give
    // 0, not 255.
    if (!parseDecimal(text, v))
        return 0;
    return qBound(0, v, 255);
}

ColourFields fieldsFromComponents(const QString &red, const QString &green, const QString &blue)
{
    return fieldsFromColour(TColor(componentValue(red)) | (TColor(componentValue(green)) << 8)
                           | (TColor(componentValue(blue)) << 16));
}

QString copyText(const QString &hexText, bool withHash)
{
    return withHash ? QStringLiteral("#") + hexText : hexText;
}

QString pasteText(const QString &clipboardText, bool withHash)
{
    QString s = clipboardText.left(7);
    for (QChar &c : s)
        c = upperAscii(c);
    // "#ff8000" loses its # and gives FF8000; "FF80001" starts with a hex digit, so only its last
    // character goes.
    if (withHash && !s.isEmpty() && hexDigit(s[0]) < 0)
        s.remove(0, 1);
    return s.left(6);
}

QChar hexFieldChar(QChar typed)
{
    const QChar c = upperAscii(typed);
    if (c == u'\b' || c == u'\r' || hexDigit(c) >= 0)
        return c;
    return QChar();
}

HexCommand hexFieldCommand(int key, Qt::KeyboardModifiers modifiers)
{
    if (!(modifiers & Qt::ControlModifier))
        return HexCommand::None;
    switch (key) {
    case Qt::Key_A: return HexCommand::SelectAll;
    case Qt::Key_C: return HexCommand::Copy;
    case Qt::Key_V: return HexCommand::Paste;
    default: return HexCommand::None;
    }
}

} // namespace tintora
