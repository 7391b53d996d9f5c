/*
 * Scales a picture in two passes, and can produce just one rectangle of the result. The
 * constructor converts the source to 24-bit RGB and works out, for each output column and row,
 * which source pixels it reads and with what integer weights. render() then sums weighted source
 * rows into one line and blends that line horizontally into output pixels. It changes no member,
 * so a picture can be rendered piece by piece from the same tables.
 */
#include "viewer/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace glimpo {

namespace {

// Appends output pixel i's weights, scaled to add up to exactly 1 << kWeightBits, to one array
// shared by all pixels; first is the source index they start at, offset their place in that array.
// w must hold at least one weight, since the rounding remainder goes to the last.
void addTaps(Resampler::Taps &t, int i, int first, const std::vector<double> &w)
{
    double sum = 0;
    for (double v : w)
        sum += v;
    t.first[i] = first;
    t.count[i] = int(w.size());
    t.offset[i] = int(t.weights.size());
    int total = 0;
    for (double v : w) {
        const int q = int(std::lround(v / sum * (1 << Resampler::kWeightBits)));
        t.weights.push_back(q);
        total += q;
    }
    // Rounding must not make a uniform picture a shade darker or lighter.
    t.weights.back() += (1 << Resampler::kWeightBits) - total;
}

} // namespace

Resampler::Taps Resampler::makeTaps(int from, int to)
{
    Taps t;
    t.first.resize(to);
    t.count.resize(to);
    t.offset.resize(to);
    const double scale = double(from) / to;
    std::vector<double> w;
    for (int i = 0; i < to; ++i) {
        w.clear();
        // Shrinking 5 pixels to 2 gives scale 2.5: output 0 covers [0, 2.5) with weights 1, 1,
        // 0.5, and output 1 covers [2.5, 5) with 0.5, 1, 1.
        if (scale >= 1.0) {
            // Area average over [lo, hi) in source pixels.
            const double lo = i * scale, hi = (i + 1) * scale;
            const int a = int(std::floor(lo));
            // The limit keeps a rounding error in hi from reaching past the last source pixel.
            const int b = std::min(from, int(std::ceil(hi)));
            for (int j = a; j < b; ++j)
                w.push_back(std::min(hi, double(j + 1)) - std::max(lo, double(j)));
            addTaps(t, i, a, w);
        } else {
            // Linear blend between the two nearest source centres.
            const double centre = (i + 0.5) * scale - 0.5;
            int a = int(std::floor(centre));
            double f = centre - a;
            // Left of the first source centre there is nothing to blend with, so the edge pixel
            // counts alone; the next test does the same at the far end.
            if (a < 0) {
                a = 0;
                f = 0;
            }
            if (a >= from - 1) {
                a = from - 1;
                f = 0;
            }
            w.push_back(1 - f);
            if (f > 0)
                w.push_back(f);
            addTaps(t, i, a, w);
        }
    }
    return t;
}

Resampler::Resampler(const QImage &picture, QSize size) : m_size(size)
{
    if (picture.isNull() || size.isEmpty())
        return;
    m_src = picture.format() == QImage::Format_RGB888 ? picture
                                                      : picture.convertToFormat(QImage::Format_RGB888);
    m_x = makeTaps(m_src.width(), size.width());
    m_y = makeTaps(m_src.height(), size.height());
}

QImage Resampler::render(const QRect &wanted) const
{
    // Parts outside the scaled picture are cut off, so the returned image can be smaller than the
    // rectangle asked for.
    const QRect area = wanted & QRect(QPoint(0, 0), m_size);
    if (isNull() || area.isEmpty())
        return QImage();
    QImage out(area.size(), QImage::Format_RGB32);
    if (out.isNull())
        return QImage();

    // Only the source columns this area reads.
    const int x0 = area.left(), x1 = area.right();
    const int c0 = m_x.first[x0];
    // First and last source columns never decrease as x grows, so the two outer output columns
    // bound everything read between them.
    const int c1 = m_x.first[x1] + m_x.count[x1];
    const size_t n = size_t(c1 - c0) * 3;
    std::vector<int32_t> acc(n), column(n);

    for (int y = area.top(); y <= area.bottom(); ++y) {
        // Vertical pass first: every source byte is read about once when shrinking.
        std::fill(acc.begin(), acc.end(), 0);
        for (int k = 0; k < m_y.count[y]; ++k) {
            const int32_t w = m_y.weights[m_y.offset[y] + k];
            const uchar *row = m_src.constScanLine(m_y.first[y] + k) + size_t(c0) * 3;
            int32_t *a = acc.data();
            for (size_t i = 0; i < n; ++i)
                a[i] += w * row[i];
        }
        // Down to 8 fraction bits, so the horizontal sums stay within 32 bits.
        for (size_t i = 0; i < n; ++i)
            column[i] = (acc[i] + (1 << (kWeightBits - 9))) >> (kWeightBits - 8);

        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y - area.top()));
        for (int x = x0; x <= x1; ++x) {
            int32_t r = 0, g = 0, b = 0;
            const int *w = &m_x.weights[m_x.offset[x]];
            // The column buffer begins at source column c0, hence the subtraction.
            const int32_t *p = &column[size_t(m_x.first[x] - c0) * 3];
            for (int k = 0; k < m_x.count[x]; ++k, p += 3) {
                r += w[k] * p[0];
                g += w[k] * p[1];
                b += w[k] * p[2];
            }
            // Removes the horizontal weights' bits and the 8 fraction bits kept from the vertical
            // pass; adding half first rounds to nearest.
            constexpr int shift = kWeightBits + 8;
            const auto px = [](int32_t v) { return std::clamp((v + (1 << (shift - 1))) >> shift, 0, 255); };
            *line++ = qRgb(px(r), px(g), px(b));
        }
    }
    return out;
}

QImage resampled(const QImage &picture, QSize size)
{
    return Resampler(picture, size).render(QRect(QPoint(0, 0), size));
}

} // namespace glimpo
