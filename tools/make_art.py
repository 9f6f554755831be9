#!/usr/bin/env python3
"""Makes every picture under assets/art/ and its manifest.

Run from the repository root: python3 tools/make_art.py [--pitch 45] [--yaw 45]
Buildings and ground are built from 3D shapes and projected with the map camera, so a new camera is one
re-run. Only shapes, paths, fills, strokes and gradients are written: the game's SVG reader is a small one.
"""
import argparse
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "art")

# Palette (day)
MEADOW, MEADOW_DARK = "#7FB24A", "#5E8F35"
EARTH, STONE, ROOF, TIMBER = "#C9A66B", "#B7A58C", "#B5533C", "#8A5A3B"
WATER, CREAM, INK = "#5AA6C8", "#F4ECD8", "#2E2A26"
FOOD, GOLD, ELIXIR, CARGO = "#E0A030", "#E8C547", "#8E5FD6", "#9C6B3F"
LIGHT = "#FFD27A"
GREEN_BTN, AMBER_BTN, GREY_BTN = "#5FA83A", "#E0962E", "#A39E96"
RED, BLUE = "#C8483A", "#4F86C6"
OUTLINE = "#3A2E27"

manifest = {}


def rgb(c):
    c = c.lstrip("#")
    return [int(c[i:i + 2], 16) for i in (0, 2, 4)]


def hexc(v):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(x)))) for x in v)


def shade(c, f=0.78):
    """The surface's one shade: darker, a touch warmer."""
    r, g, b = rgb(c)
    return hexc((r * f + 4, g * f, b * f - 2))


def hi(c, f=0.35):
    """The surface's one highlight: towards warm white."""
    r, g, b = rgb(c)
    return hexc((r + (255 - r) * f, g + (252 - g) * f, b + (236 - b) * f))


def n(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def pts(points):
    return " ".join(n(x) + "," + n(y) for x, y in points)


def poly(points, fill, stroke=None, sw=2.0, extra=""):
    st = ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (stroke, n(sw)) if stroke else ""
    return '<polygon points="%s" fill="%s"%s%s/>' % (pts(points), fill, st, extra)


def path(d, fill="none", stroke=None, sw=2.0, extra=""):
    st = ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, n(sw)) \
        if stroke else ""
    return '<path d="%s" fill="%s"%s%s/>' % (d, fill, st, extra)


def circle(cx, cy, r, fill, stroke=None, sw=2.0, extra=""):
    st = ' stroke="%s" stroke-width="%s"' % (stroke, n(sw)) if stroke else ""
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"%s%s/>' % (n(cx), n(cy), n(r), fill, st, extra)


def ellipse(cx, cy, rx, ry, fill, stroke=None, sw=2.0, extra=""):
    st = ' stroke="%s" stroke-width="%s"' % (stroke, n(sw)) if stroke else ""
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s%s/>' % (n(cx), n(cy), n(rx), n(ry), fill, st,
                                                                         extra)


def rect(x, y, w, h, fill, rx=0, stroke=None, sw=2.0, extra=""):
    st = ' stroke="%s" stroke-width="%s"' % (stroke, n(sw)) if stroke else ""
    r = ' rx="%s"' % n(rx) if rx else ""
    return '<rect x="%s" y="%s" width="%s" height="%s"%s fill="%s"%s%s/>' % (n(x), n(y), n(w), n(h), r, fill, st,
                                                                             extra)


def line(x1, y1, x2, y2, stroke, sw=2.0, extra=""):
    return '<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s" stroke-linecap="round"%s/>' % (
        n(x1), n(y1), n(x2), n(y2), stroke, n(sw), extra)


def group(body, transform=None, extra=""):
    t = ' transform="%s"' % transform if transform else ""
    return "<g%s%s>%s</g>" % (t, extra, "".join(body) if isinstance(body, list) else body)


def write(rel, w, h, body, anchor, defs=""):
    full = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    d = "<defs>%s</defs>" % defs if defs else ""
    text = ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">%s%s</svg>\n'
            % (n(w), n(h), n(w), n(h), d, "".join(body) if isinstance(body, list) else body))
    with open(full, "w") as f:
        f.write(text)
    manifest[rel] = {"size": [round(w, 2), round(h, 2)], "anchor": [round(anchor[0], 2), round(anchor[1], 2)]}


def rounded_rect_path(x, y, w, h, r):
    return ("M%s %sH%sA%s %s 0 0 1 %s %sV%sA%s %s 0 0 1 %s %sH%sA%s %s 0 0 1 %s %sV%sA%s %s 0 0 1 %s %sZ"
            % (n(x + r), n(y), n(x + w - r), n(r), n(r), n(x + w), n(y + r), n(y + h - r), n(r), n(r),
               n(x + w - r), n(y + h), n(x + r), n(r), n(r), n(x), n(y + h - r), n(y + r), n(r), n(r),
               n(x + r), n(y)))


def star_points(cx, cy, ro, ri, k=5, rot=-90):
    out = []
    for i in range(k * 2):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + i * 180.0 / k)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


# ---------------------------------------------------------------- icons (32 x 32, centred, 32-px grid)

def x2_badge():
    """The 'doubled' badge of a buff, drawn as strokes (the loader has no text)."""
    return [circle(23.5, 23.5, 7.5, GREEN_BTN, shade(GREEN_BTN, 0.65), 1.5),
            path("M18.8 20.6l4 5.6M22.8 20.6l-4 5.6", stroke="#FFFFFF", sw=1.8),
            path("M24.2 21.1c0.4-1.3 3.4-1.3 3.4 0.5c0 1.2-1.2 1.9-3.4 4.6h3.6", stroke="#FFFFFF", sw=1.5)]


def icon_coin(cx=16, cy=16, r=12.5):
    c = "#F0B43C"
    return [circle(cx, cy + 1, r, shade(c, 0.7)), circle(cx, cy, r, c, shade(c, 0.6), 1.6),
            circle(cx, cy, r - 3.5, hi(c, 0.25), shade(c, 0.75), 1.2),
            poly(star_points(cx, cy, r * 0.5, r * 0.22), shade(c, 0.75)),
            path("M%s %sa%s %s 0 0 1 %s %s" % (n(cx - r + 3), n(cy - 3), n(r - 2), n(r - 2), n(r * 0.8),
                                                n(-r * 0.6)), stroke="#FFF6D8", sw=1.6)]


def icon_food():
    stalk = shade(FOOD, 0.7)
    out = [path("M16 29V13M16 29L10 15M16 29L22 15", stroke=stalk, sw=1.8)]
    for (x, y, a) in [(16, 9, 0), (10.5, 12, -22), (21.5, 12, 22)]:
        g = [ellipse(0, 0, 3.4, 6.2, FOOD, shade(FOOD, 0.62), 1.4), ellipse(-1, -2, 1.2, 2.6, hi(FOOD, 0.5))]
        out.append(group(g, "translate(%s %s) rotate(%s)" % (n(x), n(y), n(a))))
    out.append(rect(11, 21, 10, 3.4, TIMBER, 1.5, shade(TIMBER, 0.7), 1.2))
    return out


def icon_gold():
    g = GOLD
    bar = lambda x, y: [poly([(x, y + 6), (x + 4, y), (x + 13, y), (x + 17, y + 6)], shade(g, 0.72),
                             shade(g, 0.55), 1.4),
                        poly([(x + 4, y), (x + 13, y), (x + 11.5, y + 2.6), (x + 5.5, y + 2.6)], hi(g, 0.45))]
    return bar(2.5, 19) + bar(12.5, 19) + bar(7.5, 11.5) + [
        line(10, 13.8, 14, 13.8, "#FFF8D0", 1.2)]


def icon_elixir():
    e = ELIXIR
    glass = "#E6F0F4"
    return [path("M13 4h6v7l7.2 12.4a3.5 3.5 0 0 1-3 5.2H8.8a3.5 3.5 0 0 1-3-5.2L13 11Z", glass, "#5E6C80", 1.6),
            path("M9.6 18h12.8l3.2 5.6a2.4 2.4 0 0 1-2.1 3.6H8.5a2.4 2.4 0 0 1-2.1-3.6Z", e),
            path("M11.5 21.5h4", stroke=hi(e, 0.5), sw=1.6), circle(19, 23, 1.3, hi(e, 0.6)),
            rect(11.5, 2.5, 9, 3.2, TIMBER, 1.2, shade(TIMBER, 0.7), 1.2),
            path("M14.5 8v5", stroke="#FFFFFF", sw=1.4, extra=' opacity="0.8"')]


def icon_cargo():
    c = CARGO
    return [rect(5, 7, 22, 20, c, 2.5, shade(c, 0.6), 1.6), rect(5, 7, 22, 4.5, hi(c, 0.3), 2),
            path("M8 11.5l16 13M24 11.5l-16 13", stroke=shade(c, 0.7), sw=2.2),
            rect(5, 7, 22, 20, "none", 2.5, shade(c, 0.55), 1.6)]


def icon_level():
    b = "#4F86C6"
    return [path("M16 2.5l11 4.5v8.5c0 7-5 11.5-11 14c-6-2.5-11-7-11-14V7Z", b, shade(b, 0.6), 1.6),
            path("M16 5.5l8 3.3v6.6c0 5-3.5 8.5-8 10.6Z", hi(b, 0.2)),
            poly(star_points(16, 15.5, 7.2, 3.1), GOLD, shade(GOLD, 0.6), 1.2)]


def icon_exp():
    c = "#53B7E8"
    return [poly(star_points(16, 16.5, 13, 5.2, 4, -90), c, shade(c, 0.6), 1.6),
            poly(star_points(16, 16.5, 6, 2.6, 4, -90), hi(c, 0.6)),
            poly(star_points(26, 6, 4, 1.5, 4, -90), hi(c, 0.3))]


def icon_clock():
    return [circle(16, 17, 12, CREAM, INK, 2), circle(16, 17, 9, "#FFFFFF"),
            path("M16 11v6.5l4.5 2.5", stroke=INK, sw=2.2), rect(13, 2.5, 6, 3.5, RED, 1.5),
            circle(16, 17, 1.5, RED)]


def icon_day():
    c = "#F5B82E"
    rays = "".join("M%s %sL%s %s" % (n(16 + 9 * math.cos(a)), n(16 + 9 * math.sin(a)), n(16 + 14 * math.cos(a)),
                                     n(16 + 14 * math.sin(a)))
                   for a in [i * math.pi / 4 for i in range(8)])
    return [path(rays, stroke=c, sw=2.6), circle(16, 16, 7.5, c, shade(c, 0.7), 1.6), circle(14, 14, 3, hi(c, 0.5))]


def icon_night():
    c = "#F2DE8A"
    return [path("M20 3.5a12.5 12.5 0 1 0 8.6 20.4A10 10 0 0 1 20 3.5Z", c, shade(c, 0.6), 1.6),
            poly(star_points(24, 9, 3.2, 1.3, 4), "#FFFFFF"), poly(star_points(27.5, 16, 2, 0.8, 4), "#FFFFFF")]


def icon_lock():
    c = "#9AA3AE"
    return [path("M10 14v-3.5a6 6 0 0 1 12 0V14", stroke=shade(c, 0.55), sw=3.2),
            rect(6.5, 13.5, 19, 15, GOLD, 3, shade(GOLD, 0.55), 1.6), rect(8.5, 15.5, 15, 3, hi(GOLD, 0.5), 1.5),
            circle(16, 20.5, 2.2, INK), rect(15, 21, 2, 4.5, INK, 1)]


def icon_upgrade():
    c = GREEN_BTN
    return [path("M16 3.5L28 16h-7v12.5H11V16H4Z", c, shade(c, 0.6), 1.6),
            path("M16 7.5L23.5 15h-5.5v11h-2", fill=hi(c, 0.35))]


def head(cx, cy, r, skin="#F1C7A0"):
    return circle(cx, cy, r, skin, shade(skin, 0.62), 1.4)


def icon_hire():
    c = BLUE
    return [path("M4 29c0-7 3.5-10.5 9-10.5s9 3.5 9 10.5Z", c, shade(c, 0.6), 1.6), head(13, 11, 6),
            circle(24.5, 8.5, 6, GREEN_BTN, shade(GREEN_BTN, 0.6), 1.4),
            path("M24.5 5.3v6.4M21.3 8.5h6.4", stroke="#FFFFFF", sw=2)]


def icon_attack():
    blade, hilt = "#D6DCE2", TIMBER
    return [path("M26.5 3.5l-2 7L12.8 22.2l-3-3L21.5 7.5Z", blade, "#5E6C80", 1.5),
            path("M25 5l-12.2 12.2", stroke="#FFFFFF", sw=1.2),
            path("M7.5 16.5l8 8", stroke=GOLD, sw=3.4), path("M7.5 16.5l8 8", stroke=shade(GOLD, 0.55), sw=1,
                                                               extra=' opacity="0.6"'),
            path("M10 22l-5 5", stroke=hilt, sw=3.6), circle(4.5, 27.5, 2.2, GOLD, shade(GOLD, 0.55), 1.2)]


def heart_path(cx, cy, s):
    return ("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ"
            % (n(cx), n(cy + 10 * s), n(cx - 14 * s), n(cy + 1 * s), n(cx - 7 * s), n(cy - 9 * s), n(cx),
               n(cy - 3 * s), n(cx + 7 * s), n(cy - 9 * s), n(cx + 14 * s), n(cy + 1 * s), n(cx), n(cy + 10 * s)))


def icon_health():
    c = "#D9493E"
    return [path(heart_path(16, 15, 1.1), c, shade(c, 0.6), 1.6), ellipse(10.5, 11.5, 2.6, 1.8, hi(c, 0.55))]


def icon_speed():
    c = "#47A3C9"
    return [path("M5 8l9 8l-9 8", stroke=shade(c, 0.6), sw=5.5), path("M15 8l9 8l-9 8", stroke=shade(c, 0.6), sw=5.5),
            path("M5 8l9 8l-9 8", stroke=c, sw=3), path("M15 8l9 8l-9 8", stroke=c, sw=3)]


def icon_capacity():
    c = "#B98A52"
    return [rect(4, 17, 11, 11, c, 2, shade(c, 0.6), 1.5), rect(17, 17, 11, 11, c, 2, shade(c, 0.6), 1.5),
            rect(10.5, 5, 11, 11, hi(c, 0.2), 2, shade(c, 0.6), 1.5),
            path("M4.5 21h10M17.5 21h10M11 9h10", stroke=shade(c, 0.75), sw=1.2)]


def icon_profit():
    return icon_coin(13, 18, 10.5) + [path("M24 16V4M19.5 8.5L24 4l4.5 4.5", stroke="#FFFFFF", sw=4.5),
                                      path("M24 16V4M19.5 8.5L24 4l4.5 4.5", stroke=GREEN_BTN, sw=2.6)]


def icon_staff():
    a, b = "#6C9A4A", BLUE
    return [path("M1.5 28c0-6 3-9 7.5-9s7.5 3 7.5 9Z", a, shade(a, 0.6), 1.4), head(9, 12.5, 4.8),
            path("M13 29c0-7 3.5-10.5 9-10.5s9 3.5 9 10.5Z", b, shade(b, 0.6), 1.6), head(22, 11, 6)]


def icon_buff(base):
    return [group(base, "translate(1 -1) scale(0.82)")] + x2_badge()


def icon_offline():
    return [path("M15 3a12 12 0 1 0 11 16.5A10 10 0 0 1 15 3Z", "#7C88C9", shade("#7C88C9", 0.6), 1.6),
            path("M17 8h5l-5 6h5", stroke="#FFFFFF", sw=1.8)]


def icon_need_hunger():
    c = "#D79A52"
    return [path("M4 20c0-8 5-12 12-12s12 4 12 12c0 3-2 5-4 5H8c-2 0-4-2-4-5Z", c, shade(c, 0.6), 1.6),
            path("M8 13c3-2.5 13-2.5 16 0", stroke=hi(c, 0.5), sw=1.6),
            path("M11 17l2-3M16 17l1-3.3M21 17l-1.5-3", stroke=shade(c, 0.7), sw=1.5)]


def icon_need_health():
    c = "#D9493E"
    return [rect(4, 4, 24, 24, "#FFFFFF", 6, "#C7BDB0", 1.5),
            path("M12.5 8.5h7v4h4v7h-4v4h-7v-4h-4v-7h4Z", c, shade(c, 0.6), 1.4)]


def icon_need_comfort():
    c = "#7FA7D9"
    return [path("M4 12c4-3 20-3 24 0c1.5 4 1.5 8 0 12c-4 3-20 3-24 0c-1.5-4-1.5-8 0-12Z", c, shade(c, 0.6), 1.6),
            path("M8 14c4-1.5 12-1.5 16 0", stroke=hi(c, 0.55), sw=1.8), circle(16, 18, 1.4, shade(c, 0.7))]


def icon_need_wealth():
    c = "#B07A3E"
    return [path("M11 8c-6 4-8 10-6.5 15c1 4 5 5.5 11.5 5.5s10.5-1.5 11.5-5.5C29 18 27 12 21 8Z", c,
                 shade(c, 0.6), 1.6),
            path("M11 8l-2-4.5h14L21 8Z", hi(c, 0.2), shade(c, 0.6), 1.4), path("M10.5 8h11", stroke=GOLD, sw=2),
            circle(16, 19, 4.5, GOLD, shade(GOLD, 0.6), 1.3)]


def icon_need_spirituality():
    c = "#F2E3B3"
    return [rect(11, 13, 10, 16, c, 2, shade(c, 0.6), 1.5), rect(12.5, 14.5, 3, 13, hi(c, 0.5), 1.2),
            path("M16 4c3 3.5 3.5 5.5 0 8.5c-3.5-3-3-5 0-8.5Z", "#F5A93A", shade("#F5A93A", 0.7), 1.2),
            path("M16 7.5c1 1.3 1 2.4 0 3.4c-1-1-1-2.1 0-3.4Z", "#FFF2B0"), line(16, 12.5, 16, 13.5, INK, 1.2)]


def icon_need_entertainment():
    c = "#8E5FD6"
    return [path("M11 5v16", stroke=shade(c, 0.55), sw=2.6), path("M11 5l13-2v16", stroke=shade(c, 0.55), sw=2.6),
            ellipse(8, 22, 4.5, 3.6, c, shade(c, 0.55), 1.5), ellipse(21, 20, 4.5, 3.6, c, shade(c, 0.55), 1.5),
            ellipse(7, 21, 1.5, 1, hi(c, 0.6)), ellipse(20, 19, 1.5, 1, hi(c, 0.6))]


def icon_medal():
    return [path("M9 2h6l3 10h-6Z", RED, shade(RED, 0.65), 1.3), path("M23 2h-6l-3 10h6Z", BLUE, shade(BLUE, 0.65), 1.3),
            circle(16, 20, 9.5, GOLD, shade(GOLD, 0.55), 1.6), circle(16, 20, 6.5, hi(GOLD, 0.3)),
            poly(star_points(16, 20, 5, 2.2), shade(GOLD, 0.75))]


