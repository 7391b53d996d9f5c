/*
 * Paints captions, caption outlines and pictures as widgets, and turns mouse events into clicks.
 * The base control remembers a left press until its release, which is what leads to click(). A
 * label caches its measured size and drawing font; changes of text, font or accelerator display
 * pass through textChanged(), which drops both and fits the bounds again. An outline reads its
 * label's text and font when it paints but takes over position and size in placeAround(), which
 * has to run again when either changes. A picture keeps the original image and derives a masked
 * copy on demand.
 */
#include "platform/PaintedControls.h"

#include "platform/Fonts.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace platform {

// ---- PaintedControl ----------------------------------------------------------

PaintedControl::PaintedControl(QWidget *parent) : QWidget(parent)
{
    // Moves without a held button reach only widgets that track the mouse; without
    // tracking they would fall through to the window and end a hover there.
    setMouseTracking(true);
    // A child added to a window already on screen stays hidden until it is shown. Without a parent
    // this would open the control as a window of its own.
    if (parent)
        setVisible(true);
}

bool PaintedControl::clickable() const
{
    // Connecting a slot to clicked is all it takes to make a control clickable; no flag has to be
    // kept in step.
    return isSignalConnected(QMetaMethod::fromSignal(&PaintedControl::clicked));
}

void PaintedControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    event->accept();
}

void PaintedControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Its release must not click again: the first click may already have acted (an
    // item started, a switch flipped to the picture now under the mouse).
    event->accept();
    m_pressed = false;
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void PaintedControl::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    // Cleared before click(), so a handler that runs its own event loop does not find the press
    // still pending. A release outside the control drops the press without a click.
    m_pressed = false;
    if (rect().contains(event->position().toPoint()))
        click();
}

void PaintedControl::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    emit mouseMoved();
}

// ---- PaintedLabel --------------------------------------------------------------

PaintedLabel::PaintedLabel(QWidget *parent, const QString &text) : PaintedControl(parent), m_text(text)
{
    adjustBounds();
}

PaintedLabel::PaintedLabel(QWidget *parent, const QString &text, const QFont &font)
    : PaintedControl(parent), m_text(text)
{
    // Measuring in the inherited font first would only be thrown away.
    m_autoSize = false;
    // The font change this causes reaches adjustBounds() through changeEvent(), which returns
    // early while auto-sizing is off.
    setFont(font);
    m_autoSize = true;
    adjustBounds();
}

// The drawing font depends on the characters as well as on the font, so both caches go, and they
// go before adjustBounds() measures again.
void PaintedLabel::textChanged()
{
    m_textSize.reset();
    m_drawingFont.reset();
    adjustBounds();
}

void PaintedLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    textChanged();
    update();
}

void PaintedLabel::setFontColour(TColor colour)
{
    if (colour == m_fontColour)
        return;
    m_fontColour = colour;
    update();
}

