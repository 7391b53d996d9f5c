#pragma once
#include <QString>

namespace platform {

// Disks are often authored on Windows: "\" separates folders there. On the way to
// the file system every "\" becomes "/".
QString toFsPath(const QString &path);

// The folder of the running program, with a trailing "/"; right also when the
// program was started through the dynamic loader. Usable before the application
// object exists.
QString programFolder();

// The file mapped at address in this process (its code, a library's), absolute;
// empty when nothing file-backed is mapped there.
QString mappedFile(const void *address);

// The "runtime" folder beside the program on a self-contained disk (its libraries,
// Qt plugins, sound font and fonts), with a trailing "/"; empty elsewhere.
QString runtimeFolder();

// True when path names a folder (links followed).
bool isFolder(const QString &path);

// Makes the last level of path, a folder; the folder that holds it must exist. An
// existing folder is fine. 0, or the errno of the failure.
int makeFolder(const QString &path);

// Makes path and every missing folder above it. False when that failed.
bool makeFolders(const QString &path);

// The nearest folder at or above path that exists; empty when none does.
QString nearestExistingFolder(const QString &path);

// Where the file name begins in a path as Windows reads it: just after the last "\",
// "/" or ":" (0 when there is none). The part before it is the folder, drive included.
qsizetype fileNameStart(const QString &path);

// The part after the last "\", "/" or ":".
QString fileNamePart(const QString &path);

// The file name's extension from its last dot, upper-cased (".JPG"); empty when the
// name has no dot.
QString upperExtension(const QString &path);

} // namespace platform
