#!/usr/bin/env python3
"""Writes the scene templates of the graveyard: the worlds, the graves, the
houses, the gain pop-up and the animator controllers they use.

Usage: tools/make_world_assets.py [ASSETS_DIR]   (default: the repository's assets/)

Everything is built from the engine's primitive shapes. The layout (world
units, the world object at the origin, +z away from the camera's start):

  z in [-15, 0]   the ghosts' queues, one lane per grave, 1.25 per place
  z = 2           the row of ten graves, x = -1.25 + 2.5 * i
  z = 5.5         the submit point, in front of the graves
  z = 8.5         the reapers' line (the actors place them)
  z >= 14         the street (x in [-1.5, 1.5]) with people beside it; house i
                  stands at z = 14 + 14 * i, its two buildings at x = -9.5
                  (facing +x) and x = 9.5 (facing -x)

The walkable ground is one flat box covering x in [-18, 30], z in [-22, 92];
nothing is carved out of it (ghosts pass through graves, houses stand
outside the walked street), so the mesh is baked once per world.

Only the Python standard library is used.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import world_themes  # noqa: E402

# --- layout -----------------------------------------------------------------

GRAVE_COUNT = 10
GRAVE_X0 = -1.25
GRAVE_DX = 2.5
GRAVE_Z = 2.0
SUBMIT = [3.75, 0, 5.5]
BUILD_ROW_Z = 14.0
HOUSE_SPACING = 14.0
HOUSE_X = 9.5
GROUND_MIN = (-18.0, -22.0)
GROUND_MAX = (30.0, 92.0)
# The grass reaches this far past the walkable ground's sides (scenery only:
# the navigation mesh keeps to GROUND_MIN..GROUND_MAX), so a wide landscape
# view stays on grass to its corners (CameraMgr::GROUND_MIN_X, GROUND_MAX_X).
GRASS_BEYOND_X = 16.0
BAT_REST = [-2.8, 1.4, 4.6]
# The world gate's button stands over the graveyard's gate, at the back
# fence's left end.
WORLD_GATE = [-4.55, 0, -16.5]

WORLDS = {
    1: {"ground": "#2E3B2E", "yard": "#3A3430", "street": "#4A4440", "fence": "#2A2A30", "tree": "#3B2E26",
        "fog": "#6C5A8C", "pavement": "#5A5A62", "plaza": "#4E4A5A", "lamp": "#FFC070"},
    2: {"ground": "#283344", "yard": "#33303F", "street": "#45424F", "fence": "#23232E", "tree": "#2E2A3A",
        "fog": "#4C8C7A", "pavement": "#50505C", "plaza": "#4E5266", "lamp": "#A0FFD8"},
}
WORLDS.update(world_themes.PALETTES)

HOUSE_STYLES = [
    # walls, roof, trim, size (width along the street, height, depth)
    ("#8A6E52", "#5A3A2A", "#D9C7A0", (4.6, 2.8, 3.6)),
    ("#8C8F94", "#3E4A5C", "#E2E2D0", (4.8, 3.0, 3.8)),
    ("#5E7A96", "#2E3E5E", "#DDE6F0", (5.0, 3.3, 3.9)),
    ("#9A4E3E", "#4A2A2A", "#F0D8B0", (5.2, 3.6, 4.0)),
    ("#6E5A8C", "#2E2240", "#E8D8F8", (5.4, 4.0, 4.0)),
]

# --- node helpers ------------------------------------------------------------


def node(name, pos=None, rot=None, scale=None, comps=None, children=None, layer=None, active=None):
    n = {"name": name}
    if layer is not None:
        n["layer"] = layer
    if active is not None:
        n["active"] = active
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


def mesh(name, shape, pos, scale, color, rot=None, lit=True, children=None, texture=None, tile=None):
    c = {"type": "MeshRenderer", "mesh": shape, "color": color}
    if not lit:
        c["lit"] = False
    if texture:  # a ground material (tools/make_textures.py), laid from above
        c["texture"] = texture
        if tile:
            c["tile"] = tile
    return node(name, pos, rot, scale, [c], children)


def rt(pos=(0, 0), size=(100, 40), amin=None, amax=None):
    c = {"type": "RectTransform", "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if amin is not None:
        c["anchorMin"] = list(amin)
        c["anchorMax"] = list(amax)
    return c


def stretch():
    return rt((0, 0), (0, 0), (0, 0), (1, 1))


def image(color, sprite=None, extra=None):
    c = {"type": "Image", "color": color}
    if sprite:
        c["spritePack"], c["spriteName"] = sprite.split("/")
        if sprite in ("Common/panel", "Common/button", "Common/inset"):
            c["imageType"] = "Sliced"
    if extra:
        c.update(extra)
    return c


def text(value, size, color="#FFFFFFFF", align=None, taps=False):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color}
    if align:
        c["alignment"] = align
    if not taps:
        c["raycastTarget"] = False
    # Shrinks to fit rather than running over its box (words grow in German).
    c.update(bestFit=True, minSize=max(14, size // 2), maxSize=size)
    return c


def words(value, size, color="#FFFFFFFF", align=None):
    """A label of fixed words: the text and its LangProxy, which shows it in
    the player's language."""
    return [text(value, size, color, align), {"type": "LangProxy"}]


