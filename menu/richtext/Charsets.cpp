/*
 * Turns the bytes of a document into text according to a code page number. Font character sets and
 * font names are first mapped to such a number, where negative values stand for picture fonts and
 * 0 for no answer. Decoders::decode then sends negative numbers to the glyph tables, handles UTF-8
 * and Windows-1252 directly and looks for a Qt converter for the others. A code page without a
 * converter is read as Windows-1252, so decoding gives text in every case.
 */
#include "menu/richtext/Charsets.h"

#include "platform/TextCodec.h"

#include <QList>

namespace discora::richtext {

namespace {

// The characters the Symbol font draws for its glyphs 0x20 to 0xFF (0: none).
constexpr char16_t kSymbolChars[224] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B,
    0x002C, 0x2212, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7,
    0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B,
    0x2234, 0x005D, 0x22A5, 0x005F, 0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3,
    0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0,
    // 0x80 - 0x9F: no glyphs
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194,
    0x2190, 0x2191, 0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118,
    0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4,
    0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x25CA, 0x27E8, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA, 0,      0x27E9, 0x222B, 0x2320,
    0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0};

// The table starts at glyph 0x20, hence the subtraction: glyph 0x61 reads entry 0x41, which is
// 0x03B1. Entries of 0 and glyphs outside the table give a bullet.
char32_t symbolChar(int glyph)
{
    if (glyph >= 0x20 && glyph <= 0xFF && kSymbolChars[glyph - 0x20] != 0)
        return kSymbolChars[glyph - 0x20];
    return 0x2022;
}

// Wingdings glyphs that lists and forms use; the rest show as a bullet.
char32_t wingdingsChar(int glyph)
{
    switch (glyph) {
    case 0x20: return 0x0020;
    case 0x21: return 0x270F;
    case 0x22: return 0x2702;
    case 0x28: return 0x260E;
    case 0x2A: return 0x2709;
    case 0x3F: return 0x270D;
    case 0x4A: return 0x263A;
    case 0x4B: return 0x1F610;
    case 0x4C: return 0x2639;
    case 0x4E: return 0x2620;
    case 0x50: return 0x2708;
    case 0x52: return 0x263C;
    case 0x54: return 0x2744;
    case 0x6C: return 0x25CF;
    case 0x6D: return 0x274D;
    case 0x6E: return 0x25A0;
    case 0x6F: return 0x25A1;
    case 0x71: return 0x2751;
    case 0x72: return 0x2752;
    case 0x73: return 0x2B27;
    case 0x74: return 0x29EB;
    case 0x75: return 0x25C6;
    case 0x76: return 0x2756;
    case 0x77: return 0x2B25;
    case 0x9F: return 0x2022;
    case 0xA1: return 0x25CB;
    case 0xA7: return 0x25AA;
    case 0xA8: return 0x25FB;
    case 0xAB: return 0x2605;
    case 0xD8: return 0x27A2;
    case 0xE8: return 0x2794;
    case 0xFB: return 0x2718;
    case 0xFC: return 0x2714;
    case 0xFD: return 0x2612;
    case 0xFE: return 0x2611;
    default: return 0x2022;
    }
}

// The Mac code pages under the names the converters know them by; the Far East ones
// read as their Windows relatives, which hold them.
QList<QByteArray> namesOf(int codePage)
{
    // The order of names matters, because decoder takes the first one that the converters accept.
    switch (codePage) {
    case 10000: return {"macintosh", "x-mac-roman"};
    case 10001: return {"Shift_JIS", "windows-932"};
    case 10002: return {"Big5", "windows-950"};
    case 10003: return {"EUC-KR", "windows-949"};
    case 10004: return {"x-mac-arabic"};
    case 10005: return {"x-mac-hebrew"};
    case 10006: return {"x-mac-greek"};
    case 10007: return {"x-mac-cyrillic"};
    case 10008: return {"GB2312", "windows-936"};
    case 10021: return {"x-mac-thai", "windows-874"};
    case 10029: return {"x-mac-centraleurroman", "x-mac-ce"};
    case 10081: return {"x-mac-turkish"};
    case 1361: return {"johab", "windows-1361"};
    default:
        // Code page 1250 is tried as "windows-1250", then "cp1250", then "ibm-1250".
        return {"windows-" + QByteArray::number(codePage), "cp" + QByteArray::number(codePage),
                "ibm-" + QByteArray::number(codePage)};
    }
}

} // namespace

