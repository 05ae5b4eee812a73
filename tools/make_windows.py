#!/usr/bin/env python3
"""Writes the window layouts under assets/ui/ (Win_<Class>.json).

Usage: tools/make_windows.py [ASSETS_DIR]   (default: the repository's assets/)

The layouts are plain templates of the engine (RectTransform, Image, Text,
Button, ...); this script only keeps their look consistent: one card style,
one button style, one set of colours. Edit here and run it again rather than
editing the JSON by hand. Only the Python standard library is used.
"""

import json
import os
import sys

GOLD = "#FFD54AFF"
CARD = "#2B2F3AF0"
CARD_EDGE = "#10121AFF"
TEXT = "#F2F4F8FF"
TEXT_DIM = "#B9C2D3FF"
GREEN = "#4FC23AFF"
RED = "#D9534FFF"
BLUE = "#3D8BFDFF"
PURPLE = "#8E5CF2FF"


def rect(pos=(0, 0), size=(100, 100), amin=(0.5, 0.5), amax=None, pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def stretch():
    return rect(size=(0, 0), amin=(0, 0), amax=(1, 1))


def node(name, comps, children=None, active=True):
    n = {"name": name, "layer": "UI", "components": comps}
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    return n


def image(color="#FFFFFFFF", sprite=None, pack="UI", sliced=False, raycast=True):
    c = {"type": "Image", "color": color}
    if sprite:
        c["spritePack"] = pack
        c["spriteName"] = sprite
    if sliced:
        c["imageType"] = "Sliced"
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(value, size=32, color=TEXT, align=None, fit=None, lang=True):
    t = {"type": "Text", "text": value, "fontSize": size, "color": color, "raycastTarget": False}
    if align:
        t["alignment"] = align
    if fit:
        t["bestFit"] = True
        t["minSize"] = fit
        t["maxSize"] = size
    comps = [t]
    if lang:
        comps.append({"type": "LangProxy"})
    return comps


def label(name, value, pos, size, font=32, color=TEXT, align=None, fit=None, lang=True, active=True):
    return node(name, [rect(pos, size)] + text(value, font, color, align, fit, lang), active=active)


def button(name, pos, size, caption=None, color=GREEN, caption_name="Text", children=None, font=34):
    kids = []
    if caption is not None:
        kids.append(node(caption_name, [stretch()] + text(caption, font)))
    kids += children or []
    return node(name, [rect(pos, size), image(color, "button", "Common", sliced=True), {"type": "Button"}], kids)


def close_button(name="btnClose", pos=(250, 300)):
    return button(name, pos, (76, 76), None, RED, children=[
        node("x", [stretch()] + text("X", 40, lang=False))])


def window(cls, root_children, window_type=1, anim=4, mask=True, close_on_empty=False, group=0):
    return {
        "name": cls, "layer": "UI",
        "components": [
            stretch(), {"type": "CanvasGroup"},
            {"type": "WindowInfo", "windowType": window_type, "openAnimType": anim, "closeAnimType": anim,
             "animTime": 0.25, "closeOnEmpty": close_on_empty, "mask": mask, "group": group},
            {"type": cls}],
        "children": [node("Root", [stretch()], root_children)],
    }


def card(name, size, children, color=CARD):
    return node(name, [rect((0, 0), size), image(color, "panel", "Common", sliced=True)], children)


def orv_msg_tip():
    # A tip: no mask, taps pass through everywhere but its own close button.
    return window("OrvMsgTipWindow", [
        card("imgBG", (520, 120), [label("txtTitle", "No Ad Ready!", (0, 0), (480, 90), 40, fit=24)]),
        button("btnClose", (0, 0), (520, 120), None, "#00000000"),
    ], window_type=2, anim=0, mask=False)


def ad_evil():
    return window("ADEvilWindow", [
        card("BG", (620, 700), [
            label("Title", "The Bat", (0, 290), (520, 70), 48, GOLD),
            close_button(pos=(270, 310)),
            node("icon", [rect((0, 90), (260, 260)), image(sprite="boostBat", raycast=False)]),
            label("txtDesc", "Ghosts enter the graves twice as fast for 5 MIN!", (0, -90), (540, 100), 32,
                  fit=20),
            button("btnCollect", (0, -250), (380, 110), None, GREEN, children=[
                node("adIcon", [rect((-130, 0), (64, 64)), image(sprite="adIcon", raycast=False)]),
                node("Text", [rect((30, 0), (260, 90))] + text("Collect", 40))]),
        ]),
    ])


def reset_floor():
    return window("ResetFloorWindow", [
        card("BG", (620, 760), [
            label("Title", "Prestige", (0, 320), (520, 70), 48, GOLD),
            close_button(pos=(270, 340)),
            node("bgList", [rect((0, 130), (520, 250)), image("#1B1E27FF", "panel", "Common", sliced=True)], [
                node("icon", [rect((-150, 0), (200, 200)), image(sprite="ranking1", raycast=False)]),
            ]),
            label("txtDesc", "Stage 0 - 1", (90, 170), (300, 70), 40, lang=False),
            label("txtHint", "Start over at level 1", (90, 90), (300, 60), 26, TEXT_DIM, fit=16),
            label("txtStage", "Stage 1", (0, -60), (520, 70), 44, lang=False),
            label("txtProfit", "Profit x2", (0, -140), (520, 70), 44, GOLD, lang=False),
            button("btnCollect", (0, -280), (380, 110), None, GREEN, children=[
                node("adIcon", [rect((-130, 0), (64, 64)), image(sprite="adIcon", raycast=False)]),
                node("Text", [rect((30, 0), (260, 90))] + text("Reset", 40))]),
        ]),
    ])


WINDOWS = [orv_msg_tip, ad_evil, reset_floor]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    for make in WINDOWS:
        layout = make()
        path = os.path.join(root, "ui", "Win_" + layout["name"] + ".json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(layout, f, indent=1, ensure_ascii=False)
            f.write("\n")
        print(path)


if __name__ == "__main__":
    main()