def ui(name, comps, children=None, active=None):
    return node(name, comps=comps, children=children, layer="UI", active=active)


def world_text(name, value, pos, size=48, color="#FFFFFFFF", box=(320, 80), scale=0.01):
    """A small world-space canvas that turns to the camera and shows one text."""
    # The position is written twice: the root canvas keeps its Transform, the
    # layout (if it ever runs on a root) reads the anchored position.
    return node(name, list(pos), scale=[scale, scale, scale], layer="UI", comps=[
        rt((pos[0], pos[1]), box),
        {"type": "Canvas", "renderMode": "WorldSpace"},
        text(value, size, color),
        {"type": "LookAtCamera"},
    ])


def tap_target(name, size, center, children=None, pos=None, sphere=False):
    col = ({"type": "SphereCollider", "radius": size, "center": center, "isTrigger": True} if sphere else
           {"type": "BoxCollider", "size": size, "center": center, "isTrigger": True})
    return node(name, pos, layer="ClickTrigger", comps=[col, {"type": "ClickTriggerProxy"}], children=children)


def marker(name, pos, color, height=0.5, active=None):
    """A cone pointing down that spins above what it marks."""
    return node(name, pos, active=active, comps=[{"type": "RotateProxy", "speed": [0, 120, 0]}], children=[
        mesh("cone", "Cone", [0, 0, 0], [height * 0.7, height, height * 0.7], color, rot=[180, 0, 0], lit=False),
    ])


def particles(name, props, pos=(0, 0, 0), active=None, sprite="Common/circle"):
    comps = [dict({"type": "ParticleSystem"}, **props), {"type": "ParticleRenderer", "sprite": sprite}]
    return node(name, list(pos), comps=comps, active=active)


def button(name, pos, size, color, label, label_size=30, children=None):
    kids = [ui("txt" + name[3:], [stretch()] + words(label, label_size))] if label else []
    return ui(name, [rt(pos, size), image(color, "Common/button"), {"type": "Button"}], kids + (children or []))


# --- grave -----------------------------------------------------------------


def grave_steps(i):
    shade = 0.55 + 0.035 * i
    stone = "#%02X%02X%02X" % (int(120 * shade + 40), int(124 * shade + 40), int(132 * shade + 44))
    dark = "#%02X%02X%02X" % (int(80 * shade + 30), int(82 * shade + 30), int(90 * shade + 34))
    gold = "#E8C25A"
    return [
        node("step_1", children=[
            mesh("slab", "Box", [0, 0.15, -0.15], [1.3, 0.3, 1.9], dark),
            mesh("lid", "Box", [0, 0.33, -0.2], [1.1, 0.06, 1.6], stone),
        ]),
        node("step_2", children=[
            mesh("headstone", "Box", [0, 0.95, 0.72], [1.1, 1.3, 0.26], stone),
        ]),
        node("step_3", children=[
            mesh("arch", "Cylinder", [0, 1.6, 0.72], [1.1, 0.13, 1.1], stone, rot=[90, 0, 0]),
            mesh("plate", "Box", [0, 1.0, 0.57], [0.7, 0.35, 0.04], dark),
        ]),
        node("step_4", children=[
            mesh("candleL", "Cylinder", [-0.55, 0.5, -1.0], [0.14, 0.17, 0.14], "#E8E0D0"),
            mesh("flameL", "Sphere", [-0.55, 0.74, -1.0], [0.12, 0.18, 0.12], "#FFB040", lit=False),
            mesh("candleR", "Cylinder", [0.55, 0.5, -1.0], [0.14, 0.17, 0.14], "#E8E0D0"),
            mesh("flameR", "Sphere", [0.55, 0.74, -1.0], [0.12, 0.18, 0.12], "#FFB040", lit=False),
        ]),
        node("step_5", children=[
            mesh("crossV", "Box", [0, 2.35, 0.72], [0.14, 0.8, 0.14], gold),
            mesh("crossH", "Box", [0, 2.5, 0.72], [0.5, 0.13, 0.14], gold),
        ]),
    ]


# The world's panels (a grave's, a house plot's, the world gate's) wear the
# HUD windows' sunk-in skin: a dark face with a thin bronze rim, drawn in the
# sprite's own colours, a touch see-through so the scene shows at the edges.
PANEL = "Common/inset"
PANEL_TINT = "#FFFFFFF2"


