// The real viewer program: every argument reaches its own command line, none is
// taken as one of Qt's options, and it ends in order when it is told to.
#include "viewer/CommandLine.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTest>

#include <signal.h>

using namespace glimpo;

// Checks the viewer at two levels: programArguments is called directly with a made-up argv, and
// the built Glimpo program is started as a child process with arguments that Qt would otherwise
// take for itself. Each data row pairs an argument list with the messages expected on standard
// error. The process test waits for those messages, checks that the viewer is still up, then ends
// it with SIGTERM.
class TestViewerStart : public QObject
{
    Q_OBJECT
private slots:
    void argumentsAfterTheProgramName();
    void qtOptionsAreFileNames_data();
    void qtOptionsAreFileNames();
};

void TestViewerStart::argumentsAfterTheProgramName()
{
    const char *argv[] = {"/disk/Glimpo", "-style", "a b.jpg", "", "-reverse"};
    // The empty argument keeps its place, so five entries give four; a count of 1 leaves an empty
    // list.
    QCOMPARE(programArguments(5, argv), (QStringList{"-style", "a b.jpg", "", "-reverse"}));
    QCOMPARE(programArguments(1, argv), QStringList());
}

void TestViewerStart::qtOptionsAreFileNames_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("reported");
    QTest::newRow("a file named -reverse") << QStringList{"-reverse"}
                                           << QStringList{"Image type not supported (-reverse)"};
    QTest::newRow("-style before a picture")
        << QStringList{"-style", "a.jpg"}
        << QStringList{"Image type not supported (-style)", "Error loading a.jpg"};
    QTest::newRow("-platform and its value")
        << QStringList{"-platform", "xcb", "-center"}
        << QStringList{"Image type not supported (-platform)", "Image type not supported (xcb)"};
}

void TestViewerStart::qtOptionsAreFileNames()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, reported);
    QProcess glimpo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The platform is set through the environment, because a -platform argument would be part of
    // what is tested.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    glimpo.setProcessEnvironment(env);
    glimpo.setWorkingDirectory(QDir::tempPath());
    glimpo.start(QStringLiteral(SUITE_BIN_DIR "/Glimpo"), args);
    QVERIFY(glimpo.waitForStarted());

    // Each file was tried, and the viewer then stays up with its window.
    QString err;
    const QDeadlineTimer deadline(30000);
    auto allReported = [&] {
        for (const QString &r : reported)
            if (!err.contains(r))
                return false;
        return true;
    };
    // Output arrives in pieces, so it is gathered in err and searched whole: a message split over
    // two reads is still found. An early exit of the viewer ends the wait before the 30 s are up.
    while (!allReported() && !deadline.hasExpired() && glimpo.state() == QProcess::Running) {
        glimpo.waitForReadyRead(200);
        err += QString::fromUtf8(glimpo.readAllStandardError());
    }
    QVERIFY2(allReported(), qPrintable(err));
    QVERIFY2(!err.contains(QStringLiteral("Usage:")), qPrintable(err));
    // This must hold before the kill: processId() is 0 for a process that has ended, and kill(0)
    // would signal the test's own process group.
    QCOMPARE(glimpo.state(), QProcess::Running);

    ::kill(pid_t(glimpo.processId()), SIGTERM);
    QVERIFY2(glimpo.waitForFinished(2000), "Glimpo still runs 2 s after SIGTERM");
    // Death by an unhandled SIGTERM would count as CrashExit, so the viewer has to catch the
    // signal and return 0.
    QCOMPARE(glimpo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(glimpo.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestViewerStart)
#include "tst_viewerstart.moc"
