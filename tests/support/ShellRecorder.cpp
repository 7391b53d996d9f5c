#include "tests/support/ShellRecorder.h"

namespace platform {

bool ShellRecorder::open(const QUrl &url)
{
    opened.append(url);
    return result;
}

} // namespace platform
