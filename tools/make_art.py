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


def make_icons():
    icons = {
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


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--pitch", type=float, default=45.0)
    ap.add_argument("--yaw", type=float, default=45.0)
    args = ap.parse_args()
    make_icons()
    make_ui()
    with open(os.path.join(ROOT, "manifest.json"), "w") as f:
        json.dump({"camera": {"pitch": args.pitch, "yaw": args.yaw, "pxPerUnit": 8},
                   "files": dict(sorted(manifest.items()))}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
