#!/usr/bin/env python3
"""Seeded random metafiles, enhanced and Windows, and the scenes that play them.

    random_metafiles.py OUTDIR --seed S --count N [--per-scene K] [--format emf|wmf]

Each metafile is a short run of random records of the kinds the player
handles: objects (pens, extended pens, brushes, hatched brushes), state
(mapping modes, window and viewport, world transforms, mix modes,
background mode and colour, fill mode, arc direction), drawing (lines,
polylines, polygons, beziers, rectangles, rounded rectangles, ellipses,
arcs, chords, pies), bitmaps (STRETCHDIBITS of a small DIB), clipping and
save/restore; Windows metafiles take the records of those kinds the format
has, inside a frame that fixes their bounds. A scene plays K of them side by side, one to one, on a white
canvas. The same seed writes the same files.
"""
import argparse
import json
import os
import random
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wmf_writer import Wmf, colour_words  # noqa: E402
from emf_writer import (Emf, words, dib32, STOCK, BS_SOLID, BS_HATCHED, BS_NULL, PS_GEOMETRIC,  # noqa: E402
                        PS_ENDCAP_FLAT, PS_ENDCAP_SQUARE, PS_JOIN_BEVEL, PS_JOIN_MITER, PS_USERSTYLE)

SIZE = 80


def colour(rng):
    return rng.choice([0x000000, 0xFFFFFF, 0x0000FF, 0x00C000, 0xC00000, 0x808080, 0x00FFFF, 0xFF00FF]) \
        if rng.random() < 0.6 else rng.randrange(0x1000000)


def point(rng):
    return rng.randrange(-10, SIZE + 10), rng.randrange(-10, SIZE + 10)


def box(rng):
    (a, b), (c, d) = point(rng), point(rng)
    return a, b, c, d


def record(rng, emf):
    kind = rng.choice(["pen", "extpen", "brush", "select_stock", "map", "world", "rop2", "bk", "fill",
                       "arcdir", "shape", "shape", "shape", "poly", "poly", "line", "arc", "clip", "save",
                       "dib"])
    if kind == "pen":
        emf.create_pen(rng.randrange(1, 4), rng.choice([0, 1, 2, 3, 4, 5, 6]), rng.choice([0, 1, 2, 3, 6]), colour(rng))
        emf.select(rng.randrange(1, 4))
    elif kind == "extpen":
        style = rng.choice([0, 1, 2, 3, 4, PS_USERSTYLE]) | rng.choice([0, PS_ENDCAP_FLAT, PS_ENDCAP_SQUARE]) \
            | rng.choice([0, PS_JOIN_BEVEL, PS_JOIN_MITER])
        geometric = rng.random() < 0.7
        entries = [rng.randrange(1, 6) for _ in range(rng.choice([2, 4]))] if style & 0xF == PS_USERSTYLE else []
        bstyle = rng.choice([BS_SOLID, BS_SOLID, BS_HATCHED]) if geometric else BS_SOLID
        emf.ext_create_pen(4, style | (PS_GEOMETRIC if geometric else 0), rng.choice([1, 2, 3, 5, 8]) if geometric else 1,
                           bstyle, colour(rng), rng.randrange(6), entries)
        emf.select(4)
    elif kind == "brush":
        emf.brush(5, rng.choice([BS_SOLID, BS_SOLID, BS_HATCHED, BS_NULL]), colour(rng), rng.randrange(6))
        emf.select(5)
    elif kind == "select_stock":
        emf.select(STOCK | rng.choice([0, 1, 2, 3, 4, 5, 6, 7, 8]))
    elif kind == "map":
        mode = rng.choice([1, 7, 8])
        emf.rec("SETMAPMODE", mode)
        if mode != 1:
            emf.rec("SETWINDOWEXTEX", rng.randrange(20, 200), rng.randrange(20, 200))
            emf.rec("SETVIEWPORTEXTEX", rng.randrange(20, 120) * rng.choice([1, 1, -1]), rng.randrange(20, 120))
        emf.rec("SETWINDOWORGEX", rng.randrange(-20, 20), rng.randrange(-20, 20))
    elif kind == "world":
        m = [rng.uniform(0.5, 1.5), rng.uniform(-0.3, 0.3), rng.uniform(-0.3, 0.3), rng.uniform(0.5, 1.5),
             rng.uniform(-10, 10), rng.uniform(-10, 10)]
        if rng.random() < 0.5:
            m[1] = m[2] = 0
        emf.rec("SETWORLDTRANSFORM", struct.pack("<6f", *m))
    elif kind == "rop2":
        emf.rec("SETROP2", rng.randrange(1, 17))
    elif kind == "bk":
        emf.rec("SETBKMODE", rng.choice([1, 2]))
        emf.rec("SETBKCOLOR", colour(rng))
    elif kind == "fill":
        emf.rec("SETPOLYFILLMODE", rng.choice([1, 2]))
    elif kind == "arcdir":
        emf.rec("SETARCDIRECTION", rng.choice([1, 2]))
    elif kind == "shape":
        name = rng.choice(["RECTANGLE", "ELLIPSE", "ROUNDRECT"])
        b = box(rng)
        if name == "ROUNDRECT":
            emf.rec(name, *b, rng.randrange(0, 30), rng.randrange(0, 30))
        else:
            emf.rec(name, *b)
    elif kind == "poly":
        name = rng.choice(["POLYGON16", "POLYLINE16", "POLYBEZIER16"])
        n = 4 if name == "POLYBEZIER16" else rng.randrange(2, 7)
        emf.polyline([point(rng) for _ in range(n)], name)
    elif kind == "line":
        emf.rec("MOVETOEX", *point(rng))
        emf.rec("LINETO", *point(rng))
    elif kind == "arc":
        emf.rec(rng.choice(["ARC", "CHORD", "PIE"]), *box(rng), *point(rng), *point(rng))
    elif kind == "clip":
        emf.rec(rng.choice(["INTERSECTCLIPRECT", "EXCLUDECLIPRECT"]), *box(rng))
    elif kind == "save":
        emf.rec(rng.choice(["SAVEDC", "RESTOREDC"]), *([] if rng.random() < 0.5 else [-1]))
    elif kind == "dib":
        w, h = rng.randrange(1, 5), rng.randrange(1, 5)
        head, bits = dib32(w, h, [colour(rng) for _ in range(w * h)])
        x, y = point(rng)
        cx, cy = rng.randrange(-30, 40), rng.randrange(-30, 40)
        rop = rng.choice([0x00CC0020, 0x00CC0020, 0x00660046, 0x008800C6])
        emf.rec("STRETCHDIBITS", words(0, 0, -1, -1), x, y, 0, 0, w, h, 80, len(head), 80 + len(head), len(bits),
                0, rop, cx, cy, head, bits)


