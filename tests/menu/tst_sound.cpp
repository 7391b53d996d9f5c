/*
 * Checks which background sound files play, how a sound loops, and how the switch, window
 * activation and destruction start or stop it. The sound files are written once into a temporary
 * folder that becomes the current directory, so the tests name them by relative path. Around each
 * test a new counting device is put in place through an override and a new player is built. The
 * counted opens and closes show restarts that the playing state alone would hide. Tests drive the
 * player directly or through a BackgroundSound that has a plain QObject as its window.
 */
#include "menu/Sound.h"

#include "platform/MessageBox.h"
#include "platform/SoundDevice.h"
#include "tests/platform/SoundFixtures.h"
#include "tests/support/CountingSoundDevice.h"
#include "tests/support/FifoTrap.h"
#include "tests/support/MessageRecorder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestSound : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void fileTypes_data();
    void fileTypes();
    void startWhilePlayingChangesNothing();
    void stopWhenSilentDoesNothing();

    void loopsUntilSwitchedOff();
    void endOfPlayRestartsOnlyAfterFullPlay_data();
    void endOfPlayRestartsOnlyAfterFullPlay();
    void activationStartsOnlyWhenWanted_data();
    void activationStartsOnlyWhenWanted();
    void switchingOffAndOnAtOnceKeepsPlaying();
    void unsupportedTypeIsToldAtEachActivation();
    void pipeIsToldAndNeverOpened();
    void silentWithoutAudioOutput();
    void destructionCloses();

private:
    QTemporaryDir m_dir;
    QString m_previousCurrent;
    // The override is built from a reference to the device, so the device is declared first:
    // members are destroyed in reverse order, which keeps it alive longest.
    std::unique_ptr<fixtures::CountingSoundDevice> m_device;
    std::unique_ptr<platform::SoundDeviceOverride> m_override;
    std::unique_ptr<discora::SoundPlayer> m_player;
};

void TestSound::initTestCase()
{
    // When a check here fails, Qt Test runs none of the test functions, so they never start with
    // half the files.
    QVERIFY(m_dir.isValid());
    m_previousCurrent = QDir::currentPath();
    QDir root(m_dir.path());
    QVERIFY(root.mkpath("sounds"));
    // A quarter of a second (5512 samples), so several rounds fit into one test. The 30-second
    // files outlast the waits of the tests that use them, so a restart seen there is not a natural
    // end of play.
    QVERIFY(fixtures::writeFile(root.filePath("short.wav"), fixtures::waveBytes(250)));
    QVERIFY(fixtures::writeFile(root.filePath("long.wav"), fixtures::waveBytes(30000)));
    QVERIFY(fixtures::writeFile(root.filePath("MUSIC.WAV"), fixtures::waveBytes(30000)));
    QVERIFY(fixtures::writeFile(root.filePath("sounds/song.mid"), fixtures::midiBytes(30000)));
    QVERIFY(fixtures::writeFile(root.filePath("song.rmi"), fixtures::riffMidiBytes(fixtures::midiBytes(30000))));
    QVERIFY(fixtures::writeFile(root.filePath("song.mp3"), "ID3"));
    QVERIFY(QDir::setCurrent(root.path()));
}

void TestSound::init()
{
    m_device = std::make_unique<fixtures::CountingSoundDevice>();
    m_override = std::make_unique<platform::SoundDeviceOverride>(*m_device);
    m_player = std::make_unique<discora::SoundPlayer>();
}

void TestSound::cleanup()
{
    // Runs after a failed check too, when a sound may still be playing. Stopping and handling the
    // pending events come first, while player, override and device all still exist.
    m_player->StopBackgroundSound();
    QCoreApplication::processEvents(); // the output is given back
    m_player.reset();
    m_override.reset();
    m_device.reset();
    // Undoes the driver change of silentWithoutAudioOutput, even if that test returned at a failed
    // check before its own reset.
    qputenv("SDL_AUDIODRIVER", "dummy");
}

void TestSound::cleanupTestCase()
{
    // The temporary folder is removed when m_dir is destroyed, after this, so the process must
    // have left it by then.
    QDir::setCurrent(m_previousCurrent);
}

void TestSound::fileTypes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("plays");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::newRow("wave") << "long.wav" << true << "";
    QTest::newRow("upper-case wave") << "MUSIC.WAV" << true << "";
    QTest::newRow("midi in a folder, backslash") << R"(sounds\song.mid)" << true << "";
    QTest::newRow("riff midi") << "song.rmi" << true << "";
    QTest::newRow("missing file: silent") << "missing.wav" << false << "";
    QTest::newRow("mp3") << "song.mp3" << false << "Audio format not supported (.MP3).";
    // No file of this name is written, yet a message is expected, unlike for missing.wav: the type
    // is judged before the file is looked for.
    QTest::newRow("no extension") << "music" << false << "Audio format not supported ().";
    QTest::newRow("dot only in a folder") << R"(sounds.d\music)" << false << "Audio format not supported ().";
    QTest::newRow("extension after a colon") << "a.wav:b" << false << "Audio format not supported ().";
}