def star(i):
    return ui("star%d" % (i + 1), [rt((-100 + 50 * i, 0), (40, 40)), image("#4D535EFF", "Common/star")])


def grave_panel():
    unlock_page = ui("UnlockPanel", [stretch()], [
        ui("bg", [rt((0, 0), (400, 250)), image(PANEL_TINT, PANEL)], [
            ui("txtTitle", [rt((0, 70), (360, 60))] + words("New grave", 40, "#D7FAFFFF")),
            button("btnUnlock", (0, -40), (300, 100), "#75ED31FF", None, children=[
                ui("txtCoin", [rt((0, 0), (280, 90)), text("0", 44)]),
                ui("unable", [stretch(), image("#40404AC8", "Common/button")]),
            ]),
        ]),
    ])
    upgrade_page = ui("UpgradePanel", [stretch()], [
        ui("bg", [rt((0, 0), (420, 300)), image(PANEL_TINT, PANEL)], [
            ui("txtLevel", [rt((20, 110), (300, 50)), text("Level 1", 36, "#D7FAFFFF")], [
                ui("IconMedal", [rt((-150, 0), (50, 50)), image("#FFFFFFFF", "Common/circle")]),
            ]),
            ui("bgFill", [rt((0, 55), (300, 44)), image("#15171EFF")], [
                ui("Fill", [stretch(), image("#3CA0FFFF", None, {"imageType": "Filled", "fillMethod": "Horizontal",
                                                                   "fillAmount": 0})]),
                ui("layout", [stretch()], [star(i) for i in range(5)]),
            ]),
            ui("iconGain", [rt((-150, 0), (40, 40)), image("#FFFFFFFF", "Common/coin")]),
            ui("txtCoin", [rt((-60, 0), (150, 50)), text("0", 34, "#FFE27AFF", "MiddleLeft")]),
            ui("txtTime", [rt((120, 0), (140, 50)), text("2.00s", 34, "#D7FAFFFF", "MiddleRight")]),
            # The buy-many switch (x1 / x10 / Max) left of the level button, whose
            # caption then carries the count and the total ("x7  1.2M").
            button("btnMulti", (-160, -90), (80, 90), "#3D8BFDFF", "x1", 30),
            button("btnUpgrade", (-15, -90), (190, 90), "#75ED31FF", None, children=[
                ui("txtCoin", [rt((0, 0), (176, 80)), dict(text("0", 40), bestFit=True, minSize=22, maxSize=40)]),
                ui("txtMax", [stretch()] + words("MAX", 40, "#FFE27AFF"), active=False),
                ui("unable", [stretch(), image("#40404AC8", "Common/button")]),
            ]),
            button("btnReset", (145, -90), (110, 90), "#E8A23AFF", "Reset", 26),
        ]),
        ui("tipStarUp_01", [rt((170, 130), (90, 50)), image("#FF5A8CFF", "Common/button")], [
            ui("txtDouble", [stretch(), text("x2", 34)]),
        ], active=False),
    ])
    return node("uiUpgradeGrave", [0, 3.6, -0.2], comps=[{"type": "LookAtCamera"}], children=[
        node("Canvas", scale=[0.01, 0.01, 0.01], layer="UI", comps=[
            rt((0, 0), (440, 320)), {"type": "Canvas", "renderMode": "WorldSpace", "sortOrder": 10,
                                    "overWorld": True}],
            children=[ui("Root", [stretch()], [unlock_page, upgrade_page])]),
    ])


def grave(i, world_colors):
    return node("grave_%02d" % (i + 1), children=[
        mesh("Plot", "Box", [0, 0.02, -0.15], [1.7, 0.04, 2.3], world_colors["yard"], lit=False),
        node("Grave", children=grave_steps(i)),
        node("fill", [0, 2.9, 0], comps=[{"type": "LookAtCamera"}], children=[
            node("Canvas", scale=[0.01, 0.01, 0.01], layer="UI", comps=[
                rt((0, 0), (150, 22)), {"type": "Canvas", "renderMode": "WorldSpace"}], children=[
                ui("bg", [stretch(), image("#15171ECC", None, {"raycastTarget": False})]),
                ui("imgFill", [stretch(), image("#FFD24AFF", None, {"imageType": "Filled", "raycastTarget": False,
                                                                     "fillMethod": "Horizontal", "fillAmount": 0})]),
            ]),
        ]),
        tap_target("btnGrave", [1.8, 2.4, 2.4], [0, 1.2, 0], children=[
            marker("arrow", [0.85, 2.1, -0.6], "#6CFF5A", 0.45),
        ]),
        tap_target("Add", [2.0, 2.2, 2.4], [0, 1.1, -0.1], children=[
            mesh("post", "Box", [0, 0.55, 0.4], [0.12, 1.1, 0.12], "#6A5038"),
            mesh("board", "Box", [0, 1.05, 0.38], [0.9, 0.5, 0.06], "#8A6A48"),
            mesh("plusV", "Box", [0, 0.07, -0.4], [0.16, 0.04, 0.8], "#BFE8A0", lit=False),
            mesh("plusH", "Box", [0, 0.07, -0.4], [0.8, 0.04, 0.16], "#BFE8A0", lit=False),
            world_text("txtCoin", "0", (0, 1.75, 0.0), 56, "#FFE27AFF"),
            marker("tip", [0, 2.55, 0], "#6CFF5A", 0.45),
        ]),
        node("WaitPoint", [0, 0, -1.8]),
        node("IntoPoint", [0, 0, -0.5]),
        node("FXPoint", [0, 0.6, 0.1]),
        particles("fx_UpgradeTomb", {"looping": False, "playOnAwake": True, "duration": 0.3, "rate": 0,
                                      "bursts": [{"time": 0, "count": 36}], "maxParticles": 36,
                                      "lifetime": [0.5, 0.9], "speed": [1.5, 3.0], "spread": 50, "size": 0.18,
                                      "gravity": 2.5, "color": [1, 0.85, 0.35, 1], "endColor": [1, 1, 1, 0],
                                      "direction": [0, 1, 0], "seed": 100 + i}, (0, 0.6, 0), active=False),
        grave_panel(),
    ])


