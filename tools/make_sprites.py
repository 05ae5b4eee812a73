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

    def shade(x, y):
        if not _poly_inside(points, x, y):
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


# --- The HUD and window icons (atlas "UI") ----------------------------------
# Each icon is a 96 x 96 badge drawn from a few shapes; shapes later in the
# list paint over earlier ones.

ICON = 96


def _poly_inside(points, x, y):
    # Even-odd rule against the polygon's edges.
    hit = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def disc(cx, cy, r, col):
    return lambda x, y: col if math.hypot(x - cx, y - cy) <= r else None


def ring(cx, cy, r0, r1, col):
    return lambda x, y: col if r0 <= math.hypot(x - cx, y - cy) <= r1 else None


def box(x0, y0, x1, y1, col, radius=0):
    def f(x, y):
        if radius:
            w, h = x1 - x0, y1 - y0
            return col if rounded_rect_distance(x - x0, y - y0, w, h, radius) <= 0 else None
        return col if x0 <= x <= x1 and y0 <= y <= y1 else None
    return f


def poly(points, col):
    return lambda x, y: col if _poly_inside(points, x, y) else None


def shaded_disc(cx, cy, r, col, edge):
    def f(x, y):
        d = math.hypot(x - cx, y - cy)
        if d > r:
            return None
        if d > r - 4:
            return edge
        t = max(0.0, min(1.0, ((cx - x) + (cy - y)) / (2 * r) + 0.5))
        return tuple(min(1.0, col[i] + 0.25 * t) for i in range(3))
    return f


# Seven-segment digits, for the prestige ranks.
SEGMENTS = {"0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd", "6": "afgedc",
            "7": "abc", "8": "abcdefg", "9": "abcdfg"}


def digit(ch, x0, y0, w, h, t, col):
    segs = {
        "a": (x0, y0, x0 + w, y0 + t), "g": (x0, y0 + h / 2 - t / 2, x0 + w, y0 + h / 2 + t / 2),
        "d": (x0, y0 + h - t, x0 + w, y0 + h), "f": (x0, y0, x0 + t, y0 + h / 2), "b": (x0 + w - t, y0, x0 + w, y0 + h / 2),
        "e": (x0, y0 + h / 2, x0 + t, y0 + h), "c": (x0 + w - t, y0 + h / 2, x0 + w, y0 + h),
    }
    return [box(*segs[s], col) for s in SEGMENTS[ch]]


def icon(layers, edge=(0.1, 0.08, 0.12)):
    def shade(x, y):
        for layer in reversed(layers):
            c = layer(x, y)
            if c is not None:
                return tuple(c[:3]) + (1.0,)
        return None
    return lambda: (ICON, ICON, edge_color(render(ICON, ICON, shade), edge), None)


DARK = (0.12, 0.1, 0.16)
WHITE = (0.97, 0.97, 1.0)
GOLDC = (0.98, 0.78, 0.18)
GOLD_DARK = (0.72, 0.48, 0.08)
C = ICON / 2

bolt = [(56, 8), (24, 54), (46, 54), (36, 88), (74, 38), (52, 38), (64, 8)]
ghost = [(28, 84), (28, 40), (34, 24), (48, 16), (62, 24), (68, 40), (68, 84), (60, 76), (54, 84), (48, 76),
         (42, 84), (36, 76)]
bat = [(8, 40), (26, 30), (36, 38), (42, 28), (48, 36), (54, 28), (60, 38), (70, 30), (88, 40), (78, 50),
       (70, 46), (62, 60), (48, 54), (34, 60), (26, 46), (18, 50)]
hand = [(30, 10), (42, 10), (42, 44), (70, 50), (74, 60), (70, 88), (36, 88), (22, 62), (30, 54), (30, 10)]


def chest():
    return icon([disc(C, C, 46, (0.36, 0.2, 0.5)),
                 box(16, 38, 80, 80, (0.55, 0.32, 0.14), 6), box(16, 26, 80, 44, (0.68, 0.42, 0.18), 8),
                 box(16, 42, 80, 48, GOLD_DARK), box(42, 38, 54, 58, GOLDC, 3), disc(48, 20, 7, (1.0, 0.95, 0.6))])


def money_bag():
    return icon([disc(C, C, 46, (0.14, 0.42, 0.22)),
                 shaded_disc(48, 58, 28, (0.78, 0.62, 0.32), (0.45, 0.32, 0.14)),
                 poly([(36, 18), (60, 18), (54, 34), (42, 34)], (0.7, 0.54, 0.26)),
                 box(38, 30, 58, 36, (0.45, 0.32, 0.14)),
                 box(44, 44, 52, 74, GOLDC), box(38, 48, 58, 54, GOLDC), box(38, 62, 58, 68, GOLDC)])


