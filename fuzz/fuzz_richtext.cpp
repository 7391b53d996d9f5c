// The rich-text reader (and the plain-text fallback) on any bytes, laid out as the
// text window would.
#include "FuzzSupport.h"

#include "menu/RichText.h"

#include <QTextCharFormat>
#include <QTextDocument>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietQt();
    fuzz::ensureGuiApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    discora::TextLimits limits;
    limits.maxChars = 64 * 1024;
    QTextCharFormat base;
    base.setFontFamilies({QStringLiteral("DejaVu Sans")});
    base.setProperty(QTextFormat::FontPixelSize, 13);
    QTextDocument document;
    discora::loadTextContent(&document, fuzz::bytes(data, size), base, limits);
    FUZZ_CHECK(document.characterCount() <= limits.maxChars + 2);
    document.setTextWidth(640);
    (void)document.size();
    return 0;
}
