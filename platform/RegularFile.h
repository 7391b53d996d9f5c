#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

// Why a file named by a disk was not read.
enum class FileProblem {
    None,
    CannotOpen,   // missing, unreadable, a folder...
    NotRegular,   // a pipe, device or socket: opening or reading one can wait forever
    TooLarge,     // bigger than the reader's limit
};

// The file's descriptor (close it), or -1 with `problem` set. Only regular files are
// opened: a pipe or device is refused before it is opened, and opened without waiting
// should it turn into one meanwhile. Follows links, as every reader of the disk does.
int openRegularFile(const QString &path, FileProblem *problem = nullptr);

// What is wrong with path as a file to read, by a look at it without opening it:
// NotRegular for a pipe, device or socket, CannotOpen when there is nothing there or a
// folder.
FileProblem fileProblem(const QString &path);

// The sentence that says why, for a message: empty for None and CannotOpen, whose
// messages say it already.
QString fileProblemText(FileProblem problem, qint64 maxBytes = 0);

struct FileContent
{
    QByteArray bytes;
    FileProblem problem = FileProblem::None;
    bool ok() const { return problem == FileProblem::None; }
};

// The whole of a regular file no bigger than maxBytes.
FileContent readRegularFile(const QString &path, qint64 maxBytes);

} // namespace platform