def icon_treasure():
    w = TIMBER
    return [path("M4 14c0-6 4-9 12-9s12 3 12 9Z", hi(w, 0.15), shade(w, 0.6), 1.6),
            rect(4, 14, 24, 14, w, 2, shade(w, 0.6), 1.6), path("M4 14h24", stroke=GOLD, sw=2.4),
            path("M10 5.8V28M22 5.8V28", stroke=GOLD, sw=2), rect(13.5, 12, 5, 6, GOLD, 1, shade(GOLD, 0.55), 1.2)]


def icon_settings():
    c = "#8C96A3"
    d = ""
    for i in range(8):
        a = math.radians(i * 45)
        cx, cy = 16 + 11 * math.cos(a), 16 + 11 * math.sin(a)
        d += "M%s %sL%s %s" % (n(16 + 7 * math.cos(a)), n(16 + 7 * math.sin(a)), n(cx), n(cy))
    return [path(d, stroke=shade(c, 0.6), sw=7.5), path(d, stroke=c, sw=5), circle(16, 16, 9, c, shade(c, 0.6), 1.6),
            circle(16, 16, 3.8, CREAM, shade(c, 0.6), 1.4)]


def icon_share():
    c = BLUE
    return [path("M9 16L23 8M9 16L23 24", stroke=shade(c, 0.55), sw=2.6), circle(9, 16, 5, c, shade(c, 0.55), 1.5),
            circle(23, 8, 5, c, shade(c, 0.55), 1.5), circle(23, 24, 5, c, shade(c, 0.55), 1.5)]


def icon_quest():
    p = "#EAD9B0"
    return [rect(6, 4, 20, 24, p, 3, shade(p, 0.55), 1.6), path("M6 8h20", stroke=shade(p, 0.7), sw=1.2),
            path("M16 10v9", stroke=RED, sw=3.6), circle(16, 23.5, 2, RED)]


def icon_close():
    return [circle(16, 16, 13, RED, shade(RED, 0.6), 1.6), path("M11 11l10 10M21 11l-10 10", stroke="#FFFFFF", sw=3.4)]


def icon_warning():
    c = "#F0A93A"
    return [path("M16 3L30 27.5H2Z", c, shade(c, 0.55), 1.8), path("M16 11v8", stroke=INK, sw=3.2), circle(16, 23.3, 1.9, INK)]


def icon_spin():
    cols = ["#F2C14E", "#F78154", "#4D9078", "#B4436C", "#5FAD56", "#F2C14E", "#F78154", "#4D9078"]
    out = [circle(16, 16, 14, INK)]
    for k, c in enumerate(cols):
        a0, a1 = math.radians(k * 45 - 90), math.radians(k * 45 - 45)
        out.append(path("M16 16L%s %sA12.5 12.5 0 0 1 %s %sZ" % (n(16 + 12.5 * math.cos(a0)), n(16 + 12.5 * math.sin(a0)),
                                                               n(16 + 12.5 * math.cos(a1)), n(16 + 12.5 * math.sin(a1))),
                        c))
    return out + [circle(16, 16, 3, CREAM, INK, 1.4), path("M13 1.5h6l-3 5Z", RED, INK, 1.2)]


def icon_map():
    p = "#EAD9B0"
    return [path("M3 7l8-3l10 3l8-3v21l-8 3l-10-3l-8 3Z", p, shade(p, 0.55), 1.6),
            path("M11 4v21M21 7v21", stroke=shade(p, 0.7), sw=1.2),
            path("M6 20c4-1 5-6 9-6s5 4 10 2", stroke=RED, sw=1.6),
            circle(24.5, 12, 2.4, RED, shade(RED, 0.6), 1)]


def icon_video():
    c = "#53A4E0"
    return [path(rounded_rect_path(3, 7, 26, 18, 4), c, shade(c, 0.6), 1.6), path("M13 11.5v9l8-4.5Z", "#FFFFFF")]


def icon_plus():
    c = GREEN_BTN
    return [circle(16, 16, 13, c, shade(c, 0.6), 1.6), path("M16 9v14M9 16h14", stroke="#FFFFFF", sw=3.6)]


def icon_skip():
    c = AMBER_BTN
    return [path("M4 7l11 9l-11 9Z", c, shade(c, 0.6), 1.6), path("M15 7l11 9l-11 9Z", c, shade(c, 0.6), 1.6),
            path("M27 7v18", stroke=shade(c, 0.6), sw=3)]


def make_icons():
    icons = {
        "warning": icon_warning(), "spin": icon_spin(), "map": icon_map(), "video": icon_video(), "plus": icon_plus(),
        "skip": icon_skip(),
        "coin": icon_coin(), "food": icon_food(), "gold": icon_gold(), "elixir": icon_elixir(),
        "cargo": icon_cargo(), "level": icon_level(), "exp": icon_exp(), "clock": icon_clock(),
        "day": icon_day(), "night": icon_night(), "lock": icon_lock(), "upgrade": icon_upgrade(),
        "hire": icon_hire(), "attack": icon_attack(), "health": icon_health(), "speed": icon_speed(),
        "capacity": icon_capacity(), "profit": icon_profit(), "staff": icon_staff(),
        "buff_X2Food": icon_buff(icon_food()), "buff_X2Gold": icon_buff(icon_gold()),
        "buff_X2Elixir": icon_buff(icon_elixir()), "buff_X2Offline": icon_buff(icon_offline()),
        "need_hunger": icon_need_hunger(), "need_health": icon_need_health(), "need_comfort": icon_need_comfort(),
        "need_wealth": icon_need_wealth(), "need_spirituality": icon_need_spirituality(),
        "need_entertainment": icon_need_entertainment(), "medal": icon_medal(), "treasure": icon_treasure(),
        "settings": icon_settings(), "share": icon_share(), "quest": icon_quest(), "close": icon_close(),
    }
    for name, body in icons.items():
        write("icons/%s.svg" % name, 32, 32, body, (16, 16))


# ---------------------------------------------------------------- UI skin (9-slice pieces)

SHADOW = ' fill-opacity="0.28"'


def ui_panel():
    border = "#B8996A"
    return [path(rounded_rect_path(2, 5, 60, 57, 12), INK, extra=SHADOW),
            path(rounded_rect_path(2, 2, 60, 57, 12), CREAM, border, 2.5),
            path(rounded_rect_path(6, 6, 52, 49, 9), "none", "#FFFAEC", 1.5),
            path("M12 55.5H52", stroke=shade(CREAM, 0.9), sw=2)]


def ui_panel_inset():
    c = shade(CREAM, 0.9)
    return [path(rounded_rect_path(1, 1, 46, 46, 10), c, shade(CREAM, 0.75), 1.5),
            path("M9 3.5H39", stroke=shade(CREAM, 0.8), sw=2)]


def ui_button(c, state):
    drop = {"normal": 4, "hover": 4, "pressed": 1.5, "disabled": 2.5}[state]
    top = 4 - drop + 1
    body = hi(c, 0.12) if state == "hover" else c
    h = 40 - 5
    out = [path(rounded_rect_path(1, 4.5, 94, h, 11), INK, extra=' fill-opacity="0.22"'),
           path(rounded_rect_path(1, top + drop, 94, h - 1, 11), shade(c, 0.62)),
           path(rounded_rect_path(1, top, 94, h - 1 - 0.5, 11), body, shade(c, 0.55), 1.8),
           path(rounded_rect_path(6, top + 3, 84, 10, 5), hi(c, 0.4 if state != "disabled" else 0.25),
                extra=' fill-opacity="0.75"')]
    return out


def ui_bar_bg():
    return [path(rounded_rect_path(0.75, 0.75, 46.5, 12.5, 6.25), "#4A3F36", INK, 1.5),
            path("M6 4.2H42", stroke="#2E2620", sw=2)]


def ui_bar_fill(c):
    return [path(rounded_rect_path(1, 1, 46, 12, 6), c, shade(c, 0.6), 1.2),
            path(rounded_rect_path(4, 2.5, 40, 3.5, 1.75), hi(c, 0.5), extra=' fill-opacity="0.8"')]


def ui_hud_pill():
    return [path(rounded_rect_path(1, 1, 62, 26, 13), INK, CREAM, 2, extra=' fill-opacity="0.72"')]


def ui_tooltip():
    return [path(rounded_rect_path(1, 3, 46, 28, 9), INK, extra=SHADOW),
            path(rounded_rect_path(1, 1, 46, 28, 9), "#3B332D", "#D8C9A8", 1.5)]


def ui_speech_bubble():
    return [path(rounded_rect_path(1, 1, 46, 38, 12), "#FFFFFF", INK, 2)]


def ui_speech_tail():
    return [path("M1 0h14l-7 9Z", "#FFFFFF"), path("M1 0.5l7 8.5l7-8.5", stroke=INK, sw=2)]


def ui_toggle(on):
    c = GREEN_BTN if on else GREY_BTN
    kx = 34 if on else 14
    return [path(rounded_rect_path(1, 2, 46, 24, 12), shade(c, 0.85), shade(c, 0.55), 2),
            circle(kx, 15, 9, shade(CREAM, 0.8)), circle(kx, 14, 9, CREAM, shade(CREAM, 0.6), 1.6)]



def ui_hud_top():
    border = "#B8996A"
    d = "M0 0H96V44A16 16 0 0 1 80 60H16A16 16 0 0 1 0 44Z"
    return [path("M0 3H96V47A16 16 0 0 1 80 63H16A16 16 0 0 1 0 47Z", INK, extra=SHADOW), path(d, CREAM),
            path("M0 1H96M96 44A16 16 0 0 1 80 60H16A16 16 0 0 1 0 44", stroke=border, sw=2.5),
            path("M6 52H90", stroke=shade(CREAM, 0.9), sw=2)]


def ui_button_round(state):
    top = 1 if state == "normal" else 3.5
    out = [circle(22, 24.5, 20, INK, extra=' fill-opacity="0.22"')]
    if state == "normal":
        out.append(circle(22, 24, 19.5, shade(CREAM, 0.7)))
    out += [circle(22, 20 + top, 19, CREAM, "#B8996A", 2), circle(22, 20 + top, 15, "none", "#FFFAEC", 1.5)]
    return out


def ui_ribbon():
    c = RED
    return [path("M0 12H20V36H0L7 24Z", shade(c, 0.7), OUTLINE, 1.6), path("M128 12H108V36H128L121 24Z", shade(c, 0.7), OUTLINE, 1.6),
            path("M14 6H114V32H14Z", c, OUTLINE, 1.8), path("M18 10H110", stroke=hi(c, 0.4), sw=2.5)]


def ui_hand():
    skin = "#F6D2B0"
    return [path("M16 44c-5-5-9-10-11-15c-1-3 2-5 4-3l5 5V8a3 3 0 0 1 6 0v14a3 3 0 0 1 6 0v2a3 3 0 0 1 6 0v2a3 3 0 0 1 6 "
                 "0v8c0 5-2 8-5 10Z", skin, OUTLINE, 2),
            path("M23 24v6M29 26v5M35 28v4", stroke=shade(skin, 0.7), sw=1.4), path("M15 9v10", stroke="#FFFFFF", sw=1.6)]


def make_ui_extra():
    write("ui/hud_top.svg", 96, 64, ui_hud_top(), (0, 0))
    write("ui/button_round_normal.svg", 44, 46, ui_button_round("normal"), (0, 0))
    write("ui/button_round_pressed.svg", 44, 46, ui_button_round("pressed"), (0, 0))
    write("ui/badge.svg", 28, 28, [circle(14, 14, 12.5, "#3B332D", CREAM, 2)], (0, 0))
    write("ui/notify_dot.svg", 12, 12, [circle(6, 6, 5, RED, "#FFFFFF", 1.5)], (6, 6))
    write("ui/ribbon.svg", 128, 40, ui_ribbon(), (0, 0))
    write("ui/hand.svg", 48, 48, ui_hand(), (14, 4))


def ui_select_frame():
    gold = "#E8C547"
    return [path(rounded_rect_path(2, 2, 44, 44, 11), "none", shade(gold, 0.6), 4.5),
            path(rounded_rect_path(2, 2, 44, 44, 11), "none", gold, 3),
            path("M11 3.5H37", stroke=hi(gold, 0.5), sw=1.6)]


def ui_row_bg():
    c = shade(CREAM, 0.94)
    return [path(rounded_rect_path(1, 2.5, 62, 45, 10), INK, extra=' fill-opacity="0.16"'),
            path(rounded_rect_path(1, 1, 62, 45, 10), c, "#B8996A", 1.6),
            path("M10 5H54", stroke="#FFFAEC", sw=1.6)]


def ui_guide():
    """The tutorial's guide, the valley's reeve: a round portrait beside the message."""
    tunic, hat, hair, skin = "#5E8F35", ROOF, "#8A5A3B", "#F1C7A0"
    return [circle(44, 46, 41, shade(CREAM, 0.9), "#B8996A", 2.4),
            circle(44, 46, 36, hi("#7FB24A", 0.55)),
            path("M15 84c1-16 12-24 29-24s28 8 29 24Z", tunic, OUTLINE, 1.8),
            path("M36 61l8 9l8-9", "none", hi(tunic, 0.5), 2.2),
            circle(44, 40, 16, skin, OUTLINE, 1.8),
            path("M29 43c0 12 7 17 15 17s15-5 15-17c-3 4-8 5-15 5s-12-1-15-5Z", hair, OUTLINE, 1.6),
            path("M38 51c4 2.5 8 2.5 12 0", "none", shade(skin, 0.55), 1.8),
            circle(38.5, 39, 1.9, INK), circle(49.5, 39, 1.9, INK),
            path("M35 33.5l6-1.2M47 32.3l6 1.2", stroke=hair, sw=2),
            ellipse(44, 27, 24, 5.5, shade(hat, 0.85), OUTLINE, 1.8),
            path("M31 27c0-10 5-15 13-15s13 5 13 15Z", hat, OUTLINE, 1.8),
            path("M33 24h22", stroke=LIGHT, sw=3),
            path("M55 20c6-6 11-6 14-4c-4 1-8 4-11 8Z", "#F4ECD8", OUTLINE, 1.4)]


def make_ui_popups():
    write("ui/select_frame.svg", 48, 48, ui_select_frame(), (0, 0))
    write("ui/row_bg.svg", 64, 48, ui_row_bg(), (0, 0))
    write("ui/guide.svg", 88, 88, ui_guide(), (44, 44))


def make_ui():
    write("ui/panel.svg", 64, 64, ui_panel(), (0, 0))
    write("ui/panel_inset.svg", 48, 48, ui_panel_inset(), (0, 0))
    for name, c in (("green", GREEN_BTN), ("amber", AMBER_BTN)):
        for state in ("normal", "hover", "pressed"):
            write("ui/button_%s_%s.svg" % (name, state), 96, 40, ui_button(c, state), (0, 0))
    write("ui/button_grey_disabled.svg", 96, 40, ui_button(GREY_BTN, "disabled"), (0, 0))
    write("ui/button_round_close.svg", 32, 32, icon_close(), (0, 0))
    write("ui/bar_bg.svg", 48, 14, ui_bar_bg(), (0, 0))
    for name, c in (("green", "#6DBE45"), ("amber", "#F0A93A"), ("red", "#D9493E"), ("blue", "#53A4E0"),
                    ("purple", ELIXIR)):
        write("ui/bar_fill_%s.svg" % name, 48, 14, ui_bar_fill(c), (0, 0))
    write("ui/hud_pill.svg", 64, 28, ui_hud_pill(), (0, 0))
    write("ui/tooltip.svg", 48, 32, ui_tooltip(), (0, 0))
    write("ui/speech_bubble.svg", 48, 40, ui_speech_bubble(), (0, 0))
    write("ui/speech_tail.svg", 16, 10, ui_speech_tail(), (8, 0))
    write("ui/toggle_on.svg", 48, 28, ui_toggle(True), (0, 0))
    write("ui/toggle_off.svg", 48, 28, ui_toggle(False), (0, 0))



# ---------------------------------------------------------------- the world camera and 3D shapes

class Camera:
    """Orthographic map camera: pitch looks down, yaw turns about the vertical axis; k px per world unit."""

    def __init__(self, pitch, yaw, k=8.0):
        self.cp, self.sp = math.cos(math.radians(pitch)), math.sin(math.radians(pitch))
        self.cy, self.sy = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        self.k = k

    def screen(self, x, y, z, ax=0.0, ay=0.0):
        sx = (x * self.cy - z * self.sy) * self.k
        sy = -(y * self.cp + (x * self.sy + z * self.cy) * self.sp) * self.k
        return ax + sx, ay + sy

    def depth(self, x, z):
        """Larger is further from the camera: drawn first."""
        return x * self.sy + z * self.cy


CAM = Camera(45, 45)
BW, BH, BAX, BAY = 224, 176, 112, 116   # building canvas and anchor


EXTENT = []   # every projected point of the picture being built, for cropping icons out of it


def P(x, y, z):
    pt = CAM.screen(x, y, z, BAX, BAY)
    EXTENT.append(pt)
    return pt


class Scene:
    """Shapes of one picture, drawn far to near."""

    def __init__(self):
        self.items = []
        self.windows = []   # quads lit at night
        self.lamps = []     # (x, y, z) lamp points lit at night
        self.doors = []     # (side, a, at, width, height, colour) of each door, for the open-door overlays

    def add(self, x, z, svg, bias=0.0):
        # bias > 0 draws the shape later (as if nearer), < 0 earlier
        self.items.append((CAM.depth(x, z) - bias, len(self.items), svg))

    def svg(self):
        return [s for _, _, s in sorted(self.items, key=lambda t: (-t[0], t[1]))]


def face(points3, fill, sw=1.6):
    return poly([P(*p) for p in points3], fill, OUTLINE, sw)


def box(sc, cx, cz, w, d, h, col, y0=0.0, top=None, bias=0.0, sw=1.6):
    """An upright box; its visible walls face -x (shaded) and -z (lit), the top is highlighted."""
    x0, x1, z0, z1, y1 = cx - w / 2, cx + w / 2, cz - d / 2, cz + d / 2, y0 + h
    out = [face([(x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)], shade(col), sw),
           face([(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0)], col, sw),
           face([(x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)], top or hi(col), sw)]
    sc.add(cx, cz, "".join(out), bias)


