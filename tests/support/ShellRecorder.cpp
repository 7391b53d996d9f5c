/*
 * Logs an open without making it and keeps its failure callback for tests.
 */
#include "tests/support/ShellRecorder.h"

namespace platform {

bool ShellRecorder::open(const QUrl &url, const std::function<void()> &failedLater)
{
    opened.append(url);
    this->failedLater = failedLater;
    return result;
}

} // namespace platform
