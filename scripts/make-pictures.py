#!/usr/bin/env python3
"""Draws the game's small pictures: the store's face for each skin, in the skin's own colours, a
picture for each cloth, and the leaderboard's three medals. Plain Python (zlib + struct), so it runs
anywhere; the PNGs it writes under assets/Sprites/ are committed, and this script is how they are
redrawn after a colour changes.

    scripts/make-pictures.py       # writes assets/Sprites/Skins, Clothes and Medals
"""
import math
import os
import struct
import zlib

SIZE = 160
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Sprites")


def rgba(hex_colour, alpha=255):
    h = hex_colour.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), alpha)


class Canvas:
    """A square RGBA picture painted with anti-aliased filled shapes, back to front."""

    def __init__(self):
        self.px = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]

    def _blend(self, x, y, colour, cover):
        if cover <= 0:
            return
        r, g, b, a = colour
        sa = a / 255.0 * min(cover, 1.0)
        dr, dg, db, da = self.px[y][x]
        da /= 255.0
        oa = sa + da * (1 - sa)
        if oa <= 0:
            return
        mix = lambda s, d: int(round((s * sa + d * da * (1 - sa)) / oa))
        self.px[y][x] = (mix(r, dr), mix(g, dg), mix(b, db), int(round(oa * 255)))

    def shape(self, colour, distance):
        """Fills where `distance(x, y)` (signed, in pixels, negative inside) is below zero."""
        for y in range(SIZE):
            for x in range(SIZE):
                d = distance(x + 0.5, y + 0.5)
                if d < 1.0:
                    self._blend(x, y, colour, 0.5 - d if d > -0.5 else 1.0)

    def ellipse(self, colour, cx, cy, rx, ry, angle=0.0):
        c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

        def d(x, y):
            dx, dy = x - cx, y - cy
            u, v = dx * c + dy * s, -dx * s + dy * c
            k = math.hypot(u / rx, v / ry)
            return (k - 1.0) * min(rx, ry)

        self.shape(colour, d)

    def circle(self, colour, cx, cy, r):
        self.ellipse(colour, cx, cy, r, r)

    def polygon(self, colour, points):
        def d(x, y):
            inside = False
            best = 1e9
            n = len(points)
            for i in range(n):
                (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
                if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                    inside = not inside
                ex, ey = x1 - x0, y1 - y0
                t = max(0.0, min(1.0, ((x - x0) * ex + (y - y0) * ey) / (ex * ex + ey * ey)))
                best = min(best, math.hypot(x - x0 - t * ex, y - y0 - t * ey))
            return -best if inside else best

        self.shape(colour, d)

    def rect(self, colour, x0, y0, x1, y1, radius=0.0):
        cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

        def d(x, y):
            qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
            return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius

        self.shape(colour, d)

    def save(self, path):
        raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in self.px)
        chunk = lambda tag, data: struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png)


# The skins, in the colours of their body, belly, inner-ear and nose materials.
SKINS = {
    "CuddleBear": dict(body="#B07A4F", belly="#EBCB9F", inner="#E8A0A0", nose="#4A2E20", ears="round"),
    "MintBunny": dict(body="#9EE6C8", belly="#FFFFFF", inner="#FFB7D0", nose="#FF8FB0", ears="long"),
    "LemonFox": dict(body="#FFB23F", belly="#FFF4E0", inner="#FFF4E0", nose="#2A2024", ears="pointed"),
    "BerryCat": dict(body="#B57CFF", belly="#FFD6F2", inner="#FF9DD8", nose="#FF5E9E", ears="pointed"),
    "CocoaPanda": dict(body="#F7F5F2", belly="#FFFFFF", inner="#26222A", nose="#26222A", ears="round", patches="#26222A"),
    "StarlightUnicorn": dict(body="#F3E8FF", belly="#FFFFFF", inner="#FFC6E8", nose="#FFB0D0", ears="pointed", horn="#FFD23F"),
}


def face(skin):
    c = Canvas()
    body, inner = rgba(skin["body"]), rgba(skin["inner"])
    ears = skin["ears"]
    outline = (60, 40, 80, 60)
    if ears == "round":
        for x in (44, 116):
            c.circle(outline, x, 46, 25)
            c.circle(body, x, 46, 23)
            c.circle(inner if "patches" not in skin else rgba(skin["patches"]), x, 46, 12)
    elif ears == "long":
        for x, a in ((58, -12), (102, 12)):
            c.ellipse(outline, x, 36, 15, 36, a)
            c.ellipse(body, x, 36, 13, 34, a)
            c.ellipse(inner, x, 40, 6, 24, a)
    else:
        for sx in (-1, 1):
            tip, base0, base1 = (80 + sx * 50, 14), (80 + sx * 18, 58), (80 + sx * 56, 74)
            c.polygon(outline, [(tip[0], tip[1] - 2), (base0[0] - sx * 2, base0[1]), (base1[0] + sx * 2, base1[1] + 2)])
            c.polygon(body, [tip, base0, base1])
            c.polygon(inner, [(80 + sx * 46, 28), (80 + sx * 26, 58), (80 + sx * 50, 66)])
    if "horn" in skin:
        c.polygon(rgba(skin["horn"]), [(80, 6), (70, 46), (90, 46)])
    c.circle(outline, 80, 90, 58)
    c.circle(body, 80, 90, 56)
    if "patches" in skin:
        for x, a in ((60, 25), (100, -25)):
            c.ellipse(rgba(skin["patches"]), x, 84, 15, 11, a)
    c.ellipse(rgba(skin["belly"]), 80, 110, 30, 22)
    eye = rgba("#1E1A24")
    for x in (60, 100):
        c.circle(eye, x, 84, 7)
        c.circle((255, 255, 255, 230), x + 2.5, 81, 2.5)
    c.ellipse(rgba(skin["nose"]), 80, 102, 8, 6)
    for x in (44, 116):
        c.ellipse(rgba("#FF9DB5", 150), x, 104, 9, 6)
    return c