# --- houses -----------------------------------------------------------------


def house(i):
    walls, roof, trim, (w, h, d) = HOUSE_STYLES[i]
    half_d = d / 2
    # Local frame: the front with the door faces +z; the pair is turned so
    # both fronts face the street.
    return node("build_%02d" % (i + 1), children=[
        mesh("shadow_01", "Box", [0.9, 0.015, -0.7], [w + 0.8, 0.02, d + 0.6], [0, 0, 0, 0.35], lit=False),
        mesh("shadow_02", "Box", [-0.9, 0.015, -0.7], [w + 0.8, 0.02, d + 0.6], [0, 0, 0, 0.35], lit=False),
        mesh("body", "Box", [0, h / 2, 0], [w, h, d], walls),
        mesh("roofL", "Box", [-w / 4, h + 0.55, 0], [w / 2 + 0.5, 0.2, d + 0.5], roof, rot=[0, 0, 28]),
        mesh("roofR", "Box", [w / 4, h + 0.55, 0], [w / 2 + 0.5, 0.2, d + 0.5], roof, rot=[0, 0, -28]),
        mesh("gable", "Box", [0, h + 0.35, 0], [w * 0.55, 0.7, d - 0.1], walls),
        mesh("chimney", "Box", [w / 3, h + 1.0, -d / 4], [0.45, 1.2, 0.45], "#4A3A34"),
        mesh("windowL", "Box", [-w / 3, h * 0.6, half_d + 0.01], [0.7, 0.6, 0.04], "#FFD88A", lit=False),
        mesh("windowR", "Box", [w / 3, h * 0.6, half_d + 0.01], [0.7, 0.6, 0.04], "#FFD88A", lit=False),
        mesh("step", "Box", [0, 0.06, half_d + 0.35], [1.6, 0.12, 0.7], trim),
        node("Door", [0, 0, half_d + 0.02], layer="Door", comps=[
            {"type": "BoxCollider", "size": [1.6, 2.2, 1.8], "center": [0, 1.1, 0.5], "isTrigger": True},
            {"type": "Animator", "controller": "HouseDoor"},
            {"type": "DoorProxy", "doorMode": "Anim"},
        ], children=[
            node("Model", [-0.55, 0, 0], children=[
                mesh("leaf", "Box", [0.55, 0.95, 0], [1.1, 1.9, 0.1], "#4A2E1E"),
                mesh("knob", "Sphere", [0.95, 0.95, 0.08], [0.1, 0.1, 0.1], "#E8C25A"),
            ]),
        ]),
        node("CreatePoint", [0, 0, half_d - 0.6]),
        node("OutPoint", [0, 0, half_d + 1.6]),
    ])


