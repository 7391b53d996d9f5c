#pragma once
#include "platform/ShellOpen.h"

namespace platform {

// While alive, opens are recorded instead of made.
class ShellRecorder : public ShellOpener
{
public:
    bool open(const QUrl &url) override;

    QList<QUrl> opened;
    bool result = true;

private:
    SwappedIn<ShellOpener> m_swap{*this};
};

} // namespace platform
