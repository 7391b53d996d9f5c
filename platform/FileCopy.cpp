#include "platform/FileCopy.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/QuitSignals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

const QString LinkInTheWay = QStringLiteral("A link is in the way of the folder: links in the destination are not followed");

// Sticks, discs without Rock Ridge and zips from Windows keep no executable bits: a
// program or script copied from them gets them back from its content (ELF, "#!"),
// for whoever may read it. A mode with any executable bit is kept as it is.
mode_t runnableByContent(int fd, mode_t mode)
{
    if (mode & 0111)
        return mode;
    char head[4] = {};
    const ssize_t n = ::pread(fd, head, sizeof head, 0);
    const bool elf = n == 4 && std::memcmp(head, "\x7f" "ELF", 4) == 0;
    const bool script = n >= 2 && head[0] == '#' && head[1] == '!';
    return elf || script ? mode | ((mode & 0444) >> 2) : mode;
}


// ---------------------------------------------------------------- progress

class NoProgress : public CopyProgress
{
public:
    void begin(const QString &, qint64, qint64) override {}
    bool update(const QString &, qint64, qint64) override { return true; }
    void end() override {}
};

class DialogProgress : public CopyProgress
{
public:
    explicit DialogProgress(QWidget *owner) : m_dialog(owner) {}

    void begin(const QString &title, qint64 totalFiles, qint64 totalBytes) override
    {
        m_totalFiles = totalFiles;
        m_totalBytes = totalBytes;
        m_dialog.setWindowTitle(title);
        m_dialog.setWindowModality(Qt::ApplicationModal);
        m_dialog.setMinimumDuration(0);
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
        m_dialog.setRange(0, kSteps);
        m_dialog.setMinimumWidth(420);
        m_dialog.setLabelText(labelText(QString(), 0, 0));
        m_dialog.adjustSize();
        // Without a window manager nothing would place it: centre it ourselves.
        if (QScreen *s = QGuiApplication::primaryScreen())
            m_dialog.move(s->geometry().center() - QPoint(m_dialog.width() / 2, m_dialog.height() / 2));
        m_dialog.show();
        m_clock.start();
        QCoreApplication::processEvents();
    }

    bool update(const QString &currentFile, qint64 filesDone, qint64 bytesDone) override
    {
        // Painting and event handling cost far more than a chunk of data: a few
        // times a second is enough for the eye and for the Cancel button.
        if (m_clock.elapsed() < 80 && filesDone < m_totalFiles)
            return !m_dialog.wasCanceled();
        m_clock.restart();
        m_dialog.setLabelText(labelText(currentFile, filesDone, bytesDone));
        // Empty files still move the bar: each file weighs as much as a small block.
        const double total = double(m_totalBytes) + double(m_totalFiles) * kFileWeight;
        const double done = double(bytesDone) + double(filesDone) * kFileWeight;
        m_dialog.setValue(total > 0 ? int(done / total * kSteps) : kSteps);
        QCoreApplication::processEvents();
        return !m_dialog.wasCanceled();
    }

    void end() override { m_dialog.hide(); }

private:
    static constexpr int kSteps = 1000;
    static constexpr double kFileWeight = 4096.0;

    QString labelText(const QString &file, qint64 filesDone, qint64 bytesDone) const
    {
        const QLocale l;
        return QStringLiteral("%1\n%2 of %3 files, %4 of %5")
            .arg(file.isEmpty() ? QString() : QStringLiteral("Copying \"%1\"").arg(file))
            .arg(filesDone)
            .arg(m_totalFiles)
            .arg(l.formattedDataSize(bytesDone), l.formattedDataSize(m_totalBytes));
    }

    QProgressDialog m_dialog;
    QElapsedTimer m_clock;
    qint64 m_totalFiles = 0;
    qint64 m_totalBytes = 0;
};

class DefaultProgressService : public CopyProgressService
{
public:
    std::unique_ptr<CopyProgress> create(QWidget *owner) override
    {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            return std::make_unique<DialogProgress>(owner);
        return std::make_unique<NoProgress>();
    }
};


