#!/usr/bin/env python3
"""Draws the game's simple built-in sprites and writes them as PNG files.

Usage: tools/make_sprites.py [ASSETS_DIR]   (default: the repository's assets/)

Writes Atlas/<pack>/<name>.png, plus Atlas/<pack>/<name>.json with the
nine-slice border for sprites meant to be stretched (buttons, panels).
Shapes are drawn with 4x4 supersampling so their edges are smooth. Pixels
outside a shape keep the shape's colour with zero alpha, so a texture
filtered at the edge never darkens towards black.

Only the Python standard library is used (zlib for PNG compression).
"""

import json
import math
import os
import struct
import sys
import zlib

SUPERSAMPLE = 4


def write_png(path, width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b, a) tuples in 0..255."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter type: none
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def render(width, height, shade):
    """shade(x, y) -> (r, g, b, coverage) for a point in pixel units, y down;
    None outside the shape. Averages SUPERSAMPLE^2 points per pixel."""
    rows = []
    n = SUPERSAMPLE
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            weight = 0.0
            fallback = None
            for sy in range(n):
                for sx in range(n):
                    s = shade(px + (sx + 0.5) / n, py + (sy + 0.5) / n)
                    if s is None:
                        continue
                    r, g, b, a = s
                    fallback = (r, g, b)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    weight += a
            alpha = weight / (n * n)
            if weight > 0:
                color = tuple(acc[i] / weight for i in range(3))
            else:
                color = fallback or (1.0, 1.0, 1.0)
            row.append(tuple(int(round(max(0.0, min(1.0, c)) * 255)) for c in color) +
                       (int(round(max(0.0, min(1.0, alpha)) * 255)),))
        rows.append(row)
    return rows


def edge_color(rows, color):
    """Gives fully transparent pixels the shape's own colour."""
    c = tuple(int(round(v * 255)) for v in color)
    return [[p if p[3] > 0 else c + (0,) for p in row] for row in rows]


def rounded_rect_distance(x, y, w, h, radius):
    """Signed distance to a rounded rectangle [0, w] x [0, h]; < 0 inside."""
    qx = abs(x - w / 2) - (w / 2 - radius)
    qy = abs(y - h / 2) - (h / 2 - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def white():
    size = 32
    return size, size, [[(255, 255, 255, 255)] * size for _ in range(size)], None


def circle():
    size = 64
    r = size / 2 - 1

    def shade(x, y):
        d = math.hypot(x - size / 2, y - size / 2)
        return (1.0, 1.0, 1.0, 1.0) if d <= r else None

    return size, size, edge_color(render(size, size, shade), (1, 1, 1)), None


def coin():
    size = 64
    c = size / 2
    outer = size / 2 - 1
    rim = outer - 5
    gold_dark = (0.72, 0.48, 0.08)
    gold = (0.98, 0.78, 0.18)
    gold_light = (1.0, 0.92, 0.55)

    def shade(x, y):
        d = math.hypot(x - c, y - c)
        if d > outer:
            return None
        if d > rim:
            return gold_dark + (1.0,)
        # A light from the top-left: brighter towards it.
        t = max(0.0, min(1.0, ((c - x) + (c - y)) / (2 * rim) + 0.5))
        col = tuple(gold[i] + (gold_light[i] - gold[i]) * t * 0.6 for i in range(3))
        # An embossed inner ring.
        if abs(d - rim * 0.68) < 1.6:
            col = gold_dark
        return col + (1.0,)

    return size, size, edge_color(render(size, size, shade), gold_dark), None


def star():
    size = 64
    c = size / 2
    outer = size / 2 - 2
    inner = outer * 0.45
    points = []
    for k in range(10):
        angle = -math.pi / 2 + k * math.pi / 5
        radius = outer if k % 2 == 0 else inner
        points.append((c + radius * math.cos(angle), c + 2 + radius * math.sin(angle)))
    yellow = (1.0, 0.85, 0.2)
    orange = (0.9, 0.55, 0.05)

    def inside(x, y):
        # Even-odd rule against the star's ten edges.
        hit = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit

    def shade(x, y):
        if not inside(x, y):
            return None
        t = max(0.0, min(1.0, (y - 2) / (size - 4)))
        return tuple(yellow[i] + (orange[i] - yellow[i]) * t for i in range(3)) + (1.0,)

    return size, size, edge_color(render(size, size, shade), orange), None


def rounded_panel(width, height, radius, border, fill_top, fill_bottom, edge):
    def shade(x, y):
        d = rounded_rect_distance(x, y, width, height, radius)
        if d > 0:
            return None
        if d > -border:
            return edge + (1.0,)
        t = y / height
        return tuple(fill_top[i] + (fill_bottom[i] - fill_top[i]) * t for i in range(3)) + (1.0,)

    return edge_color(render(width, height, shade), edge)


def button():
    w, h, radius = 96, 48, 16
    rows = rounded_panel(w, h, radius, 3, (1.0, 1.0, 1.0), (0.86, 0.86, 0.86), (0.6, 0.6, 0.6))
    return w, h, rows, [radius + 2, radius + 2, radius + 2, radius + 2]


def panel():
    w = h = 64
    radius = 14
    rows = rounded_panel(w, h, radius, 4, (0.98, 0.96, 0.92), (0.93, 0.9, 0.84), (0.45, 0.36, 0.28))
    return w, h, rows, [radius + 4, radius + 4, radius + 4, radius + 4]


SPRITES = {
    ("Common", "white"): white,
    ("Common", "circle"): circle,
    ("Common", "coin"): coin,
    ("Common", "star"): star,
    ("Common", "button"): button,
    ("Common", "panel"): panel,
}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                               "assets")
    for (pack, name), make in SPRITES.items():
        width, height, rows, border = make()
        base = os.path.join(root, "Atlas", pack, name)
        write_png(base + ".png", width, height, rows)
        settings = base + ".json"
        if border:
            with open(settings, "w") as f:
                json.dump({"border": border}, f)
                f.write("\n")
        elif os.path.exists(settings):
            os.remove(settings)
        print("wrote", os.path.normpath(base + ".png"))


if __name__ == "__main__":
    main()
