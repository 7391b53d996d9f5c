#include "MenuFixture.h"

#include <QProcess>
#include <QTest>

#include <csignal>

// The real menu told to end by a signal while its background sound plays, as a
// session's end or the demo tells it: it ends in order (128 + the signal) and Qt has
// nothing to say on the way out, about a timer or an object touched after the
// application is gone or from a thread that is not Qt's. In the sanitizer build the
// same run checks the quit path for memory errors.
class TestQuitClean : public QObject
{
    Q_OBJECT
private slots:
    void endsInOrderOnSignals_data();
    void endsInOrderOnSignals();
};

void TestQuitClean::endsInOrderOnSignals_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestQuitClean::endsInOrderOnSignals()
{
    QFETCH(int, signal);
    // The menu reads the Discora.ini beside it: a copy of the program in the folder.
    MenuFolder folder("[general]\nBackground sound=music.wav\n[files]\nAdditional=\nItem1=\n");
    folder.writeWave("music.wav", 5000);
    const QString program = folder.path("Discora");
    QVERIFY(QFile::copy(QStringLiteral(SUITE_BIN_DIR "/Discora"), program));
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString state = folder.path("state");

    QProcess menu;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("DISCORA_STATE_FILE"), state);
    menu.setProcessEnvironment(env);
    menu.setWorkingDirectory(folder.path(QString()));
    menu.start(program, {});
    QVERIFY(menu.waitForStarted());
    auto stateText = [&] {
        QFile f(state);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    QTRY_VERIFY_WITH_TIMEOUT(stateText().contains(QStringLiteral("sound on playing")), 30000);

    ::kill(pid_t(menu.processId()), signal);
    QVERIFY(menu.waitForFinished(15000));
    const QString errors = QString::fromUtf8(menu.readAllStandardError());
    QCOMPARE(menu.exitStatus(), QProcess::NormalExit);
    QCOMPARE(menu.exitCode(), 128 + signal);
    for (const char *said : {"QObject::", "QTimer", "QThread", "QSocketNotifier"})
        QVERIFY2(!errors.contains(QLatin1String(said)), qPrintable(errors));
}

QTEST_MAIN(TestQuitClean)
#include "tst_quitclean.moc"
