#pragma once
#include "platform/ProcessStarter.h"

namespace platform {

// While alive, starts are recorded instead of made; each answer is taken from the
// queue (defaultResult when it runs dry).
class ProcessRecorder : public ProcessStarter
{
public:
    bool start(const QString &commandLine, const QString &workingFolder) override;

    struct Start
    {
        QString commandLine;
        QString workingFolder;
    };
    QList<Start> started;
    QList<bool> answers;
    bool defaultResult = true;

private:
    SwappedIn<ProcessStarter> m_swap{*this};
};

} // namespace platform
