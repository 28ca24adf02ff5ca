#!/usr/bin/env python3
"""Runs reference scenes against the built library and compares what it draws.

    run_scenes.py [--lib PATH] [--dump DIR] [-j N] [-v] FAMILY [SCENE ...]

FAMILY is a folder of reference/ (canvas, lines, ...), or "all". SCENEs are
scene names (with or without .json) or shell patterns (lines_w*); none means
every scene of the family. For the text family the pseudo-scene "metrics"
measures every row of text/metrics.json.

Each scene runs in a fresh child process (the library has one canvas per
process), which loads the library through the Python binding, makes the
scene's calls and reports their results; this process then compares the BMP
files written with the reference pictures (blue, green and red; the fourth
byte is ignored) and the results with the scene's results file. A child that
crashes, trips a sanitizer or leaks fails its scene with the report's tail.

Scenes that draw text are compared by the close rule of the reference notes:
the library runs the scene a second time with each text drawn off the canvas,
which gives the picture under the text; a pixel is a glyph pixel where it
differs from that picture by a blend towards the text colour (the same
fraction on every channel the colour darkens, the same or a larger one on
every channel it lightens, as the reference's smoothing goes).
Every reference pixel in the pure text colour must have a library glyph pixel
within one pixel, and every pixel farther than two pixels from any reference
glyph pixel must match exactly. Scenes that draw metafiles get the picture
under their text from the library's test build: run with VXP_TEST_HIDE_GLYPHS
set, every text the metafiles draw paints its opaque boxes but no glyph, and
notes (in the file VXP_TEST_TEXT_NOTES names) the colour it draws in and the
box it covers; those colours are the inks, and reference glyph pixels are
looked for only within two pixels of those boxes. A library without the test
controls notes nothing, and its metafile scenes are compared pixel for pixel.

Scenes named in known_differences.txt (beside this file, or the file
VARTELIX_KNOWN_DIFFERENCES names) are skipped with their reason; --known runs them too and names those that now pass.

--list names the scenes and what they draw; --script prints them as scripts
for the command-line host vartelix-run, to replay or change by hand.

--lib takes the library or a build folder (its src/libvartelix.so); without
it the binding's search applies (VARTELIX_LIBRARY, then the newest
build*/src/libvartelix.so). The data folder (holding reference/ and corpora/)
is VARTELIX_SHARED_DIR or the repository's tests/data. --dump DIR keeps the written BMPs
there, with NAME.diff.bmp for each picture that differs (differences in
magenta, tolerated text differences in yellow, equal pixels faded).

Exit status: 0 when every scene passes, 1 when one fails, 2 for bad usage.
"""

import argparse
import concurrent.futures
import ctypes
import fnmatch
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "python"))

import vartelix  # noqa: E402
from vartelix import sanitizer  # noqa: E402
from scene_pictures import Picture, close_compare, compare_picture, colour, text_colours  # noqa: E402,F401

SENTINEL = -12345678
ONE_FOR_NONZERO = {"BeginImage", "ImageBeginPath", "ImageEndPath", "ImageAbortPath",
                   "ImageSelectClipPath"}
SHOW_RESULTS = 12


def shared_dir():
    return os.environ.get("VARTELIX_SHARED_DIR") or os.path.join(ROOT, "tests", "data")


def reference_picture(folder, name):
    """The reference picture a results file names: the repository keeps it as
    PNG beside the scene, a fresh export from the platform as BMP."""
    path = os.path.join(folder, name)
    png = os.path.splitext(path)[0] + ".png"
    return path if os.path.exists(path) or not os.path.exists(png) else png


def as_bytes(text):
    """A scene string: each character is one byte (0 to 255)."""
    if isinstance(text, list):
        return bytes(text)
    if not isinstance(text, str):
        raise TypeError(f"expected a string, got {text!r}")
    return text.encode("latin-1")


