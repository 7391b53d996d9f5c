/*
 * Draws the two button pictures pixel by pixel from distance formulas, and turns a picture's
 * background colour into transparency. Both drawings leave the bottom-left pixel in the background
 * colour, which transparentGlyph reads as its key, so a changed shape must keep that corner free.
 */
#include "viewer/Glyphs.h"

#include <cmath>

namespace glimpo {

namespace {

const QRgb Silver = qRgb(0xC0, 0xC0, 0xC0);
const QRgb Magenta = qRgb(0xFF, 0x00, 0xFF);
const QRgb Black = qRgb(0, 0, 0);
const QRgb White = qRgb(0xFF, 0xFF, 0xFF);

} // namespace

QImage closeGlyph()
{
    QImage g(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Pixel centres relative to the glyph's centre; d is the distance along a
            // row to the nearer diagonal.
            const double u = x - 7.5, v = y - 7.5;
            const double d = std::min(std::abs(u - v), std::abs(u + v));
            const double reach = std::max(std::abs(u), std::abs(v));
            QRgb c = Silver;
            // Along the diagonal, pixel (2, 2) has reach 5.5 and is white, (1, 1) has 6.5 and is
            // black, and (0, 0) stays silver.
            if (d <= 1.0 && reach <= 5.5)
                c = White;
            else if (d <= 2.0 && reach <= 6.5)
                c = Black;
            g.setPixel(x, y, c);
        }
    }
    return g;
}

QImage backGlyph()
{
    QImage g(52, 18, QImage::Format_RGB32);
    g.fill(Magenta);
    for (int k = 0; k < 6; ++k) {
        const double tip = 3.0 + 8 * k;
        for (int y = 0; y < 18; ++y) {
            const double dy = std::abs(y + 0.5 - 9.0);
            // The arm moves right by 0.8 pixels per row away from the middle, which makes the
            // chevron point left.
            const double arm = tip + dy * 0.8;
            for (int x = 8 * k; x < 8 * k + 10 && x < 52; ++x) {
                const double dist = std::abs(x + 0.5 - arm);
                if (dist <= 1.0 && dy <= 5.5)
                    g.setPixel(x, y, White);
                else if (dist <= 2.0 && dy <= 6.5 && g.pixel(x, y) == Magenta)
                    g.setPixel(x, y, Black);
            }
        }
    }
    return g;
}

QImage transparentGlyph(const QImage &glyph)
{
    if (glyph.isNull())
        return QImage();
    QImage out = glyph.convertToFormat(QImage::Format_ARGB32);
    // Alpha is forced to opaque here and in the loop, so the comparison depends on colour alone.
    const QRgb key = out.pixel(0, out.height() - 1) | 0xFF000000u;
    for (int y = 0; y < out.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = (line[x] | 0xFF000000u) == key ? 0u : (line[x] | 0xFF000000u);
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace glimpo
