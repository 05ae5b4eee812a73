#!/usr/bin/env python3
"""Builds the game's low-poly models and writes them as binary glTF 2.0.

Usage: tools/make_models.py [ASSETS_DIR]   (default: the repository's assets/)

Writes Models/<name>.glb. Every model is made of simple solids (boxes,
prisms, cones, low spheres) with flat faces, coloured by material: base
colour, an emissive colour for things that glow (lamps, eyes, ghosts) and
blending for see-through ones. Parts that move (arms, legs, the scythe, door
leaves, wings, gate leaves) are nodes of their own, placed at their pivot, so
animations can turn them. Units are metres; y is up; a model stands on y 0
and faces +z, towards the camera of the street.

Only the Python standard library is used.
"""

import json
import math
import random
import os
import struct
import sys

# ---------------------------------------------------------------- materials

PALETTE = {
    # name: (r, g, b, a), emissive (r, g, b)
    "skin": ((0.93, 0.74, 0.60, 1), None),
    "skin_dark": ((0.55, 0.38, 0.27, 1), None),
    "skin_pale": ((0.97, 0.85, 0.75, 1), None),
    "eye": ((0.08, 0.07, 0.07, 1), None),
    "robe": ((0.16, 0.14, 0.22, 1), None),
    "robe_edge": ((0.36, 0.30, 0.48, 1), None),
    "hood_in": ((0.02, 0.02, 0.03, 1), None),
    "reaper_eye": ((1.0, 0.45, 0.15, 1), (1.0, 0.45, 0.1)),
    "wood": ((0.45, 0.30, 0.18, 1), None),
    "wood_dark": ((0.30, 0.19, 0.11, 1), None),
    "steel": ((0.78, 0.82, 0.88, 1), (0.12, 0.14, 0.18)),
    "ghost": ((0.72, 0.92, 1.0, 0.55), (0.22, 0.38, 0.50)),
    "ghost_eye": ((0.10, 0.20, 0.35, 0.9), None),
    "bat": ((0.18, 0.14, 0.22, 1), None),
    "bat_wing": ((0.28, 0.20, 0.34, 1), None),
    "bat_eye": ((1.0, 0.2, 0.15, 1), (1.0, 0.15, 0.1)),
    "bone": ((0.92, 0.89, 0.80, 1), None),
    "stone": ((0.56, 0.58, 0.62, 1), None),
    "stone_light": ((0.70, 0.72, 0.76, 1), None),
    "stone_dark": ((0.38, 0.40, 0.45, 1), None),
    "marble": ((0.84, 0.85, 0.88, 1), None),
    "pit": ((0.07, 0.05, 0.04, 1), None),
    "mound": ((0.50, 0.38, 0.27, 1), None),
    "flower": ((0.90, 0.30, 0.38, 1), None),
    "sale": ((0.62, 0.95, 0.50, 1), (0.35, 0.65, 0.25)),
    "moss": ((0.30, 0.42, 0.28, 1), None),
    "earth": ((0.30, 0.22, 0.17, 1), None),
    "grass": ((0.20, 0.32, 0.22, 1), None),
    "grass_dark": ((0.15, 0.25, 0.18, 1), None),
    "cobble": ((0.40, 0.40, 0.44, 1), None),
    "path": ((0.52, 0.45, 0.36, 1), None),
    "iron": ((0.16, 0.16, 0.19, 1), None),
    "gold": ((1.0, 0.78, 0.22, 1), (0.35, 0.22, 0.0)),
    "lamp_glass": ((1.0, 0.85, 0.45, 1), (1.0, 0.72, 0.30)),
    "window": ((1.0, 0.80, 0.40, 1), (0.85, 0.58, 0.20)),
    "rune": ((0.55, 0.95, 1.0, 1), (0.35, 0.80, 1.0)),
    "leaf": ((0.16, 0.30, 0.22, 1), None),
    "leaf_dark": ((0.12, 0.22, 0.18, 1), None),
    "bark": ((0.28, 0.21, 0.17, 1), None),
    "roof_red": ((0.60, 0.22, 0.18, 1), None),
    "roof_blue": ((0.22, 0.30, 0.50, 1), None),
    "roof_green": ((0.22, 0.42, 0.30, 1), None),
    "roof_brown": ((0.42, 0.28, 0.20, 1), None),
    "roof_purple": ((0.40, 0.25, 0.48, 1), None),
    "wall_cream": ((0.90, 0.84, 0.70, 1), None),
    "wall_pink": ((0.88, 0.66, 0.64, 1), None),
    "wall_blue": ((0.62, 0.72, 0.84, 1), None),
    "wall_brick": ((0.62, 0.36, 0.28, 1), None),
    "wall_stone": ((0.66, 0.64, 0.60, 1), None),
    "door": ((0.36, 0.22, 0.14, 1), None),
    "cloth_red": ((0.78, 0.22, 0.20, 1), None),
    "cloth_blue": ((0.22, 0.38, 0.72, 1), None),
    "cloth_green": ((0.28, 0.58, 0.32, 1), None),
    "cloth_yellow": ((0.92, 0.74, 0.22, 1), None),
    "cloth_purple": ((0.52, 0.30, 0.66, 1), None),
    "cloth_white": ((0.88, 0.88, 0.86, 1), None),
    "cloth_grey": ((0.42, 0.42, 0.46, 1), None),
    "cloth_brown": ((0.50, 0.34, 0.22, 1), None),
    "denim": ((0.24, 0.30, 0.46, 1), None),
    "shoe": ((0.16, 0.12, 0.10, 1), None),
    "hair_black": ((0.10, 0.08, 0.08, 1), None),
    "hair_brown": ((0.38, 0.22, 0.12, 1), None),
    "hair_blond": ((0.92, 0.78, 0.42, 1), None),
    "hair_red": ((0.72, 0.30, 0.14, 1), None),
    "hair_grey": ((0.74, 0.74, 0.76, 1), None),
    "submit": ((0.30, 0.32, 0.40, 1), None),
}


# ---------------------------------------------------------------- geometry

def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def normalize(a):
    n = math.sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])
    return (a[0] / n, a[1] / n, a[2] / n) if n > 1e-12 else (0.0, 1.0, 0.0)


def rot_y(p, deg):
    r = math.radians(deg)
    c, s = math.cos(r), math.sin(r)
    return (p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c)


def rot_x(p, deg):
    r = math.radians(deg)
    c, s = math.cos(r), math.sin(r)
    return (p[0], p[1] * c - p[2] * s, p[1] * s + p[2] * c)


def rot_z(p, deg):
    r = math.radians(deg)
    c, s = math.cos(r), math.sin(r)
    return (p[0] * c - p[1] * s, p[0] * s + p[1] * c, p[2])


class Mesh:
    """Triangles grouped by material, counter-clockwise seen from outside."""

    def __init__(self):
        self.tris = {}  # material -> list of (a, b, c)

    def tri(self, mat, a, b, c):
        self.tris.setdefault(mat, []).append((a, b, c))

    def quad(self, mat, a, b, c, d):
        self.tri(mat, a, b, c)
        self.tri(mat, a, c, d)

    def extend(self, other, transform=None):
        for mat, tris in other.tris.items():
            for t in tris:
                self.tri(mat, *[transform(p) if transform else p for p in t])

    def transformed(self, fn):
        m = Mesh()
        m.extend(self, fn)
        return m


def place(mesh, offset=(0, 0, 0), rx=0.0, ry=0.0, rz=0.0, s=(1, 1, 1)):
    """The mesh scaled, turned (z, then x, then y) and moved."""
    def fn(p):
        q = (p[0] * s[0], p[1] * s[1], p[2] * s[2])
        if rz:
            q = rot_z(q, rz)
        if rx:
            q = rot_x(q, rx)
        if ry:
            q = rot_y(q, ry)
        return add(q, offset)
    return mesh.transformed(fn)


def box(mat, size, center=(0, 0, 0), top_scale=1.0):
    """A box; top_scale < 1 narrows its top face (a tapered block)."""
    m = Mesh()
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    tx, tz = hx * top_scale, hz * top_scale
    b = [(-hx, -hy, -hz), (hx, -hy, -hz), (hx, -hy, hz), (-hx, -hy, hz)]
    t = [(-tx, hy, -tz), (tx, hy, -tz), (tx, hy, tz), (-tx, hy, tz)]
    b = [add(p, center) for p in b]
    t = [add(p, center) for p in t]
    m.quad(mat, t[0], t[3], t[2], t[1])  # top
    m.quad(mat, b[0], b[1], b[2], b[3])  # bottom
    for i in range(4):
        j = (i + 1) % 4
        m.quad(mat, b[i], t[i], t[j], b[j])
    return fix_winding(m, center)


