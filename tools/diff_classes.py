#!/usr/bin/env python3
"""Groups the scenes tools/scene_diff.py found differing into classes.

    tools/diff_classes.py RECORDS.jsonl [--lines]

A scene's class comes from the first call after which it differs and the
drawing state at that call (the pen, brush, mix mode and whether a clip
region or a path is open), for instance `ImageRectangle pen10`,
`ImageEllipse thin`, `ImageRoundRect long-corner` or `far-coordinates` (a coordinate 1000 or more from the origin).
It prints, per class, the number of scenes, the total of their differing
pixels and a few scene names; --lines prints one line per scene instead, in
the form of tests/e2e/known_differences.txt (FAMILY/SCENE CLASS why).
"""

import argparse
import collections
import json
import os
import sys

PEN_STYLES = ["solid", "dash", "dot", "dashdot", "dashdotdot", "null", "insideframe"]
OWN_PEN = {"ImageLine": 4, "ImageRectangle": 4, "ImageRoundRect": 6, "ImageEllipse": 4,
           "ImagePolyline": 1, "ImageLineTo": 2, "ImageBezierTo": 6, "ImageStrokePath": 0}
BOXES = {"ImageRectangle", "ImageFillRect", "ImageRoundRect", "ImageFillRoundRect", "ImageEllipse",
         "ImageFillEllipse", "ImageRectangleEx", "ImageFillRectEx", "ImageFillRoundRectEx",
         "ImageFillEllipseEx", "ImageRoundRectEx", "ImageEllipseEx"}
COLOUR_LAST = {"ImageLine", "ImageRectangle", "ImageFillRect", "ImageRoundRect",
               "ImageFillRoundRect", "ImageEllipse", "ImageFillEllipse", "ImagePolyline",
               "ImageFillPolyline", "ImageLineTo", "ImageBezierTo", "ImageFillPath",
               "ImageStrokePath", "PutPixelEx"}
FAR = 1000


def numbers(args):
    for a in args:
        if isinstance(a, int):
            yield a
        elif isinstance(a, list):
            for p in a:
                if isinstance(p, list):
                    yield from (v for v in p if isinstance(v, int))


def state_before(calls, index):
    st = {"pen": (0, 1), "mix": 13, "clip": False, "path": False, "brush": "solid"}
    for c in calls[:index]:
        name, a = c[0], c[1:]
        if name == "BeginImage":
            st = {"pen": (0, 1), "mix": 13, "clip": False, "path": False, "brush": "solid"}
        elif name == "ImageOutline":
            st["pen"] = (a[0], a[1])
        elif name == "ImageSetROP2" and 1 <= a[0] <= 16:
            st["mix"] = a[0]
        elif name == "ImageSolidFill":
            st["brush"] = "solid"
        elif name == "ImageHatchFill":
            st["brush"] = f"hatch{a[0]}"
        elif name == "ImageBitmapFill":
            st["brush"] = "pattern"
        elif name == "ImageSelectClipPath":
            st["clip"], st["path"] = True, False
        elif name == "ImageResetClipRegion":
            st["clip"] = False
        elif name == "ImageBeginPath":
            st["path"] = True
        elif name in ("ImageAbortPath", "ImageFillPath", "ImageFillPathEx", "ImageStrokePath",
                      "ImageStrokePathEx"):
            st["path"] = False
    return st


def classify(record, calls):
    """(class, why) of a differing scene record of scene_diff.py."""
    if "first_call" not in record:
        return "unbisected", record.get("message", "")[:80]
    i = record["first_call"]
    name, args = calls[i][0], calls[i][1:]
    st = state_before(calls, i)
    coords = args[:-1] if name in COLOUR_LAST else args
    if any(abs(v) >= FAR for v in numbers(coords)):
        return "far-coordinates", f"{name} with a coordinate {FAR} or more away"
    if name in OWN_PEN:
        width = args[OWN_PEN[name]] if name != "ImageStrokePath" else args[0]
        style = 0
    else:
        style, width = st["pen"]
    tags = []
    if name in BOXES:
        l, t, r, b = args[:4]
        w, h = abs(r - l), abs(b - t)
        if min(w, h) <= 7:
            tags.append("thin")
        if "RoundRect" in name:
            cw, ch = args[4:6]
            cw, ch = min(abs(cw), w), min(abs(ch), h)
            if cw and ch and max(cw, ch) >= 3 * min(cw, ch):
                tags.append("long-corner")
        if r < l or b < t:
            tags.append("reversed")
    draws_outline = name in ("ImageLine", "ImageRectangle", "ImageRoundRect", "ImageEllipse",
                             "ImagePolyline", "ImageLineTo", "ImageBezierTo", "ImageStrokePath",
                             "ImageLineEx", "ImageLineToEx", "ImageRectangleEx",
                             "ImagePolylineEx", "ImageBezierToEx", "ImageRoundRectEx",
                             "ImageEllipseEx", "ImageStrokePathEx")
    if draws_outline and isinstance(width, int):
        tags.append(f"pen{width}")
        if name not in OWN_PEN and style != 0:
            tags.append(PEN_STYLES[style] if 0 <= style < 7 else f"style{style}")
    if name.endswith("Ex") and name not in ("ImageLineEx", "ImageLineToEx", "ImagePolylineEx",
                                             "ImageBezierToEx") and st["brush"] != "solid":
        tags.append(st["brush"])
    if st["mix"] != 13:
        tags.append("mix")
    if st["clip"]:
        tags.append("clipped")
    if st["path"]:
        tags.append("in-path")
    cls = " ".join([name] + tags)
    return cls, f"first differs at call {i} {name}({', '.join(json.dumps(a) for a in args)})"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("records")
    ap.add_argument("--lines", action="store_true")
    args = ap.parse_args()
    groups = collections.defaultdict(list)
    with open(args.records) as f:
        records = [json.loads(l) for l in f if l.strip()]
    for r in records:
        if r["status"] != "differ":
            continue
        with open(r["path"]) as f:
            calls = json.load(f)["calls"]
        cls, why = classify(r, calls)
        family = os.path.basename(os.path.dirname(os.path.abspath(r["path"])))
        groups[cls].append((f"{family}/{r['scene']}", r.get("pixels", 0), why))
    if args.lines:
        for cls, rows in sorted(groups.items()):
            for key, _, why in rows:
                print(f"{key} {cls.replace(' ', '/')} {why}")
        return 0
    for cls, rows in sorted(groups.items(), key=lambda kv: -len(kv[1])):
        print(f"{len(rows):5} {sum(p for _, p, _ in rows):8} px  {cls}: "
              + ", ".join(k for k, _, _ in rows[:4]) + (" ..." if len(rows) > 4 else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
