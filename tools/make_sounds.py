#!/usr/bin/env python3
"""Synthesises the game's sounds and writes them as 16-bit mono WAV files.

Usage: tools/make_sounds.py [ASSETS_DIR]   (default: the repository's assets/)

Writes Sound/<name> at 44.1 kHz: short effects (a kill, a soul sinking
into its grave, coins, a purchase, a door, a button, an advertisement's
reward) and a quiet music loop whose end meets its start. Every sound is
made from sine and noise sources with simple envelopes, from a fixed seed,
so the files come out the same on every run.

Sounds up to half a second stay 16-bit WAV files (<name>.wav); longer ones,
the music most of all, are compressed as Ogg Vorbis (<name>.ogg) by `oggenc`
from Debian's vorbis-tools, with a fixed stream serial number so that they
too come out the same.

Besides oggenc only the Python standard library is used.
"""

import math
import os
import random
import shutil
import struct
import subprocess
import sys
import wave

RATE = 44100
LONG = 0.5  # seconds: a longer sound is kept as Ogg Vorbis
# oggenc's quality (-1..10) for the long sounds: the music is quiet and soft, the effects sharper.
QUALITY = {"music": 2, "default": 4}


def env(t, attack, decay):
    """Rises over `attack` seconds, then falls away exponentially."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def note(freq):
    return 440.0 * 2 ** ((freq - 69) / 12.0)


def render(seconds, fn):
    return [fn(i / RATE) for i in range(int(seconds * RATE))]


def write(path, samples, gain=0.8):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = gain / peak
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * scale)) * 32767)) for s in samples))


def kill(rng):
    # A whoosh of filtered noise with a low thud: the scythe's swing and hit.
    state = [0.0]

    def fn(t):
        state[0] += (rng.uniform(-1, 1) - state[0]) * (0.05 + 0.5 * min(1.0, t / 0.12))
        swoosh = state[0] * env(t, 0.08, 0.07)
        thud = math.sin(2 * math.pi * (90 - 60 * t) * t) * env(max(0, t - 0.1), 0.005, 0.08) * (t > 0.1)
        return swoosh * 0.9 + thud * 0.8
    return render(0.45, fn)


def soul(rng):
    # A soft falling chime with a breath of noise: a ghost sinking into its grave.
    def fn(t):
        f = 880 * (1 - 0.35 * t)
        tone = math.sin(2 * math.pi * f * t) + 0.4 * math.sin(2 * math.pi * f * 1.5 * t)
        return tone * env(t, 0.02, 0.25) * 0.6 + rng.uniform(-1, 1) * env(t, 0.05, 0.1) * 0.08
    return render(0.7, fn)


def coin(rng):
    # Two bright pings a fifth apart.
    def fn(t):
        a = math.sin(2 * math.pi * note(88) * t) * env(t, 0.002, 0.06)
        b = math.sin(2 * math.pi * note(95) * t) * env(max(0, t - 0.06), 0.002, 0.12) * (t > 0.06)
        return a + b
    return render(0.35, fn)


def purchase(rng):
    # A rising three-note arpeggio with a shimmer.
    notes = [72, 76, 79, 84]

    def fn(t):
        out = 0.0
        for k, n in enumerate(notes):
            start = k * 0.07
            if t >= start:
                u = t - start
                f = note(n)
                out += (math.sin(2 * math.pi * f * u) + 0.3 * math.sin(4 * math.pi * f * u)) * env(u, 0.004, 0.18)
        return out
    return render(0.7, fn)


def door(rng):
    # A creak (a wavering squeak) and the knock of the leaf against its frame.
    def fn(t):
        f = 320 + 140 * math.sin(2 * math.pi * 3.2 * t) + 200 * t
        creak = math.sin(2 * math.pi * f * t) * (0.5 + 0.5 * math.sin(2 * math.pi * 31 * t)) * env(t, 0.05, 0.25)
        knock = math.sin(2 * math.pi * 110 * t) * env(max(0, t - 0.42), 0.002, 0.05) * (t > 0.42)
        return creak * 0.4 + knock + rng.uniform(-1, 1) * 0.03 * env(t, 0.05, 0.2)
    return render(0.65, fn)


def button(rng):
    # A short wooden tick.
    def fn(t):
        return math.sin(2 * math.pi * 1400 * t) * env(t, 0.001, 0.012) + rng.uniform(-1, 1) * env(t, 0.0005, 0.004)
    return render(0.08, fn)


def reward(rng):
    # A sparkling run up two octaves and a held chord.
    def fn(t):
        out = 0.0
        for k in range(8):
            start = k * 0.045
            if t >= start:
                u = t - start
                out += math.sin(2 * math.pi * note(76 + k * 3) * u) * env(u, 0.003, 0.12) * 0.6
        if t > 0.36:
            u = t - 0.36
            for n in (72, 76, 79):
                out += math.sin(2 * math.pi * note(n) * u) * env(u, 0.02, 0.4) * 0.5
        return out
    return render(1.2, fn)


def music(rng):
    # A slow, quiet minor waltz: bass on the bar, a music-box melody above,
    # eight bars of 3/4 at 84 beats a minute, looping without a seam.
    beat = 60.0 / 84
    bars = [(45, [69, 72, 76]), (41, [69, 72, 77]), (43, [71, 74, 79]), (40, [68, 71, 76]),
            (45, [76, 74, 72]), (38, [69, 74, 77]), (40, [68, 71, 74]), (45, [69, 72, 69])]
    length = len(bars) * 3 * beat
    events = []
    for b, (bass, melody) in enumerate(bars):
        t0 = b * 3 * beat
        events.append((t0, note(bass), 0.5, 1.4))
        events.append((t0 + beat, note(bass + 7), 0.18, 0.5))
        events.append((t0 + 2 * beat, note(bass + 12), 0.18, 0.5))
        for k, m in enumerate(melody):
            events.append((t0 + k * beat, note(m), 0.35, 0.9))
    samples = [0.0] * int(length * RATE)
    for start, f, amp, decay in events:
        first = int(start * RATE)
        for i in range(int(decay * 4 * RATE)):
            u = i / RATE
            s = (math.sin(2 * math.pi * f * u) + 0.25 * math.sin(2 * math.pi * 2 * f * u)) * amp * env(u, 0.01, decay)
            samples[(first + i) % len(samples)] += s  # tails wrap round: the loop has no seam
    return samples


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    out = os.path.join(root, "Sound")
    rng = random.Random(7)
    sounds = {"kill": (kill, 0.8), "soul": (soul, 0.6), "coin": (coin, 0.55), "purchase": (purchase, 0.7),
              "door": (door, 0.6), "button": (button, 0.5), "reward": (reward, 0.7), "music": (music, 0.35)}
    if not shutil.which("oggenc"):
        sys.exit("make_sounds: oggenc is missing (apt-get install vorbis-tools)")
    for name, (make, gain) in sounds.items():
        samples = make(rng)
        wav = os.path.join(out, name + ".wav")
        ogg = os.path.join(out, name + ".ogg")
        write(wav, samples, gain)
        if len(samples) > LONG * RATE:
            quality = QUALITY.get(name, QUALITY["default"])
            subprocess.run(["oggenc", "--quiet", "--serial", "1", "-q", str(quality), "-o", ogg, wav], check=True)
            os.remove(wav)
        elif os.path.exists(ogg):
            os.remove(ogg)
    print("wrote %d sounds to %s" % (len(sounds), out))


if __name__ == "__main__":
    main()