def gable(sc, cx, cz, w, d, h, rise, col, along="x", over=0.6, wall=None, bias=0.05, sw=1.6):
    """A pitched roof on a w x d box of height h; the ridge runs along x or z."""
    x0, x1, z0, z1 = cx - w / 2, cx + w / 2, cz - d / 2, cz + d / 2
    wall = wall or "#E8D9B8"
    r = h + rise
    edge = shade(col, 0.6)
    if along == "x":
        far = [(x0 - over, h - 0.3, z1 + over), (x1 + over, h - 0.3, z1 + over), (x1 + over, r, cz), (x0 - over, r, cz)]
        near = [(x0 - over, h - 0.3, z0 - over), (x1 + over, h - 0.3, z0 - over), (x1 + over, r, cz),
                (x0 - over, r, cz)]
        end = [(x0, h, z0), (x0, h, z1), (x0, r - 0.2, cz)]
        out = [face(far, shade(col, 0.9), sw), face(end, shade(wall), sw),
               poly([P(*p) for p in [(x0 - over, h - 0.3, z0 - over), (x0 - over, r, cz), (x0 - over, h - 0.3, z1 + over)]],
                    "none", edge, 2.4),
               face(near, col, sw),
               poly([P(*p) for p in [(x0 - over + 0.1, r - 0.15, cz), (x1 + over - 0.1, r - 0.15, cz),
                                     (x1 + over - 0.4, r - 0.5, cz - 0.5), (x0 - over + 0.4, r - 0.5, cz - 0.5)]],
                    hi(col, 0.3))]
    else:
        far = [(x1 + over, h - 0.3, z0 - over), (x1 + over, h - 0.3, z1 + over), (cx, r, z1 + over), (cx, r, z0 - over)]
        near = [(x0 - over, h - 0.3, z0 - over), (x0 - over, h - 0.3, z1 + over), (cx, r, z1 + over), (cx, r, z0 - over)]
        end = [(x0, h, z0), (x1, h, z0), (cx, r - 0.2, z0)]
        out = [face(far, shade(col, 0.9), sw), face(end, wall, sw),
               poly([P(*p) for p in [(x0 - over, h - 0.3, z0 - over), (cx, r, z0 - over), (x1 + over, h - 0.3, z0 - over)]],
                    "none", edge, 2.4),
               face(near, shade(col, 0.85), sw),
               poly([P(*p) for p in [(cx, r - 0.15, z0 - over + 0.1), (cx, r - 0.15, z1 + over - 0.1),
                                     (cx - 0.5, r - 0.5, z1 + over - 0.4), (cx - 0.5, r - 0.5, z0 - over + 0.4)]],
                    hi(col, 0.3))]
    sc.add(cx, cz, "".join(out), bias)


def pyramid(sc, cx, cz, w, d, h, rise, col, over=0.4, bias=0.05):
    x0, x1, z0, z1 = cx - w / 2 - over, cx + w / 2 + over, cz - d / 2 - over, cz + d / 2 + over
    top = (cx, h + rise, cz)
    out = [face([(x0, h, z0), (x0, h, z1), top], shade(col)), face([(x0, h, z0), (x1, h, z0), top], col)]
    sc.add(cx, cz, "".join(out), bias)


def wall_quad(side, a0, a1, b0, b1, at):
    """A quad on a visible wall: side 'x' is the -x wall at x=at (a along z), 'z' the -z wall at z=at (a along x)."""
    if side == "x":
        return [(at, b0, a0), (at, b0, a1), (at, b1, a1), (at, b1, a0)]
    return [(a0, b0, at), (a1, b0, at), (a1, b1, at), (a0, b1, at)]


def window(sc, side, a, b, at, size=1.2, tall=1.4, lit=True):
    q = wall_quad(side, a - size / 2, a + size / 2, b, b + tall, at)
    qi = wall_quad(side, a - size / 2 + 0.2, a + size / 2 - 0.2, b + 0.2, b + tall - 0.2, at)
    mx = wall_quad(side, a - 0.06, a + 0.06, b + 0.2, b + tall - 0.2, at)
    svg = face(q, TIMBER, 1.2) + face(qi, "#4E6377", 0.6) + face(mx, TIMBER, 0.5)
    x, z = (at, a) if side == "x" else (a, at)
    sc.add(x, z, svg, 0.02)
    if lit:
        sc.windows.append(qi)


def door(sc, side, a, at, wdt=1.4, tall=2.2, col=TIMBER):
    q = wall_quad(side, a - wdt / 2, a + wdt / 2, 0, tall, at)
    qi = wall_quad(side, a - wdt / 2 + 0.25, a + wdt / 2 - 0.25, 0, tall - 0.25, at)
    x, z = (at, a) if side == "x" else (a, at)
    sc.add(x, z, face(q, shade(col, 0.7), 1.4) + face(qi, col, 0.8), 0.02)
    sc.doors.append((side, a, at, wdt, tall, col))


def door_open_svg(doors, swing):
    """The doors swung out by `swing` degrees about their left jamb: the dark doorway, then the leaf."""
    sc = Scene()
    for side, a, at, wdt, tall, col in doors:
        a0, a1 = a - wdt / 2 + 0.25, a + wdt / 2 - 0.25
        x, z = (at, a) if side == "x" else (a, at)
        sc.add(x, z, face(wall_quad(side, a0, a1, 0, tall - 0.25, at), "#3A2E27", 0.8), 0.03)
        # The leaf turns out of the wall, towards the viewer (-x or -z).
        c, s_ = math.cos(math.radians(swing)), math.sin(math.radians(swing))
        reach = a1 - a0
        if side == "z":
            edge = (a0 + reach * c, at - reach * s_)
            leaf = [(a0, 0, at), (edge[0], 0, edge[1]), (edge[0], tall - 0.25, edge[1]), (a0, tall - 0.25, at)]
        else:
            edge = (at - reach * s_, a0 + reach * c)
            leaf = [(at, 0, a0), (edge[0], 0, edge[1]), (edge[0], tall - 0.25, edge[1]), (at, tall - 0.25, a0)]
        sc.add(x, z, face(leaf, col, 1.2) + face([leaf[0], leaf[1], (leaf[1][0], 0.12, leaf[1][2]),
                                                  (leaf[0][0], 0.12, leaf[0][2])], shade(col, 0.7), 0.6), 0.04)
    return sc.svg()


def ground_quad(sc, x0, z0, x1, z1, col, bias=-10.0, stroke=None, sw=1.2):
    pts3 = [(x0, 0, z0), (x1, 0, z0), (x1, 0, z1), (x0, 0, z1)]
    sc.add((x0 + x1) / 2, (z0 + z1) / 2, poly([P(*p) for p in pts3], col, stroke, sw), bias)


def cylinder(sc, cx, cz, r, h, col, y0=0.0, top=None, bias=0.0, sw=1.6):
    bx, by = P(cx, y0, cz)
    tx, ty = P(cx, y0 + h, cz)
    rx, ry = r * CAM.k, r * CAM.k * CAM.sp
    side = "M%s %sL%s %sA%s %s 0 0 0 %s %sL%s %sZ" % (n(tx - rx), n(ty), n(bx - rx), n(by), n(rx), n(ry), n(bx + rx),
                                                    n(by), n(tx + rx), n(ty))
    half = "M%s %sL%s %sA%s %s 0 0 0 %s %sL%s %sA%s %s 0 0 1 %s %sZ" % (
        n(tx - rx), n(ty), n(bx - rx), n(by), n(rx), n(ry), n(bx - rx * 0.25), n(by + ry * 0.97), n(tx - rx * 0.25),
        n(ty + ry * 0.97), n(rx), n(ry), n(tx - rx), n(ty))
    out = [path(side, col), path(half, shade(col)), path(side, "none", OUTLINE, sw),
           ellipse(tx, ty, rx, ry, top or hi(col), OUTLINE, sw)]
    sc.add(cx, cz, "".join(out), bias)


def pole(sc, x, z, h, col=TIMBER, y0=0.0, sw=2.2, bias=0.0):
    a, b = P(x, y0, z), P(x, y0 + h, z)
    sc.add(x, z, line(a[0], a[1], b[0], b[1], OUTLINE, sw + 1.6) + line(a[0], a[1], b[0], b[1], col, sw), bias)


def flag(sc, x, z, h, col, y0=0.0, bias=0.2, wide=1.0):
    pole(sc, x, z, h, "#6B4A33", y0, 1.6, bias)
    tx, ty = P(x, y0 + h, z)
    fw = 12 * wide
    d = "M%s %sC%s %s %s %s %s %sL%s %sC%s %s %s %s %s %sZ" % (
        n(tx), n(ty), n(tx + fw * 0.4), n(ty - 2), n(tx + fw * 0.6), n(ty + 2), n(tx + fw), n(ty + 1),
        n(tx + fw), n(ty + 8), n(tx + fw * 0.6), n(ty + 9), n(tx + fw * 0.4), n(ty + 5), n(tx), n(ty + 7))
    sc.add(x, z, path(d, col, OUTLINE, 1.4) + circle(tx, ty - 1, 1.6, GOLD, OUTLINE, 0.8), bias + 0.01)


def smoke(sc, x, y, z, bias=1.0):
    tx, ty = P(x, y, z)
    out = [circle(tx + dx, ty + dy, r, "#EDEAE4", extra=' fill-opacity="%s"' % op)
           for dx, dy, r, op in ((1, -4, 3, 0.8), (4, -9, 3.8, 0.65), (8, -15, 4.5, 0.45))]
    sc.add(x, z, "".join(out), bias)


def barrel(sc, x, z, col=TIMBER, r=0.6, h=1.2, top=None):
    cylinder(sc, x, z, r, h, col, top=top, sw=1.4)
    a, b = P(x - r * 0.7, h * 0.35, z - r * 0.7), P(x + r * 0.7, h * 0.35, z + r * 0.7)


def crate(sc, x, z, s=1.0, col=CARGO, y0=0.0):
    box(sc, x, z, s, s, s, col, y0, sw=1.3)


def field(sc, x0, z0, x1, z1, crop="#D9B44A", bias=-10.0):
    """A ploughed field with rows of crops running along x."""
    ground_quad(sc, x0, z0, x1, z1, "#9C7448", bias, OUTLINE, 1.4)
    rows = []
    z = z0 + 0.6
    while z < z1 - 0.3:
        a, b = P(x0 + 0.4, 0, z), P(x1 - 0.4, 0, z)
        rows.append(line(a[0], a[1], b[0], b[1], "#7D5A37", 2.2))
        x = x0 + 0.7
        while x < x1 - 0.5:
            px, py = P(x, 0, z)
            rows.append(path("M%s %sl-1.6 -4.2M%s %sl0.2 -5M%s %sl1.8 -4" % (n(px), n(py), n(px), n(py), n(px), n(py)),
                             stroke=crop, sw=1.6))
            x += 0.9
        z += 1.0
    sc.add((x0 + x1) / 2, (z0 + z1) / 2, "".join(rows), bias + 0.01)


def tree(sc, x, z, s=1.0, col="#5E8F35"):
    pole(sc, x, z, 2.0 * s, TIMBER, sw=3.2)
    tx, ty = P(x, 2.6 * s, z)
    r = 11 * s
    sc.add(x, z, circle(tx, ty, r, col, OUTLINE, 1.6) + circle(tx - r * 0.3, ty - r * 0.35, r * 0.45, hi(col, 0.3)),
           0.1)


def lantern(sc, x, z, h=3.0):
    pole(sc, x, z, h, "#4C3E36", sw=1.8)
    tx, ty = P(x, h, z)
    sc.add(x, z, rect(tx - 2.6, ty - 1, 5.2, 6, "#F6D98A", 1.5, OUTLINE, 1.2) + path(
        "M%s %sh7l-3.5 -3Z" % (n(tx - 3.5), n(ty - 1)), "#4C3E36", OUTLINE, 1), 0.2)
    sc.lamps.append((x, h, z))


def awning(sc, x0, x1, z, y, depth, cols, bias=0.3):
    """A striped awning sloping out from a -z wall."""
    k = len(cols)
    out = []
    for i in range(k):
        a, b = x0 + (x1 - x0) * i / k, x0 + (x1 - x0) * (i + 1) / k
        out.append(face([(a, y, z), (b, y, z), (b, y - 0.8, z - depth), (a, y - 0.8, z - depth)], cols[i], 1.1))
    sc.add((x0 + x1) / 2, z - depth, "".join(out), bias)


def sign(sc, x, z, h, col, icon=None, y0=0.0, side="z", bias=0.3):
    """A board on a post facing -z (or -x) with an icon drawn on it."""
    pole(sc, x, z, h, "#6B4A33", y0, 1.8, bias)
    if side == "z":
        q = [(x - 0.9, y0 + h - 1.4, z - 0.05), (x + 0.9, y0 + h - 1.4, z - 0.05), (x + 0.9, y0 + h, z - 0.05),
             (x - 0.9, y0 + h, z - 0.05)]
    else:
        q = [(x - 0.05, y0 + h - 1.4, z - 0.9), (x - 0.05, y0 + h - 1.4, z + 0.9), (x - 0.05, y0 + h, z + 0.9),
             (x - 0.05, y0 + h, z - 0.9)]
    cx, cy = P(x, y0 + h - 0.7, z)
    body = face(q, col, 1.3)
    if icon:
        body += group(icon, "translate(%s %s) scale(0.26) translate(-16 -16)" % (n(cx), n(cy)))
    sc.add(x, z - 0.1, body, bias + 0.01)


def plot(sc, w=12, d=10):
    ground_quad(sc, -w / 2, -d / 2, w / 2, d / 2, "#A7B77A", -20, "#8E9E62", 1.2)



# ---------------------------------------------------------------- buildings of pellet

PLASTER, PLASTER2, ROOF_BLUE, ROOF_GREEN, ROOF_SLATE = "#EBDDBC", "#E2CFA6", "#4F7FA8", "#6E9A4A", "#6F6A78"


def house(sc, cx, cz, w, d, h, wall=PLASTER, roof=ROOF, rise=2.4, along="x", door_a=None, wins_x=(), wins_z=(),
          win_y=1.4, door_side="z"):
    box(sc, cx, cz, w, d, h, wall)
    gable(sc, cx, cz, w, d, h, rise, roof, along, wall=wall)
    x0, z0 = cx - w / 2, cz - d / 2
    if door_a is not None:
        door(sc, door_side, door_a, z0 if door_side == "z" else x0)
    for a in wins_x:
        window(sc, "x", a, win_y, x0)
    for a in wins_z:
        window(sc, "z", a, win_y, z0)


def timber_frame(sc, cx, cz, w, d, h):
    """Dark beams on the visible walls of a plaster box."""
    x0, z0 = cx - w / 2, cz - d / 2
    out = []
    for (p0, p1) in (((x0, 0.05, z0), (x0 + w, 0.05, z0)), ((x0, h - 0.05, z0), (x0 + w, h - 0.05, z0)),
                     ((x0, h * 0.5, z0), (x0 + w, h * 0.5, z0)), ((x0, h * 0.5, z0), (x0, h * 0.5, z0 + d)),
                     ((x0, h - 0.05, z0), (x0, h - 0.05, z0 + d))):
        a, b = P(*p0), P(*p1)
        out.append(line(a[0], a[1], b[0], b[1], TIMBER, 1.8))
    sc.add(cx - w / 2, cz - d / 2, "".join(out), 0.01)


# Home: the town hall; its items are the research of the town.
def home_base(sc):
    house(sc, 1, 1, 9, 7, 4.2, rise=3.0, door_a=1, wins_x=(-0.8, 2.8), wins_z=(-1.8, 3.8), win_y=1.6)
    timber_frame(sc, 1, 1, 9, 7, 4.2)
    sign(sc, -4.3, -3.2, 2.4, "#E8D9B8", icon_level())


def home_elixir(sc, lv):
    barrel(sc, -4.6, 1.4, ELIXIR, top=hi(ELIXIR, 0.4))
    if lv >= 2:
        barrel(sc, -4.8, 3.2, ELIXIR, 0.5, 1.0, top=hi(ELIXIR, 0.4))
        crate(sc, -5.0, -0.3, 0.9, "#7A5E9E")
    if lv >= 3:
        cylinder(sc, -1.2, 1, 0.8, 1.3, ELIXIR, y0=6.6, top=hi(ELIXIR, 0.5), bias=0.3)
        pyramid(sc, -1.2, 1, 1.5, 1.5, 7.9, 1.4, "#6A4AA8", bias=0.31)


def home_attack(sc, lv):
    def rack(x, z):
        pole(sc, x - 0.8, z, 1.6, TIMBER, sw=2)
        pole(sc, x + 0.8, z, 1.6, TIMBER, sw=2)
        for k in range(3):
            a, b = P(x - 0.5 + k * 0.5, 0.2, z - 0.1), P(x - 0.5 + k * 0.5, 2.4, z - 0.1)
            sc.add(x, z - 0.1, line(a[0], a[1], b[0], b[1], OUTLINE, 3.2) + line(a[0], a[1], b[0], b[1], "#D6DCE2", 1.6),
                   0.05)
        a, b = P(x - 1, 1.3, z), P(x + 1, 1.3, z)
        sc.add(x, z - 0.2, line(a[0], a[1], b[0], b[1], TIMBER, 2.4), 0.06)
    rack(5.5, -3.8)
    if lv >= 2:
        rack(2.8, -4.2)
    if lv >= 3:
        pole(sc, 7.6, -1.2, 2.2, TIMBER, sw=2.4)
        tx, ty = P(7.6, 2.0, -1.2)
        sc.add(7.6, -1.2, circle(tx, ty, 4.5, "#D9C48E", OUTLINE, 1.4) + circle(tx, ty, 2, RED), 0.1)


def home_point(sc, lv):
    flag(sc, -3.4, 1, 2.6, BLUE, y0=6.9, bias=0.4)
    if lv >= 2:
        flag(sc, 5.4, 1, 2.6, BLUE, y0=6.9, bias=0.4)
    if lv >= 3:
        flag(sc, 2.2, 1, 3.2, GOLD, y0=7.1, bias=0.45)


def home_hpRegen(sc, lv):
    def planter(x, z):
        box(sc, x, z, 2.6, 1.0, 0.6, TIMBER, sw=1.3)
        for k in range(3):
            tx, ty = P(x - 0.8 + k * 0.8, 0.7, z)
            sc.add(x, z, circle(tx, ty - 1, 2.6, "#6DAF4A", OUTLINE, 1) + circle(tx + 1, ty - 2, 1, "#E85A6A"), 0.02)
    planter(-1.6, -4.3)
    if lv >= 2:
        planter(-5.8, -3.0)


def home_hunger(sc, lv):
    box(sc, 3.6, 2.8, 0.9, 0.9, 2.2, STONE, y0=5.2, bias=0.2)
    smoke(sc, 3.6, 7.6, 2.8)
    if lv >= 2:
        cylinder(sc, -6.6, 6.0, 1.2, 1.3, "#C2876A", top="#A96E55")
        tx, ty = P(-7.8, 0.55, 6.0)
        sc.add(-7.8, 6.0, ellipse(tx, ty, 2, 2.6, "#3A2A22"), 0.1)
        smoke(sc, -6.6, 1.4, 6.0)


# Farm: a barn with fields around it.
FIELD_SPOTS = [(-8.5, -3.5, -3.0, 3.5), (-2.0, -8.5, 6.0, -4.3), (-8.5, 4.0, -3.0, 9.0), (7.5, -4.0, 11.5, 1.2)]


def farm_base(sc):
    house(sc, 3, 3.2, 6, 5, 3.2, wall="#B5533C", roof="#8A5A3B", rise=2.4, along="z", door_a=3, win_y=1.8,
          wins_x=(2.0, 4.4))
    x0 = 0
    a, b = P(1.8, 2.1, 0.7), P(4.2, 0.1, 0.7)
    c, d = P(1.8, 0.1, 0.7), P(4.2, 2.1, 0.7)
    sc.add(3, 0.6, line(a[0], a[1], b[0], b[1], "#F4ECD8", 1.4) + line(c[0], c[1], d[0], d[1], "#F4ECD8", 1.4), 0.05)


