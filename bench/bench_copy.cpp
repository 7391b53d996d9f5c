// The installer's copier against "cp -r" on the same tree, same file system, same
// run: a few thousand files, about 1 GB. Prints both medians and their ratio.
//
//   bench_copy <work folder> [rounds]
//
// The work folder must not exist; it is made, filled and removed again.

#include "platform/FileCopy.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

// Mostly small files in nested folders, a few large ones: what a menu disk holds.
bool makeTree(const QString &root, qint64 &files, qint64 &bytes)
{
    std::mt19937_64 rng(20021215);
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (char &c : block)
        c = char(rng());
    files = 0;
    bytes = 0;
    auto write = [&](const QString &path, qint64 size) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        for (qint64 left = size; left > 0;) {
            const qint64 n = std::min<qint64>(left, block.size());
            // Vary the data a little so no file equals another.
            block[0] = char(rng());
            if (f.write(block.constData(), n) != n)
                return false;
            left -= n;
        }
        ++files;
        bytes += size;
        return true;
    };
    for (int d = 0; d < 30; ++d) {
        const QString dir = root + QStringLiteral("/folder%1/sub%2").arg(d).arg(d % 4);
        if (!QDir().mkpath(dir))
            return false;
        for (int i = 0; i < 100; ++i) {
            const qint64 size = qint64(rng() % (96 * 1024)) + (i % 10 == 0 ? 0 : 512);
            if (!write(dir + QStringLiteral("/file%1.dat").arg(i), size))
                return false;
        }
    }
    for (int i = 0; i < 12; ++i)
        if (!write(root + QStringLiteral("/large%1.bin").arg(i), qint64(70) << 20))
            return false;
    return true;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_copy <work folder> [rounds]\n");
        return 2;
    }
    const QString work = QString::fromLocal8Bit(argv[1]);
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    if (QFileInfo::exists(work)) {
        std::fprintf(stderr, "%s exists already\n", argv[1]);
        return 2;
    }
    const QString source = work + QStringLiteral("/source");
    qint64 files = 0;
    qint64 bytes = 0;
    if (!makeTree(source, files, bytes)) {
        std::fprintf(stderr, "cannot make the tree\n");
        QDir(work).removeRecursively();
        return 1;
    }
    std::printf("tree: %lld files, %.1f MB\n", files, bytes / 1e6);

    // Each run starts with nothing left to write back from the one before.
    auto settle = [] { ::sync(); };
    // Every run writes a fresh folder and nothing is deleted until the end: freeing
    // a gigabyte just before the other's run made whichever ran second slower.
    int serial = 0;
    auto runCp = [&]() {
        const QString dest = work + QStringLiteral("/by-cp-%1").arg(++serial);
        QDir().mkpath(dest);
        settle();
        QElapsedTimer t;
        t.start();
        const int rc = QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), source, dest + u'/'});
        return rc == 0 ? t.nsecsElapsed() / 1e9 : -1.0;
    };
    auto runOurs = [&]() {
        const QString dest = work + QStringLiteral("/by-copier-%1").arg(++serial);
        QDir().mkpath(dest);
        settle();
        QElapsedTimer t;
        t.start();
        const int rc = platform::copyFiles({source, dest, QStringLiteral("Installing"), nullptr});
        return rc == 0 ? t.nsecsElapsed() / 1e9 : -1.0;
    };

    // One warm-up each, so both read the tree from the page cache.
    runCp();
    runOurs();
    std::vector<double> cp, ours;
    bool ok = true;
    for (int r = 0; r < rounds && ok; ++r) {
        // Alternate who goes first so neither always inherits the other's writeback.
        const double a = r % 2 ? runOurs() : runCp();
        const double b = r % 2 ? runCp() : runOurs();
        const double c = r % 2 ? b : a;
        const double o = r % 2 ? a : b;
        ok = c > 0 && o > 0;
        cp.push_back(c);
        ours.push_back(o);
        std::printf("round %d: cp -r %.3f s, copier %.3f s\n", r + 1, c, o);
    }
    QDir(work).removeRecursively();
    if (!ok) {
        std::fprintf(stderr, "a copy failed\n");
        return 1;
    }
    const double mc = median(cp);
    const double mo = median(ours);
    std::printf("median: cp -r %.3f s, copier %.3f s\n", mc, mo);
    std::printf("ratio copier / cp -r: %.3f\n", mo / mc);
    return 0;
}
