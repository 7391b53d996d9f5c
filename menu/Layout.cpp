/*
 * Computes pixel positions for the main window and the album window from sizes alone, without
 * touching a widget. Both layouts take the same path: rowMeasures derives the row height and
 * shift, spreadRows turns the free height into a title top and a row pitch, and placeItemRows sets
 * the rows below the title block. The main window adds a bottom line, which is placed first
 * because the panel and a fixed additional item are measured from it. The functions share no
 * state, so results pass between them as values.
 */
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

// a*b/c rounded half away from zero.
int scaleRound(int a, int b, int c)
{
    // Numerator and denominator are doubled so that adding c adds exactly one half: 1*1/2 gives
    // (2+2)/4 = 1, and -1*1/2 gives -1. c must be positive.
    const long long num = 2LL * a * b;
    const long long den = 2LL * c;
    return int(num >= 0 ? (num + c) / den : -((-num + c) / den));
}

} // namespace

// Multiplies by 1.75 and rounds halves to the even neighbour: 2 gives 3.5 and so 4, while 6 gives
// 10.5 and so 10.
int roundSevenQuarters(int v)
{
    const long long x = 7LL * v;
    long long q = x / 4;
    long long r = x % 4;
    // Division truncates toward zero, so a negative v leaves a negative remainder. This moves it
    // into 0..3: -14 becomes q = -4, r = 2, and the rounding test below then works for both signs.
    if (r < 0) {
        q -= 1;
        r += 4;
    }
    if (r > 2 || (r == 2 && (q & 1)))
        ++q;
    return int(q);
}

RowMeasures rowMeasures(const ItemColumnInput &in)
{
    RowMeasures m;
    // The first row's label stands for the text height of the whole column; without rows it is 0.
    m.textHeight = in.rows.empty() ? 0 : in.rows.front().label.height();
    const int bulletH = in.bullet.height();
    m.minGap = in.useBullets ? 5 : 1;
    m.rowHeight = in.useBullets ? std::max(m.textHeight, bulletH) : m.textHeight;
    // Half the height difference, with a sign: positive when the bullet is taller, so the label
    // moves down, negative when the text is taller, so the bullet does. Bullet 30 and text 20 give
    // 5.
    m.shift = in.useBullets ? (bulletH - m.textHeight) / 2 : 0;
    return m;
}

RowSpread spreadRows(int room, const ItemColumnInput &in, const RowMeasures &m)
{
    // The spare height spread over n rows, at most one text height, at least the
    // minimum; packed when the rows do not fit.
    RowSpread s;
    // At least 1, so that an empty list does not divide by zero below.
    const int n = std::max(int(in.rows.size()), 1);
    const int need = n * m.rowHeight;
    int gap = m.minGap;
    if (room > need) {
        const int rest = room - need;
        s.titleTop = titleStep(rest);
        // With rest 120, five rows and text height 20, the title top is 50 and the gap (120 - 50)
        // / 5 = 14. A small rest can be less than the title top; the negative quotient is then
        // raised to the minimum gap.
        gap = std::max(std::min((rest - s.titleTop) / n, m.textHeight), m.minGap);
    }
    // The separation is added after the limits, so a negative one can bring the gap below the
    // minimum.
    s.gap = gap + in.itemsSeparation;
    s.pitch = m.rowHeight + s.gap;
    return s;
}

