#include "menu/Sound.h"

#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/SoundDevice.h"

#include <QObject>

namespace discora {

namespace {

bool g_playing = false;
QString g_fileName;
// Counts opens; a notification carries the one of its play and is passed on only
// while that device is still the one open (a late one must not close its successor).
quint64 g_openSerial = 0;

// The text from the last dot after the last folder separator, upper-cased.
QString upperExtension(const QString &fileName)
{
    qsizetype start = 0;
    for (qsizetype i = fileName.size() - 1; i >= 0; --i) {
        const QChar c = fileName[i];
        if (c == u'\\' || c == u'/' || c == u':') {
            start = i + 1;
            break;
        }
    }
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < start ? QString() : fileName.mid(dot).toUpper();
}

} // namespace

bool SoundPlaying()
{
    return g_playing;
}

QString SoundFileName()
{
    return g_fileName;
}

bool StartBackgroundSound(const QString &fileName, QObject *window, std::function<void(int code)> notify)
{
    if (g_playing)
        return false;
    const QString extension = upperExtension(fileName);
    platform::SoundType type;
    if (extension == QLatin1String(".WAV")) {
        type = platform::SoundType::Wave;
    } else if (extension == QLatin1String(".MID") || extension == QLatin1String(".RMI")) {
        type = platform::SoundType::Midi;
    } else {
        platform::messageBox(QStringLiteral("Audio format not supported (%1).").arg(extension),
                             QStringLiteral("Error"), platform::MsgIcon::Error);
        return false;
    }

    g_fileName = platform::absoluteFsPath(fileName);
    platform::SoundDevice &device = platform::soundDevice();
    const quint64 serial = ++g_openSerial;
    if (!device.open(g_fileName, type)) {
        device.close();
        return false;
    }
    g_playing = true;
    auto relay = [serial, notify = std::move(notify)](int code) {
        if (g_playing && serial == g_openSerial && notify)
            notify(code);
    };
    if (!device.play(window, relay)) {
        StopBackgroundSound();
        return false;
    }
    return true;
}

void StopBackgroundSound()
{
    if (!g_playing)
        return;
    platform::soundDevice().close();
    g_playing = false;
}

BackgroundSound::BackgroundSound(QObject *window) : m_window(window) {}

BackgroundSound::~BackgroundSound()
{
    StopBackgroundSound();
}

void BackgroundSound::setSoundFile(const QString &fileName)
{
    m_file = fileName;
    m_on = !fileName.isEmpty();
}

void BackgroundSound::start(const QString &fileName)
{
    StartBackgroundSound(fileName, m_window, [this](int code) { playEnded(code); });
}

void BackgroundSound::activate(bool windowVisible)
{
    if (m_on && windowVisible)
        start(platform::absoluteFsPath(m_file));
}

void BackgroundSound::playEnded(int code)
{
    StopBackgroundSound();
    if (code == platform::SoundNotifySuccessful)
        start(m_file);
}

void BackgroundSound::switchOn()
{
    if (m_file.isEmpty())
        return;
    start(platform::absoluteFsPath(m_file));
    m_on = true;
}

void BackgroundSound::switchOff()
{
    m_on = false;
    StopBackgroundSound();
}

} // namespace discora
