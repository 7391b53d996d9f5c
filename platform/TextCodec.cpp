/*
 * Decodes text of unknown encoding by going from the surest sign to the weakest: a UTF-16 mark,
 * then valid UTF-8, then Windows-1252, which accepts any byte.
 */
#include "platform/TextCodec.h"

#include <QStringDecoder>

namespace platform {

namespace {
// 0x80..0x9F of Windows-1252; the five holes map to the C1 controls as Windows does.
const char16_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}

QString decodeWindows1252(const QByteArray &bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // One byte gives one character. 0x80 takes table entry 0, the euro sign; 0xE9 lies outside
        // the table and keeps its value, U+00E9.
        d[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kHigh1252[b - 0x80]) : QChar(b);
    }
    return out;
}

bool isValidUtf8(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of a wait for more bytes.
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = dec.decode(bytes); // decoding is lazy until converted
    Q_UNUSED(decoded);
    return !dec.hasError();
}

QString decodeText(const QByteArray &bytes)
{
    // Notepad's "Unicode" and "Unicode big endian".
    const bool le = bytes.startsWith("\xFF\xFE");
    if (le || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return utf16.decode(bytes.mid(2));
    }
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    if (isValidUtf8(body))
        return QString::fromUtf8(body);
    // Decodes the untouched input, so a leading UTF-8 mark shows up as three characters here.
    return decodeWindows1252(bytes);
}

} // namespace platform
