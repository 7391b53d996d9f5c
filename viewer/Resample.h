#pragma once
#include <QImage>
#include <QRect>
#include <QSize>

#include <vector>

namespace glimpo {

// A picture resampled to another size, each axis on its own: an area average where
// it shrinks, a linear blend where it grows. The result is made a rectangle at a
// time, straight from 24-bit pixels, so neither the whole result nor a 32-bit copy
// of a large picture is ever held (Qt's own smooth scaling would widen it first).
class Resampler
{
public:
    Resampler() = default;
    // The picture is shared, not copied, when it is 24-bit RGB already.
    Resampler(const QImage &picture, QSize size);

    bool isNull() const { return m_src.isNull() || m_size.isEmpty(); }
    QSize size() const { return m_size; }

    // The part `area` (in result coordinates, clipped to the result) as RGB32.
    QImage render(const QRect &area) const;

    // For each result index along one axis: the first source index read and its
    // weights in fixed point, summing to exactly 1 << kWeightBits.
    static constexpr int kWeightBits = 14;
    struct Taps
    {
        std::vector<int> first;
        std::vector<int> count;
        std::vector<int> offset;  // into weights
        std::vector<int> weights;
    };
    static Taps makeTaps(int from, int to);

private:
    QImage m_src;
    QSize m_size;
    Taps m_x, m_y;
};

// The whole picture resampled to the given size (RGB32); null for a null picture
// or an empty size.
QImage resampled(const QImage &picture, QSize size);

} // namespace glimpo