def farm_fields(sc, lv):
    crops = ["#D9B44A", "#8CC04F", "#E0A030", "#D9B44A"]
    for i in range(lv):
        field(sc, *FIELD_SPOTS[i], crop=crops[i])


CROP_STAGES = 4


def mix(a, b, t):
    return hexc([x + (y - x) * t for x, y in zip(rgb(a), rgb(b))])


def farm_crops(sc, i, stage):
    """The crop of field i while its worker works it: taller and riper at each stage, over the field's rows."""
    x0, z0, x1, z1 = FIELD_SPOTS[i]
    ripe = ["#E8C547", "#5E9E3A", "#E0A030", "#E8C547"][i]
    t = stage / CROP_STAGES
    col, k = mix("#8CC04F", ripe, t), 0.7 + 0.45 * stage
    stalks = []
    z = z0 + 0.6
    while z < z1 - 0.3:
        x = x0 + 0.7
        while x < x1 - 0.5:
            px, py = P(x, 0, z)
            stalks.append(path("M%s %sl%s %sM%s %sl0.2 %sM%s %sl%s %s" % (
                n(px), n(py), n(-1.6 * k), n(-4.2 * k), n(px), n(py), n(-5 * k), n(px), n(py), n(1.8 * k), n(-4 * k)),
                stroke=col, sw=1.8))
            if stage == CROP_STAGES:  # ripe heads
                stalks.append(circle(px + 0.2, py - 5 * k, 1.3, ripe, shade(ripe, 0.7), 0.8))
            x += 0.9
        z += 1.0
    sc.add((x0 + x1) / 2, (z0 + z1) / 2, "".join(stalks), -10 + 0.02)


def make_crops():
    for i in range(len(FIELD_SPOTS)):
        for stage in range(1, CROP_STAGES + 1):
            sc = Scene()
            farm_crops(sc, i, stage)
            write("buildings/Farm_crops_%d_%d.svg" % (i, stage), BW, BH, sc.svg(), (BAX, BAY))


def farm_plough(sc, lv):
    # a plough by the barn door
    a, b = P(-0.6, 0.8, -2.2), P(1.4, 0.1, -2.2)
    c = P(-0.6, 0.1, -2.5)
    sc.add(0.4, -2.2, path("M%s %sL%s %sL%s %s" % (n(a[0]), n(a[1]), n(b[0]), n(b[1]), n(c[0]), n(c[1])),
                           stroke=OUTLINE, sw=3.6) +
           path("M%s %sL%s %sL%s %s" % (n(a[0]), n(a[1]), n(b[0]), n(b[1]), n(c[0]), n(c[1])), stroke="#9AA3AE", sw=2),
           0.1)
    if lv >= 2:
        cylinder(sc, 7.8, 3.4, 0.8, 1.1, "#E3C068", top="#EED48A")
        cylinder(sc, 8.0, 5.4, 0.8, 1.1, "#E3C068", top="#EED48A")
    if lv >= 3:
        box(sc, 6.8, 7.4, 2.4, 1.4, 0.8, TIMBER, y0=0.6)
        cylinder(sc, 5.7, 6.8, 0.55, 0.2, "#5B4030", y0=0.0, bias=-0.2)
        sc.add(6.8, 7.4, circle(*P(6.8, 1.6, 7.4), 3, "#E3C068", OUTLINE, 1), 0.2)
    if lv >= 4:
        cylinder(sc, -1.0, 8.8, 1.2, 4.5, "#E8D9B8", top="#B5533C")
        hx, hy = P(-1.0, 4.6, 7.5)
        blades = "".join(path("M%s %sl%s %s" % (n(hx), n(hy), n(9 * math.cos(t)), n(9 * math.sin(t))), stroke=OUTLINE,
                              sw=4.2) + path("M%s %sl%s %s" % (n(hx), n(hy), n(9 * math.cos(t)), n(9 * math.sin(t))),
                                             stroke="#F4ECD8", sw=2.4)
                         for t in (0.6, 0.6 + math.pi / 2, 0.6 + math.pi, 0.6 + 3 * math.pi / 2))
        sc.add(-1.0, 7.5, blades + circle(hx, hy, 2, TIMBER, OUTLINE, 1), 0.3)


def farm_lanterns(sc, lv):
    lantern(sc, -1.0, -3.0)
    lantern(sc, 6.3, -3.4)


# Market: the hall where goods are sold for gold.
def market_base(sc):
    house(sc, 1.5, 1.5, 7, 5, 3.4, wall=PLASTER2, roof="#D08A3A", rise=2.2, door_a=1.5, wins_x=(1.5,), wins_z=(-0.5, 3.5))
    awning(sc, -1.8, 4.8, -1.0, 2.7, 1.3, ["#C8483A", "#F4ECD8"] * 3)


def market_stalls(sc, lv):
    for (x, z, cols) in ((-4.2, -4.2, ["#4F86C6", "#F4ECD8"]), (-0.5, -5.6, ["#5FA83A", "#F4ECD8"])):
        box(sc, x, z, 2.2, 1.2, 1.0, TIMBER, sw=1.3)
        for k, c in enumerate((FOOD, "#D9493E", "#8CC04F")):
            sc.add(x, z, circle(*P(x - 0.6 + k * 0.6, 1.15, z), 1.8, c, OUTLINE, 0.8), 0.01)
        pole(sc, x - 1.0, z - 0.5, 2.2, TIMBER, sw=1.6)
        pole(sc, x + 1.0, z - 0.5, 2.2, TIMBER, sw=1.6)
        sc.add(x, z, "".join(face([(x - 1.2 + k * 0.8, 2.4, z + 0.6), (x - 0.4 + k * 0.8, 2.4, z + 0.6),
                                    (x - 0.4 + k * 0.8, 2.0, z - 0.8), (x - 1.2 + k * 0.8, 2.0, z - 0.8)], cols[k % 2], 1)
                               for k in range(3)), 0.2)


def market_prices(sc, lv):
    sign(sc, -3.0, 4.6, 2.6, "#E8D9B8", icon_coin(), side="x")
    if lv >= 2:
        barrel(sc, -3.4, 2.0, TIMBER, top=GOLD)
        crate(sc, -3.6, 0.2, 1.0)
    if lv >= 3:
        flag(sc, 1.5, 1.5, 2.6, GOLD, y0=5.6, bias=0.4)
        sc.add(1.5, 1.5, group(icon_coin(), "translate(%s %s) scale(0.36) translate(-16 -16)" % (
            n(P(1.5, 4.4, -1.5)[0]), n(P(1.5, 4.4, -1.5)[1]))), 0.35)


# Tavern: two storeys, a hanging sign, tables outside.
def tavern_base(sc):
    house(sc, 1.5, 1.5, 7, 6, 5.0, wall=PLASTER, roof="#8C4A3A", rise=2.6, along="z", door_a=1.5,
          wins_x=(0.0, 3.0), wins_z=(-0.5, 3.5), win_y=2.9)
    timber_frame(sc, 1.5, 1.5, 7, 6, 5.0)
    window(sc, "x", 1.5, 0.8, -2.0)
    sign(sc, -2.8, -2.4, 2.8, "#D9A55A", icon_need_hunger())


def tavern_tables(sc, lv):
    for (x, z) in ((-5.0, -2.5), (-1.0, -5.5), (3.5, -5.6)):
        cylinder(sc, x, z, 0.9, 1.0, TIMBER, top="#A8784F", sw=1.3)
        box(sc, x - 1.4, z, 0.5, 1.4, 0.5, "#7A4E33", sw=1)
    pole(sc, -1.0, -5.5, 2.8, "#6B4A33", sw=1.4)
    tx, ty = P(-1.0, 2.9, -5.5)
    sc.add(-1.0, -5.5, path("M%s %sq12 -7 24 0Z" % (n(tx - 12), n(ty + 3)), "#C8483A", OUTLINE, 1.4), 0.3)


def tavern_kitchen(sc, lv):
    box(sc, 3.8, 4.2, 0.9, 0.9, 3.0, STONE, y0=5.6, bias=0.3)
    smoke(sc, 3.8, 8.8, 4.2)
    if lv >= 2:
        pole(sc, 7.0, -2.0, 1.8, "#4C3E36", sw=1.6)
        pole(sc, 7.0, 1.0, 1.8, "#4C3E36", sw=1.6)
        a, b = P(7.0, 1.6, -2.0), P(7.0, 1.6, 1.0)
        sc.add(7.0, -0.5, line(a[0], a[1], b[0], b[1], OUTLINE, 1.8) +
               ellipse(*P(7.0, 1.2, -0.5), 5, 3, "#B86A3A", OUTLINE, 1.2) +
               ellipse(*P(7.0, 0.1, -0.5), 5, 2.4, "#F08A2A", extra=' fill-opacity="0.9"'), 0.2)


# ElixirMine: a rocky mound with a timber mouth and violet crystals.
def crystal(sc, x, z, h=1.6, col=ELIXIR, wide=1.0, y0=0.0, bias=0.05):
    a = P(x, y0, z)
    t = P(x, y0 + h, z)
    w = 4 * wide
    d = "M%s %sL%s %sL%s %sL%s %sL%s %sZ" % (n(a[0] - w), n(a[1]), n(t[0] - w * 0.6), n(t[1] + 3), n(t[0]), n(t[1]),
                                            n(t[0] + w * 0.6), n(t[1] + 3), n(a[0] + w), n(a[1]))
    sc.add(x, z, path(d, col, OUTLINE, 1.2) + path("M%s %sL%s %s" % (n(a[0] - 0.5), n(a[1] - 1), n(t[0] - 0.3),
                                                                       n(t[1] + 2.5)), stroke=hi(col, 0.6), sw=1.2),
           bias)


def elixirmine_base(sc):
    rock = "#A08F86"
    box(sc, 1.5, 2.0, 8, 6.5, 2.6, rock, top="#8DB85A")
    box(sc, 2.5, 3.0, 5, 4, 1.8, shade(rock, 0.95), y0=2.6, top="#9CC468", bias=0.6)
    q = wall_quad("z", 0.0, 3.0, 0, 2.3, -1.27)
    qi = wall_quad("z", 0.4, 2.6, 0, 1.9, -1.27)
    sc.add(1.5, -1.3, face(q, TIMBER, 1.8) + face(qi, "#2A2230", 1), 0.02)
    door(sc, "z", 1.5, -1.3, 2.2, 1.9, "#6B4A33")  # the plank gate of the mouth
    for (x, z, h, y0) in ((-2.9, 0.2, 2.4, 0), (-2.9, 3.0, 1.8, 0), (4.9, -1.6, 2.0, 0), (2.0, 2.0, 2.2, 4.4),
                          (3.6, 3.4, 1.6, 4.4)):
        crystal(sc, x, z, h, y0=y0, bias=1.2 if y0 else 0.05)
    lantern(sc, -0.4, -2.2, 2.6)


def elixirmine_shafts(sc, lv):
    def headframe(x, z):
        for dx, dz in ((-0.8, -0.8), (0.8, -0.8), (-0.8, 0.8), (0.8, 0.8)):
            a, b = P(x + dx, 0, z + dz), P(x + dx * 0.4, 4.2, z + dz * 0.4)
            sc.add(x + dx, z + dz, line(a[0], a[1], b[0], b[1], OUTLINE, 3.4) + line(a[0], a[1], b[0], b[1], TIMBER, 2),
                   0.01)
        sc.add(x, z, circle(*P(x, 4.4, z), 3.4, "#8C96A3", OUTLINE, 1.3) + circle(*P(x, 4.4, z), 1, OUTLINE), 0.1)
    headframe(-4.2, -2.2)
    if lv >= 2:
        headframe(6.0, 3.0)


def elixirmine_carts(sc, lv):
    a, b = P(-2.5, 0.02, -4.2), P(6.0, 0.02, -4.2)
    sc.add(2, -4.2, line(a[0], a[1], b[0], b[1], "#6B5A4E", 3.0) + line(a[0], a[1] + 2, b[0], b[1] + 2, "#6B5A4E", 1.2),
           -0.5)
    carts = [(3.8, -4.2)] + ([(0.6, -4.2)] if lv >= 2 else [])
    for (x, z) in carts:
        box(sc, x, z, 1.6, 1.2, 0.9, "#6F6A78", y0=0.3, top="#3A3440", sw=1.3)
        for k in range(3):
            crystal(sc, x - 0.4 + k * 0.4, z + 0.1 - 0.01 * k, 0.7 + 0.2 * k, wide=0.5, y0=1.0)


# Goldsmith: a stone workshop with a forge chimney.
def goldsmith_base(sc):
    house(sc, 1.5, 1.5, 7, 5, 3.4, wall=STONE, roof=ROOF_SLATE, rise=2.0, door_a=2.5, wins_x=(1.5,), wins_z=(0.0, 4.5))
    box(sc, 4.2, 2.5, 1.1, 1.1, 2.6, "#8E7F6E", y0=4.6, bias=0.2)
    sign(sc, -2.6, -1.6, 2.4, "#E8D9B8", icon_gold())


def anvil(sc, x, z):
    box(sc, x, z, 0.7, 0.7, 0.7, TIMBER, sw=1.2)
    a = P(x - 0.7, 1.0, z)
    b = P(x + 0.7, 1.0, z)
    sc.add(x, z, path("M%s %sh%sl-2 3h-%sZ" % (n(a[0] - 2), n(a[1] - 1), n(b[0] - a[0] + 6), n(b[0] - a[0] + 2)),
                      "#5B6470", OUTLINE, 1.2), 0.05)


def goldsmith_benches(sc, lv):
    for (x, z) in [(-3.6, -2.8), (0.0, -4.3), (3.6, -4.4)][:lv]:
        box(sc, x, z - 0.2, 2.0, 0.9, 1.0, "#A8784F", sw=1.3)
        anvil(sc, x + 0.5, z - 0.9)
        sc.add(x, z, circle(*P(x - 0.4, 1.1, z - 0.2), 1.8, GOLD, OUTLINE, 0.8), 0.02)


def goldsmith_bellows(sc, lv):
    def bellows(x, z):
        tx, ty = P(x, 0.6, z)
        sc.add(x, z, path("M%s %sl9 -3l0 6Z" % (n(tx - 5), n(ty)), "#7A4E33", OUTLINE, 1.2) +
               line(tx + 4, ty, tx + 8, ty, "#5B6470", 2), 0.05)
    bellows(-3.8, 1.0)
    if lv >= 2:
        tx, ty = P(-3.8, 0, 3.2)
        sc.add(-3.8, 3.2, ellipse(tx, ty - 1, 5, 2.6, "#2E2A2E", OUTLINE, 1) + ellipse(tx + 1, ty - 2, 1.6, 0.8, "#F08A2A"),
               0.02)
    if lv >= 3:
        smoke(sc, 4.2, 7.4, 2.5, 1.2)
        sc.add(4.2, 2.5, ellipse(*P(4.2, 7.25, 2.5), 3.2, 1.6, "#F08A2A"), 1.1)


def goldsmith_moulds(sc, lv):
    box(sc, 6.8, -3.4, 1.0, 2.2, 1.2, TIMBER, sw=1.3)
    for k in range(lv + 1):
        tx, ty = P(6.5, 1.25, -4.2 + k * 0.55)
        sc.add(6.5, -4.2 + k * 0.55, poly([(tx - 3, ty + 1.5), (tx - 1.5, ty - 0.5), (tx + 2, ty - 0.5), (tx + 3.5, ty + 1.5)],
                                          GOLD, OUTLINE, 1), 0.05)
    if lv >= 2:
        crate(sc, 7.6, -1.4, 1.2, CARGO)
        sc.add(7.6, -1.4, circle(*P(7.6, 1.35, -1.4), 2.2, GOLD, OUTLINE, 0.8), 0.1)
    if lv >= 3:
        flag(sc, -1.2, 0, 2.4, GOLD, y0=4.0, bias=0.4)


# Sawmill: an open shed over a saw bench, logs stacked by it.
def logpile(sc, x, z, rows=2):
    for r in range(rows):
        for k in range(3 - r):
            cx, cz = x, z - 0.9 + k * 0.9 + r * 0.45
            tx, ty = P(cx - 1.2, 0.45 + r * 0.8, cz)
            ex, ey = P(cx + 1.2, 0.45 + r * 0.8, cz)
            sc.add(cx, cz - r, line(tx, ty, ex, ey, OUTLINE, 8.4) + line(tx, ty, ex, ey, "#A0703F", 6.2) +
                   ellipse(tx, ty, 2.6, 3.0, "#E3C08A", OUTLINE, 1), 0.0)


def sawmill_base(sc):
    for (x, z) in ((-1.5, -1.5), (4.5, -1.5), (-1.5, 4.0), (4.5, 4.0)):
        box(sc, x, z, 0.5, 0.5, 3.2, TIMBER, sw=1.3)
    gable(sc, 1.5, 1.25, 6.5, 6, 3.2, 2.0, "#8A6A4B", along="x", wall="#A8784F")
    box(sc, 1.5, 4.2, 6, 0.3, 3.2, "#A8784F", bias=-0.3)
    logpile(sc, -4.0, 3.0)
    lantern(sc, 5.6, -2.4, 2.6)


def sawmill_saws(sc, lv):
    spots = [(1.0, -4.0), (-3.6, -1.6), (5.2, -4.8)]
    for (x, z) in spots[:lv]:
        box(sc, x, z, 2.8, 0.8, 0.9, "#A8784F", sw=1.2)
        a, b = P(x - 1.1, 1.15, z), P(x + 1.1, 1.15, z)
        sc.add(x, z, line(a[0], a[1], b[0], b[1], OUTLINE, 5.6) + line(a[0], a[1], b[0], b[1], "#E3C08A", 3.8), 0.03)
        c = P(x + 0.3, 1.5, z - 0.4)
        sc.add(x, z - 0.4, poly([(c[0] - 5, c[1]), (c[0] + 5, c[1]), (c[0] + 5, c[1] + 2.5), (c[0] - 5, c[1] + 2.5)],
                                "#C9D0D6", OUTLINE, 1), 0.05)
    if lv >= 3:
        logpile(sc, -4.6, -5.2, 2)


def sawmill_blades(sc, lv):
    def blade(x, z, r):
        tx, ty = P(x, 1.6, z)
        pts_ = star_points(tx, ty, r, r - 1.4, 12, 0)
        sc.add(x, z, poly(pts_, "#C9D0D6", OUTLINE, 1) + circle(tx, ty, 1.4, OUTLINE), 0.1)
    box(sc, 6.6, -2.6, 0.6, 2.0, 1.2, TIMBER, sw=1.2)
    blade(6.4, -3.0, 4.0)
    if lv >= 2:
        for k in range(3):
            box(sc, -5.2, -4.2, 2.6, 1.2, 0.35, "#D8B27A", y0=k * 0.38, sw=1)


