/*
 * Fills a text document from raw file bytes. loadTextContent empties the document, then the
 * leading bytes decide between the RTF builder and the plain text path, which decodes, normalises
 * and caps the text before inserting it.
 */
#include "menu/RichText.h"

#include "platform/TextCodec.h"

#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>

namespace discora {

bool isRichText(const QByteArray &bytes)
{
    return bytes.startsWith("{\\rtf");
}

void insertRichText(QTextCursor &cursor, const QByteArray &bytes, const QTextCharFormat &base,
                    const TextLimits &limits)
{
    // The edit block joins the builder's many small edits into one change, so the document is not
    // updated after each of them.
    cursor.beginEditBlock();
    richtext::buildDocument(cursor, bytes, base, limits);
    cursor.endEditBlock();
}

namespace {
// Editors on Windows also save "Unicode" text: UTF-16 with its byte order mark.
QString plainTextOf(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return utf16.decode(bytes.mid(2));
    }
    return platform::decodeText(bytes);
}
}

void insertPlainText(QTextCursor &cursor, const QByteArray &bytes, const QTextCharFormat &format,
                     const TextLimits &limits)
{
    QString text = plainTextOf(bytes);
    // Pairs must go first, or each would become two line breaks: "a\r\nb\rc" gives three lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar(0), QChar(u' '));
    // The cap is applied after line ends are folded, so a former pair counts as one character.
    if (text.size() > limits.maxChars)
        text.truncate(limits.maxChars);
    cursor.beginEditBlock();
    // An empty line has no characters to carry the format, so the block gets it too.
    cursor.setBlockCharFormat(format);
    cursor.insertText(text, format);
    cursor.endEditBlock();
}

void loadTextContent(QTextDocument *document, const QByteArray &bytes,
                     const QTextCharFormat &plainFormat, const TextLimits &limits)
{
    document->clear();
    QTextCursor cursor(document);
    if (isRichText(bytes))
        insertRichText(cursor, bytes, plainFormat, limits);
    else
        insertPlainText(cursor, bytes, plainFormat, limits);
}

} // namespace discora
