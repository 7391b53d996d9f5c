/*
 * Shows a text file in a modal, frameless window sized to the screen. ShowTextFile reads the file
 * first and reports a failure in a message box; otherwise it builds the window, sets it up, loads
 * the bytes and runs it until closed. setUp must come before loadContent, which takes its font and
 * text colour from what setUp stored. The close button and Escape end in the same slot, whichever
 * widget receives the key.
 */
#include "menu/ShowText.h"

#include "menu/RichText.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"
#include "platform/RegularFile.h"
#include "platform/Screen.h"

#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>

namespace discora {

namespace {
constexpr int kCloseWidth = 24;
constexpr int kCloseHeight = 23;
constexpr int kCloseTop = 4;
constexpr int kCloseRightGap = 5;
constexpr int kDesignedTextWidth = 591;
// Tab stops every half inch, as the rich-edit area of the original design had them.
constexpr qreal kTabStop = 48;
// A text file bigger than this is refused: a reader's manual is a few MB, and laying
// out much more keeps the menu frozen for many seconds.
constexpr qint64 kMaxFileBytes = kMaxTextFileMegabytes * 1024 * 1024;

// Widths below 640 or above 2048 match no range and get the designed width.
int textAreaWidth(int w)
{
    if (w >= 640 && w <= 799) return 500;
    if (w >= 800 && w <= 1023) return 570;
    if (w >= 1024 && w <= 1279) return 715;
    if (w >= 1280 && w <= 1599) return 785;
    if (w >= 1600 && w <= 2048) return 1000;
    return kDesignedTextWidth;
}
}

TextWindowLayout textWindowLayout(int screenWidth, int screenHeight)
{
    // On a 1024 x 768 screen tw is 715 + 25 = 740 and th is 493 (two thirds, rounded), so the
    // window is 760 x 533 at (132, 117). The additions leave 10 pixels left, right and below the
    // text and 30 above it for the title and close button.
    const int tw = textAreaWidth(screenWidth) + 25;
    const int th = int(std::lround(tw * 2.0 / 3.0));
    const int ww = tw + 20;
    const int wh = th + 40;
    TextWindowLayout l;
    l.window = QRect((screenWidth - ww) / 2, (screenHeight - wh) / 2, ww, wh);
    l.text = QRect(10, 30, tw, th);
    l.close = QRect(ww - kCloseWidth - kCloseRightGap, kCloseTop, kCloseWidth, kCloseHeight);
    return l;
}

// Steps are added to the font size in points. Widths from 800 to 1023, and those outside the
// ranges, change nothing: size 12 becomes 16 at 1280 but stays 12 at 800.
int textWindowFontStep(int w)
{
    if (w >= 640 && w <= 799) return -1;
    if (w >= 1024 && w <= 1279) return 2;
    if (w >= 1280 && w <= 1599) return 4;
    if (w >= 1600 && w <= 2048) return 8;
    return 0;
}

int textWindowFontSize(int fontSize, int screenWidth, bool adjust)
{
    return adjust ? fontSize + textWindowFontStep(screenWidth) : fontSize;
}

// --- CloseGlyph -----------------------------------------------------------------

CloseGlyph::CloseGlyph(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);   // a speed button never takes the focus from the text
    // Hover tracking repaints the button when the mouse enters or leaves; without it the bevel
    // drawn for underMouse() could appear late or linger.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::ArrowCursor);
}

QSize CloseGlyph::sizeHint() const
{
    return QSize(kCloseWidth, kCloseHeight);
}

