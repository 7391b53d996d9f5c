#pragma once
#include <QFont>
#include <QStringList>

namespace suite {

// The dialog font the forms were laid out with (8 point at 96 dpi). Where the
// original face is missing, the metric-compatible sans stand-in keeps texts inside
// the designed widths.
QFont formFont(int points = 8, bool bold = false);

} // namespace suite
