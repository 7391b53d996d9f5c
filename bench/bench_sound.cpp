// One round of the background-sound loop as the UI thread pays for it: close the
// device, open the file again and start it. Our device gives the audio output back at
// every close; the baseline is bare SDL_mixer keeping its output open and only
// reloading the music. Wave and MIDI (FluidSynth with the General MIDI sound font).
//   bench_sound [RUNS]        (run with SDL_AUDIODRIVER=dummy, see run_sound.sh)
#include "platform/SoundDevice.h"
#include "tests/platform/SoundFixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double medianMs(int runs, const std::function<bool()> &round)
{
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        if (!round())
            return -1;
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    QTemporaryDir dir;
    const QString wave = dir.filePath("loop.wav");
    const QString midi = dir.filePath("tune.mid");
    fixtures::writeFile(wave, fixtures::waveBytes(5000));
    fixtures::writeFile(midi, fixtures::midiBytes(5000));

    struct Case
    {
        const char *name;
        QString path;
        platform::SoundType type;
        Mix_MusicType mixType;
    };
    const Case cases[] = {{"wave", wave, platform::SoundType::Wave, MUS_WAV},
                          {"midi", midi, platform::SoundType::Midi, MUS_MID}};

    std::printf("%-6s %14s %14s %8s\n", "sound", "device ms", "baseline ms", "ratio");
    for (const Case &c : cases) {
        platform::SoundDevice &device = platform::sdlSoundDevice();
        QObject receiver;
        const double ours = medianMs(runs, [&] {
            device.close();
            return device.open(c.path, c.type) && device.play(&receiver, [](int) {});
        });
        device.close();

        // Same path for the sound font as the device, so both synthesizers load the same.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0
            || Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS, 2048) != 0) {
            std::fprintf(stderr, "no audio output: %s\n", SDL_GetError());
            return 1;
        }
        const QByteArray file = QFile::encodeName(c.path);
        Mix_Music *music = nullptr;
        const double baseline = medianMs(runs, [&] {
            if (music) {
                Mix_HaltMusic();
                Mix_FreeMusic(music);
            }
            music = Mix_LoadMUSType_RW(SDL_RWFromFile(file.constData(), "rb"), c.mixType, 1);
            return music && Mix_PlayMusic(music, 0) == 0;
        });
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);

        std::printf("%-6s %14.2f %14.2f %8.2f\n", c.name, ours, baseline, baseline > 0 ? ours / baseline : 0.0);
    }
    app.processEvents();
    return 0;
}
