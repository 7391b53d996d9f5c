#include "platform/MessageBox.h"
#include "platform/QuitSignals.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace platform {

namespace {

// The answer of a box that cannot be put to anyone: the one that goes no further
// (never a retry that could loop).
int unattendedAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return IdOk;
    case MsgButtons::YesNo: return IdNo;
    case MsgButtons::AbortRetryIgnore: return IdAbort;
    default: return IdCancel;
    }
}

class QtMessageBoxService : public MessageBoxService
{
public:
    int show(const MessageRequest &r) override
    {
        // Nobody can answer a box nobody sees, nor one shown while the program is
        // told to end: say it on stderr instead.
        if (QGuiApplication::platformName() == QLatin1String("offscreen") || quitRequested()) {
            qWarning("%s: %s", qPrintable(r.caption), qPrintable(messageDisplayText(r.text)));
            return unattendedAnswer(r.buttons);
        }
        QMessageBox box;
        const QList<MessageButton> buttons = prepareMessageBox(box, r);
        // Without a window manager nothing would place the box: centre it ourselves.
        box.adjustSize();
        if (QScreen *s = QGuiApplication::primaryScreen()) {
            const QRect g = s->geometry();
            box.move(g.center() - QPoint(box.width() / 2, box.height() / 2));
        }
        const int pressed = box.exec();
        for (const MessageButton &b : buttons)
            if (b.standardButton == pressed)
                return b.answer;
        // Closed with Escape or the title bar: the cancelling button, else the first.
        for (const MessageButton &b : buttons)
            if (b.answer == IdCancel || b.answer == IdNo)
                return b.answer;
        return buttons.front().answer;
    }
};

} // namespace

QList<MessageButton> prepareMessageBox(QMessageBox &box, const MessageRequest &r)
{
    box.setWindowTitle(r.caption);
    // File names and texts from a menu file are shown as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(messageDisplayText(r.text));
    switch (r.icon) {
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::None: break;
    }
    QList<MessageButton> buttons;
    switch (r.buttons) {
    case MsgButtons::Ok: buttons = {{QMessageBox::Ok, IdOk}}; break;
    case MsgButtons::OkCancel: buttons = {{QMessageBox::Ok, IdOk}, {QMessageBox::Cancel, IdCancel}}; break;
    case MsgButtons::YesNo: buttons = {{QMessageBox::Yes, IdYes}, {QMessageBox::No, IdNo}}; break;
    case MsgButtons::YesNoCancel:
        buttons = {{QMessageBox::Yes, IdYes}, {QMessageBox::No, IdNo}, {QMessageBox::Cancel, IdCancel}};
        break;
    case MsgButtons::RetryCancel:
        buttons = {{QMessageBox::Retry, IdRetry}, {QMessageBox::Cancel, IdCancel}};
        break;
    case MsgButtons::AbortRetryIgnore:
        buttons = {{QMessageBox::Abort, IdAbort}, {QMessageBox::Retry, IdRetry}, {QMessageBox::Ignore, IdIgnore}};
        break;
    }
    QMessageBox::StandardButtons set;
    for (const MessageButton &b : buttons)
        set |= QMessageBox::StandardButton(b.standardButton);
    box.setStandardButtons(set);
    MessageButton chosen = buttons.front();
    for (const MessageButton &b : buttons)
        if (b.answer == r.defaultAnswer)
            chosen = b;
    box.setDefaultButton(QMessageBox::StandardButton(chosen.standardButton));
    return buttons;
}

template <>
MessageBoxService *&Service<MessageBoxService>::current()
{
    return serviceSlot<MessageBoxService, QtMessageBoxService>();
}

QString messageDisplayText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

int messageBox(const QString &text, const QString &caption, MsgIcon icon, MsgButtons buttons, int defaultAnswer)
{
    return Service<MessageBoxService>::current()->show(MessageRequest{text, caption, icon, buttons, defaultAnswer});
}

} // namespace platform