def reaper():
    return icon([disc(C, C, 46, (0.24, 0.5, 0.9)),
                 poly([(48, 10), (80, 88), (16, 88)], DARK), disc(48, 40, 14, (0.95, 0.92, 0.85)),
                 disc(43, 38, 3, DARK), disc(53, 38, 3, DARK),
                 box(70, 14, 74, 86, (0.55, 0.4, 0.25)), poly([(72, 12), (94, 22), (74, 24)], (0.85, 0.88, 0.92))])


def speed():
    return icon([disc(C, C, 46, (0.95, 0.55, 0.1)), poly(bolt, (1.0, 0.95, 0.4))])


def capacity():
    return icon([disc(C, C, 46, (0.35, 0.3, 0.6)), poly(ghost, (0.85, 0.95, 1.0)),
                 disc(41, 40, 4, DARK), disc(55, 40, 4, DARK)])


def ghost_glyph():
    # The carried-ghosts badge over a reaper: the ghost alone, no disc, so it
    # reads as a letter before the count.
    return icon([poly(ghost, (0.85, 0.95, 1.0)), disc(41, 40, 4, DARK), disc(55, 40, 4, DARK)])


def double_gain():
    return icon([disc(C, C, 46, (0.85, 0.2, 0.25)),
                 shaded_disc(38, 56, 22, GOLDC, GOLD_DARK), shaded_disc(58, 40, 22, GOLDC, GOLD_DARK)]
                + digit("2", 52, 30, 14, 22, 4, GOLD_DARK))


def speed_boost():
    return icon([disc(C, C, 46, (0.2, 0.55, 0.95)), poly(bolt, (1.0, 0.95, 0.4))])


def bat_boost():
    return icon([disc(C, C, 46, (0.45, 0.2, 0.6)), disc(66, 26, 12, (1.0, 0.95, 0.7)), poly(bat, DARK)])


def tip_marker():
    return icon([disc(C, C, 46, (0.9, 0.15, 0.15)), ring(C, C, 42, 46, WHITE),
                 box(42, 16, 54, 60, WHITE, 5), disc(48, 74, 7, WHITE)])


def ad_icon():
    return icon([box(6, 18, 90, 78, (0.95, 0.3, 0.3), 14), poly([(36, 30), (66, 48), (36, 66)], WHITE)])


def guide_hand():
    return icon([poly([(x + 3, y + 3) for x, y in hand], (0.1, 0.1, 0.1)), poly(hand, WHITE),
                 box(42, 58, 45, 80, (0.7, 0.7, 0.72)), box(54, 60, 57, 80, (0.7, 0.7, 0.72))])


def gear():
    # The settings button: a light cog with eight teeth on a slate disc.
    teeth = []
    for k in range(8):
        a = k * math.pi / 4
        ca, sa = math.cos(a), math.sin(a)
        pts = [(-7, 24), (7, 24), (6, 38), (-6, 38)]
        teeth.append(poly([(C + x * ca - y * sa, C + x * sa + y * ca) for x, y in pts], WHITE))
    return icon([disc(C, C, 46, (0.26, 0.3, 0.4))] + teeth + [disc(C, C, 27, WHITE), disc(C, C, 11, (0.26, 0.3, 0.4))])


def ranking(n):
    # Bronze for the first stages, then silver, gold and violet.
    tiers = [(0.8, 0.5, 0.25), (0.78, 0.8, 0.85), (0.98, 0.78, 0.18), (0.7, 0.45, 0.95)]
    col = tiers[min(3, (n - 1) // 3)]
    edge = tuple(c * 0.55 for c in col)
    layers = [poly([(26, 4), (42, 4), (50, 34), (34, 34)], (0.85, 0.2, 0.25)),
              poly([(54, 4), (70, 4), (62, 34), (46, 34)], (0.2, 0.4, 0.85)),
              shaded_disc(48, 58, 36, col, edge)]
    s = str(n)
    w, h, t = 16, 30, 5
    x = 48 - (len(s) * w + (len(s) - 1) * 6) / 2
    for ch in s:
        layers += digit(ch, x, 43, w, h, t, DARK)
        x += w + 6
    return icon(layers)


UI_SPRITES = {
    "coin": coin, "chest_16": chest(), "flyChest": chest(), "Upgrade_Treasure": money_bag(),
    "Upgrade_Hire": reaper(), "Upgrade_Speed": speed(), "Upgrade_Capacity": capacity(),
    "flyBoost": double_gain(), "flySpeed": speed_boost(), "boostDouble": double_gain(),
    "boostSpeed": speed_boost(), "boostBat": bat_boost(), "tip!03": tip_marker(), "adIcon": ad_icon(),
    "guideHand": guide_hand(), "settings": gear(), "ghostGlyph": ghost_glyph(),
}
for _n in range(1, 11):
    UI_SPRITES["ranking%d" % _n] = ranking(_n)
SPRITES.update({("UI", name): make for name, make in UI_SPRITES.items()})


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
