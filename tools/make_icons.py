#!/usr/bin/env python3
"""Draws the browser build's home-screen icons in the game's colours.

Usage: tools/make_icons.py OUT_DIR

Writes icon-192.png and icon-512.png: a gravestone with a cross under a
crescent moon, on the night purple of the game's windows, in a square that
fills the whole icon (the phone rounds or masks its corners itself; the
picture keeps inside the middle 80% so a round mask does not cut it).

Only the Python standard library is used (the PNG writer of make_sprites).
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sprites import write_png  # noqa: E402

NIGHT = (31, 26, 41)      # the windows' dark purple
NIGHT_LOW = (52, 40, 70)  # the glow behind the stone
STONE = (150, 150, 166)
STONE_DARK = (96, 94, 112)
GOLD = (250, 199, 46)
GROUND = (40, 64, 44)
SAMPLES = 3  # per side of a pixel


def inside_stone(x, y):
    """The gravestone: a slab with a round top, in units of the icon (0..1, y down)."""
    left, right, top, bottom = 0.33, 0.67, 0.36, 0.78
    if not (left <= x <= right and y <= bottom):
        return False
    r = (right - left) / 2
    cx, cy = (left + right) / 2, top + r
    return y >= cy or (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def colour_at(x, y):
    # Night, a little lighter round the stone.
    d = math.hypot(x - 0.5, y - 0.55)
    glow = max(0.0, 1.0 - d / 0.55)
    c = tuple(int(n + (l - n) * glow) for n, l in zip(NIGHT, NIGHT_LOW))
    # The crescent moon, top right.
    if math.hypot(x - 0.7, y - 0.24) < 0.1 and math.hypot(x - 0.745, y - 0.2) >= 0.085:
        c = GOLD
    # The ground the stone stands in.
    if y > 0.76 + 0.02 * math.sin(x * 9.0) and 0.12 < x < 0.88 and y < 0.84:
        c = GROUND
    if inside_stone(x, y):
        # Its right side in shadow, a gold cross cut into it.
        c = STONE_DARK if x > 0.6 or not inside_stone(x + 0.035, y - 0.02) else STONE
        if (abs(x - 0.5) < 0.028 and 0.43 < y < 0.67) or (abs(y - 0.51) < 0.026 and 0.42 < x < 0.58):
            c = GOLD
    return c


def draw(size):
    rows = []
    n = SAMPLES * SAMPLES
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at((px + (sx + 0.5) / SAMPLES) / size, (py + (sy + 0.5) / SAMPLES) / size)
                    r += c[0]
                    g += c[1]
                    b += c[2]
            row.append((r // n, g // n, b // n, 255))
        rows.append(row)
    return rows


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: tools/make_icons.py OUT_DIR")
    out = sys.argv[1]
    for size in (192, 512):
        write_png(os.path.join(out, "icon-%d.png" % size), size, size, draw(size))


if __name__ == "__main__":
    main()
