#pragma once
#include <QString>

namespace platform {

// Disks are authored on Windows, where file names ignore letter case, and then
// copied to case-sensitive file systems. Every path that comes from a disk goes
// through this resolver before it reaches the file system: "\" becomes "/", an
// exact match wins, otherwise each component takes the entry of its folder that
// equals it ignoring case (ASCII and the Windows-1252 letters); of several such
// entries the first in byte order. Folder listings are kept for the run; one is
// checked against its folder again when it lacks a name or leads to no entry, so
// entries made or renamed later (a disk put in) are found.

enum class PathMatch {
    Exact,          // the path names an entry as written (separators aside)
    IgnoringCase,   // it names one only when letter case is ignored
    Missing         // nothing of that name, in any case
};

struct ResolvedPath
{
    // The path as the file system spells it, relative when it was relative. When
    // Missing: the components that were found in their on-disk spelling, the rest
    // as written, with "/" as the separator.
    QString path;
    PathMatch match = PathMatch::Missing;

    bool exists() const { return match != PathMatch::Missing; }
};

// Resolves path; a relative one against base (empty: the current folder).
ResolvedPath resolveDiskPath(const QString &path, const QString &base = QString());

// resolveDiskPath(path, base).path: the name to hand to the file system.
QString diskPath(const QString &path, const QString &base = QString());

// diskPath made absolute against base (empty: the current folder), "." and ".."
// resolved; empty for an empty path.
QString absoluteDiskPath(const QString &path, const QString &base = QString());

// The key two names share when they are equal ignoring case the way Windows
// compares them: ASCII and Windows-1252 letters fold to lower case, nothing else.
QString foldWindowsCase(const QString &name);

// Drops the kept listings (tests that rename entries between resolutions).
void forgetDiskListings();

} // namespace platform
