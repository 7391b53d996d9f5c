#pragma once
#include "platform/SoundDevice.h"

namespace platform {
// While alive, soundDevice() is the given device.
using SoundDeviceOverride = SwappedIn<SoundDevice>;
} // namespace platform

namespace fixtures {

// The real device, counted: how often the sound was opened, played and closed.
class CountingSoundDevice : public platform::SoundDevice
{
public:
    bool open(const QString &path, platform::SoundType type) override
    {
        ++opens;
        return real.open(path, type);
    }
    bool play(QObject *receiver, platform::SoundNotify notify) override
    {
        ++plays;
        return real.play(receiver, std::move(notify));
    }
    void close() override
    {
        ++closes;
        real.close();
    }

    platform::SoundDevice &real = platform::sdlSoundDevice();
    int opens = 0;
    int plays = 0;
    int closes = 0;
};

} // namespace fixtures
