#include "platform/SoundDevice.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"

#include "platform/SdlLibrary.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtEndian>

#include <atomic>
#include <cstdio>

#include <unistd.h>

namespace platform {

namespace {

// Called only once open() has found the libraries.
const SdlLibrary &sdl()
{
    return *sdlMixerLibrary();
}

// Where sound cannot be had the programs go on silent; the user hears nothing and
// should read why, but once, not at every sound.
void sayNoSound(const QString &why)
{
    static std::atomic<bool> said{false};
    if (!said.exchange(true))
        qWarning("No sound: %s", qPrintable(why));
}

constexpr char kSoundFont[] = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// MIDI files are small and read whole; refuse absurd sizes.
constexpr qint64 kMaxMidiBytes = 64 * 1024 * 1024;

class SdlSoundDevice final : public SoundDevice
{
public:
    SdlSoundDevice()
    {
        s_self.store(this);
        m_release.setSingleShot(true);
        m_release.setInterval(0);
        QObject::connect(&m_release, &QTimer::timeout, &m_relay, [this] { closeAudio(); });
    }
    ~SdlSoundDevice() override
    {
        close();
        closeAudio();
        s_self.store(nullptr);
    }

    bool open(const QString &path, SoundType type) override;
    bool play(QObject *receiver, SoundNotify notify) override;
    void close() override;

private:
    struct Pending
    {
        QPointer<QObject> receiver;
        SoundNotify notify;
    };

    // SDL_mixer calls this on its audio thread at the natural end, and inside
    // Mix_HaltMusic; only the first of play's end and close may notify.
    static void SDLCALL musicFinished();
    void post(quint64 play, int code);
    void deliver(quint64 play, int code);
    bool openAudio();
    void closeAudio();

    static inline std::atomic<SdlSoundDevice *> s_self{nullptr};
    std::atomic<quint64> m_activePlay{0};
    quint64 m_lastPlay = 0;
    QHash<quint64, Pending> m_pending;
    QObject m_relay; // lives on the creating thread; notifications are queued to it
    // Gives the output back once the event loop runs: a close followed at once by an
    // open (the loop's next round) keeps it and so skips the output's slow restart.
    QTimer m_release;
    QByteArray m_midiBytes; // an unwrapped ".RMI" must outlive the music reading it
    Mix_Music *m_music = nullptr;
    bool m_audioOpen = false;
};

void SdlSoundDevice::musicFinished()
{
    SdlSoundDevice *self = s_self.load();
    if (!self)
        return;
    if (const quint64 play = self->m_activePlay.exchange(0))
        self->post(play, SoundNotifySuccessful);
}

void SdlSoundDevice::post(quint64 play, int code)
{
    QMetaObject::invokeMethod(&m_relay, [this, play, code] { deliver(play, code); }, Qt::QueuedConnection);
}

void SdlSoundDevice::deliver(quint64 play, int code)
{
    const auto it = m_pending.find(play);
    if (it == m_pending.end())
        return;
    const Pending pending = it.value();
    m_pending.erase(it);
    if (pending.receiver && pending.notify)
        pending.notify(code);
}

bool SdlSoundDevice::openAudio()
{
    m_release.stop();
    if (m_audioOpen)
        return true;
    // SDL would otherwise turn SIGINT and SIGTERM into a quit event nobody reads,
    // and the program could no longer be ended by them.
    sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        sayNoSound(QStringLiteral("no sound output can be opened (%1)").arg(QString::fromUtf8(sdl().SDL_GetError())));
        return false;
    }
    static const bool midiReady = [] {
        if (!qEnvironmentVariableIsSet("SDL_SOUNDFONTS")) {
            // A disk's own runtime brings the sound font the machine may lack.
            const QString bundled = runtimeFolder() + QStringLiteral("sf2/TimGM6mb.sf2");
            if (!runtimeFolder().isEmpty() && QFile::exists(bundled))
                sdl().Mix_SetSoundFonts(QFile::encodeName(bundled).constData());
            else if (QFile::exists(QString::fromLatin1(kSoundFont)))
                sdl().Mix_SetSoundFonts(kSoundFont);
        }
        sdl().Mix_Init(MIX_INIT_MID);
        return true;
    }();
    Q_UNUSED(midiReady);
    if (sdl().Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS, 2048) != 0) {
        sayNoSound(QStringLiteral("no sound output can be opened (%1)").arg(QString::fromUtf8(sdl().SDL_GetError())));
        sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_audioOpen = true;
    return true;
}

void SdlSoundDevice::closeAudio()
{
    if (!m_audioOpen)
        return;
    sdl().Mix_CloseAudio();
    sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_audioOpen = false;
}

bool SdlSoundDevice::open(const QString &path, SoundType type)
{
    close();
    if (!sdlMixerLibrary()) {
        sayNoSound(QStringLiteral("the sound library cannot be loaded: %1").arg(QString::fromStdString(sdlMixerError())));
        return false;
    }
    SDL_RWops *source = nullptr;
    if (type == SoundType::Midi) {
        // The synthesizer takes any bytes and then ends at once, which would make the
        // loop restart without pause: refuse what is no complete MIDI file.
        const FileContent file = readRegularFile(path, kMaxMidiBytes);
        if (!file.ok())
            return false;
        const auto midi = playableMidi(file.bytes);
        if (!midi)
            return false;
        m_midiBytes = *midi;
        source = sdl().SDL_RWFromConstMem(m_midiBytes.constData(), int(m_midiBytes.size()));
    } else {
        // The file as it was checked, not whatever the name leads to later.
        const int fd = openRegularFile(path);
        if (fd < 0)
            return false;
        std::FILE *stream = ::fdopen(fd, "rb");
        if (!stream) {
            ::close(fd);
            return false;
        }
        source = sdl().SDL_RWFromFP(stream, SDL_TRUE);
        if (!source)
            std::fclose(stream);
    }
    if (!source) {
        m_midiBytes.clear();
        return false;
    }
    if (!openAudio()) {
        sdl().SDL_RWclose(source);
        m_midiBytes.clear();
        return false;
    }
    m_music = sdl().Mix_LoadMUSType_RW(source, type == SoundType::Wave ? MUS_WAV : MUS_MID, 1);
    if (!m_music) {
        m_release.start();
        m_midiBytes.clear();
        return false;
    }
    return true;
}

bool SdlSoundDevice::play(QObject *receiver, SoundNotify notify)
{
    if (!m_music || m_activePlay.load() != 0)
        return false;
    const quint64 play = ++m_lastPlay;
    m_pending.insert(play, {receiver, std::move(notify)});
    m_activePlay.store(play);
    sdl().Mix_HookMusicFinished(&SdlSoundDevice::musicFinished);
    if (sdl().Mix_PlayMusic(m_music, 0) != 0) {
        m_activePlay.store(0);
        m_pending.remove(play);
        return false;
    }
    return true;
}

void SdlSoundDevice::close()
{
    // Claim the running play first, so the halt below cannot report it as played out.
    if (const quint64 play = m_activePlay.exchange(0))
        post(play, SoundNotifyAborted);
    if (m_music) {
        sdl().Mix_HaltMusic();
        sdl().Mix_FreeMusic(m_music);
        m_music = nullptr;
    }
    m_midiBytes.clear();
    if (m_audioOpen)
        m_release.start();
}

} // namespace

