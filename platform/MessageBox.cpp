#include "platform/MessageBox.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace platform {

namespace {

class QtMessageBoxService : public MessageBoxService
{
public:
    int show(const MessageRequest &r) override
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            // Nobody can answer a box nobody sees: say it on stderr and take the
            // answer that goes no further (never a retry that could loop).
            qWarning("%s: %s", qPrintable(r.caption), qPrintable(messageDisplayText(r.text)));
            switch (r.buttons) {
            case MsgButtons::Ok: return IdOk;
            case MsgButtons::YesNo: return IdNo;
            case MsgButtons::AbortRetryIgnore: return IdAbort;
            default: return IdCancel;
            }
        }
        QMessageBox box;
        box.setWindowTitle(r.caption);
        box.setText(messageDisplayText(r.text));
        switch (r.icon) {
        case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
        case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
        case MsgIcon::None: break;
        }
        struct B { QMessageBox::StandardButton b; int id; };
        QList<B> buttons;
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
        for (const B &b : buttons)
            set |= b.b;
        box.setStandardButtons(set);
        box.setDefaultButton(buttons.front().b);
        // Without a window manager nothing would place the box: centre it ourselves.
        box.adjustSize();
        if (QScreen *s = QGuiApplication::primaryScreen()) {
            const QRect g = s->geometry();
            box.move(g.center() - QPoint(box.width() / 2, box.height() / 2));
        }
        const int pressed = box.exec();
        for (const B &b : buttons)
            if (b.b == pressed)
                return b.id;
        // Closed with Escape or the title bar: the cancelling button, else the first.
        for (const B &b : buttons)
            if (b.id == IdCancel || b.id == IdNo)
                return b.id;
        return buttons.front().id;
    }
};

QtMessageBoxService g_qtService;
MessageBoxService *g_service = &g_qtService;

} // namespace

QString messageDisplayText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

int messageBox(const QString &text, const QString &caption, MsgIcon icon, MsgButtons buttons)
{
    return g_service->show(MessageRequest{text, caption, icon, buttons});
}

MessageRecorder::MessageRecorder() : m_previous(g_service)
{
    g_service = this;
}

MessageRecorder::~MessageRecorder()
{
    g_service = m_previous;
}

int MessageRecorder::show(const MessageRequest &request)
{
    shown.append(request);
    if (!answers.isEmpty())
        return answers.takeFirst();
    return defaultAnswer(request.buttons);
}

int MessageRecorder::defaultAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return IdYes;
    case MsgButtons::RetryCancel: return IdRetry;
    case MsgButtons::AbortRetryIgnore: return IdAbort;
    default: return IdOk;
    }
}

} // namespace platform
