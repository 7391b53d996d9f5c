#pragma once
#include "platform/Service.h"

#include <QList>
#include <QString>

class QMessageBox;

namespace platform {

enum class MsgIcon { None, Error, Warning, Information, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

// Answers carry the classic dialog result numbers, which callers compare against.
enum MsgResult { IdOk = 1, IdCancel = 2, IdAbort = 3, IdRetry = 4, IdIgnore = 5, IdYes = 6, IdNo = 7 };

struct MessageRequest
{
    QString text;    // as the program formats it; "\r" is a line break
    QString caption;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    int defaultAnswer = 0; // the button Enter presses; 0: the first
};

// The seam for every modal message box. The default shows a QMessageBox centred on
// the primary screen; tests install a MessageRecorder instead.
class MessageBoxService
{
public:
    virtual ~MessageBoxService() = default;
    virtual int show(const MessageRequest &request) = 0;
};

template <>
MessageBoxService *&Service<MessageBoxService>::current();

// Shows a message box through the installed service and returns its MsgResult.
// defaultAnswer: the button Enter presses (a MsgResult); 0 for the first.
int messageBox(const QString &text, const QString &caption, MsgIcon icon = MsgIcon::None,
               MsgButtons buttons = MsgButtons::Ok, int defaultAnswer = 0);

// Gives a box the request's caption, text (plain, never markup), icon and buttons;
// returns the answers of its buttons, in their order.
struct MessageButton
{
    int standardButton; // QMessageBox::StandardButton
    int answer;         // MsgResult
};
QList<MessageButton> prepareMessageBox(QMessageBox &box, const MessageRequest &request);

// The text as the box shows it: "\r\n", "\n\r" and lone "\r" become line breaks.
QString messageDisplayText(const QString &text);

} // namespace platform
