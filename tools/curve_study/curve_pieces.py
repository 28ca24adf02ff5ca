#!/usr/bin/env python3
"""Reads off the reference pictures which pieces of each one-pixel curve the
platform draws whole and which it splits.

The platform flattens a cubic segment by halving it (de Casteljau, in 1/16
pixel, midpoints rounded halves up) and draws each piece's chord with the
cosmetic line rule. For every solid one-pixel curve of the `curves` and
`curve_outlines` scenes this tool tries each dyadic piece as one line and as
two halves, and prints per piece:

  L  drawn whole: its line lights only pixels the reference has, and no way
     of splitting it does;
  S  split: its line lights a pixel the reference does not have;
  =  either: splitting it lights the same pixels;
  A  either, by the pixels here (other drawing covers the difference).

Only pieces whose ancestors are all S are listed; the leaves of the
flattening are among the L, = and A entries. With --model it also walks each
curve as stroke/bezier.cpp does and marks the pieces it gets wrong (!: a
piece the reference splits, or a part of one it draws whole), so a
new rule for the flattener can be tried here first: change `model_leaves`.

  python3 tools/curve_study/curve_pieces.py [--model] [SCENE ...]
"""
import json
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SHARED = os.environ.get("VARTELIX_SHARED_DIR") or os.path.join(os.path.dirname(ROOT), "shared")
REF = os.path.join(SHARED, "reference")
SCENES = [("curves", "curves_from_origin"), ("curves", "curves_current_pen_width1"),
          ("curve_outlines", "outline_random_width1"), ("curve_outlines", "outline_fill_then_stroke")]
MAX_DEPTH = 8


def read_bmp(path):
    d = open(path, "rb").read()
    off = struct.unpack_from("<I", d, 10)[0]
    w, h = struct.unpack_from("<ii", d, 18)
    top, h = h < 0, abs(h)
    img = [[0] * w for _ in range(h)]
    for r in range(h):
        y = r if top else h - 1 - r
        for x in range(w):
            b, g, rr = d[off + (r * w + x) * 4: off + (r * w + x) * 4 + 3]
            img[y][x] = (b << 16) | (g << 8) | rr
    return img


