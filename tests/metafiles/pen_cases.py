#!/usr/bin/env python3
"""Writes the extended-pen metafiles and their scenes into a scene folder.

    pen_cases.py OUTDIR

Each metafile is a table of cases: one row per pen, each row a zigzag
polyline, an open corner and a rectangle drawn with that pen over a grey
band (so the background mode shows). The scenes play each metafile one to
one on a white canvas.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from emf_writer import *  # noqa: E402,F401,F403

W, H = 240, 200
G = PS_GEOMETRIC
HATCH_CROSS, HATCH_DIAG = 4, 3

CHECKER = dib32(4, 4, [0x0000FF if (x // 2 + y // 2) % 2 else 0x00C000 for y in range(4) for x in range(4)])

# name: rows of (style, width, brush style, colour, hatch, user entries, dib)
TABLES = {
    "caps_joins": [
        (G | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 9, BS_SOLID, 0x202020, 0, (), None),
        (G | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_BEVEL, 9, BS_SOLID, 0x0000C0, 0, (), None),
        (G | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND, 9, BS_SOLID, 0xC00000, 0, (), None),
        (G | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_BEVEL, 4, BS_SOLID, 0x008000, 0, (), None),
        (G | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 3, BS_SOLID, 0x808000, 0, (), None),
        (G | PS_INSIDEFRAME | PS_ENDCAP_FLAT | PS_JOIN_MITER, 6, BS_SOLID, 0x800080, 0, (), None),
        (G | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 2, BS_SOLID, 0x000000, 0, (), None),
        (G | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 1, BS_SOLID, 0x0080FF, 0, (), None),
    ],
    "styles": [
        (G | PS_DASH | PS_ENDCAP_FLAT, 3, BS_SOLID, 0x0000C0, 0, (), None),
        (G | PS_DOT | PS_ENDCAP_FLAT, 3, BS_SOLID, 0x00A000, 0, (), None),
        (G | PS_DASHDOT | PS_ENDCAP_FLAT, 2, BS_SOLID, 0xC00000, 0, (), None),
        (G | PS_DASHDOTDOT | PS_ENDCAP_SQUARE, 2, BS_SOLID, 0x000000, 0, (), None),
        (G | PS_USERSTYLE | PS_ENDCAP_FLAT, 4, BS_SOLID, 0x800080, 0, (3, 1, 1, 2), None),
        (G | PS_DASH | PS_ENDCAP_ROUND, 5, BS_SOLID, 0x008080, 0, (), None),
        (G | PS_DASH | PS_ENDCAP_FLAT, 1, BS_SOLID, 0x404040, 0, (), None),
        (G | PS_NULL, 5, BS_SOLID, 0x0000FF, 0, (), None),
    ],
    "cosmetic": [
        (PS_COSMETIC | PS_SOLID, 1, BS_SOLID, 0x0000C0, 0, (), None),
        (PS_COSMETIC | PS_DASH, 1, BS_SOLID, 0x00A000, 0, (), None),
        (PS_COSMETIC | PS_DOT, 1, BS_SOLID, 0xC00000, 0, (), None),
        (PS_COSMETIC | PS_DASHDOT, 1, BS_SOLID, 0x000000, 0, (), None),
        (PS_COSMETIC | PS_DASHDOTDOT, 1, BS_SOLID, 0x800080, 0, (), None),
        (PS_COSMETIC | PS_ALTERNATE, 1, BS_SOLID, 0x008080, 0, (), None),
        (PS_COSMETIC | PS_USERSTYLE, 1, BS_SOLID, 0x404040, 0, (5, 2, 1, 2), None),
        (PS_COSMETIC | PS_SOLID, 7, BS_SOLID, 0x0080FF, 0, (), None),
    ],
    "brushes": [
        (G | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 8, BS_HATCHED, 0x0000C0, HATCH_CROSS, (), None),
        (G | PS_SOLID | PS_ENDCAP_ROUND, 8, BS_HATCHED, 0x000000, HATCH_DIAG, (), None),
        (G | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 8, BS_DIBPATTERN, 0, 0, (), CHECKER),
        (G | PS_DASH | PS_ENDCAP_FLAT, 6, BS_HATCHED, 0x008000, HATCH_CROSS, (), None),
        (G | PS_SOLID | PS_ENDCAP_FLAT, 6, BS_NULL, 0x0000FF, 0, (), None),
        (G | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_BEVEL, 5, BS_DIBPATTERNPT, 0, 0, (), CHECKER),
    ],
}

ROW_H = 24


def draw_table(emf, rows, opaque_rows=True):
    emf.brush(1, BS_SOLID, 0xC0C0C0)
    emf.select(1)
    emf.select(STOCK | 8)  # NULL_PEN
    emf.rec("RECTANGLE", 0, 0, W, 14)
    emf.select(STOCK | 5)  # NULL_BRUSH
    emf.rec("SETBKCOLOR", 0x80FFFF)
    for i, (style, width, bstyle, color, hatch, entries, dib) in enumerate(rows):
        y = 10 + i * ROW_H
        emf.rec("SETBKMODE", 2 if opaque_rows and i % 2 else 1)
        emf.ext_create_pen(2, style, width, bstyle, color, hatch, entries, dib)
        emf.select(2)
        emf.polyline([(8, y), (20, y + 14), (32, y), (44, y + 14), (60, y + 2)])
        emf.polyline([(70, y + 14), (84, y), (98, y + 14)])
        emf.polyline([(108, y + 7), (170, y + 7)])
        emf.rec("RECTANGLE", 180, y, 230, y + 15)
        emf.select(STOCK | 7)  # BLACK_PEN
        emf.rec("DELETEOBJECT", 2)


def world_table():
    import struct as st
    emf = Emf(W, H)
    # Advanced graphics mode is the player's own: the world transform applies.
    xf = st.pack("<6f", 0.9, 0.25, -0.15, 0.8, 12.0, 4.0)
    emf.rec("SETWORLDTRANSFORM", xf)
    draw_table(emf, TABLES["caps_joins"][:4] + TABLES["styles"][:2] + TABLES["cosmetic"][1:3])
    return emf


def mapped_table():
    emf = Emf(W, H)
    emf.rec("SETMAPMODE", 8)  # MM_ANISOTROPIC
    emf.rec("SETWINDOWEXTEX", 200, 100)
    emf.rec("SETVIEWPORTEXTEX", 160, 140)
    draw_table(emf, TABLES["caps_joins"][:3] + TABLES["styles"][:3] + TABLES["cosmetic"][1:2])
    return emf


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    rel = os.path.relpath(out, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))
    files = {}
    for name, rows in TABLES.items():
        emf = Emf(W, H)
        emf.rec("SETMITERLIMIT", 10)
        draw_table(emf, rows)
        files["pen_" + name] = emf
    files["pen_world"] = world_table()
    files["pen_mapped"] = mapped_table()
    for name, emf in files.items():
        with open(os.path.join(out, name + ".emf"), "wb") as f:
            f.write(emf.finish())
        scene = {"name": "emf_" + name,
                 "what": f"Extended pens, table {name}, played one to one on a white canvas.",
                 "calls": [["BeginImage", W, H, 0xFFFFFF],
                           ["ImageDrawEMF", f"{rel}/{name}.emf", 0, 0, W - 1, H - 1, 0],
                           ["EndImage"]]}
        with open(os.path.join(out, "emf_" + name + ".json"), "w") as f:
            json.dump(scene, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