void TestSound::fileTypes()
{
    QFETCH(QString, file);
    QFETCH(bool, plays);
    QFETCH(QString, message);
    platform::MessageRecorder boxes;
    QObject window;
    QCOMPARE(m_player->StartBackgroundSound(file, &window, {}), plays);
    QCOMPARE(m_player->playing(), plays);
    if (message.isEmpty()) {
        QVERIFY(boxes.shown.isEmpty());
    } else {
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].text, message);
        QCOMPARE(boxes.shown[0].caption, QString("Error"));
        QCOMPARE(boxes.shown[0].icon, platform::MsgIcon::Error);
        // An unsupported type is refused before the device is touched.
        QCOMPARE(m_device->opens, 0);
    }
    // The player reports an absolute path with forward slashes: sounds\song.mid becomes the
    // current directory followed by /sounds/song.mid.
    if (plays)
        QCOMPARE(m_player->fileName(), QDir::current().absoluteFilePath(QString(file).replace(u'\\', u'/')));
}

void TestSound::startWhilePlayingChangesNothing()
{
    QObject window;
    QVERIFY(m_player->StartBackgroundSound("long.wav", &window, {}));
    // A second start returns false and leaves the first sound and its file name in place, with no
    // close and reopen in between.
    QVERIFY(!m_player->StartBackgroundSound("MUSIC.WAV", &window, {}));
    QCOMPARE(m_device->opens, 1);
    QCOMPARE(m_device->closes, 0);
    QVERIFY(m_player->playing());
    QVERIFY(m_player->fileName().endsWith("/long.wav"));
}

void TestSound::stopWhenSilentDoesNothing()
{
    m_player->StopBackgroundSound();
    QCOMPARE(m_device->closes, 0);
    QVERIFY(!m_player->playing());
}

void TestSound::loopsUntilSwitchedOff()
{
    QObject window;
    discora::BackgroundSound sound(*m_player, &window);
    sound.setSoundFile("short.wav");
    QVERIFY(sound.soundOn());
    sound.activate(true);
    QVERIFY(m_player->playing());
    // Each round plays out, closes, and opens the file again from its start.
    QTRY_VERIFY_WITH_TIMEOUT(m_device->opens >= 3, 15000);
    QVERIFY(m_player->playing());

    sound.switchOff();
    QVERIFY(!sound.soundOn());
    QVERIFY(!m_player->playing());
    // The count is taken after the switch-off. The 600 ms wait is more than twice the length of
    // short.wav, so a loop still running would have opened the file again.
    const int opens = m_device->opens;
    QTest::qWait(600);
    QCOMPARE(m_device->opens, opens);
    sound.activate(true); // switched off: activation leaves it silent
    QVERIFY(!m_player->playing());

    sound.switchOn();
    QVERIFY(sound.soundOn());
    QVERIFY(m_player->playing());
    // One open comes from switchOn itself; only the second proves that looping has resumed.
    QTRY_VERIFY_WITH_TIMEOUT(m_device->opens >= opens + 2, 15000);
}

void TestSound::endOfPlayRestartsOnlyAfterFullPlay_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("playing");
    QTest::newRow("played to its end") << int(platform::SoundNotifySuccessful) << true;
    QTest::newRow("closed") << int(platform::SoundNotifyAborted) << false;
    QTest::newRow("failed") << int(platform::SoundNotifyFailure) << false;
}

void TestSound::endOfPlayRestartsOnlyAfterFullPlay()
{
    QFETCH(int, code);
    QFETCH(bool, playing);
    QObject window;
    discora::BackgroundSound sound(*m_player, &window);
    sound.setSoundFile("long.wav");
    sound.activate(true);
    // The end-of-play code is handed in directly, so no test has to wait for 30 seconds of sound
    // or provoke a real failure.
    sound.playEnded(code);
    // The sound is closed once whatever the code. After a full play a second open follows, giving
    // 2 opens and 1 close; otherwise it stays at 1 and 1.
    QCOMPARE(m_device->closes, 1);
    QCOMPARE(m_device->opens, playing ? 2 : 1);
    QCOMPARE(m_player->playing(), playing);
    // The switch records what the user wants, not what is playing, so even a failure leaves it on.
    QVERIFY(sound.soundOn());
}

void TestSound::activationStartsOnlyWhenWanted_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("playing");
    QTest::newRow("visible") << "long.wav" << true << true;
    QTest::newRow("hidden window") << "long.wav" << false << false;
    QTest::newRow("no sound configured") << "" << true << false;
}

