/*
 * Works out the values fixed at start-up and does two conversions for reading the configuration.
 * startUp makes the program's folder current, then menuStartFor picks the file name and the screen
 * profile. AdjustFontSize later applies that profile's font step, and HexColorToColor turns the
 * file's colour texts into TColor.
 */
#include "menu/Common.h"

#include "menu/IniSchema.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"
#include "platform/Screen.h"

#include <QDir>

#include <algorithm>
#include <limits>

namespace discora {

ScreenProfile profileForWidth(int w)
{
    if (w >= 640 && w <= 799) return {20, 3, -2};
    if (w >= 800 && w <= 1023) return {25, 5, 0};
    if (w >= 1024 && w <= 1279) return {35, 5, 4};
    if (w >= 1280 && w <= 1599) return {60, 10, 8};
    if (w >= 1600 && w <= 2048) return {125, 20, 16};
    // Widths outside 640 to 2048 get zeros, so AdjustFontSize adds nothing there.
    return {};
}

namespace {
QString withSlash(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}
}

MenuStart menuStartFor(const QString &programFolder, int screenWidth)
{
    MenuStart start;
    // "DISCORA.INI" on a disk copied from Windows.
    start.configFileName = platform::diskPath(withSlash(programFolder) + ini::kFileName);
    start.screen = profileForWidth(screenWidth);
    return start;
}

std::optional<MenuStart> startUp(const QString &programFolder)
{
    const QString folder = withSlash(programFolder);
    if (!QDir::setCurrent(folder)) {
        platform::messageBox(QStringLiteral("Cannot make %1 the current folder.").arg(folder),
                             QStringLiteral("Error"), platform::MsgIcon::Error);
        return std::nullopt;
    }
    return menuStartFor(folder, platform::screenWidth());
}

int AdjustFontSize(int size, const MenuStart &start)
{
    if (!start.adjustFonts)
        return size;
    // Sizes come from the disk's file: add in a wider type so the largest cannot overflow.
    const qint64 result = qint64(size) + start.screen.fontStep;
    // At width 1280 size 9 becomes 17; at width 640 size 1 would give -1 and is raised to 1.
    return int(std::clamp<qint64>(result, 1, std::numeric_limits<int>::max()));
}

TColor HexColorToColor(const QString &text, TColor def)
{
    if (text.size() < 7)
        return def;
    // "#FF8000" becomes "$0080FF". Characters past the seventh are kept at the end, so they take
    // part in the parse instead of being ignored.
    const QString swapped = QStringLiteral("$") + text.mid(5, 2) + text.mid(3, 2) + text.mid(1, 2) + text.mid(7);
    const auto v = platform::parseInteger(swapped);
    return v ? TColor(quint32(*v)) : def;
}

} // namespace discora
