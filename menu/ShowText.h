#pragma once
#include "menu/Common.h"

#include <QAbstractButton>
#include <QDialog>
#include <QRect>

class QFrame;
class QLabel;
class QTextEdit;

namespace discora {

// Where the text window and its parts go on a screen of this size.
struct TextWindowLayout
{
    QRect window;   // in screen coordinates, centred
    QRect text;     // text area, in window coordinates
    QRect close;    // close glyph, in window coordinates
};
TextWindowLayout textWindowLayout(int screenWidth, int screenHeight);

// Step added to the text window's font size for this screen width when AdjustFonts is
// on. Its own steps, smaller than AdjustFontSize's.
int textWindowFontStep(int screenWidth);

// The text window's font size in points: fontSize, stepped by the screen width when
// adjust is on. No lower limit is applied here (the widget never draws below 1 pixel).
int textWindowFontSize(int fontSize, int screenWidth, bool adjust);

// The close cross, drawn by us in the button's text colour.
class CloseGlyph : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CloseGlyph(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Borderless modal window with a file's title, a close glyph and its content in a
// read-only, wrapping text area with a vertical scroll bar always shown.
class TfShowText : public QDialog
{
    Q_OBJECT
public:
    explicit TfShowText(QWidget *parent = nullptr);

    // Look, sizes and place for the current screen; the content comes afterwards so it
    // is laid out once, with the final font and width.
    void setUp(const QString &title, const TTextParameters &params);
    // Shows these bytes: rich text when they are rich text, else plain text in the
    // configured font, colour and size.
    void loadContent(const QByteArray &bytes);

    QFrame *Panel() const { return m_panel; }
    QAbstractButton *btnClose() const { return m_btnClose; }
    QLabel *lblTitle() const { return m_lblTitle; }
    QTextEdit *redText() const { return m_redText; }

    void btnCloseClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool FormKeyPress(QKeyEvent *event);

    QFrame *m_panel;
    CloseGlyph *m_btnClose;
    QLabel *m_lblTitle;
    QTextEdit *m_redText;
    QColor m_fontColour;
};

// The largest text file the text window shows.
constexpr int kMaxTextFileMegabytes = 32;

// Shows the text file at path (relative paths from the current folder; "\" separates
// folders too) in a text window titled title, with the look of params, and returns when
// the user closes it. A file that cannot be opened gets the message
// "Error opening  <path>" (captioned "Error") instead of a window, as do a pipe or device
// and a file too large to show. Raises nothing.
void ShowTextFile(const QString &path, const QString &title, const TTextParameters &params);

} // namespace discora
