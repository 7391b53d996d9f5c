#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

// Files prepared on other machines: UTF-16 (either byte order) when they start with
// its byte order mark, UTF-8 when the bytes are valid UTF-8 (a BOM is dropped),
// otherwise Windows-1252, which every byte decodes in.
QString decodeText(const QByteArray &bytes);

// Windows-1252 alone, for callers that already know the code page.
QString decodeWindows1252(const QByteArray &bytes);

// True when the bytes form valid UTF-8.
bool isValidUtf8(const QByteArray &bytes);

} // namespace platform