void TestSound::activationStartsOnlyWhenWanted()
{
    QFETCH(QString, file);
    QFETCH(bool, visible);
    QFETCH(bool, playing);
    QObject window;
    discora::BackgroundSound sound(*m_player, &window);
    sound.setSoundFile(file);
    // Setting a file name is enough to turn the switch on; an empty name leaves it off.
    QCOMPARE(sound.soundOn(), !file.isEmpty());
    sound.activate(visible);
    QCOMPARE(m_player->playing(), playing);
    sound.activate(visible); // again: a playing sound goes on undisturbed
    QCOMPARE(m_device->opens, playing ? 1 : 0);
    sound.switchOn(); // without a file the switch stays off
    QCOMPARE(sound.soundOn(), !file.isEmpty());
}

void TestSound::switchingOffAndOnAtOnceKeepsPlaying()
{
    QObject window;
    discora::BackgroundSound sound(*m_player, &window);
    sound.setSoundFile("long.wav");
    sound.activate(true);
    sound.switchOff();
    sound.switchOn();
    // The close's notification arrives after the new start; it must not end it.
    QTest::qWait(200);
    // Opens are 1 from activate and 2 from switchOn, with the one close from switchOff between
    // them. A late notification taken for the new sound's end would stop it or raise these counts.
    QVERIFY(m_player->playing());
    QCOMPARE(m_device->opens, 2);
    QCOMPARE(m_device->closes, 1);
}

void TestSound::unsupportedTypeIsToldAtEachActivation()
{
    platform::MessageRecorder boxes;
    QObject window;
    discora::BackgroundSound sound(*m_player, &window);
    sound.setSoundFile("song.mp3");
    sound.activate(true);
    sound.activate(true);
    QCOMPARE(boxes.shown.size(), 2);
    QCOMPARE(boxes.shown[1].text, QString("Audio format not supported (.MP3)."));
    // The switch stays on after the refusal, which is why the second activation tries again and
    // shows a second box.
    QVERIFY(sound.soundOn());
    QVERIFY(!m_player->playing());
}

// A disk's background sound that is a named pipe would stop the menu in the device's open.
void TestSound::pipeIsToldAndNeverOpened()
{
    fixtures::FifoTrap trap(QDir::current().filePath("pipe.mid"));
    QVERIFY(trap.made());
    platform::MessageRecorder boxes;
    QObject window;
    discora::BackgroundSound sound(*m_player, &window);
    sound.setSoundFile("pipe.mid");
    sound.activate(true);
    sound.activate(true);   // told once: the box would bring the next activation itself
    // The type .mid is supported, so the refusal must come from the kind of file, and before the
    // device opens it.
    QVERIFY(!trap.caught());
    QVERIFY(!m_player->playing());
    QCOMPARE(m_device->opens, 0);
    QCOMPARE(boxes.shown.size(), 1);
    // The message names the absolute path, although the sound was set by its relative name.
    QCOMPARE(boxes.shown[0].text, QString("Error opening  %1\rIt is a pipe, a device or a socket, not a file.")
                                      .arg(QDir::current().filePath("pipe.mid")));
    QCOMPARE(boxes.shown[0].caption, QString("Error"));
    QFile::remove("pipe.mid");
}

void TestSound::silentWithoutAudioOutput()
{
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    platform::MessageRecorder boxes;
    QObject window;
    discora::BackgroundSound sound(*m_player, &window);
    sound.setSoundFile("long.wav");
    sound.activate(true);
    QVERIFY(!m_player->playing());
    // Switching on by hand is as silent as activation when there is no output: no box appears and
    // the switch stays on.
    sound.switchOff();
    sound.switchOn();
    QVERIFY(!m_player->playing());
    QVERIFY(sound.soundOn());
    QVERIFY(boxes.shown.isEmpty());
    // An output that turns up later is used at the next activation.
    qputenv("SDL_AUDIODRIVER", "dummy");
    sound.activate(true);
    QVERIFY(m_player->playing());
}

void TestSound::destructionCloses()
{
    QObject window;
    {
        discora::BackgroundSound sound(*m_player, &window);
        sound.setSoundFile("long.wav");
        sound.activate(true);
        QVERIFY(m_player->playing());
    }
    // Player and window outlive the inner block, so the close can only come from the destruction
    // of the BackgroundSound.
    QVERIFY(!m_player->playing());
    QCOMPARE(m_device->closes, 1);
    QTest::qWait(100); // the close's notification finds nobody to restart
    QVERIFY(!m_player->playing());
}

// No GUI application is needed, because the windows here are plain QObjects; the core application
// still delivers the events the tests wait for.
QTEST_GUILESS_MAIN(TestSound)
#include "tst_sound.moc"
