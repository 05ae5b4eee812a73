#!/usr/bin/env python3
"""Prints the code points the game can draw, one U+XXXX a line, for cutting the
font of the browser build down to them (pyftsubset --unicodes-file).

Texts come from the assets (window layouts, tables) and the game's sources
(labels built in code); numbers and names use printable ASCII and Latin-1,
which are always kept, with the typographic punctuation texts commonly hold.

    tools/font_glyphs.py ROOT > glyphs.txt
"""
import pathlib
import sys

ALWAYS = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100)) | {
    0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x2030, 0x20AC, 0x2122, 0x2190, 0x2191,
    0x2192, 0x2193, 0x221E, 0x2605, 0x2606, 0x25A1, 0xFFFD,
}
SOURCES = (("assets", ("*.json", "*.tsv", "*.txt")), ("game", ("*.cpp", "*.h")), ("engine", ("*.cpp", "*.h")))


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    points = set(ALWAYS)
    for folder, patterns in SOURCES:
        for pattern in patterns:
            for path in sorted((root / folder).rglob(pattern)):
                text = path.read_text(encoding="utf-8", errors="replace")
                points.update(ord(c) for c in text if ord(c) >= 0x20 and c != "\ufeff")
    for p in sorted(points):
        print("U+%04X" % p)


if __name__ == "__main__":
    main()
