#pragma once
#include "platform/SoundDevice.h"

#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace discora {

// The type a sound file's name stands for: ".WAV", or ".MID" and ".RMI" (any case).
std::optional<platform::SoundType> soundTypeOf(const QString &fileName);

// The background sound device: one sound open at a time. The main window owns it.
class SoundPlayer
{
public:
    SoundPlayer() = default;
    // Closes the device if this opened it.
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer &) = delete;
    SoundPlayer &operator=(const SoundPlayer &) = delete;

    // True from a successful open by StartBackgroundSound until StopBackgroundSound.
    bool playing() const { return m_playing; }
    // The full path of the sound file last opened.
    QString fileName() const { return m_fileName; }

    // Opens fileName (".WAV", ".MID" or ".RMI", any case; relative to the current
    // folder) and plays it once; notify(code) is called later on the UI thread while
    // window lives, code 1 when the sound played to its end. False when it already
    // plays (nothing changes), for another type (after an error box), for a pipe or
    // device (after an error box the first time it is named), and, silently, when the
    // file or the audio output cannot be used.
    bool StartBackgroundSound(const QString &fileName, QObject *window, std::function<void(int code)> notify);

    // Closes the device if one is open. A notification of the play it ends, or of any
    // play before, is no longer passed on.
    void StopBackgroundSound();

private:
    bool m_playing = false;
    QString m_fileName;
    // Counts opens; a notification carries the one of its play and is passed on only
    // while that device is still the one open (a late one must not close its successor).
    quint64 m_openSerial = 0;
    QString m_toldNotAFile;   // the pipe or device last refused with a box
};

// The main window's side of the loop: the configured file, the user's switch, and
// what activation, the end of play and the two sound pictures do with them.
class BackgroundSound
{
public:
    // window receives the end-of-play notifications; it and player must outlive this object.
    BackgroundSound(SoundPlayer &player, QObject *window);
    // The window's destruction closes the device.
    ~BackgroundSound();
    BackgroundSound(const BackgroundSound &) = delete;
    BackgroundSound &operator=(const BackgroundSound &) = delete;

    // The configured file as written; the switch is on exactly when it is not empty.
    void setSoundFile(const QString &fileName);
    QString soundFile() const { return m_file; }
    bool soundOn() const { return m_on; }

    // Called at the end of each of the operations below, for whoever shows the sound's
    // state.
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

    // Application activation: start when switched on and the window is visible. A
    // sound already playing goes on undisturbed.
    void activate(bool windowVisible);
    // The end of a play: close, and start again only when it played to its end.
    void playEnded(int code);
    // The crossed-out loudspeaker clicked (only with a configured file).
    void switchOn();
    // The loudspeaker clicked.
    void switchOff();
    // A program is started: the sound stops, the switch stays as it is.
    void silence();

private:
    void start(const QString &fileName);
    void changed() const;

    SoundPlayer &m_player;
    QObject *m_window;
    QString m_file;
    bool m_on = false;
    std::function<void()> m_onChange;
};

} // namespace discora
