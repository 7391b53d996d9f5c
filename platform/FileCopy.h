#pragma once
#include "platform/Service.h"

#include <QString>

#include <memory>

class QWidget;

namespace platform {

// What a running copy shows its user. The default is a modal progress dialog over the
// owner (nothing without widgets); tests swap in a CopyProgressRecorder.
class CopyProgress
{
public:
    virtual ~CopyProgress() = default;
    virtual void begin(const QString &title, qint64 totalFiles, qint64 totalBytes) = 0;
    // Called often; returns false when the user asked to stop.
    virtual bool update(const QString &currentFile, qint64 filesDone, qint64 bytesDone) = 0;
    virtual void end() = 0;
};

class CopyProgressService
{
public:
    virtual ~CopyProgressService() = default;
    virtual std::unique_ptr<CopyProgress> create(QWidget *owner) = 0;
};

// A copy source as a disk's file writes it. A wildcard ("*" or "?") in the last
// component makes it a pattern over the folder before it: "*.*" and "*" stand for
// every entry (with or without a dot, as on the disks' home system), other patterns
// pick the names they match in any letter case. Anything else names one file or
// folder. "\" and "/" both separate folders; wildcards before the last component are
// plain characters, and so is a drive's colon.
struct CopySource
{
    QString folder;  // a pattern's folder as written, with its separator ("" for the current one)
    QString pattern; // the last component when it has a wildcard, else empty
    QString path;    // the source as written

    bool isPattern() const { return !pattern.isEmpty(); }
    // Every entry of the folder.
    bool isWholeFolder() const { return pattern == QLatin1String("*.*") || pattern == QLatin1String("*"); }
    // Whether a name in the folder is one the pattern picks.
    bool matches(const QString &name) const;
};
CopySource parseCopySource(const QString &source);

struct CopyRequest
{
    // A file (lands under its own name), a folder (lands as a sub-folder with its
    // tree) or a folder followed by "*.*" (its entries land in the destination).
    // Other wildcards in the last component pick the matching names, ignoring case.
    // "\" and "/" both separate folders.
    QString source;
    // An existing folder; a trailing separator is optional.
    QString destination;
    QString progressTitle;
    QWidget *owner = nullptr;
};

// Copies one source into a folder. Existing files are replaced, missing folders are
// made, nothing else at the destination is touched; a file is written beside its
// final name and renamed over it, so a failure never leaves a half-written file
// where a good one was. On failure the user is told which file failed and why,
// the copy stops where it is (what was copied stays) and the errno is returned
// (ECANCELED when the user stopped it). 0 means everything was copied.
int copyFiles(const CopyRequest &request);

// The service that creates every copy's progress display.
template <>
CopyProgressService *&Service<CopyProgressService>::current();

} // namespace platform
