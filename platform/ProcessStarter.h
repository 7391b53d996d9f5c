#pragma once
#include "platform/Service.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace platform {

// Splits a command line the way a Windows program receives it. The program name
// ends at the first blank, or at the closing quote when it starts with one, and
// knows no escapes. Later arguments are grouped by double quotes; backslashes are
// literal except in a run that ends at a quote (2n of them give n and a quote that
// groups, 2n+1 give n and a literal quote); three quotes in a row give one literal
// quote.
QStringList splitCommandLine(const QString &commandLine);

// The program file a command names, found as the menu's own platform finds it: a
// name with a folder part relative to currentFolder; a bare name first in ownFolder,
// then in the folders of pathVariable. A name ending in ".exe" that is not there is
// tried without it. Letter case is ignored in currentFolder and ownFolder (the
// disk's), not on PATH. Empty when nothing is found.
QString findProgram(const QString &name, const QString &currentFolder, const QString &ownFolder,
                    const QString &pathVariable);

// Arguments that name an existing file or folder (relative ones against folder, the
// started program's working folder) once "\" and letter case are resolved become
// that entry's path; options, addresses and words are kept as they are.
QStringList resolveFileArguments(const QStringList &arguments, const QString &folder);

// Whether execve can run a file of this mode that access(X_OK) allowed (accessAllows):
// a regular file also needs an execute bit, which some file systems (FUSE ones without
// default_permissions) let access() overlook.
bool mayExecute(mode_t mode, bool accessAllows);

// What a program file is started through when it cannot be executed itself, as sticks
// and discs without executable bits leave programs: an ELF program through the
// machine's dynamic loader (the one it names, else the one running this process when
// the program is of its class and machine), a script through the interpreter of its
// "#!" line (with that line's argument). Empty when the file is executable, is
// neither, has nothing that runs it, or lies where nothing may run (noexec).
QStringList startThrough(const QString &programFile);

// The same for a file the system refused to execute although its bits allow it
// (execve answered EACCES): what runs it whatever its bits say.
QStringList startThroughRefused(const QString &programFile);

// The seam for starting programs. The default splits the command line, looks the
// program up (current folder, the running program's folder, PATH) and starts it
// detached in workingFolder; tests install a ProcessRecorder instead.
class ProcessStarter
{
public:
    virtual ~ProcessStarter() = default;
    // True only when the program really started (its exec succeeded). Never waits.
    virtual bool start(const QString &commandLine, const QString &workingFolder) = 0;
};

template <>
ProcessStarter *&Service<ProcessStarter>::current();

// Starts through the installed service.
bool startProcess(const QString &commandLine, const QString &workingFolder);

} // namespace platform
