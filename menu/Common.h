#pragma once
#include "platform/Colour.h"

#include <QString>

namespace discora {

using platform::TColor;

// Values fixed when the program starts (see startUp()).
extern QString ConfigFileName;
extern bool AdjustFonts;
extern int DefaultItemsGap;
extern int SubtitleGap;

struct ScreenProfile
{
    int itemsGap = 0;
    int subtitleGap = 0;
    int fontStep = 0;
};

// The profile for a primary screen of this width (bands 640..2048, bounds inclusive).
ScreenProfile profileForWidth(int width);

// Fixes ConfigFileName beside the program, makes the program's folder current and
// picks the screen profile. Returns false (after telling the user) when the folder
// cannot be made current.
bool startUp(const QString &programFolder);

// size scaled to the primary screen's width when AdjustFonts is on (never below 1).
int AdjustFontSize(int size);

// "#RRGGBB" -> 0x00BBGGRR; anything shorter than 7 characters or not hexadecimal
// gives def. The first character is not looked at.
TColor HexColorToColor(const QString &text, TColor def);

// The look of a text window.
struct TTextParameters
{
    QString FontName;
    int FontSize = 9;
    TColor FontColor = 0;
    TColor BackColor = 0;
};

} // namespace discora
