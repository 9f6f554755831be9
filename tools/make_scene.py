#!/usr/bin/env python3
"""Writes a map scene (assets/Scenes/<map>.json) from a compact layout description.

    tools/make_scene.py tools/pellet_layout.json                 # print the scene
    tools/make_scene.py tools/pellet_layout.json -o assets/Scenes/pellet.json

The layout names the road graph, the obstacle outline, the fighting-area markers, the exit points and
the building slots (in slot order). Each slot is placed at "at" = [x, z] on the ground, turned so that
its door faces "facing" (S: +z, the default; N: -z; E: +x; W: -x), and gets, in its own frame:
a waiting line of three points in front of the door, "workingSlots" working spots inside, and per
working spot a path in, a path out and, with "pickItem", a path to the store in the back corner
("inWorking" adds a short path walked while working). "waiters" gives the building that many waiters, each
with a patrol on the terrace beside the door, its post first. The scene format is described in docs/SCENES.md.
"""
import argparse
import json
import sys

# Door direction -> (cos, sin) of the turn about y that carries the slot's +z onto it.
FACING = {"S": (1, 0), "E": (0, 1), "N": (-1, 0), "W": (0, -1)}
ANGLE = {"S": 0, "E": 90, "N": 180, "W": 270}


def num(v):
    """A tidy number: rounded to 4 places, no -0, whole numbers as integers."""
    v = round(float(v), 4) + 0.0
    return int(v) if v == int(v) else v


def vec(x, y, z):
    return [num(x), num(y), num(z)]


class Slot:
    def __init__(self, entry):
        self.entry = entry
        self.x, self.z = entry["at"]
        self.cos, self.sin = FACING[entry.get("facing", "S")]

    def world(self, p):
        """World position of a point given in the slot's frame (turn about y, then move)."""
        x, y, z = p
        return vec(self.x + x * self.cos + z * self.sin, y, self.z - x * self.sin + z * self.cos)


def point_object(name, position):
    return {"name": name, "position": vec(*position)}


def bezier(name, slot, points):
    """A BezierPath object whose PathPoint children are the given slot-frame points; the curve runs
    straight through them (each point's tangent is the point itself)."""
    children = []
    for i, p in enumerate(points):
        children.append({
            "name": "P%d" % i,
            "position": vec(*p),
            "components": [{"type": "PathPoint", "Tangent": slot.world(p), "Handle": [0, 0, 0]}],
        })
    return {"name": name, "components": [{"type": "BezierPath"}], "children": children}


def slot_object(index, entry, names):
    slot = Slot(entry)
    sx, sy, sz = entry.get("size", [6, 3, 6])
    hz = sz / 2
    n = entry.get("workingSlots", 0)
    name = entry.get("name", entry["building"])
    if name in names:
        sys.exit("slot %d: the name '%s' is taken; give the slot a \"name\"" % (index, name))
    names.add(name)

    door_in = (0, 0, hz - 0.5)
    store = (-sx / 2 + 1, 0, -hz + 1)
    spots = [(-sx * 0.3 + sx * 0.6 * (i + 0.5) / n, 0, -hz * 0.3) for i in range(n)]

    children = [bezier("WaitPath", slot, [(0, 0, hz + 4), (0, 0, hz + 2), (0, 0, hz + 0.5)])]
    component = {
        "type": "BuildingSlot",
        "buildingName": entry["building"],
        "townId": entry.get("townId", 0),
        "unlock": entry.get("unlock", False),
    }
    if "resources" in entry:
        component["hasResources"] = True
        component["resources"] = entry["resources"]
    if entry.get("requireSlots"):
        component["requireSlots"] = entry["requireSlots"]
    component["waitPath"] = "./WaitPath"

    if n > 0:
        children.append({"name": "WorkingSlots",
                         "children": [point_object("W%d" % i, s) for i, s in enumerate(spots)]})
        paths = []
        lists = {"inWorkingPaths": [], "pickItemPaths": [], "workingPaths": [], "moveOutPaths": []}
        for i, (x, y, z) in enumerate(spots):
            aisle = (x, 0, hz - 1.5)
            if entry.get("inWorking"):
                paths.append(bezier("InWork%d" % i, slot, [(x, y, z), (x, y, z + 0.6), (x + 0.4, y, z + 0.6)]))
                lists["inWorkingPaths"].append("./Paths/InWork%d" % i)
            if entry.get("pickItem"):
                paths.append(bezier("Pick%d" % i, slot, [door_in, (store[0], 0, hz - 1.5), store]))
                lists["pickItemPaths"].append("./Paths/Pick%d" % i)
                start = store
            else:
                start = door_in
            paths.append(bezier("Work%d" % i, slot, [start, aisle, (x, y, z)]))
            lists["workingPaths"].append("./Paths/Work%d" % i)
            paths.append(bezier("Out%d" % i, slot, [(x, y, z), aisle, door_in, (1.5, 0, hz + 1)]))
            lists["moveOutPaths"].append("./Paths/Out%d" % i)
        children.append({"name": "Paths", "children": paths})
        for key, refs in lists.items():
            if refs:
                component[key] = refs
        component["workingSlots"] = "./WorkingSlots"

    waiters = entry.get("waiters", 0)
    if waiters:
        # Outside the door, where a figure reads in front of the building; one row per waiter.
        patrols = []
        for i in range(waiters):
            z = hz + 0.8 + 2.4 * i
            patrols.append(bezier("Waiter%d" % i, slot, [(sx / 2 - 1, 0, z), (sx / 2 + 1.5, 0, z), (sx / 2 + 1.5, 0, z + 1)]))
        children.append({"name": "Waiters", "children": patrols})
        component["waiterPaths"] = ["./Waiters/Waiter%d" % i for i in range(waiters)]

    children.append(point_object("DropPoint", (-1.5, 0, hz + 1)))
    children.append(point_object("RestPoint", (2.5, 0, hz + 2.5)))
    component["dropResPoint"] = "./DropPoint"
    component["restPoint"] = "./RestPoint"

    obj = {"name": name, "layer": "Building", "position": vec(slot.x, 0, slot.z)}
    angle = ANGLE[entry.get("facing", "S")]
    if angle:
        obj["rotation"] = [0, angle, 0]
    obj["components"] = [component, {"type": "BoxCollider", "center": vec(0, sy / 2, 0), "size": vec(sx, sy, sz)}]
    obj["children"] = children
    return obj