def build_ui():
    unlock_page = ui("UnlockPanel", [stretch()], [
        ui("bg", [rt((0, 0), (420, 260)), image(PANEL_TINT, PANEL)], [
            ui("txtTitle", [rt((0, 75), (380, 60))] + words("Build a house", 40, "#D7FAFFFF")),
            button("btnUnlock", (0, -35), (300, 100), "#75ED31FF", None, children=[
                ui("txtCoin", [rt((0, 0), (280, 90)), text("Free", 44)]),
                ui("unable", [stretch(), image("#40404AC8", "Common/button")]),
            ]),
        ]),
    ], active=False)
    wait_page = ui("WaitPanel", [stretch()], [
        ui("bg", [rt((0, 0), (420, 260)), image(PANEL_TINT, PANEL)], [
            ui("txtTitle", [rt((0, 85), (380, 50)), text("Building...", 36, "#D7FAFFFF")]),
            ui("txtTime", [rt((0, 25), (380, 60)), text("00:00", 48, "#FFE27AFF")]),
            button("btnSkip", (0, -65), (300, 90), "#3CA0FFFF", "Skip (ad)", 34),
            button("btnComplete", (0, -65), (300, 90), "#75ED31FF", "Complete", 36),
        ]),
    ], active=False)
    # While a bought house builds, its sale sign and price give way to a
    # building site: barrier and earth on the plot, a timber frame at each of
    # the two places where its buildings will stand.
    site = node("Site", active=False, children=[
        node("sitePlot", scale=[1.4, 1.4, 1.4], comps=[{"type": "ModelRenderer", "model": "Models/build_sign"}]),
        node("siteL", [-HOUSE_X, 0, 0], rot=[0, 90, 0], comps=[{"type": "ModelRenderer", "model": "Models/build_site"}]),
        node("siteR", [HOUSE_X, 0, 0], rot=[0, -90, 0], comps=[{"type": "ModelRenderer", "model": "Models/build_site"}]),
    ])
    return node("BuildUI", children=[
        tap_target("AddBuild", [3.0, 2.6, 3.0], [0, 1.3, 0], children=[
            mesh("plot", "Box", [0, 0.02, 0], [2.6, 0.04, 2.6], "#5A4A38", lit=False),
            node("Sign", children=[
                mesh("post", "Box", [0, 0.7, 0.6], [0.14, 1.4, 0.14], "#6A5038"),
                mesh("board", "Box", [0, 1.35, 0.58], [1.4, 0.7, 0.08], "#A07A50"),
                mesh("roofSign", "Cone", [0, 1.95, 0.58], [0.9, 0.4, 0.3], "#A34A3A"),
            ]),
            world_text("txtCoin", "Free", (0, 2.6, 0.0), 60, "#FFE27AFF"),
            marker("tip", [0, 3.4, 0], "#6CFF5A", 0.5),
        ]),
        site,
        node("uiUnlockBuild", [0, 4.4, 0], comps=[{"type": "LookAtCamera"}], children=[
            node("Canvas", scale=[0.01, 0.01, 0.01], layer="UI", comps=[
                rt((0, 0), (440, 280)), {"type": "Canvas", "renderMode": "WorldSpace", "sortOrder": 10,
                                    "overWorld": True}],
                children=[ui("Root", [stretch()], [unlock_page, wait_page])]),
        ]),
    ])


# --- the world ----------------------------------------------------------------


def tree(name, pos, color, height=2.6):
    return node(name, pos, children=[
        mesh("trunk", "Cylinder", [0, height / 2, 0], [0.35, height / 2, 0.35], color),
        mesh("branchL", "Box", [-0.45, height * 0.75, 0], [0.9, 0.12, 0.12], color, rot=[0, 0, 30]),
        mesh("branchR", "Box", [0.4, height * 0.62, 0], [0.8, 0.1, 0.1], color, rot=[0, 0, -35]),
    ])


def bat():
    return node("Bat", BAT_REST, rot=[0, 150, 0], comps=[
        {"type": "NavMeshAgent", "speed": 4.0, "angularSpeed": 360, "stoppingDistance": 0.2, "radius": 0.3},
        {"type": "BatProxy"},
    ], children=[
        node("Bat", [0, 1.0, 0], comps=[{"type": "Animator", "controller": "Bat"}, {"type": "AnimEventMgr"}],
             children=[
                 mesh("body", "Sphere", [0, 0, 0], [0.45, 0.4, 0.5], "#3A2A4A"),
                 mesh("wingL", "Box", [-0.45, 0.05, 0], [0.6, 0.04, 0.35], "#2A1E36", rot=[0, 0, 20]),
                 mesh("wingR", "Box", [0.45, 0.05, 0], [0.6, 0.04, 0.35], "#2A1E36", rot=[0, 0, -20]),
                 mesh("eyeL", "Sphere", [-0.1, 0.06, 0.22], [0.08, 0.08, 0.08], "#FF3A3A", lit=False),
                 mesh("eyeR", "Sphere", [0.1, 0.06, 0.22], [0.08, 0.08, 0.08], "#FF3A3A", lit=False),
                 particles("fx_Loud", {"looping": True, "playOnAwake": True, "duration": 0.5, "rate": 18,
                                       "maxParticles": 24, "lifetime": [0.4, 0.6], "speed": [2.0, 3.0],
                                       "spread": 35, "size": [0.15, 0.3], "endSize": 2.5,
                                       "color": [0.7, 0.4, 1.0, 0.9], "endColor": [0.7, 0.4, 1.0, 0],
                                       "direction": [0, 0, 1], "seed": 7}, (0, 0, 0.3), active=False),
             ]),
        particles("fx_Demon", {"looping": True, "playOnAwake": True, "duration": 1.0, "rate": 6, "maxParticles": 12,
                               "lifetime": [1.0, 1.6], "speed": [0.2, 0.5], "spread": 180, "size": [0.08, 0.16],
                               "radius": 0.5, "gravity": -0.3, "color": [0.6, 0.3, 0.9, 0.8],
                               "endColor": [0.6, 0.3, 0.9, 0], "seed": 8}, (0, 1.0, 0)),
        tap_target("Trigger", 0.9, [0, 1.0, 0], sphere=True),
    ])


