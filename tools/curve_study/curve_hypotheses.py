#!/usr/bin/env python3
"""Scores rules for flattening cubic segments against the reference pictures.

Each rule turns a one-pixel reference curve (the same 78 curves that
curve_pieces.py reads) into points, the points are joined with the cosmetic
line rule, and the tool counts the pixels lit that the reference does not
have (pixels of the curve's colour or of anything drawn later are allowed).
It prints, per rule, the total of such pixels and how many curves have none.
Missing pixels are not counted: other drawing in the scenes shares the
colours, so only the excess is a clean signal.

Rules scored (the tallies at the time of writing, excess pixels / clean curves):

  walk          stroke/bezier.cpp's walk, halving above 1 px and doubling
                within 14/16 px on the chord's minor axis   163 / 57
  walk-reverse  the same walk from the segment's end         166 / 56
  uniform N     every piece at depth N (one step count per segment);
                best N=3                                     467 / 12
  fractional    the walk's points kept in 1/16 px and lines drawn between
                the fractional points by the exact diamond rule; finer
                uniform flattening gets no better (depth 6: 797 / 10)
                                                             552 / 13
                and only 22 of the 78 curves have any choice of dyadic
                pieces that draws them with fractional ends (all 78 do
                with ends rounded to whole pixels)
  hfd           adaptive forward differencing in integers: the state is
                the point, the chord and the second derivatives at both
                ends, halved and doubled by shifts; best found: 1/16 px
                scaled by 2^8 more, halve while max |e2|,|e3| (max norm)
                exceeds 8*14 sixteenths, double back at the same bound,
                points rounded halves up                     319 / 38
  afd           the same walk on plain forward differences (point, first,
                second and third difference of the current step; halving
                d3/8, d2/4 - d3', (d1 - d2')/2), halving while the largest
                second (and third) difference exceeds 160/16 px
                                                             341 / 32
                in coarser state it gets worse: 2^2 extra 377 / 30, none
                (28.4 state, floor or half-up shifts) 515 / 27 at best

The hfd sweep (--sweep) covered extra scale bits 0, 1, 2, 4, 8,
thresholds 8 to 32 sixteenths (64 by hand), doubling bounds 1/4 to 1 of the halving one,
floor or half-up shifts, max or sum norms, and testing e2 alone or e2 and e3:
coarse state (fewer extra bits) only gets worse, so carried rounding does not
explain the platform's asymmetric choices.

Tried by hand and not kept here, plain halving (no doubling) by one measure
and threshold, best tally each:
  the piece's own midpoint (28.4, rounded) from its chord or from the
  chord's midpoint, any norm                                 280 / 40
  the measure taken on a half instead of the piece: the larger
  half 174 / 51, the first half 219 / 44, the second 221 / 40
  second differences shifted down (floor) before or after abs, signed or
  one-sided, max or sum                                      268 / 34
  the control points' distance on the minor axis, threshold 19/16
  instead of 16/16                                           159 / 54
The filled paths show the same: in `path_shapes_in_path` the ellipse
(56,6,100,46) has two quarters that are exact half turns of each other, and
the platform splits the third quarter of one of them ((56,26) (56,37)
(66,46) (78,46), 0.5 px from its chord) but not the same quarter of the
other; in `path_fill_modes` the quarter (15,55) (15,38) (22,25) (32,25)
splits both quarters of its second half (0.8 px from their chords) while
`outline_random_width1` keeps whole pieces 1.1 px off. Each of these fill
decisions is the only one that reproduces the reference's pixels.

Letting the walk double more readily than it halves (one large curve,
(26,99) (3,17) (64,10) (109,115), halves a piece 1.02 px from its chord yet
doubles into one 1.15 px off) does not help either: halving above 10 to 21
and doubling within 10 to 25 sixteenths, on the minor axis or perpendicular
to the chord, scores 147 / 57 at best (19 and 17 on the minor axis), and
draws the scenes no better than the walk kept here.

By depth the picture is clearer near the top. Whole segments are decided
by the sum of both control points' minor-axis distances, below 3.66 px
whole and above it split, with no exception (the 29 by 3 quarter at 3.655
whole, its mirror at 3.667 split, both with one control point exactly 2 px
off); halves follow the same sum at about 1.93 px, with one exception: the
four quarters of (130,63,192,101) whose halves are alike up to a turn or a
mirror (sum 2.18 each, even the signs of their cross products equal), one
kept whole and three split. Deeper pieces mix as described above. A walk
on that sum, with thresholds by depth (3.66, 1.94, 2.0, then 1.81 px),
scores 118 / 58, and draws the scenes with curves with 560 pixels wrong
against the kept walk's 650, but it breaks `outline_dashed`, which the kept
walk draws exactly; the four quarters of the ellipse in
`outline_fill_then_stroke` each split one piece, and the sums of the pieces
split (1.80 to 1.99) and kept (1.74 to 1.91) overlap there too.

Nor does one threshold separate the 177 pieces that curve_pieces.py finds
drawn whole from the 279 it finds split (pieces wrongly placed at the best
threshold): either control point alone 27-29, both 29, second differences at
one end 57-69, the drawn chord's largest pixel distance from the true
curve 66.

  python3 tools/curve_study/curve_hypotheses.py [--sweep]
"""
import json
import math
import os
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import curve_pieces as cp  # noqa: E402


