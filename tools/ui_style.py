"""The interface's look, shared by the sprite and window generators.

Two halves:
- the palette and the panel styles (card, inset, button) that the window
  generators (make_windows.py, make_settings_window.py) name, so every
  window has the same frame, shadow and colours;
- a small drawing kit of signed distance shapes (disc, box, polygon) that
  make_sprites.py draws the panels and icons with: a shape's edge is
  smoothed from its distance alone, so a sprite drawn at twice its size on
  screen (SCALE) has sharp, clean edges without supersampling.

Only the Python standard library is used.
"""

import math

# --- The palette --------------------------------------------------------------
# Night purples of the sky, the gold of the coins, and a bronze for frames.
NIGHT = (0.12, 0.10, 0.16)
NIGHT_DEEP = (0.07, 0.06, 0.10)
CARD_TOP = (0.25, 0.21, 0.33)
CARD_BOTTOM = (0.16, 0.13, 0.22)
INSET_TOP = (0.10, 0.09, 0.14)
INSET_BOTTOM = (0.14, 0.12, 0.19)
BRONZE = (0.80, 0.62, 0.30)
BRONZE_LIGHT = (1.0, 0.86, 0.52)
BRONZE_DARK = (0.42, 0.30, 0.14)
OUTLINE = (0.06, 0.05, 0.09)
GOLD = (0.98, 0.80, 0.22)
GOLD_LIGHT = (1.0, 0.94, 0.62)
GOLD_DARK = (0.70, 0.46, 0.08)
WHITE = (0.97, 0.97, 1.0)

# Sprites are drawn at SCALE pixels per canvas unit (their settings file says so).
SCALE = 2

# The panel styles by name, as the window generators use them: the sprite
# (pack, name) and the tint its image gets (white: the sprite's own colours).
CARD = ("Common", "card")
INSET = ("Common", "inset")
BUTTON = ("Common", "button")
# Canvas units a card's drop shadow takes beside its visible face (left,
# bottom, right, top): the face is that much smaller than the card's rectangle.
CARD_SHADOW = (8, 14, 8, 4)


def clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def smoothstep(e0, e1, x):
    t = clamp01((x - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


# --- Signed distances (negative inside) in design units ----------------------

def sd_disc(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def sd_box(x0, y0, x1, y1, radius=0.0):
    w, h = x1 - x0, y1 - y0
    radius = min(radius, w / 2, h / 2)

    def f(x, y):
        qx = abs(x - x0 - w / 2) - (w / 2 - radius)
        qy = abs(y - y0 - h / 2) - (h / 2 - radius)
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius
    return f


def sd_poly(points):
    n = len(points)

    def f(x, y):
        d = float("inf")
        sign = 1.0
        j = n - 1
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[j]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey or 1e-9))
            dx, dy = wx - ex * t, wy - ey * t
            d = min(d, dx * dx + dy * dy)
            c1, c2, c3 = y >= ay, y < by, ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                sign = -sign
            j = i
        return sign * math.sqrt(d)
    return f


def sd_union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def sd_cut(f, g):
    """f with g taken out of it."""
    return lambda x, y: max(f(x, y), -g(x, y))


def sd_grow(f, by):
    return lambda x, y: f(x, y) - by


def sd_move(f, dx, dy):
    return lambda x, y: f(x - dx, y - dy)


def sd_rotate(f, cx, cy, angle):
    c, s = math.cos(-angle), math.sin(-angle)
    return lambda x, y: f(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c)


# --- Layers and the canvas ---------------------------------------------------
# A layer is (distance, paint, softness): paint(x, y) gives (r, g, b, a); the
# layer covers a point fully one pixel inside its edge and not at all one
# pixel outside; softness (design units) blurs that edge (a shadow).

def fill(sd, color, alpha=1.0):
    col = tuple(color) + (alpha,)
    return (sd, lambda x, y: col, 0.0)


def gradient(sd, top, bottom, y0, y1, alpha=1.0):
    def paint(x, y):
        return mix(top, bottom, clamp01((y - y0) / ((y1 - y0) or 1))) + (alpha,)
    return (sd, paint, 0.0)


def shade_lit(sd, color, cx, cy, r, light=0.28, dark=0.22):
    """Lit from the top left: lighter towards it, darker away."""
    def paint(x, y):
        t = clamp01(((cx - x) + (cy - y)) / (2 * r) + 0.5)
        if t > 0.5:
            c = mix(color, (1, 1, 1), (t - 0.5) * 2 * light)
        else:
            c = mix(color, (0, 0, 0), (0.5 - t) * 2 * dark)
        return c + (1.0,)
    return (sd, paint, 0.0)


def shadow(sd, softness, alpha=0.5, color=(0, 0, 0)):
    col = tuple(color) + (alpha,)
    return (sd, lambda x, y: col, softness)


def outlined(sd, paint_layer_fn, width, color=OUTLINE):
    """The shape with a dark outline `width` wide around it (outside its edge)."""
    return [fill(sd_grow(sd, width), color), paint_layer_fn(sd)]


def draw(width, height, layers, scale=SCALE, edge=(0.0, 0.0, 0.0)):
    """Composites the layers over a transparent canvas of width x height design
    units, at `scale` pixels a unit. Returns rows of (r, g, b, a) in 0..255;
    fully transparent pixels keep the colour `edge` so filtering never darkens."""
    pw, ph = int(round(width * scale)), int(round(height * scale))
    rows = []
    for py in range(ph):
        row = []
        y = (py + 0.5) / scale
        for px in range(pw):
            x = (px + 0.5) / scale
            r = g = b = a = 0.0
            for sd, paint, soft in layers:
                d = sd(x, y)
                if soft > 0:
                    cover = 1.0 - smoothstep(-soft, soft, d)
                else:
                    cover = clamp01(0.5 - d * scale)
                if cover <= 0.0:
                    continue
                cr, cg, cb, ca = paint(x, y)
                ca *= cover
                if ca <= 0.0:
                    continue
                out = ca + a * (1 - ca)
                r = (cr * ca + r * a * (1 - ca)) / out
                g = (cg * ca + g * a * (1 - ca)) / out
                b = (cb * ca + b * a * (1 - ca)) / out
                a = out
            if a <= 0.0:
                r, g, b = edge
            row.append((int(round(clamp01(r) * 255)), int(round(clamp01(g) * 255)), int(round(clamp01(b) * 255)),
                        int(round(clamp01(a) * 255))))
        rows.append(row)
    return rows


# --- The panels ----------------------------------------------------------------

def card_layers(w, h, radius=16):
    """A window card: a soft shadow below, a dark outline, a bronze frame with
    a light top line, and a night-purple face lighter at the top."""
    l, b, r, t = CARD_SHADOW
    face = sd_box(l, t, w - r, h - b, radius)
    return [
        shadow(sd_move(sd_box(l, t, w - r, h - b, radius), 0, 5), 6, 0.55),
        fill(face, OUTLINE),
        gradient(sd_grow(face, -2), BRONZE_LIGHT, BRONZE_DARK, t, h - b),
        gradient(sd_grow(face, -5), BRONZE_DARK, BRONZE, t, h - b),
        gradient(sd_grow(face, -7), CARD_TOP, CARD_BOTTOM, t, h - b),
    ]


def inset_layers(w, h, radius=12):
    """A panel inside a card (lists, the gold bar): sunk in, a dark face with a
    thin bronze rim and a shade along its top edge."""
    face = sd_box(1, 1, w - 1, h - 1, radius)
    return [
        fill(face, OUTLINE),
        fill(sd_grow(face, -1.5), BRONZE_DARK),
        gradient(sd_grow(face, -3), INSET_TOP, INSET_BOTTOM, 3, 3 + 18),
    ]


def button_layers(w, h, radius=16):
    """A button face to be tinted: white on top, a darker lip at the bottom
    (its thickness), a dark outline and a small shadow under it."""
    face_bottom = h - 4
    body = sd_box(2, 1, w - 2, face_bottom, radius)
    top = sd_box(2, 1, w - 2, face_bottom - 6, radius)
    return [
        shadow(sd_move(body, 0, 2), 2.5, 0.45),
        fill(sd_grow(body, 0), (0.22, 0.22, 0.24)),
        fill(sd_grow(body, -2), (0.62, 0.62, 0.64)),
        gradient(sd_grow(top, -2), (1.0, 1.0, 1.0), (0.84, 0.84, 0.86), 3, face_bottom - 8),
        # A soft shine along the top.
        fill(sd_box(10, 5, w - 10, 11, 3), (1.0, 1.0, 1.0), 0.55),
    ]
