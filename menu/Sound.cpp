/*
 * Keeps one background sound looping by starting it again each time it plays to its end.
 * BackgroundSound holds the configured file and the switch and decides when to start or stop;
 * SoundPlayer opens, plays and closes the shared device. The end of a play travels back from the
 * device through the relay in StartBackgroundSound to playEnded.
 */
#include "menu/Sound.h"

#include "platform/MessageBox.h"
#include "platform/PathResolver.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"
#include "platform/SoundDevice.h"

#include <QObject>

namespace discora {

std::optional<platform::SoundType> soundTypeOf(const QString &fileName)
{
    const QString extension = platform::upperExtension(fileName);
    if (extension == QLatin1String(".WAV"))
        return platform::SoundType::Wave;
    if (extension == QLatin1String(".MID") || extension == QLatin1String(".RMI"))
        return platform::SoundType::Midi;
    return std::nullopt;
}

SoundPlayer::~SoundPlayer()
{
    StopBackgroundSound();
}

bool SoundPlayer::StartBackgroundSound(const QString &fileName, QObject *window, std::function<void(int code)> notify)
{
    if (m_playing)
        return false;
    const auto type = soundTypeOf(fileName);
    if (!type) {
        platform::messageBox(QStringLiteral("Audio format not supported (%1).").arg(platform::upperExtension(fileName)),
                             QStringLiteral("Error"), platform::MsgIcon::Error);
        return false;
    }

    m_fileName = platform::absoluteDiskPath(fileName);
    // A missing file stays silent; a pipe or device would only wait. It is told once, not
    // at each return to the menu: the box itself would bring the next return.
    if (const auto problem = platform::fileProblem(m_fileName); problem == platform::FileProblem::NotRegular) {
        if (m_fileName != m_toldNotAFile)
            platform::messageBox(QStringLiteral("Error opening  %1\r%2").arg(fileName, platform::fileProblemText(problem)),
                                 QStringLiteral("Error"), platform::MsgIcon::Error);
        m_toldNotAFile = m_fileName;
        return false;
    }
    platform::SoundDevice &device = platform::soundDevice();
    // Counted before the open, so a late notification of an earlier play no longer matches, even
    // if this open fails.
    const quint64 serial = ++m_openSerial;
    if (!device.open(m_fileName, *type)) {
        // StopBackgroundSound would do nothing here, as m_playing is still false, so the device is
        // closed directly.
        device.close();
        return false;
    }
    // Set before play: the relay drops codes while this is false, and StopBackgroundSound below
    // needs it to close the device.
    m_playing = true;
    auto relay = [this, serial, notify = std::move(notify)](int code) {
        if (m_playing && serial == m_openSerial && notify)
            notify(code);
    };
    if (!device.play(window, relay)) {
        StopBackgroundSound();
        return false;
    }
    return true;
}

void SoundPlayer::StopBackgroundSound()
{
    if (!m_playing)
        return;
    platform::soundDevice().close();
    m_playing = false;
}

BackgroundSound::BackgroundSound(SoundPlayer &player, QObject *window) : m_player(player), m_window(window) {}

BackgroundSound::~BackgroundSound()
{
    m_player.StopBackgroundSound();
}

void BackgroundSound::setSoundFile(const QString &fileName)
{
    m_file = fileName;
    m_on = !fileName.isEmpty();
}

void BackgroundSound::start(const QString &fileName)
{
    m_player.StartBackgroundSound(fileName, m_window, [this](int code) { playEnded(code); });
}

void BackgroundSound::changed() const
{
    if (m_onChange)
        m_onChange();
}

void BackgroundSound::activate(bool windowVisible)
{
    if (m_on && windowVisible)
        start(platform::absoluteDiskPath(m_file));
    changed();
}

void BackgroundSound::playEnded(int code)
{
    // Must come before the restart, since StartBackgroundSound refuses while m_playing is set.
    m_player.StopBackgroundSound();
    // With another code the switch stays on but the sound rests until the next activation or
    // switchOn.
    if (code == platform::SoundNotifySuccessful)
        start(m_file);
    changed();
}

void BackgroundSound::switchOn()
{
    if (m_file.isEmpty())
        return;
    start(platform::absoluteDiskPath(m_file));
    // Set even when the start failed, so the next activation with a visible window tries again.
    m_on = true;
    changed();
}

void BackgroundSound::switchOff()
{
    m_on = false;
    m_player.StopBackgroundSound();
    changed();
}

void BackgroundSound::silence()
{
    m_player.StopBackgroundSound();
    changed();
}

} // namespace discora
