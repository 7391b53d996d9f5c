#include "platform/ProcessStarter.h"
#include "platform/Paths.h"
#include "platform/PathResolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <elf.h>
#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

class DetachedStarter : public ProcessStarter
{
public:
    bool start(const QString &commandLine, const QString &workingFolder) override
    {
        // Authors often leave a blank after the item's prefix; it names no program.
        qsizetype first = 0;
        while (first < commandLine.size() && isBlank(commandLine[first]))
            ++first;
        QStringList args = splitCommandLine(commandLine.mid(first));
        if (args.isEmpty() || args.front().isEmpty())
            return false;
        const QString program = findProgram(args.takeFirst(), QDir::currentPath(), programFolder(),
                                            qEnvironmentVariable("PATH"));
        if (program.isEmpty())
            return false;
        const QString folder = absoluteDiskPath(workingFolder.isEmpty() ? QStringLiteral(".") : workingFolder);
        if (!QFileInfo(folder).isDir())
            return false;
        const QStringList arguments = resolveFileArguments(args, folder);
        QStringList through = startThrough(program);
        QString refusal;
        if (startDetached(program, through, arguments, folder, refusal))
            return true;
        // Some file systems (FUSE ones without default_permissions) let every test of
        // the bits pass and still refuse the exec: the loader maps the program itself.
        if (!through.isEmpty() || !refusal.endsWith(QLatin1String(": ") + qt_error_string(EACCES)))
            return false;
        through = startThroughRefused(program);
        return !through.isEmpty() && startDetached(program, through, arguments, folder, refusal);
    }

private:
    // reason: Qt's words when the exec failed, ending in the system's ("execv: ...").
    static bool startDetached(const QString &program, const QStringList &through, QStringList arguments,
                              const QString &folder, QString &reason)
    {
        QProcess process;
        if (through.isEmpty()) {
            process.setProgram(program);
        } else {
            process.setProgram(through.front());
            arguments = through.mid(1) + QStringList{program} + arguments;
        }
        process.setArguments(arguments);
        process.setWorkingDirectory(folder);
        // The menu's own terminal input is not the started program's business.
        process.setStandardInputFile(QProcess::nullDevice());
        if (process.startDetached())
            return true;
        reason = process.errorString();
        return false;
    }
};

// "tool.exe" -> "tool" (any case of the suffix); empty when there is no such suffix.
QString withoutExe(const QString &name)
{
    if (name.size() > 4 && name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return name.left(name.size() - 4);
    return QString();
}

// ignoreCase: the folder belongs to the disk, whose names were written on Windows.
QString firstFile(const QDir &dir, const QString &name, bool mustBeExecutable, bool ignoreCase)
{
    for (const QString &candidate : {name, withoutExe(name)}) {
        if (candidate.isEmpty())
            continue;
        const QFileInfo info(dir.absoluteFilePath(ignoreCase ? diskPath(candidate, dir.absolutePath()) : candidate));
        if (info.isFile() && (!mustBeExecutable || info.isExecutable()))
            return QDir::cleanPath(info.absoluteFilePath());
    }
    return QString();
}

// The interpreter an ELF file names (PT_INTERP); empty when it names none. machine:
// the file's e_machine.
template <typename Ehdr, typename Phdr>
QString elfInterpreter(int fd, unsigned &machine)
{
    Ehdr eh;
    if (::pread(fd, &eh, sizeof eh, 0) != ssize_t(sizeof eh))
        return QString();
    machine = eh.e_machine;
    if (eh.e_phentsize != sizeof(Phdr))
        return QString();
    for (unsigned i = 0; i < eh.e_phnum; ++i) {
        Phdr ph;
        if (::pread(fd, &ph, sizeof ph, off_t(eh.e_phoff + i * sizeof ph)) != ssize_t(sizeof ph))
            return QString();
        if (ph.p_type != PT_INTERP)
            continue;
        if (ph.p_filesz < 2 || ph.p_filesz > 4096)
            return QString();
        QByteArray path(qsizetype(ph.p_filesz), '\0');
        if (::pread(fd, path.data(), size_t(ph.p_filesz), off_t(ph.p_offset)) != ssize_t(ph.p_filesz))
            return QString();
        return QFile::decodeName(path.left(path.indexOf('\0')));
    }
    return QString();
}

// The dynamic loader that runs this process.
QString runningLoader()
{
    // Zero when the loader was started as the program itself.
    if (const unsigned long base = ::getauxval(AT_BASE))
        return mappedFile(reinterpret_cast<const void *>(base));
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

bool executableFile(const QByteArray &file)
{
    struct stat st;
    return ::stat(file.constData(), &st) == 0 && mayExecute(st.st_mode, ::access(file.constData(), X_OK) == 0);
}

bool isRunnable(const QString &path)
{
    return !path.isEmpty() && executableFile(QFile::encodeName(path));
}

// An ELF file's class (ELFCLASS32, ELFCLASS64) and machine (e_machine); false when it
// is no ELF file.
bool elfKind(const QString &path, unsigned char &elfClass, unsigned &machine)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    Elf32_Ehdr eh; // class, data and machine lie at the same places in both classes
    const bool ok = ::pread(fd, &eh, sizeof eh, 0) == ssize_t(sizeof eh)
        && std::memcmp(eh.e_ident, ELFMAG, SELFMAG) == 0;
    ::close(fd);
    if (!ok)
        return false;
    elfClass = eh.e_ident[EI_CLASS];
    machine = eh.e_machine;
    return true;
}

// What runs an ELF program or script whatever its executable bits say; empty when
// nothing can.
QStringList throughFor(int fd)
{
    char head[256] = {};
    const ssize_t n = ::pread(fd, head, sizeof head - 1, 0);
    QStringList through;
    if (n >= 2 && head[0] == '#' && head[1] == '!') {
        // As the kernel reads the line: the interpreter, then the rest as one argument.
        const char *end = static_cast<const char *>(std::memchr(head, '\n', size_t(n)));
        const QString line = QString::fromLocal8Bit(head + 2, end ? end - head - 2 : n - 2).trimmed();
        const qsizetype blank = line.indexOf(QRegularExpression(QStringLiteral("[ \t]")));
        const QString interpreter = blank < 0 ? line : line.left(blank);
        if (isRunnable(interpreter)) {
            through << interpreter;
            if (blank >= 0)
                through << line.mid(blank).trimmed();
        }
    } else if (n >= EI_NIDENT && std::memcmp(head, ELFMAG, SELFMAG) == 0) {
        struct statvfs fs;
        // The loader cannot map code from a noexec mount either.
        const bool noexec = ::fstatvfs(fd, &fs) == 0 && (fs.f_flag & ST_NOEXEC);
        unsigned machine = 0;
        QString loader = head[EI_CLASS] == ELFCLASS64 ? elfInterpreter<Elf64_Ehdr, Elf64_Phdr>(fd, machine)
                                                      : elfInterpreter<Elf32_Ehdr, Elf32_Phdr>(fd, machine);
        if (!isRunnable(loader)) {
            // This process's loader runs programs of its own class and machine only; it
            // would start any other and fail at once, the start taken for a success.
            loader = runningLoader();
            unsigned char loaderClass = 0;
            unsigned loaderMachine = 0;
            if (!elfKind(loader, loaderClass, loaderMachine) || loaderClass != head[EI_CLASS]
                || loaderMachine != machine)
                loader.clear();
        }
        if (!noexec && isRunnable(loader))
            through << loader;
    }
    return through;
}

QStringList throughForFile(const QByteArray &file)
{
    const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    const QStringList through = throughFor(fd);
    ::close(fd);
    return through;
}

} // namespace

