/*
 * Tests the sound device built on SDL, from checking the file formats to playing and giving the
 * output back. A play is followed by one notification through the event loop: successful at the
 * end, aborted when closed early, none when the receiver is gone. The tests share one device, so
 * cleanup closes it after each of them and lets the event loop release the output. SDL's driver is
 * chosen through environment variables, which lets the tests play to nothing, write samples to a
 * file or fail to open.
 */
#include "platform/SoundDevice.h"
#include "tests/platform/SoundFixtures.h"
#include "tests/support/FifoTrap.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <SDL.h>

#include <memory>

using platform::SoundType;

class TestSoundDevice : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void unwrapRiffMidi_data();
    void unwrapRiffMidi();
    void standardMidi_data();
    void standardMidi();

    void playsToEndThenNotifiesSuccess_data();
    void playsToEndThenNotifiesSuccess();
    void closeWhilePlayingNotifiesAborted();
    void closeAfterEndAddsNothing();
    void producesSamples_data();
    void producesSamples();
    void unusableFilesAreRefused_data();
    void unusableFilesAreRefused();
    void withoutAudioOutputNothingOpens();
    void goneReceiverIsNotCalled();
    void outputIsGivenBackAfterClose();

private:
    // Held by shared pointer: the callback keeps its own reference, so a notification delivered
    // after a test has returned still finds valid lists.
    struct Log
    {
        QList<int> codes;
        QList<QThread *> threads;
    };
    platform::SoundNotify recorder(std::shared_ptr<Log> log)
    {
        return [log](int code) {
            log->codes << code;
            log->threads << QThread::currentThread();
        };
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

void TestSoundDevice::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(fixtures::writeFile(path("short.wav"), fixtures::waveBytes(300)));
    QVERIFY(fixtures::writeFile(path("long.wav"), fixtures::waveBytes(20000)));
    QVERIFY(fixtures::writeFile(path("short.mid"), fixtures::midiBytes(300)));
    QVERIFY(fixtures::writeFile(path("short.rmi"), fixtures::riffMidiBytes(fixtures::midiBytes(300))));
    QVERIFY(fixtures::writeFile(path("garbage.wav"), QByteArray(4000, 'x')));
    QVERIFY(fixtures::writeFile(path("garbage.mid"), QByteArray(4000, 'x')));
    // The last three bytes are gone, so the track ends before the length its header gives.
    QVERIFY(fixtures::writeFile(path("cut.mid"), fixtures::midiBytes(300).chopped(3)));
    QVERIFY(fixtures::writeFile(path("cut.rmi"), fixtures::riffMidiBytes(fixtures::midiBytes(300)).left(40)));
}

// Order matters: the output is released only by the event loop after close(), and SDL reads the
// driver name when audio starts. The next test therefore begins with the dummy driver, which needs
// no hardware.
void TestSoundDevice::cleanup()
{
    platform::sdlSoundDevice().close();
    QCoreApplication::processEvents(); // the output is given back
    qputenv("SDL_AUDIODRIVER", "dummy");
    qunsetenv("SDL_DISKAUDIOFILE");
    qunsetenv("SDL_DISKAUDIODELAY");
}

void TestSoundDevice::unwrapRiffMidi_data()
{
    const QByteArray midi = fixtures::midiBytes(300);
    QByteArray oddMidi = midi + char(0x42); // odd size: the form is padded
    QByteArray noData = fixtures::riffMidiBytes(midi);
    // The new name is as long as the old, so the chunk sizes stay right and only the name differs.
    noData.replace(noData.indexOf("data"), 4, "dat_");
    QByteArray oversized = fixtures::riffMidiBytes(midi);
    // The size fields now promise ten bytes more than there are.
    oversized.chop(10);

    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("data after another chunk") << fixtures::riffMidiBytes(midi) << true << midi;
    QTest::newRow("odd-sized data") << fixtures::riffMidiBytes(oddMidi) << true << oddMidi;
    QTest::newRow("plain MIDI file") << midi << false << QByteArray();
    QTest::newRow("RIFF wave") << fixtures::waveBytes(10) << false << QByteArray();
    QTest::newRow("no data chunk") << noData << false << QByteArray();
    QTest::newRow("data cut short") << oversized << false << QByteArray();
    QTest::newRow("header only") << QByteArray("RIFF\4\0\0\0RMID") << false << QByteArray();
    QTest::newRow("empty") << QByteArray() << false << QByteArray();
}