def reference_curves():
    for _, _, c, allowed, w, h in cp.reference_curves():
        yield c, allowed, w, h


def score(curves, points, line):
    """points(c) gives 28.4 points from start to end; line(a, b) the pixels."""
    excess = clean = 0
    for c, allowed, w, h in curves:
        pts, lit = points(c), set()
        for a, b in zip(pts, pts[1:]):
            lit |= set(line(a, b))
        bad = sum(1 for x, y in lit if 0 <= x < w and 0 <= y < h and (x, y) not in allowed)
        excess += bad
        clean += bad == 0
    return excess, clean


def int_line(a, b):
    return cp.line_pixels(cp.pixel(a), cp.pixel(b))


def diamond_line(a, b):
    """The diamond rule for a line between 28.4 points: in each pixel column
    (row, for a line steeper than 45 degrees) that the line spans, the pixel
    whose diamond it crosses there, ties to the top (left); the pixel whose
    diamond holds the start is lit, the one whose diamond holds the end is
    not. For whole-pixel ends this is exactly the cosmetic line rule."""
    ax, ay, bx, by = a[0], a[1], b[0], b[1]
    dx, dy = bx - ax, by - ay
    if dx == 0 and dy == 0:
        return []
    lit = set()
    if abs(dx) >= abs(dy):
        lo, hi = min(ax, bx), max(ax, bx)
        for px in range(-(-lo // 16), hi // 16 + 1):
            y = Fraction(ay) + Fraction(16 * px - ax) * dy / dx
            lit.add((px, math.ceil((y - 8) / 16)))
    else:
        lo, hi = min(ay, by), max(ay, by)
        for py in range(-(-lo // 16), hi // 16 + 1):
            x = Fraction(ax) + Fraction(16 * py - ay) * dx / dy
            lit.add((math.ceil((x - 8) / 16), py))

    def holding(p):
        return [(p[0] // 16 + i, p[1] // 16 + j) for i in (0, 1) for j in (0, 1)
                if abs(p[0] - 16 * (p[0] // 16 + i)) + abs(p[1] - 16 * (p[1] // 16 + j)) < 8]
    lit.update(holding(a))
    lit.difference_update(holding(b))
    return sorted(lit)


def fixed(c):
    return tuple((p[0] * 16, p[1] * 16) for p in c)


within = cp.within


def walk(c, halve=16, double=14, reverse=False):
    if reverse:
        c = c[::-1]
    pending, step = [(fixed(c), 0)], 0
    pts = [pending[0][0][0]]
    while pending:
        q, d = pending.pop()
        chain, rest = [(q, d)], [None]
        while chain[-1][1] < step:
            left, right = cp.split(chain[-1][0])
            rest.append((right, chain[-1][1] + 1))
            chain.append((left, chain[-1][1] + 1))
        k = len(chain) - 1
        while k > 0 and within(chain[k - 1][0], double):
            k -= 1
        pending.extend(rest[1:k + 1])
        q, d = chain[k]
        while d < 12 and not within(q, halve):
            left, right = cp.split(q)
            pending.append((right, d + 1))
            q, d = left, d + 1
        step = d
        pts.append(q[3])
    return pts[::-1] if reverse else pts


def uniform(c, depth):
    pieces = [fixed(c)]
    for _ in range(depth):
        pieces = [h for p in pieces for h in cp.split(p)]
    return [pieces[0][0]] + [p[3] for p in pieces]


def shift(v, k, half):
    return (v + (1 << (k - 1))) >> k if half and k else v >> k


def hfd(c, extra=8, limit=14, double=16, half=False, sum_norm=False, both=True, max_depth=10):
    """Adaptive forward differencing; limit in 1/16 px of deviation, double in
    sixteenths of the limit."""
    e0, e1, e2, e3 = [], [], [], []
    for a in (0, 1):
        v = [p[a] * 16 << extra for p in c]
        e0.append(v[0])
        e1.append(v[3] - v[0])
        e2.append(6 * (v[0] - 2 * v[1] + v[2]))
        e3.append(6 * (v[1] - 2 * v[2] + v[3]))
    # A cubic stays within max |P''| / 8 of its chord.
    bound = (8 * limit) << extra

    def mag(v):
        return abs(v[0]) + abs(v[1]) if sum_norm else max(abs(v[0]), abs(v[1]))

    def err():
        return max(mag(e2), mag(e3)) if both else mag(e2)

    left, depth, pts = 1, 0, [fixed(c)[0]]
    while left > 0:
        while depth < max_depth and err() > bound:
            for a in (0, 1):
                n3 = shift(e2[a] + e3[a], 3, half)
                e2[a] = shift(e2[a], 2, half)
                e3[a] = n3
                e1[a] = shift(e1[a] - e3[a], 1, half)
            left, depth = left * 2, depth + 1
        for a in (0, 1):
            e0[a] += e1[a]
            e1[a] += e3[a]
            e2[a], e3[a] = e3[a], 2 * e3[a] - e2[a]
        left -= 1
        if left > 0:
            pts.append((shift(e0[0], extra, True), shift(e0[1], extra, True)))
        while depth > 0 and left > 0 and left % 2 == 0:
            n2 = [4 * e2[0], 4 * e2[1]]
            n3 = [8 * e3[a] - 4 * e2[a] for a in (0, 1)]
            if max(mag(n2), mag(n3)) > bound * double // 16:
                break
            for a in (0, 1):
                e1[a] = 2 * e1[a] + e3[a]
                e2[a], e3[a] = n2[a], n3[a]
            left, depth = left // 2, depth - 1
    pts.append(fixed(c)[3])
    return pts


def afd(c, extra=8, limit=160, double=16, max_depth=10):
    """Adaptive forward differencing on forward differences; limit in
    sixteenths of a pixel of second or third difference, double in
    sixteenths of the limit. Doubling only where the step is aligned."""
    state = []
    for a in (0, 1):
        p0, p1, p2, p3 = (p[a] * 16 << extra for p in c)
        ca, cb, cc = -p0 + 3 * p1 - 3 * p2 + p3, 3 * p0 - 6 * p1 + 3 * p2, -3 * p0 + 3 * p1
        state.append([p0, ca + cb + cc, 6 * ca + 2 * cb, 6 * ca])
    bound = limit << extra

    def err(k2, k3):
        return max(max(abs(s[k2]) for s in state), max(abs(s[k3]) for s in state))

    remaining, depth, pts = 1 << max_depth, 0, [fixed(c)[0]]
    while remaining > 0:
        while depth < max_depth and err(2, 3) > bound:
            for s in state:
                d3 = shift(s[3], 3, True)
                d2 = shift(s[2], 2, True) - d3
                s[1], s[2], s[3] = shift(s[1] - d2, 1, True), d2, d3
            depth += 1
        for s in state:
            s[0] += s[1]
            s[1] += s[2]
            s[2] += s[3]
        remaining -= 1 << (max_depth - depth)
        if remaining > 0:
            pts.append((shift(state[0][0], extra, True), shift(state[1][0], extra, True)))
        while depth > 0 and remaining > 0 and (remaining >> (max_depth - depth)) % 2 == 0:
            grown = [(4 * s[2] + 4 * s[3], 8 * s[3]) for s in state]
            if max(max(abs(g[0]), abs(g[1])) for g in grown) > bound * double // 16:
                break
            for s, (d2, d3) in zip(state, grown):
                s[1], s[2], s[3] = 2 * s[1] + s[2], d2, d3
            depth -= 1
    pts.append(fixed(c)[3])
    return pts


def main():
    curves = list(reference_curves())
    rules = [("walk", walk, int_line),
             ("walk-reverse", lambda c: walk(c, reverse=True), int_line),
             ("fractional", walk, diamond_line),
             ("hfd", hfd, int_line),
             ("afd", afd, int_line)]
    rules += [(f"uniform {n}", lambda c, n=n: uniform(c, n), int_line) for n in range(2, 7)]
    for name, points, line in rules:
        print(f"{name:14s} excess %d px, clean %d of {len(curves)}" % score(curves, points, line))
    if "--sweep" in sys.argv:
        results = []
        for extra in (0, 1, 2, 4, 8):
            for limit in (8, 10, 12, 14, 16, 20, 24, 32):
                for double in (4, 8, 16):
                    for half in (False, True):
                        for sum_norm in (False, True):
                            for both in (False, True):
                                args = (extra, limit, double, half, sum_norm, both)
                                results.append((score(curves, lambda c: hfd(c, *args), int_line), args))
        results.sort()
        for (excess, clean), args in results[:10]:
            print(f"hfd {args}: excess {excess} px, clean {clean}")


if __name__ == "__main__":
    main()
