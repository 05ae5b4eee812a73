#!/usr/bin/env python3
"""Writes the layouts of the save's Export and Import windows,
assets/ui/Win_ExportSaveWindow.json and assets/ui/Win_ImportSaveWindow.json.

Usage: tools/make_save_windows.py [ASSETS_DIR]   (default: the repository's assets/)

Built from the card, label and button helpers of tools/make_windows.py, so
they look like every other window. Export: the line in a dark box (blue
when shown selected), a status line and the copy button. Import: the paste
button, a box saying what the pasted line holds (or why it is refused), the
import button and the confirmation that replaces the progress. Only the
Python standard library is used.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_windows as w  # noqa: E402

BOX = "#1B1E27FF"


def export_window():
    return w.window("ExportSaveWindow", [
        w.card("BG", (660, 900), [
            w.label("Title", "Export", (0, 390), (440, 80), 52, w.GOLD),
            w.close_button(pos=(270, 410)),
            w.label("txtHint", "Your progress as one line: copy it and paste it into Import on another device",
                    (0, 290), (600, 90), 28, w.TEXT_DIM, fit=16),
            w.node("bgLine", [w.rect((0, -10), (600, 480)), w.image(BOX, "panel", "Common", sliced=True)], [
                # The line is for copying, not for reading: it keeps its small size
                # below the body text's smallest, so the whole line shows at once.
                w.node("txtLine", [w.rect((0, 0), (580, 460)),
                                   {"type": "Text", "text": "", "fontSize": 18, "color": w.TEXT, "raycastTarget": False,
                                    "bestFit": True, "minSize": 6, "maxSize": 18}]),
            ]),
            w.label("txtStatus", "", (0, -290), (600, 60), 26, w.TEXT_DIM, fit=14),
            w.button("btnCopy", (0, -380), (340, 100), "Copy", w.GREEN, font=40),
        ]),
    ])


def import_window():
    return w.window("ImportSaveWindow", [
        w.card("BG", (660, 820), [
            w.label("Title", "Import", (0, 350), (440, 80), 52, w.GOLD),
            w.close_button(pos=(270, 370)),
            w.button("btnPaste", (0, 230), (340, 100), "Paste", w.BLUE, font=40),
            w.node("bgInfo", [w.rect((0, 20), (600, 260)), w.image(BOX, "panel", "Common", sliced=True)], [
                w.label("txtInfo", "Paste a line exported from Reaper Row", (0, 0), (570, 240), 34, fit=16),
            ]),
            w.label("txtStatus", "", (0, -150), (600, 60), 26, w.TEXT_DIM, fit=14),
            w.button("btnImport", (0, -270), (420, 100), "Replace my progress", w.RED, font=34),
            w.node("Confirm", [w.rect((0, -270), (620, 200))], [
                w.label("txtAsk", "Replace the progress on this device with this line?", (0, 50), (600, 70), 28,
                        fit=16),
                w.button("btnNo", (-150, -40), (260, 90), "Keep mine", "#6B7280FF", font=32),
                w.button("btnYes", (150, -40), (260, 90), "Replace", w.RED, font=34),
            ], active=False),
        ]),
    ])


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    for make in (export_window, import_window):
        layout = make()
        path = os.path.join(root, "ui", "Win_" + layout["name"] + ".json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(layout, f, indent=1, ensure_ascii=False)
            f.write("\n")
        print("wrote " + path)
    import dress_models  # noqa: E402  (the display font for the titles)
    dress_models.dress(root)


if __name__ == "__main__":
    main()
