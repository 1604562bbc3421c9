#!/usr/bin/env python3
"""Writes the table's nine sound effects of the default skin as small WAV
files (16-bit mono PCM, 22050 Hz), synthesised here so the skin needs no
recorded material. Usage: make_sounds.py OUTPUT_DIR (the skin's snd/ folder)."""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def envelope(i, n, attack=0.005, release=0.6):
    """Fast attack, exponential decay over the last part of the sound."""
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    return a * math.exp(-t / (n / RATE * release))


def tone(freqs, ms, volume=0.45, release=0.5):
    n = int(RATE * ms / 1000)
    return [volume * envelope(i, n, release=release) * sum(math.sin(2 * math.pi * f * i / RATE) for f in freqs) / len(freqs)
            for i in range(n)]


def noise(ms, volume=0.4, release=0.25, seed=1, smooth=0.0):
    rnd = random.Random(seed)
    n = int(RATE * ms / 1000)
    out, last = [], 0.0
    for i in range(n):
        last = smooth * last + (1 - smooth) * rnd.uniform(-1, 1)
        out.append(volume * envelope(i, n, attack=0.001, release=release) * last)
    return out


def clicks(times_ms, ms, volume=0.5, seed=2):
    """Chips: short bright clicks at the given times."""
    n = int(RATE * ms / 1000)
    out = [0.0] * n
    rnd = random.Random(seed)
    for k, at in enumerate(times_ms):
        start = int(RATE * at / 1000)
        f = 2600 + 400 * (k % 3)
        for i in range(int(RATE * 0.03)):
            if start + i < n:
                out[start + i] += volume * math.exp(-i / (RATE * 0.006)) * (
                    0.7 * math.sin(2 * math.pi * f * i / RATE) + 0.3 * rnd.uniform(-1, 1))
    return out


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def silence(ms):
    return [0.0] * int(RATE * ms / 1000)


SOUNDS = {
    # a card slides over the cloth
    "deal.wav": lambda: noise(70, 0.35, 0.3, seed=3, smooth=0.55),
    # chips gathered into the pot
    "collectchips.wav": lambda: clicks([0, 35, 60, 95, 120, 150, 190], 260, 0.45),
    # chips put in front
    "callraise.wav": lambda: clicks([0, 45, 80], 160, 0.5, seed=4),
    # cards thrown away
    "fold.wav": lambda: noise(120, 0.3, 0.35, seed=5, smooth=0.8),
    # a knock on the table
    "check.wav": lambda: concat(tone([180, 260], 60, 0.6, 0.2), silence(40), tone([180, 260], 60, 0.6, 0.2)),
    # three cards turned over
    "flop.wav": lambda: concat(noise(50, 0.3, 0.3, 6, 0.5), silence(30), noise(50, 0.3, 0.3, 7, 0.5), silence(30),
                               noise(50, 0.3, 0.3, 8, 0.5)),
    # the player's turn: a clear two-note chime
    "myturn.wav": lambda: concat(tone([880, 1320], 140, 0.4), tone([1175, 1760], 220, 0.4)),
    # the deck riffled
    "shuffle.wav": lambda: concat(*[noise(18, 0.3, 0.5, seed=10 + k, smooth=0.3) + silence(8) for k in range(14)]),
    # the action clock runs out: three short beeps
    "timeout.wav": lambda: concat(tone([1000], 90, 0.45, 0.8), silence(60), tone([1000], 90, 0.45, 0.8), silence(60),
                                  tone([1000], 90, 0.45, 0.8)),
}


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples))


def main():
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    for name, make in SOUNDS.items():
        write_wav(os.path.join(out_dir, name), make())


if __name__ == "__main__":
    main()