void TestSoundDevice::unwrapRiffMidi()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, found);
    QFETCH(QByteArray, content);
    const auto data = platform::unwrapRiffMidi(bytes);
    QCOMPARE(data.has_value(), found);
    // The content is compared only where a value is expected, since an empty optional must not be
    // dereferenced.
    if (found)
        QCOMPARE(*data, content);
}

void TestSoundDevice::standardMidi_data()
{
    const QByteArray midi = fixtures::midiBytes(300);
    // Overwrites bytes in place without changing the length. The offsets used below are those of
    // the MIDI header chunk: size at 4, format at 8, track count at 10, division at 12; the first
    // track chunk starts at 14, with its size at 18.
    const auto patched = [&](qsizetype at, const QByteArray &with) {
        QByteArray b = midi;
        b.replace(at, with.size(), with);
        return b;
    };
    QByteArray twoTracks = patched(10, QByteArray::fromHex("0002"));
    QByteArray trackAfterOther = midi;
    // An unknown chunk of 8 + 2 bytes between header and track: it has to be skipped by its size
    // and not counted as the one track.
    trackAfterOther.insert(14, QByteArray("XFIH") + QByteArray::fromHex("00000002") + "ab");

    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("standard");
    QTest::newRow("one track") << midi << true;
    QTest::newRow("track after an unknown chunk") << trackAfterOther << true;
    QTest::newRow("garbage") << QByteArray(4000, 'x') << false;
    QTest::newRow("header only") << midi.left(14) << false;
    QTest::newRow("track cut short") << midi.left(midi.size() - 2) << false;
    QTest::newRow("second track missing") << twoTracks << false;
    QTest::newRow("no tracks") << patched(10, QByteArray::fromHex("0000")) << false;
    QTest::newRow("format 3") << patched(8, QByteArray::fromHex("0003")) << false;
    QTest::newRow("division 0") << patched(12, QByteArray::fromHex("0000")) << false;
    // The format, track count and division take six bytes, so a smaller header cannot hold them.
    QTest::newRow("header size 2") << patched(4, QByteArray::fromHex("00000002")) << false;
    QTest::newRow("huge header size") << patched(4, QByteArray::fromHex("FFFFFFF0")) << false;
    // Added in 32 bits to 22, where the track's content starts, this size would wrap round to 6
    // and seem to fit; the check must not overflow.
    QTest::newRow("huge track size") << patched(18, QByteArray::fromHex("FFFFFFF0")) << false;
    // A track chunk of size 0 is refused: it has no room even for an end-of-track event.
    QTest::newRow("empty track") << QByteArray(midi.left(18) + QByteArray(4, 0)) << false;
}

void TestSoundDevice::standardMidi()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, standard);
    QCOMPARE(platform::isStandardMidi(bytes), standard);
}

void TestSoundDevice::playsToEndThenNotifiesSuccess_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<SoundType>("type");
    QTest::newRow("wave") << "short.wav" << SoundType::Wave;
    QTest::newRow("midi") << "short.mid" << SoundType::Midi;
    QTest::newRow("riff midi") << "short.rmi" << SoundType::Midi;
}

