// The integer syntax of configuration values and "#RRGGBB" colours.
#include "FuzzSupport.h"

#include "menu/Common.h"
#include "platform/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Both readings of the bytes: UTF-8 text, and UTF-16 units as a decoder may give.
    const QString utf8 = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString utf16(reinterpret_cast<const QChar *>(data), qsizetype(size / 2));
    for (const QString &text : {utf8, utf16}) {
        const auto v = platform::parseInteger(text);
        if (v) {
            // Whatever parsed, its canonical decimal form parses to the same number.
            const auto again = platform::parseInteger(QString::number(*v));
            FUZZ_CHECK(again && *again == *v);
        }
        const platform::TColor def = 0x123456;
        const platform::TColor c = discora::HexColorToColor(text, def);
        if (text.size() < 7)
            FUZZ_CHECK(c == def);
    }
    return 0;
}
