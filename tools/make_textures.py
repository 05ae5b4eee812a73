#!/usr/bin/env python3
"""Writes the ground's tiling materials as small PNG pictures under
assets/Atlas/Ground/: grass, dirt (the graveyard's earth), flagstone (the
path), cobble (the street), pavement (the street's sides) and plaza (under
the submit point).

Usage: tools/make_textures.py [ASSETS_DIR]   (default: the repository's assets/)

Each picture repeats seamlessly (every pattern wraps at the edges) and is
drawn in light, nearly neutral tones round a mean of about 0.8: the world
shader multiplies it by the mesh's colour, so one picture serves every
world's palette. The same seed always writes the same bytes. Only the
Python standard library is used.
"""

import math
import os
import random
import struct
import sys
import zlib

SIZE = 64


def png(path, w, h, pixels):
    """pixels: rows of (r, g, b) floats in 0..1."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b in row:
            raw += bytes((max(0, min(255, round(r * 255))), max(0, min(255, round(g * 255))),
                          max(0, min(255, round(b * 255))), 255))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


class Noise:
    """Value noise on a wrapping grid of `cells` a side: tiles seamlessly."""

    def __init__(self, rng, cells):
        self.cells = cells
        self.v = [[rng.random() for _ in range(cells)] for _ in range(cells)]

    def at(self, u, v):
        x, y = u * self.cells, v * self.cells
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - x0, y - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        c = self.cells
        a = self.v[y0 % c][x0 % c]
        b = self.v[y0 % c][(x0 + 1) % c]
        d = self.v[(y0 + 1) % c][x0 % c]
        e = self.v[(y0 + 1) % c][(x0 + 1) % c]
        return (a * (1 - fx) + b * fx) * (1 - fy) + (d * (1 - fx) + e * fx) * fy


def fractal(rng, octaves):
    layers = [(Noise(rng, 4 * 2 ** i), 0.5 ** i) for i in range(octaves)]
    total = sum(w for _, w in layers)
    return lambda u, v: sum(n.at(u, v) * w for n, w in layers) / total


def canvas(fn):
    return [[fn((x + 0.5) / SIZE, (y + 0.5) / SIZE, x, y) for x in range(SIZE)] for y in range(SIZE)]


def tint(level, warm=0.0):
    """A light grey of `level`, nudged warm (>0) or cool (<0)."""
    return (level * (1 + 0.06 * warm), level, level * (1 - 0.06 * warm))


def grass(rng):
    n = fractal(rng, 3)
    blades = [[0.0] * SIZE for _ in range(SIZE)]
    for _ in range(260):  # short light strokes leaning every way: blades seen from above
        x, y = rng.randrange(SIZE), rng.randrange(SIZE)
        dx, dy = rng.choice(((1, 0), (0, 1), (1, 1), (1, -1)))
        light = rng.uniform(-0.18, 0.22)
        for k in range(rng.randint(2, 4)):
            blades[(y + dy * k) % SIZE][(x + dx * k) % SIZE] += light
    return canvas(lambda u, v, x, y: (lambda l: (l * 0.96, l * 1.04, l * 0.94))(
        0.66 + 0.28 * n(u, v) + blades[y][x]))


def dirt(rng):
    n = fractal(rng, 4)
    pebbles = [(rng.random(), rng.random(), rng.uniform(0.012, 0.03), rng.uniform(-0.2, 0.25)) for _ in range(28)]

    def at(u, v, x, y):
        l = 0.62 + 0.34 * n(u, v)
        for px, py, r, d in pebbles:
            du = min(abs(u - px), 1 - abs(u - px))
            dv = min(abs(v - py), 1 - abs(v - py))
            if du * du + dv * dv < r * r:
                l += d
        return tint(l, 1.0)
    return canvas(at)


def cells_pattern(rng, rows, cols, stagger, jitter, mortar, shade_spread, warm):
    """Stones in rows (alternate rows shifted by `stagger` of a stone), with
    dark joints `mortar` wide (share of a stone) and a shade of their own."""
    n = fractal(rng, 3)
    shades = [[rng.uniform(-shade_spread, shade_spread) for _ in range(cols)] for _ in range(rows)]
    edges = [[rng.uniform(-jitter, jitter) for _ in range(cols)] for _ in range(rows)]

    def at(u, v, x, y):
        r = int(v * rows) % rows
        fv = v * rows - math.floor(v * rows)
        su = u * cols + (stagger if r % 2 else 0.0)
        c0 = int(math.floor(su))
        fu = su - c0 - edges[r][c0 % cols]
        c = (c0 + (1 if fu >= 1 else 0) - (1 if fu < 0 else 0)) % cols
        fu -= math.floor(fu)
        joint = min(fu, 1 - fu, fv * cols / rows * rows / cols, (1 - fv))
        l = 0.74 + shades[r][c] + 0.2 * (n(u, v) - 0.5)
        if joint < mortar:
            l = 0.42 + 0.1 * n(u, v)
        elif joint < mortar * 1.8:
            l -= 0.08  # worn edges
        return tint(l, warm)
    return canvas(at)


def cobble(rng):
    """Round cobbles on a jittered grid, dark gaps between them."""
    n = fractal(rng, 3)
    k = 6
    centres = [((i + 0.5 + rng.uniform(-0.15, 0.15)) / k, (j + 0.5 + rng.uniform(-0.15, 0.15)) / k,
                rng.uniform(-0.1, 0.1)) for i in range(k) for j in range(k)]

    def at(u, v, x, y):
        best, second, shade = 9.0, 9.0, 0.0
        for cx, cy, s in centres:
            du = min(abs(u - cx), 1 - abs(u - cx))
            dv = min(abs(v - cy), 1 - abs(v - cy))
            d = math.sqrt(du * du + dv * dv)
            if d < best:
                best, second, shade = d, best, s
            elif d < second:
                second = d
        gap = (second - best) * k
        if gap < 0.12:
            return tint(0.4 + 0.1 * n(u, v), -0.5)
        dome = max(0.0, 1 - best * k * 1.5)
        return tint(0.7 + shade + 0.15 * dome + 0.12 * (n(u, v) - 0.5), -0.5)
    return canvas(at)


MATERIALS = {
    "grass": (grass, 11),
    "dirt": (dirt, 12),
    "flagstone": (lambda rng: cells_pattern(rng, 4, 3, 0.5, 0.18, 0.05, 0.1, 0.6), 13),
    "cobble": (cobble, 14),
    "pavement": (lambda rng: cells_pattern(rng, 4, 4, 0.0, 0.0, 0.045, 0.05, -0.3), 15),
    "plaza": (lambda rng: cells_pattern(rng, 2, 2, 0.5, 0.0, 0.03, 0.07, 0.2), 16),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets")
    for name, (make, seed) in MATERIALS.items():
        png(os.path.join(root, "Atlas", "Ground", name + ".png"), SIZE, SIZE, make(random.Random(seed)))
    print("wrote %d ground materials to %s" % (len(MATERIALS), os.path.join(root, "Atlas", "Ground")))


if __name__ == "__main__":
    main()
