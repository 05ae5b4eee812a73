#!/usr/bin/env python3
"""Writes the settings window's layout, assets/ui/Win_SettingsWindow.json.

Usage: tools/make_settings_window.py [ASSETS_DIR]   (default: the repository's assets/)

Built from the card, label and button helpers of tools/make_windows.py, so
it looks like every other window: a card with a title and a close button
over a list that scrolls inside the card (Root/BG/Scroll/Content). The list
is made of sections (a header and its rows) stacked from the top; each row
is one of a few kinds, and game/ui/SettingsWindow binds each row by its name:

  toggle_row(name, caption)          a switch whose button says "On" or "Off"
  choice_row(name, caption)          a button cycling through values ("Auto", "High", ...)
  button_row(name, caption, action)  a button that does one thing ("Export")
  stat_row(name, caption)            a figure to read (the statistics)

A row named N is the node "rowN", its button "btnN" and the button's caption
"txtN"; the row's own label is "txtNName". Adding a row is one line in
SECTIONS below and one in SettingsWindow::BindRows. All labels are language
keys whose English text is the key itself. Only the Python standard library
is used.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_windows as w  # noqa: E402

CARD = (620, 1060)
# The scrolling list's window inside the card, below the title.
VIEW_POS, VIEW_SIZE = (0, -50), (580, 900)
ROW_W, ROW_H = 560, 110
HEAD_H = 80
SECTION_GAP = 24
STAT_H = 60


def top(y, size, x=0):
    """A box hung from its parent's top edge, `y` units down."""
    return w.rect((x, -y), size, (0.5, 1), (0.5, 1), pivot=(0.5, 1))


def _row(name, caption, button_caption, color):
    return (ROW_H, lambda y: w.node("row" + name, [top(y, (ROW_W, ROW_H))], [
        w.label("txt" + name + "Name", caption, (-125, 0), (290, 90), 40, align="MiddleLeft", fit=24),
        w.button("btn" + name, (150, 0), (240, 90), None, color, children=[
            w.node("txt" + name, [w.stretch()] + w.text(button_caption, 36, fit=20))]),
    ]))


def toggle_row(name, caption):
    return _row(name, caption, "On", w.GREEN)


def choice_row(name, caption, first):
    return _row(name, caption, first, w.BLUE)


def button_row(name, caption, action):
    return _row(name, caption, action, w.PURPLE)


def stat_row(name, caption):
    return (STAT_H, lambda y: w.node("row" + name, [top(y, (ROW_W, STAT_H))], [
        w.label("txt" + name + "Name", caption, (-110, 0), (320, 54), 30, w.TEXT_DIM, align="MiddleLeft", fit=18),
        w.label("txt" + name, "0", (170, 0), (210, 54), 32, align="MiddleRight", fit=18, lang=False),
    ]))


LANG_CELL = (176, 80)
LANG_GAP = (16, 14)
LANG_COLUMNS = 3
# The language columns of the table, of which those with texts are offered.
LANG_COLUMN_NAMES = ("CN", "DE", "ES", "FR", "ID", "IT", "JA", "KO", "PT", "RU", "TH", "TR", "VI", "ZH_TW")


def authored_languages(root):
    """English and each language the table holds a text for: the list's room."""
    path = os.path.join(root, "refdata", "language.tsv")
    if not os.path.exists(path):
        return 1
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    fields = lines[1].split("\t") if len(lines) > 1 else []
    written = set()
    for line in lines[2:]:
        for name, cell in zip(fields, line.split("\t")):
            if name in LANG_COLUMN_NAMES and cell.strip():
                written.add(name)
    return 1 + len(written)


def language_list(count):
    """The language list: a grid the window fills with one button per offered
    language (ui/Prefab/LanguageItem), with room for `count` of them."""
    lines = (count + LANG_COLUMNS - 1) // LANG_COLUMNS
    h = lines * LANG_CELL[1] + (lines - 1) * LANG_GAP[1] + 20
    return (h, lambda y: w.node("rowLanguage", [top(y, (ROW_W, h))], [
        w.node("list", [top(10, (ROW_W, h - 20)),
                        {"type": "GridLayoutGroup", "cellSize": list(LANG_CELL), "spacing": list(LANG_GAP),
                         "constraint": "FixedColumnCount", "constraintCount": LANG_COLUMNS}]),
    ]))


# The sections, top to bottom. A section without rows is a header only: the
# rows another change brings (the language list, the save's export and
# import) go under it.
LANGUAGES = authored_languages(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))

SECTIONS = [
    ("Sound", "Sound", [
        toggle_row("Music", "Music"),
        toggle_row("Sound", "Sound"),
    ]),
    ("Vibration", "Vibration", [
        toggle_row("Vibrate", "Vibration"),
    ]),
    ("Display", "Display", [
        toggle_row("Awake", "Screen on"),
        choice_row("Quality", "Quality", "Auto"),
        choice_row("Notation", "Notation", "Short"),
        choice_row("TextSize", "Text size", "Normal"),
    ]),
    ("Language", "Language", [language_list(LANGUAGES)]),
    ("Save", "Save", [
        button_row("Export", "Export", "Show"),
        button_row("Import", "Import", "Paste"),
    ]),
    # The figures of the world the first row picks, or of all worlds.
    ("Statistics", "Statistics", [
        choice_row("StatScope", "Shown", "All worlds"),
        stat_row("StatTime", "Time played"),
        stat_row("StatGold", "Gold earned"),
        stat_row("StatGhosts", "Ghosts buried"),
        stat_row("StatReaped", "People reaped"),
        stat_row("StatPrestiges", "Prestiges"),
        stat_row("StatRewardAds", "Ads watched for rewards"),
        stat_row("StatInterAds", "Ads between plays"),
        stat_row("StatIncome", "Best income"),
    ]),
]


def section(name, caption, rows, y):
    """The section node (its header and rows) at `y` below the list's top, and its height."""
    kids = [w.node("txtHead", [top(8, (ROW_W, HEAD_H - 16))] + w.text(caption, 44, w.GOLD, align="MiddleLeft"))]
    h = HEAD_H
    for height, make in rows:
        kids.append(make(h))
        h += height
    return w.node("sec" + name, [top(y, (ROW_W, h))], kids), h


def content():
    y, nodes = 0, []
    for name, caption, rows in SECTIONS:
        node, h = section(name, caption, rows, y)
        nodes.append(node)
        y += h + SECTION_GAP
    height = y - SECTION_GAP + 20
    return w.node("Content", [top(0, (ROW_W, height))], nodes)


def settings():
    half = CARD[1] / 2
    return w.window("SettingsWindow", [
        w.card("BG", CARD, [
            w.label("Title", "Settings", (0, half - 60), (440, 80), 52, w.GOLD),
            w.close_button(pos=(CARD[0] / 2 - 40, half - 40)),
            # The list's window: it clips the list and takes the drags between rows.
            w.node("Scroll", [w.rect(VIEW_POS, VIEW_SIZE), w.image("#00000000"), {"type": "RectMask"},
                              {"type": "ScrollRect", "content": "Content"}], [content()]),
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
