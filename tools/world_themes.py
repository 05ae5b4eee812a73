"""The look of the worlds after the first: a palette and props of their own
for each, used by tools/make_world_assets.py. The worlds themselves come
from the world table (assets/refdata/world.tsv); a world without a theme
here gets a palette drawn from its index and no props.

Props stand outside the walked ground's paths (the street, the yard's queue
lanes, the way to the submit point) and carry no navigation parts, so the
mesh every world bakes is the same flat ground.

Only the Python standard library is used.
"""

import colorsys
import os

# Colours of each world's ground, yard, street, fence, trees and the submit
# point's rune.
PALETTES = {
    # A chapel yard: warm turf, a sandstone yard, the chapel's red roof.
    3: {"ground": "#3A4A2C", "yard": "#4E4638", "street": "#5C5448", "fence": "#3A3028", "tree": "#4A3A26",
        "fog": "#D8A04A", "pavement": "#6A6256", "plaza": "#5E5648", "lamp": "#FFB860"},
    # A frozen cemetery: snow, ice-grey stone, blue shadows.
    4: {"ground": "#B8C8D8", "yard": "#8E9CB0", "street": "#A4B0C0", "fence": "#4A5668", "tree": "#3A4658",
        "fog": "#8AD8FF", "pavement": "#9AA6B6", "plaza": "#8894A8", "lamp": "#C8ECFF"},
    # A catacomb garden: dark moss, bone-coloured stone, green light.
    5: {"ground": "#24301F", "yard": "#4A463C", "street": "#5A5448", "fence": "#6A6254", "tree": "#2E3A22",
        "fog": "#7AFF8A", "pavement": "#56524A", "plaza": "#4C4A40", "lamp": "#9AFF9A"},
}


def table_indices(assets_root):
    """The Index of every row of the world table, in table order."""
    path = os.path.join(assets_root, "refdata", "world.tsv")
    with open(path, encoding="utf-8") as f:
        lines = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    # Two header lines: the column types, then the column names.
    names = lines[1]
    col = names.index("Index")
    return [int(row[col]) for row in lines[2:]]


def fallback_palette(index):
    """A palette for a world without a theme: the hue turns with the index."""
    h = (index * 0.17) % 1.0

    def hexcol(l, s):
        r, g, b = colorsys.hls_to_rgb(h, l, s)
        return "#%02X%02X%02X" % (int(r * 255), int(g * 255), int(b * 255))

    return {"ground": hexcol(0.2, 0.25), "yard": hexcol(0.22, 0.12), "street": hexcol(0.3, 0.08),
            "fence": hexcol(0.15, 0.1), "tree": hexcol(0.17, 0.2), "fog": hexcol(0.6, 0.6),
            "pavement": hexcol(0.34, 0.06), "plaza": hexcol(0.3, 0.08), "lamp": hexcol(0.75, 0.9)}


# --- helpers (the engine's template format, as make_world_assets writes it) ---


def _node(name, pos=None, rot=None, scale=None, comps=None, children=None):
    n = {"name": name}
    if pos is not None:
        n["position"] = [round(v, 4) for v in pos]
    if rot is not None:
        n["rotation"] = rot
    if scale is not None:
        n["scale"] = scale
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def _mesh(name, shape, pos, scale, color, rot=None, lit=True):
    c = {"type": "MeshRenderer", "mesh": shape, "color": color}
    if not lit:
        c["lit"] = False
    return _node(name, pos, rot, scale, [c])


# --- props of each world ---------------------------------------------------------


def _hollow(colors):
    """Haunted Hollow: banks of mist low on the ground and leaning dead trees."""
    out = []
    for k, (x, z, w) in enumerate([(-12.0, -6.0, 6.0), (-13.0, 26.0, 7.0), (16.0, 34.0, 6.0), (26.0, -10.0, 5.0),
                                   (-14.0, 50.0, 8.0), (17.0, 62.0, 7.0)]):
        out.append(_mesh("mist%d" % k, "Sphere", [x, 0.2, z], [w, 0.5, w * 0.6], "#8AB8B0", lit=False))
    for k, (x, z, lean) in enumerate([(-9.0, -12.0, 12), (27.0, 8.0, -10), (-15.0, 36.0, 8), (15.5, 48.0, -14)]):
        out.append(_node("deadTree%d" % k, [x, 0, z], rot=[0, 0, lean], children=[
            _mesh("trunk", "Cylinder", [0, 1.8, 0], [0.3, 1.8, 0.3], colors["tree"]),
            _mesh("branch", "Box", [0.5, 2.8, 0], [1.2, 0.1, 0.1], colors["tree"], rot=[0, 0, 25]),
        ]))
    return out