def prism(mat, r_bottom, r_top, height, sides=8, center=(0, 0, 0), phase=0.0, caps=True):
    """A frustum around y from center.y to center.y + height (r_top 0: a cone)."""
    m = Mesh()
    cx, cy, cz = center
    ring = []
    for i in range(sides):
        a = 2 * math.pi * (i + phase) / sides
        ring.append((math.cos(a), math.sin(a)))
    for i in range(sides):
        j = (i + 1) % sides
        b0 = (cx + ring[i][0] * r_bottom, cy, cz + ring[i][1] * r_bottom)
        b1 = (cx + ring[j][0] * r_bottom, cy, cz + ring[j][1] * r_bottom)
        t0 = (cx + ring[i][0] * r_top, cy + height, cz + ring[i][1] * r_top)
        t1 = (cx + ring[j][0] * r_top, cy + height, cz + ring[j][1] * r_top)
        if r_top > 1e-6:
            m.quad(mat, b0, t0, t1, b1)
            if caps:
                m.tri(mat, (cx, cy + height, cz), t1, t0)
        else:
            m.tri(mat, b0, t0, b1)
        if caps:
            m.tri(mat, (cx, cy, cz), b0, b1)
    return fix_winding(m, (cx, cy + height / 2, cz))


def sphere(mat, radius, center=(0, 0, 0), sides=8, rings=5, s=(1, 1, 1)):
    m = Mesh()

    def pt(ri, si):
        th = math.pi * ri / rings
        ph = 2 * math.pi * si / sides
        return (center[0] + math.sin(th) * math.cos(ph) * radius * s[0], center[1] + math.cos(th) * radius * s[1],
                center[2] + math.sin(th) * math.sin(ph) * radius * s[2])
    for ri in range(rings):
        for si in range(sides):
            a, b, c, d = pt(ri, si), pt(ri, si + 1), pt(ri + 1, si + 1), pt(ri + 1, si)
            if ri == 0:
                m.tri(mat, a, c, d)
            elif ri == rings - 1:
                m.tri(mat, a, b, d)
            else:
                m.quad(mat, a, b, c, d)
    return fix_winding(m, center)


def fix_winding(m, center):
    """Turns every triangle of a convex solid to face away from `center`."""
    out = Mesh()
    for mat, tris in m.tris.items():
        for a, b, c in tris:
            n = cross(sub(b, a), sub(c, a))
            mid = scale(add(add(a, b), c), 1 / 3)
            if n[0] * (mid[0] - center[0]) + n[1] * (mid[1] - center[1]) + n[2] * (mid[2] - center[2]) < 0:
                b, c = c, b
            out.tri(mat, a, b, c)
    return out


def slab(mat, points, thickness, z=0.0):
    """A flat piece: a convex outline in the xy plane, extruded along z."""
    m = Mesh()
    h = thickness / 2
    front = [(x, y, z + h) for x, y in points]
    back = [(x, y, z - h) for x, y in points]
    cx = sum(p[0] for p in points) / len(points)
    cy = sum(p[1] for p in points) / len(points)
    for i in range(1, len(points) - 1):
        m.tri(mat, front[0], front[i], front[i + 1])
        m.tri(mat, back[0], back[i + 1], back[i])
    for i in range(len(points)):
        j = (i + 1) % len(points)
        m.quad(mat, front[i], back[i], back[j], front[j])
    return fix_winding(m, (cx, cy, z))


def merge(*meshes):
    m = Mesh()
    for x in meshes:
        m.extend(x)
    return m


# ---------------------------------------------------------------- nodes

class Node:
    def __init__(self, name, mesh=None, t=(0, 0, 0), children=None):
        self.name = name
        self.mesh = mesh
        self.t = t
        self.children = children or []


def write_glb(path, root):
    nodes, meshes, materials, mat_index = [], [], [], {}
    blob = bytearray()
    views, accessors = [], []

    def material(name):
        if name not in mat_index:
            color, emissive = PALETTE[name]
            m = {"name": name, "pbrMetallicRoughness": {"baseColorFactor": list(color), "metallicFactor": 0.0,
                                                         "roughnessFactor": 1.0}}
            if emissive:
                m["emissiveFactor"] = list(emissive)
            if color[3] < 1:
                m["alphaMode"] = "BLEND"
            mat_index[name] = len(materials)
            materials.append(m)
        return mat_index[name]

    def accessor(values, kind):
        data = struct.pack("<%df" % (len(values) * 3), *[c for v in values for c in v])
        while len(blob) % 4:
            blob.append(0)
        views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data), "target": 34962})
        blob.extend(data)
        acc = {"bufferView": len(views) - 1, "componentType": 5126, "count": len(values), "type": "VEC3"}
        if kind == "POSITION":
            acc["min"] = [min(v[i] for v in values) for i in range(3)]
            acc["max"] = [max(v[i] for v in values) for i in range(3)]
        accessors.append(acc)
        return len(accessors) - 1

    def visit(node):
        index = len(nodes)
        entry = {"name": node.name}
        nodes.append(entry)
        if any(node.t):
            entry["translation"] = [round(c, 5) for c in node.t]
        if node.mesh and node.mesh.tris:
            prims = []
            for mat in sorted(node.mesh.tris):
                pos, nrm = [], []
                for a, b, c in node.mesh.tris[mat]:
                    # The meshes here are wound counter-clockwise seen from
                    # outside in a right-handed frame; the engine's camera
                    # looks down +z, where that order shows a face from
                    # behind. Written the other way round, the side that
                    # faces the camera is the one drawn and lit, not the
                    # far side seen through it.
                    n = normalize(cross(sub(b, a), sub(c, a)))
                    pos += [a, c, b]
                    nrm += [n, n, n]
                prims.append({"attributes": {"POSITION": accessor(pos, "POSITION"), "NORMAL": accessor(nrm, "NORMAL")},
                              "material": material(mat)})
            meshes.append({"name": node.name, "primitives": prims})
            entry["mesh"] = len(meshes) - 1
        kids = [visit(c) for c in node.children]
        if kids:
            entry["children"] = kids
        return index

    # The model's own node is the object that draws it: its parts are the roots.
    tops = [visit(c) for c in root.children]
    doc = {"asset": {"version": "2.0", "generator": "tools/make_models.py"}, "scene": 0,
           "scenes": [{"nodes": tops}], "nodes": nodes, "meshes": meshes, "materials": materials,
           "buffers": [{"byteLength": len(blob)}], "bufferViews": views, "accessors": accessors}
    text = json.dumps(doc, separators=(",", ":")).encode()
    while len(text) % 4:
        text += b" "
    while len(blob) % 4:
        blob.append(0)
    total = 12 + 8 + len(text) + 8 + len(blob)
    out = struct.pack("<4sII", b"glTF", 2, total)
    out += struct.pack("<I4s", len(text), b"JSON") + text
    out += struct.pack("<I4s", len(blob), b"BIN\x00") + bytes(blob)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(out)


# ---------------------------------------------------------------- people

PEOPLE = [
    # clothes top, bottom, skirt?, skin, hair colour, hair style, extra
    ("cloth_red", "denim", False, "skin", "hair_brown", "short", None),
    ("cloth_yellow", "cloth_yellow", True, "skin_pale", "hair_blond", "long", None),
    ("cloth_green", "cloth_brown", False, "skin_dark", "hair_black", "spiky", None),
    ("cloth_blue", "cloth_grey", False, "skin", "hair_grey", "bald", "beard"),
    ("cloth_purple", "cloth_purple", True, "skin_dark", "hair_black", "bun", None),
    ("cloth_white", "denim", False, "skin_pale", "hair_red", "ponytail", None),
    ("cloth_brown", "cloth_grey", False, "skin", "hair_brown", "hat", "cane"),
]


def hair(style, mat):
    m = Mesh()
    if style == "short":
        m = merge(sphere(mat, 0.21, (0, 0.05, -0.02), s=(1, 0.7, 1)))
    elif style == "long":
        m = merge(sphere(mat, 0.22, (0, 0.05, -0.02), s=(1, 0.75, 1)), box(mat, (0.40, 0.42, 0.16), (0, -0.14, -0.12)))
    elif style == "spiky":
        for i in range(6):
            a = i * 60
            m.extend(place(prism(mat, 0.07, 0.0, 0.18, 4), (0, 0.12, 0), rx=35, ry=a))
        m.extend(sphere(mat, 0.2, (0, 0.06, -0.01), s=(1, 0.6, 1)))
    elif style == "bald":
        m = merge(box(mat, (0.06, 0.1, 0.2), (-0.2, 0.0, -0.02)), box(mat, (0.06, 0.1, 0.2), (0.2, 0.0, -0.02)))
    elif style == "bun":
        m = merge(sphere(mat, 0.21, (0, 0.05, -0.02), s=(1, 0.72, 1)), sphere(mat, 0.11, (0, 0.22, -0.12)))
    elif style == "ponytail":
        m = merge(sphere(mat, 0.21, (0, 0.05, -0.02), s=(1, 0.72, 1)),
                  place(prism(mat, 0.07, 0.03, 0.32, 6), (0, 0.08, -0.2), rx=160))
    elif style == "hat":
        m = merge(prism("iron", 0.3, 0.3, 0.04, 10, (0, 0.1, 0)), prism("iron", 0.18, 0.17, 0.22, 10, (0, 0.12, 0)),
                  prism("cloth_red", 0.182, 0.182, 0.05, 10, (0, 0.13, 0)))
    return m


