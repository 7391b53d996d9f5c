#include "viewer/Resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace glimpo {

namespace {

// For each destination index along one axis: the source indexes it reads and
// their weights (summing to 1).
struct Taps
{
    std::vector<int> first;     // per destination index
    std::vector<int> count;     // per destination index
    std::vector<int> offset;    // into weights
    std::vector<float> weights;
};

Taps makeTaps(int from, int to)
{
    Taps t;
    t.first.resize(to);
    t.count.resize(to);
    t.offset.resize(to);
    const double scale = double(from) / to;
    for (int i = 0; i < to; ++i) {
        t.offset[i] = int(t.weights.size());
        if (scale >= 1.0) {
            // Area average over [lo, hi) in source pixels.
            const double lo = i * scale, hi = (i + 1) * scale;
            const int a = int(std::floor(lo));
            const int b = std::min(from, int(std::ceil(hi)));
            double sum = 0;
            for (int j = a; j < b; ++j) {
                const double w = std::min(hi, double(j + 1)) - std::max(lo, double(j));
                t.weights.push_back(float(w));
                sum += w;
            }
            for (int k = t.offset[i]; k < int(t.weights.size()); ++k)
                t.weights[k] = float(t.weights[k] / sum);
            t.first[i] = a;
            t.count[i] = b - a;
        } else {
            // Linear blend between the two nearest source centres.
            const double centre = (i + 0.5) * scale - 0.5;
            int a = int(std::floor(centre));
            double f = centre - a;
            if (a < 0) {
                a = 0;
                f = 0;
            }
            if (a >= from - 1) {
                a = from - 1;
                f = 0;
            }
            t.first[i] = a;
            if (f > 0) {
                t.count[i] = 2;
                t.weights.push_back(float(1 - f));
                t.weights.push_back(float(f));
            } else {
                t.count[i] = 1;
                t.weights.push_back(1.0f);
            }
        }
    }
    return t;
}

} // namespace

QImage resampled(const QImage &picture, QSize size)
{
    if (picture.isNull() || size.isEmpty())
        return QImage();
    const QImage src = picture.format() == QImage::Format_RGB888
                           ? picture
                           : picture.convertToFormat(QImage::Format_RGB888);
    const int sw = src.width(), sh = src.height();
    const int dw = size.width(), dh = size.height();
    QImage out(dw, dh, QImage::Format_RGB32);
    if (out.isNull())
        return QImage();

    const Taps tx = makeTaps(sw, dw);
    const Taps ty = makeTaps(sh, dh);
    std::vector<float> column(size_t(sw) * 3);

    for (int y = 0; y < dh; ++y) {
        // Vertical pass first: every source byte is read about once when shrinking.
        std::fill(column.begin(), column.end(), 0.0f);
        for (int k = 0; k < ty.count[y]; ++k) {
            const float w = ty.weights[ty.offset[y] + k];
            const uchar *row = src.constScanLine(ty.first[y] + k);
            float *acc = column.data();
            for (int i = 0; i < sw * 3; ++i)
                acc[i] += w * row[i];
        }
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < dw; ++x) {
            float r = 0, g = 0, b = 0;
            const float *w = &tx.weights[tx.offset[x]];
            const float *p = &column[size_t(tx.first[x]) * 3];
            for (int k = 0; k < tx.count[x]; ++k, p += 3) {
                r += w[k] * p[0];
                g += w[k] * p[1];
                b += w[k] * p[2];
            }
            const auto px = [](float v) { return std::clamp(int(v + 0.5f), 0, 255); };
            line[x] = qRgb(px(r), px(g), px(b));
        }
    }
    return out;
}

} // namespace glimpo
