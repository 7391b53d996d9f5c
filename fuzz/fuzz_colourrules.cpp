// The colour tool's clipboard and conversion rules on any clipboard or field text.
#include "FuzzSupport.h"

#include "colours/ColourRules.h"

using namespace tintora;

namespace {

void checkFields(const ColourFields &f)
{
    FUZZ_CHECK(f.hex.size() == 6);
    FUZZ_CHECK(f.colour <= 0xFFFFFF);
    // The fields agree with each other whichever one they are read back from.
    FUZZ_CHECK(fieldsFromHexText(f.hex) == f);
    FUZZ_CHECK(fieldsFromComponents(f.red, f.green, f.blue) == f);
    FUZZ_CHECK(fieldsFromColour(f.colour) == f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool withHash = data[0] & 1;
    const QString text = (data[0] & 2)
        ? QString(reinterpret_cast<const QChar *>(data + 1), qsizetype((size - 1) / 2))
        : QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    // Paste, then the hex field's rule on what was pasted.
    const QString pasted = pasteText(text, withHash);
    FUZZ_CHECK(pasted.size() <= 6);
    checkFields(fieldsFromHexText(pasted));
    const QString copied = copyText(fieldsFromHexText(pasted).hex, withHash);
    FUZZ_CHECK(pasteText(copied, withHash) == fieldsFromHexText(pasted).hex);

    // Typed characters and the decimal fields.
    for (QChar c : text) {
        const QChar kept = hexFieldChar(c);
        FUZZ_CHECK(kept.isNull() || kept == u'\b' || kept == u'\r' || QStringLiteral("0123456789ABCDEF").contains(kept));
    }
    const QStringList parts = text.split(u',');
    const QString r = parts.value(0), g = parts.value(1), b = parts.value(2);
    const int v = componentValue(r);
    FUZZ_CHECK(v >= 0 && v <= 255);
    int d = 0;
    if (parseDecimal(r, d)) {
        bool ok = false;
        const qlonglong reference = r.toLongLong(&ok);
        FUZZ_CHECK(ok && reference == d);
    }
    unsigned h = 0;
    if (parseHex(r, h))
        FUZZ_CHECK(h <= 0xFFFFFF);
    checkFields(fieldsFromComponents(r, g, b));
    return 0;
}
