#pragma once
#include <QImage>
#include <QString>

namespace suite {

// Largest picture accepted, in pixels. Anything a header claims beyond this is
// refused before memory is reserved for it.
inline constexpr qint64 MaxImagePixels = 100'000'000;

// Loads a ".BMP", ".JPG", ".JPEG" or ".JPE" file (extension in any case) at full
// size into bitmap as a 24-bit picture (QImage::Format_RGB888). On any failure it
// shows its own error box, leaves bitmap unchanged and returns false.
bool LoadImageFile(const QString &fileName, QImage &bitmap);

// The extension as the loader sees it: from the last dot after the last folder
// separator ("\", "/" or ":"), upper-cased; empty when there is none.
QString imageExtension(const QString &fileName);

} // namespace suite