# Herbalist: a cottage with a green roof and herb beds.
def herbalist_base(sc):
    house(sc, 1, 1, 5, 4.5, 3.0, wall=PLASTER, roof=ROOF_GREEN, rise=2.2, door_a=1, wins_x=(1.0,), wins_z=(2.6,))
    sign(sc, -2.2, -1.8, 2.2, "#E8D9B8", icon_need_health())


def herbalist_herbs(sc, lv):
    for (x0, z0) in ((-5.5, -1.5), (-2.5, -5.0)):
        ground_quad(sc, x0, z0, x0 + 2.6, z0 + 2.0, "#8A6440", -5, OUTLINE, 1.2)
        for k in range(4):
            for j in range(2):
                tx, ty = P(x0 + 0.5 + k * 0.55, 0, z0 + 0.6 + j * 0.9)
                sc.add(x0, z0, circle(tx, ty - 1.5, 2.0, "#5FAE4A" if (k + j) % 2 else "#7FC25A", OUTLINE, 0.8), -4.9)


def herbalist_remedies(sc, lv):
    box(sc, 3.2, -3.6, 3.0, 1.0, 2.0, TIMBER, sw=1.3)
    for k in range(3):
        for j in range(2):
            c = (ELIXIR, "#5FAE4A", "#D9493E")[k]
            sc.add(2.2 + k, -4.2, circle(*P(2.2 + k, 0.6 + j * 0.8, -4.15), 1.8, c, OUTLINE, 0.8), 0.1)


# Bathhouse: stone, a blue roof, steam.
def bathhouse_base(sc):
    house(sc, 1.5, 1.5, 7, 6, 3.0, wall="#D8D0C2", roof=ROOF_BLUE, rise=2.0, along="z", door_a=1.5, wins_x=(0.0, 3.0),
          wins_z=(-0.8, 3.8))
    smoke(sc, 1.5, 5.6, 1.5, 1.2)
    sign(sc, -2.8, -2.4, 2.4, "#E8D9B8", icon_need_comfort())


def bathhouse_tubs(sc, lv):
    for (x, z) in ((-5.0, 0.5), (-1.2, -5.0), (3.0, -5.2)):
        cylinder(sc, x, z, 1.1, 0.9, TIMBER, top=WATER, sw=1.4)
        smoke(sc, x, 1.0, z, 0.5)


# Chapel: a steep roof and a bell tower.
def chapel_base(sc):
    house(sc, 1.5, 2.0, 4.8, 7, 3.8, wall="#EFE6D2", roof=ROOF_SLATE, rise=3.4, along="z", door_a=1.5,
          wins_x=(0.8, 3.2), win_y=1.3)
    box(sc, 1.5, -2.4, 2.2, 2.2, 6.5, "#EFE6D2", bias=0.1)
    pyramid(sc, 1.5, -2.4, 2.2, 2.2, 6.5, 3.0, ROOF_SLATE, bias=0.15)
    door(sc, "z", 1.5, -3.5, 1.2, 2.0)
    window(sc, "z", 1.5, 4.2, -3.5, 0.9, 1.2, lit=True)
    sc.add(1.5, -2.5, circle(*P(1.5, 4.6, -3.5), 1.8, GOLD, OUTLINE, 1), 0.2)


def chapel_pews(sc, lv):
    for k in range(3):
        box(sc, -3.4, -4.0 + k * 2.0, 0.6, 1.6, 0.8, TIMBER, sw=1.2)
        box(sc, -3.0, -4.0 + k * 2.0, 0.25, 1.6, 1.5, "#7A4E33", sw=1)
    for (x, z) in ((-5.2, -5.4), (5.4, -4.0)):
        sc.add(x, z, "".join(circle(*P(x + dx, 0.3, z + dz), 1.8, c, OUTLINE, 0.8)
                             for dx, dz, c in ((0, 0, "#F2C14E"), (0.5, 0.3, "#E85A6A"), (-0.4, 0.5, "#F4ECD8"))), 0)


# Tailor: a cottage with a purple awning and cloth on a line.
def tailor_base(sc):
    house(sc, 1, 1, 5.5, 4.5, 3.2, wall=PLASTER2, roof="#7C5A9E", rise=2.2, door_a=0, wins_x=(1.0,), wins_z=(2.5,))
    awning(sc, -1.4, 1.4, -1.25, 2.6, 1.0, ["#8E5FD6", "#F4ECD8"] * 2)


def tailor_looms(sc, lv):
    x, z = -4.2, -1.0
    for dz in (-1.0, 1.0):
        box(sc, x, z + dz, 0.3, 0.3, 2.2, TIMBER, sw=1.1)
    q = [(x, 0.5, z - 0.9), (x, 0.5, z + 0.9), (x, 2.0, z + 0.9), (x, 2.0, z - 0.9)]
    sc.add(x, z, face(q, "#4F86C6", 1), 0.05)
    a, b = P(0.0, 2.4, -5.0), P(6.0, 2.4, -5.0)
    pole(sc, 0.0, -5.0, 2.4, TIMBER, sw=1.6)
    pole(sc, 6.0, -5.0, 2.4, TIMBER, sw=1.6)
    cloths = "".join(rect(a[0] + 6 + k * 7.5, a[1] + (b[1] - a[1]) * (k + 0.6) / 4.6, 6, 8, c, 1, OUTLINE, 1)
                     for k, c in enumerate(("#D9493E", "#F2C14E", "#8E5FD6", "#5FA83A")))
    sc.add(3, -5.0, line(a[0], a[1], b[0], b[1], "#5B4A3E", 1) + cloths, 0.1)


# Playhouse: a round-roofed theatre with a curtained stage.
def playhouse_base(sc):
    box(sc, 1.5, 2.0, 7, 5.5, 3.6, "#C8483A")
    gable(sc, 1.5, 2.0, 7, 5.5, 3.6, 2.0, "#F2C14E", along="x", wall="#C8483A")
    door(sc, "z", 1.5, -0.75, 1.8, 2.4, "#7A3A5A")
    window(sc, "x", 0.5, 1.4, -2.0)
    window(sc, "x", 3.5, 1.4, -2.0)
    flag(sc, -2.0, 2.0, 2.6, "#8E5FD6", y0=4.8, bias=0.4)
    flag(sc, 5.0, 2.0, 2.6, "#8E5FD6", y0=4.8, bias=0.4)
    sign(sc, -3.0, -2.2, 2.4, "#E8D9B8", icon_need_entertainment())


def playhouse_stage(sc, lv):
    """An open-air stage on the left of the theatre: boards, a backdrop and red curtains facing -x."""
    box(sc, -5.2, 1.2, 3.0, 5.4, 0.8, TIMBER, top="#B58A5A")
    xb = -4.0
    sc.add(xb, 1.2, face([(xb, 0.8, -1.5), (xb, 0.8, 3.9), (xb, 3.6, 3.9), (xb, 3.6, -1.5)], "#7A3A5A", 1.2), 0.3)
    for z0, z1 in ((-1.5, -0.3), (2.7, 3.9)):
        sc.add(xb - 0.1, (z0 + z1) / 2, face([(xb - 0.1, 0.8, z0), (xb - 0.1, 0.8, z1), (xb - 0.1, 3.6, z1),
                                               (xb - 0.1, 3.6, z0)], "#C8483A", 1.2), 0.31)
    sc.add(xb - 0.1, 1.2, face([(xb - 0.1, 3.0, -1.5), (xb - 0.1, 3.0, 3.9), (xb - 0.1, 3.6, 3.9), (xb - 0.1, 3.6, -1.5)],
                               "#F2C14E", 1.0), 0.32)
    for z in (-0.8, 1.2, 3.2):
        tx, ty = P(-6.6, 0.9, z)
        sc.add(-6.6, z, circle(tx, ty, 1.5, LIGHT, OUTLINE, 0.8), 0.4)
        sc.lamps.append((-6.6, 0.9, z))


# Barracks: a stone fortlet with battlements and a shield banner.
def barracks_base(sc):
    box(sc, 1.5, 1.5, 7, 6, 3.6, STONE)
    for k in range(5):
        box(sc, -1.6 + k * 1.55, -1.3, 0.7, 0.5, 0.7, STONE, y0=3.6, bias=0.1)
        box(sc, -1.8, -0.9 + k * 1.35, 0.5, 0.7, 0.7, STONE, y0=3.6, bias=0.1)
    box(sc, 3.2, 3.2, 3.0, 3.0, 2.0, shade(STONE, 0.95), y0=3.6, bias=0.05)
    gable(sc, 3.2, 3.2, 3.0, 3.0, 5.6, 1.6, ROOF, along="x", wall=STONE, bias=0.06)
    door(sc, "z", 1.5, -1.5, 1.8, 2.4)
    window(sc, "x", 1.5, 1.6, -2.0, 0.8, 1.2)
    flag(sc, -1.6, -1.3, 3.0, RED, y0=4.3, bias=0.4)
    sc.add(0, -2.1, group(icon_attack(), "translate(%s %s) scale(0.32) translate(-16 -16)" % (
        n(P(-0.1, 2.6, -1.51)[0]), n(P(-0.1, 2.6, -1.51)[1]))), 0.1)


# CustomerSpawner: the waystone gate where travellers arrive.
def customerspawner_base(sc):
    ground_quad(sc, -6, -2, 6, 2, EARTH, -9, "#A8864F", 1.2)
    for z in (-2.2, 2.2):
        box(sc, 0, z, 1.2, 1.2, 4.4, STONE, bias=0.1)
    box(sc, 0, 0, 1.4, 5.6, 0.8, STONE, y0=4.4, bias=0.2)
    gable(sc, 0, 0, 1.4, 5.6, 5.2, 1.2, ROOF, along="z", wall=STONE, bias=0.25)
    sign(sc, -3.0, -3.6, 2.4, "#E8D9B8", icon_coin())
    crate(sc, 2.8, -3.4, 1.0)
    lantern(sc, 0.0, -3.4, 2.8)
    barrel(sc, 3.0, 3.6, TIMBER)
    tree(sc, 4.5, 6.0, 1.0)


# CombatantSpawner: the raiders' camp.
def tent(sc, x, z, col):
    pyramid(sc, x, z, 3.0, 3.0, 0.0, 3.2, col, over=0.0)
    t = P(x, 0, z - 1.5)
    sc.add(x, z - 1.4, path("M%s %sl3 -8l3 8Z" % (n(t[0] - 3), n(t[1])), "#3A2228", OUTLINE, 1), 0.1)


def combatantspawner_base(sc):
    ground_quad(sc, -5, -5, 5, 5, "#9C8A64", -9, "#7D6E50", 1.2)
    tent(sc, -1.5, 2.0, "#A63C32")
    tent(sc, 2.8, -1.0, "#8C3A3A")
    tx, ty = P(-1.8, 0, -2.6)
    sc.add(-1.8, -2.6, ellipse(tx, ty, 6, 3, "#6B5A4E", OUTLINE, 1) + path(
        "M%s %sq2 -8 4 -10q2 4 4 10Z" % (n(tx - 4), n(ty)), "#F08A2A", OUTLINE, 1) + path(
        "M%s %sq1 -4 2 -5q1 2 2 5Z" % (n(tx - 2), n(ty)), "#FFD27A"), 0.1)
    sc.lamps.append((-1.8, 0.8, -2.6))
    for k in range(7):
        z = -5.5 + k * 1.8
        a, b = P(6.2, 0, z), P(6.2, 2.6, z)
        sc.add(6.2, z, path("M%s %sL%s %sL%s %s" % (n(a[0] - 2.5), n(a[1]), n(b[0]), n(b[1]), n(a[0] + 2.5), n(a[1])),
                            TIMBER, OUTLINE, 1.2), 0)
    flag(sc, 0.8, 5.0, 4.0, RED)


def slot_locked(sc):
    plot(sc)
    for (x, z) in ((-6, -5), (6, -5), (-6, 5)):
        box(sc, x, z, 0.5, 0.5, 1.4, TIMBER, sw=1.2)
    a, b, c = P(-6, 0.9, -5), P(6, 0.9, -5), P(-6, 0.9, 5)
    sc.add(0, -5, line(b[0], b[1], a[0], a[1], OUTLINE, 3.2) + line(b[0], b[1], a[0], a[1], "#A8784F", 1.8) +
           line(a[0], a[1], c[0], c[1], OUTLINE, 3.2) + line(a[0], a[1], c[0], c[1], "#A8784F", 1.8), -0.1)
    sign(sc, -1.0, -3.0, 2.6, "#E8D9B8", icon_lock())


def slot_construction(sc):
    plot(sc)
    ground_quad(sc, -3.5, -3, 3.5, 3, "#B39A72", -15, "#8E7A58", 1)
    box(sc, 0.5, 0.8, 5, 4, 1.6, "#D9C6A0")
    for x in (-2.4, 3.4):
        for z in (-1.6, 3.2):
            pole(sc, x, z, 4.6, "#C9A66B", sw=2)
    for y in (1.8, 3.8):
        a, b = P(-2.4, y, -1.6), P(3.4, y, -1.6)
        c = P(-2.4, y, 3.2)
        sc.add(0, -1.6, line(a[0], a[1], b[0], b[1], OUTLINE, 3.6) + line(a[0], a[1], b[0], b[1], "#C9A66B", 2) +
               line(a[0], a[1], c[0], c[1], OUTLINE, 3.6) + line(a[0], a[1], c[0], c[1], "#C9A66B", 2), 0.2)
    crate(sc, -4.6, -2.6, 1.1)
    crate(sc, -4.4, -1.2, 0.8)
    logpile(sc, 4.6, -3.2, 1)
    sc.add(0, -4, group(icon_upgrade(), "translate(%s %s) scale(0.5) translate(-16 -16)" % (n(P(0.5, 6.5, 0.8)[0]),
                                                                                          n(P(0.5, 6.5, 0.8)[1]))), 1)


def slot_plot(sc):
    plot(sc)


def upto(fn, top):
    """An item drawn with another item's pictures, its levels past that item's last shown as the last."""
    return lambda sc, lv: fn(sc, min(lv, top))


BUILDINGS = {
    "Home": (home_base, [("elixir", 3, home_elixir), ("attack", 3, home_attack), ("point", 3, home_point),
                         ("hpRegen", 2, home_hpRegen), ("hunger", 2, home_hunger)]),
    "Farm": (farm_base, [("fields", 4, farm_fields), ("plough", 10, upto(farm_plough, 4)), ("lanterns", 1, farm_lanterns)]),
    "Market": (market_base, [("stalls", 1, market_stalls), ("prices", 8, upto(market_prices, 3))]),
    "Tavern": (tavern_base, [("tables", 1, tavern_tables), ("kitchen", 2, tavern_kitchen)]),
    "ElixirMine": (elixirmine_base, [("shafts", 2, elixirmine_shafts), ("carts", 3, upto(elixirmine_carts, 2))]),
    "Goldsmith": (goldsmith_base, [("benches", 3, goldsmith_benches), ("bellows", 10, upto(goldsmith_bellows, 3)),
                                   ("moulds", 3, goldsmith_moulds)]),
    "Sawmill": (sawmill_base, [("saws", 3, sawmill_saws), ("blades", 8, upto(sawmill_blades, 2))]),
    "Herbalist": (herbalist_base, [("herbs", 1, herbalist_herbs), ("remedies", 1, herbalist_remedies)]),
    "Bathhouse": (bathhouse_base, [("tubs", 1, bathhouse_tubs)]),
    "Chapel": (chapel_base, [("pews", 1, chapel_pews)]),
    "Tailor": (tailor_base, [("looms", 1, tailor_looms)]),
    "Playhouse": (playhouse_base, [("stage", 1, playhouse_stage)]),
    "Barracks": (barracks_base, []),
    "CustomerSpawner": (customerspawner_base, []),
    "CombatantSpawner": (combatantspawner_base, []),
}



# The variants of the other maps: buildings of a known kind under a map's own name, drawn with the pictures
# of the pellet building they are made like.
BUILDINGS.update({
    "Terrace": (farm_base, [("terraces", 3, farm_fields), ("irrigation", 8, upto(farm_plough, 4))]),
    "StoneQuarry": (sawmill_base, [("picks", 4, upto(sawmill_saws, 3)), ("cranes", 5, upto(sawmill_blades, 2))]),
    "MountainCamp": (combatantspawner_base, []),
    "MinersMess": (tavern_base, [("longtables", 1, tavern_tables), ("stewpots", 2, tavern_kitchen)]),
    "Smelter": (goldsmith_base, [("furnaces", 3, goldsmith_benches), ("flues", 7, upto(goldsmith_bellows, 3))]),
    "HotSpring": (bathhouse_base, [("pools", 1, bathhouse_tubs)]),
    "Fishery": (farm_base, [("boats", 4, farm_fields), ("nets", 8, upto(farm_plough, 4))]),
    "SailorsInn": (tavern_base, [("hammocks", 1, tavern_tables), ("galley", 2, tavern_kitchen)]),
    "SeaRaiderCove": (combatantspawner_base, []),
    "CustomsHouse": (market_base, [("desks", 3, upto(market_stalls, 1)), ("ledgers", 8, upto(market_prices, 3))]),
    "Ropewalk": (sawmill_base, [("ropes", 3, sawmill_saws), ("tar", 6, upto(sawmill_blades, 2))]),
    "Pier": (customerspawner_base, []),
    "Lighthouse": (chapel_base, [("lamp", 1, chapel_pews)]),
    "Shipyard": (sawmill_base, [("slipways", 3, sawmill_saws), ("keels", 4, upto(sawmill_blades, 2))]),
})
# Unit kinds of the other maps and the body each is drawn with.
UNIT_ICONS = [("Farmer", "farmer"), ("Smith", "smith"), ("Sawyer", "sawyer"), ("Miner", "miner"),
              ("Warrior", "warrior"), ("Raider", "raider"), ("Customer", "customer_a"), ("Quarryman", "miner"),
              ("Bandit", "raider"), ("Fisher", "farmer"), ("Clerk", "smith"), ("Roper", "sawyer"),
              ("Shipwright", "sawyer"), ("SeaRaider", "raider")]
CART_LOADS = [("Farm", "food"), ("EastFarm", "food"), ("Sawmill", "cargo"), ("ElixirMine", "elixir"),
              ("Terrace", "food"), ("StoneQuarry", "cargo"), ("UpperQuarry", "cargo"), ("Fishery", "food"),
              ("NorthFishery", "food"), ("Ropewalk", "cargo"), ("Shipyard", "cargo")]

def lights_svg(sc):
    out = []
    for q in sc.windows:
        pp = [P(*p) for p in q]
        cx = sum(p[0] for p in pp) / 4
        cy = sum(p[1] for p in pp) / 4
        out.append(ellipse(cx, cy, 9, 8, "url(#glow)"))
        out.append(poly(pp, LIGHT))
    for (x, y, z) in sc.lamps:
        tx, ty = P(x, y, z)
        out.append(circle(tx, ty + 2, 14, "url(#glow)"))
        out.append(circle(tx, ty + 2, 2.6, "#FFF3C8"))
    return out