std::vector<ItemRowPlace> placeItemRows(const ItemColumnInput &in, const RowMeasures &m, int windowWidth,
                                        int top, int pitch, int *bottom)
{
    const int W = windowWidth;
    const int a = m.shift;
    const int bulletW = in.bullet.width();
    const int bulletH = in.bullet.height();
    const int n = int(in.rows.size());
    std::vector<ItemRowPlace> rows(in.rows.size());
    int lowest = top + m.textHeight;
    // Centres bullet, a 15 pixel space and the widest label as one block: width 800, label 300 and
    // bullet 25 give 230, so the labels start at 270.
    int col = (W - in.maxItemWidth - bulletW - 15) / 2;
    if (n > 0) {
        ItemRowPlace &first = rows[0];
        first.bullet = QPoint(col, a < 0 ? top - a : top);
        const int labelLeft = in.useBullets ? col + bulletW + 15 : (W - in.rows[0].label.width()) / 2;
        first.label = QPoint(labelLeft, a > 0 ? top + a : top);
    }
    // A column left of the screen holds for row 1 only; the others start at 0.
    col = std::max(col, 0);

    // Rows 2..n, measured from row 1's bullet or label.
    for (int i = 1; i < n; ++i) {
        const ItemRowSize &size = in.rows[size_t(i)];
        ItemRowPlace &place = rows[size_t(i)];
        const int step = pitch * i;
        if (in.useBullets) {
            int labelTop = rows[0].bullet.y() + step;
            if (a > 0)
                labelTop += a;
            place.label = QPoint(col + bulletW + 15, labelTop);
        } else {
            // Without bullets each label is centred by its own width and the column is not used.
            place.label = QPoint((W - size.label.width()) / 2, rows[0].label.y() + step);
        }
        lowest = std::max(lowest, place.label.y() + size.label.height());
        int bulletTop = rows[0].bullet.y() + step;
        if (a < 0)
            bulletTop -= a;
        place.bullet = QPoint(col, bulletTop);
        if (size.hasBullet)
            lowest = std::max(lowest, bulletTop + bulletH);
    }
    // The pointer may be null; the album layout does not ask for the bottom.
    if (bottom)
        *bottom = lowest;
    return rows;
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
    out.panelWidth = aboutPanelWidth(in.informationLeft, in.informationWidth, in.aboutProgramLeft,
                                     in.aboutProgramWidth);

    // Measures.
    out.subtitleHeight = in.subtitleEmpty ? 0 : in.subtitle.height();
    const RowMeasures m = rowMeasures(in);
    const int hI = m.textHeight;
    const int hT = in.title.height();
    const int hS = out.subtitleHeight;
    const int gS = in.subtitleGap;
    int header = hT + hS + gS;
    // Text and image stand side by side, so the taller of the two sets the header height.
    if (in.hasTitleImage && header < in.titleImage.height())
        header = in.titleImage.height();
    out.itemsGap = std::max(in.itemsGap, hI / 3);

    // Free height, title top and row gap.
    int free = H - header - in.exit.height() - out.itemsGap - 45;
    // Keeps 1.75 text heights for the additional item, 32 for a text height of 18. The room is
    // kept even when that item is fixed to the bottom line. If the free height turns negative,
    // spreadRows packs the rows.
    if (!in.additionalEmpty)
        free -= roundSevenQuarters(hI);
    const RowSpread spread = spreadRows(free, in, m);
    int titleTop = spread.titleTop;
    out.gap = spread.gap;
    out.pitch = spread.pitch;

    // Title block.
    int subtitleTop = 0;
    int titleLeft = 0;
    int subtitleLeft = 0;
    if (in.hasTitleImage) {
        const int imageTop = titleTop;
        // Image, a 30 pixel space and title are centred together; a hidden title leaves the image
        // centred alone. The title's place is still computed in that case.
        const int imageLeft = in.showTitle
            ? (W - in.titleImage.width() - 30 - in.title.width()) / 2
            : (W - in.titleImage.width()) / 2;
        out.titleImage = QPoint(imageLeft, imageTop);
        // Centres the text block on the image's height: image 200 and text 40 + 20 + 10 start the
        // title 65 below the image top.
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

    // The rows, from below the title block.
    const int t0 = in.hasTitleImage ? out.titleImage.y() + in.titleImage.height() + out.itemsGap
                                     : subtitleTop + hS + out.itemsGap;
    out.rows = placeItemRows(in, m, W, t0, out.pitch, &out.bottom);

    // Additional item.
    if (in.additionalFixed)
        out.additional.setY(out.about.y() - (in.additional.height() - in.about.height()) / 2 - 7);
    else
        out.additional.setY(out.bottom + std::max(in.bullet.height() / 3, hI + 2 * out.gap));
    return out;
}

int aboutPanelWidth(int informationLeft, int informationWidth, int aboutProgramLeft, int aboutProgramWidth)
{
    // The wider text decides, with its own left margin repeated on the right: width 200 at left 10
    // gives 220.
    return aboutProgramWidth < informationWidth ? informationWidth + 2 * informationLeft
                                                : aboutProgramWidth + 2 * aboutProgramLeft;
}

QPoint albumBackPlace(QSize window, QSize back)
{
    // The button's centre keeps its proportions in the window: at 592 by 373 it is (38, 348), and
    // at width 800 its x is 51. Half the button's size is then taken off to get the top left
    // corner.
    return QPoint(scaleRound(38, window.width(), 592) - back.width() / 2,
                  scaleRound(348, window.height(), 373) - back.height() / 2);
}

AlbumLayout layoutAlbumWindow(const AlbumLayoutInput &in)
{
    AlbumLayout out;
    const int W = in.window.width();
    const int H = in.window.height();
    const RowMeasures m = rowMeasures(in);
    out.itemsGap = std::max(in.itemsGap, m.textHeight / 3);

    // The title's height is taken off even when the title is not shown, so hiding it does not move
    // the rows.
    const int room = H - in.title.height() - 15 - in.back.height() - out.itemsGap;
    const RowSpread spread = spreadRows(room, in, m);
    out.spacing = spread.gap;
    out.pitch = spread.pitch;

    out.title = QPoint((W - in.title.width()) / 2, spread.titleTop);
    out.titleVisible = in.showTitle;
    out.back = albumBackPlace(in.window, in.back);
    out.rows = placeItemRows(in, m, W, out.title.y() + in.title.height() + out.itemsGap, out.pitch);
    return out;
}

} // namespace discora
