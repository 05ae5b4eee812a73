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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ui_style  # noqa: E402

GOLD = "#FFD54AFF"
CARD = "#2B2F3AF0"
CARD_EDGE = "#10121AFF"
TEXT = "#F2F4F8FF"
TEXT_DIM = "#B9C2D3FF"
GREEN = "#4FC23AFF"
RED = "#D9534FFF"
BLUE = "#3D8BFDFF"
PURPLE = "#8E5CF2FF"
# Canvas units between the top of the screen and the HUD's top row.
TOP_MARGIN = 30
# The smallest text, best-fit texts at their smallest included: 12 px on the
# smallest phone's canvas (0.43 px a unit).
BODY_MIN = 28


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
    size = max(size, BODY_MIN)
    fit = max(fit, BODY_MIN) if fit else None
    t = {"type": "Text", "text": value, "fontSize": size, "color": color, "raycastTarget": False}
    if align:
        t["alignment"] = align
    # Every label shrinks to fit rather than running over its box: a word can
    # be twice as long in another language.
    if not fit:
        fit = max(BODY_MIN, size // 2)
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


# Windows open with a short pop (they grow from POP_FROM of their size past
# it and settle, fading in) and close with a quick fade.
SCALE_AND_ALPHA, ALPHA = 4, 3
POP_FROM = 0.8
POP_SECONDS = 0.22
FADE_SECONDS = 0.16


def window(cls, root_children, window_type=1, anim=SCALE_AND_ALPHA, mask=True, close_on_empty=False, group=0):
    info = {"type": "WindowInfo", "windowType": window_type, "openAnimType": anim, "closeAnimType": anim,
            "animTime": 0.25, "closeOnEmpty": close_on_empty, "mask": mask, "group": group}
    if anim == SCALE_AND_ALPHA:
        info.update({"animTime": POP_SECONDS, "openEase": "OutBack", "openScaleFrom": POP_FROM,
                     "closeAnimType": ALPHA, "closeAnimTime": FADE_SECONDS})
    return {
        "name": cls, "layer": "UI",
        "components": [
            stretch(), {"type": "CanvasGroup"}, info,
            {"type": cls}],
        "children": [node("Root", [stretch()], root_children)],
    }


def panel_image(style, color="#FFFFFFFF", raycast=True):
    """An image in one of the shared panel styles (ui_style.CARD, INSET, BUTTON),
    drawn in the sprite's own colours unless tinted."""
    pack, sprite = style
    return image(color, sprite, pack, sliced=True, raycast=raycast)


def card(name, size, children, color=None):
    # The card's sprite carries its colours, frame and drop shadow; `color` tints it.
    return node(name, [rect((0, 0), size), panel_image(ui_style.CARD, color or "#FFFFFFFF")], children)


def inset(name, pos, size, children=None, color="#FFFFFFFF", raycast=True):
    """A panel sunk into a card (lists, rows, the gold bar)."""
    return node(name, [rect(pos, size), panel_image(ui_style.INSET, color, raycast)], children)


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
            inset("bgList", (0, 130), (520, 250), [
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


def timer(name, sprite):
    return node(name, [rect((0, 0), (100, 100)), image(sprite=sprite, raycast=False)], [
        node("txtTime", [rect((0, -40), (120, 36)), image("#000000A0", raycast=False)], [
            node("label", [stretch()] + text("05:00", 26, lang=False))]),
    ], active=False)


def main_window():
    """The HUD: gold at the top, boost timers and gifts down the left, the
    upgrade button at the bottom right, the flying offer wandering about."""
    # Texts of the HUD: the gold counter's text is "Root/bgCoin/txtCoin".
    # The gold bar and the settings button sit TOP_MARGIN below the top edge,
    # clear of it rather than touching it.
    gold = node("bgCoin", [rect((0, -(TOP_MARGIN + 44)), (360, 88), (0.5, 1)), panel_image(ui_style.INSET)], [
        node("imgCoin", [rect((-130, 0), (76, 76)), image(sprite="coin", raycast=False)]),
        node("txtCoin", [rect((35, 0), (250, 76))] + text("0", 52, GOLD, fit=28, lang=False)),
    ])
    # The current world's name (a language key) under the gold bar.
    world_name = node("bgWorld", [rect((0, -(TOP_MARGIN + 114)), (300, 46), (0.5, 1)),
                                  image("#1B1E27C0", "panel", "Common", sliced=True, raycast=False)], [
        node("txtWorld", [rect((0, 0), (280, 40))] + text("Moonlit Graveyard", 28, TEXT, fit=16))])
    count_panel = node("CountPanel", [
        rect((0, 0), (100, 0), (0, 1), pivot=(0, 1)),
        {"type": "GridLayoutGroup", "cellSize": [100, 100], "spacing": [0, 20], "constraint": "FixedColumnCount",
         "constraintCount": 1}], [
        timer("bgTimeSpeed", "boostSpeed"), timer("bgTimeDouble", "boostDouble"), timer("bgTimeEvil", "boostBat")])
    tip_template = {"name": "tip", "include": "ui/Prefab/TipButton", "active": False}
    tips = node("Tip", [
        rect((0, 0), (110, 0), (0, 0), pivot=(0, 0)),
        {"type": "GridLayoutGroup", "cellSize": [110, 110], "spacing": [0, 16], "constraint": "FixedColumnCount",
         "constraintCount": 1}], [tip_template])
    left = node("Left", [rect((24, 0), (120, -460), (0, 0), (0, 1), pivot=(0, 0.5))], [count_panel, tips])
    # The left column spans from 180 below the top to 280 above the bottom.
    left["components"][0]["anchoredPosition"] = [24, 50]
    fly = node("FlyReward", [rect((0, 0), (120, 120))], [
        # The tap area reaches well past the 112-unit picture: the icon is a moving target.
        node("Button", [rect((0, 0), (176, 176)), image("#FFFFFF00"), {"type": "Button"}], [
            node("fly", [stretch()], [
                node("Bonus_1", [rect((0, 0), (112, 112)), image(sprite="flyBoost", raycast=False)]),
                node("Bonus_2", [rect((0, 0), (112, 112)), image(sprite="flySpeed", raycast=False)]),
                node("Bonus_3", [rect((0, 0), (112, 112)), image(sprite="flyChest", raycast=False)]),
            ]),
        ]),
    ], active=False)
    upgrade = node("btnUpgrade", [rect((-110, 90), (170, 150), (1, 0)), image(BLUE, "button", "Common", sliced=True),
                                  {"type": "Button"}], [
        node("icon", [rect((0, 18), (90, 90)), image(sprite="Upgrade_Hire", raycast=False)]),
        node("Text", [rect((0, -50), (160, 40))] + text("Upgrade", 30, fit=18)),
        node("imgTip", [rect((68, 58), (48, 48)), image(sprite="tip!03", raycast=False)], active=False),
    ])
    bottom = node("Bottom", [rect((0, 0), (0, 260), (0, 0), (1, 0), pivot=(0.5, 0))], [upgrade])
    marker = node("Fly", [rect((0, 0), (10, 10))])
    # The settings button, top right beside the gold: opens the music and sound switches.
    settings = node("btnSettings", [rect((-70, -(TOP_MARGIN + 44)), (88, 88), (1, 1)), image(sprite="settings"), {"type": "Button"},
                                    {"type": "OpenWindowButton", "window": "SettingsWindow"}])
    return window("MainWindow", [gold, world_name, left, bottom, fly, marker, settings], window_type=0, anim=0, mask=False)


def tip_button():
    return node("tip", [rect((0, 0), (110, 110))], [
        node("BtnInformation", [rect((0, 0), (110, 110)), image("#FFFFFF00"), {"type": "Button"}], [
            node("Image", [rect((0, 0), (110, 110)), image(sprite="chest_16", raycast=False)]),
        ]),
    ])


def upgrade_item():
    """One row of the upgrade list (the first child of Root/List)."""
    return node("item", [rect((0, 0), (640, 160)), panel_image(ui_style.INSET)], [
        node("icon", [rect((-240, 0), (120, 120)), image(sprite="Upgrade_Hire", raycast=False)]),
        label("Title", "Hire", (-75, 42), (200, 50), 38, GOLD, align="MiddleLeft", lang=False),
        label("Lv", "Lv 0/5", (80, 42), (150, 56), 30, TEXT_DIM, fit=18, lang=False),
        label("txtRefer", "Reapers on duty: 0\nNext: 1", (-20, -28), (300, 80), 28, TEXT, align="MiddleLeft",
              fit=16, lang=False),
        # The buy-many switch (x1 / x10 / Max) over the buy button, whose caption
        # then carries the count and the total ("x7  1.2M").
        button("btnMulti", (220, 48), (120, 44), None, BLUE, children=[
            node("txtMulti", [stretch()] + text("x1", 28, lang=False))]),
        node("btnUpgrade", [rect((220, -25), (170, 90)), image(GREEN, "button", "Common", sliced=True),
                            {"type": "Button"}], [
            node("coin", [rect((-58, 0), (40, 40)), image(sprite="coin", raycast=False)]),
            node("txtCoin", [rect((20, 0), (120, 60))] + text("Free", 34, fit=16, lang=False)),
            node("disable", [stretch(), image("#30303099", "button", "Common", sliced=True, raycast=False)],
                 active=False),
            node("max", [stretch(), image("#707070FF", "button", "Common", sliced=True, raycast=False)], [
                node("Text", [stretch()] + text("MAX", 38))], active=False),
        ]),
    ])


def upgrade_window():
    return window("UpgradeWindow", [
        card("BG", (700, 760), [
            label("Title", "Upgrades", (0, 320), (520, 70), 50, GOLD),
        ]),
        close_button(pos=(310, 340)),
        node("List", [
            rect((0, -40), (640, 560)),
            {"type": "GridLayoutGroup", "cellSize": [640, 160], "spacing": [0, 24], "constraint": "FixedColumnCount",
             "constraintCount": 1}], [
            {"name": "item", "include": "ui/Prefab/UpgradeItem"},
        ]),
    ], close_on_empty=True)


def guide_window():
    # The pointer lets every tap through: no graphic of it is a tap target.
    return {
        "name": "GuideWindow", "layer": "UI",
        "components": [
            stretch(), {"type": "CanvasGroup", "blocksRaycasts": False, "interactable": False},
            {"type": "WindowInfo", "windowType": 3, "openAnimType": 0, "closeAnimType": 0, "animTime": 0.2,
             "closeOnEmpty": False, "mask": False, "group": 0},
            {"type": "GuideWindow"}],
        "children": [node("Root", [stretch()], [
            # One line per step on a dark backing, over or under the pointer's target: the window
            # moves it along the bottom edge's anchor. Under the hand, which draws last.
            node("Caption", [rect((0, 300), (690, 112), (0.5, 0)),
                             panel_image(ui_style.INSET, "#FFFFFFE6", raycast=False)], [
                node("txtCaption", [rect((0, 0), (650, 100))] + text("", 34, fit=28, lang=False)),
            ], active=False),
            # The fingertip is the pivot, so it sits on the target: the hand sprite's
            # finger is 12 of its 96 pixels wide, centred at x 36, its top at y 10.
            node("Guide", [rect((375, 667), (110, 110), (0, 0), pivot=(0.375, 0.896)),
                           image(sprite="guideHand", raycast=False)], active=False),
        ])],
    }


def guide_end_window():
    # The card the tutorial ends on: one line and the button that closes it.
    return window("GuideEndWindow", [
        card("BG", (620, 380), [
            label("txtTitle", "The graveyard is yours", (0, 70), (560, 120), 48, GOLD, fit=30),
            button("btnClose", (0, -95), (340, 110), "Play on", GREEN, font=40),
        ]),
    ])


def offline_window():
    # Two ways out, side by side, each with what it pays: "Collect" (btnClose)
    # takes the plain sum, the advertisement button twice as much.
    def amount(x):
        return [node("coin", [rect((x - 62, -28), (40, 40)), image(sprite="coin", raycast=False)]),
                node("txtCoin", [rect((x + 18, -28), (150, 48))] + text("0", 36, GOLD, fit=20, lang=False))]
    return window("OfflineWindow", [
        card("BG", (620, 700), [
            label("Title", "Welcome back!", (0, 290), (520, 70), 46, GOLD),
            label("txtDesc", "Your reapers kept working while you were away.", (0, 180), (540, 90), 30, fit=18),
            node("coin", [rect((-150, 40), (100, 100)), image(sprite="coin", raycast=False)]),
            label("txtCoin", "0", (50, 40), (300, 100), 64, GOLD, align="MiddleLeft", fit=30, lang=False),
            button("btnClose", (-140, -210), (260, 140), None, "#6B7280FF", children=[
                node("Text", [rect((0, 30), (230, 56))] + text("Collect", 38, fit=22))] + amount(0)),
            button("btnCollect", (140, -210), (260, 140), None, GREEN, children=[
                node("adIcon", [rect((-70, 30), (52, 52)), image(sprite="adIcon", raycast=False)]),
                node("Text", [rect((20, 30), (150, 56))] + text("x2", 40, fit=22))] + amount(0)),
        ]),
    ])


def rate_window():
    # Five stars say what is asked before a word is read; "Rate" is the one
    # bright button, "Not now" stays quiet.
    stars = [node("star%d" % i, [rect((-120 + 60 * i, 0), (52, 52)), image(GOLD, "star", "Common", raycast=False)])
             for i in range(5)]
    return window("RateWindow", [
        card("bg", (600, 480), [
            label("txtTitle", "Enjoying Reaper Row?", (0, 170), (540, 70), 44, GOLD),
            node("stars", [rect((0, 90), (320, 60))], stars),
            label("txtDesc", "Tell the other reapers: rate us in the store!", (0, 10), (540, 80), 30, fit=18),
            node("layout", [rect((0, -140), (540, 110))], [
                button("btnNo", (-135, 0), (240, 100), "Not now", "#6B7280FF", caption_name="txtNo", font=32),
                button("btnYes", (135, 0), (240, 100), "Rate", GREEN, caption_name="txtYes", font=36),
            ]),
        ]),
    ])


def fly_reward_window():
    return window("FlyRewardWindow", [
        card("BG", (620, 720), [
            label("Title", "Free Cash", (0, 300), (520, 70), 48, GOLD),
            close_button(pos=(270, 320)),
            node("bgList", [rect((0, 100), (540, 260)), panel_image(ui_style.INSET)], [
                node("icon", [rect((-160, 0), (180, 180)), image(sprite="flyChest", raycast=False)]),
                label("txtDesc", "Get extra cash for free", (90, 0), (320, 200), 34, fit=18),
            ]),
            label("txtCoin", "0", (0, -80), (520, 80), 56, GOLD, lang=False),
            label("txtTime", "5 MIN", (0, -80), (520, 80), 48, TEXT, active=False),
            button("btnCollect", (0, -240), (380, 110), None, GREEN, children=[
                node("adIcon", [rect((-130, 0), (64, 64)), image(sprite="adIcon", raycast=False)]),
                node("Text", [rect((30, 0), (260, 90))] + text("Collect", 40))]),
        ]),
    ])


def tip_gift_window():
    return window("TipGiftWindow", [
        card("BG", (620, 760), [
            label("title", "RANDOM GIFT", (0, 320), (520, 70), 48, GOLD),
            close_button(pos=(270, 340)),
            node("icon", [rect((0, 170), (200, 200)), image(sprite="chest_16", raycast=False)]),
            label("txtDesc", "", (0, 30), (540, 80), 30, fit=18),
            label("txtCount", "0", (0, -50), (520, 70), 52, GOLD, lang=False),
            node("btnAD", [rect((0, -180), (400, 120)), image(GREEN, "button", "Common", sliced=True),
                           {"type": "Button"}], [
                node("adIcon", [rect((-150, 0), (64, 64)), image(sprite="adIcon", raycast=False)]),
                node("txtCount", [rect((10, 14), (220, 60))] + text("0", 40, fit=22, lang=False)),
                node("layout", [rect((10, -30), (220, 40))], [
                    node("txtMul", [stretch()] + text("x10", 30, GOLD, lang=False))]),
            ]),
            button("btnOK", (0, -310), (260, 80), "Collect", "#6B7280FF", font=30),
        ]),
    ])


def gold_item_window():
    return window("GoldItemWindow", [
        node("bg", [rect((0, 0), (620, 700)), panel_image(ui_style.CARD)]),
        node("title", [rect((0, 290), (520, 70))], [
            node("txtTitle", [stretch()] + text("MONEY BAG", 48, GOLD))]),
        node("iconGold", [rect((0, 130), (200, 200)), image(sprite="Upgrade_Treasure", raycast=False)]),
        label("txtTip", "Amazing! We got a money bag!", (0, -20), (540, 70), 32, fit=18, lang=False),
        label("txtCount", "0", (0, -110), (520, 80), 56, GOLD, lang=False),
        button("btnOK", (0, -240), (340, 110), "Collect", GREEN, font=40),
    ])


def language_item():
    """One language of the settings' language list: a button with the
    language's own name, which is never translated (no LangProxy)."""
    return button("item", (0, 0), (230, 84), None, GREEN, children=[
        node("txtName", [stretch()] + text("English", 34, fit=18, lang=False))])


def world_item():
    """One opened world of the gate's list (Root/BG/List): its name on a button."""
    return node("item", [rect((0, 0), (250, 90)), image(BLUE, "button", "Common", sliced=True), {"type": "Button"}], [
        node("Text", [rect((0, 0), (236, 80))] + text("Moonlit Graveyard", 30, fit=16)),
    ])


def world_gate_window():
    return window("WorldGateWindow", [
        card("BG", (640, 900), [
            label("Title", "World Gate", (0, 380), (520, 70), 50, GOLD),
            label("txtName", "Haunted Hollow", (0, 290), (560, 70), 44, fit=24),
            label("txtStay", "Your graves, houses and upgrades here stay as they are. Only the world you are in earns.",
                  (0, 180), (560, 130), 28, TEXT_DIM, fit=16),
            label("txtLast", "The gate leads no further.", (0, 230), (560, 90), 34, TEXT_DIM, fit=18, active=False),
            button("btnTravel", (0, 50), (380, 110), None, GREEN, children=[
                node("coin", [rect((-140, 0), (56, 56)), image(sprite="coin", raycast=False)]),
                node("txtCoin", [rect((30, 0), (270, 90))] + text("0", 40, fit=20, lang=False)),
                node("unable", [stretch(), image("#40404AC8", "button", "Common", sliced=True, raycast=False)],
                     active=False),
            ]),
            label("txtOpened", "Opened worlds", (0, -50), (520, 60), 32, GOLD),
            node("List", [
                rect((0, -250), (540, 320)),
                {"type": "GridLayoutGroup", "cellSize": [250, 90], "spacing": [30, 20], "constraint": "FixedColumnCount",
                 "constraintCount": 2}]),
        ]),
        close_button(pos=(290, 420)),
    ], close_on_empty=True)


PREFABS = [tip_button, upgrade_item, language_item, world_item]

WINDOWS = [main_window, upgrade_window, guide_window, orv_msg_tip, ad_evil, reset_floor, offline_window,
           fly_reward_window, tip_gift_window, gold_item_window, guide_end_window, rate_window, world_gate_window]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    for make in WINDOWS:
        layout = make()
        path = os.path.join(root, "ui", "Win_" + layout["name"] + ".json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(layout, f, indent=1, ensure_ascii=False)
            f.write("\n")
        print(path)
    for make in PREFABS:
        layout = make()
        name = "".join(w.capitalize() for w in make.__name__.split("_"))
        path = os.path.join(root, "ui", "Prefab", name + ".json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(layout, f, indent=1, ensure_ascii=False)
            f.write("\n")
        print(path)
    # The display font for titles and numbers goes over the layouts written here.
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import dress_models  # noqa: E402
    dress_models.dress(root)


if __name__ == "__main__":
    main()