def cloth(name):
    c = Canvas()
    if name == "RedCap":
        # The dome: the upper half of an ellipse.
        c.shape(rgba("#E8384F"), lambda x, y: max((math.hypot((x - 80) / 54, (y - 86) / 44) - 1) * 44, y - 90))
        c.rect(rgba("#C22A3F"), 26, 84, 134, 100, 8)
        c.ellipse(rgba("#C22A3F"), 118, 100, 32, 10)
        c.circle(rgba("#FFFFFF"), 80, 44, 8)
    elif name == "StarScarf":
        c.rect(rgba("#36B8F5"), 20, 56, 140, 86, 15)
        c.rect(rgba("#36B8F5"), 92, 70, 120, 140, 12)
        for x, y in ((44, 71), (80, 71), (116, 71), (106, 118)):
            c.polygon(rgba("#FFE27A"), [(x + 9 * math.cos(math.radians(90 + k * 36)) * (1 if k % 2 == 0 else 0.45),
                                         y - 9 * math.sin(math.radians(90 + k * 36)) * (1 if k % 2 == 0 else 0.45))
                                        for k in range(10)])
    elif name == "RoundGlasses":
        dark = rgba("#3D2C5E")
        for x in (48, 112):
            c.circle(dark, x, 84, 30)
            c.circle(rgba("#BFE8FF", 200), x, 84, 23)
        c.rect(dark, 74, 78, 86, 86, 3)
    elif name == "BowTie":
        red = rgba("#FF5E7E")
        c.polygon(red, [(80, 80), (24, 48), (24, 112)])
        c.polygon(red, [(80, 80), (136, 48), (136, 112)])
        c.circle(rgba("#D9435F"), 80, 80, 15)
    elif name == "FlowerCrown":
        # A leafy band: a thin ring round an ellipse.
        c.shape(rgba("#2ED47A"), lambda x, y: abs((math.hypot((x - 80) / 58, (y - 96) / 14) - 1) * 14) - 4)
        for i, colour in enumerate(("#FF6FA8", "#FFD23F", "#B57CFF", "#FF9D4D", "#36B8F5")):
            x = 30 + i * 25
            y = 92 - 14 * math.sin(math.pi * i / 4)
            for k in range(5):
                a = math.radians(k * 72)
                c.circle(rgba(colour), x + 8 * math.cos(a), y + 8 * math.sin(a), 7)
            c.circle(rgba("#FFF4E0"), x, y, 5)
    elif name == "CozyHoodie":
        c.ellipse(rgba("#7B5CFF"), 80, 54, 40, 34)
        c.rect(rgba("#7B5CFF"), 30, 70, 130, 146, 24)
        c.ellipse(rgba("#5B3FE0"), 80, 58, 24, 20)
        c.rect(rgba("#5B3FE0"), 54, 110, 106, 134, 10)
        c.rect(rgba("#FFFFFF"), 66, 82, 70, 104, 2)
        c.rect(rgba("#FFFFFF"), 90, 82, 94, 104, 2)
    return c


def medal(face, rim):
    c = Canvas()
    ribbon = rgba("#7B5CFF")
    c.polygon(ribbon, [(48, 0), (76, 0), (92, 70), (64, 70)])
    c.polygon(rgba("#FF6FA8"), [(112, 0), (84, 0), (68, 70), (96, 70)])
    c.circle((60, 40, 80, 70), 80, 102, 54)
    c.circle(rgba(rim), 80, 100, 52)
    c.circle(rgba(face), 80, 100, 40)
    star = [(80 + 26 * math.cos(math.radians(90 + k * 36)) * (1 if k % 2 == 0 else 0.45),
             100 - 26 * math.sin(math.radians(90 + k * 36)) * (1 if k % 2 == 0 else 0.45)) for k in range(10)]
    c.polygon(rgba(rim), star)
    c.ellipse((255, 255, 255, 110), 64, 80, 12, 7, -35)
    return c


MEDALS = {"Gold": ("#FFD23F", "#E8A317"), "Silver": ("#E4E8F0", "#A9B1C2"), "Bronze": ("#F0A66A", "#B86B32")}

CLOTHES = ("RedCap", "StarScarf", "RoundGlasses", "BowTie", "FlowerCrown", "CozyHoodie")

if __name__ == "__main__":
    for name, skin in SKINS.items():
        face(skin).save(os.path.join(ROOT, "Skins", name + ".png"))
    for name in CLOTHES:
        cloth(name).save(os.path.join(ROOT, "Clothes", name + ".png"))
    for name, (face_colour, rim) in MEDALS.items():
        medal(face_colour, rim).save(os.path.join(ROOT, "Medals", name + ".png"))
    print("wrote", len(SKINS), "skin,", len(CLOTHES), "cloth and", len(MEDALS), "medal pictures under",
          os.path.normpath(ROOT))