def person(index, spec):
    top, bottom, skirt, skin, hair_mat, style, extra = spec
    torso = merge(box(top, (0.42, 0.5, 0.26), (0, 0.98, 0), top_scale=0.88))
    if skirt:
        torso.extend(prism(bottom, 0.30, 0.2, 0.34, 8, (0, 0.56, 0)))
    else:
        torso.extend(box(bottom, (0.40, 0.14, 0.25), (0, 0.68, 0)))
    head_mesh = merge(sphere(skin, 0.2, (0, 0.0, 0), sides=8, rings=6, s=(1, 1.05, 1)),
                      box("eye", (0.05, 0.07, 0.03), (-0.07, 0.02, 0.185)),
                      box("eye", (0.05, 0.07, 0.03), (0.07, 0.02, 0.185)), hair(style, hair_mat))
    if extra == "beard":
        head_mesh.extend(box(hair_mat, (0.3, 0.16, 0.12), (0, -0.13, 0.12), top_scale=1.2))
    neck = box(skin, (0.12, 0.1, 0.12), (0, 1.27, 0))
    torso.extend(neck)

    def arm(side):
        m = merge(box(top, (0.12, 0.42, 0.13), (0, -0.2, 0)), box(skin, (0.1, 0.1, 0.1), (0, -0.46, 0)))
        if extra == "cane" and side > 0:
            m.extend(box("wood_dark", (0.04, 0.8, 0.04), (0, -0.78, 0.06)))
        return Node("ArmR" if side > 0 else "ArmL", m, (0.28 * side, 1.2, 0))

    def leg(side):
        mat = skin if skirt else bottom
        m = merge(box(mat, (0.14, 0.5, 0.15), (0, -0.27, 0)), box("shoe", (0.15, 0.08, 0.22), (0, -0.52, 0.03)))
        return Node("LegR" if side > 0 else "LegL", m, (0.11 * side, 0.58, 0))

    body = Node("Body", torso, (0, 0, 0), [Node("Head", head_mesh, (0, 1.5, 0)), arm(-1), arm(1), leg(-1), leg(1)])
    return Node("people_%02d" % index, None, (0, 0, 0), [body])


# ---------------------------------------------------------------- reaper, ghost, bat, skull

def reaper():
    robe = merge(prism("robe", 0.48, 0.26, 1.25, 9, (0, 0.0, 0)), prism("robe_edge", 0.5, 0.49, 0.08, 9, (0, 0.0, 0)),
                 box("robe", (0.5, 0.25, 0.34), (0, 1.25, 0), top_scale=0.7))
    hood = merge(sphere("robe", 0.3, (0, 0, 0), sides=9, rings=6, s=(1, 1.12, 1)),
                 prism("robe", 0.18, 0.0, 0.26, 6, (0, 0.2, -0.14)),
                 sphere("hood_in", 0.2, (0, -0.03, 0.16), sides=8, rings=5, s=(1, 1.1, 0.6)),
                 box("reaper_eye", (0.06, 0.04, 0.03), (-0.07, 0.0, 0.28)),
                 box("reaper_eye", (0.06, 0.04, 0.03), (0.07, 0.0, 0.28)))

    def sleeve(side):
        m = merge(box("robe", (0.16, 0.5, 0.18), (0, -0.22, 0), top_scale=0.8),
                  box("bone", (0.09, 0.1, 0.09), (0, -0.5, 0)))
        return Node("ArmR" if side > 0 else "ArmL", m, (0.32 * side, 1.3, 0))

    right = sleeve(1)
    staff = box("wood_dark", (0.06, 2.0, 0.06), (0, 0.1, 0))
    blade = slab("steel", [(0.0, 0.0), (0.0, 0.14), (-0.35, 0.12), (-0.65, 0.0), (-0.8, -0.18), (-0.5, -0.05)], 0.03)
    scythe = Node("Scythe", merge(staff, place(blade, (0, 1.05, 0), ry=90)), (0, -0.5, 0.1))
    right.children.append(scythe)
    body = Node("Body", robe, (0, 0, 0), [Node("Head", hood, (0, 1.6, 0)), sleeve(-1), right])
    return Node("Death", None, (0, 0, 0), [body])


def ghost():
    """A pale, round soul with a tail that trails off, two eyes and an open mouth."""
    arms = merge(place(prism("ghost", 0.07, 0.02, 0.28, 6), (-0.3, 0.0, 0.05), rz=70),
                 place(prism("ghost", 0.07, 0.02, 0.28, 6), (0.3, 0.0, 0.05), rz=-70))
    body = merge(sphere("ghost", 0.34, (0, 0.0, 0), sides=10, rings=6),
                 place(prism("ghost", 0.34, 0.04, 0.6, 10, caps=False), (0, 0.0, 0), rx=180),
                 box("ghost_eye", (0.07, 0.12, 0.03), (-0.1, 0.04, 0.33)),
                 box("ghost_eye", (0.07, 0.12, 0.03), (0.1, 0.04, 0.33)),
                 box("ghost_eye", (0.1, 0.05, 0.03), (0, -0.1, 0.33)), arms)
    return Node("Ghost", None, (0, 0, 0), [Node("Body", body, (0, 0.95, 0))])


def bat():
    body = merge(sphere("bat", 0.16, (0, 0, 0), s=(1, 1.1, 1)), sphere("bat", 0.12, (0, 0.18, 0.02)),
                 prism("bat", 0.05, 0.0, 0.12, 4, (-0.07, 0.25, 0.02)), prism("bat", 0.05, 0.0, 0.12, 4, (0.07, 0.25, 0.02)),
                 box("bat_eye", (0.04, 0.04, 0.02), (-0.045, 0.2, 0.13)), box("bat_eye", (0.04, 0.04, 0.02), (0.045, 0.2, 0.13)))

    def wing(side):
        pts = [(0, 0.08), (0.28, 0.12), (0.55, 0.05), (0.5, -0.1), (0.32, -0.02), (0.16, -0.1), (0, -0.08)]
        pts = [(x * side, y) for x, y in pts]
        if side < 0:
            pts = list(reversed(pts))
        return Node("WingR" if side > 0 else "WingL", slab("bat_wing", pts, 0.03), (0.1 * side, 0.02, 0))
    return Node("Bat", None, (0, 0, 0), [Node("Body", body, (0, 0, 0), [wing(-1), wing(1)])])


def skull():
    m = merge(sphere("bone", 0.2, (0, 0.22, 0), sides=9, rings=6), box("bone", (0.2, 0.1, 0.16), (0, 0.07, 0.05)),
              box("eye", (0.07, 0.07, 0.04), (-0.07, 0.22, 0.18)), box("eye", (0.07, 0.07, 0.04), (0.07, 0.22, 0.18)),
              box("eye", (0.03, 0.04, 0.04), (0, 0.14, 0.19)))
    return Node("Skull", None, (0, 0, 0), [Node("Body", m)])


# ---------------------------------------------------------------- graves

def cross_mesh(mat, height, center=(0, 0, 0), width=0.5, bar=0.1):
    return merge(box(mat, (bar, height, bar), add(center, (0, height / 2, 0))),
                 box(mat, (width, bar, bar), add(center, (0, height * 0.7, 0))))


def arch_outline(width, height, segments=6):
    """A headstone's face: straight sides and a round top, bottom at y 0."""
    r = width / 2
    pts = [(-r, 0.0), (r, 0.0)]
    for i in range(segments + 1):
        a = math.pi * i / segments
        pts.append((r * math.cos(a), height - r + r * math.sin(a)))
    return pts


def headstone(mat, width, height, thick, z):
    return place(slab(mat, arch_outline(width, height), thick), (0, 0, z))


def carved_cross(mat, height, y, z, width=None, bar=0.07):
    """A cross cut into the face of a stone that faces -z at z."""
    width = width if width is not None else height * 0.62
    return merge(box(mat, (bar, height, 0.03), (0, y + height / 2, z)),
                 box(mat, (width, bar, 0.03), (0, y + height * 0.68, z)))


# The grave's plot: its head (the back, +z) at z 0.6, its foot towards the
# street. The pieces stack up: what a step adds stays when the next comes.
MOUND_Z = -0.3
HEAD_Z = 0.6