def fence_along_x(name, z, x0, x1, color):
    posts = []
    x = x0
    k = 0
    while x <= x1 + 1e-6:
        posts.append(mesh("post%d" % k, "Box", [x, 0.45, z], [0.15, 0.9, 0.15], color))
        x += 2.0
        k += 1
    mid = (x0 + x1) / 2
    posts.append(mesh("railTop", "Box", [mid, 0.75, z], [x1 - x0, 0.08, 0.06], color))
    posts.append(mesh("railLow", "Box", [mid, 0.35, z], [x1 - x0, 0.08, 0.06], color))
    return node(name, children=posts)


def world(index):
    colors = WORLDS[index]
    gx = (GROUND_MIN[0] + GROUND_MAX[0]) / 2
    gz = (GROUND_MIN[1] + GROUND_MAX[1]) / 2
    sx = GROUND_MAX[0] - GROUND_MIN[0]
    sz = GROUND_MAX[1] - GROUND_MIN[1]
    points = [node("Point%d" % i, [GRAVE_X0 + GRAVE_DX * i, 0, GRAVE_Z]) for i in range(GRAVE_COUNT)]
    house_points = []
    for i in range(5):
        house_points.append(node("House%d" % i, [0, 0, HOUSE_SPACING * i], children=[
            node("Left", [-HOUSE_X, 0, 0], rot=[0, 90, 0]),
            node("Right", [HOUSE_X, 0, 0], rot=[0, -90, 0]),
        ]))
    yard_x0 = GRAVE_X0 - 2.0
    yard_x1 = GRAVE_X0 + GRAVE_DX * (GRAVE_COUNT - 1) + 2.0
    return node("World%d" % index, children=[
        node("Ground", [gx, 0, gz], comps=[{"type": "NavMeshSurface", "size": [sx, 0, sz]}], children=[
            mesh("grass", "Plane", [0, 0, 0], [(sx + 2 * GRASS_BEYOND_X) / 10, 1, sz / 10], colors["ground"], lit=False,
                 texture="Ground/grass", tile=3.0),
        ]),
        node("Scenery", children=[
            mesh("yard", "Box", [(yard_x0 + yard_x1) / 2, 0.005, -6.5], [yard_x1 - yard_x0, 0.01, 19],
                 colors["yard"], lit=False, texture="Ground/dirt", tile=3.5),
            mesh("street", "Box", [0, 0.008, (10 + GROUND_MAX[1]) / 2], [3.0, 0.01, GROUND_MAX[1] - 10],
                 colors["street"], lit=False, texture="Ground/cobble", tile=2.0),
            mesh("path", "Box", [1.5, 0.007, 7.5], [3.0, 0.01, 5.0], colors["street"], lit=False,
                 texture="Ground/flagstone", tile=1.6),
        ] + world_scenery(index, colors) + [
            fence_along_x("FenceBack", -16.5, yard_x0, yard_x1, colors["fence"]),
            tree("Perch", [BAT_REST[0], 0, BAT_REST[2]], colors["tree"], BAT_REST[1] + 0.1),
            tree("TreeA", [-6.5, 0, -4.0], colors["tree"], 3.2),
            tree("TreeB", [24.5, 0, -2.0], colors["tree"], 3.6),
            tree("TreeC", [-13.5, 0, 12.0], colors["tree"], 3.0),
            tree("TreeD", [14.5, 0, 13.0], colors["tree"], 3.4),
        ] + world_themes.props(index, colors)),
        node("SubmitPoint", SUBMIT, children=[
            mesh("altar", "Cylinder", [0, 0.05, 0], [1.6, 0.05, 1.6], "#4A3A5A"),
            mesh("rune", "Cylinder", [0, 0.11, 0], [1.1, 0.01, 1.1], colors["fog"], lit=False),
            mesh("lantern", "Box", [0.9, 0.6, 0.6], [0.12, 1.2, 0.12], "#2A2A30"),
            mesh("light", "Sphere", [0.9, 1.28, 0.6], [0.26, 0.26, 0.26], "#9AFFC8", lit=False),
        ]),
        bat(),
        world_gate(),
        node("Grave", children=[node("PointRoot", children=points), node("GraveRoot")]),
        node("Build", [0, 0, BUILD_ROW_Z], children=[
            node("BuildRoot"),
            build_ui(),
            node("PointRoot", children=house_points),
        ]),
    ])