void CloseGlyph::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    // Flat: a bevel only while the mouse is over it, sunk while pressed.
    if (underMouse() || isDown()) {
        const QColor light = QApplication::palette().color(QPalette::Light);
        const QColor dark = QApplication::palette().color(QPalette::Dark);
        const bool down = isDown();
        // Swapping the two pens is what makes the bevel look sunk: dark above and left, light
        // below and right.
        p.setPen(down ? dark : light);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(down ? light : dark);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    // The cross moves one pixel right and down with the press, matching the sunk bevel.
    const int shift = isDown() ? 1 : 0;
    // Halves are kept: at 24 x 23 the centre is (12, 11.5), so the arms run from (7.5, 7) to
    // (16.5, 16).
    const QPointF c(r.width() / 2.0 + shift, r.height() / 2.0 + shift);
    const qreal h = 4.5;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette().color(QPalette::ButtonText), 2.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(c.x() - h, c.y() - h), QPointF(c.x() + h, c.y() + h));
    p.drawLine(QPointF(c.x() - h, c.y() + h), QPointF(c.x() + h, c.y() - h));
}

// --- TfShowText -----------------------------------------------------------------

TfShowText::TfShowText(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("fShowText"));
    setWindowTitle(QStringLiteral("fShowText"));
    setModal(true);

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("Panel"));
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_panel->setLineWidth(1);
    // Makes the panel paint the Window colour, which setUp replaces with the page's background.
    m_panel->setAutoFillBackground(true);

    m_btnClose = new CloseGlyph(m_panel);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    m_btnClose->setAccessibleName(QStringLiteral("Close")); // the cross says nothing to a screen reader
    connect(m_btnClose, &QAbstractButton::clicked, this, &TfShowText::btnCloseClick);

    m_lblTitle = new QLabel(QStringLiteral("lblTitle"), m_panel);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setTextFormat(Qt::PlainText);   // file names are not markup
    QFont titleFont;
    titleFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial")});
    titleFont.setStyleHint(QFont::SansSerif);
    titleFont.setPixelSize(13);
    titleFont.setBold(true);
    m_lblTitle->setFont(titleFont);
    m_lblTitle->move(10, 8);

    m_redText = new QTextEdit(m_panel);
    m_redText->setObjectName(QStringLiteral("redText"));
    m_redText->setReadOnly(true);
    m_redText->setTextInteractionFlags(Qt::TextSelectableByMouse);   // no caret in a page to read
    m_redText->setLineWrapMode(QTextEdit::WidgetWidth);
    m_redText->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_redText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_redText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_redText->setTabStopDistance(kTabStop);
    // Key presses go to the focused text area, so Escape has to be caught there.
    m_redText->installEventFilter(this);

    // A provisional geometry; setUp replaces it with one computed for the screen.
    resize(612, 398);
    m_panel->setGeometry(0, 0, 612, 398);
    m_btnClose->setGeometry(587, 4, kCloseWidth, kCloseHeight);
    m_redText->setGeometry(10, 30, 591, 356);
}

// Call this before loadContent: text already loaded would keep the font and colour of its own
// formats.
void TfShowText::setUp(const QString &title, const TTextParameters &params)
{
    const QColor back = platform::toQColour(params.BackColor);
    m_fontColour = platform::toQColour(params.FontColor);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::Base, back);
    pal.setColor(QPalette::WindowText, m_fontColour);
    pal.setColor(QPalette::Text, m_fontColour);
    pal.setColor(QPalette::ButtonText, m_fontColour);
    // Children without colours of their own inherit this palette, so the panel, title, text and
    // cross follow it.
    setPalette(pal);
    // The scroll bar keeps the desktop's colours whatever the window's colour is.
    QPalette desktop = QApplication::palette();
    // Marks each colour role as set explicitly; otherwise the scroll bar would take the window's
    // colours by inheritance.
    desktop.setResolveMask(~QPalette::ResolveMask(0));
    m_redText->verticalScrollBar()->setPalette(desktop);

    setWindowTitle(title);
    m_lblTitle->setText(title);
    // The label lies in no layout, so it must be resized by hand to fit the new title.
    m_lblTitle->adjustSize();
    m_redText->setAccessibleName(title);

    const int sw = platform::screenWidth();
    const int points = textWindowFontSize(params.FontSize, sw, params.AdjustFonts);
    QFont f = m_redText->font();
    f.setFamilies({params.FontName.isEmpty() ? QStringLiteral("Courier New") : params.FontName});
    // Qt rejects pixel sizes of zero or less, which a small FontSize with a step of -1 could
    // produce.
    f.setPixelSize(std::max(1, platform::pointsToPixels(points)));
    m_redText->setFont(f);

    const TextWindowLayout l = textWindowLayout(sw, platform::screenHeight());
    // textWindowLayout counts from (0, 0); the offset moves the window onto a screen whose corner
    // lies elsewhere.
    const QPoint origin = platform::screenGeometry().topLeft();
    setFixedSize(l.window.size());
    setGeometry(l.window.translated(origin));
    m_panel->setGeometry(rect());
    m_redText->setGeometry(l.text);
    m_btnClose->setGeometry(l.close);
}

