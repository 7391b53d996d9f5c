/*
 * Reads files named by path without getting stuck on something that is not a plain file. A stat of
 * the name comes before the open, and an fstat of the descriptor repeats the test after it, since
 * the name may mean something else by then. readRegularFile builds on that open and gathers the
 * bytes up to the caller's limit. Failures travel as a FileProblem, which fileProblemText can turn
 * into a sentence.
 */
#include "platform/RegularFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
void tell(FileProblem *problem, FileProblem what)
{
    if (problem)
        *problem = what;
}
} // namespace

FileProblem fileProblem(const QString &path)
{
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return FileProblem::CannotOpen;
    return S_ISREG(st.st_mode) ? FileProblem::None : FileProblem::NotRegular;
}

QString fileProblemText(FileProblem problem, qint64 maxBytes)
{
    switch (problem) {
    case FileProblem::NotRegular: return QStringLiteral("It is a pipe, a device or a socket, not a file.");
    case FileProblem::TooLarge:
        return QStringLiteral("The file is larger than %1 MB, more than can be shown.").arg(maxBytes / (1024 * 1024));
    case FileProblem::None:
    case FileProblem::CannotOpen: break;
    }
    return QString();
}

int openRegularFile(const QString &path, FileProblem *problem)
{
    // Set first, so that the returns for an empty path and a failed open need not report anything
    // themselves.
    tell(problem, FileProblem::CannotOpen);
    if (path.isEmpty())
        return -1;
    // Opening a device alone can act on it (a tape rewinds); a pipe's open waits for a writer.
    if (const FileProblem seen = fileProblem(path); seen != FileProblem::None) {
        tell(problem, seen);
        return -1;
    }
    // Non-blocking, in case the name was swapped for a pipe since the look above.
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        tell(problem, FileProblem::NotRegular);
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    tell(problem, FileProblem::None);
    return fd;
}

FileContent readRegularFile(const QString &path, qint64 maxBytes)
{
    FileContent result;
    const int fd = openRegularFile(path, &result.problem);
    if (fd < 0)
        return result;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        result.problem = FileProblem::CannotOpen;
    } else if (st.st_size > maxBytes) {
        result.problem = FileProblem::TooLarge;
    } else {
        // The size is a hint: the file may grow or shrink while it is read.
        result.bytes.resize(qsizetype(st.st_size));
        qsizetype have = 0;
        for (;;) {
            // A full buffer is not yet the end: below the limit the end shows as a read of 0, so
            // the buffer grows and is read into again. A file that reports size 0 starts with an
            // empty buffer, which becomes 64 KB, then 128 KB, up to maxBytes.
            if (have == result.bytes.size()) {
                if (have >= maxBytes) {
                    // One byte past the limit tells a file of exactly maxBytes, which is accepted,
                    // from one that goes on beyond it.
                    char probe;
                    const ssize_t more = ::read(fd, &probe, 1);
                    if (more > 0)
                        result.problem = FileProblem::TooLarge;
                    break;
                }
                result.bytes.resize(std::min<qint64>(maxBytes, std::max<qint64>(have * 2, 64 * 1024)));
            }
            const ssize_t n = ::read(fd, result.bytes.data() + have, size_t(result.bytes.size() - have));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                result.problem = FileProblem::CannotOpen;
                break;
            }
            if (n == 0)
                break;
            have += n;
        }
        result.bytes.truncate(have);
    }
    ::close(fd);
    // A read that failed halfway hands out no bytes rather than the first part.
    if (!result.ok())
        result.bytes.clear();
    return result;
}

} // namespace platform
