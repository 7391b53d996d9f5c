/*
 * Logs each message request and picks its answer: the queue first, then the request's own default,
 * then the first button's.
 */
#include "tests/support/MessageRecorder.h"

namespace platform {

int MessageRecorder::show(const MessageRequest &request)
{
    shown.append(request);
    if (!answers.isEmpty())
        return answers.takeFirst();
    // Zero means that the request names no default.
    return request.defaultAnswer ? request.defaultAnswer : defaultAnswer(request.buttons);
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
