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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ui_style  # noqa: E402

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
    # Drawn at ui_style.SCALE pixels a unit; the border (in pixels) keeps the
    # rounded top, and the lip and shadow along the bottom, unstretched.
    w, h, radius = 96, 56, 14
    rows = ui_style.draw(w, h, ui_style.button_layers(w, h, radius), edge=(0.22, 0.22, 0.24))
    k = ui_style.SCALE
    top, bottom = radius + 3, h - (h - 4 - 6 - radius) + 1
    return w * k, h * k, rows, _settings([radius + 4, bottom, radius + 4, top])


def panel():
    # The plain light panel the world's signs tint (window cards use "card").
    w = h = 64
    radius = 14
    rows = rounded_panel(w, h, radius, 4, (0.98, 0.96, 0.92), (0.93, 0.9, 0.84), (0.45, 0.36, 0.28))
    return w, h, rows, [radius + 4, radius + 4, radius + 4, radius + 4]


def card():
    # A window card in its own colours (untinted): shadow, bronze frame, purple face.
    w = h = 72
    radius = 16
    rows = ui_style.draw(w, h, ui_style.card_layers(w, h, radius), edge=ui_style.OUTLINE)
    l, b, r, t = ui_style.CARD_SHADOW
    k = ui_style.SCALE
    return w * k, h * k, rows, _settings([l + radius + 2, b + radius + 2, r + radius + 2, t + radius + 2])


def inset():
    # A panel sunk into a card: lists, rows, the gold bar.
    w = h = 48
    radius = 12
    rows = ui_style.draw(w, h, ui_style.inset_layers(w, h, radius), edge=ui_style.OUTLINE)
    return w * ui_style.SCALE, h * ui_style.SCALE, rows, _settings([radius + 3] * 4)


def _settings(border_units):
    """A 2x sprite's settings: its border in pixels and its pixels a unit."""
    k = ui_style.SCALE
    return {"border": [b * k for b in border_units], "pixelsPerUnit": k}