def _chapel_yard(colors):
    """Chapel Yard: a small chapel beside the graves, hedges and a bell post."""
    chapel = _node("Chapel", [-12.0, 0, -8.0], children=[
        _mesh("nave", "Box", [0, 2.0, 0], [5.0, 4.0, 8.0], "#B8A888"),
        _mesh("roof", "Box", [0, 4.6, 0], [5.6, 1.2, 8.4], "#8A3A2A"),
        _mesh("tower", "Box", [0, 3.5, -4.6], [2.2, 7.0, 2.2], "#A89878"),
        _mesh("spire", "Cone", [0, 8.2, -4.6], [1.6, 2.4, 1.6], "#6A2A22"),
        _mesh("door", "Box", [2.52, 1.2, 0], [0.06, 2.4, 1.4], "#4A2E1E"),
        _mesh("window", "Box", [2.52, 2.8, -2.5], [0.05, 1.2, 0.8], "#FFD98A", lit=False),
    ])
    out = [chapel]
    # Beside the reapers' line and between the houses, clear of where people walk.
    for k, (x, z, length) in enumerate([(-7.0, 9.0, 5.0), (7.0, 9.0, 5.0), (-9.0, 35.0, 6.0), (9.0, 49.0, 6.0)]):
        out.append(_mesh("hedge%d" % k, "Box", [x, 0.5, z], [0.9, 1.0, length], "#2E4A26"))
    out.append(_node("BellPost", [26.0, 0, -6.0], children=[
        _mesh("post", "Box", [0, 1.8, 0], [0.25, 3.6, 0.25], "#5A4030"),
        _mesh("beam", "Box", [0, 3.5, 0], [1.4, 0.2, 0.2], "#5A4030"),
        _mesh("bell", "Cone", [0, 3.0, 0], [0.6, 0.7, 0.6], "#C8A040"),
    ]))
    return out


def _frozen_cemetery(colors):
    """Frozen Cemetery: snow drifts, ice crystals and snowy pines."""
    out = []
    for k, (x, z, w) in enumerate([(-11.0, -4.0, 4.0), (26.0, -6.0, 5.0), (-14.0, 22.0, 5.0), (15.0, 30.0, 4.0),
                                   (-13.0, 60.0, 6.0), (16.0, 72.0, 5.0)]):
        out.append(_mesh("drift%d" % k, "Sphere", [x, 0.1, z], [w, 0.8, w * 0.7], "#E8F0F8"))
    for k, (x, z, h) in enumerate([(-8.5, -12.0, 1.6), (24.0, 2.0, 2.2), (-15.5, 44.0, 1.8), (16.5, 44.0, 2.0)]):
        out.append(_mesh("crystal%d" % k, "Cone", [x, h / 2, z], [0.5, h, 0.5], "#9AE0FF", lit=False))
    for k, (x, z) in enumerate([(-10.0, 4.0), (27.0, 12.0), (-16.0, 72.0)]):
        out.append(_node("pine%d" % k, [x, 0, z], children=[
            _mesh("trunk", "Cylinder", [0, 0.6, 0], [0.25, 0.6, 0.25], colors["tree"]),
            _mesh("low", "Cone", [0, 1.9, 0], [1.8, 1.6, 1.8], "#2E4A46"),
            _mesh("high", "Cone", [0, 3.1, 0], [1.2, 1.3, 1.2], "#DDE8F0"),
        ]))
    return out


def _catacomb_garden(colors):
    """Catacomb Garden: stone arches over the catacombs' stairs, pillars with
    ivy and beds of pale flowers."""
    out = []
    for k, (x, z) in enumerate([(-11.0, -10.0), (26.0, -10.0), (-14.0, 30.0)]):
        out.append(_node("Arch%d" % k, [x, 0, z], children=[
            _mesh("pillarL", "Box", [-1.4, 1.6, 0], [0.6, 3.2, 0.6], "#8A8270"),
            _mesh("pillarR", "Box", [1.4, 1.6, 0], [0.6, 3.2, 0.6], "#8A8270"),
            _mesh("lintel", "Box", [0, 3.4, 0], [3.6, 0.5, 0.7], "#9A9280"),
            _mesh("stairs", "Box", [0, 0.03, 0.9], [2.2, 0.06, 1.6], "#1A1A16", lit=False),
        ]))
    for k, (x, z) in enumerate([(-8.5, 21.0), (8.5, 35.0), (-8.5, 49.0), (8.5, 63.0)]):
        out.append(_node("Pillar%d" % k, [x, 0, z], children=[
            _mesh("stone", "Cylinder", [0, 1.2, 0], [0.45, 1.2, 0.45], "#8A8270"),
            _mesh("ivy", "Box", [0.3, 1.0, 0.3], [0.2, 1.6, 0.2], "#3A6A2A"),
        ]))
    for k, (x, z) in enumerate([(-12.0, 8.0), (15.0, 20.0), (-12.5, 64.0), (16.0, 80.0)]):
        out.append(_mesh("flowers%d" % k, "Box", [x, 0.15, z], [3.0, 0.3, 2.0], "#C8D8A8"))
    return out


PROPS = {2: _hollow, 3: _chapel_yard, 4: _frozen_cemetery, 5: _catacomb_garden}


def props(index, colors):
    """The extra scenery of world `index` (none for the first world)."""
    make = PROPS.get(index)
    return make(colors) if make else []