// ---------------------------------------------------------------- copier

QByteArray fsBytes(const QString &path)
{
    return QFile::encodeName(path);
}

QString fsString(const QByteArray &path)
{
    return QFile::decodeName(path);
}

QByteArray joinPath(const QByteArray &folder, const QByteArray &name)
{
    if (folder.endsWith('/'))
        return folder + name;
    return folder + '/' + name;
}

struct Entry
{
    QByteArray src;
    QByteArray dst;
    bool dir = false;
    qint64 size = 0;
    mode_t mode = 0;
    struct timespec atime = {};
    struct timespec mtime = {};
};

struct NodeId
{
    dev_t dev;
    ino_t ino;
    bool operator==(const NodeId &) const = default;
};

class Copier
{
public:
    Copier(const CopyRequest &request, CopyProgress &progress) : m_request(request), m_progress(progress)
    {
        const mode_t m = ::umask(0);
        ::umask(m);
        m_umask = m;
    }

    ~Copier()
    {
        for (const auto &[rel, fd] : m_chain)
            ::close(fd);
    }

    int run()
    {
        if (!plan()) {
            report();
            return m_err;
        }
        qint64 totalBytes = 0;
        qint64 totalFiles = 0;
        for (const Entry &e : m_entries) {
            if (!e.dir) {
                totalBytes += e.size;
                ++totalFiles;
            }
        }
        m_progress.begin(m_request.progressTitle, totalFiles, totalBytes);
        bool ok = true;
        for (const Entry &e : m_entries) {
            ok = e.dir ? makeFolder(e) : copyFile(e);
            if (!ok)
                break;
        }
        m_progress.end();
        if (!ok)
            report();
        return ok ? 0 : m_err;
    }

private:
    // ---- planning: the whole list is fixed before anything is written, so what
    // the copy itself adds to the destination is never copied again.

