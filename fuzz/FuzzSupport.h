#pragma once
// Shared set-up of the fuzz targets: no window, no message box, no noise.
#include "platform/MessageBox.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

// Qt's warnings about broken input are expected by the thousand; fatal ones still end
// the run so that the fuzzer records them.
inline void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "qFatal: %s\n", qPrintable(text));
        std::abort();
    }
}

inline void quietQt()
{
    qInstallMessageHandler(quietMessages);
}

// A QGuiApplication on the offscreen platform, for targets that touch fonts or text
// layout. Made once per process and never destroyed.
inline void ensureGuiApp()
{
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Fails the run with a message: libFuzzer saves the input as a crash.
#define FUZZ_CHECK(cond)                                                                  \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)

} // namespace fuzz

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <unistd.h>

namespace fuzz {

// The loaders take file names: every input goes to one file of this process, removed
// when the process ends.
inline QString writeInputFile(const char *suffix, const uint8_t *data, size_t size)
{
    static const QString path = [suffix] {
        const QString p = QDir::tempPath() + QStringLiteral("/suite-fuzz-%1%2")
                              .arg(::getpid()).arg(QLatin1String(suffix));
        static QString removeAtExit;
        removeAtExit = p;
        std::atexit([] { QFile::remove(removeAtExit); });
        return p;
    }();
    std::FILE *f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f)
        std::abort();
    if (size && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
    return path;
}

} // namespace fuzz
