#pragma once
#include "platform/MessageBox.h"

namespace platform {

// While alive, message boxes are recorded instead of shown; each answer is taken
// from the queue (the default button's when it runs dry).
class MessageRecorder : public MessageBoxService
{
public:
    int show(const MessageRequest &request) override;
    // The first button's answer: OK, Yes, Retry or Abort.
    static int defaultAnswer(MsgButtons buttons);

    QList<MessageRequest> shown;
    QList<int> answers;

private:
    SwappedIn<MessageBoxService> m_swap{*this};
};

} // namespace platform
