// A real SIGTERM to this process, in the middle of a copy made from inside the event
// loop: the copy stops without a partial file, and every event loop, also one opened
// after the signal, ends with 128 + the signal's number.
#include "platform/QuitSignals.h"
#include "tests/support/CopyProgressRecorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

void write(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestQuitSignals : public QObject
{
    Q_OBJECT
private slots:
    // First: it needs a process whose quit signals are still unanswered.
    void stuckCopyLeavesNoPartialFile_data();
    void stuckCopyLeavesNoPartialFile();
    void signalMidCopyQuitsInOrder();
};

void TestQuitSignals::stuckCopyLeavesNoPartialFile_data()
{
    QTest::addColumn<bool>("replacing"); // a file of that name is there already
    QTest::newRow("written beside the file it replaces") << true;
    QTest::newRow("written under its own name") << false;
}

void TestQuitSignals::stuckCopyLeavesNoPartialFile()
{
    // A read that hangs past the grace period (a scratched disc): the safety net ends
    // the process, and the file in hand goes first, hidden or not.
    QFETCH(bool, replacing);
    QTemporaryDir tmp;
    const QString src = tmp.filePath("src"), dst = tmp.filePath("dst");
    QVERIFY(QDir().mkpath(src) && QDir().mkpath(dst));
    write(src + "/b.bin", QByteArray(3 << 20, 'x'));
    if (replacing) {
        QVERIFY(QDir().mkpath(dst + "/src"));
        write(dst + "/src/b.bin", "the copy from before");
    }
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        installQuitSignals();
        CopyProgressRecorder recorder;
        recorder.onUpdate = [](const QString &) {
            std::raise(SIGTERM);
            for (;;)
                ::pause(); // stuck: the orderly quit never gets its turn
        };
        copyFiles({src, dst, QStringLiteral("Copying"), nullptr});
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    const QStringList left = QDir(dst + "/src").entryList(QDir::Files | QDir::Hidden | QDir::System);
    QCOMPARE(left, replacing ? QStringList{"b.bin"} : QStringList{});
    if (replacing)
        QCOMPARE(read(dst + "/src/b.bin"), QByteArray("the copy from before"));
}

void TestQuitSignals::signalMidCopyQuitsInOrder()
{
    QTemporaryDir tmp;
    const QString src = tmp.filePath("src"), dst = tmp.filePath("dst");
    QVERIFY(QDir().mkpath(src) && QDir().mkpath(dst + "/src"));
    write(src + "/a.txt", "first file");
    const QByteArray big(3 << 20, 'x');
    write(src + "/b.bin", big);
    write(src + "/c.txt", "never reached");
    write(dst + "/src/b.bin", "the copy from before");

    installQuitSignals();
    QVERIFY(!quitRequested());
    CopyProgressRecorder recorder;
    recorder.onUpdate = [](const QString &file) {
        if (file == QLatin1String("b.bin") && !quitRequested())
            std::raise(SIGTERM);
    };
    int copyResult = -1;
    bool nestedLoopEnded = false;
    QTimer::singleShot(0, [&] {
        copyResult = copyFiles({src, dst, QStringLiteral("Copying"), nullptr});
        // A loop opened after the signal (a message, a dialog) does not hold the quit up.
        QEventLoop nested;
        QTimer::singleShot(3000, &nested, [&] { nested.exit(-1); });
        nestedLoopEnded = nested.exec() != -1;
    });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(-1); });
    const int code = QCoreApplication::exec();
    ::alarm(0); // the quit is over: no forced end of this test process

    QVERIFY(quitRequested());
    QCOMPARE(code, 128 + SIGTERM);
    QCOMPARE(quitExitCode(), 128 + SIGTERM);
    QVERIFY(nestedLoopEnded);
    QCOMPARE(copyResult, ECANCELED);
    QCOMPARE(read(dst + "/src/a.txt"), QByteArray("first file"));
    QCOMPARE(read(dst + "/src/b.bin"), QByteArray("the copy from before"));
    QVERIFY(!QFile::exists(dst + "/src/c.txt"));
    QCOMPARE(QDir(dst + "/src").entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

QTEST_GUILESS_MAIN(TestQuitSignals)
#include "tst_quitsignals.moc"
