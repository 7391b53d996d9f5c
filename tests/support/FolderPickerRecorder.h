#pragma once
#include "platform/FolderPicker.h"

namespace platform {

// While alive, pickers answer from this object: the next answer, or a cancel when
// it is empty. The captions and start folders asked for are recorded.
class FolderPickerRecorder : public FolderPickerService
{
public:
    std::optional<QString> pick(QWidget *owner, const QString &caption, const QString &startFolder) override;

    std::optional<QString> answer;
    QStringList captions;
    QStringList startFolders;

private:
    SwappedIn<FolderPickerService> m_swap{*this};
};

} // namespace platform
