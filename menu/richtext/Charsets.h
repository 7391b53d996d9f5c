#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringDecoder>

#include <memory>

namespace discora::richtext {

// Fonts that draw pictures in place of letters: their bytes are glyph numbers.
constexpr int kSymbolCodePage = -1;
constexpr int kWingdingsCodePage = -2;
constexpr int kDingbatsCodePage = -3;   // other picture fonts: every glyph shows as a bullet

// Code pages implied by the font character sets that name one; 0 for the document's.
int codePageForCharset(int charset);

// The picture-font code page a font is known by from its name, whatever character
// set the writer gave it; 0 for a text font.
int pictureFontCodePage(const QString &name);

// The characters a picture font draws for these glyphs (a bullet where none fits).
QString glyphText(int codePage, const QByteArray &bytes);

// Bytes of a code page (or a picture font's glyphs) as text; the converters found are
// kept for the rest of the document.
class Decoders
{
public:
    QString decode(int codePage, const QByteArray &bytes);

private:
    QStringDecoder *decoder(int codePage);

    QHash<int, std::shared_ptr<QStringDecoder>> m_cache;
};

} // namespace discora::richtext
