/*
 * Logs a program start without making it and returns the next queued or default result.
 */
#include "tests/support/ProcessRecorder.h"

namespace platform {

bool ProcessRecorder::start(const QString &commandLine, const QString &workingFolder)
{
    started.append({commandLine, workingFolder});
    return answers.isEmpty() ? defaultResult : answers.takeFirst();
}

} // namespace platform
