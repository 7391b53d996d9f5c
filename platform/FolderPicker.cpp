/*
 * Asks the user for an existing folder through a replaceable service: pickFolder settles the start
 * folder, then hands over to the current picker, by default Qt's directory dialog.
 */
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
        // Qt reports a cancelled dialog as an empty string; turning it into nullopt keeps callers
        // from taking "" for a path.
        if (dir.isEmpty())
            return std::nullopt;
        return dir;
    }
};

} // namespace

template <>
FolderPickerService *&Service<FolderPickerService>::current()
{
    return serviceSlot<FolderPickerService, DialogFolderPicker>();
}

// Looks the service up on each call and keeps no pointer to it between calls.
std::optional<QString> pickFolder(QWidget *owner, const QString &caption, const QString &startFolder)
{
    // Never the current folder, which may be the disk being installed from.
    return Service<FolderPickerService>::current()->pick(owner, caption,
                                                         startFolder.isEmpty() ? QDir::homePath() : startFolder);
}

} // namespace platform