template <>
SoundDevice *&Service<SoundDevice>::current()
{
    static SoundDevice *inUse = nullptr;
    return inUse;
}

namespace {
SdlSoundDevice *g_sdlDevice = nullptr;
}

SoundDevice &sdlSoundDevice()
{
    // Ended with the application, not after it: its release timer and queued
    // notifications need the application's event machinery, which a static's
    // destructor at exit would no longer find.
    if (!g_sdlDevice) {
        g_sdlDevice = new SdlSoundDevice;
        qAddPostRoutine([] {
            delete g_sdlDevice;
            g_sdlDevice = nullptr;
        });
    }
    return *g_sdlDevice;
}

SoundDevice &soundDevice()
{
    SoundDevice *swappedIn = Service<SoundDevice>::current();
    return swappedIn ? *swappedIn : sdlSoundDevice();
}

bool isStandardMidi(const QByteArray &bytes)
{
    const auto be16 = [&](qsizetype at) { return qFromBigEndian<quint16>(bytes.constData() + at); };
    const auto be32 = [&](qsizetype at) { return qFromBigEndian<quint32>(bytes.constData() + at); };
    if (bytes.size() < 14 || !bytes.startsWith("MThd"))
        return false;
    const quint32 headerSize = be32(4);
    const quint16 format = be16(8);
    const quint16 tracks = be16(10);
    if (headerSize < 6 || format > 2 || tracks == 0 || be16(12) == 0)
        return false;
    // Every announced track must be there in full; other chunks are skipped.
    quint64 at = 8 + quint64(headerSize);
    int found = 0;
    while (found < tracks) {
        if (at + 8 > quint64(bytes.size()))
            return false;
        const quint64 size = be32(qsizetype(at + 4));
        if (at + 8 + size > quint64(bytes.size()))
            return false;
        if (bytes.mid(qsizetype(at), 4) == "MTrk") {
            if (size == 0)
                return false;
            ++found;
        }
        at += 8 + size;
    }
    return true;
}

std::optional<QByteArray> playableMidi(const QByteArray &bytes)
{
    QByteArray midi = unwrapRiffMidi(bytes).value_or(bytes);
    if (!isStandardMidi(midi))
        return std::nullopt;
    return midi;
}

std::optional<QByteArray> unwrapRiffMidi(const QByteArray &bytes)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "RMID")
        return std::nullopt;
    // The form's own size may be wrong in the wild; the file's end bounds the walk.
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        at += 8;
        if (quint64(size) > quint64(bytes.size() - at))
            return std::nullopt;
        if (id == "data")
            return bytes.mid(at, size);
        at += qsizetype(size) + (size & 1);
    }
    return std::nullopt;
}

} // namespace platform