def graph_object(name, graph):
    nodes = graph["nodes"]
    neighbours = {key: [] for key in nodes}
    for a, b in graph["edges"]:
        for p, q in ((a, b), (b, a)):
            if p not in nodes or q not in nodes:
                sys.exit("%s: the edge %s-%s names an unknown node" % (name, a, b))
            if q not in neighbours[p]:
                neighbours[p].append(q)
    children = []
    for key, (x, z) in nodes.items():
        children.append({
            "name": key,
            "position": vec(x, 0, z),
            "components": [{"type": "NodePoint", "neighbours": ["../" + q for q in neighbours[key]]}],
        })
    return {"name": name, "components": [{"type": "NodePath"}], "children": children}


def make_scene(layout):
    names = set()
    slots = [slot_object(i, entry, names) for i, entry in enumerate(layout["slots"])]
    town = {
        "name": "Town",
        "components": [{
            "type": "TownManager",
            "buildingsContainer": "./Buildings",
            "fightingAreas": "./FightingAreas",
            "unitsContainer": "./Units",
        }],
        "children": [
            {"name": "Buildings", "children": slots},
            {"name": "FightingAreas",
             "children": [point_object("Area%d" % i, (x, 0, z)) for i, (x, z) in enumerate(layout["fightingAreas"])]},
            {"name": "Units"},
        ],
    }
    manager = {
        "type": "MapManager",
        "outMapPoints": "./OutMapPoints",
        "workshops": ["./Town"],
        "nodePath": "./NodePath",
    }
    children = [town, graph_object("NodePath", layout["road"])]
    if "obstacles" in layout:
        manager["blockPath"] = "./BlockPath"
        children.append(graph_object("BlockPath", layout["obstacles"]))
    children.append({"name": "OutMapPoints",
                     "children": [point_object("Exit%d" % i, (x, 0, z)) for i, (x, z) in enumerate(layout["exits"])]})
    return {"objects": [{"name": "Map", "components": [manager], "children": children}]}


def dump(value, indent=0):
    """JSON with two-space indents; lists of plain values, and short objects of them, on one line."""
    pad = "  " * (indent + 1)
    if isinstance(value, dict):
        if not value:
            return "{}"
        if all(not isinstance(v, dict) and not (isinstance(v, list) and any(isinstance(e, (dict, list)) for e in v))
               for v in value.values()):
            line = "{" + ", ".join("%s: %s" % (json.dumps(k), dump(v)) for k, v in value.items()) + "}"
            if len(line) + 2 * indent <= 100:
                return line
        items = ["%s%s: %s" % (pad, json.dumps(k), dump(v, indent + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + "  " * indent + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value):
            return "[" + ", ".join(json.dumps(v) for v in value) + "]"
        items = [pad + dump(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + "  " * indent + "]"
    return json.dumps(value)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("layout")
    parser.add_argument("-o", "--output", help="write here instead of printing")
    args = parser.parse_args()
    with open(args.layout, encoding="utf-8") as f:
        layout = json.load(f)
    text = dump(make_scene(layout)) + "\n"
    if args.output:
        with open(args.output, "w", encoding="utf-8") as f:
            f.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
