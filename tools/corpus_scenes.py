#!/usr/bin/env python3
"""Writes a scene for every picture file of the test data through every
picture export that can draw it.

    tools/corpus_scenes.py OUT_ROOT [--data DIR]

Every BMP, ICO, CUR, EMF and WMF under DIR/corpora and DIR/reference/files
(DIR defaults to the repository's tests/data) gets scenes in
OUT_ROOT/reference/corpus_FAMILY/:

    corpus_bitmaps        a BMP drawn at its own size, inside, cut and far off
    corpus_pattern_fills  a BMP as the pattern brush of four filled shapes
    corpus_image_lists    a BMP loaded as image lists of four widths, with and
                          without a mask colour, images drawn by index and cut
    corpus_icons          an icon or cursor at its own size, 16, 32, 48,
                          100 x 140 and 256, over stripes
    corpus_emf            an EMF stretched and kept in proportion into small
                          and large boxes, partly outside the canvas
    corpus_wmf            the same for a WMF

File arguments are relative to the data folder (`corpora/...`,
`reference/files/...`), so a scene resolves the same against the shared
folder and against tests/data. The scenes are made from the file list
alone: running it again gives the same scenes.
"""

import argparse
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "tests", "data")

KINDS = {".bmp": "bmp", ".dib": "bmp", ".ico": "icon", ".cur": "icon",
         ".emf": "emf", ".wmf": "wmf"}
STRIPES = [65535, 8421376, 16777215, 0, 16711935, 4227264]


def picture_files(data):
    """(kind, path relative to data) of every picture file, sorted."""
    found = []
    for top in ("corpora", os.path.join("reference", "files")):
        for base, dirs, files in os.walk(os.path.join(data, top)):
            dirs.sort()
            for name in sorted(files):
                kind = KINDS.get(os.path.splitext(name)[1].lower())
                if kind:
                    rel = os.path.relpath(os.path.join(base, name), data)
                    found.append((kind, rel.replace(os.sep, "/")))
    return found


def stem_of(rel):
    """A scene name from a file path: corpora/bmpsuite/g/pal1.bmp -> bmpsuite_g_pal1_bmp."""
    parts = rel.split("/")
    parts = parts[1:] if parts[0] == "corpora" else ["files"] + parts[2:]
    return re.sub(r"[^A-Za-z0-9]+", "_", "_".join(parts)).strip("_")


def bitmap_scene(rel):
    return "Draws %s at its own size inside the canvas, cut by the left and bottom edges, cut by the top and right edges, and wholly outside." % rel, [
        ["BeginImage", 320, 240, 8413248],
        ["ImageFillRect", 0, 114, 319, 125, 10526880],
        ["ImageDrawBitmap", rel, 4, 4],
        ["ImageDrawBitmap", rel, -20, 150],
        ["ImageDrawBitmap", rel, 250, -12],
        ["ImageDrawBitmap", rel, 330, 250],
        ["EndImage"]]


def pattern_scene(rel):
    return "%s as the pattern brush of a rectangle, a rounded rectangle, an ellipse, a star-like polygon and a rectangle with an outline." % rel, [
        ["BeginImage", 220, 130, 12632256],
        ["ImageBitmapFill", rel],
        ["ImageFillRectEx", 3, 5, 68, 57],
        ["ImageFillRoundRectEx", 75, 5, 140, 57, 20, 14],
        ["ImageFillEllipseEx", 147, 5, 216, 57],
        ["ImageFillPolylineEx", [[5, 125], [38, 64], [70, 125], [5, 84], [70, 84]]],
        ["ImageOutline", 0, 3, 255],
        ["ImageRectangleEx", 80, 66, 214, 125],
        ["EndImage"]]