QFont PaintedLabel::fontSpec(const QString &family, int points, bool bold, bool italic)
{
    QFont f(family);
    f.setPixelSize(std::max(1, pointsToPixels(points)));
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

void PaintedLabel::setFontSpec(const QString &family, int points, bool bold, bool italic)
{
    setFont(fontSpec(family, points, bold, italic));
}

void PaintedLabel::setTransparent(bool on)
{
    m_transparent = on;
    update();
}

void PaintedLabel::setColour(TColor colour)
{
    m_colour = colour;
    update();
}

void PaintedLabel::setAutoSize(bool on)
{
    m_autoSize = on;
    adjustBounds();
}

void PaintedLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void PaintedLabel::setShowAccelChar(bool on)
{
    if (on == m_showAccelChar)
        return;
    m_showAccelChar = on;
    textChanged();
    update();
}

int PaintedLabel::textFlags(bool showAccelChar)
{
    return Qt::TextSingleLine | (showAccelChar ? Qt::TextShowMnemonic : 0);
}

namespace {

// The text as shown with accelerator marks: "&&" is one "&", a lone "&" vanishes.
QString withoutMnemonics(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "&File" becomes "File" and "A&&B" becomes "A&B"; an ampersand at the very end has
        // nothing to mark and stays.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

} // namespace

// Turns font merging off when the font itself has every character and all are Latin or
// script-neutral, such as digits and punctuation. A single other character, a Cyrillic letter for
// instance, gives back the font as passed, so that Qt can still fetch missing glyphs from other
// fonts.
QFont PaintedLabel::drawingFont(const QFont &font, const QString &text)
{
    if (font.styleStrategy() & QFont::NoFontMerging)
        return font;
    QFont own = font;
    own.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
    const QFontMetrics fm(own);
    for (const char32_t c : QStringView(text).toUcs4()) {
        const QChar::Script script = QChar::script(c);
        const bool latin = script == QChar::Script_Latin || script == QChar::Script_Common
            || script == QChar::Script_Inherited;
        if (!latin || !fm.inFontUcs4(c))
            return font;
    }
    return own;
}

QFont PaintedLabel::drawingFont() const
{
    if (!m_drawingFont)
        m_drawingFont = drawingFont(font(), m_text);
    return *m_drawingFont;
}

QSize PaintedLabel::textSize(const QFont &font, const QString &text, bool showAccelChar)
{
    // Measured in the font paintEvent() draws with; widths from another one could cut the text
    // off.
    const QFontMetrics fm(drawingFont(font, text));
    QString measured = showAccelChar ? withoutMnemonics(text) : text;
    // An empty caption is measured as one blank, so an auto-sized label never shrinks to zero
    // width.
    if (measured.isEmpty())
        measured = QStringLiteral(" ");
    return QSize(fm.horizontalAdvance(measured), fm.height());
}

QSize PaintedLabel::textSize() const
{
    // Shaping the text is most of a label's cost; the outline asks for the same size.
    if (!m_textSize)
        m_textSize = textSize(font(), m_text, m_showAccelChar);
    return *m_textSize;
}

void PaintedLabel::adjustBounds()
{
    if (!m_autoSize)
        return;
    const QSize size = textSize();
    int left = x();
    // Keeps the right edge in place: at x = 100 and 80 wide, a new width of 50 moves the label to
    // x = 130. Other alignments keep x.
    if (m_alignment & Qt::AlignRight)
        left += width() - size.width();
    setGeometry(left, y(), size.width(), size.height());
}

void PaintedLabel::changeEvent(QEvent *event)
{
    // Covers fonts inherited from the parent as well as setFont(). The base class then asks for
    // the repaint.
    if (event->type() == QEvent::FontChange)
        textChanged();
    PaintedControl::changeEvent(event);
}

void PaintedLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_transparent)
        p.fillRect(rect(), toQColour(m_colour));
    p.setFont(drawingFont());
    p.setPen(toQColour(m_fontColour));
    p.drawText(rect(), int(m_alignment | Qt::AlignTop) | textFlags(m_showAccelChar), m_text);
}

// ---- PaintedOutline ------------------------------------------------------------

PaintedOutline::PaintedOutline(QWidget *parent, const PaintedLabel &label, TColor colour)
    : PaintedControl(parent), m_label(&label), m_fontColour(colour)
{
    // The base constructor may have made it visible, but it has no place or mask until
    // placeAround() runs.
    setVisible(false);
}

QString PaintedOutline::text() const
{
    return m_label ? m_label->text() : QString();
}

void PaintedOutline::setFontColour(TColor colour)
{
    if (colour == m_fontColour)
        return;
    m_fontColour = colour;
    update();
}

QRect PaintedOutline::localCopyRect(Copy copy) const
{
    // The label itself would stand at (w, w).
    static constexpr QPoint offsets[] = {{1, 0}, {0, 1}, {1, 2}, {2, 1}};
    // The enum value picks the offset. With a width of 2 the copies stand at (2, 0), (0, 2), (2,
    // 4) and (4, 2), around the label's (2, 2).
    return QRect(offsets[copy] * m_width, m_copySize);
}

QRect PaintedOutline::copyRect(Copy copy) const
{
    return localCopyRect(copy).translated(pos());
}

void PaintedOutline::placeAround(int width)
{
    if (!m_label)
        return;
    // The copies show ampersands as themselves; without accelerators that is the label's own size.
    const QSize copySize = m_label->showAccelChar()
                               ? PaintedLabel::textSize(m_label->font(), m_label->text(), false)
                               : m_label->textSize();
    // The mask depends only on these two values, so a label that merely moves needs just the new
    // geometry below. It limits painting and mouse events to the four copies' rectangles.
    if (width != m_width || copySize != m_copySize) {
        m_width = width;
        m_copySize = copySize;
        QRegion copies;
        for (Copy c : {Above, Left, Below, Right})
            copies += localCopyRect(c);
        setMask(copies);
        update();
    }
    // A label at (50, 30) with a copy size of 100 x 20 and a width of 2 gives an outline at (48,
    // 28), 104 x 24.
    setGeometry(QRect(m_label->pos() - QPoint(width, width),
                      copySize + QSize(2 * width, 2 * width)));
    show();
}