    bool plan()
    {
        const QString source = toFsPath(m_request.source);
        const QByteArray dest = fsBytes(toFsPath(m_request.destination));
        struct stat ds;
        if (::stat(dest.constData(), &ds) != 0)
            return fail(errno, dest, dest);
        if (!S_ISDIR(ds.st_mode))
            return fail(ENOTDIR, dest, dest);
        m_dest = NodeId{ds.st_dev, ds.st_ino};
        // The folder itself is the user's choice; below it, nothing is followed.
        const int destFd = ::open(dest.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (destFd < 0)
            return fail(errno, dest, dest);
        m_chain.push_back({QByteArray(), destFd});
        m_destRoot = dest;
        while (m_destRoot.size() > 1 && m_destRoot.endsWith('/'))
            m_destRoot.chop(1);

        const CopySource parsed = parseCopySource(source);
        if (parsed.isPattern())
            return planPattern(fsBytes(parsed.folder.isEmpty() ? QStringLiteral("./") : parsed.folder), parsed, dest);

        QByteArray src = fsBytes(source);
        while (src.size() > 1 && src.endsWith('/'))
            src.chop(1);
        struct stat st;
        if (src.isEmpty() || ::stat(src.constData(), &st) != 0)
            return fail(src.isEmpty() ? ENOENT : errno, src, dest);
        const qsizetype slash = src.lastIndexOf('/');
        const QByteArray base = src.mid(slash + 1);
        if (base.isEmpty() || base == "." || base == "..")
            return fail(EINVAL, src, dest);
        return planTree(src, joinPath(dest, base), st);
    }

    bool planPattern(const QByteArray &folder, const CopySource &pattern, const QByteArray &dest)
    {
        struct stat st;
        if (::stat(folder.constData(), &st) != 0)
            return fail(errno, folder, dest);
        if (!S_ISDIR(st.st_mode))
            return fail(ENOTDIR, folder, dest);
        // Copying a folder's entries onto themselves would replace each file by itself.
        if (NodeId{st.st_dev, st.st_ino} == m_dest)
            return fail(EINVAL, folder, dest, QStringLiteral("The source and the destination are the same folder"));

        const bool all = pattern.isWholeFolder();
        QList<QByteArray> names;
        if (!listFolder(folder, dest, names))
            return false;
        bool matched = false;
        m_ancestors.push_back(NodeId{st.st_dev, st.st_ino});
        for (const QByteArray &n : names) {
            if (!all && !pattern.matches(fsString(n)))
                continue;
            matched = true;
            const QByteArray src = joinPath(folder, n);
            struct stat es;
            if (::stat(src.constData(), &es) != 0)
                return fail(errno, src, dest);
            if (!planTree(src, joinPath(dest, n), es))
                return false;
        }
        m_ancestors.pop_back();
        if (!all && !matched)
            return fail(ENOENT, joinPath(folder, fsBytes(pattern.pattern)), dest);
        return true;
    }

    bool planTree(const QByteArray &src, const QByteArray &dst, const struct stat &st)
    {
        Entry e;
        e.src = src;
        e.dst = dst;
        e.mode = st.st_mode & 0777;
        e.atime = st.st_atim;
        e.mtime = st.st_mtim;
        if (S_ISREG(st.st_mode)) {
            e.size = st.st_size;
            m_entries.push_back(std::move(e));
            return true;
        }
        if (!S_ISDIR(st.st_mode)) {
            // Pipes and devices would block or never end: refuse them by name.
            return fail(EINVAL, src, dst, QStringLiteral("Not a regular file or folder"));
        }
        const NodeId id{st.st_dev, st.st_ino};
        if (id == m_dest)
            return fail(EINVAL, src, dst, QStringLiteral("The destination folder is inside the source folder"));
        if (std::find(m_ancestors.begin(), m_ancestors.end(), id) != m_ancestors.end())
            return fail(ELOOP, src, dst);
        e.dir = true;
        m_entries.push_back(std::move(e));

        QList<QByteArray> names;
        if (!listFolder(src, dst, names))
            return false;
        m_ancestors.push_back(id);
        for (const QByteArray &n : names) {
            const QByteArray child = joinPath(src, n);
            struct stat cs;
            if (::stat(child.constData(), &cs) != 0)
                return fail(errno, child, dst);
            if (!planTree(child, joinPath(dst, n), cs))
                return false;
        }
        m_ancestors.pop_back();
        return true;
    }

    bool listFolder(const QByteArray &folder, const QByteArray &dst, QList<QByteArray> &names)
    {
        DIR *d = ::opendir(folder.constData());
        if (!d)
            return fail(errno, folder, dst);
        errno = 0;
        while (struct dirent *de = ::readdir(d)) {
            const char *n = de->d_name;
            if (std::strcmp(n, ".") != 0 && std::strcmp(n, "..") != 0)
                names.append(QByteArray(n));
            errno = 0;
        }
        const int err = errno;
        ::closedir(d);
        if (err != 0)
            return fail(err, folder, dst);
        std::sort(names.begin(), names.end());
        return true;
    }

    // ---- copying

    bool makeFolder(const Entry &e)
    {
        const qsizetype slash = e.dst.lastIndexOf('/');
        const QByteArray name = e.dst.mid(slash + 1);
        const int dir = folderFd(e.dst.left(slash));
        if (dir < 0)
            return failFolder(e);
        // Always writable by its owner, or the files inside could not be added
        // (folders on a disk are often read-only).
        const mode_t mode = (e.mode | S_IRWXU) & ~m_umask;
        if (::mkdirat(dir, name.constData(), mode) == 0) {
            m_madeFolders.insert(e.dst);
            return true;
        }
        const int err = errno;
        struct stat st;
        if (err == EEXIST && ::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISDIR(st.st_mode))
                return true;
            if (S_ISLNK(st.st_mode))
                return fail(EEXIST, e.src, e.dst, LinkInTheWay);
            return fail(EEXIST, e.src, e.dst, QStringLiteral("A file of that name is in the way of the folder"));
        }
        return fail(err, e.src, e.dst);
    }

