#pragma once
#include <QString>

namespace platform {

// Disks are often authored on Windows: "\" separates folders there. On the way to
// the file system every "\" becomes "/".
QString toFsPath(const QString &path);

// toFsPath(path) made absolute against the current folder.
QString absoluteFsPath(const QString &path);

// The folder of the running program, with a trailing "/".
QString programFolder();

} // namespace platform
