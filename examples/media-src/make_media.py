#!/usr/bin/env python3
"""Makes the sample disk's sounds and documents. Pictures come from make_pictures.sh.
Everything here is generated; run from examples/ to refresh examples/disk."""
import math, os, struct, wave

DISK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "disk")

def chord_wav(path, seconds=4.0, rate=22050):
    notes = [261.63, 329.63, 392.00]  # C major, softly fading in and out
    frames = bytearray()
    total = int(seconds * rate)
    for i in range(total):
        t = i / rate
        env = min(1.0, t / 0.3, (seconds - t) / 0.3)
        v = sum(math.sin(2 * math.pi * f * t) for f in notes) / len(notes)
        frames += struct.pack("<h", int(v * env * 9000))
    with wave.open(path, "wb") as w:
        w.setnchannels(1); w.setsampwidth(2); w.setframerate(rate)
        w.writeframes(bytes(frames))

def varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, (n & 0x7F) | 0x80); n >>= 7
    return bytes(out)

def tune_mid(path):
    melody = [60, 62, 64, 65, 67, 65, 64, 62, 60, 64, 67, 72]
    ev = bytearray()
    ev += varlen(0) + bytes([0xC0, 0])          # piano
    for n in melody:
        ev += varlen(0) + bytes([0x90, n, 90])
        ev += varlen(240) + bytes([0x80, n, 0])
    ev += varlen(0) + b"\xFF\x2F\x00"
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480)
    track = b"MTrk" + struct.pack(">I", len(ev)) + bytes(ev)
    with open(path, "wb") as f:
        f.write(header + track)

def main():
    os.makedirs(os.path.join(DISK, "sound"), exist_ok=True)
    chord_wav(os.path.join(DISK, "sound", "loop.wav"))
    tune_mid(os.path.join(DISK, "sound", "tune.mid"))

if __name__ == "__main__":
    main()
