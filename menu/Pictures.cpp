/*
 * Prepares menu pictures: one part repeats a small tile over an area, the other swaps the ink
 * colours of a picture in place. MosaicImage checks the control's picture against the screen and
 * has mosaicPicture draw the tiled copy. TintPicture works on its own, pixel by pixel, and changes
 * the image it is given.
 */
#include "menu/Pictures.h"

#include "platform/Screen.h"

#include <QPainter>

namespace discora {

QImage mosaicPicture(const QImage &tile, int width, int height)
{
    const int w = tile.width();
    const int h = tile.height();
    if (w <= 0 || h <= 0 || width <= 0 || height <= 0)
        return QImage();
    const QImage source = tile.convertToFormat(QImage::Format_RGB888);

    QImage strip(width, std::min(h, height), QImage::Format_RGB888);
    if (strip.isNull())
        return QImage();
    strip.fill(Qt::black);
    {
        // The inner block ends this painter before the strip is returned or drawn from.
        QPainter p(&strip);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, source);
        // For width 100 and w 30, n is 3: tiles start at 0, 30, 60 and 90, the last cut to 10
        // pixels. When w divides width exactly, the last one falls outside and is clipped.
        for (int i = 1, n = width / w; i <= n; ++i)
            p.drawImage(i * w, 0, source);
    }
    if (strip.height() == height)
        return strip;

    QImage result(width, height, QImage::Format_RGB888);
    if (result.isNull())
        return QImage();
    QPainter p(&result);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int i = 0, m = height / h; i <= m; ++i)
        p.drawImage(0, i * h, strip);
    return result;
}

void MosaicImage(PaintedPicture &image)
{
    const int W = platform::screenWidth();
    const int H = platform::screenHeight();
    const QImage &tile = image.picture();
    if (tile.width() >= W && tile.height() >= H)
        return;
    if (tile.width() == 0 || tile.height() == 0)
        return;
    image.setStretch(false);
    image.resize(W, H);
    image.setPicture(mosaicPicture(tile, W, H));
}

void TintPicture(QImage &picture, TColor fore, TColor back)
{
    if (picture.isNull())
        return;
    // setPixelColor does not work on indexed or monochrome images, so other formats are converted
    // first.
    if (picture.format() != QImage::Format_RGB888 && picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_RGB888);
    TColor mid = 0;
    // The mean is taken per byte and rounded down, so no channel carries into the next: 0xFF and
    // 0x00 give 0x7F.
    for (int shift = 0; shift < 24; shift += 8)
        mid |= ((((fore >> shift) & 0xFF) + ((back >> shift) & 0xFF)) / 2) << shift;
    const bool whiteInk = fore == 0xFFFFFF;
    const QColor foreColour = platform::toQColour(fore);
    const QColor midColour = platform::toQColour(mid);
    const QColor cyan = platform::toQColour(0xFFFF00);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            TColor c = platform::fromQColour(picture.pixelColor(x, y));
            // Testing for white before inking matters: black pixels about to become white must not
            // be turned cyan as well.
            if (whiteInk && c == 0xFFFFFF) {
                picture.setPixelColor(x, y, cyan);
                c = 0xFFFF00;
            }
            if (c == 0)
                picture.setPixelColor(x, y, foreColour);
            else if (c == 0x808080)
                picture.setPixelColor(x, y, midColour);
        }
    }
}

} // namespace discora