    // The destination's folder at path, entered from the destination one level at a
    // time without following links: a link planted in an existing destination must
    // not carry the copy elsewhere. -1 with errno set when it cannot be entered. The
    // folders above the one asked for stay open while the copy is below them.
    int folderFd(const QByteArray &path)
    {
        QByteArray rel;
        if (path != m_destRoot) {
            const QByteArray prefix = m_destRoot == "/" ? m_destRoot : m_destRoot + '/';
            if (!path.startsWith(prefix)) {
                errno = EINVAL;
                return -1;
            }
            rel = path.mid(prefix.size());
        }
        const auto within = [&](const QByteArray &folder) {
            return folder.isEmpty() || rel == folder || rel.startsWith(folder + '/');
        };
        while (m_chain.size() > 1 && !within(m_chain.back().first)) {
            ::close(m_chain.back().second);
            m_chain.pop_back();
        }
        QByteArray at = m_chain.back().first;
        if (at == rel)
            return m_chain.back().second;
        const QByteArray rest = at.isEmpty() ? rel : rel.mid(at.size() + 1);
        for (const QByteArray &part : rest.split('/')) {
            if (part.isEmpty())
                continue;
            const int fd = ::openat(m_chain.back().second, part.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) {
                // Name what stood there: a link is refused, not a puzzle.
                const int err = errno;
                struct stat st;
                m_linkInTheWay = ::fstatat(m_chain.back().second, part.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
                    && S_ISLNK(st.st_mode);
                errno = err;
                return -1;
            }
            at = at.isEmpty() ? part : at + '/' + part;
            m_chain.push_back({at, fd});
        }
        return m_chain.back().second;
    }

    bool failFolder(const Entry &e)
    {
        const int err = errno;
        if (m_linkInTheWay)
            return fail(ELOOP, e.src, e.dst, LinkInTheWay);
        return fail(err, e.src, e.dst);
    }

    // One file in three steps: open the source and the file written beside the
    // destination, pump the bytes across, commit it under its final name.
    struct FileInHand
    {
        int in = -1;
        int out = -1;
        int dir = -1;       // the destination's folder
        QByteArray name;    // the file being written, in dir: the destination itself or a temporary beside it
        QByteArray written; // the same, as a path
        QString shownName;
        qint64 copied = 0;
    };

    bool copyFile(const Entry &e)
    {
        FileInHand f;
        if (!openCopy(e, f))
            return false;
        int err = pumpCopy(f);
        if (!err && !m_cancelled)
            err = commitCopy(e, f);
        if (err || m_cancelled) {
            abandonCopy(f);
            if (m_cancelled) {
                m_err = ECANCELED;
                return false;
            }
            return err == EMSGSIZE ? fail(EIO, e.src, e.dst, sizeMismatch(e, f)) : fail(err, e.src, e.dst);
        }
        ++m_filesDone;
        if (!carryOn(f.shownName)) {
            m_err = ECANCELED;
            m_cancelled = true;
            return false;
        }
        return true;
    }

    bool openCopy(const Entry &e, FileInHand &f)
    {
        const qsizetype slash = e.dst.lastIndexOf('/');
        const QByteArray name = e.dst.mid(slash + 1);
        f.shownName = fsString(name);
        f.dir = folderFd(e.dst.left(slash));
        if (f.dir < 0)
            return failFolder(e);
        // In a folder this copy made, nothing can be in the way or be replaced.
        const bool freshFolder = m_madeFolders.contains(e.dst.left(slash));
        struct stat ds;
        if (!freshFolder && ::fstatat(f.dir, name.constData(), &ds, AT_SYMLINK_NOFOLLOW) == 0) {
            struct stat ss;
            if (::stat(e.src.constData(), &ss) == 0 && ss.st_dev == ds.st_dev && ss.st_ino == ds.st_ino)
                return fail(EINVAL, e.src, e.dst, QStringLiteral("The source and the destination are the same file"));
            if (S_ISDIR(ds.st_mode))
                return fail(EISDIR, e.src, e.dst, QStringLiteral("A folder of that name is in the way of the file"));
        }

        f.in = ::open(e.src.constData(), O_RDONLY | O_CLOEXEC);
        if (f.in < 0)
            return fail(errno, e.src, e.dst);
        ::posix_fadvise(f.in, 0, 0, POSIX_FADV_SEQUENTIAL);

        // Elsewhere written beside its final name and renamed over it: an existing
        // file is replaced only by a complete copy, and a link there is replaced, not
        // followed.
        constexpr int kCreate = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
        if (freshFolder) {
            f.name = name;
            // Made with its final mode; a read-only mode binds later opens, not this one.
            f.out = ::openat(f.dir, f.name.constData(), kCreate, e.mode & ~m_umask);
        }
        for (int tries = 0; f.out < 0 && tries < 100; ++tries) {
            f.name = ".~copy-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
            f.out = ::openat(f.dir, f.name.constData(), kCreate, 0600);
            if (f.out < 0 && errno != EEXIST)
                break;
        }
        if (f.out < 0) {
            const int err = errno;
            ::close(f.in);
            f.in = -1;
            return fail(err, e.src, e.dst);
        }
        f.written = e.dst.left(slash + 1) + f.name;
        // A read that hangs past the quit's grace period must not leave it behind.
        setPartialFile(f.written);
        return true;
    }

    // Returns the errno of a failure, 0 otherwise; a cancel sets m_cancelled.
    int pumpCopy(FileInHand &f)
    {
        bool kernelCopy = true;
        for (;;) {
            ssize_t n;
            if (kernelCopy) {
                n = ::copy_file_range(f.in, nullptr, f.out, nullptr, kChunk, 0);
                if (n < 0 && f.copied == 0 &&
                    (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EPERM)) {
                    kernelCopy = false;
                    continue;
                }
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0) {
                    // Tell a read fault from a write fault by reading on our own.
                    const int err = errno;
                    kernelCopy = false;
                    if (::lseek(f.in, f.copied, SEEK_SET) < 0 || ::lseek(f.out, f.copied, SEEK_SET) < 0)
                        return err;
                    continue;
                }
            } else {
                if (m_buffer.isEmpty())
                    m_buffer.resize(kBuffer);
                n = ::read(f.in, m_buffer.data(), m_buffer.size());
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    return errno;
                for (ssize_t off = 0; off < n;) {
                    const ssize_t w = ::write(f.out, m_buffer.constData() + off, size_t(n - off));
                    if (w < 0 && errno == EINTR)
                        continue;
                    if (w < 0)
                        return errno;
                    off += w;
                }
            }
            if (n == 0)
                return 0;
            f.copied += n;
            m_bytesDone += n;
            if (!carryOn(f.shownName)) {
                m_cancelled = true;
                return 0;
            }
        }
    }

