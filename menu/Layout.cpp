#include "menu/Layout.h"

#include <algorithm>

namespace discora {

namespace {

// Title top for the height left over once the rows fit: five steps.
int titleStep(int rest)
{
    if (rest <= 50)
        return 15;
    if (rest <= 100)
        return 25;
    if (rest <= 150)
        return 50;
    if (rest <= 200)
        return 75;
    return 100;
}

// Spacing between rows: the spare height spread over n rows, at most one text
// height, at least the minimum; packed when the rows do not fit.
struct Spread
{
    int titleTop = 15;
    int gap = 0;
};

Spread spreadRows(int room, int rowCount, int rowHeight, int textHeight, int minGap)
{
    Spread s;
    const int n = std::max(rowCount, 1);
    const int need = n * rowHeight;
    if (room > need) {
        const int rest = room - need;
        s.titleTop = titleStep(rest);
        s.gap = std::max(std::min((rest - s.titleTop) / n, textHeight), minGap);
    } else {
        s.titleTop = 15;
        s.gap = minGap;
    }
    return s;
}

// a*b/c rounded half away from zero.
int scaleRound(int a, int b, int c)
{
    const long long num = 2LL * a * b;
    const long long den = 2LL * c;
    return int(num >= 0 ? (num + c) / den : -((-num + c) / den));
}

} // namespace

int roundSevenQuarters(int v)
{
    const long long x = 7LL * v;
    long long q = x / 4;
    long long r = x % 4;
    if (r < 0) {
        q -= 1;
        r += 4;
    }
    if (r > 2 || (r == 2 && (q & 1)))
        ++q;
    return int(q);
}

MainLayout layoutMainWindow(const MainLayoutInput &in)
{
    MainLayout out;
    const int W = in.window.width();
    const int H = in.window.height();

    // Bottom line.
    out.about = QPoint(30, H - in.about.height() - 30);
    out.sound = QPoint(out.about.x() + 25, out.about.y() - 3);
    out.exit = QPoint(W - in.exit.width() - 30,
                      out.about.y() - (in.exit.height() - in.about.height()) / 2 - 7);
    out.panel = QPoint(out.about.x(), out.about.y() - in.panelHeight - 5);
    out.panelWidth = in.aboutProgramWidth < in.informationWidth
        ? in.informationWidth + 2 * in.informationLeft
        : in.aboutProgramWidth + 2 * in.aboutProgramLeft;

    // Measures.
    out.subtitleHeight = in.subtitleEmpty ? 0 : in.subtitle.height();
    const QSize firstLabel = in.rows.empty() ? QSize() : in.rows.front().label;
    const int hI = firstLabel.height();
    const int hT = in.title.height();
    const int hS = out.subtitleHeight;
    const int gS = in.subtitleGap;
    int header = hT + hS + gS;
    if (in.hasTitleImage && header < in.titleImage.height())
        header = in.titleImage.height();
    const int bulletH = in.bullet.height();
    const int bulletW = in.bullet.width();
    const int minGap = in.useBullets ? 5 : 1;
    const int rowH = in.useBullets ? std::max(hI, bulletH) : hI;
    const int a = in.useBullets ? (bulletH - hI) / 2 : 0;
    out.itemsGap = std::max(in.itemsGap, hI / 3);

    // Free height, title top and row gap.
    int free = H - header - in.exit.height() - out.itemsGap - 45;
    if (!in.additionalEmpty)
        free -= roundSevenQuarters(hI);
    const int n = int(in.rows.size());
    const Spread spread = spreadRows(free, n, rowH, hI, minGap);
    int titleTop = spread.titleTop;
    out.gap = spread.gap + in.itemsSeparation;
    out.pitch = rowH + out.gap;

    // Title block.
    int subtitleTop = 0;
    int titleLeft = 0;
    int subtitleLeft = 0;
    if (in.hasTitleImage) {
        const int imageTop = titleTop;
        const int imageLeft = in.showTitle
            ? (W - in.titleImage.width() - 30 - in.title.width()) / 2
            : (W - in.titleImage.width()) / 2;
        out.titleImage = QPoint(imageLeft, imageTop);
        titleTop = (in.titleImage.height() - hT - hS - gS) / 2 + imageTop;
        subtitleTop = in.subtitleEmpty ? titleTop + hT : titleTop + hT + gS;
        titleLeft = imageLeft + in.titleImage.width() + 30;
        subtitleLeft = titleLeft + (in.title.width() - in.subtitle.width()) / 2;
    } else {
        subtitleTop = titleTop + hT + gS;
        titleLeft = (W - in.title.width()) / 2;
        subtitleLeft = (W - in.subtitle.width()) / 2;
    }
    out.title = QPoint(titleLeft, titleTop);
    out.subtitle = QPoint(subtitleLeft, subtitleTop);
    out.additional.setX((W - in.additional.width()) / 2);
    out.titleVisible = in.showTitle;

    // First row.
    const int t0 = in.hasTitleImage ? out.titleImage.y() + in.titleImage.height() + out.itemsGap
                                     : subtitleTop + hS + out.itemsGap;
    int col = (W - in.maxItemWidth - bulletW - 15) / 2;
    out.rows.resize(in.rows.size());
    int bottom = t0 + hI;
    if (n > 0) {
        ItemRowPlace &first = out.rows[0];
        first.bullet = QPoint(col, a < 0 ? t0 - a : t0);
        const int labelTop = a > 0 ? t0 + a : t0;
        const int labelLeft = in.useBullets ? col + bulletW + 15 : (W - firstLabel.width()) / 2;
        first.label = QPoint(labelLeft, labelTop);
    }
    col = std::max(col, 0);

    // Rows 2..n, measured from row 1's bullet or label.
    for (int i = 1; i < n; ++i) {
        const ItemRowSize &size = in.rows[size_t(i)];
        ItemRowPlace &place = out.rows[size_t(i)];
        const int step = out.pitch * i;
        if (in.useBullets) {
            int top = out.rows[0].bullet.y() + step;
            if (a > 0)
                top += a;
            place.label = QPoint(col + bulletW + 15, top);
        } else {
            place.label = QPoint((W - size.label.width()) / 2, out.rows[0].label.y() + step);
        }
        bottom = std::max(bottom, place.label.y() + size.label.height());
        int bulletTop = out.rows[0].bullet.y() + step;
        if (a < 0)
            bulletTop -= a;
        place.bullet = QPoint(col, bulletTop);
        if (size.hasBullet)
            bottom = std::max(bottom, bulletTop + bulletH);
    }
    out.bottom = bottom;

    // Additional item.
    if (in.additionalFixed)
        out.additional.setY(out.about.y() - (in.additional.height() - in.about.height()) / 2 - 7);
    else
        out.additional.setY(bottom + std::max(bulletH / 3, hI + 2 * out.gap));
    return out;
}

QPoint albumBackPlace(QSize window, QSize back)
{
    return QPoint(scaleRound(38, window.width(), 592) - back.width() / 2,
                  scaleRound(348, window.height(), 373) - back.height() / 2);
}

AlbumLayout layoutAlbumWindow(const AlbumLayoutInput &in)
{
    AlbumLayout out;
    const int W = in.window.width();
    const int H = in.window.height();
    const QSize firstLabel = in.rows.empty() ? QSize() : in.rows.front().label;
    const int h = firstLabel.height();
    const int b = in.bullet.height();
    const int r = in.useBullets ? std::max(h, b) : h;
    const int m = in.useBullets ? 5 : 1;
    const int s = in.useBullets ? (b - h) / 2 : 0;
    out.itemsGap = std::max(in.itemsGap, h / 3);

    const int n = int(in.rows.size());
    const int room = H - in.title.height() - 15 - in.back.height() - out.itemsGap;
    const Spread spread = spreadRows(room, n, r, h, m);
    out.spacing = spread.gap + in.itemsSeparation;
    out.pitch = r + out.spacing;

    out.title = QPoint((W - in.title.width()) / 2, spread.titleTop);
    out.titleVisible = in.showTitle;
    out.back = albumBackPlace(in.window, in.back);

    int x = (W - in.maxItemWidth - in.bullet.width() - 15) / 2;
    out.rows.resize(in.rows.size());
    if (n > 0) {
        const int top = out.title.y() + in.title.height() + out.itemsGap;
        ItemRowPlace &first = out.rows[0];
        first.bullet = QPoint(x, s < 0 ? top - s : top);
        first.label = QPoint(in.useBullets ? x + in.bullet.width() + 15 : (W - firstLabel.width()) / 2,
                             s > 0 ? top + s : top);
    }
    x = std::max(x, 0);
    for (int i = 1; i < n; ++i) {
        ItemRowPlace &place = out.rows[size_t(i)];
        const int step = out.pitch * i;
        if (in.useBullets)
            place.label = QPoint(x + in.bullet.width() + 15,
                                 step + out.rows[0].bullet.y() + (s > 0 ? s : 0));
        else
            place.label = QPoint((W - in.rows[size_t(i)].label.width()) / 2, step + out.rows[0].label.y());
        place.bullet = QPoint(x, step + out.rows[0].bullet.y() - (s < 0 ? s : 0));
    }
    return out;
}

} // namespace discora
