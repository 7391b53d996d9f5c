#include "platform/FolderPicker.h"

#include <QFileDialog>

namespace platform {

namespace {

class DialogFolderPicker : public FolderPickerService
{
public:
    std::optional<QString> pick(QWidget *owner, const QString &caption) override
    {
        const QString dir = QFileDialog::getExistingDirectory(owner, caption, QString(), QFileDialog::ShowDirsOnly);
        if (dir.isEmpty())
            return std::nullopt;
        return dir;
    }
};

DialogFolderPicker g_dialogPicker;
FolderPickerService *g_picker = &g_dialogPicker;

} // namespace

std::optional<QString> pickFolder(QWidget *owner, const QString &caption)
{
    return g_picker->pick(owner, caption);
}

FolderPickerRecorder::FolderPickerRecorder() : m_previous(g_picker)
{
    g_picker = this;
}

FolderPickerRecorder::~FolderPickerRecorder()
{
    g_picker = m_previous;
}

std::optional<QString> FolderPickerRecorder::pick(QWidget *, const QString &caption)
{
    captions.append(caption);
    return answer;
}

} // namespace platform