def int32(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v & 0x80000000 else v


# ---------------------------------------------------------------- child side

def run_calls(lib, scene, out_dir, shared, text_offcanvas=False):
    """Makes the scene's calls; yields one record per call."""
    stem, k = scene["name"], 0
    for i, call in enumerate(scene["calls"]):
        name, args = call[0], list(call[1:])
        rec = {"call": i, "export": name}
        if name not in vartelix.EXPORTS:
            rec["error"] = f"unknown export {name}"
            yield rec
            continue
        if not lib.has(name):
            rec["error"] = f"{name} is not exported"
            yield rec
            continue
        res, kinds = vartelix.EXPORTS[name]
        fn = getattr(lib, name)
        if name == "EndImage":
            k += 1
            path = os.path.join(out_dir, f"{stem}.bmp" if k == 1 else f"{stem}.{k}.bmp")
            if os.path.lexists(path):
                os.remove(path)
            rec["file"] = os.path.basename(path)
            yield {"start": i}
            fn(os.fsencode(path))
            rec["written"] = os.path.exists(path)
            notes = os.environ.get("VXP_TEST_TEXT_NOTES")
            if notes:  # the text of the next picture is noted after this line
                with open(notes, "a") as f:
                    f.write("end\n")
            yield rec
            continue
        if name == "ImageTextOut" and text_offcanvas and args and args[0]:
            # Same state changes (background mode, text colour), nothing drawn;
            # an empty text changes nothing and stays as it is.
            args[0], args[1], args[2] = " ", -30000, -30000
        cargs, outs, pos, first_string = [], [], 0, True
        try:
            for kind in kinds:
                if kind == "p":
                    continue
                if kind == "o":
                    v = ctypes.c_int32(SENTINEL)
                    outs.append(v)
                    cargs.append(ctypes.byref(v))
                    continue
                if kind == "b":
                    v = ctypes.c_void_p(None)
                    outs.append(v)
                    cargs.append(ctypes.byref(v))
                    continue
                if pos >= len(args):
                    raise ValueError(f"too few arguments for {name}")
                a = args[pos]
                pos += 1
                if kind == "n":
                    count, array = vartelix.points(a)
                    cargs += [count, array]
                elif kind == "s":
                    if name in vartelix.FILE_FIRST and first_string:
                        cargs.append(os.fsencode(os.path.join(shared, a)))
                    else:
                        cargs.append(as_bytes(a))
                    first_string = False
                else:
                    if not isinstance(a, int):
                        raise ValueError(f"argument {pos} of {name} is not an integer: {a!r}")
                    cargs.append(a)
            if pos != len(args):
                raise ValueError(f"{name} takes {pos} arguments, the scene gives {len(args)}")
        except (ValueError, TypeError) as e:
            rec["error"] = str(e)
            yield rec
            continue
        yield {"start": i}
        value = fn(*cargs)
        if res is not None:
            rec["value"] = value
        if name == "ImageGetClipBox":
            rec["box"] = [v.value for v in outs]
        elif name == "ImageGetTextSize":
            rec["width"], rec["height"] = outs[0].value, outs[1].value
        elif name == "GetFontName":
            rec["value"] = vartelix.decode_ansi(vartelix.read_host_string(outs[0].value)) \
                if outs[0].value else None
            lib.GetFontName(-1, ctypes.byref(outs[0]))
        yield rec


def child_scene(args):
    lib = vartelix.load(args.lib)
    with open(args.child) as f:
        scene = json.load(f)
    for rec in run_calls(lib, scene, args.out, shared_dir(), args.offcanvas_text):
        sys.stdout.write(json.dumps(rec) + "\n")
        sys.stdout.flush()
    if lib.has("EndImage"):
        lib.EndImage(None)  # a canvas the scene left open is released, not written


def child_metrics(args):
    lib = vartelix.load(args.lib)
    with open(os.path.join(shared_dir(), "reference", "text", "metrics.json")) as f:
        rows = json.load(f)
    for name in ("BeginImage", "ImageGetTextSize", "EndImage"):
        if not lib.has(name):
            sys.exit(f"{name} is not exported")
    w, h = ctypes.c_int32(), ctypes.c_int32()
    lib.BeginImage(16, 16, 0xFFFFFF)
    for i, r in enumerate(rows):
        w.value = h.value = SENTINEL
        lib.ImageGetTextSize(as_bytes(r["text"]), ctypes.byref(w), ctypes.byref(h),
                             as_bytes(r["face"]), r["size"], r["weight"], r["italic"],
                             r["underline"], r["strikeout"])
        sys.stdout.write(json.dumps({"row": i, "width": w.value, "height": h.value}) + "\n")
    sys.stdout.flush()
    lib.EndImage(None)


# ------------------------------------------------------------- parent side

def child_command(args, *extra):
    cmd = [sanitizer.real_interpreter(), os.path.abspath(__file__), "--lib", args.lib]
    return cmd + list(extra)


def run_child(args, cmd, env=None):
    try:
        p = subprocess.run(cmd, capture_output=True, text=True, timeout=args.timeout,
                           env=dict(args.child_env, **(env or {})))
    except subprocess.TimeoutExpired as e:
        out = e.stdout.decode() if isinstance(e.stdout, bytes) else (e.stdout or "")
        return out, f"timed out after {args.timeout} s", None
    problem = None
    if p.returncode != 0:
        how = (f"killed by signal {-p.returncode}" if p.returncode < 0
               else f"exit status {p.returncode}")
        tail = [l for l in p.stderr.splitlines() if l.strip()][-25:]
        problem = f"the child process failed ({how})" + "".join("\n    | " + l for l in tail)
    return p.stdout, problem, p.stderr


def parse_records(stdout):
    recs, started = [], None
    for line in stdout.splitlines():
        try:
            r = json.loads(line)
        except ValueError:
            continue
        if "start" in r:
            started = r["start"]
        else:
            recs.append(r)
            started = None
    return recs, started


def expect_text(e):
    return "untouched" if e is None else str(e)


def got_text(v):
    return "untouched" if v == SENTINEL else str(v)


def compare_results(scene, expected, recs):
    msgs = []
    by_call = {r["call"]: r for r in recs}
    missing = {}
    for r in recs:
        if r.get("error", "").endswith(" is not exported"):
            missing.setdefault(r["export"], []).append(r["call"])
        elif "error" in r:
            msgs.append(f"call {r['call']} {r['export']}: {r['error']}")
    if missing:
        msgs.insert(0, "not exported: " + ", ".join(
            f"{n} (call{'s' if len(c) > 1 else ''} {', '.join(map(str, c[:6]))}"
            f"{', ...' if len(c) > 6 else ''})" for n, c in missing.items()))
    not_made = []
    for e in expected.get("results", []):
        i, name = e["call"], e["export"]
        r = by_call.get(i)
        if r is None or "error" in r:
            if r is None:
                not_made.append(f"{i} {name}")
            continue
        if r["export"] != name:
            msgs.append(f"call {i}: the results file names {name}, the scene {r['export']}")
            continue
        args = ", ".join(json.dumps(a) for a in e.get("args", []))
        label = f"call {i} {name}({args})"
        if name == "ImageGetTextSize":
            gw, gh = r["width"], r["height"]
            ww, wh = e.get("width"), e.get("height")
            ok = (gw == SENTINEL if ww is None else gw == ww) and \
                 (gh == SENTINEL if wh is None else gh == wh)
            if not ok:
                msgs.append(f"{label}: want {expect_text(ww)} x {expect_text(wh)}, "
                            f"got {got_text(gw)} x {got_text(gh)}")
            continue
        value = r.get("value")
        if name in ONE_FOR_NONZERO and value is not None:
            value = 1 if value else 0
        want = e.get("value")
        if isinstance(want, int) and isinstance(value, int):
            ok = int32(want) == int32(value)
        else:
            ok = want == value
        if name == "ImageGetClipBox":
            wb, gb = e.get("box"), r.get("box")
            if gb is None:  # the host reported no box at all
                box_ok = False
            else:
                box_ok = all(v == SENTINEL for v in gb) if wb is None else list(gb) == list(wb)
            if not (ok and box_ok):
                wbs = "box untouched" if wb is None else "(" + ", ".join(map(str, wb)) + ")"
                gbs = ("no box reported" if gb is None else "box untouched"
                       if all(v == SENTINEL for v in gb)
                       else "(" + ", ".join(got_text(v) for v in gb) + ")")
                msgs.append(f"{label}: want {want} {wbs}, got {value} {gbs}")
            continue
        if not ok:
            if name == "GetPixelEx" and isinstance(value, int):
                msgs.append(f"{label}: want {want} ({colour(want) if want != -1 else 'CLR_INVALID'}),"
                            f" got {value} ({colour(value) if int32(value) != -1 else 'CLR_INVALID'})")
            else:
                msgs.append(f"{label}: want {want}, got {value}")
    if not_made:
        msgs.append("no result from call" + ("s " if len(not_made) > 1 else " ")
                    + ", ".join(not_made[:6]) + (", ..." if len(not_made) > 6 else ""))
    return msgs


def run_scene(args, folder, stem):
    scene_path = os.path.join(folder, stem + ".json")
    out_dir = tempfile.mkdtemp(prefix=stem + ".", dir=args.scratch)
    try:
        with open(scene_path) as f:
            scene = json.load(f)
        with open(os.path.join(folder, stem + ".results.json")) as f:
            expected = json.load(f)
    except (OSError, ValueError) as e:
        return False, [f"cannot read the scene: {e}"]
    msgs = []
    stdout, problem, _ = run_child(args, child_command(args, "--child", scene_path,
                                                       "--out", out_dir))
    recs, started = parse_records(stdout)
    if problem:
        where = ""
        if started is not None:
            where = f" during call {started} {scene['calls'][started][0]}"
        msgs.append(problem.replace("failed", "failed" + where, 1))
    msgs += compare_results(scene, expected, recs)

    inks = text_colours(scene)
    under_dir, areas = None, None
    if any(c[0] in METAFILE_EXPORTS for c in scene["calls"]) and not problem:
        # The library's test build draws the scene again with the glyphs of
        # every text it draws hidden and notes their colours and boxes.
        under_dir = tempfile.mkdtemp(prefix=stem + ".under.", dir=args.scratch)
        notes = os.path.join(under_dir, "text-notes")
        _, uproblem, _ = run_child(args, child_command(args, "--child", scene_path, "--out",
                                                       under_dir),
                                   {"VXP_TEST_HIDE_GLYPHS": "1", "VXP_TEST_TEXT_NOTES": notes})
        if uproblem:
            msgs.append("drawing the scene without its glyphs: " + uproblem)
        inks, areas = read_text_notes(notes, inks)
        if not inks:
            under_dir = None
    elif inks and not problem:
        under_dir = tempfile.mkdtemp(prefix=stem + ".under.", dir=args.scratch)
        _, uproblem, _ = run_child(args, child_command(args, "--child", scene_path, "--out",
                                                       under_dir, "--offcanvas-text"))
        if uproblem:
            msgs.append("drawing the scene without its text: " + uproblem)
    written = {r["call"]: r for r in recs if r.get("export") == "EndImage" and "written" in r}
    msgs += compare_images(expected, written, bool(problem), folder, out_dir, under_dir, args.dump,
                           inks, areas)
    if args.dump:
        for name in os.listdir(out_dir):
            shutil.copy(os.path.join(out_dir, name), os.path.join(args.dump, name))
    return not msgs, msgs


METAFILE_EXPORTS = {"ImageDrawEMF", "ImageDrawWMF"}


def read_text_notes(path, inks):
    """(inks, areas) from a notes file of the library's text probe: the text
    colours noted, added to `inks`, and for each EndImage in turn the boxes
    its text would have covered."""
    inks, areas = set(inks), [[]]
    try:
        with open(path) as f:
            lines = f.read().split("\n")
    except OSError:
        return inks, None
    for line in lines:
        word = line.split()
        if not word:
            continue
        if word[0] == "ink":
            inks.add(int(word[1], 16) & 0xFFFFFF)
        elif word[0] == "box":
            areas[-1].append(tuple(int(v) for v in word[1:5]))
        elif word[0] == "end":
            areas.append([])
    return inks, areas


def compare_images(expected, written, crashed, folder, out_dir, under_dir, dump, inks,
                   areas=None):
    """Messages for the pictures a scene's EndImage calls wrote (records by
    call index in `written`) against those its results file names. `areas`,
    where given, holds for each EndImage in turn the boxes its text covers:
    only there can the reference have glyph pixels."""
    msgs = []
    ends = sorted(written)
    for img in expected.get("images", []):
        r = written.get(img["call"])
        if r is None:
            if not crashed:
                msgs.append(f"call {img['call']} EndImage: not made")
            continue
        if img["file"] is None:
            if r["written"]:
                msgs.append(f"call {img['call']} EndImage: wrote {r['file']}, want no file")
            continue
        if not r["written"]:
            msgs.append(f"call {img['call']} EndImage: wrote no file, want {img['file']}")
            continue
        under = os.path.join(under_dir, r["file"]) if under_dir else None
        area = None
        if areas is not None:
            k = ends.index(img["call"])
            area = areas[k] if k < len(areas) else []
        msgs += compare_picture(reference_picture(folder, img["file"]),
                                os.path.join(out_dir, r["file"]), dump, under, inks, area)
    return msgs


def run_metrics(args):
    path = os.path.join(shared_dir(), "reference", "text", "metrics.json")
    with open(path) as f:
        rows = json.load(f)
    stdout, problem, _ = run_child(args, child_command(args, "--metrics"))
    got = {}
    for line in stdout.splitlines():
        try:
            r = json.loads(line)
            got[r["row"]] = r
        except (ValueError, KeyError):
            pass
    bad = []
    for i, row in enumerate(rows):
        g = got.get(i)
        if g is None or (g["width"], g["height"]) != (row["width"], row["height"]):
            bad.append((i, row, g))
    msgs = [problem] if problem else []
    if not got:
        return False, msgs or ["no row was measured"]
    if bad:
        msgs.append(f"{len(bad)} of {len(rows)} rows differ")
        for i, row, g in bad[:SHOW_RESULTS if not args.verbose else len(bad)]:
            style = "".join(c for c, k in (("i", "italic"), ("u", "underline"), ("s", "strikeout"))
                            if row[k])
            text = row["text"] if isinstance(row["text"], str) else as_bytes(row["text"])
            gs = "not measured" if g is None else f"{got_text(g['width'])} x {got_text(g['height'])}"
            msgs.append(f"  row {i}: {row['face']!r} {row['size']} {row['weight']}"
                        f"{' ' + style if style else ''} {text!r}: want "
                        f"{row['width']} x {row['height']}, got {gs}")
        if len(bad) > SHOW_RESULTS and not args.verbose:
            msgs.append(f"  ... and {len(bad) - SHOW_RESULTS} more (-v shows all)")
    return not msgs, msgs


def script_text(scene, shared):
    """The scene as a script for the command-line host vartelix-run."""
    def quote(data):
        out = []
        for c in data:
            if c in b'"\\':
                out.append("\\" + chr(c))
            elif 0x20 <= c < 0x7F:
                out.append(chr(c))
            else:
                out.append(f"\\x{c:02X}")
        return '"' + "".join(out) + '"'

    lines, k = [f"# {scene['name']}: {scene.get('what', '')}"], 0
    for call in scene["calls"]:
        name, args = call[0], call[1:]
        words = [name]
        if name == "EndImage":
            k += 1
            args = []
            stem = scene["name"]
            words.append(quote((f"{stem}.bmp" if k == 1 else f"{stem}.{k}.bmp").encode()))
        for j, a in enumerate(args):
            if isinstance(a, list) and (not a or isinstance(a[0], list)):
                words.append("[" + " ".join(f"({x},{y})" for x, y in a) + "]")
            elif isinstance(a, (str, list)):
                if name in vartelix.FILE_FIRST and j == 0:
                    words.append(quote(os.fsencode(os.path.join(shared, a))))
                else:
                    words.append(quote(as_bytes(a)))
            else:
                words.append(str(a))
        lines.append(" ".join(words))
    return "\n".join(lines) + "\n"


KNOWN_DIFFERENCES = (os.environ.get("VARTELIX_KNOWN_DIFFERENCES")
                     or os.path.join(HERE, "known_differences.txt"))


def known_differences(path=KNOWN_DIFFERENCES):
    """{"family/scene": "class: reason"} of the scenes known to differ."""
    known = {}
    try:
        with open(path) as f:
            for line in f:
                words = line.split("#", 1)[0].split(None, 2)
                if len(words) >= 2:
                    known[words[0]] = ": ".join(w.strip() for w in words[1:])
    except OSError:
        pass
    return known


PINNED_FONTS = os.path.join(ROOT, "tests", "support", "fonts.conf")


def child_environment(lib):
    """The children's environment: the sanitizer runtime where the library
    needs it, and the tests' pinned fonts unless the caller names others."""
    env = sanitizer.child_environment(lib)
    env.setdefault("FONTCONFIG_FILE", PINNED_FONTS)
    return env


def scene_names(folder):
    return sorted(n[:-5] for n in os.listdir(folder)
                  if n.endswith(".json") and not n.endswith(".results.json")
                  and os.path.exists(os.path.join(folder, n[:-5] + ".results.json")))


def resolve_library(lib):
    if lib and os.path.isdir(lib):
        lib = os.path.join(lib, "src", vartelix.LIBRARY_NAME)
    lib = lib or vartelix.find_library()
    if not lib or not os.path.exists(lib):
        print(f"run_scenes: no library found ({lib or 'build it or pass --lib'})", file=sys.stderr)
        sys.exit(2)
    return os.path.abspath(lib)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                 formatter_class=argparse.RawDescriptionHelpFormatter,
                                 epilog=__doc__.split("\n\n", 2)[2])
    ap.add_argument("family", nargs="?")
    ap.add_argument("scenes", nargs="*")
    ap.add_argument("--lib", help="the library, or a build folder")
    ap.add_argument("--dump", metavar="DIR", help="keep the written BMPs and diff pictures here")
    ap.add_argument("-j", "--jobs", type=int, default=min(8, os.cpu_count() or 1))
    ap.add_argument("-v", "--verbose", action="store_true", help="list every metrics row")
    ap.add_argument("--timeout", type=float, default=120, help="seconds per scene")
    ap.add_argument("--known", action="store_true",
                    help="run the scenes known to differ too, and name those that pass")
    ap.add_argument("--list", action="store_true", help="list the scenes and what they draw")
    ap.add_argument("--script", action="store_true",
                    help="print the scenes as scripts for vartelix-run instead of running them")
    ap.add_argument("--child", help=argparse.SUPPRESS)
    ap.add_argument("--metrics", action="store_true", help=argparse.SUPPRESS)
    ap.add_argument("--out", help=argparse.SUPPRESS)
    ap.add_argument("--offcanvas-text", action="store_true", help=argparse.SUPPRESS)
    args = ap.parse_args()

    if args.child:
        return child_scene(args)
    if args.metrics:
        return child_metrics(args)
    if not args.family:
        ap.error("name a family (a folder of reference/) or 'all'")

    ref = os.path.join(shared_dir(), "reference")
    families = ([f for f in sorted(os.listdir(ref)) if f != "files" and
                 os.path.isdir(os.path.join(ref, f))] if args.family == "all" else [args.family])
    jobs = []
    for fam in families:
        folder = os.path.join(ref, fam)
        if not os.path.isdir(folder):
            ap.error(f"no family {fam!r} in {ref}")
        names = scene_names(folder)
        if fam == "text":
            names.append("metrics")
        if args.scenes:
            picked = []
            for pat in args.scenes:
                pat = pat[:-5] if pat.endswith(".json") else pat
                hits = [n for n in names if fnmatch.fnmatchcase(n, pat)]
                if not hits and len(families) == 1:
                    ap.error(f"no scene {pat!r} in {fam}")
                picked += [h for h in hits if h not in picked]
            names = picked
        jobs += [(fam, folder, n) for n in names]
    if args.script:
        for fam, folder, name in jobs:
            if name == "metrics" and fam == "text":
                continue
            with open(os.path.join(folder, name + ".json")) as f:
                sys.stdout.write(script_text(json.load(f), shared_dir()))
        return 0
    if args.list:
        for fam, folder, name in jobs:
            what = "every row of metrics.json measured"
            if name != "metrics" or fam != "text":
                with open(os.path.join(folder, name + ".json")) as f:
                    what = json.load(f).get("what", "")
            print(f"{name if len(families) == 1 else fam + '/' + name}: {what}")
        return 0
    known = known_differences()
    skipped = [(fam, name) for fam, _, name in jobs if f"{fam}/{name}" in known]
    if not args.known:
        for fam, name in skipped:
            print(f"SKIP {fam}/{name}: known to differ ({known[fam + '/' + name]})")
        jobs = [j for j in jobs if f"{j[0]}/{j[2]}" not in known]
    args.lib = resolve_library(args.lib)
    args.child_env = child_environment(args.lib)
    if args.dump:
        os.makedirs(args.dump, exist_ok=True)
    print(f"library {args.lib}", flush=True)

    args.scratch = tempfile.mkdtemp(prefix="vartelix-scenes.")
    try:
        def work(job):
            fam, folder, name = job
            if name == "metrics" and fam == "text":
                return run_metrics(args)
            return run_scene(args, folder, name)
        failed, mended = [], []
        with concurrent.futures.ThreadPoolExecutor(max(1, args.jobs)) as pool:
            for (fam, _, name), (ok, msgs) in zip(jobs, pool.map(work, jobs)):
                label = name if len(families) == 1 else f"{fam}/{name}"
                if ok:
                    print(f"PASS {label}", flush=True)
                    if f"{fam}/{name}" in known:
                        mended.append(f"{fam}/{name}")
                else:
                    failed.append(label)
                    print(f"FAIL {label}: {msgs[0]}")
                    for m in msgs[1:]:
                        print("    " + m.replace("\n", "\n    "))
                    sys.stdout.flush()
    finally:
        shutil.rmtree(args.scratch, ignore_errors=True)
    if len(families) > 1:
        tally = []
        for fam in families:
            n = sum(1 for f, _, _ in jobs if f == fam)
            bad = sum(1 for label in failed if label.startswith(fam + "/"))
            tally.append(f"{fam} {n - bad}/{n}")
        print("by family: " + ", ".join(tally))
    print(f"{len(jobs) - len(failed)} of {len(jobs)} scenes pass"
          + (f"; {len(skipped)} known to differ" + (" (run)" if args.known else " skipped")
             if skipped else "")
          + (f"; failing: {' '.join(failed)}" if failed else ""))
    if mended:
        print("known to differ but passing now (remove their lines from known_differences.txt): "
              + " ".join(mended))
    return 1 if failed else 0


if __name__ == "__main__":
    try:
        sys.exit(main() or 0)
    except BrokenPipeError:  # output cut short by a pager or head
        sys.stderr.close()
        sys.exit(1)
