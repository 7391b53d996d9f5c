/*
 * Records each folder request, then returns the preset answer, which stays set for later picks.
 */
#include "tests/support/FolderPickerRecorder.h"

namespace platform {

std::optional<QString> FolderPickerRecorder::pick(QWidget *, const QString &caption, const QString &startFolder)
{
    captions.append(caption);
    startFolders.append(startFolder);
    return answer;
}

} // namespace platform
