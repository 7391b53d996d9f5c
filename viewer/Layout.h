#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

namespace glimpo {

// Where the picture is drawn in a window of the given size. Stretched: the whole
// window, proportions not kept. Centred: its own size at ((W - w) / 2, (H - h) / 2),
// truncated toward zero, so a picture larger than the window loses equal parts on
// opposite sides. A null picture gives an empty rectangle.
QRect pictureRect(QSize window, QSize picture, bool stretch);

// The close button keeps 15 pixels from the top and right edges.
QPoint closeButtonPlace(QSize window, QSize button);

// The back button keeps 25 pixels from the bottom and left edges.
QPoint backButtonPlace(QSize window, QSize button);

} // namespace glimpo
