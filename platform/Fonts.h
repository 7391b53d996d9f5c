#pragma once
#include <QString>

namespace platform {

// Makes the fonts of a file available to this process for the run. Results are
// deliberately ignored by callers: a bad file simply adds no font.
bool addFontResource(const QString &path);
// Removes what addFontResource(path) added; unknown paths are ignored.
bool removeFontResource(const QString &path);

// Pixel size of a font given in points, as the forms were designed at 96 dpi.
int pointsToPixels(int points);

} // namespace platform