void TfShowText::loadContent(const QByteArray &bytes)
{
    const QFont f = m_redText->font();
    auto *doc = new QTextDocument(m_redText);
    // The text is only read, so no undo history is built up while it loads.
    doc->setUndoRedoEnabled(false);
    doc->setDefaultFont(f);

    QTextCharFormat plain;
    plain.setFontFamilies(f.families());
    // QTextCharFormat has a setter for point sizes but none for pixel sizes, hence the raw
    // property.
    plain.setProperty(QTextFormat::FontPixelSize, f.pixelSize());
    plain.setForeground(m_fontColour);
    // The document is filled before the editor takes it, so the view need not follow each
    // insertion.
    loadTextContent(doc, bytes, plain);

    m_redText->setDocument(doc);   // the previous document goes with it
    m_redText->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The tab distance is kept in the document's default text option, so the value set in the
    // constructor was lost with the old document.
    m_redText->setTabStopDistance(kTabStop);
    // Opens the page at its top.
    m_redText->moveCursor(QTextCursor::Start);
}

void TfShowText::btnCloseClick()
{
    done(QDialog::Accepted);
}

// Returns true when the key was used. Going through click() gives Escape the same path as the
// mouse: the clicked signal, then btnCloseClick, then done().
bool TfShowText::FormKeyPress(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    m_btnClose->click();
    return true;
}

void TfShowText::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Without a window manager nobody else gives the window the keyboard.
    activateWindow();
    // A screen reader reads line by line where a caret moves; without one listening
    // the page keeps no caret.
    if (QAccessible::isActive())
        m_redText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // With the focus in the text area, its own arrow and page keys scroll the text at once.
    m_redText->setFocus();
}

void TfShowText::keyPressEvent(QKeyEvent *event)
{
    // Serves keys that arrive at the dialog itself. An Escape caught by the filter does not get
    // this far, so the window is not closed twice.
    if (!FormKeyPress(event))
        QDialog::keyPressEvent(event);
}

bool TfShowText::eventFilter(QObject *watched, QEvent *event)
{
    // The window sees keys before the text area does.
    if (event->type() == QEvent::KeyPress && FormKeyPress(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

// --- ShowTextFile ---------------------------------------------------------------

namespace {
// "Error opening  <path>", and why when it is more than a failure to open.
QString textFileError(const QString &path, platform::FileProblem problem)
{
    const QString why = platform::fileProblemText(problem, kMaxFileBytes);
    // The reason, if there is one, goes on a line of its own after the carriage return.
    return QStringLiteral("Error opening  ") + path + (why.isEmpty() ? QString() : u'\r' + why);
}
} // namespace

void ShowTextFile(const QString &path, const QString &title, const TTextParameters &params)
{
    // Reading comes before any window exists, so a missing or oversized file shows just the
    // message box.
    const platform::FileContent file = platform::readRegularFile(platform::diskPath(path), kMaxFileBytes);
    if (!file.ok()) {
        platform::messageBox(textFileError(path, file.problem), QStringLiteral("Error"), platform::MsgIcon::Error);
        return;
    }

    // The window lives on the stack: exec() blocks until done() is called, and the window and its
    // document are destroyed on return.
    TfShowText window;
    window.setUp(title, params);
    window.loadContent(file.bytes);
    window.exec();
}

} // namespace discora
