#!/usr/bin/env python3
"""Writes seeded random scenes, one family of exports at a time.

    tools/random_scenes.py OUT_DIR FAMILY [--seed N] [--count N]

FAMILY is one of the families below, or "all" (OUT_DIR/random_FAMILY/ each).
Each scene is a program of 10 to 40 calls on one canvas, made from the
vocabulary of the call-program fuzzer (fuzz/call_program.cpp): coordinates
mostly on or near the canvas, now and then anywhere in 16 bits or far out;
boxes given in order, reversed, empty, thin, huge or off the canvas; pens of
every style at widths 0 to 12 (and a few styles and widths that do not
exist); solid and hatch brushes, the 16 mix modes and a few refused ones;
clip regions made from paths in the five combinations. A query of a pixel or
the clip box is made now and then, so results are compared as well.

The same seed and count give the same scenes; scene k of a family is named
FAMILY_SEED_K and depends only on the family, the seed and k.
"""

import argparse
import json
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from corpus_scenes import scene_text  # noqa: E402

COLOURS = [0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x808080, 0x00FFFF, 0xC0C0C0]
FAR = [-65536, -30000, -1000, 1000, 30000, 65535]
PICTURES = ["corpora/bmpsuite/g/pal8.bmp", "corpora/bmpsuite/g/rgb24.bmp",
            "corpora/bmpsuite/g/pal1.bmp", "reference/files/pat8x8_4bpp.bmp",
            "reference/files/pat_odd_24bpp.bmp", "corpora/pillow/hopper.bmp"]
ICONS = ["corpora/pillow/python.ico", "corpora/pillow/black_and_white.ico",
         "corpora/pillow/deerstalker.cur", "reference/files/multi_sizes.ico"]
STRIPS = ["reference/files/strip24_magenta.bmp", "reference/files/strip4_white.bmp",
          "reference/files/strip8_cyan_plus2.bmp"]


