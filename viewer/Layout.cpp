#include "viewer/Layout.h"

namespace glimpo {

QRect pictureRect(QSize window, QSize picture, bool stretch)
{
    if (picture.isEmpty())
        return QRect();
    if (stretch)
        return QRect(QPoint(0, 0), window);
    // C++ division truncates toward zero, as the layout wants for oversized pictures.
    return QRect((window.width() - picture.width()) / 2, (window.height() - picture.height()) / 2,
                 picture.width(), picture.height());
}

QPoint closeButtonPlace(QSize window, QSize button)
{
    return QPoint(window.width() - button.width() - 15, 15);
}

QPoint backButtonPlace(QSize window, QSize button)
{
    return QPoint(25, window.height() - button.height() - 25);
}

} // namespace glimpo
