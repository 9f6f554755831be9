#!/usr/bin/env python3
"""Checks the committed art: every SVG parses, keeps to the features the game's SVG reader handles, the
manifest and the files agree both ways, and every map's buildings (each item level), unit bodies (each pose),
carts, mounts and their riders, the waiters, resources and buffs have their pictures. Run from the repository
root: python3 tools/check_art.py"""
import glob
import json
import os
import sys
import xml.etree.ElementTree as ET

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
ROOT = os.path.join(ASSETS, "art")
ALLOWED = {"svg", "g", "path", "rect", "circle", "ellipse", "polygon", "polyline", "line", "defs",
           "linearGradient", "radialGradient", "stop"}


POSES = {"idle": 1, "walk": 2, "work": 2, "carry": 2, "push": 2, "fight": 2, "hit": 1}
ICONS = ["coin", "food", "gold", "elixir", "cargo", "level", "exp", "clock", "buff_X2Food", "buff_X2Gold",
         "buff_X2Elixir", "buff_X2Offline"]


def needed():
    """Every picture the game data asks for."""
    out = ["icons/%s.svg" % i for i in ICONS]
    out += ["buildings/Slot_locked.svg", "buildings/Slot_construction.svg", "buildings/Slot_plot.svg"]
    for path in sorted(glob.glob(os.path.join(ASSETS, "Configs", "buildings_*.json"))):
        with open(path) as f:
            buildings = json.load(f)
        for name, cfg in buildings.items():
            out.append("buildings/%s_base.svg" % name)
            out.append("icons/buildings/icon_building_%s.svg" % name)
            for item, icfg in cfg.get("items", {}).items():
                levels = max((len(v) for v in icfg.get("cost", {}).values()), default=0)
                out += ["buildings/%s_item_%s_%d.svg" % (name, item, lv) for lv in range(1, levels + 1)]
                out.append("icons/buildings/icon_building_item_%s.svg" % item)
        scene = os.path.join(ASSETS, "Scenes", os.path.basename(path)[len("buildings_"):])
        if os.path.exists(scene):
            with open(scene) as f:
                text = json.load(f)
            if '"waiterPaths"' in json.dumps(text):
                out += ["units/waiter_%s_%d.svg" % (pose, k) for pose, frames in POSES.items() for k in range(frames)]
            for slot_name, building, spots in slots(text):
                res = buildings.get(building, {}).get("workingResources", {})
                if res.get("food", 0) > 0 or res.get("cargo", 0) > 0:
                    out.append("carts/Cart%s.svg" % slot_name)
                if spots:  # units come in through its door and work by its working items
                    out += ["buildings/%s_%s.svg" % (building, p) for p in ("door_ajar", "door_open", "working_item")]
    for path in sorted(glob.glob(os.path.join(ASSETS, "Configs", "units_*.json"))):
        with open(path) as f:
            units = json.load(f)
        for name, cfg in units.items():
            out.append("icons/icon_unit_%s.svg" % name)
            visuals = [cfg["visual"]] if "visual" in cfg else [v for vs in cfg.get("visuals", []) for v in vs]
            for v in visuals:
                for pose, frames in POSES.items():
                    out += ["units/%s_%s_%d.svg" % (v, pose, k) for k in range(frames)]
                if cfg.get("horse"):
                    out.append("units/%s_ride_0.svg" % v)
            if cfg.get("horse"):
                out += ["units/%s_%s.svg" % (cfg["horse"], p) for p in ("idle_0", "walk_0", "walk_1")]
    with open(os.path.join(ASSETS, "Configs", "worldMap.json")) as f:
        out += ["icons/location_%s.svg" % l["factory"] for l in json.load(f)["locations"]]
    for path in sorted(glob.glob(os.path.join(ASSETS, "Configs", "*Events.json"))):
        with open(path) as f:
            out += ["icons/events/%s.svg" % e["image"] for e in json.load(f) if e.get("image")]
    return out


def slots(node):
    """(object name, building name, whether it has working spots) of every building slot in a scene."""
    if isinstance(node, dict):
        for comp in node.get("components", []):
            if comp.get("type") == "BuildingSlot":
                yield node.get("name"), comp.get("buildingName"), bool(comp.get("workingSlots"))
        for child in node.get("children", []) + node.get("objects", []):
            yield from slots(child)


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
    for rel in needed():
        if rel not in found:
            faults.append("%s: the game data needs it but it is missing" % rel)
    for line in faults:
        print(line)
    print("%d SVG files, %d faults" % (len(found), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
