#pragma once
#include "platform/ShellOpen.h"

namespace platform {

// While alive, opens are recorded instead of made.
class ShellRecorder : public ShellOpener
{
public:
    bool open(const QUrl &url, const std::function<void()> &failedLater) override;

    QList<QUrl> opened;
    bool result = true;
    std::function<void()> failedLater; // the last open's; a test runs it as the desktop would

private:
    SwappedIn<ShellOpener> m_swap{*this};
};

} // namespace platform
