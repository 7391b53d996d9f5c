#pragma once
// "Discora --check [FOLDER]": every problem of a disk at once, for its author. It
// reads the folder's Discora.ini, every album and Tarvik.ini with the readers the
// programs use, resolves names as they do, and reports one line per problem in the
// form editors and CI jump to. Nothing is shown and nothing is played.
#include <QList>
#include <QString>
#include <QStringList>

class QTextStream;

namespace discora {

struct Finding
{
    enum Severity { Error, Warning };
    QString file; // as reported: the folder as given joined with the file's name
    int line = 0; // from 1; 0 when the problem concerns the whole file
    Severity severity = Error;
    QString message;

    // "FILE:LINE: error: message" ("FILE: error: message" without a line).
    QString text() const;
    bool operator==(const Finding &) const = default;
};

struct DiskReport
{
    QList<Finding> findings; // by file, then by line
    QStringList filesRead;   // "Discora.ini", "Tarvik.ini"
    int albums = 0;
    int errors() const;
    int warnings() const;
    // "N errors, M warnings (Discora.ini with 2 albums, Tarvik.ini)"
    QString summary() const;
};

// Checks the disk in folder. The current folder is the disk's while it runs, as it
// is for the programs, and is restored afterwards.
DiskReport checkDisk(const QString &folder);

// The closest of candidates to name (letter case ignored) when it is close enough
// to be a likely typing slip; empty otherwise.
QString nearestName(const QString &name, const QStringList &candidates);

// The command: arguments after "--check" (at most a folder; default programFolder),
// report and summary on out. Returns the exit status: 0 without errors, 1 with, 2 for
// a bad command line.
int runDiskCheck(const QStringList &arguments, const QString &programFolder, QTextStream &out);

} // namespace discora
