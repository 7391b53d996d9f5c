/*
 * Builds the dialog font from families tried in order, sized in pixels so Qt does no point
 * conversion itself.
 */
#include "shared/FormFont.h"

#include "platform/Fonts.h"

namespace suite {

QFont formFont(int points, bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                   QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(platform::pointsToPixels(points));
    f.setBold(bold);
    return f;
}

} // namespace suite