def image_list_scene(rel):
    calls = [["BeginImage", 320, 200, 12632256],
             ["ImageFillRect", 0, 96, 319, 103, 8421376]]
    loads = [(16, 0, 0), (8, 1, 16777215), (33, 1, 0), (0, 1, 16711935)]
    for row, (width, use_mask, mask) in enumerate(loads):
        y = 2 + row * 50
        calls.append(["ImageLoadImageList", rel, width, use_mask, mask])
        step = max(width, 16) + 4
        for i, index in enumerate((0, 1, 2, 5, 100)):
            calls.append(["ImageDrawImageList", index, 2 + i * step, y])
        calls.append(["ImageDrawImageList", 0, -10, y + 20])
        calls.append(["ImageDrawImageList", 1, 310, y + 20])
    calls.append(["EndImage"])
    return ("%s loaded as image lists 16 wide without a mask, 8 wide masking white, 33 wide "
            "masking black and 0 wide masking magenta; images 0, 1, 2, 5 and 100 drawn, and "
            "two cut by the left and right edges." % rel), calls


def icon_scene(rel):
    calls = [["BeginImage", 640, 300, 16777215]]
    for k, y in enumerate(range(0, 300, 10)):
        calls.append(["ImageFillRect", 0, y, 639, min(y + 9, 299), STRIPES[k % len(STRIPES)]])
    for x, y, w, h in ((4, 4, 0, 0), (44, 4, 16, 16), (64, 4, 32, 32), (100, 4, 48, 48),
                       (152, 4, 100, 140), (256, 4, 256, 256), (520, 200, 256, 256),
                       (-20, 200, 48, 48)):
        calls.append(["ImageDrawIcon", rel, x, y, w, h])
    calls.append(["EndImage"])
    return ("%s drawn at the system size, 16, 32, 48, 100x140 and 256 over stripes of six "
            "colours, and at 256 and 48 cut by the right, bottom and left edges." % rel), calls


def metafile_scene(rel, export):
    boxes = [(8, 8, 152, 112, 0), (160, 8, 312, 112, 1), (8, 120, 40, 144, 0),
             (48, 120, 72, 160, 1), (100, 130, 600, 500, 1), (-60, 150, 60, 230, 0)]
    calls = [["BeginImage", 320, 240, 13691088],
             ["ImageFillRect", 0, 114, 319, 125, 10526880]]
    calls += [[export, rel, *box] for box in boxes]
    calls.append(["EndImage"])
    return ("%s stretched into a 144x104 box, kept in proportion in a wide box, stretched into "
            "and kept in small boxes, kept in a large box cut by the right and bottom edges "
            "and stretched into a box cut by the left edge." % rel), calls


def scenes(data):
    """(family, name, what, calls) of every scene."""
    for kind, rel in picture_files(data):
        stem = stem_of(rel)
        if kind == "bmp":
            yield ("corpus_bitmaps", "cb_" + stem) + bitmap_scene(rel)
            yield ("corpus_pattern_fills", "cp_" + stem) + pattern_scene(rel)
            yield ("corpus_image_lists", "cl_" + stem) + image_list_scene(rel)
        elif kind == "icon":
            yield ("corpus_icons", "ci_" + stem) + icon_scene(rel)
        elif kind == "emf":
            yield ("corpus_emf", "ce_" + stem) + metafile_scene(rel, "ImageDrawEMF")
        else:
            yield ("corpus_wmf", "cw_" + stem) + metafile_scene(rel, "ImageDrawWMF")


def scene_text(name, what, calls):
    """A scene file in the layout of the stored ones: one call per line."""
    return ('{"name": %s,\n "what": %s,\n "calls": [\n' % (json.dumps(name), json.dumps(what))
            + ",\n".join("  " + json.dumps(c) for c in calls) + "\n ]}\n")


def write_scenes(out_root, scene_list):
    counts = {}
    for family, name, what, calls in scene_list:
        folder = os.path.join(out_root, "reference", family)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name + ".json"), "w") as f:
            f.write(scene_text(name, what, calls))
        counts[family] = counts.get(family, 0) + 1
    return counts


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("out_root")
    ap.add_argument("--data", default=DATA)
    args = ap.parse_args()
    counts = write_scenes(args.out_root, scenes(args.data))
    for family, n in sorted(counts.items()):
        print(f"{family}: {n} scenes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
