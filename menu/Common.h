#pragma once
#include "platform/Colour.h"

#include <QString>

#include <optional>

namespace discora {

using platform::TColor;

struct ScreenProfile
{
    int itemsGap = 0;    // DefaultItemsGap
    int subtitleGap = 0; // SubtitleGap, before the file's subtitle offset
    int fontStep = 0;    // what AdjustFontSize adds
};

// The profile for a primary screen of this width (bands 640..2048, bounds inclusive).
ScreenProfile profileForWidth(int width);

// What the program fixes when it starts, handed to each window it opens.
struct MenuStart
{
    QString configFileName;  // "Discora.ini" beside the program
    ScreenProfile screen;    // picked from the primary screen's width
    // "Adjust font size to screen resolution": off until the main window has read it,
    // so the main window's own built-in sizes are never scaled but an album's are.
    bool adjustFonts = false;
};

// The start-up value for a program in this folder on a screen this wide.
MenuStart menuStartFor(const QString &programFolder, int screenWidth);

// Makes the program's folder current and returns the start-up value for the primary
// screen; nothing (after telling the user) when the folder cannot be made current.
std::optional<MenuStart> startUp(const QString &programFolder);

// size scaled by the screen profile when adjustFonts is on (never below 1).
int AdjustFontSize(int size, const MenuStart &start);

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
    // The text window steps FontSize by the screen width itself when this is on.
    bool AdjustFonts = false;
};

} // namespace discora