    // Returns the errno of a failure (EMSGSIZE: the byte count is not the
    // source's size), 0 once the file stands under its final name.
    int commitCopy(const Entry &e, FileInHand &f)
    {
        // A source that changed while it was copied gives a copy nobody asked for.
        if (f.copied != e.size)
            return EMSGSIZE;
        const mode_t mode = runnableByContent(f.in, e.mode) & ~m_umask;
        if ((f.written != e.dst || mode != (e.mode & ~m_umask)) && ::fchmod(f.out, mode) != 0)
            return errno;
        const struct timespec times[2] = {e.atime, e.mtime};
        ::futimens(f.out, times); // the date is a courtesy; a refusal is no failure
        const int closed = ::close(f.out);
        f.out = -1;
        if (closed != 0)
            return errno;
        ::close(f.in);
        f.in = -1;
        const QByteArray finalName = e.dst.mid(e.dst.lastIndexOf('/') + 1);
        if (f.name != finalName && ::renameat(f.dir, f.name.constData(), f.dir, finalName.constData()) != 0)
            return errno;
        setPartialFile({});
        f.written.clear();
        f.name.clear();
        return 0;
    }

    // Whatever was written of a file that did not make it goes again.
    void abandonCopy(FileInHand &f)
    {
        if (f.out >= 0)
            ::close(f.out);
        if (f.in >= 0)
            ::close(f.in);
        if (!f.name.isEmpty())
            ::unlinkat(f.dir, f.name.constData(), 0);
        setPartialFile({});
        f = FileInHand();
    }

