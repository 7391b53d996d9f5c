#include "platform/ProcessStarter.h"
#include "platform/Paths.h"
#include "platform/PathResolver.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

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
        QProcess process;
        process.setProgram(program);
        process.setArguments(resolveFileArguments(args, folder));
        process.setWorkingDirectory(folder);
        // The menu's own terminal input is not the started program's business.
        process.setStandardInputFile(QProcess::nullDevice());
        return process.startDetached();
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

} // namespace

template <>
ProcessStarter *&Service<ProcessStarter>::current()
{
    static DetachedStarter defaultService;
    static ProcessStarter *inUse = &defaultService;
    return inUse;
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

bool ProcessRecorder::start(const QString &commandLine, const QString &workingFolder)
{
    started.append({commandLine, workingFolder});
    return answers.isEmpty() ? defaultResult : answers.takeFirst();
}

} // namespace platform
