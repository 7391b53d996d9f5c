#include "platform/FolderPicker.h"

#include <QDir>
#include <QFileDialog>

namespace platform {

namespace {

class DialogFolderPicker : public FolderPickerService
{
public:
    std::optional<QString> pick(QWidget *owner, const QString &caption, const QString &startFolder) override
    {
        const QString dir = QFileDialog::getExistingDirectory(owner, caption, startFolder, QFileDialog::ShowDirsOnly);
        if (dir.isEmpty())
            return std::nullopt;
        return dir;
    }
};

DialogFolderPicker g_dialogPicker;
FolderPickerService *g_picker = &g_dialogPicker;

} // namespace

std::optional<QString> pickFolder(QWidget *owner, const QString &caption, const QString &startFolder)
{
    // Never the current folder, which may be the disk being installed from.
    return g_picker->pick(owner, caption, startFolder.isEmpty() ? QDir::homePath() : startFolder);
}

FolderPickerRecorder::FolderPickerRecorder() : m_previous(g_picker)
{
    g_picker = this;
}

FolderPickerRecorder::~FolderPickerRecorder()
{
    g_picker = m_previous;
}

std::optional<QString> FolderPickerRecorder::pick(QWidget *, const QString &caption, const QString &startFolder)
{
    captions.append(caption);
    startFolders.append(startFolder);
    return answer;
}

} // namespace platform