# --- a world's scenery: the street's pavements, the plaza, the props ---------


# How far ahead of the camera, along the ground, the night sky stands: the
# ground fogs away before it (assets/Scene/Main.json's fog), and from the
# start view the top of a portrait screen looks onto it.
SKY_AHEAD = 34.0


def world_scenery(index, colors):
    """What dresses a world's ground beyond its grass, yard, street and path:
    the pavements each side of the street, the plaza under the submit point
    and the props model of tools/make_models.py (the graveyard's fence, gate,
    mausoleum, trees, bushes and candles: one draw). Scenery only, nothing
    is walked round. The colours come from the world's palette."""
    plaza_r = 2.3
    return [
        mesh("pavementL", "Box", [-2.35, 0.01, (10 + GROUND_MAX[1]) / 2], [1.7, 0.02, GROUND_MAX[1] - 10],
             colors["pavement"], texture="Ground/pavement", tile=1.7),
        mesh("pavementR", "Box", [2.35, 0.01, (10 + GROUND_MAX[1]) / 2], [1.7, 0.02, GROUND_MAX[1] - 10],
             colors["pavement"], texture="Ground/pavement", tile=1.7),
        mesh("plaza", "Cylinder", [SUBMIT[0], 0.012, SUBMIT[2]], [plaza_r * 2, 0.01, plaza_r * 2], colors["plaza"],
             texture="Ground/plaza", tile=2.2),
        node("Props", comps=[{"type": "ModelRenderer", "model": "Models/Scenery_World%d" % index}]),
        # The night sky: a wall the game keeps a fixed distance ahead of the
        # camera, drawn in its own colours (no light, no fog): one draw.
        node("Sky", comps=[{"type": "ModelRenderer", "model": "Models/Sky_World%d" % index, "lit": False},
                           {"type": "SkyBackdrop", "ahead": SKY_AHEAD}]),
        # Pools of light: the gate's lanterns, the candles in front of the
        # graves and the mausoleum's door.
        node("GatePool", [1.7, 0, 3.9], comps=[glow_pool(2.4, colors["lamp"], 0.42)]),
        node("CandlePools", children=[
            node("Pool%d" % k, [x, 0, z], comps=[glow_pool(1.0, colors["lamp"], 0.4)])
            for k, (x, z) in enumerate([(GRAVE_X0 + GRAVE_DX * i + GRAVE_DX / 2, -1.2) for i in range(GRAVE_COUNT - 1)]
                                       + [(-3.0, 1.6), (22.9, 1.6)])]),
        node("TombPool", [-6.0, 0, -3.0], comps=[glow_pool(2.2, colors["fog"], 0.4)]),
    ]


def glow_pool(radius, color, strength):
    """A flat pool of light on the ground (the engine's Glow)."""
    c = color.lstrip("#")
    rgb = [round(int(c[k:k + 2], 16) / 255, 3) for k in (0, 2, 4)]
    return {"type": "Glow", "flat": True, "radius": radius, "color": rgb + [strength]}


def world_gate():
    """The gate to the other worlds, in the back fence at its left end (where
    the gate model stands): a world-space button in the build panel's look,
    shown once every grave works and every house is built."""
    return node("WorldGate", WORLD_GATE, children=[
        node("uiGate", [0, 4.2, 0], comps=[{"type": "LookAtCamera"}], children=[
            node("Canvas", scale=[0.01, 0.01, 0.01], layer="UI", comps=[
                rt((0, 0), (420, 200)), {"type": "Canvas", "renderMode": "WorldSpace", "sortOrder": 10,
                                    "overWorld": True}],
                children=[ui("Root", [stretch()], [
                    ui("bg", [rt((0, 0), (400, 180)), image(PANEL_TINT, PANEL)], [
                        ui("txtTitle", [rt((0, 45), (370, 60))] + words("World Gate", 40, "#D7FAFFFF")),
                        button("btnGate", (0, -30), (300, 90), "#8E5CF2FF", "Open", 38),
                    ]),
                ])]),
        ]),
    ], active=False)


# --- the gain pop-up and the animators -------------------------------------------


def fx_earn():
    # Rising 2.4 in its second, a pop-up has cleared the line of the one after
    # it within about half a second under the camera's 50-degree look down.
    return node("FxEarn", comps=[{"type": "GainProxy", "rise": 2.4, "seconds": 1.0}], children=[
        node("Rise", comps=[{"type": "Animator", "controller": "FxEarn"}, {"type": "AnimEventMgr"}], children=[
            node("Canvas", scale=[0.012, 0.012, 0.012], layer="UI", comps=[
                # Well narrower than the 2.5 between two graves (160 x 0.012 = 1.92
                # world units), the amount shrinking to fit: neighbours' pop-ups
                # stay apart. 70 high: the line GainProxy stacks pop-ups by.
                rt((0, 0), (160, 70)), {"type": "Canvas", "renderMode": "WorldSpace", "sortOrder": 20},
                {"type": "LookAtCamera"}], children=[
                ui("txtGain", [stretch(), dict(text("+0", 64, "#FFE27AFF"), bestFit=True, minSize=24, maxSize=64)]),
            ]),
        ]),
    ])