def grave_piece(step):
    """What a grave gains at each of its five steps; the pieces stack up, so a
    headstone on a mound gains a stone kerb with flowers, a tall cross behind
    it, an iron railing with lanterns and at last a crypt that closes round
    the head of the grave. The grave's back is +z; its face looks to -z."""
    if step == 1:  # a rounded headstone with a carved cross at the head of an earth mound
        m = merge(sphere("mound", 1.0, (0, 0.0, MOUND_Z), sides=8, rings=6, s=(0.5, 0.32, 0.9)),
                  box("stone_dark", (0.9, 0.14, 0.34), (0, 0.07, HEAD_Z)),
                  headstone("marble", 0.76, 1.05, 0.18, HEAD_Z),
                  carved_cross("stone_dark", 0.5, 0.38, HEAD_Z - 0.095))
    elif step == 2:  # a stone kerb round the mound, a vase of flowers at its foot
        m = Mesh()
        x, z0, z1 = 0.62, -1.2, HEAD_Z - 0.12
        zc, zl = (z0 + z1) / 2, z1 - z0
        for side in (-1, 1):
            m.extend(box("stone_light", (0.14, 0.2, zl + 0.14), (side * x, 0.1, zc)))
        m.extend(box("stone_light", (2 * x, 0.2, 0.14), (0, 0.1, z0)))
        m.extend(prism("stone_light", 0.1, 0.13, 0.22, 6, (0, 0.02, z0 + 0.22)))
        for dx, dz, h in ((0, 0, 0.36), (-0.08, 0.03, 0.3), (0.08, -0.02, 0.32)):
            m.extend(sphere("flower", 0.07, (dx, h, z0 + 0.22 + dz), sides=5, rings=3))
        m.extend(sphere("moss", 0.12, (0, 0.26, z0 + 0.22), sides=5, rings=3, s=(1, 0.6, 1)))
    elif step == 3:  # a tall cross with a ring rising behind the headstone
        cz = HEAD_Z + 0.2
        m = merge(box("stone_light", (0.5, 0.3, 0.3), (0, 0.15, cz), top_scale=0.8),
                  box("stone_light", (0.16, 1.75, 0.16), (0, 0.3 + 0.875, cz)),
                  box("stone_light", (0.8, 0.16, 0.16), (0, 1.62, cz)))
        ring = Mesh()
        for i in range(8):
            a = 360.0 * i / 8 + 22.5
            p = rot_z((0.0, 0.27, 0.0), a)
            ring.extend(place(box("stone_light", (0.22, 0.06, 0.1)), (p[0], 1.62 + p[1], cz), rz=a))
        m.extend(ring)
    elif step == 4:  # an iron railing along the kerb with two lanterns at its foot
        m = Mesh()
        x, z0, z1 = 0.62, -1.2, HEAD_Z - 0.12
        for side in (-1, 1):
            k = 5
            for i in range(k):
                z = z0 + (z1 - z0) * i / (k - 1)
                m.extend(box("iron", (0.04, 0.5, 0.04), (side * x, 0.45, z)))
                m.extend(prism("iron", 0.045, 0.0, 0.1, 4, (side * x, 0.7, z)))
            m.extend(box("iron", (0.04, 0.04, z1 - z0), (side * x, 0.62, (z0 + z1) / 2)))
        for side in (-1, 1):  # the lantern posts at the foot corners
            px = side * x
            m.extend(box("iron", (0.09, 0.9, 0.09), (px, 0.45 + 0.2, z0)))
            m.extend(box("lamp_glass", (0.16, 0.22, 0.16), (px, 1.21, z0)))
            m.extend(prism("iron", 0.14, 0.0, 0.14, 4, (px, 1.32, z0), phase=0.5))
        m.extend(box("iron", (2 * x, 0.04, 0.04), (0, 0.62, z0)))
    else:  # a crypt round the head of the grave: columns, a pediment, a door and a gold cross
        zc, zd = 0.85, 1.1  # its middle and depth; its face at z 0.3
        front = zc - zd / 2
        m = merge(box("stone_dark", (1.8, 0.2, zd + 0.3), (0, 0.1, zc - 0.05)),
                  box("stone_dark", (1.3, 0.12, 0.3), (0, 0.06, front - 0.25)),
                  box("marble", (1.5, 2.0, zd), (0, 1.2, zc)),
                  box("stone_dark", (1.8, 0.16, zd + 0.3), (0, 2.28, zc - 0.05)),
                  place(gable_roof("stone_dark", 1.5, zd + 0.1, 0.55, 0.0), (0, 2.36, zc - 0.05), ry=90),
                  box("hood_in", (0.56, 1.2, 0.04), (0, 0.8, front - 0.01)),
                  box("window", (0.22, 0.22, 0.04), (0, 1.75, front - 0.01)),
                  cross_mesh("gold", 0.55, (0, 2.65, zc - 0.05), 0.32, 0.08))
        for side in (-1, 1):
            m.extend(prism("marble", 0.1, 0.09, 1.95, 6, (side * 0.62, 0.2, front - 0.12)))
    return Node("grave_piece%d" % step, None, (0, 0, 0), [Node("Piece", m)])


def grave_locked():
    """A plot for sale: its outline dug in the earth, a heap of turned soil
    with a spade in it, and a sign with a green cross at its head."""
    m = Mesh()
    w, zf, zb = 0.9, -1.05, 0.55  # the dug outline's width, foot and head
    # Raised a little over the plot, so the two never fight for a pixel.
    m.extend(box("pit", (w, 0.1, zb - zf), (0, 0.07, (zf + zb) / 2)))
    for side in (-1, 1):  # ridges of turned soil along its edges
        m.extend(box("mound", (0.18, 0.18, zb - zf + 0.18), (side * (w / 2 + 0.09), 0.09, (zf + zb) / 2), top_scale=0.5))
    for z in (zf - 0.08, zb + 0.08):
        m.extend(box("mound", (w, 0.18, 0.18), (0, 0.09, z), top_scale=0.5))
    m.extend(sphere("mound", 1.0, (0.62, 0.0, -0.55), sides=6, rings=4, s=(0.22, 0.3, 0.38)))
    spade = merge(box("wood", (0.04, 0.6, 0.04), (0, 0.3, 0)), box("wood", (0.16, 0.04, 0.04), (0, 0.6, 0)),
                  box("pit", (0.16, 0.2, 0.02), (0, -0.05, 0)))
    m.extend(place(spade, (0.62, 0.25, -0.55), rz=-18))
    m.extend(box("wood", (0.08, 1.0, 0.08), (0, 0.5, 0.72)))
    m.extend(box("wood", (0.62, 0.38, 0.05), (0, 0.85, 0.7)))
    m.extend(box("sale", (0.09, 0.28, 0.02), (0, 0.85, 0.67)))
    m.extend(box("sale", (0.28, 0.09, 0.02), (0, 0.85, 0.67)))
    return Node("grave_locked", None, (0, 0, 0), [Node("Plot", m)])


# ---------------------------------------------------------------- houses

HOUSES = [
    ("wall_cream", "roof_red", 4.6, 2.8, "gable"),
    ("wall_blue", "roof_blue", 4.4, 3.0, "tall"),
    ("wall_brick", "roof_brown", 5.2, 2.6, "wide"),
    ("wall_pink", "roof_green", 4.6, 2.9, "tower"),
    ("wall_stone", "roof_purple", 5.4, 3.2, "manor"),
]


def gable_roof(mat, w, d, h, y):
    m = Mesh()
    hw, hd = w / 2 + 0.15, d / 2 + 0.15
    a, b = (-hw, y, -hd), (hw, y, -hd)
    c, e = (hw, y, hd), (-hw, y, hd)
    ra, rb = (-hw, y + h, 0), (hw, y + h, 0)
    m.quad(mat, e, c, rb, ra)
    m.quad(mat, b, a, ra, rb)
    m.tri(mat, a, e, ra)
    m.tri(mat, c, b, rb)
    m.quad(mat, a, b, c, e)
    return fix_winding(m, (0, y + h * 0.3, 0))


