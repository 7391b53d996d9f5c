#include "platform/PathResolver.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace platform {

namespace {

bool statPath(const QString &path, struct stat &st)
{
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

struct Listing
{
    dev_t device = 0;
    ino_t inode = 0;
    struct timespec changed = {};
    QSet<QString> names;
    QHash<QString, QString> byFold; // folded name -> the first such name in byte order
};

bool sameVersion(const Listing &l, const struct stat &st)
{
    return l.device == st.st_dev && l.inode == st.st_ino && l.changed.tv_sec == st.st_mtim.tv_sec
        && l.changed.tv_nsec == st.st_mtim.tv_nsec;
}

QMutex g_mutex;
QHash<QString, Listing> g_listings;

// The listing of folder; a kept one as it is, or when recheck, only while the folder
// is unchanged. Null when folder is no readable folder.
const Listing *listingOf(const QString &folder, bool recheck)
{
    auto it = g_listings.find(folder);
    if (it != g_listings.end() && !recheck)
        return &*it;
    struct stat st;
    if (!statPath(folder, st) || !S_ISDIR(st.st_mode))
        return nullptr;
    if (it != g_listings.end() && sameVersion(*it, st))
        return &*it;

    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return nullptr;
    QList<QByteArray> raw;
    while (const dirent *e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name != "." && name != "..")
            raw.append(name);
    }
    ::closedir(dir);
    std::sort(raw.begin(), raw.end());

    Listing l;
    l.device = st.st_dev;
    l.inode = st.st_ino;
    l.changed = st.st_mtim;
    for (const QByteArray &b : std::as_const(raw)) {
        const QString name = QFile::decodeName(b);
        l.names.insert(name);
        const QString key = foldWindowsCase(name);
        if (!l.byFold.contains(key))
            l.byFold.insert(key, name);
    }
    return &*g_listings.insert(folder, std::move(l));
}

QString joinFolder(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString baseFolder(const QString &base)
{
    return base.isEmpty() ? QDir::currentPath() : QDir(QDir::fromNativeSeparators(base)).absolutePath();
}

} // namespace

QString foldWindowsCase(const QString &name)
{
    QString out = name;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if ((u >= u'A' && u <= u'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
            c = QChar(char16_t(u + 0x20));
        else if (u == 0x160 || u == 0x152 || u == 0x17D) // Š Œ Ž
            c = QChar(char16_t(u + 1));
        else if (u == 0x178) // Ÿ
            c = QChar(char16_t(0xFF));
    }
    return out;
}

namespace {

// One walk through the components. fresh: every kept listing is checked against its
// folder first; otherwise only one that lacks a name.
ResolvedPath walk(const QStringList &parts, const QString &root, bool absolute, bool fresh)
{
    ResolvedPath r;
    QStringList out;
    out.reserve(parts.size());
    QString folder = root;
    bool caseIgnored = false;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (part.isEmpty() || part == u'.' || part == QLatin1String("..")) {
            out << part;
            if (!part.isEmpty())
                folder = joinFolder(folder, part);
            continue;
        }
        QString found;
        // A kept listing that lacks the name is checked against the folder, in case
        // the entry came later (a disk put in meanwhile).
        for (const bool recheck : {fresh, true}) {
            const Listing *listing = listingOf(folder, recheck);
            if (!listing)
                break;
            found = listing->names.contains(part) ? part : listing->byFold.value(foldWindowsCase(part));
            if (!found.isEmpty() || recheck)
                break;
        }
        caseIgnored = caseIgnored || (!found.isEmpty() && found != part);
        if (found.isEmpty()) {
            out << parts.mid(i);
            r.path = out.join(u'/');
            return r;
        }
        out << found;
        folder = joinFolder(folder, found);
    }
    r.path = out.join(u'/');
    // A file followed by a separator, for instance, lists fine but is no entry.
    struct stat st;
    if (statPath(absolute ? r.path : joinFolder(root, r.path), st))
        r.match = caseIgnored ? PathMatch::IgnoringCase : PathMatch::Exact;
    return r;
}

} // namespace

ResolvedPath resolveDiskPath(const QString &path, const QString &base)
{
    QString fs = path;
    fs.replace(u'\\', u'/');
    if (fs.isEmpty())
        return {fs, PathMatch::Missing};

    const bool absolute = fs.startsWith(u'/');
    const QString root = absolute ? QStringLiteral("/") : baseFolder(base);
    struct stat st;
    // Most disks name their files exactly: one stat, no listing.
    if (statPath(absolute ? fs : joinFolder(root, fs), st))
        return {fs, PathMatch::Exact};

    const QStringList parts = fs.split(u'/');
    QMutexLocker lock(&g_mutex);
    const ResolvedPath r = walk(parts, root, absolute, false);
    // Kept listings may name entries renamed or removed since: walk once more with
    // every folder checked.
    return r.exists() ? r : walk(parts, root, absolute, true);
}

QString diskPath(const QString &path, const QString &base)
{
    return resolveDiskPath(path, base).path;
}

QString absoluteDiskPath(const QString &path, const QString &base)
{
    if (path.isEmpty())
        return QString();
    return QDir::cleanPath(QDir(baseFolder(base)).absoluteFilePath(diskPath(path, base)));
}

void forgetDiskListings()
{
    QMutexLocker lock(&g_mutex);
    g_listings.clear();
}

} // namespace platform
