#!/usr/bin/env python3
"""Draws the particle sprites and writes them as PNG files.

Usage: tools/make_fx_sprites.py [ASSETS_DIR]   (default: the repository's assets/)

Writes Atlas/Fx/<name>.png: white shapes whose alpha carries the shape, so
each effect tints them with its colour over life:
  glow    a soft round falloff, for additive glows and souls
  spark   a bright core with a thin four-pointed flare
  smoke   a lumpy, soft puff
Uses tools/make_sprites.py for PNG writing. Only the Python standard library.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_sprites as sprites  # noqa: E402

SIZE = 64


def draw(alpha):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            u = (x + 0.5) / SIZE * 2 - 1
            v = (y + 0.5) / SIZE * 2 - 1
            a = max(0.0, min(1.0, alpha(u, v)))
            row.append((255, 255, 255, int(round(a * 255))))
        rows.append(row)
    return rows


def glow(u, v):
    r = math.sqrt(u * u + v * v)
    return (1 - r) ** 2 if r < 1 else 0.0


def spark(u, v):
    r = math.sqrt(u * u + v * v)
    core = max(0.0, 1 - r * 2.2) ** 1.5
    flare = max(0.0, 1 - abs(u) * 12) * max(0.0, 1 - abs(v)) + max(0.0, 1 - abs(v) * 12) * max(0.0, 1 - abs(u))
    halo = (1 - r) ** 3 * 0.5 if r < 1 else 0.0
    return core + flare * 0.8 + halo


def smoke_shape():
    rng = random.Random(3)
    blobs = [(rng.uniform(-0.35, 0.35), rng.uniform(-0.35, 0.35), rng.uniform(0.35, 0.55)) for _ in range(7)]

    def alpha(u, v):
        a = 0.0
        for bx, by, br in blobs:
            d = math.sqrt((u - bx) ** 2 + (v - by) ** 2) / br
            if d < 1:
                a = max(a, (1 - d * d) ** 2)
        return a * 0.85
    return alpha


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    for name, fn in (("glow", glow), ("spark", spark), ("smoke", smoke_shape())):
        sprites.write_png(os.path.join(root, "Atlas", "Fx", name + ".png"), SIZE, SIZE, draw(fn))
    print("wrote 3 particle sprites to " + os.path.join(root, "Atlas", "Fx"))


if __name__ == "__main__":
    main()