def house(index, spec):
    """A house whose front (+z) is at z 1.8 with a doorway 1.1 wide at x 0;
    its door leaf is the "door" model, hung by the house's own door object."""
    wall, roof, w, hgt, kind = spec
    d = 3.6
    m = merge(box(wall, (w, hgt, d), (0, hgt / 2, 0)), box("stone_dark", (w + 0.1, 0.25, d + 0.1), (0, 0.12, 0)))
    if kind == "tower":
        m.extend(prism(wall, 0.8, 0.8, hgt + 1.4, 8, (w / 2 - 0.2, 0, 0.6)))
        m.extend(prism(roof, 1.05, 0.0, 1.3, 8, (w / 2 - 0.2, hgt + 1.4, 0.6)))
        m.extend(box("window", (0.35, 0.45, 0.05), (w / 2 - 0.2, hgt + 0.7, 1.41)))
    if kind == "tall":
        m.extend(box(wall, (w * 0.7, 1.2, d * 0.8), (0, hgt + 0.6, 0)))
        m.extend(gable_roof(roof, w * 0.7, d * 0.8, 1.2, hgt + 1.2))
        m.extend(box("window", (0.55, 0.5, 0.05), (0, hgt + 0.6, d * 0.4 + 0.01)))
    else:
        m.extend(gable_roof(roof, w, d, 1.3 if kind != "wide" else 0.9, hgt))
    if kind == "manor":
        m.extend(box(wall, (1.6, hgt * 0.5, 0.3), (0, hgt * 0.75 + 0.1, d / 2 + 0.15)))
        m.extend(box("window", (0.5, 0.45, 0.05), (0, hgt * 0.78, d / 2 + 0.31)))
    m.extend(box("wall_brick", (0.45, 1.2, 0.45), (-w / 2 + 0.6, hgt + 0.8, -0.6)))
    front = d / 2
    # Warm lit windows either side of the door, with sills and a cross bar.
    for x in (-w / 2 + 0.75, w / 2 - 0.75):
        m.extend(box("window", (0.7, 0.65, 0.05), (x, 1.65, front + 0.01)))
        m.extend(box("wood_dark", (0.8, 0.07, 0.08), (x, 1.3, front + 0.03)))
        m.extend(box("wood_dark", (0.06, 0.65, 0.07), (x, 1.65, front + 0.04)))
        m.extend(box("wood_dark", (0.7, 0.05, 0.07), (x, 1.65, front + 0.04)))
    # The doorway: a dark frame the leaf closes.
    m.extend(box("wood_dark", (1.3, 2.1, 0.06), (0, 1.05, front + 0.01)))
    m.extend(box("hood_in", (1.1, 1.9, 0.03), (0, 0.95 + 0.0, front + 0.03)))
    m.extend(box("stone", (1.6, 0.12, 0.7), (0, 0.06, front + 0.35)))
    # A porch roof over the door on two posts, with a lantern under it.
    m.extend(place(box(roof, (1.9, 0.08, 0.8)), (0, 2.35, front + 0.38), rx=-14))
    for x in (-0.8, 0.8):
        m.extend(box("wood_dark", (0.1, 2.3, 0.1), (x, 1.15, front + 0.7)))
    m.extend(box("window", (0.14, 0.2, 0.14), (0.72, 2.0, front + 0.1)))
    # A low picket fence at each front corner, open where the path leaves the door.
    for side in (-1, 1):
        x0, x1 = side * 1.3, side * (w / 2 + 0.1)
        lo, hi = min(x0, x1), max(x0, x1)
        n = max(2, int(round((hi - lo) / 0.3)) + 1)
        for i in range(n):
            x = lo + (hi - lo) * i / (n - 1)
            m.extend(box("wood_dark", (0.08, 0.55, 0.05), (x, 0.28, front + 1.0), top_scale=0.6))
        m.extend(box("wood_dark", (hi - lo, 0.06, 0.04), (x0 / 2 + x1 / 2, 0.38, front + 0.98)))
    return Node("house_%02d" % index, None, (0, 0, 0), [Node("House", m)])


def door():
    """A door leaf hung at its left edge (the origin), 1.1 wide and 1.9 tall."""
    leaf = merge(box("door", (1.1, 1.9, 0.1), (0.55, 0.95, 0)),
                 box("wood_dark", (0.9, 0.08, 0.12), (0.55, 0.5, 0)),
                 box("wood_dark", (0.9, 0.08, 0.12), (0.55, 1.45, 0)),
                 box("gold", (0.09, 0.09, 0.08), (0.95, 0.95, 0.08)))
    return Node("door", None, (0, 0, 0), [Node("Leaf", leaf)])


def build_site():
    """A house going up where a bought house will stand: a stone footing, a
    timber frame with scaffold boards, the first courses of the back wall, a
    stack of planks and a lantern on a post so the site reads at night. Same
    footprint and front (+z at 1.8) as the houses."""
    w, d, h = 4.6, 3.6, 2.6
    m = merge(box("stone_dark", (w + 0.1, 0.25, d + 0.1), (0, 0.12, 0)),
              box("earth", (w - 0.3, 0.04, d - 0.3), (0, 0.26, 0)))
    # The first courses of the back wall, stepped down towards one side.
    for k, length in enumerate((w, w * 0.75, w * 0.45)):
        m.extend(box("wall_brick", (length, 0.32, 0.32), (-w / 2 + length / 2, 0.41 + 0.32 * k, -d / 2 + 0.16)))
    # Corner posts and ledgers of the frame.
    for x in (-w / 2 + 0.1, w / 2 - 0.1):
        for z in (-d / 2 + 0.1, d / 2 - 0.1):
            m.extend(box("wood", (0.16, h, 0.16), (x, 0.25 + h / 2, z)))
    for y in (1.35, h + 0.15):
        m.extend(box("wood_dark", (w, 0.12, 0.12), (0, y, d / 2 - 0.1)))
        m.extend(box("wood_dark", (w, 0.12, 0.12), (0, y, -d / 2 + 0.1)))
        m.extend(box("wood_dark", (0.12, 0.12, d), (-w / 2 + 0.1, y, 0)))
        m.extend(box("wood_dark", (0.12, 0.12, d), (w / 2 - 0.1, y, 0)))
    # Scaffold boards along the front, and a brace across it.
    m.extend(box("wood", (w + 0.3, 0.08, 0.5), (0, 1.45, d / 2 + 0.2)))
    brace = math.degrees(math.atan2(1.1, w / 2 - 0.2))
    m.extend(place(box("wood", (math.hypot(w / 2 - 0.2, 1.1), 0.1, 0.08)), (-w / 4, 0.8, d / 2 - 0.02), rz=brace))
    # Roof trusses waiting for their roof.
    for z in (-d / 2 + 0.1, d / 2 - 0.1):
        for side in (-1, 1):
            length = math.hypot(w / 2, 1.1)
            m.extend(place(box("wood", (length, 0.1, 0.1)), (side * w / 4, h + 0.25 + 0.55, z),
                           rz=-side * math.degrees(math.atan2(1.1, w / 2))))
    # A stack of planks by the front corner.
    for k in range(3):
        m.extend(box("wood" if k % 2 == 0 else "wood_dark", (1.6, 0.1, 0.22), (w / 2 - 0.6, 0.05 + 0.1 * k, d / 2 + 0.9 - 0.24 * k)))
    # The lantern post: the light that marks the site from far away.
    m.extend(box("wood_dark", (0.12, 2.0, 0.12), (-w / 2 - 0.3, 1.0, d / 2 + 0.6)))
    m.extend(box("iron", (0.5, 0.05, 0.05), (-w / 2 - 0.1, 1.95, d / 2 + 0.6)))
    m.extend(box("lamp_glass", (0.22, 0.3, 0.22), (-w / 2 + 0.1, 1.72, d / 2 + 0.6)))
    m.extend(prism("iron", 0.2, 0.0, 0.14, 4, (-w / 2 + 0.1, 1.87, d / 2 + 0.6), phase=0.5))
    return Node("build_site", None, (0, 0, 0), [Node("Site", m)])


def build_sign():
    """The street plot of a house being built: a striped barrier with a
    lantern, a heap of earth with a shovel in it and a stack of bricks."""
    m = merge(prism("earth", 0.75, 0.35, 0.35, 8, (0.45, 0, 0.35)))
    # The barrier: two legs and a board of yellow and dark stripes.
    for x in (-0.85, 0.85):
        m.extend(box("wood_dark", (0.1, 1.0, 0.1), (x, 0.5, -0.55)))
        m.extend(box("wood_dark", (0.1, 0.1, 0.5), (x, 0.05, -0.55)))
    for k in range(6):
        m.extend(box("cloth_yellow" if k % 2 == 0 else "hood_in", (0.3, 0.3, 0.08), (-0.75 + 0.3 * k, 0.8, -0.55)))
    m.extend(box("cloth_yellow", (1.8, 0.08, 0.08), (0, 0.45, -0.55)))
    # The lantern on the left leg: the site's light at night.
    m.extend(box("iron", (0.05, 0.3, 0.05), (-0.85, 1.15, -0.55)))
    m.extend(box("lamp_glass", (0.24, 0.3, 0.24), (-0.85, 1.42, -0.55)))
    m.extend(prism("iron", 0.2, 0.0, 0.14, 4, (-0.85, 1.57, -0.55), phase=0.5))
    # A shovel stuck in the heap.
    m.extend(place(box("wood", (0.07, 1.1, 0.07)), (0.4, 0.75, 0.35), rz=-18))
    m.extend(place(box("steel", (0.26, 0.32, 0.04)), (0.55, 0.22, 0.35), rz=-18))
    # Bricks waiting to be laid.
    for k, (x, y) in enumerate(((-0.55, 0.08), (-0.25, 0.08), (-0.4, 0.24))):
        m.extend(box("wall_brick", (0.28, 0.14, 0.5), (x, y, 0.45)))
    return Node("build_sign", None, (0, 0, 0), [Node("Sign", m)])


# ---------------------------------------------------------------- props

def ground():
    m = Mesh()
    # A big dark lawn in tiles of two shades, gently uneven.
    size, n = 60.0, 12
    step = size / n
    for i in range(n):
        for j in range(n):
            x0, z0 = -size / 2 + i * step, -size / 2 + j * step
            mat = "grass" if (i * 7 + j * 3) % 5 else "grass_dark"
            m.quad(mat, (x0, 0, z0), (x0, 0, z0 + step), (x0 + step, 0, z0 + step), (x0 + step, 0, z0))
    return Node("Ground", None, (0, 0, 0), [Node("Lawn", m)])