GLOW = ('<radialGradient id="glow"><stop offset="0" stop-color="%s" stop-opacity="0.7"/>'
        '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (LIGHT, LIGHT))


def make_buildings():
    for name, (base, items) in BUILDINGS.items():
        sc = Scene()
        base(sc)
        write("buildings/%s_base.svg" % name, BW, BH, sc.svg(), (BAX, BAY))
        if sc.doors or name in WORKING_ITEMS:
            # A unit coming in swings the door open: half way, then wide. Units walk into an open shed
            # (the sawmill's) through no door: its door pictures are empty.
            write("buildings/%s_door_ajar.svg" % name, BW, BH, door_open_svg(sc.doors, 45), (BAX, BAY))
            write("buildings/%s_door_open.svg" % name, BW, BH, door_open_svg(sc.doors, 90), (BAX, BAY))
        if sc.windows or sc.lamps:
            write("buildings/%s_lights.svg" % name, BW, BH, lights_svg(sc), (BAX, BAY), GLOW)
        for item, levels, fn in items:
            for lv in range(1, levels + 1):
                sc = Scene()
                fn(sc, lv)
                write("buildings/%s_item_%s_%d.svg" % (name, item, lv), BW, BH, sc.svg(), (BAX, BAY))
                if sc.lamps:
                    write("buildings/%s_item_%s_%d_lights.svg" % (name, item, lv), BW, BH, lights_svg(sc), (BAX, BAY),
                          GLOW)
    for name, fn in (("Slot_locked", slot_locked), ("Slot_construction", slot_construction), ("Slot_plot", slot_plot)):
        sc = Scene()
        fn(sc)
        write("buildings/%s.svg" % name, BW, BH, sc.svg(), (BAX, BAY))



# ---------------------------------------------------------------- units (32 x 40, feet at (16, 38), facing right)

SKIN = "#F1C7A0"
UNITS = {
    # visual: shirt, legs, extra colour, tool, load
    "farmer": ("#6C9A4A", "#7A5A3A", "#E8C56A", "hoe", "food"),
    "smith": ("#C8874A", "#5B4A3E", "#6B4A33", "hammer", "gold"),
    "sawyer": ("#B5533C", "#4E5A6B", "#4F7FA8", "saw", "cargo"),
    "miner": ("#5B6B7A", "#5B4A3E", "#E8C547", "pick", "elixir"),
    "warrior": ("#4F86C6", "#5B4A3E", "#C9D0D6", "sword", "food"),
    "raider": ("#4A3A3A", "#3E3434", "#B8362E", "axe", "gold"),
    "customer_a": ("#E8D9B8", "#5B4A3E", "#7C5A9E", "coin", "cargo"),
    "customer_b": ("#E8D9B8", "#5B4A3E", "#4D9078", "coin", "cargo"),
    "customer_c": ("#E8D9B8", "#5B4A3E", "#B07A3E", "coin", "cargo"),
    # the figures that serve inside buildings: white shirt, green apron, a tray
    "waiter": (CREAM, "#3E3434", "#4D9078", "tray", "food"),
}
# "ride": seated on a mount, hands on the reins (every body, so any unit kind can be given a mount).
POSES = {"idle": 1, "walk": 2, "work": 2, "carry": 2, "push": 2, "fight": 2, "hit": 1, "ride": 1}
# Mounts (48 x 40, hooves at (24, 38), facing right): the units' `horse`; the rider sits 12 px up.
MOUNTS = {"horse": ("#A8784F", "#5B3A2A")}


def limb(x1, y1, x2, y2, col, w=3.4, ol=OUTLINE):
    return line(x1, y1, x2, y2, ol, w + 2.2) + line(x1, y1, x2, y2, col, w)


def tool_svg(tool, hx, hy, ang):
    """A tool held at the hand (hx, hy), pointing along ang degrees (0 = right, -90 = up)."""
    parts = []
    if tool == "tray":
        # carried level whatever the arm does: a round tray with a mug of ale
        return group([ellipse(4, 0, 6, 1.6, "#C9D0D6", OUTLINE, 1.1),
                      rect(2, -5.5, 4, 5, FOOD, 0.8, OUTLINE, 1), rect(2.4, -6.2, 3.2, 1.4, CREAM, 0.6)],
                     "translate(%s %s)" % (n(hx), n(hy - 1)))
    if tool == "hoe":
        parts = [limb(-4, 0, 13, 0, TIMBER, 1.8), path("M13 -1v5l-4 1", "#9AA3AE", OUTLINE, 1.2)]
    elif tool == "hammer":
        parts = [limb(-2, 0, 8, 0, TIMBER, 2), rect(7, -3.5, 4.5, 7, "#6F6A78", 1, OUTLINE, 1.2)]
    elif tool == "saw":
        parts = [rect(-3, -2, 4, 4, TIMBER, 1, OUTLINE, 1), path("M1 -2h11l-1 4.5H1Z", "#C9D0D6", OUTLINE, 1.2),
                 path("M3 2.5l1 1l1-1l1 1l1-1l1 1l1-1", stroke=OUTLINE, sw=0.7)]
    elif tool == "pick":
        parts = [limb(-3, 0, 10, 0, TIMBER, 1.8), path("M10 -6q3 6 0 12", stroke=OUTLINE, sw=3.6),
                 path("M10 -6q3 6 0 12", stroke="#9AA3AE", sw=2)]
    elif tool == "sword":
        parts = [path("M2 -1.6h10l2.5 1.6l-2.5 1.6H2Z", "#D6DCE2", OUTLINE, 1.2), limb(-2, 0, 1, 0, TIMBER, 2),
                 line(1.5, -3, 1.5, 3, OUTLINE, 2.2), line(1.5, -3, 1.5, 3, GOLD, 1.2)]
    elif tool == "axe":
        parts = [limb(-3, 0, 10, 0, TIMBER, 1.8), path("M7 -5q6 1 5 10q-3 -2 -5 -3Z", "#9AA3AE", OUTLINE, 1.2)]
    elif tool == "coin":
        parts = [circle(2, 0, 2.6, GOLD, OUTLINE, 1)]
    return group(parts, "translate(%s %s) rotate(%s)" % (n(hx), n(hy), n(ang)))


def load_svg(load, cx, cy):
    if load == "food":
        return group([path("M-5 4L0 -6L5 4Z", FOOD, OUTLINE, 1.2), line(-2.5, 0, 2.5, 0, TIMBER, 1.6),
                      path("M-2 -3l2 -3l2 3", stroke=hi(FOOD, 0.5), sw=1)], "translate(%s %s)" % (n(cx), n(cy)))
    if load == "gold":
        return group([path("M-5.5 3l2 -4.5h7l2 4.5Z", GOLD, OUTLINE, 1.2), line(-2.5, -0.5, 2, -0.5, "#FFF6C8", 1)],
                     "translate(%s %s)" % (n(cx), n(cy)))
    if load == "elixir":
        return group([path("M-4 4L-1.5 -5h3L4 4Z", ELIXIR, OUTLINE, 1.2), line(-0.8, -3, -1.8, 2, hi(ELIXIR, 0.6), 1)],
                     "translate(%s %s)" % (n(cx), n(cy)))
    return group([rect(-5, -4.5, 10, 9, CARGO, 1.5, OUTLINE, 1.3), path("M-5 -1h10", stroke=shade(CARGO, 0.7), sw=1)],
                 "translate(%s %s)" % (n(cx), n(cy)))


def figure(visual, pose, frame, flash=False):
    shirt, legs, extra, tool, load = UNITS[visual]
    customer = visual.startswith("customer")
    col = (lambda c: hi(c, 0.72)) if flash else (lambda c: c)
    ol = "#C8483A" if flash else OUTLINE
    bob = -1 if (pose in ("walk", "carry", "push") and frame == 1) else 0
    if pose == "work" and frame == 1:
        bob = 0.5
    # legs: the far leg in shade
    if pose in ("walk", "carry", "push"):
        stride = 4.5 if frame == 0 else 1.2
    elif pose == "fight":
        stride = 3.5
    else:
        stride = 2.0
    hip = 30 + bob
    out = [] if pose == "ride" else [ellipse(16, 38, 7.5, 2, INK, extra=' fill-opacity="0.22"')]
    back_foot, front_foot = 16 - stride, 16 + stride
    if pose in ("walk", "carry", "push") and frame == 1:
        back_foot, front_foot = 16 + stride, 16 - stride
    if pose == "ride":
        # thighs along the mount's back, shins down its flank
        out.append(limb(15, hip, 19, hip + 1, col(shade(legs)), 3.4, ol))
        out.append(limb(19, hip + 1, 18, 36, col(shade(legs)), 3.4, ol))
        out.append(limb(17, hip, 21.5, hip + 1, col(legs), 3.4, ol))
        out.append(limb(21.5, hip + 1, 20.5, 36.5, col(legs), 3.4, ol))
        out.append(ellipse(21.5, 37, 2.4, 1.4, col("#4A3A30"), ol, 0.8))
    else:
        out.append(limb(15, hip, back_foot, 36.5, col(shade(legs)), 3.4, ol))
        out.append(ellipse(back_foot + 1, 37, 2.4, 1.4, col("#3A2E27"), ol, 0.8))
        out.append(limb(17, hip, front_foot, 36.5, col(legs), 3.4, ol))
        out.append(ellipse(front_foot + 1, 37, 2.4, 1.4, col("#4A3A30"), ol, 0.8))
    ty = 19 + bob
    # arm angles (shoulder at 16, ty + 2): back arm first
    sx, sy = 16, ty + 2.5
    if pose == "carry":
        hand, back_hand, tool_ang, show_tool = (23, ty + 3), (22, ty + 4), None, False
    elif pose == "push":
        hand, back_hand, tool_ang, show_tool = (25, ty + 9), (24, ty + 10), None, False
    elif pose == "work":
        hand = (23, ty + 1) if frame == 0 else (22, ty + 8)
        back_hand, tool_ang, show_tool = (21, ty + (2 if frame == 0 else 8)), (-70 if frame == 0 else 62), True
    elif pose == "fight":
        hand = (12, ty - 3) if frame == 0 else (22, ty + 4)
        back_hand, tool_ang, show_tool = (11, ty + 7), (-120 if frame == 0 else 52), True
    elif pose == "ride":
        hand, back_hand, tool_ang, show_tool = (23, ty + 6), (22, ty + 7), None, False
    elif pose == "walk":
        sw_ = 3 if frame == 0 else -1
        hand, back_hand, tool_ang, show_tool = (18 - sw_, ty + 8), (16 + sw_, ty + 9), -75, tool not in ("coin",)
    else:
        hand, back_hand, tool_ang, show_tool = (19, ty + 8), (14, ty + 9.5), -75, tool not in ("coin",)
    out.append(limb(sx - 1, sy, back_hand[0], back_hand[1], col(shade(shirt if not customer else extra)), 3, ol))
    # body
    if customer:
        out.append(path("M10.5 %sq5.5 -3 11 0l2 %sq-7.5 3 -15 0Z" % (n(ty + 1), n(hip + 4 - ty - 1)), col(extra), ol, 1.5))
        out.append(path("M16 %sv%s" % (n(ty + 3), n(hip - ty)), stroke=col(shade(extra, 0.7)), sw=1.2))
    else:
        out.append(path(rounded_rect_path(10.5, ty, 11, hip - ty + 1.5, 4), col(shirt), ol, 1.5))
        out.append(path("M12.5 %sh3" % n(ty + 2.5), stroke=col(hi(shirt, 0.4)), sw=1.4))
        out.append(line(11, hip - 1, 21, hip - 1, col("#4A3A30"), 1.6))
    if visual in ("smith", "waiter"):
        out.append(path("M12.5 %sh8v%sq-4 2 -8 0Z" % (n(ty + 4), n(hip - ty - 2)), col(extra), ol, 1.1))
    if visual == "warrior" and pose != "fight":
        out.append(circle(11.5, ty + 6, 5.5, col("#A8784F"), ol, 1.4))
        out.append(circle(11.5, ty + 6, 2, col(GOLD), ol, 0.8))
    # head
    hx, hy = 16.5, ty - 5
    if visual == "raider":
        out.append(path("M%s %sL%s %sL%s %sZ" % (n(hx - 4), n(hy - 4.5), n(hx - 10.5), n(hy + 2), n(hx - 5), n(hy + 3)),
                        col(shade(extra, 0.85)), ol, 1.2))
        out.append(circle(hx - 0.8, hy - 0.2, 6.8, col(extra), ol, 1.4))
    out.append(circle(hx, hy, 5.5, col(SKIN), ol, 1.5))
    out.append(circle(hx + 2.6, hy - 0.3, 0.9, col(INK)))
    out.append(path("M%s %sq1 0.8 2 0" % (n(hx + 1.2), n(hy + 2.3)), stroke=col("#B0705A"), sw=0.9))
    if visual == "farmer":
        out.append(ellipse(hx, hy - 3.2, 9, 2.2, col(extra), ol, 1.3))
        out.append(path("M%s %sq4.5 -6 9 0Z" % (n(hx - 4.5), n(hy - 3.3)), col(hi(extra, 0.2)), ol, 1.2))
        out.append(line(hx - 4, hy - 3.6, hx + 4, hy - 3.6, col(RED), 1.1))
    elif visual == "smith":
        out.append(path("M%s %sa5.5 5.5 0 0 1 11 0Z" % (n(hx - 5.5), n(hy - 1)), col("#5B3A2A"), ol, 1.2))
        out.append(line(hx - 5.3, hy - 1.2, hx + 5.3, hy - 1.2, col(RED), 1.4))
    elif visual == "sawyer":
        out.append(path("M%s %sa5.6 5.6 0 0 1 11.2 0h3.5v1.6H%sZ" % (n(hx - 5.6), n(hy - 1.2), n(hx - 5.6)), col(extra),
                        ol, 1.2))
    elif visual == "miner":
        out.append(path("M%s %sa6 6 0 0 1 12 0Z" % (n(hx - 6), n(hy - 1)), col(extra), ol, 1.3))
        out.append(circle(hx + 4.6, hy - 3, 1.6, col("#FFF3C8"), ol, 0.9))
    elif visual == "warrior":
        out.append(path("M%s %sa6 6 0 0 1 12 0Z" % (n(hx - 6), n(hy - 0.5)), col(extra), ol, 1.3))
        out.append(path("M%s %sv-3.5" % (n(hx), n(hy - 6.3)), stroke=col(RED), sw=2.2))
    elif visual == "raider":
        out.append(path("M%s %sA5.6 5.6 0 0 0 %s %s" % (n(hx + 4.6), n(hy - 2.6), n(hx - 4.6), n(hy + 1.5)),
                        stroke=col(extra), sw=3.2))
        out.append(path("M%s %sl4 1.2" % (n(hx + 1.2), n(hy - 1.9)), stroke=col(INK), sw=1.1))
    elif visual == "waiter":
        out.append(path("M%s %sa5.5 5.5 0 0 1 11 0q-3 -1.5 -6 0Z" % (n(hx - 5.5), n(hy - 1)), col("#3A2E27"), ol, 1.1))
    elif customer:
        out.append(path("M%s %sa6 6 0 0 1 12 0Z" % (n(hx - 6), n(hy - 1.5)), col(shade(extra, 0.85)), ol, 1.2))
        out.append(path("M%s %sq-3 2 -3 7l2.5 -1Z" % (n(hx - 5), n(hy - 1)), col(shade(extra, 0.85)), ol, 1.1))
    # front arm, tool, load
    if show_tool and tool_ang is not None:
        out.append(tool_svg(tool, hand[0], hand[1], tool_ang))
    if pose == "fight" and visual == "warrior":
        out.append(circle(20, ty + 7, 5.5, col("#A8784F"), ol, 1.4))
        out.append(circle(20, ty + 7, 2, col(GOLD), ol, 0.8))
    if pose == "carry":
        out.append(load_svg(load, 23.5, ty - 1))
    out.append(limb(sx + 1, sy, hand[0], hand[1], col(shirt if not customer else extra), 3, ol))
    out.append(circle(hand[0], hand[1], 1.8, col(SKIN), ol, 0.9))
    if pose == "fight" and frame == 1:
        out.append(path("M14 4q14 2 14 18", stroke="#FFFFFF", sw=2.2, extra=' stroke-opacity="0.85"'))
    if flash:
        out.append(poly(star_points(25, 12, 6, 2.5, 5), "#FFFFFF", "#C8483A", 1))
    return out


def mount_svg(coat, mane, pose, frame):
    """A mount seen from the side, head to the right; its back (the rider's seat) is 20 px above the hooves."""
    out = [ellipse(24, 38, 14, 2.2, INK, extra=' fill-opacity="0.22"')]
    # legs: far pair in shade, near pair in front; a walk swings them in two frames
    if pose == "walk":
        swing = 3 if frame == 0 else -3
    else:
        swing = 0
    for x, dx, c in ((15, -swing, shade(coat)), (32, swing, shade(coat)), (17, swing, coat), (34, -swing, coat)):
        out.append(limb(x, 24, x + dx, 36.5, c, 3.2))
        out.append(rect(x + dx - 1.8, 35.5, 3.6, 2.5, "#3A2E27", 0.8))
    out.append(path("M12 18q-5 2 -5 10q3 -3 5 -6Z", mane, OUTLINE, 1.2))                      # tail
    out.append(ellipse(24, 21, 12.5, 5.5, coat, OUTLINE, 1.6))                                # body
    out.append(path("M15 18.5q8 -2.5 17 0", stroke=hi(coat, 0.35), sw=1.4))
    out.append(path("M31 19l4 -10l5 1l-2 11Z", coat, OUTLINE, 1.5))                          # neck
    out.append(path("M36 8.5l7 3.5l-1.5 3l-6 -1.5Z", coat, OUTLINE, 1.4))                     # head
    out.append(path("M33 9.5l3 -2.5l0.5 10l-3 2Z", mane, OUTLINE, 1))                        # mane
    out.append(circle(39.5, 10.6, 0.8, INK))
    out.append(path("M36.5 8.5l0.5 -3l1.5 2.5", coat, OUTLINE, 1))                            # ear
    out.append(path("M19 15.5h9l-1 4h-7Z", RED, OUTLINE, 1.2))                               # saddle cloth
    out.append(line(38, 13, 30, 20, "#3A2E27", 0.9))                                         # reins
    return out


def make_units():
    for visual in UNITS:
        for pose, frames in POSES.items():
            for f in range(frames):
                body = figure(visual, "idle" if pose == "hit" else pose, f, flash=(pose == "hit"))
                write("units/%s_%s_%d.svg" % (visual, pose, f), 32, 40, body, (16, 38))
    for name, (coat, mane) in MOUNTS.items():
        write("units/%s_idle_0.svg" % name, 48, 40, mount_svg(coat, mane, "idle", 0), (24, 38))
        for f in range(2):
            write("units/%s_walk_%d.svg" % (name, f), 48, 40, mount_svg(coat, mane, "walk", f), (24, 38))




def cart_svg(load):
    """A hand cart seen from the side, handles to the left (the pushing unit walks behind it)."""
    wood = "#A8784F"
    out = [ellipse(20, 27, 13, 2, INK, extra=' fill-opacity="0.2"'),
           limb(3, 13, 10, 16, TIMBER, 2)]
    if load == "food":
        out += [path("M9 12q2-8 11-8t11 8Z", FOOD, OUTLINE, 1.4),
                path("M13 10l2-4M19 9l1-5M25 10l-1-4", stroke=hi(FOOD, 0.5), sw=1.2)]
    elif load == "cargo":
        out += [limb(8, 10, 32, 10, "#D8B27A", 3), limb(9, 6.5, 31, 6.5, "#E3C08A", 3)]
    elif load == "elixir":
        for x, h in ((13, 8), (19, 10), (25, 7)):
            out.append(path("M%s 13l2 -%sl2 %sZ" % (n(x - 2), n(h), n(h)), ELIXIR, OUTLINE, 1.1))
    out += [path("M8 12h24l-2 9H10Z", wood, OUTLINE, 1.6), path("M10 15h20", stroke=shade(wood, 0.75), sw=1.2),
            circle(14, 23, 4, "#6B4A33", OUTLINE, 1.5), circle(14, 23, 1.2, "#C9A66B"),
            circle(27, 23, 4, "#6B4A33", OUTLINE, 1.5), circle(27, 23, 1.2, "#C9A66B")]
    return out


# ---------------------------------------------------------------- working items (24 x 24, foot at (12, 21))

# The item each working spot of a building holds, one per staff place: drawn by the spot while its place is
# staffed.
def prop_svg(kind):
    out = [ellipse(12, 21, 8, 1.8, INK, extra=' fill-opacity="0.2"')]
    if kind == "basket":      # a basket of grain
        out += [path("M5 12h14l-2 9H7Z", "#C9A15E", OUTLINE, 1.4), path("M6.5 15h11M7.2 18h9.6", stroke="#9C7448", sw=1),
                path("M6 12q6-6 12 0", FOOD, OUTLINE, 1.2), path("M9 10l1-3M12 9.5v-3M15 10l-1-3", stroke=hi(FOOD), sw=1.1)]
    elif kind == "crate":     # a crate of goods
        out += [rect(5, 10, 14, 11, CARGO, 1, OUTLINE, 1.4), path("M5 15.5h14M9.5 10v11M14.5 10v11", stroke=shade(CARGO), sw=1),
                rect(7, 7, 10, 3.5, hi(CARGO), 1, OUTLINE, 1.1)]
    elif kind == "keg":       # a keg with a tankard on it
        out += [path("M6 11q-1 5 0 10h12q1-5 0-10Z", "#A8784F", OUTLINE, 1.4), path("M6 14h12M6 18h12", stroke="#6B4A33", sw=1.4),
                rect(9.5, 5, 5, 6, "#D9D2C2", 1, OUTLINE, 1.1), path("M14.5 6.5h1.5v3h-1.5", stroke=OUTLINE, sw=1)]
    elif kind == "pick":      # a pickaxe against an elixir crystal
        out += [path("M13 21l2-9 3 9Z", ELIXIR, OUTLINE, 1.2), path("M14 19l1.5-5", stroke=hi(ELIXIR, 0.5), sw=1),
                limb(7, 21, 11, 8, TIMBER, 1.8), path("M6 9q5-4 10 0", "none", "#9AA3AE", 2.2)]
    elif kind == "anvil":     # an anvil with a gold bar
        out += [path("M5 11h14l-3 3v2l2 5H6l2-5v-2Z", "#5B6068", OUTLINE, 1.4), rect(6, 11, 12, 1.6, hi("#5B6068"), 0),
                rect(9, 7.5, 6, 3.5, GOLD, 0.8, OUTLINE, 1.1)]
    elif kind == "log":       # a sawn log on end
        out += [path("M6 10v10q6 3 12 0V10", "#A8784F", OUTLINE, 1.4), ellipse(12, 10, 6, 2.6, "#E3C08A", OUTLINE, 1.2),
                ellipse(12, 10, 3, 1.2, "none", "#C9A06A", 0.9)]
    elif kind == "herbs":     # a pot of herbs
        out += [path("M7 14h10l-1.5 7h-7Z", "#B5533C", OUTLINE, 1.4),
                path("M12 14q-5-3-4-8M12 14q0-5 1-9M12 14q4-3 5-7", stroke="#4D9078", sw=2.2),
                circle(8, 6, 1.6, "#6FB38F"), circle(13, 5, 1.6, "#6FB38F"), circle(17, 7, 1.6, "#6FB38F")]
    elif kind == "bucket":    # a bucket of warm water
        out += [path("M6 11h12l-1.5 10h-9Z", "#8A9AA8", OUTLINE, 1.4), ellipse(12, 11, 6, 1.8, WATER, OUTLINE, 1.1),
                path("M6.5 11q5.5-8 11 0", stroke=OUTLINE, sw=1.1), path("M10 7q1-2 0-4M14 7q1-2 0-4", stroke="#EDEAE4", sw=1)]
    elif kind == "candle":    # a candle on a stand
        out += [path("M8 21h8l-1-3H9Z", GOLD, OUTLINE, 1.2), rect(10, 9, 4, 9, CREAM, 0.8, OUTLINE, 1.1),
                path("M12 3q2.5 3 0 5.5q-2.5-2.5 0-5.5Z", LIGHT, OUTLINE, 0.9)]
    elif kind == "spool":     # a spool of cloth thread
        out += [rect(6, 9, 12, 2.5, TIMBER, 0.8, OUTLINE, 1.2), rect(7.5, 11.5, 9, 7, "#7C5A9E", 1, OUTLINE, 1.2),
                path("M7.5 13.5h9M7.5 16h9", stroke=hi("#7C5A9E"), sw=1), rect(6, 18.5, 12, 2.5, TIMBER, 0.8, OUTLINE, 1.2)]
    elif kind == "drum":      # a drum for the players
        out += [path("M6 11v8q6 3 12 0v-8", RED, OUTLINE, 1.4), path("M6 13l3 6 3-6 3 6 3-6", stroke=CREAM, sw=1),
                ellipse(12, 11, 6, 2.2, CREAM, OUTLINE, 1.2), limb(14, 8, 19, 4, TIMBER, 1.2)]
    return out


WORKING_ITEMS = {
    "Farm": "basket", "Terrace": "basket", "Fishery": "basket",
    "Market": "crate", "CustomsHouse": "crate",
    "Tavern": "keg", "MinersMess": "keg", "SailorsInn": "keg",
    "ElixirMine": "pick",
    "Goldsmith": "anvil", "Smelter": "anvil",
    "Sawmill": "log", "StoneQuarry": "log", "Ropewalk": "log", "Shipyard": "log",
    "Herbalist": "herbs",
    "Bathhouse": "bucket", "HotSpring": "bucket",
    "Chapel": "candle", "Lighthouse": "candle",
    "Tailor": "spool",
    "Playhouse": "drum",
}


def make_working_items():
    for name, kind in WORKING_ITEMS.items():
        write("buildings/%s_working_item.svg" % name, 24, 24, prop_svg(kind), (12, 21))


def make_carts():
    for slot, load in CART_LOADS:
        write("carts/Cart%s.svg" % slot, 40, 30, cart_svg(load), (20, 27))


# ---------------------------------------------------------------- ground tiles and decorations

TILE = 8.0   # world units per tile side


class Rng:
    """A small fixed generator, so every run writes the same files."""

    def __init__(self, seed):
        self.s = seed * 2654435761 % 2 ** 32 or 1

    def next(self):
        self.s = (self.s * 1103515245 + 12345) % 2 ** 31
        return self.s / 2 ** 31


def make_tile(name, base, marks, seed):
    corners = [CAM.screen(x, 0, z) for x, z in ((0, 0), (TILE, 0), (TILE, TILE), (0, TILE))]
    xs, ys = [c[0] for c in corners], [c[1] for c in corners]
    ox, oy = -min(xs), -min(ys)
    w, h = max(xs) - min(xs), max(ys) - min(ys)
    cx, cy = w / 2, h / 2

    def at(u, v, y=0.0):
        sx, sy = CAM.screen(u * TILE, y, v * TILE)
        return sx + ox, sy + oy
    grown = [(cx + (px + ox - cx) * 1.025, cy + (py + oy - cy) * 1.025) for px, py in corners]
    out = [poly(grown, base)]
    rng = Rng(seed)
    out += marks(at, rng)
    write("ground/%s.svg" % name, w, h, out, (cx, cy))


def tufts(col, count, size=1.0):
    def marks(at, rng):
        out = []
        for _ in range(count):
            x, y = at(0.1 + 0.8 * rng.next(), 0.1 + 0.8 * rng.next())
            s = size * (0.7 + 0.6 * rng.next())
            out.append(path("M%s %sl%s %sM%s %sl0 %sM%s %sl%s %s" % (
                n(x), n(y), n(-1.6 * s), n(-3 * s), n(x), n(y), n(-3.8 * s), n(x), n(y), n(1.6 * s), n(-3 * s)),
                stroke=col, sw=1.2))
        return out
    return marks


def flowers(at, rng):
    out = tufts(MEADOW_DARK, 6)(at, rng)
    for _ in range(9):
        x, y = at(0.12 + 0.76 * rng.next(), 0.12 + 0.76 * rng.next())
        c = ("#F4ECD8", "#F2C14E", "#E87A8A", "#B9A0E8")[int(rng.next() * 4)]
        out.append(circle(x, y, 1.6, c) + circle(x, y, 0.6, "#E0A030"))
    return out


def pebbles(at, rng):
    out = []
    for _ in range(10):
        x, y = at(0.1 + 0.8 * rng.next(), 0.1 + 0.8 * rng.next())
        out.append(ellipse(x, y, 1.4 + rng.next(), 0.9, "#A8864F" if rng.next() < 0.6 else "#DCC08E"))
    return out


def waves(at, rng):
    out = []
    for _ in range(6):
        x, y = at(0.15 + 0.7 * rng.next(), 0.15 + 0.7 * rng.next())
        out.append(path("M%s %sq2.5 -2 5 0q2.5 2 5 0" % (n(x - 5), n(y)), stroke=hi(WATER, 0.45), sw=1.3))
    return out


def slabs(at, rng):
    out = []
    for k in range(1, 4):
        a, b = at(k / 4, 0.02), at(k / 4, 0.98)
        c, d = at(0.02, k / 4), at(0.98, k / 4)
        out.append(line(a[0], a[1], b[0], b[1], shade(STONE, 0.8), 1.2))
        out.append(line(c[0], c[1], d[0], d[1], shade(STONE, 0.8), 1.2))
    for _ in range(5):
        x, y = at(0.1 + 0.8 * rng.next(), 0.1 + 0.8 * rng.next())
        out.append(ellipse(x, y, 2.5, 1.2, hi(STONE, 0.3)))
    return out


def deco(name, body):
    write("ground/%s.svg" % name, 48, 48, body, (24, 40))


def make_ground():
    make_tile("grass_0", MEADOW, tufts(MEADOW_DARK, 7), 1)
    make_tile("grass_1", MEADOW, tufts(MEADOW_DARK, 4), 2)
    make_tile("grass_2", MEADOW, tufts(hi(MEADOW, 0.3), 6), 3)
    make_tile("grass_flowers", MEADOW, flowers, 4)
    make_tile("earth", EARTH, pebbles, 5)
    make_tile("water", WATER, waves, 6)
    make_tile("plot", STONE, slabs, 7)
    shadow = ellipse(24, 40, 13, 4, INK, extra=' fill-opacity="0.2"')
    deco("tree_0", [shadow, limb(24, 40, 24, 28, TIMBER, 4.4), circle(24, 19, 13, "#5E8F35", OUTLINE, 1.8),
                    circle(29, 24, 8, shade("#5E8F35", 0.9)), circle(19, 14, 6, hi("#5E8F35", 0.3))])
    deco("tree_1", [shadow, limb(24, 40, 24, 32, TIMBER, 4),
                    path("M24 3L36 22H30L38 34H10L18 22H12Z", "#4F7F3A", OUTLINE, 1.8),
                    path("M24 7L17 19M24 22L15 31", stroke=hi("#4F7F3A", 0.3), sw=2)])
    deco("bush", [shadow, path("M10 40c-4 0-4-9 2-10c0-7 9-9 12-4c4-5 12-2 12 4c6 1 6 10 1 10Z", "#6AA340", OUTLINE, 1.8),
                  circle(18, 31, 3, hi("#6AA340", 0.35)), circle(30, 33, 1.6, "#E85A6A"), circle(22, 36, 1.6, "#E85A6A")])
    deco("rock", [shadow, path("M10 40l3-11l8-6l10 2l6 9l-2 6Z", "#A39A90", OUTLINE, 1.8),
                  path("M21 23l-3 9l-8 8h26", "none", shade("#A39A90", 0.8), 1.2), path("M14 29l6-4", stroke=hi("#A39A90", 0.5),
                                                                                   sw=2)])
    deco("flowers", [path("M14 40q-1-6 1-10M24 40q0-8 1-12M33 40q1-6-1-9", stroke=MEADOW_DARK, sw=1.6)] +
         [circle(x, y, 3.2, c, OUTLINE, 1.2) + circle(x, y, 1.2, FOOD) for x, y, c in
          ((15, 29, "#E87A8A"), (25, 27, "#F4ECD8"), (32, 30, "#B9A0E8"))])
    a, b = CAM.screen(-2.5, 0, 0), CAM.screen(2.5, 0, 0)
    fx = lambda p: (24 + p[0], 36 + p[1])
    p0, p1 = fx(a), fx(b)
    fence = [shadow]
    for t in (0.0, 0.5, 1.0):
        x, y = p0[0] + (p1[0] - p0[0]) * t, p0[1] + (p1[1] - p0[1]) * t
        fence.append(limb(x, y, x, y - 14, "#A8784F", 3))
    for dy in (5, 10):
        fence.append(limb(p0[0], p0[1] - dy, p1[0], p1[1] - dy, "#C9A66B", 2.4))
    deco("fence", fence)

    # markers lying on the ground, in the projection: a fighting area (4 world units across) and the ring
    # that highlights a tapped building slot (12 units across)
    def ground_ring(name, radius, col, width, extra_body=()):
        pts_ = [CAM.screen(radius * math.cos(t * math.pi / 24), 0, radius * math.sin(t * math.pi / 24)) for t in range(48)]
        xs, ys = [p[0] for p in pts_], [p[1] for p in pts_]
        w, h = max(xs) - min(xs) + 2 * width + 4, max(ys) - min(ys) + 2 * width + 4
        ox, oy = w / 2, h / 2
        ring = [(x + ox, y + oy) for x, y in pts_]
        body = [poly(ring, col, extra=' fill-opacity="0.18"'), poly(ring, "none", col, width)] + [
            b(ox, oy) for b in extra_body]
        write("ground/%s.svg" % name, w, h, body, (ox, oy))
    ground_ring("fight_marker", 2.0, RED, 2.0,
                (lambda ox, oy: group(icon_attack(), "translate(%s %s) scale(0.6) translate(-16 -16)" % (n(ox), n(oy))),
                 lambda ox, oy: group(icon_attack(), "translate(%s %s) scale(-0.6 0.6) translate(-16 -16)" % (n(ox), n(oy)))))
    ground_ring("slot_highlight", 6.0, "#FFF3C8", 3.0)


# ---------------------------------------------------------------- ambient creatures and the flying reward

def make_ambient():
    fur = "#B08A62"
    for name, frame, legs in (("rabbit_rest_0", 0, 0), ("rabbit_run_0", 0, 1), ("rabbit_run_1", 1, 2)):
        lift = -2 if legs == 1 else 0
        body = [ellipse(16, 29, 7, 1.8, INK, extra=' fill-opacity="0.2"')]
        if legs == 0:
            body += [ellipse(15, 24, 7, 5, fur, OUTLINE, 1.5)]
        elif legs == 1:
            body += [limb(11, 25, 7, 28, shade(fur), 2.4), limb(19, 24, 24, 27, fur, 2.4), ellipse(15, 22, 8, 4, fur, OUTLINE, 1.5)]
        else:
            body += [limb(12, 25, 14, 28, shade(fur), 2.4), limb(18, 25, 17, 28, fur, 2.4), ellipse(15, 23, 6.5, 4.5, fur, OUTLINE, 1.5)]
        hy = 19 + lift
        body += [ellipse(20.5, hy - 5, 1.6, 4.5, fur, OUTLINE, 1.2), ellipse(18.5, hy - 5, 1.5, 4, shade(fur), OUTLINE, 1.1),
                 circle(21, hy, 3.6, fur, OUTLINE, 1.4), circle(22.6, hy - 0.5, 0.8, INK),
                 circle(8, 23 + (lift if legs else 0), 2, "#F4ECD8", OUTLINE, 1)]
        write("ambient/%s.svg" % name, 32, 32, body, (16, 29))
    for f in (0, 1):
        wing = "M14 14q6 -12 12 -2" if f == 0 else "M14 15q6 10 12 1"
        body = [ellipse(18, 16, 9, 4.5, "#FFFFFF", OUTLINE, 1.5), path(wing, "#E8DCC0", OUTLINE, 1.4),
                circle(27, 13, 3.2, "#FFFFFF", OUTLINE, 1.3), path("M30 13l3 1l-3 1", "#E0A030", OUTLINE, 0.8),
                circle(28, 12.4, 0.7, INK), path("M9 16l-5 -3v6Z", "#F4ECD8", OUTLINE, 1.2),
                line(18, 20, 18, 25, OUTLINE, 1.2), rect(12, 24, 12, 9, RED, 2, OUTLINE, 1.4),
                path("M18 24v9M12 28h12", stroke=GOLD, sw=1.8)]
        write("ambient/flying_reward_%d.svg" % f, 36, 36, body, (18, 18))
    write("ambient/balloon.svg", 36, 48,
          [path("M18 2c9 0 14 6 14 13c0 8-8 13-11 18h-6C12 28 4 23 4 15C4 8 9 2 18 2Z", RED, OUTLINE, 1.6),
           path("M18 2c-4 3-5 9-4 31M18 2c4 3 5 9 4 31", stroke=shade(RED, 0.75), sw=1.2),
           path("M10 8c1.5-2 3-3 5-3.5", stroke=hi(RED, 0.5), sw=2),
           line(15, 33, 15, 38, OUTLINE, 1), line(21, 33, 21, 38, OUTLINE, 1),
           rect(13, 38, 10, 7, TIMBER, 1.5, OUTLINE, 1.4)], (18, 24))




# ---------------------------------------------------------------- effects (centred; the view tweens scale and alpha)

def make_effects():
    write("effects/sparkle.svg", 32, 32,
          [poly(star_points(16, 16, 14, 3.5, 4), "#FFF3C8", GOLD, 1.2), poly(star_points(16, 16, 6, 2, 4, -45), "#FFFFFF"),
           poly(star_points(27, 6, 4, 1.2, 4), "#FFF3C8"), poly(star_points(6, 25, 3, 1, 4), "#FFF3C8")], (16, 16))
    write("effects/hit_burst.svg", 24, 24,
          [poly(star_points(12, 12, 11, 5, 7), "#FFFFFF", RED, 1.4), circle(12, 12, 3.5, "#FFE08A")], (12, 12))
    write("effects/dust_puff.svg", 32, 20,
          [circle(x, y, r, "#E8DCC0", shade("#E8DCC0", 0.8), 1.2) for x, y, r in ((9, 13, 6), (17, 10, 8), (25, 13, 6))],
          (16, 16))
    ring = [circle(24, 24, 17, "none", "#B9A0E8", 3, extra=' stroke-opacity="0.8"')]
    for k in range(6):
        a = math.radians(k * 60)
        ring.append(poly(star_points(24 + 17 * math.cos(a), 24 + 17 * math.sin(a), 5, 1.8, 4), "#FFFFFF", ELIXIR, 1))
    write("effects/merge_ring.svg", 48, 48, ring, (24, 24))
    write("effects/level_up_glow.svg", 64, 64,
          [circle(32, 32, 31, "url(#halo)")], (32, 32),
          '<radialGradient id="halo"><stop offset="0" stop-color="#FFF3C8" stop-opacity="0.9"/>'
          '<stop offset="0.6" stop-color="#FFD27A" stop-opacity="0.45"/>'
          '<stop offset="1" stop-color="#FFD27A" stop-opacity="0"/></radialGradient>')
    write("effects/loot_bag.svg", 32, 32, icon_need_wealth(), (16, 28))
    # The mood a unit's face shows for a few seconds when it changes: content, uneasy, upset.
    for level, (col, mouth) in enumerate((("#8CC04F", "M7.5 13.5q4.5 4 9 0"), ("#E0A030", "M8 15h8"),
                                          ("#D9573E", "M7.5 16.5q4.5 -4 9 0"))):
        write("effects/emotion_%d.svg" % level, 24, 24,
              [circle(12, 12, 10, col, shade(col, 0.6), 1.6), circle(8.6, 9.5, 1.4, INK), circle(15.4, 9.5, 1.4, INK),
               path(mouth, stroke=INK, sw=1.8), path("M6 7.5q2 -3 5 -3.5", stroke=hi(col, 0.6), sw=1.6)], (12, 12))


# ---------------------------------------------------------------- icons cut from the town art

def cropped_icon(body, pad=5.0):
    """Scales a building picture's content into a 32 x 32 icon around the points it used."""
    xs, ys = [p[0] for p in EXTENT], [p[1] for p in EXTENT]
    x0, x1, y0, y1 = min(xs) - pad, max(xs) + pad, min(ys) - pad * 1.6, max(ys) + pad
    side = max(x1 - x0, y1 - y0)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    k = 32.0 / side
    return [group(body, "translate(16 16) scale(%s) translate(%s %s)" % (n(k), n(-cx), n(-cy)))]


def make_cut_icons():
    for name, (base, items) in BUILDINGS.items():
        del EXTENT[:]
        sc = Scene()
        base(sc)
        write("icons/buildings/icon_building_%s.svg" % name, 32, 32, cropped_icon(sc.svg(), 2), (16, 16))
        for item, levels, fn in items:
            del EXTENT[:]
            sc = Scene()
            fn(sc, 1)
            write("icons/buildings/icon_building_item_%s.svg" % item, 32, 32, cropped_icon(sc.svg(), 8), (16, 16))
    for unit, visual in UNIT_ICONS:
        body = [circle(16, 16, 15, CREAM, "#B8996A", 1.5),
                group(figure(visual, "idle", 0), "translate(16 17) scale(1.25) translate(-16.5 -19)"),
                circle(16, 16, 15, "none", "#B8996A", 1.5)]
        write("icons/icon_unit_%s.svg" % unit, 32, 32, body, (16, 16))


# ---------------------------------------------------------------- reward popups and the world map

def ui_day_card(c):
    return [path(rounded_rect_path(1, 3, 46, 44, 10), INK, extra=SHADOW),
            path(rounded_rect_path(1, 1, 46, 44, 10), hi(c, 0.55), shade(c, 0.6), 2),
            path(rounded_rect_path(5, 5, 38, 10, 5), hi(c, 0.8), extra=' fill-opacity="0.7"')]


def ui_received_mark():
    g = GREEN_BTN
    return [circle(22, 23.5, 19, INK, extra=SHADOW), circle(22, 22, 19, g, shade(g, 0.55), 2),
            path("M12 22.5l7 7l13-14", stroke="#FFFFFF", sw=4.5)]


def ui_spin_pointer():
    return [path("M6 4H34L20 44Z", INK, extra=SHADOW), path("M6 2H34L20 42Z", RED, shade(RED, 0.55), 2),
            path("M11 5H29L20 30Z", hi(RED, 0.3)), circle(20, 10, 4, CREAM, shade(CREAM, 0.6), 1.2)]


def ui_world_map():
    w, h = 540, 960
    out = [rect(0, 0, w, h, MEADOW)]
    for i, (x, y, r) in enumerate([(70, 120, 60), (460, 300, 80), (90, 560, 70), (430, 760, 90), (250, 900, 60)]):
        out.append(ellipse(x, y, r, r * 0.6, MEADOW_DARK, extra=' fill-opacity="0.5"'))
    out.append(path("M-10 430C120 380 200 470 300 430S470 360 560 400V470C470 440 400 500 300 500S120 450 -10 500Z",
                    WATER, shade(WATER, 0.7), 2.5))
    out.append(path("M140 760C180 640 330 600 360 480S240 300 360 170S430 80 470 40", stroke=EARTH, sw=14,
                    ))
    out.append(path("M140 760C180 640 330 600 360 480S240 300 360 170S430 80 470 40", stroke=hi(EARTH, 0.3), sw=4,
                    extra=' stroke-dasharray="10 14"'))
    for x, y in [(40, 300), (500, 120), (480, 620), (60, 860), (300, 60), (200, 240), (330, 700)]:
        out += [ellipse(x, y + 14, 16, 6, INK, extra=' fill-opacity="0.2"'), rect(x - 3, y, 6, 14, TIMBER),
                circle(x, y - 6, 16, MEADOW_DARK, shade(MEADOW_DARK, 0.7), 1.6), circle(x - 5, y - 11, 6, hi(MEADOW, 0.3))]
    return out


def ui_marker(kind):
    body = [ellipse(65, 88, 52, 11, INK, extra=' fill-opacity="0.25"')]
    if kind == "pellet":
        body += [path("M20 84L40 40L65 60L90 30L112 84Z", MEADOW_DARK, OUTLINE, 1.6),
                 rect(44, 58, 26, 24, CREAM, 2, OUTLINE, 1.6), path("M40 60L57 44L74 60Z", ROOF, OUTLINE, 1.6),
                 rect(53, 68, 8, 14, TIMBER), rect(80, 66, 22, 16, FOOD, 2, OUTLINE, 1.6)]
    elif kind == "quarry":
        body += [path("M14 86L38 30L58 50L78 20L118 86Z", STONE, OUTLINE, 1.6),
                 path("M38 30L48 54L58 50M78 20L86 48L100 60", stroke=shade(STONE, 0.7), sw=2),
                 rect(30, 66, 26, 18, TIMBER, 2, OUTLINE, 1.6), path("M30 66L43 56L56 66Z", ROOF, OUTLINE, 1.6),
                 circle(92, 78, 7, GOLD, shade(GOLD, 0.55), 1.4)]
    else:
        body += [path("M8 80C30 70 50 90 70 80S110 72 124 80V90H8Z", WATER, shade(WATER, 0.65), 1.6),
                 rect(24, 50, 30, 26, CREAM, 2, OUTLINE, 1.6), path("M20 52L39 36L58 52Z", BLUE, OUTLINE, 1.6),
                 path("M74 76H114L106 86H82Z", TIMBER, OUTLINE, 1.6), path("M94 76V36", stroke=OUTLINE, sw=2),
                 path("M95 38L112 66H95Z", CREAM, OUTLINE, 1.4)]
    return body


def icon_flag():
    return [path("M9 29V4", stroke=OUTLINE, sw=2.4),
            path("M10 5H26L21 11L26 17H10Z", RED, shade(RED, 0.55), 1.6), path("M12 7H22", stroke=hi(RED, 0.4), sw=2)]


def icon_finished():
    return [circle(16, 16, 13, GREEN_BTN, shade(GREEN_BTN, 0.55), 1.8),
            poly(star_points(16, 16.5, 8.5, 3.6), CREAM, shade(CREAM, 0.6), 1)]


def icon_medal_of(emblem):
    return [path("M9 2h6l3 10h-6Z", RED, shade(RED, 0.65), 1.3), path("M23 2h-6l-3 10h6Z", BLUE, shade(BLUE, 0.65), 1.3),
            circle(16, 20, 10.5, GOLD, shade(GOLD, 0.55), 1.6),
            group(emblem, "translate(10.4 14.4) scale(0.35)")]


def make_reward_art():
    write("ui/daily_reward_bar.svg", 48, 48, ui_day_card(CREAM), (0, 0))
    write("ui/daily_reward_bar_last.svg", 48, 48, ui_day_card(GOLD), (0, 0))
    write("ui/received_mark.svg", 44, 44, ui_received_mark(), (22, 22))
    write("ui/spin_pointer.svg", 40, 48, ui_spin_pointer(), (20, 42))
    write("ui/world_map.svg", 540, 960, ui_world_map(), (0, 0))
    for kind in ("pellet", "quarry", "harbor"):
        write("ui/marker_%s.svg" % kind, 130, 100, ui_marker(kind), (65, 88))
        # The locations list shows the same little picture as the world map's marker.
        write("icons/location_%s.svg" % kind, 32, 32,
              [group(ui_marker(kind), "translate(16 16) scale(0.26) translate(-65 -60)")], (16, 16))
    write("icons/location_locked.svg", 32, 32, icon_lock(), (16, 16))
    write("icons/location_current.svg", 32, 32, icon_flag(), (16, 16))
    write("icons/location_finished.svg", 32, 32, icon_finished(), (16, 16))
    for name, emblem in (("food", icon_food()), ("gold", icon_gold()), ("elixir", icon_elixir())):
        write("icons/medal_%s.svg" % name, 32, 32, icon_medal_of(emblem), (16, 16))


# ---------------------------------------------------------------- event pictures (420 x 200, top-left)
# What the event popup shows above an issue's text: a small scene on a sky and a meadow, one subject in
# the middle. The maps' event files name them by `image`.

EVENT_W, EVENT_H = 420, 200
SKY, SKY_LOW, HILL = "#BFE0EE", "#E6F2E4", "#9CC65E"


def event_backdrop(sky=SKY, low=SKY_LOW):
    defs = ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>' % (sky, low))
    body = [rect(0, 0, EVENT_W, EVENT_H, "url(#sky)"),
            path("M0 128C70 104 140 112 210 122C290 134 350 104 420 112V200H0Z", HILL),
            path("M0 150C90 136 180 146 260 152C330 158 380 146 420 144V200H0Z", MEADOW),
            path("M0 176C120 168 260 172 420 166V200H0Z", MEADOW_DARK)]
    return body, defs


def event_cart(x, y, load):
    c = TIMBER
    return [ellipse(x + 40, y + 56, 52, 7, INK, extra=SHADOW),
            rect(x, y + 14, 84, 30, c, 4, OUTLINE, 2),
            rect(x + 4, y + 18, 76, 8, hi(c), 3),
            *load,
            circle(x + 18, y + 48, 11, shade(c, 0.7), OUTLINE, 2), circle(x + 18, y + 48, 3, CREAM),
            circle(x + 66, y + 48, 11, shade(c, 0.7), OUTLINE, 2), circle(x + 66, y + 48, 3, CREAM),
            line(x + 84, y + 30, x + 108, y + 38, OUTLINE, 3)]


def event_figure(x, y, coat, hood=None, hat=None):
    """A standing person, 64 px tall, feet at (x, y)."""
    out = [ellipse(x, y + 2, 16, 4, INK, extra=SHADOW),
           rect(x - 9, y - 18, 7, 18, shade(coat, 0.6), 2), rect(x + 2, y - 18, 7, 18, shade(coat, 0.6), 2),
           path("M%s %sQ%s %s %s %sL%s %sQ%s %s %s %sZ" % (n(x - 14), n(y - 16), n(x - 14), n(y - 46), n(x), n(y - 48),
                                                        n(x), n(y - 48), n(x + 14), n(y - 46), n(x + 14),
                                                        n(y - 16)), coat, OUTLINE, 2),
           circle(x, y - 54, 9, SKIN, OUTLINE, 2)]
    if hood:
        out.append(path("M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (n(x - 12), n(y - 46), n(x), n(y - 76), n(x + 12),
                                                        n(y - 46), n(x), n(y - 54), n(x - 12), n(y - 46)),
                        hood, OUTLINE, 2))
    if hat:
        out += [ellipse(x, y - 61, 14, 4, hat, OUTLINE, 1.6), rect(x - 7, y - 72, 14, 11, hat, 3, OUTLINE, 1.6)]
    return out


