#pragma once
#include "platform/Service.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace platform {

enum class SoundType { Wave, Midi };

// Codes of the end-of-play notification, numbered as the classic media interface
// numbered them.
enum SoundNotifyCode {
    SoundNotifySuccessful = 1, // played to its end
    SoundNotifyAborted = 4,    // closed while playing
    SoundNotifyFailure = 8     // the device could not go on
};

using SoundNotify = std::function<void(int code)>;

// One sound file at a time: open, play once with a notification, close. The
// notification arrives as a queued call on the thread that created the device (the
// UI thread), exactly once per accepted play; it is dropped when the receiver is
// gone by then.
class SoundDevice
{
public:
    virtual ~SoundDevice() = default;
    // Opens the file (closing the one open before). False when there is no audio
    // output or the file cannot be read or decoded as that type.
    virtual bool open(const QString &path, SoundType type) = 0;
    // Starts the open file once from its beginning. False when nothing is open or
    // the device refuses; no notification follows then.
    virtual bool play(QObject *receiver, SoundNotify notify) = 0;
    // Synchronous. A play still running is notified with SoundNotifyAborted.
    virtual void close() = 0;
};

// The installed device: the SDL one unless another is swapped in.
SoundDevice &soundDevice();

// The real device on SDL2_mixer (MIDI through FluidSynth and a General MIDI sound
// font). Its audio output is taken on open and given back after a close as soon as
// the event loop runs, so a program started meanwhile can have it. Create it on the
// UI thread.
SoundDevice &sdlSoundDevice();

// None until a device is swapped in: then soundDevice() is that one.
template <>
SoundDevice *&Service<SoundDevice>::current();

// ".RMI" files wrap a standard MIDI file in a RIFF "RMID" form. Its "data" chunk, or
// nothing when the bytes are no such form or the chunk is cut short.
std::optional<QByteArray> unwrapRiffMidi(const QByteArray &bytes);

// A standard MIDI file whose header is sound and whose announced tracks are all
// there in full.
bool isStandardMidi(const QByteArray &bytes);

// The MIDI file the player plays from a ".MID" or ".RMI" file's bytes: unwrapped when
// they are an RMI form; nothing when the result is no standard MIDI file.
std::optional<QByteArray> playableMidi(const QByteArray &bytes);

} // namespace platform