SPRITES = {
    ("Common", "white"): white,
    ("Common", "circle"): circle,
    ("Common", "coin"): coin,
    ("Common", "star"): star,
    ("Common", "button"): button,
    ("Common", "panel"): panel,
    ("Common", "card"): card,
    ("Common", "inset"): inset,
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
    # Drawn at ui_style.SCALE pixels a design unit (192 x 192 for the 96-unit
    # badge), 2 x 2 samples a pixel, so the icons stay sharp on a dense screen.
    k = ui_style.SCALE

    def shade(x, y):
        for layer in reversed(layers):
            c = layer(x / k, y / k)
            if c is not None:
                return tuple(c[:3]) + (1.0,)
        return None

    def make():
        global SUPERSAMPLE
        kept, SUPERSAMPLE = SUPERSAMPLE, 2
        try:
            rows = render(ICON * k, ICON * k, shade)
        finally:
            SUPERSAMPLE = kept
        return ICON * k, ICON * k, edge_color(rows, edge), None
    return make


def vector_icon(layers, edge=ui_style.OUTLINE):
    """An icon from ui_style layers (distance shapes) in the 96-unit design
    space, drawn at ui_style.SCALE: clean edges, outlines and shading."""
    return lambda: (ICON * ui_style.SCALE, ICON * ui_style.SCALE, ui_style.draw(ICON, ICON, layers, edge=edge), None)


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


S = ui_style


def badge(color, rim=None):
    """The round badge under an icon: a dark outline, a darker rim, a lit face."""
    rim = rim or tuple(c * 0.62 for c in color)
    return [S.fill(S.sd_disc(C, C, 47), S.OUTLINE), S.fill(S.sd_disc(C, C, 45), rim),
            S.shade_lit(S.sd_disc(C, C, 41), color, C, C, 41, 0.22, 0.18)]


def outlined(sd, paint, width=3.0):
    """A shape with a dark outline round it; paint(sd) gives its own layer."""
    return [S.fill(S.sd_grow(sd, width), S.OUTLINE), paint(sd)]


def coin_face(cx, cy, r):
    """A gold coin: rim, lit face, an embossed ring and a shine."""
    return [S.fill(S.sd_disc(cx, cy, r), S.OUTLINE), S.fill(S.sd_disc(cx, cy, r - 2.5), S.GOLD_DARK),
            S.shade_lit(S.sd_disc(cx, cy, r * 0.8), S.GOLD, cx, cy, r * 0.8, 0.5, 0.25),
            S.fill(S.sd_grow(lambda x, y: abs(math.hypot(x - cx, y - cy) - r * 0.56), 1.4), S.GOLD_DARK),
            S.fill(S.sd_cut(S.sd_disc(cx - r * 0.18, cy - r * 0.18, r * 0.5),
                            S.sd_disc(cx - r * 0.05, cy - r * 0.05, r * 0.5)), (1, 1, 1), 0.7)]


def coin_icon():
    return vector_icon(coin_face(C, C, 46))


def chest():
    wood, wood_light, band = (0.55, 0.31, 0.13), (0.72, 0.45, 0.2), S.GOLD_DARK
    lid = S.sd_box(14, 24, 82, 48, 12)
    body = S.sd_box(14, 44, 82, 82, 5)
    layers = badge((0.42, 0.24, 0.58))
    layers += [S.fill(S.sd_grow(S.sd_union(lid, body), 3), S.OUTLINE),
               S.gradient(body, wood, (0.4, 0.22, 0.09), 44, 82),
               S.gradient(lid, wood_light, wood, 24, 48),
               S.fill(S.sd_box(14, 44, 82, 49), S.OUTLINE),  # the gap under the lid
               S.fill(S.sd_box(24, 24, 31, 82), band), S.fill(S.sd_box(65, 24, 72, 82), band),
               S.fill(S.sd_box(39, 38, 57, 60, 3), S.OUTLINE), S.gradient(S.sd_box(41, 40, 55, 58, 2), S.GOLD_LIGHT,
                                                                          S.GOLD, 40, 58),
               S.fill(S.sd_box(46.5, 46, 49.5, 53, 1), S.OUTLINE)]
    # A glint over the lid.
    layers += [S.fill(S.sd_union(S.sd_box(60, 8, 62, 22, 1), S.sd_box(54, 14, 68, 16, 1)), (1, 1, 0.85))]
    return vector_icon(layers)


def money_bag():
    # A tied sack with a coin on it (a clear bag, not a cross of bars).
    sack = S.sd_union(S.sd_disc(48, 62, 28), S.sd_poly([(36, 30), (60, 30), (68, 44), (28, 44)]))
    ears = S.sd_poly([(28, 12), (40, 20), (48, 12), (56, 20), (68, 12), (60, 30), (36, 30)])
    cloth, cloth_dark = (0.82, 0.64, 0.36), (0.55, 0.38, 0.18)
    layers = badge((0.16, 0.5, 0.26))
    layers += [S.fill(S.sd_grow(S.sd_union(sack, ears), 3), S.OUTLINE),
               S.shade_lit(ears, cloth, 48, 20, 14, 0.2, 0.3),
               S.shade_lit(sack, cloth, 48, 60, 30, 0.3, 0.35),
               S.fill(S.sd_box(34, 26, 62, 34, 3), S.OUTLINE), S.fill(S.sd_box(36, 27.5, 60, 32.5, 2), cloth_dark)]
    layers += coin_face(48, 64, 15)
    return vector_icon(layers)


BOLT = [(58, 6), (22, 54), (44, 54), (34, 90), (76, 38), (54, 38), (66, 6)]


def bolt_icon(background):
    layers = badge(background)
    layers += outlined(S.sd_poly(BOLT), lambda sd: S.gradient(sd, (1.0, 0.98, 0.6), (1.0, 0.72, 0.1), 6, 90))
    return vector_icon(layers)


def reaper():
    robe = S.sd_poly([(48, 14), (66, 30), (78, 88), (18, 88), (30, 30)])
    hood_hole = S.sd_disc(48, 42, 15)
    handle = S.sd_rotate(S.sd_box(69, 10, 75, 88, 2), 72, 50, 0.18)
    # The blade curves from the top of the handle down over the hood.
    outer = [(70 + 28 * math.cos(math.radians(a)), 40 + 28 * math.sin(math.radians(a))) for a in range(-88, -166, -6)]
    inner = [(72 + 26 * math.cos(math.radians(a)), 48 + 26 * math.sin(math.radians(a))) for a in range(-160, -86, 6)]
    blade = S.sd_poly(outer + inner)
    layers = badge((0.25, 0.52, 0.92))
    layers += outlined(handle, lambda sd: S.fill(sd, (0.6, 0.42, 0.24)), 2.5)
    layers += outlined(robe, lambda sd: S.gradient(sd, (0.26, 0.22, 0.34), (0.1, 0.08, 0.14), 14, 88))
    layers += [S.fill(hood_hole, S.OUTLINE), S.shade_lit(S.sd_disc(48, 44, 11), (0.95, 0.92, 0.84), 48, 44, 11),
               S.fill(S.sd_disc(44, 43, 2.8), S.OUTLINE), S.fill(S.sd_disc(52, 43, 2.8), S.OUTLINE)]
    layers += outlined(blade, lambda sd: S.gradient(sd, (0.95, 0.97, 1.0), (0.62, 0.66, 0.72), 12, 30), 2.5)
    return vector_icon(layers)


GHOST = [(28, 84), (28, 40), (34, 24), (48, 16), (62, 24), (68, 40), (68, 84), (60, 76), (54, 84), (48, 76),
         (42, 84), (36, 76)]


def ghost_shape(dx=0.0, dy=0.0, k=1.0):
    head = S.sd_disc(48 + dx, 40 + dy, 20 * k)
    body = S.sd_poly([(48 + dx + (x - 48) * k, 40 + dy + (y - 40) * k) for x, y in GHOST if y >= 40])
    return S.sd_union(head, body)


def capacity():
    pale, shade = (0.9, 0.97, 1.0), (0.62, 0.74, 0.9)
    layers = badge((0.4, 0.32, 0.66))
    # Two ghosts, one behind the other: more carried at once.
    layers += outlined(ghost_shape(-12, -6, 0.8), lambda sd: S.gradient(sd, shade, (0.45, 0.55, 0.75), 14, 80))
    layers += outlined(ghost_shape(6, 4, 0.9), lambda sd: S.gradient(sd, pale, shade, 22, 86))
    layers += [S.fill(S.sd_disc(49, 44, 3.4), S.OUTLINE), S.fill(S.sd_disc(59, 44, 3.4), S.OUTLINE)]
    return vector_icon(layers)


def bat_boost():
    bat_pts = [(6, 44), (24, 30), (36, 38), (42, 26), (48, 34), (54, 26), (60, 38), (72, 30), (90, 44), (80, 54),
               (72, 48), (64, 62), (48, 56), (32, 62), (24, 48), (16, 54)]
    layers = badge((0.46, 0.22, 0.62))
    layers += [S.fill(S.sd_disc(68, 24, 13), (1.0, 0.95, 0.72), 0.95)]
    layers += outlined(S.sd_poly(bat_pts), lambda sd: S.gradient(sd, (0.2, 0.16, 0.26), (0.06, 0.05, 0.08), 26, 62),
                       2.0)
    layers = [(sd, paint, soft) for sd, paint, soft in layers]
    # The outline of the bat is lighter than the night so it stands off the badge.
    layers[-2] = S.fill(S.sd_grow(S.sd_poly(bat_pts), 2.0), (0.78, 0.7, 0.9))
    layers += [S.fill(S.sd_disc(44, 44, 2.6), (1.0, 0.22, 0.18)), S.fill(S.sd_disc(52, 44, 2.6), (1.0, 0.22, 0.18))]
    return vector_icon(layers)


def gear():
    # The settings button: a light cog with eight teeth on a slate badge.
    teeth = [S.sd_rotate(S.sd_box(C - 7, C - 39, C + 7, C - 20, 2.5), C, C, k * math.pi / 4) for k in range(8)]
    cog = S.sd_cut(S.sd_union(S.sd_disc(C, C, 28), *teeth), S.sd_disc(C, C, 11))
    layers = badge((0.3, 0.34, 0.46))
    layers += outlined(cog, lambda sd: S.shade_lit(sd, (0.9, 0.92, 0.96), C, C, 38, 0.3, 0.3))
    return vector_icon(layers)


def ghost_glyph():
    # The carried-ghosts badge over a reaper: the ghost alone, no disc, so it
    # reads as a letter before the count.
    return icon([poly(ghost, (0.85, 0.95, 1.0)), disc(41, 40, 4, DARK), disc(55, 40, 4, DARK)])


def double_gain():
    return icon([disc(C, C, 46, (0.85, 0.2, 0.25)),
                 shaded_disc(38, 56, 22, GOLDC, GOLD_DARK), shaded_disc(58, 40, 22, GOLDC, GOLD_DARK)]
                + digit("2", 52, 30, 14, 22, 4, GOLD_DARK))


def tip_marker():
    return icon([disc(C, C, 46, (0.9, 0.15, 0.15)), ring(C, C, 42, 46, WHITE),
                 box(42, 16, 54, 60, WHITE, 5), disc(48, 74, 7, WHITE)])


def ad_icon():
    return icon([box(6, 18, 90, 78, (0.95, 0.3, 0.3), 14), poly([(36, 30), (66, 48), (36, 66)], WHITE)])


def guide_hand():
    return icon([poly([(x + 3, y + 3) for x, y in hand], (0.1, 0.1, 0.1)), poly(hand, WHITE),
                 box(42, 58, 45, 80, (0.7, 0.7, 0.72)), box(54, 60, 57, 80, (0.7, 0.7, 0.72))])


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
    "coin": coin_icon(), "chest_16": chest(), "flyChest": chest(), "Upgrade_Treasure": money_bag(),
    "Upgrade_Hire": reaper(), "Upgrade_Speed": bolt_icon((0.95, 0.52, 0.1)), "Upgrade_Capacity": capacity(),
    "flyBoost": double_gain(), "flySpeed": bolt_icon((0.22, 0.55, 0.95)), "boostDouble": double_gain(),
    "boostSpeed": bolt_icon((0.22, 0.55, 0.95)), "boostBat": bat_boost(), "tip!03": tip_marker(), "adIcon": ad_icon(),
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
                json.dump(border if isinstance(border, dict) else {"border": border}, f)
                f.write("\n")
        elif os.path.exists(settings):
            os.remove(settings)
        print("wrote", os.path.normpath(base + ".png"))


if __name__ == "__main__":
    main()