void TestSoundDevice::playsToEndThenNotifiesSuccess()
{
    QFETCH(QString, file);
    QFETCH(SoundType, type);
    platform::SoundDevice &device = platform::sdlSoundDevice();
    QObject receiver;
    auto log = std::make_shared<Log>();
    QVERIFY(device.open(path(file), type));
    QVERIFY(device.play(&receiver, recorder(log)));
    // Queued: nothing can arrive before the event loop runs.
    QVERIFY(log->codes.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(log->codes.size(), 1, 10000);
    QCOMPARE(log->codes.front(), int(platform::SoundNotifySuccessful));
    // The callback must run in the thread that called play, whichever thread notices the end of
    // the sound.
    QCOMPARE(log->threads.front(), QThread::currentThread());
    // A played-out device plays again from its start once asked.
    QVERIFY(device.play(&receiver, recorder(log)));
    QTRY_COMPARE_WITH_TIMEOUT(log->codes.size(), 2, 10000);
    QCOMPARE(log->codes.back(), int(platform::SoundNotifySuccessful));
}

void TestSoundDevice::closeWhilePlayingNotifiesAborted()
{
    platform::SoundDevice &device = platform::sdlSoundDevice();
    QObject receiver;
    auto log = std::make_shared<Log>();
    QVERIFY(device.open(path("long.wav"), SoundType::Wave));
    QVERIFY(device.play(&receiver, recorder(log)));
    QVERIFY(!device.play(&receiver, recorder(log))); // one play at a time
    QTest::qWait(200);
    QVERIFY(log->codes.isEmpty());
    device.close();
    QTRY_COMPARE(log->codes.size(), 1);
    QCOMPARE(log->codes.front(), int(platform::SoundNotifyAborted));
    // Time for a second notification, which must not come: one play ends in one code.
    QTest::qWait(300);
    QCOMPARE(log->codes.size(), 1);
    QVERIFY(!device.play(&receiver, recorder(log))); // closed: nothing to play
}

void TestSoundDevice::closeAfterEndAddsNothing()
{
    platform::SoundDevice &device = platform::sdlSoundDevice();
    QObject receiver;
    auto log = std::make_shared<Log>();
    QVERIFY(device.open(path("short.wav"), SoundType::Wave));
    QVERIFY(device.play(&receiver, recorder(log)));
    QTRY_COMPARE_WITH_TIMEOUT(log->codes.size(), 1, 10000);
    device.close();
    // The second close finds nothing open; neither may add an aborted code to a play that has
    // already succeeded.
    device.close();
    QTest::qWait(200);
    QCOMPARE(log->codes, QList<int>{platform::SoundNotifySuccessful});
}

void TestSoundDevice::producesSamples_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<SoundType>("type");
    QTest::newRow("wave") << "short.wav" << SoundType::Wave;
    QTest::newRow("midi through the sound font") << "short.mid" << SoundType::Midi;
    QTest::newRow("riff midi") << "short.rmi" << SoundType::Midi;
}

void TestSoundDevice::producesSamples()
{
    QFETCH(QString, file);
    QFETCH(SoundType, type);
    const QString output = path(file + ".raw");
    // SDL's disk driver writes the samples to a file instead of playing them. The variables have
    // to be set before open, and they take effect because cleanup has released the output of the
    // test before.
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(output));
    qputenv("SDL_DISKAUDIODELAY", "1");

    platform::SoundDevice &device = platform::sdlSoundDevice();
    QObject receiver;
    auto log = std::make_shared<Log>();
    QVERIFY(device.open(path(file), type));
    QVERIFY(device.play(&receiver, recorder(log)));
    QTRY_COMPARE_WITH_TIMEOUT(log->codes.size(), 1, 20000);
    QCOMPARE(log->codes.front(), int(platform::SoundNotifySuccessful));
    device.close();

    QFile raw(output);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // Signed 16-bit stereo: the tone must be there, well above rounding noise.
    int loud = 0;
    // Each step takes one little-endian sample, left and right counted separately, and the bound
    // leaves out an odd last byte. The threshold of 1000 is about 3 percent of full scale, 32767.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        if (std::abs(qFromLittleEndian<qint16>(bytes.constData() + i)) > 1000)
            ++loud;
    QVERIFY2(loud > 1000, qPrintable(QStringLiteral("%1 loud samples of %2").arg(loud).arg(bytes.size() / 2)));
}

void TestSoundDevice::unusableFilesAreRefused_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<SoundType>("type");
    QTest::newRow("missing") << "nothing.wav" << SoundType::Wave;
    QTest::newRow("folder") << "." << SoundType::Wave;
    QTest::newRow("damaged wave") << "garbage.wav" << SoundType::Wave;
    QTest::newRow("damaged midi") << "garbage.mid" << SoundType::Midi;
    QTest::newRow("cut midi") << "cut.mid" << SoundType::Midi;
    QTest::newRow("cut riff midi") << "cut.rmi" << SoundType::Midi;
    // The file is valid MIDI, but the requested type decides: the wave device does not take it.
    QTest::newRow("midi on the wave device") << "short.mid" << SoundType::Wave;
    QTest::newRow("named pipe as wave") << "pipe.wav" << SoundType::Wave;
    QTest::newRow("named pipe as midi") << "pipe.mid" << SoundType::Midi;
}

