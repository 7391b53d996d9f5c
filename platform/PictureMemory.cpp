#include "platform/PictureMemory.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace platform {

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// A "Key:   123 kB" line of /proc/meminfo, in bytes; -1 when missing.
qint64 memInfoBytes(const char *key)
{
    std::FILE *f = std::fopen("/proc/meminfo", "re");
    if (!f)
        return -1;
    char line[256];
    qint64 result = -1;
    const size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, key, keyLength) == 0 && line[keyLength] == ':') {
            result = std::strtoll(line + keyLength + 1, nullptr, 10) * 1024;
            break;
        }
    }
    std::fclose(f);
    return result;
}

// The whole of a small system file, or nothing. Plain reads: the picture decoders
// call this from threads that may run before Qt has started, where no Qt object may be.
std::string readSmallFile(const std::string &path)
{
    std::string text;
    std::FILE *f = std::fopen(path.c_str(), "re");
    if (!f)
        return text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && text.size() < 65536)
        text.append(buffer, n);
    std::fclose(f);
    return text;
}

qint64 readNumber(const std::string &path)
{
    const std::string text = readSmallFile(path);
    const char *begin = text.c_str();
    char *end = nullptr;
    errno = 0;
    const long long v = std::strtoll(begin, &end, 10);
    if (end == begin || errno != 0)
        return -1;
    // Only blanks may follow: "max" or a damaged file is no number.
    for (; *end; ++end) {
        if (!std::isspace(static_cast<unsigned char>(*end)))
            return -1;
    }
    return v;
}

// What this process's control group still lets it take; -1 when it sets no limit.
qint64 cgroupHeadroom()
{
    const std::string groups = readSmallFile("/proc/self/cgroup");
    size_t start = 0;
    while (start < groups.size()) {
        size_t end = groups.find('\n', start);
        if (end == std::string::npos)
            end = groups.size();
        const std::string line = groups.substr(start, end - start);
        start = end + 1;
        if (line.compare(0, 3, "0::") != 0)
            continue;
        const std::string dir = "/sys/fs/cgroup" + line.substr(3);
        const qint64 max = readNumber(dir + "/memory.max"); // "max": no number
        const qint64 current = readNumber(dir + "/memory.current");
        if (max < 0 || current < 0)
            return -1;
        return std::max<qint64>(0, max - current);
    }
    return -1;
}

// What the system has available now, less a margin.
class SystemMemory : public PictureMemoryService
{
public:
    qint64 limit() const override
    {
        qint64 available = memInfoBytes("MemAvailable");
        const qint64 group = cgroupHeadroom();
        if (group >= 0 && (available < 0 || group < available))
            available = group;
        if (available < 0)
            return 2048 * kMiB; // no way to ask: a limit no photo reaches
        // The rest of the program and the system keep a quarter, at least 128 MiB.
        return std::max<qint64>(0, available - std::max<qint64>(available / 4, 128 * kMiB));
    }
};

} // namespace

bool fitsInMemory(qint64 width, qint64 height, qint64 bytesPerPixel)
{
    if (width <= 0 || height <= 0 || width > 65535 * 16 || height > 65535 * 16)
        return false;
    return width * height * bytesPerPixel <= pictureMemoryLimit();
}

// A picture buffer of its own mapping, asking for huge pages: a large picture is
// then faulted in a few hundred steps instead of tens of thousands, which is most
// of the cost of filling it on many machines. Small pictures use QImage's own.
QImage allocatePicture(int width, int height, QImage::Format format)
{
    constexpr qsizetype kHugeThreshold = 4 * 1024 * 1024;
    const qsizetype pixelBytes = format == QImage::Format_RGB32 ? 4 : 3;
    const qsizetype bytesPerLine = (qsizetype(width) * pixelBytes + 3) & ~qsizetype(3);
    const qsizetype bytes = bytesPerLine * height;
    if (bytes < kHugeThreshold)
        return QImage(width, height, format);
    // Whole huge pages only where the mapping starts on one and spans whole ones: it
    // is reserved a page larger, then trimmed to an aligned run of whole pages.
    constexpr size_t kHuge = 2 * 1024 * 1024;
    const size_t length = (size_t(bytes) + kHuge - 1) & ~(kHuge - 1);
    void *reserved = mmap(nullptr, length + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (reserved == MAP_FAILED)
        return QImage();
    const auto start = reinterpret_cast<uintptr_t>(reserved);
    const uintptr_t aligned = (start + kHuge - 1) & ~uintptr_t(kHuge - 1);
    if (aligned > start)
        munmap(reserved, aligned - start);
    if (const size_t tail = start + length + kHuge - (aligned + length))
        munmap(reinterpret_cast<void *>(aligned + length), tail);
    void *p = reinterpret_cast<void *>(aligned);
    madvise(p, length, MADV_HUGEPAGE);
    struct Mapping
    {
        void *address;
        size_t length;
    };
    auto *mapping = new Mapping{p, length};
    return QImage(
        static_cast<uchar *>(p), width, height, bytesPerLine, format,
        [](void *info) {
            auto *m = static_cast<Mapping *>(info);
            munmap(m->address, m->length);
            delete m;
        },
        mapping);
}

void prefaultWindowBuffer(QWidget &window)
{
    // Only where a sized buffer is there to be asked for: Wayland's, for one, is made at
    // the first paint, and asking for it earlier crashes in Qt.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && platform != QLatin1String("offscreen"))
        return;
    QBackingStore *store = window.backingStore();
    if (!store)
        return;
    // Qt sizes the buffer to the window just before the first paint; sizing it now makes
    // the same buffer, only earlier.
    if (store->size() != window.size())
        store->resize(window.size());
    QPaintDevice *device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return;
    const auto *image = static_cast<const QImage *>(device);
    if (image->isNull())
        return;
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<uintptr_t>(image->constBits());
    const uintptr_t start = first & ~(page - 1);
    const uintptr_t end = (first + uintptr_t(image->sizeInBytes()) + page - 1) & ~(page - 1);
    // Contents are left as they are; a failure only leaves the faults to the paint.
    madvise(reinterpret_cast<void *>(start), end - start, MADV_POPULATE_WRITE);
}

template <>
PictureMemoryService *&Service<PictureMemoryService>::current()
{
    return serviceSlot<PictureMemoryService, SystemMemory>();
}

qint64 pictureMemoryLimit()
{
    return Service<PictureMemoryService>::current()->limit();
}

} // namespace platform
