#pragma once
#include <QLineEdit>

namespace tintora {

enum TNumberEditAlign { neLeft, neRight };

// `value` written with at least `digits` digits, zero-padded after any minus sign;
// text that is not an integer counts as 0. digits 0 means no padding.
QString padNumber(const QString &text, int digits);
// `text` as a plain decimal number without padding ("007" -> "7", junk -> "0").
QString unpadNumber(const QString &text);
// Only the digits of `text`, in order.
QString digitsOnly(const QString &text);

// The focus moving to another control of the same window; losing the window's
// activation or opening a menu is no exit.
bool isExitReason(Qt::FocusReason reason);
// Whether a field receiving the focus for this reason selects its whole text, so
// that typing replaces it: yes, unless a click placed the caret, a menu closed or the
// window was activated again (it then keeps the field as the user left it).
bool isAutoSelectReason(Qt::FocusReason reason);

// A single-line field for whole numbers: digits only (typed or pasted), aligned left
// or right, optionally kept zero-padded to its padWidth() while no key is held.
class TNumberEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TNumberEdit(QWidget *parent = nullptr);

    TNumberEditAlign Align() const { return m_align; }
    void setAlign(TNumberEditAlign align);
    bool PadNumber() const { return m_padNumber; }
    void setPadNumber(bool pad);
    // The width the number is kept padded to: maxLength(), 0 when the field has no
    // limit.
    int padWidth() const;

signals:
    // The text changed (raised before the padding runs).
    void changed();
    // The focus left for another control; the text is already padded.
    void exited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void Change();
    void DoExit();
    void PadValue();
    void pasteDigits();

    TNumberEditAlign m_align = neRight;
    bool m_padNumber = false;
    bool m_keyDown = false;
};

} // namespace tintora
