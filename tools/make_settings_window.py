#!/usr/bin/env python3
"""Writes the settings window's layout, assets/ui/Win_SettingsWindow.json.

Usage: tools/make_settings_window.py [ASSETS_DIR]   (default: the repository's assets/)

Built from the card, label and button helpers of tools/make_windows.py, so
it looks like every other window: a card with a title, a close button and
one row per switch (music, sound, vibration, the screen kept on), each a
button whose caption says "On" or "Off", and the quality row, whose button says
"Auto", "High" or "Low" (its label and captions are language keys). Only the
Python standard library is used.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_windows as w  # noqa: E402


def row(name, caption, y):
    return w.node("row" + name, [w.rect((0, y), (500, 120))], [
        w.label("txt" + name + "Name", caption, (-110, 0), (260, 90), 42, align="MiddleLeft"),
        w.button("btn" + name, (140, 0), (200, 100), None, w.GREEN, children=[
            w.node("txt" + name, [w.stretch()] + w.text("On", 40))]),
    ])


def quality_row(y):
    return w.node("rowQuality", [w.rect((0, y), (500, 120))], [
        w.label("txtQualityName", "Quality", (-110, 0), (260, 90), 42, align="MiddleLeft"),
        w.button("btnQuality", (140, 0), (200, 100), None, w.GREEN, children=[
            w.node("txtQuality", [w.stretch()] + w.text("Auto", 40))]),
    ])


def settings():
    return w.window("SettingsWindow", [
        w.card("BG", (560, 860), [
            w.label("Title", "Settings", (0, 360), (440, 80), 52, w.GOLD),
            w.close_button(pos=(240, 390)),
            row("Music", "Music", 220),
            row("Sound", "Sound", 80),
            row("Vibrate", "Vibration", -60),
            row("Awake", "Screen on", -200),
            quality_row(-340),
        ]),
    ])


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    layout = settings()
    path = os.path.join(root, "ui", "Win_" + layout["name"] + ".json")
    with open(path, "w") as f:
        json.dump(layout, f, indent=1)
        f.write("\n")
    print("wrote " + path)
    import dress_models  # noqa: E402  (the display font for its title)
    dress_models.dress(root)


if __name__ == "__main__":
    main()
