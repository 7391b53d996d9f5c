#pragma once
// Small sound files written by the tests themselves, so their length and content
// are known: a sine wave, a MIDI file with one note, and that MIDI file RIFF-wrapped.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <cmath>

namespace fixtures {

inline void appendLe16(QByteArray &b, quint16 v)
{
    char d[2];
    qToLittleEndian(v, d);
    b.append(d, 2);
}

inline void appendLe32(QByteArray &b, quint32 v)
{
    char d[4];
    qToLittleEndian(v, d);
    b.append(d, 4);
}

inline void appendBe32(QByteArray &b, quint32 v)
{
    char d[4];
    qToBigEndian(v, d);
    b.append(d, 4);
}

// 16-bit mono PCM at 22050 Hz: a 440 Hz tone at half scale.
inline QByteArray waveBytes(int milliseconds)
{
    const int rate = 22050;
    const int samples = rate * milliseconds / 1000;
    QByteArray b("RIFF");
    appendLe32(b, 36 + samples * 2);
    b += "WAVEfmt ";
    appendLe32(b, 16);
    appendLe16(b, 1);
    appendLe16(b, 1);
    appendLe32(b, rate);
    appendLe32(b, rate * 2);
    appendLe16(b, 2);
    appendLe16(b, 16);
    b += "data";
    appendLe32(b, samples * 2);
    for (int i = 0; i < samples; ++i)
        appendLe16(b, quint16(qint16(16000 * std::sin(2 * M_PI * 440 * i / rate))));
    return b;
}

// Format 0, 96 ticks a quarter at the default 120 beats a minute (192 ticks a
// second): one piano note held for about the given time.
inline QByteArray midiBytes(int milliseconds)
{
    const quint32 ticks = quint32(milliseconds) * 192 / 1000;
    QByteArray track;
    track += QByteArray::fromHex("00903C64"); // note on, middle C
    // Delta time as a variable-length quantity.
    QByteArray delta;
    quint32 v = ticks;
    delta.prepend(char(v & 0x7F));
    while ((v >>= 7) != 0)
        delta.prepend(char((v & 0x7F) | 0x80));
    track += delta;
    track += QByteArray::fromHex("803C40");   // note off
    track += QByteArray::fromHex("00FF2F00"); // end of track
    QByteArray b("MThd");
    appendBe32(b, 6);
    b += QByteArray::fromHex("000000010060");
    b += "MTrk";
    appendBe32(b, quint32(track.size()));
    b += track;
    return b;
}

// A RIFF "RMID" form: an odd-sized chunk first (to exercise padding), then "data".
inline QByteArray riffMidiBytes(const QByteArray &midi)
{
    QByteArray body("RMID");
    body += "INFO";
    appendLe32(body, 3);
    body += QByteArray("abc") + char(0);
    body += "data";
    appendLe32(body, quint32(midi.size()));
    body += midi;
    if (midi.size() % 2)
        body += char(0);
    QByteArray b("RIFF");
    appendLe32(b, quint32(body.size()));
    return b + body;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace fixtures
