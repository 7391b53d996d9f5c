// The checks a MIDI or RIFF MIDI file passes before the sound library sees it.
#include "FuzzSupport.h"

#include "platform/SoundDevice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytes(data, size);
    if (const auto inner = platform::unwrapRiffMidi(bytes)) {
        FUZZ_CHECK(inner->size() <= bytes.size() - 20);
        (void)platform::isStandardMidi(*inner);
    }
    (void)platform::isStandardMidi(bytes);
    return 0;
}
