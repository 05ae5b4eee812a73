#!/usr/bin/env python3
"""Puts the look on the game's templates: models, blob shadows, particle
sprites and the display font, over what the other generators write.

Usage: tools/dress_models.py [ASSETS_DIR]   (default: the repository's assets/)

tools/make_world_assets.py and tools/make_windows.py call dress() at their
end, so a world, grave, house or window written again keeps its look. Only
what a template draws changes: an object's primitives give way to a
ModelRenderer (whose model nodes become its children), its flat shadow to a
BlobShadow; names, colliders, layers and behaviour stay. Running it twice
changes nothing more. Only the Python standard library is used.
"""

import json
import os
import sys


_loaded = {}


def load(root, p):
    with open(os.path.join(root, p), encoding="utf-8") as f:
        j = json.load(f)
    _loaded[p] = json.dumps(j, sort_keys=True)
    return j


def save(root, p, j):
    """Writes the template back only when its look changed, so files written
    by hand keep their layout."""
    if _loaded.get(p) == json.dumps(j, sort_keys=True):
        return
    with open(os.path.join(root, p), "w", encoding="utf-8") as f:
        json.dump(j, f, indent=1, ensure_ascii=False)
        f.write("\n")


def child(n, name):
    for c in n.get("children", []):
        if c["name"] == name:
            return c
    return None


def find(n, name):
    if n["name"] == name:
        return n
    for c in n.get("children", []):
        r = find(c, name)
        if r:
            return r
    return None


def comps_without(n, *types):
    return [c for c in n.get("components", []) if c["type"] not in types]


def set_comp(n, comp):
    n["components"] = [c for c in n.get("components", []) if c["type"] != comp["type"]] + [comp]


def dress_model(model_node, path, scale=None):
    model_node["children"] = []
    model_node["components"] = comps_without(model_node, "MeshRenderer", "ModelRenderer") + [
        {"type": "ModelRenderer", "model": path}]
    if scale:
        model_node["scale"] = [scale, scale, scale]


def shadow(n, radius, strength=0.55):
    set_comp(n, {"type": "BlobShadow", "radius": radius, "strength": strength})


def model_child(name, path, pos=None, rot=None, scale=None):
    n = {"name": name, "components": [{"type": "ModelRenderer", "model": path}]}
    if pos:
        n["position"] = pos
    if rot:
        n["rotation"] = rot
    if scale:
        n["scale"] = scale
    return n


def display_font(node, names):
    """The display face for the texts of these objects (titles, prices, counts)."""
    if node["name"] in names:
        for c in node.get("components", []):
            if c["type"] == "Text":
                c["font"] = "display"
    for c in node.get("children", []):
        display_font(c, names)