def street():
    m = merge(box("cobble", (40.0, 0.06, 4.0), (0, 0.03, 0)), box("stone_dark", (40.0, 0.12, 0.3), (0, 0.06, 2.1)),
              box("stone_dark", (40.0, 0.12, 0.3), (0, 0.06, -2.1)))
    for i in range(-19, 20, 2):
        m.extend(box("stone_dark", (0.9, 0.065, 0.9), (i * 1.0, 0.033, (i % 3 - 1) * 1.1)))
    return Node("Street", None, (0, 0, 0), [Node("Road", m)])


def path_tile():
    m = Mesh()
    for i, (x, z, s) in enumerate(((-0.3, -0.6, 0.5), (0.25, -0.1, 0.55), (-0.2, 0.45, 0.5), (0.3, 0.8, 0.4))):
        m.extend(place(prism("path", s / 2, s / 2, 0.05, 7), (x, 0.0, z), ry=i * 23))
    return Node("Path", None, (0, 0, 0), [Node("Stones", m)])


def fence():
    m = Mesh()
    for x in (-1.0, 0.0, 1.0):
        m.extend(box("iron", (0.07, 1.1, 0.07), (x, 0.55, 0)))
        m.extend(prism("iron", 0.06, 0.0, 0.15, 4, (x, 1.1, 0)))
    for x in (-0.5, 0.5):
        m.extend(box("iron", (0.04, 0.95, 0.04), (x, 0.47, 0)))
        m.extend(prism("iron", 0.045, 0.0, 0.12, 4, (x, 0.95, 0)))
    m.extend(box("iron", (2.1, 0.06, 0.05), (0, 0.85, 0)))
    m.extend(box("iron", (2.1, 0.06, 0.05), (0, 0.25, 0)))
    return Node("Fence", None, (0, 0, 0), [Node("Bars", m)])


def gate():
    posts = merge(box("stone", (0.4, 1.8, 0.4), (-1.3, 0.9, 0)), box("stone", (0.4, 1.8, 0.4), (1.3, 0.9, 0)),
                  prism("stone_light", 0.3, 0.0, 0.3, 4, (-1.3, 1.8, 0), phase=0.5),
                  prism("stone_light", 0.3, 0.0, 0.3, 4, (1.3, 1.8, 0), phase=0.5),
                  box("iron", (2.3, 0.08, 0.06), (0, 2.0, 0)),
                  sphere("bone", 0.14, (0, 2.2, 0)))

    def leaf(side):
        m = Mesh()
        for k in range(5):
            x = side * (0.1 + k * 0.22)
            m.extend(box("iron", (0.04, 1.4, 0.04), (x, 0.75, 0)))
            m.extend(prism("iron", 0.05, 0.0, 0.12, 4, (x, 1.45, 0)))
        m.extend(box("iron", (1.1, 0.05, 0.05), (side * 0.55, 1.2, 0)))
        m.extend(box("iron", (1.1, 0.05, 0.05), (side * 0.55, 0.3, 0)))
        return Node("GateR" if side < 0 else "GateL", m, (-1.1 * side, 0, 0))
    return Node("Gate", None, (0, 0, 0), [Node("Posts", posts), leaf(1), leaf(-1)])


def tree(kind):
    if kind == "pine":
        m = merge(prism("bark", 0.14, 0.1, 0.8, 6))
        for i, (r, y) in enumerate(((1.0, 0.6), (0.8, 1.3), (0.55, 1.95))):
            m.extend(prism("leaf" if i % 2 == 0 else "leaf_dark", r, 0.0, 1.1, 7, (0, y, 0), phase=i * 0.3))
        return Node("tree_pine", None, (0, 0, 0), [Node("Tree", m)])
    # A bare, crooked tree: trunk and a few branches.
    m = merge(prism("bark", 0.2, 0.12, 1.6, 6))
    for ang, tilt, y, length in ((0, 40, 1.2, 1.0), (130, 45, 1.45, 0.8), (240, 35, 1.0, 0.9), (60, 20, 1.55, 0.7)):
        m.extend(place(prism("bark", 0.08, 0.02, length, 5), (0, y, 0), rz=tilt, ry=ang))
    return Node("tree_dead", None, (0, 0, 0), [Node("Tree", m)])


def lamp():
    m = merge(prism("iron", 0.16, 0.16, 0.15, 6), prism("iron", 0.06, 0.05, 2.3, 6, (0, 0.15, 0)),
              box("iron", (0.5, 0.05, 0.05), (0.2, 2.35, 0)),
              box("lamp_glass", (0.22, 0.3, 0.22), (0.4, 2.1, 0)),
              prism("iron", 0.2, 0.0, 0.14, 4, (0.4, 2.25, 0), phase=0.5))
    return Node("Lamp", None, (0, 0, 0), [Node("Post", m)])


def submit_point():
    m = merge(prism("submit", 0.9, 0.8, 0.18, 10), prism("stone_dark", 0.6, 0.55, 0.1, 10, (0, 0.18, 0)),
              prism("rune", 0.42, 0.42, 0.02, 10, (0, 0.28, 0)))
    for i in range(4):
        a = i * 90 + 45
        p = rot_y((0.75, 0, 0), a)
        m.extend(box("stone", (0.18, 0.7, 0.18), (p[0], 0.35, p[2]), top_scale=0.7))
        m.extend(box("rune", (0.08, 0.08, 0.08), (p[0], 0.75, p[2])))
    return Node("SubmitPoint", None, (0, 0, 0), [Node("Altar", m)])


def coin():
    m = merge(place(prism("gold", 0.2, 0.2, 0.05, 10), (0, 0, 0.025), rx=90))
    return Node("Coin", None, (0, 0, 0), [Node("Face", m)])


# ---------------------------------------------------------------- a world's scenery

# The graveyard round the row of graves and the street's side, merged into one
# model per world so the whole of it is a single draw. Scenery only: nothing
# here is walked round, so the paths and the baked navigation stay as they
# are. The placement is the data block below (world units, the world's own
# frame: the graves at z = 2 from x = -1.25 every 2.5, their queues towards
# -z, the submit point's plaza at (3.75, 5.5), the street from z = 10 along
# x in [-1.5, 1.5]); the colours are each world's palette, so another world
# reuses the placement with its own.

WORLD1_SCENERY = {
    # the graveyard's iron fence: its back behind the graves, with the gate
    # where the path comes in, and its two sides
    "fence_back": {"z": 3.7, "x0": -3.7, "x1": 23.7, "gate": (0.2, 3.2)},
    "fence_sides": {"x": (-3.7, 23.7), "z0": -16.0, "z1": 3.7},
    "mausoleum": {"at": (-7.6, -3.0), "turn": 90},
    "dead_trees": [(-5.6, -1.2, 1.1, 20), (-9.8, 3.5, 1.25, 140), (26.2, -0.5, 1.2, 250), (-5.2, -11.0, 1.0, 75),
                   (27.5, -9.0, 1.1, 300)],
    "bushes": [(-4.7, 1.2, 0.55), (-4.5, -2.3, 0.45), (-6.3, -5.8, 0.6), (24.8, 2.5, 0.5), (25.2, -4.0, 0.6),
               (6.4, 3.1, 0.4), (-0.2, 8.8, 0.35), (-4.4, 9.4, 0.5), (6.8, 9.0, 0.45)],
    # candles between the queues' lanes, in front of the graves, and lanterns
    # on the gate's pillars (the world's lights lay their pools round them)
    "candles": [(-1.25 + 2.5 * i + 1.25, z) for i in range(9) for z in (-1.2,)] + [(-3.0, 1.6), (22.9, 1.6)],
    "lanterns": [(0.0, 3.7), (3.4, 3.7)],
    "headstones": [(-6.0, -7.5, 12), (-6.6, -9.2, -8), (-5.4, -13.0, 5), (25.0, -6.5, -10), (26.0, -12.0, 15)],
    # the street's pavements and kerbs, each side of the road
    "kerbs": {"x": (1.55, -1.55), "z0": 10.0, "z1": 92.0},
}

# The night sky: a wall the game stands upright a fixed distance ahead of the
# camera (its model's origin on the ground, facing -z, towards the camera).
# The camera looks down at it, so only its lowest few units show: the
# horizon's glow, a moon and the first stars. Its foot is the colour the far
# ground fogs into (the camera's clear colour in assets/Scene/Main.json), so
# the fogged ground runs into it without a seam, and a line of far hills in
# that colour stands against the glow.
SKY = {"half_width": 80.0, "height": 40.0, "horizon": (0.07, 0.09, 0.17),
       # where the glow is brightest, and where the night's dark is reached
       "glow_at": 1.0, "dark_at": 7.0,
       "moon": (-6.6, 3.0, 0.75), "stars": 90, "seed": 7}