def line_pixels(a, b):
    """The cosmetic line rule of stroke/line_stepper.h, end point left out."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    xmaj = abs(dx) >= abs(dy)
    dmaj, dmin = (dx, dy) if xmaj else (dy, dx)
    n, ad = abs(dmaj), abs(dmin)
    ms, ns = (-1 if dmaj < 0 else 1), (-1 if dmin < 0 else 1)
    bias = n - 1 if dmin >= 0 else n
    m0, mn0 = (a[0], a[1]) if xmaj else (a[1], a[0])
    out = []
    for i in range(n):
        M, N = m0 + ms * i, mn0 + ns * ((2 * ad * i + bias) // (2 * n))
        out.append((M, N) if xmaj else (N, M))
    return out


def mid(a, b):
    return ((a[0] + b[0] + 1) >> 1, (a[1] + b[1] + 1) >> 1)


def split(q):
    a, b, c, d = q
    ab, bc, cd = mid(a, b), mid(b, c), mid(c, d)
    abc, bcd = mid(ab, bc), mid(bc, cd)
    m = mid(abc, bcd)
    return (a, ab, abc, m), (m, bcd, cd, d)


def pixel(p):
    return ((p[0] + 8) >> 4, (p[1] + 8) >> 4)


# The library's outlines (src/shapes/bezier_outlines.cpp), without the 32-bit wrap.
def half(v):
    return int(v / 2)


def offset(d):
    return (abs(d) * 56 + 50) // 100


def roundrect(L, T, R, B, W, H):
    if W == 0 or H == 0:
        return []
    dx, dy = R - L, B - T
    W, H = min(W, dx), min(H, dy)
    rx, ry = half(W), half(H)
    kx, ky = offset(rx), offset(ry)
    left, right, top, bottom = L + rx, R - rx, T + ry, B - ry
    return [((right, T), (right + kx, T), (R, top - ky), (R, top)),
            ((R, bottom), (R, bottom + ky), (right + kx, B), (right, B)),
            ((left, B), (left - kx, B), (L, bottom + ky), (L, bottom)),
            ((L, top), (L, top - ky), (left - kx, T), (left, T))]


def ellipse(L, T, R, B):
    cx, cy, R1, B1 = L + half(R - L), T + half(B - T), R + 1, B + 1
    kR, kL, kT, kB = offset(R1 - cx), offset(cx - L), offset(cy - T), offset(B1 - cy)
    return [((cx, T), (cx + kR, T), (R1, cy - kT), (R1, cy)),
            ((R1, cy), (R1, cy + kB), (cx + kR, B1), (cx, B1)),
            ((cx, B1), (cx - kL, B1), (L, cy + kB), (L, cy)),
            ((L, cy), (L, cy - kT), (cx - kL, T), (cx, T))]


def stroked_curves(scene):
    """(control points, colour, index of the call) of every curve stroked with a
    solid one-pixel pen, outside paths."""
    pos, pen, in_path, out = (0, 0), (0, 1, 0), False, []
    for i, (fn, *a) in enumerate(scene["calls"]):
        if fn == "ImageBeginPath":
            in_path = True
        elif fn in ("ImageEndPath", "ImageAbortPath"):
            in_path = False
        elif fn == "ImageOutline":
            pen = tuple(a)
        elif fn == "ImageMoveTo":
            pos = (a[0], a[1])
        elif fn == "ImageLineTo":
            pos = (a[0], a[1])
        elif fn in ("ImageBezierToEx", "ImageBezierTo"):
            c = (pos, (a[0], a[1]), (a[2], a[3]), (a[4], a[5]))
            style, width, colour = (pen if fn == "ImageBezierToEx" else (0, a[6], a[7]))
            if not in_path and style == 0 and width <= 1:
                out.append((c, colour, i))
            pos = c[3]
        elif fn in ("ImageEllipseEx", "ImageRoundRectEx") and not in_path and pen[0] == 0 and pen[1] <= 1:
            for c in (ellipse(*a) if fn == "ImageEllipseEx" else roundrect(*a)):
                out.append((c, pen[2], i))
    return out


def classify(c, allowed, w, h):
    def ok(pix):
        return all(not (0 <= x < w and 0 <= y < h) or (x, y) in allowed for x, y in pix)

    info = {}

    def rec(q, path):
        lp = frozenset(line_pixels(pixel(q[0]), pixel(q[3])))
        leaf_ok = ok(lp)
        options = {lp} if leaf_ok else set()
        if len(path) < MAX_DEPTH:
            lo, ro = rec(split(q)[0], path + "0"), rec(split(q)[1], path + "1")
            both = set()
            for l in lo:
                for r in ro:
                    both.add(l | r)
                if len(both) > 64:
                    break
            options |= both
            kind = "S" if not leaf_ok else ("L" if not both else ("=" if lp in both else "A"))
        else:
            kind = "S" if not leaf_ok else "?"
        info[path] = (kind, q)
        return options

    rec(tuple((p[0] * 16, p[1] * 16) for p in c), "")
    return info


def reference_curves(names=()):
    """Each one-pixel curve of the reference scenes, with the pixels it may
    light: those of its colour or of anything drawn after it."""
    for family, name in SCENES:
        if names and name not in names:
            continue
        scene = json.load(open(os.path.join(REF, family, name + ".json")))
        img = read_bmp(os.path.join(REF, family, name + ".bmp"))
        h, w = len(img), len(img[0])
        curves = stroked_curves(scene)
        for k, (c, colour, call) in enumerate(curves):
            later = {colour} | {cc[1] for cc in curves[k + 1:]}
            for j, (fn, *a) in enumerate(scene["calls"]):
                if j > call and fn == "ImageOutline":
                    later.add(a[2])
                if j > call and fn == "ImageLineTo":
                    later.add(a[3])
            allowed = {(x, y) for y in range(h) for x in range(w) if img[y][x] in later}
            yield name, k, c, allowed, w, h


def within(q, limit):
    """Both control points of the piece q (in sixteenths) lie within `limit`
    of its chord, measured along the chord's minor axis."""
    a, d = q[0], q[3]
    dx, dy = d[0] - a[0], d[1] - a[1]
    major = max(abs(dx), abs(dy))
    for p in q[1:3]:
        px, py = p[0] - a[0], p[1] - a[1]
        if major == 0:
            if max(abs(px), abs(py)) > limit:
                return False
        elif abs(px * dy - py * dx) > limit * major:
            return False
    return True


def model_leaves(c):
    """The walk of stroke/bezier.cpp: halve while a piece is more than a pixel
    from its chord, double while the doubled piece is within 7/8 of a pixel,
    the distance taken along the chord's minor axis."""
    pending = [(tuple((p[0] * 16, p[1] * 16) for p in c), "")]
    step, leaves = 0, []
    while pending:
        q, path = pending.pop()
        chain, rest = [(q, path)], [None]
        while len(chain[-1][1]) < step:
            l, r = split(chain[-1][0])
            rest.append((r, chain[-1][1] + "1"))
            chain.append((l, chain[-1][1] + "0"))
        k = len(chain) - 1
        while k > 0 and within(chain[k - 1][0], 14):
            k -= 1
        pending.extend(rest[1:k + 1])
        q, path = chain[k]
        while len(path) < 12 and not within(q, 16):
            l, r = split(q)
            pending.append((r, path + "1"))
            q, path = l, path + "0"
        step = len(path)
        leaves.append(path)
    return leaves


def main():
    args = sys.argv[1:]
    model = "--model" in args
    names = [a for a in args if not a.startswith("--")]
    wrong_total = 0
    for name, k, c, allowed, w, h in reference_curves(names):
        info = classify(c, allowed, w, h)
        shown = []

        def walk(p):
            kind = info[p][0]
            if kind == "S" and p + "0" in info:
                walk(p + "0")
                walk(p + "1")
            else:
                shown.append(f"{p or 'whole'}:{kind}")
        walk("")
        line = f"{name} #{k} {c}: " + " ".join(shown)
        if model:
            leaves = model_leaves(c)
            # A leaf the reference splits, or one inside a piece it draws whole.
            bad = [p for p in leaves if (p in info and info[p][0] == "S")
                   or any(info.get(p[:j], ("S",))[0] == "L" for j in range(len(p)))]
            wrong_total += bool(bad)
            line += "\n    model: " + " ".join(p + ("!" if p in bad else "") for p in leaves)
        print(line)
    if model:
        print(f"curves the model draws wrong: {wrong_total}")


if __name__ == "__main__":
    main()