bool mayExecute(mode_t mode, bool accessAllows)
{
    // execve wants an execute bit on a regular file whatever access() answered.
    return accessAllows && (!S_ISREG(mode) || (mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0);
}

QStringList startThrough(const QString &programFile)
{
    const QByteArray file = QFile::encodeName(programFile);
    if (executableFile(file))
        return {};
    return throughForFile(file);
}

QStringList startThroughRefused(const QString &programFile)
{
    return throughForFile(QFile::encodeName(programFile));
}

template <>
ProcessStarter *&Service<ProcessStarter>::current()
{
    return serviceSlot<ProcessStarter, DetachedStarter>();
}

QStringList splitCommandLine(const QString &line)
{
    QStringList args;
    const qsizetype n = line.size();
    if (n == 0)
        return args;

    qsizetype i = 0;
    QString program;
    if (line[0] == u'"') {
        for (i = 1; i < n && line[i] != u'"'; ++i)
            program += line[i];
        if (i < n)
            ++i;
    } else {
        for (; i < n && !isBlank(line[i]); ++i)
            program += line[i];
    }
    args << program;

    for (;;) {
        while (i < n && isBlank(line[i]))
            ++i;
        if (i >= n)
            break;
        QString arg;
        int quotes = 0; // 0 outside a group, 1 inside; 2 and 3 only while counting a run
        while (i < n && !(quotes == 0 && isBlank(line[i]))) {
            if (line[i] == u'\\') {
                qsizetype run = 0;
                while (i < n && line[i] == u'\\') {
                    ++run;
                    ++i;
                }
                if (i >= n || line[i] != u'"') {
                    arg += QString(run, u'\\');
                    continue;
                }
                arg += QString(run / 2, u'\\');
                if (run % 2 == 0) {
                    ++quotes;
                } else {
                    arg += u'"';
                }
            } else if (line[i] == u'"') {
                ++quotes;
            } else {
                arg += line[i++];
                continue;
            }
            // At a quote: count the run of quotes that follows it.
            ++i;
            while (i < n && line[i] == u'"') {
                ++i;
                if (++quotes == 3) {
                    arg += u'"';
                    quotes = 0;
                }
            }
            if (quotes == 2)
                quotes = 0;
        }
        args << arg;
    }
    return args;
}

QString findProgram(const QString &name, const QString &currentFolder, const QString &ownFolder,
                    const QString &pathVariable)
{
    const QString fsName = toFsPath(name);
    if (fsName.isEmpty())
        return QString();
    if (fsName.contains(u'/'))
        return firstFile(QDir(currentFolder), fsName, false, true);
    if (!ownFolder.isEmpty()) {
        const QString own = firstFile(QDir(ownFolder), fsName, false, true);
        if (!own.isEmpty())
            return own;
    }
    for (const QString &folder : pathVariable.split(u':', Qt::SkipEmptyParts)) {
        const QString found = firstFile(QDir(folder), fsName, true, false);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

QStringList resolveFileArguments(const QStringList &arguments, const QString &folder)
{
    QStringList out = arguments;
    for (QString &arg : out) {
        if (arg.isEmpty())
            continue;
        const ResolvedPath r = resolveDiskPath(arg, folder);
        if (r.exists())
            arg = r.path;
    }
    return out;
}

bool startProcess(const QString &commandLine, const QString &workingFolder)
{
    return Service<ProcessStarter>::current()->start(commandLine, workingFolder);
}

} // namespace platform
