#pragma once
#include "platform/Colour.h"

#include <QImage>
#include <QPointer>
#include <QStaticText>
#include <QString>
#include <QWidget>

#include <optional>

namespace platform {

// The menu windows are drawn from small controls that paint themselves over their
// parent: labels sized to their text and pictures. They keep the stacking order of
// creation (later ones in front), react to the mouse over their whole rectangle, and
// never pass mouse moves or clicks on to the window behind them: a control without a
// handler simply swallows them.
//
// Common to both:
//   tag() / setTag()          an integer the windows use to find what a control stands for
//   clicked()                 the left button was pressed and released over it. A double
//                             click is one click followed by doubleClicked(), never a
//                             second click
//   mouseMoved()              the mouse moved over it (tracking is on, no button needs
//                             to be held)
//   clickable()               whether a click does anything: something listens to clicked()
//   bringToFront()            puts it in front of its siblings
// Shown from creation (isHidden() is its own flag, whether or not the window is shown
// yet); place, size, cursor and tool tip are QWidget's own.
class PaintedControl : public QWidget
{
    Q_OBJECT
public:
    explicit PaintedControl(QWidget *parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    bool clickable() const;

    void bringToFront() { raise(); }

    // A click as the mouse would make it (keys, assistive tools, tests).
    void click() { emit clicked(); }

signals:
    void clicked();
    void mouseMoved();
    // The second press of a double click, which clicks nothing.
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    int m_tag = 0;
    bool m_pressed = false;
};

// A line of text. With autoSize (the default) its size is the text's: the advance
// width of the caption and the font's line height; an empty caption measures as one
// blank, so it keeps a line's height. The text is drawn from the top-left corner;
// with a fixed width, alignment places it. Over a non-transparent label the
// rectangle is first filled with colour().
//
// showAccelChar (off by default here) makes "&x" underline x and "&&" show one "&";
// off, an ampersand is an ordinary character.
class PaintedLabel : public PaintedControl
{
    Q_OBJECT
public:
    explicit PaintedLabel(QWidget *parent = nullptr, const QString &text = QString());
    // With its font from the start, so its text is measured once, in that font.
    PaintedLabel(QWidget *parent, const QString &text, const QFont &font);

    QString text() const { return m_text; }
    void setText(const QString &text);

    TColor fontColour() const { return m_fontColour; }
    void setFontColour(TColor colour);
    // Family, size in points (px = round(pt * 96 / 72)), bold, italic.
    void setFontSpec(const QString &family, int points, bool bold, bool italic);
    static QFont fontSpec(const QString &family, int points, bool bold, bool italic);
    // font() / setFont() are QWidget's; a new font resizes an auto-sized label.

    bool transparent() const { return m_transparent; }
    void setTransparent(bool on);
    TColor colour() const { return m_colour; }
    void setColour(TColor colour);

    void setAutoSize(bool on);
    // Left, right or centre (Qt::AlignLeft / AlignRight / AlignHCenter). A right-aligned
    // auto-sized label keeps its right edge when its text changes width.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    bool showAccelChar() const { return m_showAccelChar; }
    void setShowAccelChar(bool on);

    // The face the caption is measured and drawn in: the label's font, without its
    // fallback faces when its own face has every character of a Latin caption (then
    // not a pixel changes, and setting the fallbacks up costs a start milliseconds per
    // face); with them otherwise.
    QFont drawingFont() const;
    static QFont drawingFont(const QFont &font, const QString &text);
    // The size the label takes for its text and font (measured once per change).
    QSize textSize() const;
    // The size a label with this font, caption and accelerator setting takes.
    static QSize textSize(const QFont &font, const QString &text, bool showAccelChar);
    // The flags the text is drawn with, alignment aside.
    static int textFlags(bool showAccelChar);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void adjustBounds();
    void textChanged();

    QString m_text;
    mutable std::optional<QSize> m_textSize;
    mutable std::optional<QFont> m_drawingFont;
    TColor m_fontColour = 0;
    TColor m_colour = 0xFFFFFF;
    bool m_transparent = true;
    bool m_autoSize = true;
    bool m_showAccelChar = false;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

// The outline of a label: its caption drawn in one colour width pixels above, left of,
// below and right of it, exactly as four copies of the label (left-aligned, sized to
// the text, ampersands as themselves, each clipped to its own rectangle) standing
// there would draw it, but as one control. It takes the label's caption and font when it paints, so a caption
// changed before placing (the italic blank) shows in the copies too.
//
// It covers the copies' four rectangles only (a mask): the mouse over a copy reaches
// this control and its mouse-move handler, the corners between them pass through.
// It is hidden until placed; later siblings, and a label brought to the front, lie in
// front of it. Its tag is 0 and it has no click handler of its own.
class PaintedOutline : public PaintedControl
{
    Q_OBJECT
public:
    enum Copy { Above, Left, Below, Right };

    PaintedOutline(QWidget *parent, const PaintedLabel &label, TColor colour);

    // The caption the copies show (the label's).
    QString text() const;
    TColor fontColour() const { return m_fontColour; }
    void setFontColour(TColor colour);
    int outlineWidth() const { return m_width; }

    // Sets the copies width pixels around the label where it stands now, at the size
    // of its caption, and shows them.
    void placeAround(int width);
    // Where a copy stands, in the parent's coordinates (valid once placed).
    QRect copyRect(Copy copy) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect localCopyRect(Copy copy) const;

    QPointer<const PaintedLabel> m_label;
    TColor m_fontColour = 0;
    int m_width = 0;
    QSize m_copySize;
    QStaticText m_laidOut; // the caption as the copies draw it
};

// A picture. Drawn at the top-left corner, or centred (center), or scaled to the
// control (stretch, nearest pixel). With autoSize the control takes the picture's
// size whenever the picture changes. A transparent picture is drawn without the
// pixels of the colour of its lower-left pixel.
class PaintedPicture : public PaintedControl
{
    Q_OBJECT
public:
    explicit PaintedPicture(QWidget *parent = nullptr);

    const QImage &picture() const { return m_picture; }
    void setPicture(QImage picture);

    void setAutoSize(bool on);
    bool stretch() const { return m_stretch; }
    void setStretch(bool on);
    bool center() const { return m_center; }
    void setCenter(bool on);
    bool transparent() const { return m_transparent; }
    void setTransparent(bool on);

    // Where the picture lands inside the control.
    QRect pictureRect() const;
    // The picture as painted: with the transparent colour's pixels see-through.
    QImage paintedPicture() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
    mutable QImage m_masked; // cache of the see-through copy
    bool m_autoSize = false;
    bool m_stretch = false;
    bool m_center = false;
    bool m_transparent = false;
};

} // namespace platform