// Charset 0 must answer 1252 and not 0, since 0 tells the caller that the charset names no code
// page. Charset 2 gives the negative symbol number, which leads decode to the glyph table.
int codePageForCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;
    case 2: return kSymbolCodePage;
    case 77: return 10000;
    case 78: return 10001;
    case 79: return 10003;
    case 80: return 10008;
    case 81: return 10002;
    case 83: return 10005;
    case 84: return 10004;
    case 85: return 10006;
    case 86: return 10081;
    case 87: return 10021;
    case 88: return 10029;
    case 89: return 10007;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;   // default and unknown sets: the document's code page
    }
}

// Compares the whole name in lower case, so "Symbol" matches but a longer name that contains it
// does not.
int pictureFontCodePage(const QString &name)
{
    const QString lower = name.toLower();
    if (lower == u"symbol" || lower == u"opensymbol" || lower == u"starsymbol")
        return kSymbolCodePage;
    if (lower == u"wingdings")
        return kWingdingsCodePage;
    // Tested after the exact name "wingdings", which this prefix would also match and turn into
    // bullets. It catches relatives such as "Wingdings 2", which have no glyph table here.
    if (lower.startsWith(u"wingdings") || lower == u"webdings")
        return kDingbatsCodePage;
    return 0;
}

QString glyphText(int codePage, const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        // Plain char may be signed; without the cast a byte such as 0xB7 could turn negative and
        // be taken for a control character below.
        const int g = uchar(c);
        // The bullet stays for the picture fonts without a table, where only control characters
        // and the space keep their own value.
        char32_t u = 0x2022;
        if (g < 0x20)
            u = g;
        else if (codePage == kSymbolCodePage)
            u = symbolChar(g);
        else if (codePage == kWingdingsCodePage)
            u = wingdingsChar(g);
        else if (g == 0x20)
            u = 0x20;
        // Going through UCS-4 lets 0x1F610 from wingdingsChar become a surrogate pair, as it does
        // not fit one QChar.
        out += QString::fromUcs4(&u, 1);
    }
    return out;
}

QString Decoders::decode(int codePage, const QByteArray &bytes)
{
    if (codePage < 0)
        return glyphText(codePage, bytes);
    if (codePage == 65001)
        return QString::fromUtf8(bytes);
    // Code page 0 skips this and is read as Windows-1252, so a caller that wants the document's
    // code page has to pass that number itself.
    if (codePage != 1252 && codePage > 0)
        if (QStringDecoder *d = decoder(codePage))
            return d->decode(bytes);
    return platform::decodeWindows1252(bytes);
}

// Returns the converter for a code page, or null when none of its names is known. The cache owns
// the converter, so the caller must not delete it.
QStringDecoder *Decoders::decoder(int codePage)
{
    auto it = m_cache.find(codePage);
    if (it == m_cache.end()) {
        std::shared_ptr<QStringDecoder> found;
        for (const QByteArray &name : namesOf(codePage)) {
            // Stateless means nothing is carried from one call to the next: the two bytes of a
            // Shift_JIS character have to arrive in the same decode call.
            auto d = std::make_shared<QStringDecoder>(name.constData(), QStringDecoder::Flag::Stateless);
            if (d->isValid()) {
                found = d;
                break;
            }
        }
        // A failed search is stored too, as a null pointer, so the names are not tried again for
        // each run of text.
        it = m_cache.insert(codePage, found);
    }
    return it->get();
}

} // namespace discora::richtext