def event_merchant():
    body, defs = event_backdrop()
    crates = [rect(150, 92, 26, 22, CARGO, 3, OUTLINE, 1.6), rect(178, 88, 26, 26, FOOD, 3, OUTLINE, 1.6),
              rect(206, 94, 22, 20, GOLD, 3, OUTLINE, 1.6)]
    body += event_cart(146, 80, crates)
    body += event_figure(288, 150, BLUE, hat=TIMBER)
    return body, defs


def event_storm():
    body, defs = event_backdrop("#7F8FA3", "#C3CBD3")
    for cx, cy, r in [(150, 62, 34), (196, 48, 42), (246, 60, 36), (280, 72, 26), (118, 76, 24)]:
        body.append(circle(cx, cy, r, "#8E97A6", shade("#8E97A6", 0.7), 2))
    body.append(rect(112, 70, 180, 28, "#8E97A6"))
    body.append(poly([(206, 92), (186, 130), (204, 130), (190, 168), (232, 118), (212, 118), (226, 92)],
                     LIGHT, shade(LIGHT, 0.6), 2))
    for x in (130, 160, 250, 276, 300):
        body.append(line(x, 104, x - 8, 124, WATER, 3))
    return body, defs


def event_minstrel():
    body, defs = event_backdrop()
    body += event_figure(200, 152, RED, hat=GOLD)
    body += [ellipse(226, 112, 14, 18, TIMBER, OUTLINE, 2), circle(226, 112, 4, INK),
             line(232, 98, 252, 70, OUTLINE, 3)]
    for x, y in [(270, 70), (296, 52), (150, 64)]:
        body += [ellipse(x, y, 7, 5, INK), line(x + 6, y, x + 6, y - 24, INK, 2.5),
                 path("M%s %sq10 4 10 12" % (n(x + 6), n(y - 24)), stroke=INK, sw=2.5)]
    return body, defs