def dress(A):
    changed = []
    # Reaper
    p = "Prefab/Death.json"
    if os.path.exists(os.path.join(A, p)):
        j = load(A, p)
        dress_model(child(child(j, "Body"), "Model"), "Models/Death")
        # A pale violet rim outlines the dark robe against the dark ground.
        child(child(j, "Body"), "Model")["components"][-1]["rim"] = [0.8, 0.72, 1.0, 3.0]
        shadow(j, 0.55)
        slash = child(j, "fx_Slash")
        if slash: set_comp(slash, {"type": "ParticleRenderer", "sprite": "Fx/spark", "additive": True})
        save(A, p, j); changed.append(p)
    # Ghost
    p = "Prefab/Ghost.json"
    if os.path.exists(os.path.join(A, p)):
        j = load(A, p)
        dress_model(child(child(j, "Body"), "Model"), "Models/Ghost")
        child(child(j, "Body"), "Model")["components"][-1]["rim"] = [0.6, 0.9, 1.0, 0.7]
        # A soft halo of their own light round each ghost, added over the ground.
        set_comp(child(j, "Body"), {"type": "Glow", "radius": 0.75, "color": [0.45, 0.8, 1.0, 0.4]})
        shadow(j, 0.35, 0.3)
        save(A, p, j); changed.append(p)
    # People
    for i in range(1, 8):
        p = "Prefab/char/people_%02d.json" % i
        if not os.path.exists(os.path.join(A, p)): continue
        j = load(A, p)
        dress_model(child(child(j, "Body"), "Model"), "Models/people_%02d" % i, 0.85)
        sh = child(j, "shadowPeople")
        if sh:
            sh["components"] = comps_without(sh, "MeshRenderer", "BlobShadow") + [{"type": "BlobShadow", "radius": 0.42, "strength": 0.55}]
            sh["scale"] = [1, 1, 1]
        sk = child(child(j, "charSkeleton") or {}, "Skeleton_011")
        if sk:
            sk["children"] = []
            sk["components"] = comps_without(sk, "MeshRenderer", "ModelRenderer") + [{"type": "ModelRenderer", "model": "Models/Skull"}]
            sk["scale"] = [1.3, 1.3, 1.3]
            sk["position"] = [0, 0.0, 0.5]
        save(A, p, j); changed.append(p)
    # Particles: glows add light, smoke covers.
    looks = {"fx_Slash": ("Fx/spark", True), "fx_GhostStream": ("Fx/glow", True), "fx_soulTomb": ("Fx/glow", True),
             "fx_UpgradeDeath": ("Fx/spark", True), "fx_UpgradeTomb": ("Fx/spark", True), "fx_deathSmoke": ("Fx/smoke", False),
             "fx_Demon": ("Fx/smoke", False), "fx_Loud": ("Fx/glow", True)}
    for name, (sprite, add) in looks.items():
        p = "Prefab/Particle/%s.json" % name
        if not os.path.exists(os.path.join(A, p)): continue
        j = load(A, p)
        set_comp(j, {"type": "ParticleRenderer", "sprite": sprite, "additive": add})
        save(A, p, j); changed.append(p)

    # The world, the graves and the houses.
    WORLD_LOOK = {  # object: colour, lit
        "World1": {"grass": "#35513A", "yard": "#443B36", "street": "#55555E", "path": "#6A5B49"},
        "World2": {"grass": "#2F3F55", "yard": "#3A3548", "street": "#50505C", "path": "#5E5566"},
        "World3": {"grass": "#3E5230", "yard": "#564C3C", "street": "#645A4C", "path": "#7A6A50"},
        "World4": {"grass": "#C4D2E0", "yard": "#98A6B8", "street": "#AEB8C6", "path": "#B8C4D2"},
        "World5": {"grass": "#26331F", "yard": "#4E493E", "street": "#5E574A", "path": "#6A6252"},
    }
    for world, colours in WORLD_LOOK.items():
        p = "Prefab/World/%s.json" % world
        if not os.path.exists(os.path.join(A, p)): continue
        j = load(A, p)
        for name, colour in colours.items():
            n = find(j, name)
            if not n: continue
            for c in n["components"]:
                if c["type"] == "MeshRenderer":
                    c["color"] = colour
                    c.pop("lit", None)
        scenery = find(j, "Scenery")
        fence = find(j, "FenceBack")
        posts = [c for c in fence.get("children", []) if c["name"].startswith("post")] if fence else []
        if posts:  # once dressed there are no posts left, and the fence stays as it is
            xs = sorted(c["position"][0] for c in posts)
            z = posts[0]["position"][2] if posts else -16.5
            fence["children"] = [model_child("fence%d" % i, "Models/Fence", [(a + b) / 2, 0, z]) for i, (a, b) in enumerate(zip(xs, xs[1:]))]
        for tree in ("TreeA", "TreeB", "TreeC", "TreeD", "Perch"):
            n = find(j, tree)
            if not n or child(n, "Look"): continue
            trunk = find(n, "trunk")
            h = trunk["scale"][1] if trunk else 1.6
            kind = "Models/tree_pine" if tree in ("TreeB", "TreeC") else "Models/tree_dead"
            s = round(h / 1.6 * (1.4 if kind.endswith("pine") else 1.3), 2)
            if tree == "Perch": kind, s = "Models/tree_dead", 0.9
            n["children"] = [model_child("Look", kind, scale=[s, s, s])]
            n["components"] = comps_without(n, "BlobShadow") + [{"type": "BlobShadow", "radius": 0.9 * s, "strength": 0.5}]
        if scenery is not None and not find(scenery, "Lamps"):
            lamps = [model_child("lamp%d" % i, "Models/Lamp", pos, [0, r, 0]) for i, (pos, r) in enumerate(
                [([-2.2, 0, 5.5], 0), ([9.0, 0, 5.5], 180), ([-2.2, 0, 16.0], 0), ([2.2, 0, 30.0], 180), ([-2.2, 0, 44.0], 0),
                 ([2.2, 0, 58.0], 180), ([20.0, 0, 5.5], 180)])]
            for lamp in lamps:  # each lamp's warm pool of light on the ground
                lamp["components"].append({"type": "Glow", "flat": True, "radius": 2.1,
                                           "color": [1.0, 0.74, 0.4, 0.45]})
            scenery["children"].append({"name": "Lamps", "children": lamps})
        gate = find(scenery, "Gate") if scenery is not None else None
        if gate is not None:
            scenery["children"].remove(gate)
        if fence is not None and fence.get("children"):
            # The graveyard's gate closes the back fence at its left end.
            z = fence["children"][0].get("position", [0, 0, -16.5])[2]
            left = min(c.get("position", [0, 0, 0])[0] for c in fence["children"] if c["name"].startswith("fence"))
            scenery["children"].append(model_child("Gate", "Models/Gate", [left - 2.3, 0, z]))
        sp = find(j, "SubmitPoint")
        if sp:
            sp["children"] = [model_child("Look", "Models/SubmitPoint")]
        bat = find(j, "Bat")
        inner = find(bat, "Bat") if bat else None
        if bat and inner is not bat:
            pass
        if bat:
            inner = [c for c in bat.get("children", []) if c["name"] == "Bat"]
            if inner:
                b = inner[0]
                keep = [c for c in b.get("children", []) if c["name"].startswith("fx_")]
                b["children"] = [model_child("Look", "Models/Bat", scale=[1.6, 1.6, 1.6])] + keep
        demon = find(j, "fx_Demon")
        if demon: set_comp(demon, {"type": "ParticleRenderer", "sprite": "Fx/smoke", "additive": False})
        loud = find(j, "fx_Loud")
        if loud: set_comp(loud, {"type": "ParticleRenderer", "sprite": "Fx/glow", "additive": True})
        save(A, p, j); changed.append(p)

    for i in range(1, 11):
        p = "Prefab/Grave/grave_%02d.json" % i
        if not os.path.exists(os.path.join(A, p)): continue
        j = load(A, p)
        grave = find(j, "Grave")
        for k in range(1, 6):
            step = find(grave, "step_%d" % k)
            if step:
                step["children"] = []
                step["components"] = [{"type": "ModelRenderer", "model": "Models/grave_piece%d" % k}]
        plot = find(j, "Plot")
        if plot:
            for c in plot["components"]:
                if c["type"] == "MeshRenderer":
                    c["color"] = "#3B302A"
                    c.pop("lit", None)
        add = find(j, "Add")
        if add and add.get("children") and not child(add, "Look"):
            # The plot for sale: the sign and the cross on the ground give way
            # to a dug outline with its sign; the price and the marker stay.
            old = {"post", "board", "plusV", "plusH"}
            add["children"] = [model_child("Look", "Models/grave_locked")] + [
                c for c in add["children"] if c["name"] not in old]
        fx = find(j, "fx_UpgradeTomb")
        if fx: set_comp(fx, {"type": "ParticleRenderer", "sprite": "Fx/spark", "additive": True})
        save(A, p, j); changed.append(p)

    LOOK_PARTS = {"body", "roofL", "roofR", "gable", "chimney", "windowL", "windowR", "step", "roof", "tower", "towerRoof"}
    for i in range(1, 6):
        p = "Prefab/Build/build_%02d.json" % i
        if not os.path.exists(os.path.join(A, p)): continue
        j = load(A, p)
        keep = []
        for c in j.get("children", []):
            has_mesh_only = all(x["type"] == "MeshRenderer" for x in c.get("components", [])) and not c.get("children")
            if c["name"] in ("Door", "CreatePoint", "OutPoint") or c["name"].startswith("shadow_") or c["name"] == "Look":
                keep.append(c)
            elif has_mesh_only:
                continue  # a primitive of the old look
            else:
                keep.append(c)
        for c in keep:
            if c["name"].startswith("shadow_"):
                c["components"] = [{"type": "BlobShadow", "radius": 2.6, "strength": 0.45}]
                c["scale"] = [1, 1, 1]
        keep = [c for c in keep if c["name"] not in ("Look", "WindowLight")]
        door = find(j, "Door")
        depth = round(door["position"][2] / 1.82, 3) if door else 1.0
        j["children"] = [model_child("Look", "Models/house_%02d" % i, scale=[1, 1, depth])] + keep
        # The lit windows' warm light falls on the ground in front of the house.
        j["children"].append({"name": "WindowLight", "position": [0, 0, round(door["position"][2] + 1.2, 3) if door else 2.8],
                              "components": [{"type": "Glow", "flat": True, "radius": 2.4,
                                              "color": [1.0, 0.72, 0.38, 0.34]}]})
        model = find(door, "Model") if door else None
        if model:
            model["children"] = [model_child("Leaf", "Models/door")]
        save(A, p, j); changed.append(p)

    # Titles and numbers in the display face.
    numbers = {"txtCoin", "Title", "txtTitle", "txtGain", "txtCount", "txtPrice", "txtCost", "txtLevel", "txtStage",
               "txtProfit", "txtGold", "txtTime"}
    for p in ["Prefab/Particle/FxEarn.json"] + ["ui/" + f for f in sorted(os.listdir(os.path.join(A, "ui")))
                                                 if f.startswith("Win_") and f.endswith(".json")]:
        if not os.path.exists(os.path.join(A, p)):
            continue
        j = load(A, p)
        display_font(j, numbers)
        save(A, p, j)
        changed.append(p)
    return changed


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    print("dressed %d templates" % len(dress(root)))


if __name__ == "__main__":
    main()