void PaintedOutline::paintEvent(QPaintEvent *event)
{
    if (!m_label)
        return;
    QPainter p(this);
    p.setFont(m_label->drawingFont());
    p.setPen(toQColour(m_fontColour));
    const QString text = m_label->text();
    const int flags = Qt::AlignLeft | Qt::AlignTop | PaintedLabel::textFlags(false);
    // The four copies are one caption, laid out once rather than four times; a caption
    // with characters a single line shows otherwise (tabs, breaks) is drawn as text.
    const bool oneLine = std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
            || c.category() == QChar::Separator_Paragraph;
    });
    // Only the text is compared, since drawStaticText() lays the caption out again by itself when
    // the painter's font differs.
    if (oneLine && m_laidOut.text() != text) {
        m_laidOut = QStaticText(text);
        // Otherwise Qt would guess the format, and a caption that looks like HTML would be drawn
        // as markup.
        m_laidOut.setTextFormat(Qt::PlainText);
    }
    // In the order the copies were made, so a later one lies over an earlier one.
    for (Copy c : {Above, Left, Below, Right}) {
        const QRect r = localCopyRect(c);
        if (!event->region().intersects(r))
            continue;
        // Replaces the clip of the copy before, so each one is confined to its own rectangle.
        p.setClipRect(r);
        if (oneLine)
            p.drawStaticText(r.topLeft(), m_laidOut);
        else
            p.drawText(r, flags, text);
    }
}

// ---- PaintedPicture ------------------------------------------------------------

PaintedPicture::PaintedPicture(QWidget *parent) : PaintedControl(parent) {}

void PaintedPicture::setPicture(QImage picture)
{
    m_picture = std::move(picture);
    // paintedPicture() takes a non-null mask as current, so it has to be dropped with the picture
    // it came from.
    m_masked = QImage();
    if (m_autoSize && !m_picture.isNull())
        resize(m_picture.size());
    update();
}

void PaintedPicture::setAutoSize(bool on)
{
    m_autoSize = on;
    if (on && !m_picture.isNull())
        resize(m_picture.size());
}

void PaintedPicture::setStretch(bool on)
{
    m_stretch = on;
    update();
}

void PaintedPicture::setCenter(bool on)
{
    m_center = on;
    update();
}

void PaintedPicture::setTransparent(bool on)
{
    m_transparent = on;
    update();
}

QRect PaintedPicture::pictureRect() const
{
    // Stretching overrules centring.
    if (m_stretch)
        return rect();
    QRect r(QPoint(0, 0), m_picture.size());
    // A picture larger than the control gets a negative offset and loses both sides evenly: 120
    // wide in 100 starts at -10.
    if (m_center)
        r.moveTo((width() - r.width()) / 2, (height() - r.height()) / 2);
    return r;
}

QImage PaintedPicture::paintedPicture() const
{
    if (!m_transparent || m_picture.isNull())
        return m_picture;
    if (m_masked.isNull()) {
        QImage masked = m_picture.convertToFormat(QImage::Format_ARGB32);
        // The bottom left pixel names the colour to hide. Its alpha is forced to opaque, so only
        // fully opaque pixels of that colour match and half-transparent ones stay.
        const QRgb key = masked.pixel(0, masked.height() - 1) | 0xFF000000u;
        for (int y = 0; y < masked.height(); ++y) {
            // scanLine() detaches the image first, so m_picture is untouched even when the
            // conversion had nothing to do and shares its pixels. The cast relies on ARGB32
            // holding one QRgb per pixel.
            auto *line = reinterpret_cast<QRgb *>(masked.scanLine(y));
            for (int x = 0; x < masked.width(); ++x)
                if (line[x] == key)
                    line[x] = 0;
        }
        m_masked = std::move(masked);
    }
    return m_masked;
}

void PaintedPicture::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    const QRect target = pictureRect();
    const QImage image = paintedPicture();
    // Sizes can differ only when stretching; otherwise the image is drawn without scaling.
    if (target.size() == image.size())
        p.drawImage(target.topLeft(), image);
    else
        p.drawImage(target, image);
}

} // namespace platform
