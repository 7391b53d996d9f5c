/*
 * A line edit that keeps only digits and can pad them with zeros. Each text change reaches
 * Change(), which signals first and then pads. Padding calls setText(), so a changed text passes
 * through Change() a second time and settles there, because padding a padded number leaves it
 * alone. m_keyDown holds the padding back during a key press, and losing the focus clears it so
 * that DoExit() can pad.
 */
#include "colours/NumberEdit.h"

#include "colours/ColourRules.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QValidator>

namespace tintora {

namespace {

// The last line of defence for text that reaches the field by other roads (drops,
// the selection clipboard, input methods): whatever is not a digit is taken out.
class DigitsValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // Repairs the text instead of refusing it, so the answer is Acceptable even for an empty
    // field.
    State validate(QString &input, int &pos) const override
    {
        const QString digits = digitsOnly(input);
        if (digits.size() != input.size()) {
            // The caret moves back by the characters removed before it, counted while input is
            // still whole: "1a2b" with the caret at 3 becomes "12" with the caret at 2.
            pos = int(digitsOnly(input.left(pos)).size());
            input = digits;
        }
        return Acceptable;
    }
};

// QLineEdit's "no limit".
constexpr int UnlimitedLength = 32767;

} // namespace

QString digitsOnly(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            out.append(c);
    return out;
}

QString padNumber(const QString &text, int digits)
{
    int value = 0;
    if (!parseDecimal(text, value))
        value = 0;
    // Widened first, since negating the lowest int would overflow.
    const qint64 v = value;
    QString number = QString::number(v < 0 ? -v : v);
    // The sign is not counted: "-5" with 3 digits gives "-005". A longer number is never cut, so
    // "1234" stays whole.
    if (digits > 0)
        number = number.rightJustified(digits, u'0');
    return v < 0 ? QStringLiteral("-") + number : number;
}

QString unpadNumber(const QString &text)
{
    return padNumber(text, 0);
}

bool isExitReason(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool isAutoSelectReason(Qt::FocusReason reason)
{
    return reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

TNumberEdit::TNumberEdit(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new DigitsValidator(this));
    setAlign(neRight);
    connect(this, &QLineEdit::textChanged, this, &TNumberEdit::Change);
}

void TNumberEdit::setAlign(TNumberEditAlign align)
{
    m_align = align;
    setAlignment((align == neRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

void TNumberEdit::setPadNumber(bool pad)
{
    // Set before the text is touched: setText() leads back to PadValue(), which would otherwise
    // restore the zeros just removed.
    m_padNumber = pad;
    if (pad)
        PadValue();
    else
        setText(unpadNumber(text()));
}

int TNumberEdit::padWidth() const
{
    // Without this case an unlimited field would be filled with 32767 digits.
    return maxLength() >= UnlimitedLength ? 0 : maxLength();
}

void TNumberEdit::keyPressEvent(QKeyEvent *event)
{
    // Set before the base class inserts the character, as textChanged arrives during that call.
    // Otherwise typing 1 into a field of three would turn it into "001" at once.
    m_keyDown = true;
    if (event->matches(QKeySequence::Paste)) {
        pasteDigits();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TNumberEdit::keyReleaseEvent(QKeyEvent *event)
{
    m_keyDown = false;
    QLineEdit::keyReleaseEvent(event);
}

void TNumberEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (isAutoSelectReason(event->reason()))
        selectAll();
}

void TNumberEdit::focusOutEvent(QFocusEvent *event)
{
    // A key held when the focus went away will not be released here.
    m_keyDown = false;
    QLineEdit::focusOutEvent(event);
    if (isExitReason(event->reason()))
        DoExit();
}

void TNumberEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu is a child of this field and exec() runs an event loop. If the field is destroyed
    // meanwhile, the pointer turns null and the delete does nothing.
    QPointer<QMenu> menu = createStandardContextMenu();
    // The standard entry would paste before the digits are picked out, so the limit
    // could cut digits a filtered paste keeps.
    if (QAction *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste"))) {
        disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this, &TNumberEdit::pasteDigits);
    }
    menu->exec(event->globalPos());
    delete menu;
}

void TNumberEdit::Change()
{
    emit changed();
    PadValue();
}

void TNumberEdit::DoExit()
{
    PadValue();
    emit exited();
}

void TNumberEdit::PadValue()
{
    if (!m_padNumber || m_keyDown)
        return;
    setText(padNumber(text(), padWidth()));
}

void TNumberEdit::pasteDigits()
{
    // insert() works on read-only fields too, so the state is checked here.
    if (isReadOnly())
        return;
    // Filtering comes before the length limit: with a limit of 3, "1-2-3" gives "123" rather than
    // "12".
    insert(digitsOnly(QGuiApplication::clipboard()->text()));
}

} // namespace tintora
