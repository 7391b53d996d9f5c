// What the menu's start-up spends on finding a disk's files: 128 bullet pictures looked
// up twice each (existence, then loading), named as on disk against named in another
// letter case with "\" (the first round lists the folders, later rounds use the kept
// listings), beside a bare stat of each file. Prints the medians of many rounds.
//   bench_pathresolver [ROUNDS]
#include "platform/PathResolver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace {

qint64 median(QList<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 201;
    QTemporaryDir disk;
    QDir(disk.path()).mkpath(QStringLiteral("images/bullets"));
    QStringList exact, other;
    for (int k = 1; k <= 128; ++k) {
        const QString name = QStringLiteral("images/bullets/b%1.bmp").arg(k);
        QFile(disk.filePath(name)).open(QIODevice::WriteOnly);
        exact << name;
        other << QStringLiteral("Images\\BULLETS\\B%1.BMP").arg(k);
    }

    auto time = [&](auto &&body) {
        QElapsedTimer t;
        t.start();
        for (int pass = 0; pass < 2; ++pass)
            body();
        return t.nsecsElapsed();
    };
    QList<qint64> stats, asOnDisk, otherCase, otherCaseCold;
    for (int r = 0; r < rounds; ++r) {
        stats << time([&] {
            struct stat st;
            for (const QString &p : exact)
                ::stat(QFile::encodeName(disk.filePath(p)).constData(), &st);
        });
        asOnDisk << time([&] {
            for (const QString &p : exact)
                platform::resolveDiskPath(p, disk.path());
        });
        platform::forgetDiskListings();
        otherCaseCold << time([&] {
            for (const QString &p : other)
                platform::resolveDiskPath(p, disk.path());
        });
        otherCase << time([&] {
            for (const QString &p : other)
                platform::resolveDiskPath(p, disk.path());
        });
    }
    const double base = double(median(stats));
    std::printf("256 look-ups, median of %d rounds:\n", rounds);
    std::printf("  bare stat of each file:                  %8.1f us\n", base / 1000);
    std::printf("  resolved, names as on disk:              %8.1f us  (%.2f x stat)\n", median(asOnDisk) / 1000.0,
                median(asOnDisk) / base);
    std::printf("  resolved, other case, folders listed:    %8.1f us  (%.2f x stat)\n",
                median(otherCaseCold) / 1000.0, median(otherCaseCold) / base);
    std::printf("  resolved, other case, listings kept:     %8.1f us  (%.2f x stat)\n", median(otherCase) / 1000.0,
                median(otherCase) / base);
    return 0;
}