CONTROLLERS = {
    # A house's door: the bool opens it; it swings shut when the bool clears.
    "HouseDoor": {
        "parameters": [{"name": "Open", "type": "bool", "default": False}],
        "defaultState": "Closed",
        "states": [
            {"name": "Closed", "length": 1.0, "loop": True, "motion": "none"},
            {"name": "Open", "length": 0.25, "loop": False, "motion": "door"},
            {"name": "Closing", "length": 0.35, "loop": False, "motion": "doorClose"},
        ],
        "transitions": [
            {"from": "Closed", "to": "Open", "conditions": [{"param": "Open", "is": True}]},
            {"from": "Open", "to": "Closing", "conditions": [{"param": "Open", "is": False}]},
            {"from": "Closing", "to": "Open", "conditions": [{"param": "Open", "is": True}]},
            {"from": "Closing", "to": "Closed", "exitTime": 1.0},
        ],
    },
    # The bat: hovering at rest, flying, and the scream whose event shows the
    # scare effect (once per loop of the scream).
    "Bat": {
        "parameters": [{"name": "Move", "type": "trigger"}, {"name": "Scard2", "type": "trigger"},
                       {"name": "Idle", "type": "trigger"}],
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "length": 2.0, "loop": True, "motion": "hover", "amount": 0.6},
            {"name": "Fly", "length": 0.6, "loop": True, "motion": "hover", "amount": 0.8},
            {"name": "Scard", "length": 1.0, "loop": True, "motion": "scare",
             "events": [{"time": 0.15, "name": "ScardFX"}]},
        ],
        "transitions": [
            {"from": "Any", "to": "Fly", "conditions": [{"param": "Move"}]},
            {"from": "Any", "to": "Scard", "conditions": [{"param": "Scard2"}]},
            {"from": "Any", "to": "Idle", "conditions": [{"param": "Idle"}]},
        ],
    },
    # The gain pop-up's life: it rises by a tween; this clip only ends it.
    "FxEarn": {
        "parameters": [],
        "defaultState": "Rise",
        "states": [
            {"name": "Rise", "length": 1.0, "loop": False, "motion": "none",
             "events": [{"time": 1.0, "name": "MoneyTextFinish"}]},
        ],
        "transitions": [],
    },
}


def write(root, rel, data):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets")
    # One template per row of the world table: a row added there and this
    # script run again make a world.
    for index in world_themes.table_indices(root):
        if index not in WORLDS:
            WORLDS[index] = world_themes.fallback_palette(index)
        write(root, "Prefab/World/World%d.json" % index, world(index))
    for i in range(GRAVE_COUNT):
        write(root, "Prefab/Grave/grave_%02d.json" % (i + 1), grave(i, WORLDS[1]))
    for i in range(5):
        write(root, "Prefab/Build/build_%02d.json" % (i + 1), house(i))
    write(root, "Prefab/Particle/FxEarn.json", fx_earn())
    for name, controller in CONTROLLERS.items():
        write(root, "Anim/%s.json" % name, controller)
    # Models, shadows and fonts go over the primitives written here.
    sys.path.insert(0, here)
    import dress_models  # noqa: E402
    dress_models.dress(root)
    share_grave_parts(root)


# Parts of a grave at least this long (characters of JSON) that every grave
# has alike are written once and included: the game then reads the panel,
# the steps and the buttons once, not once for each of the ten graves.
SHARED_PART_MIN = 400


def share_grave_parts(root):
    """Moves each large child that all graves have alike into
    Prefab/Grave/Parts/<name>.json and puts an include of it in its place
    (named as the part, so the tree the game builds is the same)."""
    paths = ["Prefab/Grave/grave_%02d.json" % (i + 1) for i in range(GRAVE_COUNT)]
    graves = []
    for p in paths:
        with open(os.path.join(root, p), encoding="utf-8") as f:
            graves.append(json.load(f))
    first = graves[0]["children"]
    for k, part in enumerate(first):
        if "include" in part or len(json.dumps(part)) < SHARED_PART_MIN:
            continue
        if any(len(g["children"]) <= k or g["children"][k] != part for g in graves[1:]):
            continue
        rel = "Prefab/Grave/Parts/%s" % part["name"]
        write(root, rel + ".json", part)
        for g in graves:
            g["children"][k] = {"include": rel, "name": part["name"]}
    for p, g in zip(paths, graves):
        write(root, p, g)


if __name__ == "__main__":
    main()