    static QString sizeMismatch(const Entry &e, const FileInHand &f)
    {
        return QStringLiteral("%1 bytes were copied where the file had %2 (it changed while it was copied)")
            .arg(f.copied)
            .arg(e.size);
    }

    // False when the user stopped the copy, or the program is told to end: the
    // file in hand is then removed like a cancelled one.
    bool carryOn(const QString &shownName)
    {
        return m_progress.update(shownName, m_filesDone, m_bytesDone) && !quitRequested();
    }

    bool fail(int err, const QByteArray &src, const QByteArray &dst, const QString &reason = QString())
    {
        m_err = err ? err : EIO;
        m_failedSource = fsString(src);
        m_failedTarget = fsString(dst);
        m_reason = reason.isEmpty() ? QString::fromLocal8Bit(std::strerror(m_err)) : reason;
        return false;
    }

    void report()
    {
        if (m_cancelled)
            return;
        messageBox(QStringLiteral("Cannot copy \"%1\" to \"%2\":\r%3.").arg(m_failedSource, m_failedTarget, m_reason),
                   QStringLiteral("Error"), MsgIcon::Error);
    }

    // Large enough that the kernel copies without our help most of the time, small
    // enough that the progress and the Cancel button answer within a fraction of a second.
    static constexpr size_t kChunk = 64u << 20;
    static constexpr qsizetype kBuffer = 1 << 20;

    const CopyRequest &m_request;
    CopyProgress &m_progress;
    mode_t m_umask = 022;
    NodeId m_dest{};
    QByteArray m_destRoot; // the destination without its trailing separator
    // The destination's folders entered so far, from the destination down: each
    // path relative to it and its descriptor.
    std::vector<std::pair<QByteArray, int>> m_chain;
    bool m_linkInTheWay = false;
    std::vector<NodeId> m_ancestors;
    std::vector<Entry> m_entries;
    QSet<QByteArray> m_madeFolders;
    QByteArray m_buffer;
    qint64 m_filesDone = 0;
    qint64 m_bytesDone = 0;
    int m_err = 0;
    bool m_cancelled = false;
    QString m_failedSource;
    QString m_failedTarget;
    QString m_reason;
};

} // namespace

CopySource parseCopySource(const QString &source)
{
    CopySource s;
    s.path = source;
    const qsizetype start = std::max(source.lastIndexOf(u'/'), source.lastIndexOf(u'\\')) + 1;
    const QString last = source.mid(start);
    if (last.contains(u'*') || last.contains(u'?')) {
        s.folder = source.left(start);
        s.pattern = last;
    }
    return s;
}

bool CopySource::matches(const QString &name) const
{
    if (isWholeFolder())
        return true;
    // The disks' wildcards know only "*" and "?": everything else stands for itself.
    QString re;
    for (const QChar c : pattern)
        re += c == u'*' ? QStringLiteral(".*") : c == u'?' ? QStringLiteral(".") : QRegularExpression::escape(QString(c));
    return QRegularExpression(QRegularExpression::anchoredPattern(re), QRegularExpression::CaseInsensitiveOption)
        .match(name)
        .hasMatch();
}

template <>
CopyProgressService *&Service<CopyProgressService>::current()
{
    return serviceSlot<CopyProgressService, DefaultProgressService>();
}

int copyFiles(const CopyRequest &request)
{
    std::unique_ptr<CopyProgress> progress = Service<CopyProgressService>::current()->create(request.owner);
    Copier copier(request, *progress);
    return copier.run();
}

} // namespace platform
