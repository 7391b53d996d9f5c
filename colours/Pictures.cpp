/*
 * Paints the pictures with QPainter on transparent pixmaps, so no image files are needed. Each
 * function builds its picture anew on every call, and later shapes cover earlier ones, which makes
 * the drawing order part of the result.
 */
#include "colours/Pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace tintora {

namespace {

QPixmap blank(int size)
{
    QPixmap p(size, size);
    // A new pixmap's content is undefined until it is filled.
    p.fill(Qt::transparent);
    return p;
}

QPixmap colourWheel(int size)
{
    QPixmap p = blank(size);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0.5, 0.5, size - 1.0, size - 1.0);
    const QColor segments[] = {Qt::red, QColor(255, 160, 0), Qt::yellow, Qt::green,
                               Qt::cyan, Qt::blue, QColor(160, 0, 255), Qt::magenta};
    for (int i = 0; i < 8; ++i) {
        g.setPen(Qt::NoPen);
        g.setBrush(segments[i]);
        // Angles count in sixteenths of a degree, so each segment spans 45 * 16 = 720 and eight of
        // them close the circle.
        g.drawPie(r, i * 45 * 16, 45 * 16);
    }
    // The rim grows with the picture: 1 pixel wide at size 16, 2 at size 32.
    g.setPen(QPen(Qt::black, size / 16.0));
    g.setBrush(Qt::NoBrush);
    g.drawEllipse(r);
    g.setBrush(Qt::white);
    g.drawEllipse(r.center(), size / 6.0, size / 6.0);
    return p;
}

} // namespace

QPixmap copyPicture()
{
    QPixmap p = blank(16);
    QPainter g(&p);
    g.setPen(Qt::black);
    g.setBrush(Qt::white);
    g.drawRect(1, 1, 8, 10);
    // The white fill hides the corner of the first sheet, which puts this one in front.
    g.drawRect(6, 4, 8, 10);
    g.setPen(QColor(0, 0, 160));
    for (int y = 7; y <= 11; y += 2)
        g.drawLine(8, y, 12, y);
    return p;
}

QPixmap aboutPicture()
{
    QPixmap p = blank(16);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(0, 0, 128));
    g.setBrush(QColor(40, 90, 220));
    g.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    g.drawEllipse(QRectF(6.6, 3, 2.8, 2.8));
    g.drawRect(QRectF(6.8, 7, 2.4, 6));
    return p;
}

QPixmap exitPicture()
{
    QPixmap p = blank(20);
    QPainter g(&p);
    g.setPen(Qt::black);
    g.setBrush(QColor(150, 100, 50));
    g.drawRect(2, 1, 9, 17);
    g.setBrush(QColor(200, 150, 90));
    QPolygon door({QPoint(2, 1), QPoint(8, 3), QPoint(8, 19), QPoint(2, 18)});
    g.drawPolygon(door);
    // Switched on only now: the door keeps hard edges, while the slanted arrow strokes are
    // smoothed.
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0, 128, 0), 2));
    g.drawLine(QPointF(11, 10), QPointF(18, 10));
    g.drawLine(QPointF(15, 7), QPointF(18, 10));
    g.drawLine(QPointF(15, 13), QPointF(18, 10));
    return p;
}

QIcon trayPicture()
{
    // Few flat colours: the tray shows it small.
    QPixmap p = blank(16);
    QPainter g(&p);
    g.setPen(Qt::black);
    g.setBrush(Qt::red);
    g.drawEllipse(0, 0, 8, 8);
    g.setBrush(Qt::green);
    // Starts at 7, where the first disc still reaches 8, so the two overlap slightly.
    g.drawEllipse(7, 0, 8, 8);
    g.setBrush(Qt::blue);
    g.drawEllipse(3, 7, 8, 8);
    return QIcon(p);
}

QIcon programIcon()
{
    QIcon icon;
    icon.addPixmap(colourWheel(16));
    // Drawn separately rather than scaled up, so rim and hub are computed for this size.
    icon.addPixmap(colourWheel(32));
    return icon;
}

} // namespace tintora
