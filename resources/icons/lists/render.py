#!/usr/bin/env python3
"""Renders the list artwork from source/*.svg into the 16x16 PNGs the program loads.

Needs rsvg-convert (Debian package librsvg2-bin). Grey toolbar icons are made
from the colour ones by turning every colour of the drawing into its grey
of equal brightness. Run from any folder: python3 render.py
"""
import os
import re
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "source")

SMALL = ["quill:list_00_client", "ledger:list_01_case", "hourglass:list_02_deadline",
         "calendar:list_03_hearing", "plus:list_04_add_new", "sort_up:list_05_sort_up",
         "empty:list_06_empty", "sort_down:list_07_sort_down", "check:list_08_check",
         "notepad:list_09_filing", "worddoc:list_10_template",
         "question:state_00_question", "exclamation:state_01_exclamation"]
TOOLBAR = ["plus:tb_00_add", "cross:tb_01_delete", "quill:tb_02_client", "ledger:tb_03_case",
           "hourglass:tb_04_deadline", "calendar:tb_05_hearing", "notepad:tb_06_filing",
           "search:tb_07_search"]


def grey(svg):
    def to_grey(match):
        h = match.group(1)
        if len(h) == 3:
            h = "".join(c * 2 for c in h)
        r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
        y = round(0.299 * r + 0.587 * g + 0.114 * b)
        # A little lighter, so the grey set reads as "at rest".
        y = min(255, round(y * 0.8 + 255 * 0.2))
        return "#%02x%02x%02x" % (y, y, y)
    return re.sub(r"#([0-9a-fA-F]{6}|[0-9a-fA-F]{3})\b", to_grey, svg)


def render(svg_text, target):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg_text)
        path = f.name
    try:
        subprocess.run(["rsvg-convert", "-w", "16", "-h", "16", "-o", os.path.join(HERE, target + ".png"), path],
                       check=True)
    finally:
        os.unlink(path)


def main():
    for entry in SMALL + TOOLBAR:
        source, target = entry.split(":")
        with open(os.path.join(SOURCE, source + ".svg")) as f:
            svg = f.read()
        render(svg, target)
        if entry in TOOLBAR:
            render(grey(svg), target + "_grey")


if __name__ == "__main__":
    main()
