#pragma once
#include "platform/Service.h"

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace platform {

// The seam for the folder picker. The default shows the toolkit's folder dialog.
class FolderPickerService
{
public:
    virtual ~FolderPickerService() = default;
    // The chosen folder's path, or nothing when the user cancelled. The picker opens
    // showing startFolder.
    virtual std::optional<QString> pick(QWidget *owner, const QString &caption, const QString &startFolder) = 0;
};

template <>
FolderPickerService *&Service<FolderPickerService>::current();

// Lets the user choose an existing folder. Only folders of the file system can be
// chosen; nothing is preselected. It opens at startFolder, or at the home folder
// when that is empty.
std::optional<QString> pickFolder(QWidget *owner, const QString &caption, const QString &startFolder = QString());

} // namespace platform