def event_vein():
    body, defs = event_backdrop()
    body.append(path("M110 160L150 78L196 58L252 70L300 112L322 160Z", STONE, OUTLINE, 2))
    body.append(path("M150 78L196 58L252 70L230 96L176 100Z", hi(STONE)))
    for pts_ in ([(190, 150), (200, 100), (214, 150)], [(214, 152), (232, 112), (244, 152)],
                 [(168, 152), (176, 124), (188, 152)], [(244, 154), (254, 132), (262, 154)]):
        body.append(poly(pts_, ELIXIR, shade(ELIXIR, 0.6), 2))
        body.append(poly([pts_[0], pts_[1], ((pts_[0][0] + pts_[2][0]) / 2, pts_[2][1])], hi(ELIXIR)))
    return body, defs


def event_raiders():
    body, defs = event_backdrop("#E8B98A", "#F3DDBF")
    body += [line(210, 52, 210, 150, TIMBER, 4), path("M212 54L262 66L212 80Z", RED, OUTLINE, 2)]
    body += event_figure(160, 156, "#6B4A3A", hood="#4A3A30")
    body += event_figure(262, 158, "#6B4A3A", hood="#4A3A30")
    body += [line(176, 100, 196, 70, "#C9C4BC", 4), line(246, 104, 226, 74, "#C9C4BC", 4)]
    return body, defs


def event_timber():
    body, defs = event_backdrop()
    body += [rect(300, 60, 14, 90, TIMBER, 3, OUTLINE, 2), circle(307, 56, 32, MEADOW_DARK, OUTLINE, 2)]
    for i, (x, y) in enumerate([(130, 134), (186, 134), (242, 134), (158, 110), (214, 110), (186, 86)]):
        body += [rect(x - 56 + 28, y - 12, 56, 24, TIMBER, 12, OUTLINE, 2),
                 circle(x + 28, y, 12, EARTH, OUTLINE, 2), circle(x + 28, y, 5, shade(EARTH, 0.8))]
    return body, defs


def event_stall():
    body, defs = event_backdrop()
    body += [rect(140, 84, 8, 70, TIMBER, 2, OUTLINE, 1.6), rect(272, 84, 8, 70, TIMBER, 2, OUTLINE, 1.6),
             rect(132, 118, 156, 36, shade(TIMBER, 0.9), 4, OUTLINE, 2)]
    for i in range(6):
        body.append(path("M%s 66h26v22q-13 10 -26 0Z" % n(132 + i * 26), RED if i % 2 == 0 else CREAM, OUTLINE, 1.6))
    for x, c in [(156, FOOD), (184, ELIXIR), (212, GOLD), (240, FOOD), (266, CARGO)]:
        body.append(circle(x, 112, 9, c, shade(c, 0.6), 1.6))
    return body, defs


def event_stranger():
    body, defs = event_backdrop("#5B5F86", "#B6A7C4")
    body.append(circle(320, 48, 18, "#F6F0DA"))
    body += event_figure(200, 156, "#3F3A52", hood="#2E2A3E")
    body += [line(226, 156, 232, 88, TIMBER, 4), circle(233, 84, 6, ELIXIR, shade(ELIXIR, 0.6), 1.6)]
    return body, defs


EVENTS = {"merchant": event_merchant, "storm": event_storm, "minstrel": event_minstrel, "vein": event_vein,
          "raiders": event_raiders, "timber": event_timber, "stall": event_stall, "stranger": event_stranger}


def make_events():
    for name, make in EVENTS.items():
        body, defs = make()
        write("icons/events/%s.svg" % name, EVENT_W, EVENT_H, body, (0, 0), defs)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--pitch", type=float, default=45.0)
    ap.add_argument("--yaw", type=float, default=45.0)
    args = ap.parse_args()
    global CAM
    CAM = Camera(args.pitch, args.yaw)
    for folder in ("icons", "icons/buildings", "icons/events", "ui", "buildings", "units", "ground", "ambient", "carts", "effects"):
        full = os.path.join(ROOT, folder)
        if os.path.isdir(full):
            for name in os.listdir(full):
                if name.endswith(".svg"):
                    os.remove(os.path.join(full, name))
    make_icons()
    make_ui()
    make_ui_extra()
    make_ui_popups()
    make_buildings()
    make_units()
    make_ground()
    make_ambient()
    make_cut_icons()
    make_crops()
    make_carts()
    make_working_items()
    make_effects()
    make_reward_art()
    make_events()
    with open(os.path.join(ROOT, "manifest.json"), "w") as f:
        json.dump({"camera": {"pitch": args.pitch, "yaw": args.yaw, "pxPerUnit": 8},
                   "files": dict(sorted(manifest.items()))}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
