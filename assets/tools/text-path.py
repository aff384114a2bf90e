#!/usr/bin/env python3
"""Prints a word set in the game's font as one SVG path, so a drawing carries its lettering
as outlines and renders the same on any machine, with or without the font installed.

usage: text-path.py FONT TEXT SIZE [TRACKING]
  SIZE      font size in SVG user units (em height)
  TRACKING  extra space between letters, in user units (default 0)
Prints the path element's d attribute, then a comment with the width and the ink box.
"""
import sys

from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    font = TTFont(argv[1])
    text, size = argv[2], float(argv[3])
    tracking = float(argv[4]) if len(argv) > 4 else 0.0
    scale = size / font["head"].unitsPerEm
    glyphs = font.getGlyphSet()
    cmap = font.getBestCmap()
    hmtx = font["hmtx"]

    svg = SVGPathPen(glyphs, ntos=lambda v: ("%.2f" % v).rstrip("0").rstrip("."))
    bounds = BoundsPen(glyphs)
    x = 0.0
    for ch in text:
        name = cmap.get(ord(ch))
        if name is None:
            print("no glyph for %r" % ch, file=sys.stderr)
            return 1
        # Font units grow upwards; SVG's grow downwards, so flip y around the baseline.
        matrix = (scale, 0, 0, -scale, x, 0)
        glyphs[name].draw(TransformPen(svg, matrix))
        glyphs[name].draw(TransformPen(bounds, matrix))
        x += hmtx[name][0] * scale + tracking
    x -= tracking
    print(svg.getCommands())
    b = bounds.bounds
    print("<!-- advance %.2f, ink x %.2f..%.2f, y %.2f..%.2f -->" % (x, b[0], b[2], b[1], b[3]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