def metafile(rng):
    emf = Emf(SIZE, SIZE)
    for _ in range(rng.randrange(3, 14)):
        record(rng, emf)
    return emf


def wmf_record(rng, wmf, held):
    """One random record of a Windows metafile; `held` maps "pen" and
    "brush" to the slot of the object of that kind selected now."""
    kind = rng.choice(["pen", "brush", "bk", "rop2", "fill", "shape", "shape", "poly", "line", "arc", "clip",
                       "save"])
    if kind in ("pen", "brush"):
        if kind == "pen":
            slot = wmf.create("CREATEPENINDIRECT", rng.choice([0, 1, 2, 3, 4, 5, 6]), rng.choice([0, 1, 2, 4]), 0,
                              *colour_words(colour(rng)))
        else:
            slot = wmf.create("CREATEBRUSHINDIRECT", rng.choice([BS_SOLID, BS_SOLID, BS_HATCHED, BS_NULL]),
                              *colour_words(colour(rng)), rng.randrange(6))
        wmf.rec("SELECTOBJECT", slot)
        if kind in held:
            wmf.delete(held[kind])
        held[kind] = slot
    elif kind == "bk":
        wmf.rec("SETBKMODE", rng.choice([1, 2]))
        wmf.rec("SETBKCOLOR", *colour_words(colour(rng)))
    elif kind == "rop2":
        wmf.rec("SETROP2", rng.randrange(1, 17))
    elif kind == "fill":
        wmf.rec("SETPOLYFILLMODE", rng.choice([1, 2]))
    elif kind == "shape":
        l, t, r, b = box(rng)
        name = rng.choice(["RECTANGLE", "ELLIPSE", "ROUNDRECT"])
        if name == "ROUNDRECT":
            wmf.rec(name, rng.randrange(0, 30), rng.randrange(0, 30), b, r, t, l)
        else:
            wmf.rec(name, b, r, t, l)
    elif kind == "poly":
        pts = [point(rng) for _ in range(rng.randrange(2, 7))]
        wmf.rec(rng.choice(["POLYGON", "POLYLINE"]), len(pts), *[c for p in pts for c in p])
    elif kind == "line":
        x, y = point(rng)
        wmf.rec("MOVETO", y, x)
        x, y = point(rng)
        wmf.rec("LINETO", y, x)
    elif kind == "arc":
        l, t, r, b = box(rng)
        (xs, ys), (xe, ye) = point(rng), point(rng)
        wmf.rec(rng.choice(["ARC", "CHORD", "PIE"]), ye, xe, ys, xs, b, r, t, l)
    elif kind == "clip":
        l, t, r, b = box(rng)
        wmf.rec(rng.choice(["INTERSECTCLIPRECT", "EXCLUDECLIPRECT"]), b, r, t, l)
    elif kind == "save":
        if rng.random() < 0.5:
            wmf.rec("SAVEDC")
        else:
            wmf.rec("RESTOREDC", -1)


def windows_metafile(rng):
    wmf = Wmf()
    # A frame over the whole picture fixes its bounds: the box plays it one to one.
    wmf.rec("SETWINDOWORG", 0, 0)
    wmf.rec("SETWINDOWEXT", SIZE, SIZE)
    wmf.rec("RECTANGLE", SIZE, SIZE, 0, 0)
    held = {}
    for _ in range(rng.randrange(3, 14)):
        wmf_record(rng, wmf, held)
    return wmf


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--count", type=int, default=20)
    ap.add_argument("--per-scene", type=int, default=4)
    ap.add_argument("--format", choices=["emf", "wmf"], default="emf")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    rel = os.path.relpath(os.path.abspath(args.out),
                          os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))
    k = args.per_scene
    for n in range(args.count):
        seed = args.seed * 100000 + n
        rng = random.Random(seed)
        calls = [["BeginImage", k * (SIZE + 4), SIZE, 0xFFFFFF]]
        for i in range(k):
            name = f"r{seed}_{i}.{args.format}"
            made = metafile(rng) if args.format == "emf" else windows_metafile(rng)
            with open(os.path.join(args.out, name), "wb") as f:
                f.write(made.finish())
            x = i * (SIZE + 4)
            call = "ImageDrawEMF" if args.format == "emf" else "ImageDrawWMF"
            calls.append([call, f"{rel}/{name}", x, 0, x + SIZE - 1, SIZE - 1, 0])
        calls.append(["EndImage"])
        scene_name = f"{args.format}_random_{seed}"
        scene = {"name": scene_name, "what": f"Seeded random metafiles (seed {seed}), {k} side by side.",
                 "calls": calls}
        with open(os.path.join(args.out, f"{scene_name}.json"), "w") as f:
            json.dump(scene, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
