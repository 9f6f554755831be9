#!/usr/bin/env python3
"""Lays SVG pictures side by side on one sheet, to look at a set of art at once.

    python3 tools/art_sheet.py assets/art/units/farmer_*.svg -o /tmp/sheet.svg --scale 3 --columns 10
    rsvg-convert /tmp/sheet.svg -o /tmp/sheet.png

Each picture sits on a meadow-green cell at the same scale; a red dot marks its anchor from the manifest.
"""
import argparse
import json
import math
import os
import re

MANIFEST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "art", "manifest.json")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("files", nargs="+")
    ap.add_argument("-o", "--output", required=True)
    ap.add_argument("--scale", type=float, default=2.0)
    ap.add_argument("--columns", type=int, default=8)
    args = ap.parse_args()
    with open(MANIFEST) as f:
        anchors = {k: v["anchor"] for k, v in json.load(f)["files"].items()}
    cells = []
    for path in args.files:
        with open(path) as f:
            text = f.read()
        w = float(re.search(r'width="([\d.]+)"', text).group(1))
        h = float(re.search(r'height="([\d.]+)"', text).group(1))
        rel = os.path.relpath(os.path.abspath(path), os.path.dirname(MANIFEST)).replace(os.sep, "/")
        cells.append((text, w, h, anchors.get(rel)))
    s = args.scale
    cw = max(c[1] for c in cells) * s + 8
    ch = max(c[2] for c in cells) * s + 8
    rows = math.ceil(len(cells) / args.columns)
    body = []
    for i, (text, w, h, anchor) in enumerate(cells):
        x, y = (i % args.columns) * cw + 4, (i // args.columns) * ch + 4
        inner = re.sub(r"^<svg[^>]*>", "", text.strip())
        inner = inner[:inner.rfind("</svg>")]
        body.append('<rect x="%g" y="%g" width="%g" height="%g" fill="#7FB24A"/>' % (x, y, w * s, h * s))
        body.append('<svg x="%g" y="%g" width="%g" height="%g" viewBox="0 0 %g %g">%s</svg>' % (
            x, y, w * s, h * s, w, h, inner))
        if anchor:
            body.append('<circle cx="%g" cy="%g" r="2" fill="#E02020"/>' % (x + anchor[0] * s, y + anchor[1] * s))
    with open(args.output, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g">'
                '<rect width="100%%" height="100%%" fill="#DDD6C6"/>%s</svg>\n' % (args.columns * cw, rows * ch, "".join(body)))


if __name__ == "__main__":
    main()