SCENERY_PALETTES = {
    1: {"iron": ((0.13, 0.13, 0.16, 1), None), "stone": ((0.52, 0.53, 0.58, 1), None),
        "stone_dark": ((0.34, 0.35, 0.40, 1), None), "roof": ((0.24, 0.25, 0.32, 1), None),
        "bark": ((0.26, 0.20, 0.17, 1), None), "leaf": ((0.16, 0.27, 0.20, 1), None),
        "leaf_dark": ((0.11, 0.20, 0.16, 1), None), "wax": ((0.92, 0.88, 0.76, 1), None),
        "flame": ((1.0, 0.82, 0.42, 1), (1.0, 0.70, 0.28)), "glass": ((1.0, 0.85, 0.45, 1), (1.0, 0.72, 0.30)),
        "window": ((0.70, 0.45, 0.90, 1), (0.45, 0.25, 0.65)), "kerb": ((0.42, 0.42, 0.46, 1), None),
        "sky_low": ((0, 0, 0, 1), (0.22, 0.17, 0.36)), "sky_high": ((0, 0, 0, 1), (0.03, 0.04, 0.11)),
        "moon": ((0, 0, 0, 1), (0.95, 0.93, 0.82))},
    2: {"iron": ((0.12, 0.12, 0.18, 1), None), "stone": ((0.46, 0.48, 0.58, 1), None),
        "stone_dark": ((0.30, 0.31, 0.40, 1), None), "roof": ((0.20, 0.24, 0.34, 1), None),
        "bark": ((0.22, 0.20, 0.26, 1), None), "leaf": ((0.14, 0.26, 0.30, 1), None),
        "leaf_dark": ((0.10, 0.19, 0.24, 1), None), "wax": ((0.86, 0.90, 0.92, 1), None),
        "flame": ((0.62, 1.0, 0.85, 1), (0.35, 0.95, 0.70)), "glass": ((0.62, 1.0, 0.85, 1), (0.35, 0.90, 0.70)),
        "window": ((0.45, 0.90, 0.80, 1), (0.25, 0.65, 0.55)), "kerb": ((0.38, 0.38, 0.46, 1), None),
        "sky_low": ((0, 0, 0, 1), (0.12, 0.24, 0.30)), "sky_high": ((0, 0, 0, 1), (0.02, 0.05, 0.09)),
        "moon": ((0, 0, 0, 1), (0.85, 0.95, 0.92))},
    # The chapel yard: sandstone, warm candle light.
    3: {"iron": ((0.16, 0.13, 0.11, 1), None), "stone": ((0.62, 0.56, 0.46, 1), None),
        "stone_dark": ((0.42, 0.37, 0.30, 1), None), "roof": ((0.42, 0.20, 0.16, 1), None),
        "bark": ((0.30, 0.22, 0.15, 1), None), "leaf": ((0.22, 0.30, 0.16, 1), None),
        "leaf_dark": ((0.15, 0.22, 0.12, 1), None), "wax": ((0.95, 0.90, 0.74, 1), None),
        "flame": ((1.0, 0.78, 0.36, 1), (1.0, 0.66, 0.24)), "glass": ((1.0, 0.80, 0.40, 1), (1.0, 0.68, 0.26)),
        "window": ((0.95, 0.62, 0.30, 1), (0.70, 0.40, 0.15)), "kerb": ((0.50, 0.46, 0.40, 1), None),
        "sky_low": ((0, 0, 0, 1), (0.30, 0.18, 0.22)), "sky_high": ((0, 0, 0, 1), (0.05, 0.04, 0.10)),
        "moon": ((0, 0, 0, 1), (1.0, 0.90, 0.72))},
    # The frozen cemetery: ice-grey stone, snow on the leaves, cold light.
    4: {"iron": ((0.20, 0.23, 0.30, 1), None), "stone": ((0.72, 0.76, 0.84, 1), None),
        "stone_dark": ((0.50, 0.55, 0.64, 1), None), "roof": ((0.80, 0.86, 0.92, 1), None),
        "bark": ((0.26, 0.26, 0.32, 1), None), "leaf": ((0.70, 0.78, 0.86, 1), None),
        "leaf_dark": ((0.52, 0.60, 0.70, 1), None), "wax": ((0.90, 0.94, 1.0, 1), None),
        "flame": ((0.70, 0.90, 1.0, 1), (0.45, 0.75, 1.0)), "glass": ((0.70, 0.90, 1.0, 1), (0.45, 0.72, 0.95)),
        "window": ((0.60, 0.80, 1.0, 1), (0.35, 0.55, 0.85)), "kerb": ((0.60, 0.64, 0.72, 1), None),
        "sky_low": ((0, 0, 0, 1), (0.20, 0.28, 0.40)), "sky_high": ((0, 0, 0, 1), (0.04, 0.06, 0.13)),
        "moon": ((0, 0, 0, 1), (0.90, 0.96, 1.0))},
    # The catacomb garden: bone-coloured stone, moss, green witch-light.
    5: {"iron": ((0.14, 0.16, 0.12, 1), None), "stone": ((0.66, 0.62, 0.52, 1), None),
        "stone_dark": ((0.40, 0.38, 0.32, 1), None), "roof": ((0.28, 0.30, 0.22, 1), None),
        "bark": ((0.22, 0.20, 0.14, 1), None), "leaf": ((0.16, 0.30, 0.14, 1), None),
        "leaf_dark": ((0.10, 0.21, 0.10, 1), None), "wax": ((0.86, 0.92, 0.78, 1), None),
        "flame": ((0.55, 1.0, 0.55, 1), (0.35, 0.95, 0.40)), "glass": ((0.55, 1.0, 0.60, 1), (0.35, 0.90, 0.42)),
        "window": ((0.50, 0.90, 0.45, 1), (0.28, 0.65, 0.25)), "kerb": ((0.44, 0.42, 0.36, 1), None),
        "sky_low": ((0, 0, 0, 1), (0.10, 0.22, 0.14)), "sky_high": ((0, 0, 0, 1), (0.02, 0.06, 0.04)),
        "moon": ((0, 0, 0, 1), (0.86, 1.0, 0.86))},
}