class Maker:
    def __init__(self, rng):
        self.r = rng
        self.w = self.h = 0

    # -- the vocabulary
    def colour(self):
        return self.r.choice(COLOURS) if self.r.random() < 0.7 else self.r.randrange(1 << 24)

    def coord(self, side):
        k = self.r.random()
        if k < 0.85:
            return self.r.randint(-16, side + 16)
        if k < 0.95:
            return self.r.randint(-300, side + 300)
        return self.r.choice(FAR)

    def x(self):
        return self.coord(self.w)

    def y(self):
        return self.coord(self.h)

    def box(self):
        """(left, top, right, bottom): in order, reversed, empty, thin, huge or off the canvas."""
        kind = self.r.random()
        l, t = self.r.randint(-10, self.w), self.r.randint(-10, self.h)
        if kind < 0.45:
            return l, t, l + self.r.randint(2, self.w // 2 + 4), t + self.r.randint(2, self.h // 2 + 4)
        if kind < 0.6:  # reversed in x, y or both
            r_, b = l + self.r.randint(2, 60), t + self.r.randint(2, 60)
            return self.r.choice([(r_, t, l, b), (l, b, r_, t), (r_, b, l, t)])
        if kind < 0.68:  # empty
            return self.r.choice([(l, t, l, t + 20), (l, t, l + 20, t), (l, t, l, t)])
        if kind < 0.85:  # thin
            s = self.r.randint(1, 7)
            long_ = self.r.randint(8, 80)
            return self.r.choice([(l, t, l + s, t + long_), (l, t, l + long_, t + s)])
        if kind < 0.93:  # huge
            return (self.r.randint(-3000, -10), self.r.randint(-3000, -10),
                    self.r.randint(self.w + 10, 3000), self.r.randint(self.h + 10, 3000))
        # off the canvas, partly or wholly
        return (self.w - self.r.randint(-20, 20), self.r.randint(-40, self.h),
                self.w + self.r.randint(5, 60), self.r.randint(self.h, self.h + 60))

    def width(self):
        return self.r.randint(0, 12) if self.r.random() < 0.95 else self.r.choice([-1, 13, 40])

    def style(self):
        return self.r.randint(0, 6) if self.r.random() < 0.95 else self.r.choice([-1, 7, 8])

    def points(self, lo=2, hi=9):
        return [[self.x(), self.y()] for _ in range(self.r.randint(lo, hi))]

    def corner(self):
        return self.r.randint(0, 60), self.r.randint(0, 60)

    # -- calls by kind
    def pen(self):
        return ["ImageOutline", self.style(), self.width(), self.colour()]

    def brush(self):
        if self.r.random() < 0.5:
            return ["ImageSolidFill", self.colour()]
        hatch = self.r.randint(0, 5) if self.r.random() < 0.9 else self.r.choice([-1, 6, 7])
        return ["ImageHatchFill", hatch, self.colour()]

    def mix(self):
        mode = self.r.randint(1, 16) if self.r.random() < 0.92 else self.r.choice([0, 17, -1])
        return ["ImageSetROP2", mode]

    def query(self):
        if self.r.random() < 0.8:
            return ["GetPixelEx", self.r.randint(-2, self.w + 1), self.r.randint(-2, self.h + 1)]
        return ["ImageGetClipBox"]

    def line(self):
        c = self.r.choice(["ImageLine", "ImageLineTo", "ImageMoveTo", "ImageLineEx", "ImageLineToEx"])
        if c == "ImageLine":
            return [c, self.x(), self.y(), self.x(), self.y(), self.width(), self.colour()]
        if c == "ImageLineTo":
            return [c, self.x(), self.y(), self.width(), self.colour()]
        if c == "ImageLineEx":
            return [c, self.x(), self.y(), self.x(), self.y()]
        return [c, self.x(), self.y()]

    def shape(self):
        c = self.r.choice(["ImageRectangle", "ImageFillRect", "ImageRoundRect",
                           "ImageFillRoundRect", "ImageEllipse", "ImageFillEllipse",
                           "ImageRectangleEx", "ImageFillRectEx", "ImageFillRoundRectEx",
                           "ImageFillEllipseEx"])
        b = list(self.box())
        if c in ("ImageRectangle", "ImageEllipse"):
            return [c, *b, self.width(), self.colour()]
        if c in ("ImageFillRect", "ImageFillEllipse"):
            return [c, *b, self.colour()]
        if c == "ImageRoundRect":
            return [c, *b, *self.corner(), self.width(), self.colour()]
        if c == "ImageFillRoundRect":
            return [c, *b, *self.corner(), self.colour()]
        if c == "ImageFillRoundRectEx":
            return [c, *b, *self.corner()]
        return [c, *b]

    def polyline(self):
        c = self.r.choice(["ImagePolyline", "ImageFillPolyline", "ImagePolylineEx",
                           "ImageFillPolylineEx"])
        pts = self.points(1 if self.r.random() < 0.1 else 2, 10)
        if c == "ImagePolyline":
            return [c, pts, self.width(), self.colour()]
        if c == "ImageFillPolyline":
            return [c, pts, self.colour()]
        return [c, pts]

    def curve(self):
        if self.r.random() < 0.2:
            return ["ImageMoveTo", self.x(), self.y()]
        pts = [v for _ in range(3) for v in (self.x(), self.y())]
        if self.r.random() < 0.5:
            return ["ImageBezierTo", *pts, self.width(), self.colour()]
        return ["ImageBezierToEx", *pts]

    def curve_outline(self):
        b = list(self.box())
        if self.r.random() < 0.5:
            return ["ImageRoundRectEx", *b, *self.corner()]
        return ["ImageEllipseEx", *b]

    def path_figure(self):
        return self.r.choice([self.line, self.shape, self.polyline, self.curve,
                              self.curve_outline, lambda: ["ImageCloseShape"]])()

    def path_op(self):
        c = self.r.choice(["ImageBeginPath", "ImageEndPath", "ImageAbortPath", "ImageFillPath",
                           "ImageFillPathEx", "ImageStrokePath", "ImageStrokePathEx",
                           "ImageCloseShape"])
        if c == "ImageFillPath":
            return [c, self.colour()]
        if c == "ImageStrokePath":
            return [c, self.width(), self.colour()]
        return [c]

    def clip(self):
        mode = self.r.randint(1, 5) if self.r.random() < 0.9 else self.r.choice([0, 6, -1])
        return ["ImageSelectClipPath", mode]

    def picture(self):
        k = self.r.random()
        if k < 0.3:
            return ["ImageDrawBitmap", self.r.choice(PICTURES), self.x(), self.y()]
        if k < 0.5:
            return ["ImageBitmapFill", self.r.choice(PICTURES)]
        if k < 0.7:
            s = self.r.choice([0, 16, 24, 32, 48, self.r.randint(1, 70)])
            return ["ImageDrawIcon", self.r.choice(ICONS), self.x(), self.y(), s,
                    s if self.r.random() < 0.8 else self.r.randint(0, 70)]
        if k < 0.8:
            return ["ImageLoadImageList", self.r.choice(STRIPS), self.r.choice([8, 11, 12, 16, 20]),
                    self.r.randint(0, 1), self.r.choice([0xFF00FF, 0xFFFFFF, 0xFFFF00, 0])]
        return ["ImageDrawImageList", self.r.randint(-1, 8), self.x(), self.y()]

    # -- the families: (weight, maker) pairs for the calls after the canvas
    def family(self, name):
        R = self
        common = [(1, R.query)]
        table = {
            "lines": [(6, R.line), (2, R.pen)],
            "styled_pens": [(3, R.pen), (4, R.line), (2, R.polyline), (2, lambda: ["ImageRectangleEx", *R.box()])],
            "shapes": [(6, R.shape), (2, R.pen), (2, R.brush)],
            "polylines": [(6, R.polyline), (2, R.pen), (1, R.brush)],
            "curves": [(6, R.curve), (2, R.pen)],
            "curve_outlines": [(6, R.curve_outline), (2, R.pen), (2, R.brush)],
            "mix_modes": [(3, R.mix), (4, R.shape), (2, R.line), (1, R.pen), (1, R.brush)],
            "hatches": [(3, R.brush), (5, R.shape), (2, R.polyline), (1, R.mix)],
            "paths": [(3, R.path_op), (5, R.path_figure), (1, R.pen), (1, R.brush)],
            "clipping": [(2, R.path_op), (4, R.path_figure), (2, R.clip), (2, R.shape),
                         (1, lambda: ["ImageResetClipRegion"]), (1, R.query)],
            "saved_paths": [(2, R.path_op), (4, R.path_figure),
                            (2, lambda: [R.r.choice(["ImageSavePath", "ImageLoadPath"])]),
                            (1, R.clip)],
            "pictures": [(5, R.picture), (2, R.shape), (1, R.mix), (1, R.clip), (1, R.path_op),
                         (1, R.path_figure)],
        }
        return table[name] + common

    def scene(self, family):
        self.w, self.h = self.r.randint(40, 200), self.r.randint(30, 160)
        calls = [["BeginImage", self.w, self.h, self.colour()]]
        if self.r.random() < 0.5:  # bands under the drawing, so mix modes and holes show
            for k in range(self.r.randint(1, 3)):
                y = self.r.randint(0, self.h - 1)
                calls.append(["ImageFillRect", -1, y, self.w, y + self.r.randint(2, 20), self.colour()])
        makers = self.family(family)
        weights = [w for w, _ in makers]
        for _ in range(self.r.randint(10, 40) - len(calls)):
            calls.append(self.r.choices(makers, weights)[0][1]())
        calls.append(["EndImage"])
        return calls


FAMILIES = ["lines", "styled_pens", "shapes", "polylines", "curves", "curve_outlines",
            "mix_modes", "hatches", "paths", "clipping", "saved_paths", "pictures"]


def make(family, seed, k):
    rng = random.Random(f"{family}/{seed}/{k}")
    calls = Maker(rng).scene(family)
    name = f"{family}_{seed}_{k}"
    return name, f"Random {family} program {k} of seed {seed}: {len(calls)} calls.", calls


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("out_dir")
    ap.add_argument("family", choices=FAMILIES + ["all"])
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--count", type=int, default=100)
    args = ap.parse_args()
    for family in FAMILIES if args.family == "all" else [args.family]:
        folder = os.path.join(args.out_dir, "random_" + family)
        os.makedirs(folder, exist_ok=True)
        for k in range(args.count):
            name, what, calls = make(family, args.seed, k)
            with open(os.path.join(folder, name + ".json"), "w") as f:
                f.write(scene_text(name, what, calls))
    return 0


if __name__ == "__main__":
    sys.exit(main())