void TestSoundDevice::unusableFilesAreRefused()
{
    QFETCH(QString, file);
    QFETCH(SoundType, type);
    std::unique_ptr<fixtures::FifoTrap> trap;
    if (file.startsWith(u"pipe")) {
        QFile::remove(path(file));
        trap = std::make_unique<fixtures::FifoTrap>(path(file));
        QVERIFY(trap->made());
    }
    platform::SoundDevice &device = platform::sdlSoundDevice();
    QObject receiver;
    auto log = std::make_shared<Log>();
    QVERIFY(!device.open(path(file), type));
    // Opening a pipe for reading normally blocks until someone opens it for writing, so the device
    // has to turn it away without waiting. The trap exists only in the pipe rows, hence the test
    // for null.
    QVERIFY2(!trap || !trap->caught(), "the device waited on the pipe");
    QVERIFY(!device.play(&receiver, recorder(log)));
    QTest::qWait(50);
    QVERIFY(log->codes.isEmpty());
}

void TestSoundDevice::withoutAudioOutputNothingOpens()
{
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    platform::SoundDevice &device = platform::sdlSoundDevice();
    // Said once, with SDL's reason; not again at every sound that follows.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^No sound: no sound output can be opened \\(.*no-such-driver.*\\)$"));
    QVERIFY(!device.open(path("short.wav"), SoundType::Wave));
    device.close();
    QCoreApplication::processEvents();
    // From here on the same warning would fail the test, which proves that it is not repeated at
    // the second open.
    QTest::failOnWarning(QRegularExpression("No sound"));
    QVERIFY(!device.open(path("short.mid"), SoundType::Midi));
    device.close();
    QCoreApplication::processEvents();
    // The output comes back once there is one.
    qputenv("SDL_AUDIODRIVER", "dummy");
    // The failure is not remembered: the driver name is read again at this open.
    QVERIFY(device.open(path("short.wav"), SoundType::Wave));
}

void TestSoundDevice::goneReceiverIsNotCalled()
{
    platform::SoundDevice &device = platform::sdlSoundDevice();
    auto receiver = std::make_unique<QObject>();
    auto log = std::make_shared<Log>();
    QVERIFY(device.open(path("short.wav"), SoundType::Wave));
    QVERIFY(device.play(receiver.get(), recorder(log)));
    // Destroyed right after the start, so the later notification has no receiver and must be
    // dropped.
    receiver.reset();
    // The event loop has to run for the check to mean anything, as a queued call would otherwise
    // not arrive.
    QTest::qWait(1500);
    QVERIFY(log->codes.isEmpty());
}

void TestSoundDevice::outputIsGivenBackAfterClose()
{
    platform::SoundDevice &device = platform::sdlSoundDevice();
    QObject receiver;
    QVERIFY(device.open(path("long.wav"), SoundType::Wave));
    // An empty callback is accepted: the sound plays and nobody is told.
    QVERIFY(device.play(&receiver, {}));
    // The loop's next round opens again at once and keeps the output...
    device.close();
    // No event loop has run since close(), so SDL's audio is still up and the next open can reuse
    // it.
    QVERIFY(SDL_WasInit(SDL_INIT_AUDIO));
    QVERIFY(device.open(path("long.wav"), SoundType::Wave));
    QVERIFY(device.play(&receiver, {}));
    // ...while a close that stays one gives it back for other programs.
    device.close();
    // The output goes back only in the event loop, which this macro runs while it waits.
    QTRY_VERIFY(!SDL_WasInit(SDL_INIT_AUDIO));
    // A refused file does not keep it either.
    QVERIFY(!device.open(path("garbage.wav"), SoundType::Wave));
    QTRY_VERIFY(!SDL_WasInit(SDL_INIT_AUDIO));
}

QTEST_GUILESS_MAIN(TestSoundDevice)
#include "tst_sounddevice.moc"