def scenery(world, layout, palette):
    """One world's scenery as one mesh: `layout` says where things stand,
    `palette` (role -> (colour, emissive)) what colour they are."""
    mats = {}
    for role, spec in palette.items():
        name = "w%d_%s" % (world, role)
        PALETTE[name] = spec
        mats[role] = name
    iron, stone, dark = mats["iron"], mats["stone"], mats["stone_dark"]
    m = Mesh()

    def bars(x0, z0, x1, z1, skip=None):
        """An iron fence from (x0, z0) to (x1, z1): spiked bars every 0.75,
        two rails, a stone post every 4.5 m; `skip` (a, b) leaves a gap."""
        length = math.hypot(x1 - x0, z1 - z0)
        n = max(1, int(round(length / 0.75)))
        along_x = abs(x1 - x0) >= abs(z1 - z0)
        spans = []
        start = None
        for k in range(n + 1):
            t = k / n
            x, z = x0 + (x1 - x0) * t, z0 + (z1 - z0) * t
            inside = skip and skip[0] < (x if along_x else z) < skip[1]
            if inside:
                if start is not None:
                    spans.append((start, (x, z)))
                    start = None
                continue
            if start is None:
                start = (x, z)
            if k % 6 == 0:
                m.extend(box(dark, (0.22, 1.25, 0.22), (x, 0.62, z)))
                m.extend(prism(stone, 0.17, 0.0, 0.18, 4, (x, 1.25, z), phase=0.5))
            else:
                m.extend(box(iron, (0.05, 1.0, 0.05), (x, 0.5, z)))
                m.extend(prism(iron, 0.045, 0.0, 0.14, 4, (x, 1.0, z)))
            last = (x, z)
        if start is not None:
            spans.append((start, last))
        for (ax, az), (bx, bz) in spans:
            cx, cz = (ax + bx) / 2, (az + bz) / 2
            lx, lz = abs(bx - ax) + 0.05, abs(bz - az) + 0.05
            for y in (0.28, 0.85):
                m.extend(box(iron, (max(lx, 0.05), 0.05, max(lz, 0.05)), (cx, y, cz)))

    fb = layout["fence_back"]
    bars(fb["x0"], fb["z"], fb["x1"], fb["z"], skip=fb["gate"])
    fs = layout["fence_sides"]
    for x in fs["x"]:
        bars(x, fs["z0"], x, fs["z1"])
    # The gate: two stone pillars each side of the path, leaves swung open.
    g0, g1 = fb["gate"]
    for x, side in ((g0, 1), (g1, -1)):
        m.extend(box(stone, (0.42, 1.7, 0.42), (x, 0.85, fb["z"])))
        m.extend(box(dark, (0.52, 0.12, 0.52), (x, 1.76, fb["z"])))
        leaf = Mesh()
        for k in range(4):
            leaf.extend(box(iron, (0.04, 1.2, 0.04), (side * (0.25 + k * 0.25), 0.62, 0)))
            leaf.extend(prism(iron, 0.045, 0.0, 0.12, 4, (side * (0.25 + k * 0.25), 1.22, 0)))
        leaf.extend(box(iron, (1.0, 0.05, 0.05), (side * 0.6, 1.0, 0)))
        leaf.extend(box(iron, (1.0, 0.05, 0.05), (side * 0.6, 0.3, 0)))
        m.extend(place(leaf, (x, 0, fb["z"]), ry=side * 70))
    for x, z in layout["lanterns"]:
        m.extend(box(iron, (0.2, 0.05, 0.2), (x, 1.85, z)))
        m.extend(box(mats["glass"], (0.16, 0.24, 0.16), (x, 2.0, z)))
        m.extend(prism(iron, 0.15, 0.0, 0.14, 4, (x, 2.12, z), phase=0.5))

    # The mausoleum: a stone house with pillars, a pitched roof and a violet
    # light in its door, seen from the graves.
    mx, mz = layout["mausoleum"]["at"]
    ms = Mesh()
    ms.extend(box(dark, (3.4, 0.3, 3.6), (0, 0.15, 0)))
    ms.extend(box(stone, (2.8, 2.3, 3.0), (0, 1.45, -0.1)))
    for x in (-1.15, 1.15):
        ms.extend(prism(stone, 0.16, 0.14, 2.3, 8, (x, 0.3, 1.5)))
    ms.extend(box(dark, (3.2, 0.25, 3.5), (0, 2.72, 0.1)))
    ms.extend(slab(mats["roof"], [(-1.75, 0.0), (1.75, 0.0), (0.0, 1.0)], 3.6, 0.1).transformed(
        lambda p: (p[0], p[1] + 2.84, p[2])))
    ms.extend(box(mats["window"], (1.0, 1.5, 0.05), (0, 1.05, 1.41)))
    ms.extend(box(dark, (1.3, 0.2, 0.1), (0, 1.9, 1.42)))
    ms.extend(box(stone, (0.12, 0.6, 0.1), (0, 3.95, 1.2)))
    ms.extend(box(stone, (0.4, 0.12, 0.1), (0, 4.05, 1.2)))
    m.extend(place(ms, (mx, 0, mz), ry=layout["mausoleum"]["turn"]))

    for x, z, s, turn in layout["dead_trees"]:
        t = merge(prism(mats["bark"], 0.2, 0.12, 1.6, 6))
        for ang, tilt, y, length in ((0, 40, 1.2, 1.0), (130, 45, 1.45, 0.8), (240, 35, 1.0, 0.9), (60, 20, 1.55, 0.7)):
            t.extend(place(prism(mats["bark"], 0.08, 0.02, length, 5), (0, y, 0), rz=tilt, ry=ang))
        m.extend(place(t, (x, 0, z), ry=turn, s=(s, s, s)))
    for i, (x, z, r) in enumerate(layout["bushes"]):
        m.extend(sphere(mats["leaf"] if i % 2 else mats["leaf_dark"], r, (x, r * 0.55, z), sides=7, rings=4,
                        s=(1.15, 0.8, 1.0)))
        m.extend(sphere(mats["leaf_dark"] if i % 2 else mats["leaf"], r * 0.7, (x + r * 0.7, r * 0.4, z - r * 0.3),
                        sides=6, rings=4))
    for x, z in layout["candles"]:
        for dx, h in ((-0.16, 0.42), (0.14, 0.3), (0.0, 0.22)):
            m.extend(prism(mats["wax"], 0.08, 0.08, h, 6, (x + dx, 0.0, z + abs(dx) * 0.5)))
            m.extend(prism(mats["flame"], 0.06, 0.0, 0.16, 4, (x + dx, h + 0.01, z + abs(dx) * 0.5)))
    for x, z, tilt in layout["headstones"]:
        stone_piece = merge(slab(stone, [(-0.3, 0), (0.3, 0), (0.3, 0.6), (0.15, 0.75), (-0.15, 0.75), (-0.3, 0.6)],
                                 0.12), box(dark, (0.8, 0.1, 0.4), (0, 0.05, 0)))
        m.extend(place(stone_piece, (x, 0, z), rz=tilt * 0.4, ry=tilt))
    kb = layout["kerbs"]
    for x in kb["x"]:
        m.extend(box(mats["kerb"], (0.18, 0.08, kb["z1"] - kb["z0"]), (x, 0.04, (kb["z0"] + kb["z1"]) / 2)))
    return Node("Scenery_World%d" % world, None, (0, 0, 0), [Node("Props", m)])


def sky(world, palette):
    """One world's night sky as one unlit mesh: bands from the horizon's
    colour through the world's glow (`sky_low`) to its dark (`sky_high`),
    far hills, a moon and stars."""
    horizon, glow, dark = SKY["horizon"], palette["sky_low"][1], palette["sky_high"][1]
    m = Mesh()

    def colour_at(y):
        if y <= SKY["glow_at"]:
            t = y / SKY["glow_at"]
            a, b = horizon, glow
        else:
            t = min(1.0, (y - SKY["glow_at"]) / (SKY["dark_at"] - SKY["glow_at"]))
            t = t * t * (3 - 2 * t)
            a, b = glow, dark
        return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))

    def material(name, colour):
        # A black base with a light of its own: drawn unlit, it shows just that.
        key = "w%d_sky_%s" % (world, name)
        PALETTE[key] = ((0, 0, 0, 1), tuple(colour))
        return key

    # Thin bands where the colour changes fast, wider ones above.
    edges = [0.0]
    while edges[-1] < SKY["dark_at"]:
        edges.append(round(edges[-1] + (0.125 if edges[-1] < 2 * SKY["glow_at"] else 0.25), 3))
    edges.append(SKY["height"])
    w = SKY["half_width"]
    for k in range(len(edges) - 1):
        y0, y1 = edges[k], edges[k + 1]
        mat = material("band%d" % k, colour_at((y0 + y1) / 2))
        m.quad(mat, (-w, y0, 0.0), (-w, y1, 0.0), (w, y1, 0.0), (w, y0, 0.0))
    # Far hills: a ridge of gentle humps in the horizon's colour, a little in
    # front of the bands.
    hills = material("hills", horizon)
    steps = 64
    for i in range(steps):
        xa = -w + 2 * w * i / steps
        xb = -w + 2 * w * (i + 1) / steps
        ha = 0.35 + 0.3 * math.sin(xa * 0.21) + 0.22 * math.sin(xa * 0.53 + 1.3)
        hb = 0.35 + 0.3 * math.sin(xb * 0.21) + 0.22 * math.sin(xb * 0.53 + 1.3)
        m.quad(hills, (xa, 0.0, -0.05), (xa, max(0.05, ha), -0.05), (xb, max(0.05, hb), -0.05), (xb, 0.0, -0.05))
    # The moon, a pale disc with a faint halo round it.
    mx, my, mr = SKY["moon"]
    moon = material("moon", palette["moon"][1])
    halo = material("halo", tuple(colour_at(my)[i] * 0.6 + palette["moon"][1][i] * 0.25 for i in range(3)))
    for key, r, z in ((halo, mr * 1.6, -0.1), (moon, mr, -0.15)):
        rim = [(mx + math.cos(2 * math.pi * i / 20) * r, my + math.sin(2 * math.pi * i / 20) * r) for i in range(20)]
        for i in range(20):
            a, b = rim[i], rim[(i + 1) % 20]
            m.tri(key, (mx, my, z), (b[0], b[1], z), (a[0], a[1], z))
    # Stars: small diamonds, seeded, none low in the glow or on the moon.
    rng = random.Random(SKY["seed"] + world)
    star = material("star", (0.80, 0.82, 0.90))
    placed = 0
    while placed < SKY["stars"]:
        x, y = rng.uniform(-w * 0.5, w * 0.5), 1.6 + rng.random() ** 1.5 * 14.0
        if math.hypot(x - mx, y - my) < mr * 2.0:
            continue
        r = rng.uniform(0.04, 0.08)
        z = -0.1
        m.quad(star, (x, y - r, z), (x - r, y, z), (x, y + r, z), (x + r, y, z))
        placed += 1
    return Node("Sky_World%d" % world, None, (0, 0, 0), [Node("Sky", m)])


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    out = os.path.join(root, "Models")
    models = {"Death": reaper(), "Ghost": ghost(), "Bat": bat(), "Skull": skull(), "Ground": ground(),
              "Street": street(), "Path": path_tile(), "Fence": fence(), "Gate": gate(),
              "tree_pine": tree("pine"), "tree_dead": tree("dead"), "Lamp": lamp(),
              "SubmitPoint": submit_point(), "Coin": coin(), "grave_locked": grave_locked(), "door": door(),
              "build_site": build_site(), "build_sign": build_sign()}
    for i, spec in enumerate(PEOPLE, 1):
        models["people_%02d" % i] = person(i, spec)
    for step in range(1, 6):
        models["grave_piece%d" % step] = grave_piece(step)
    for i, spec in enumerate(HOUSES, 1):
        models["house_%02d" % i] = house(i, spec)
    for world, palette in SCENERY_PALETTES.items():
        models["Scenery_World%d" % world] = scenery(world, WORLD1_SCENERY, palette)
        models["Sky_World%d" % world] = sky(world, palette)
    for name, node in sorted(models.items()):
        write_glb(os.path.join(out, name + ".glb"), node)
    print("wrote %d models to %s" % (len(models), out))


if __name__ == "__main__":
    main()
