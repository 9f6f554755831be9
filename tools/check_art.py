#!/usr/bin/env python3
"""Checks the committed art: every SVG parses, keeps to the features the game's SVG reader handles, and the
manifest and the files agree both ways. Run from the repository root: python3 tools/check_art.py"""
import json
import os
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "art")
ALLOWED = {"svg", "g", "path", "rect", "circle", "ellipse", "polygon", "polyline", "line", "defs",
           "linearGradient", "radialGradient", "stop"}


def main():
    faults = []
    with open(os.path.join(ROOT, "manifest.json")) as f:
        listed = set(json.load(f)["files"])
    found = set()
    for folder, _, names in os.walk(ROOT):
        for name in names:
            if name.endswith(".svg"):
                rel = os.path.relpath(os.path.join(folder, name), ROOT).replace(os.sep, "/")
                found.add(rel)
                try:
                    tree = ET.parse(os.path.join(folder, name))
                except ET.ParseError as e:
                    faults.append("%s: does not parse: %s" % (rel, e))
                    continue
                root = tree.getroot()
                for el in root.iter():
                    tag = el.tag.split("}")[-1]
                    if tag not in ALLOWED:
                        faults.append("%s: <%s> is not read by the game's loader" % (rel, tag))
                    if "style" in el.attrib or "href" in "".join(el.attrib):
                        faults.append("%s: <%s> uses CSS or a link" % (rel, tag))
                for attr in ("width", "height", "viewBox"):
                    if attr not in root.attrib:
                        faults.append("%s: no %s" % (rel, attr))
    for rel in sorted(listed - found):
        faults.append("%s: in the manifest but missing" % rel)
    for rel in sorted(found - listed):
        faults.append("%s: not in the manifest" % rel)
    for line in faults:
        print(line)
    print("%d SVG files, %d faults" % (len(found), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
