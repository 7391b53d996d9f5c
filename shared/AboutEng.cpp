/*
 * Builds and shows a fixed-size About dialog from the values a program passes in. The constructor
 * places the widgets at pixel positions, then FormCreate fills in the texts and the icon that
 * depend on the program. A click on either link field travels through LinkEdit's clicked signal to
 * a handler that gives the address to the desktop. Each showing first centres the dialog on the
 * primary screen.
 */
#include "shared/AboutEng.h"

#include "platform/Screen.h"
#include "platform/ShellOpen.h"
#include "shared/FormFont.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

namespace suite {

namespace {

// The label is sized to the text it has now, so whoever changes the text must call adjustSize
// again. Plain text keeps "<" in a value from being read as markup.
QLabel *makeLabel(QWidget *parent, int left, int top, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// Unlike makeLabel, the rectangle is fixed: text wraps inside it, and what does not fit is cut
// off.
QLabel *makeWrappedLabel(QWidget *parent, const QRect &place, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(place);
    return label;
}

} // namespace

QString formatVersion(int major, int minor, const QString &suffix)
{
    // The minor number gets at least two digits: 1 and 5 with suffix "b" give "Version 1.05b". The
    // suffix is added outside the format, so a "%" in it stays as it is.
    return QString::asprintf("Version %d.%.2d", major, minor) + suffix;
}

QString formatAuthorLine(const QString &years, const QString &author)
{
    // Both values go in with one arg call, so a "%2" inside the years is not replaced by the
    // author.
    return QStringLiteral("\u00A9 %1 %2").arg(years, author);
}

LinkEdit::LinkEdit(QWidget *parent) : QLineEdit(parent)
{
    // Read-only still lets the user select and copy the address.
    setReadOnly(true);
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette p = palette();
    // The button colour as background makes the field blend in with the dialog, so that it looks
    // like a label.
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    p.setColor(QPalette::Text, p.color(QPalette::Highlight));
    setPalette(p);
}

void LinkEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class goes first to finish its own handling of the mouse, such as a selection. A
    // press dragged out of the field and released there is no click.
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

TfAbout::TfAbout(const AboutValues &values, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                         | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fAbout"));
    setWindowTitle(QStringLiteral("About"));
    setFont(formFont());
    // The positions below are absolute and no layout adapts them, so this size and those numbers
    // must change together.
    setFixedSize(392, 308);

    m_bevel = new QFrame(this);
    m_bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_bevel->setGeometry(10, 10, 373, 256);

    m_imgIcon = new QLabel(this);
    m_imgIcon->setGeometry(25, 20, 32, 32);

    m_lblName = makeLabel(this, 70, 20, QStringLiteral("lblName"));
    m_lblVersion = makeLabel(this, 70, 40, QStringLiteral("Version %d.%.2d%s"));
    m_lblAuthor = makeLabel(this, 25, 65, QString());
    m_lblEmail = makeLabel(this, 95, 95, QStringLiteral("E-mail:"));
    m_lblWWW = makeLabel(this, 95, 115, QStringLiteral("WWW:"));

    m_edEmail = new LinkEdit(this);
    m_edEmail->setGeometry(140, 90, 151, 21);
    m_edEmail->setText(values.email);
    // Shows a long address from its beginning rather than its end.
    m_edEmail->setCursorPosition(0);
    m_edWWW = new LinkEdit(this);
    m_edWWW->setGeometry(140, 110, 151, 21);
    m_edWWW->setText(values.web);
    m_edWWW->setCursorPosition(0);
    m_lblEmail->setBuddy(m_edEmail); // names the fields for screen readers
    m_lblWWW->setBuddy(m_edWWW);

    m_lblSendEMail = makeWrappedLabel(
        this, QRect(27, 140, 344, 13),
        QStringLiteral("If you have any suggestion, you find a bug, etc.,  send me an e-mail!"));
    m_lblInfo = makeWrappedLabel(this, QRect(27, 160, 344, 41), QString());
    m_lblResponsibility = makeWrappedLabel(this, QRect(27, 207, 344, 39), QString());

    m_btnOK = new QPushButton(QStringLiteral("&OK"), this);
    m_btnOK->setGeometry(158, 275, 75, 25);
    m_btnOK->setDefault(true);

    setTabOrder(m_btnOK, m_edEmail);
    setTabOrder(m_edEmail, m_edWWW);
    m_btnOK->setFocus();

    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_edEmail, &LinkEdit::clicked, this, &TfAbout::edEmailClick);
    connect(m_edWWW, &LinkEdit::clicked, this, &TfAbout::edWWWClick);

    // Must come after the widgets are made, since it writes into them and replaces the placeholder
    // name and version.
    FormCreate(values);
}

void TfAbout::FormCreate(const AboutValues &values)
{
    m_lblVersion->setText(formatVersion(values.majorVersion, values.minorVersion,
                                      values.versionSuffix));
    m_lblVersion->adjustSize();
    const QIcon icon = QApplication::windowIcon();
    // Without an application icon the space simply stays blank.
    if (!icon.isNull())
        m_imgIcon->setPixmap(icon.pixmap(32, 32));
    m_lblName->setText(QGuiApplication::applicationDisplayName());
    m_lblName->adjustSize();
    m_lblAuthor->setText(formatAuthorLine(values.years, values.author));
    m_lblAuthor->adjustSize();
}

void TfAbout::edEmailClick()
{
    // The dialog reports nothing when the desktop cannot open a link.
    platform::openUrl(QUrl(QStringLiteral("mailto:") + m_edEmail->text()));
}

void TfAbout::edWWWClick()
{
    // No scheme is added, so the web value has to bring its own, such as "http:".
    platform::openUrl(QUrl(m_edWWW->text()));
}

void TfAbout::showEvent(QShowEvent *event)
{
    // Centred on the screen even where no window manager places dialogs.
    const QRect screen = platform::screenGeometry();
    // Without a screen the position is left alone. On a 1920 x 1080 screen at the origin the
    // centre is (959, 539), and taking off half of 392 x 308 puts the dialog at (763, 385).
    if (!screen.isEmpty())
        move(screen.center() - QPoint(width() / 2, height() / 2));
    QDialog::showEvent(event);
}

void showAboutDialog(const AboutValues &values, QWidget *owner)
{
    TfAbout dialog(values, owner);
    // Blocks in its own event loop until the dialog is closed; only then may the dialog on the
    // stack go away.
    dialog.exec();
}

} // namespace suite
