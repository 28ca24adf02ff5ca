#!/usr/bin/env python3
"""Runs the reference scenes through a Windows build under Wine.

    wine_scenes.py --exe BUILD/vartelix-run.exe [--expect FILE] [--dump DIR]
                   [-j N] [FAMILY ...]

Each scene becomes a script for vartelix-run.exe, which loads vartelix.dll
from its own folder by name, the way a script host does, and runs in a fresh
Wine process of its own. What it prints and the BMP files it writes are
compared with the references exactly as the Linux scene runner compares the
binding's (tests/e2e/run_scenes.py): results call by call, pictures pixel by
pixel, text by the close rule. No family named means every family.

--expect names the scenes that must pass (lines "FAMILY [SCENE ...]" as in
tests/e2e/scene_families.txt); any other scene may fail and is only counted.
A run that does not finish fails whatever the list says, unless a line
"crashes BUILD FAMILY SCENE ..." names the scene for this build (the folder
of the exe, win32 or win64) as one that Wine itself cannot play.

The figures per family come last; the exit status is 1 when an expected
scene fails or a run crashed, else 0.
"""

import argparse
import concurrent.futures
import copy
import fnmatch
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, os.path.join(ROOT, "python"))

import run_scenes  # noqa: E402
import vartelix  # noqa: E402
from scene_pictures import text_colours  # noqa: E402

RESULT = re.compile(r"^(\d+): (.*) -> (.*)$")
REPORT = re.compile(r"^.*?:(\d+): (.*)$")
NOT_EXPORTED = " is not exported by this build of the library"
# The host's own report of an EndImage without a file, which the scenes read
# from the folder instead.
WROTE_NO_FILE = "EndImage wrote no file"
# Reports about a call that was still made, whose result is printed: a
# picture file it could not open, an image list it did not load, warnings.
CALL_MADE = ("warning: ", "unable to open image ", "unable to load image list ")
# vartelix-run's exit status for a finished run, with and without bad lines.
FINISHED = (0, 1)


def windows_path(path):
    """A Unix path as Wine's drive Z: names it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def unquote(text):
    """The bytes of a string as vartelix-run prints it: "..." with \\" \\\\ \\xNN."""
    body, out, i = text[1:-1], bytearray(), 0
    while i < len(body):
        c = body[i]
        if c == "\\" and body[i + 1] == "x":
            out.append(int(body[i + 2:i + 4], 16))
            i += 4
        elif c == "\\":
            out.append(ord(body[i + 1]))
            i += 2
        else:
            out.append(ord(c))
            i += 1
    return bytes(out)


def untouched(word):
    return run_scenes.SENTINEL if word == "untouched" else int(word)


def parse_value(name, text):
    """The record fields of one printed result."""
    if name == "ImageGetClipBox":
        m = re.match(r"(-?\d+) \((.*)\)", text)
        value, box = int(m.group(1)), m.group(2)
        if box == "untouched":
            return {"value": value, "box": [run_scenes.SENTINEL] * 4}
        return {"value": value, "box": [untouched(w.strip()) for w in box.split(",")]}
    if name == "ImageGetTextSize":
        w, h = text.split(" x ")
        return {"width": untouched(w), "height": untouched(h)}
    if name == "GetFontName":
        return {"value": None if text == "null" else vartelix.decode_ansi(unquote(text))}
    return {"value": int(text.split()[0])}  # colours add their hex form


class Wine:
    def __init__(self, exe, prefix, timeout):
        self.exe, self.timeout = os.path.abspath(exe), timeout
        self.env = dict(os.environ, WINEPREFIX=os.path.abspath(prefix), WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        self.env.pop("DISPLAY", None)  # the same headless platform everywhere

    def run(self, script_path, out_dir):
        cmd = ["wine", self.exe, "--numbered", "--strict", "-C", windows_path(out_dir),
               windows_path(script_path)]
        # Wine now and then hangs while it starts several programs at once in
        # a prefix; a run that times out is tried once more before it counts.
        for attempt in range(2):
            try:
                p = subprocess.run(cmd, capture_output=True, timeout=self.timeout, env=self.env)
                break
            except subprocess.TimeoutExpired:
                if attempt == 1:
                    return "", "", f"timed out after {self.timeout} s, twice"
        out = p.stdout.decode("latin-1").replace("\r", "")
        err = p.stderr.decode("latin-1").replace("\r", "")
        problem = None
        if p.returncode not in FINISHED:
            tail = [l for l in err.splitlines() if l.strip()][-15:]
            problem = (f"vartelix-run.exe did not finish (exit status {p.returncode})"
                       + "".join("\n    | " + l for l in tail))
        return out, err, problem


def scene_script(scene, shared, offcanvas_text=False):
    """The scene as a script whose call i is on line i + 2, ending with a release."""
    scene = copy.deepcopy(scene)
    scene["what"] = ""
    if offcanvas_text:
        for call in scene["calls"]:
            if call[0] == "ImageTextOut" and len(call) > 3 and call[1]:
                call[1], call[2], call[3] = " ", -30000, -30000
    return run_scenes.script_text(scene, shared) + "EndImage\n"


def records(scene, out, err, out_dir):
    """What the Linux runner's child reports, rebuilt from the host's output."""
    printed, errors = {}, {}
    for line in out.splitlines():
        m = RESULT.match(line)
        if m:
            printed[int(m.group(1)) - 2] = m.group(3)
    for line in err.splitlines():
        m = REPORT.match(line)
        if m and not m.group(2).startswith(CALL_MADE):
            errors[int(m.group(1)) - 2] = m.group(2)
    recs, k = [], 0
    for i, call in enumerate(scene["calls"]):
        name = call[0]
        rec = {"call": i, "export": name}
        if i in errors and not errors[i].startswith(WROTE_NO_FILE):
            msg = errors[i]
            rec["error"] = f"{name} is not exported" if msg.endswith(NOT_EXPORTED) else msg
        elif name == "EndImage":
            k += 1
            rec["file"] = f"{scene['name']}.bmp" if k == 1 else f"{scene['name']}.{k}.bmp"
            rec["written"] = os.path.exists(os.path.join(out_dir, rec["file"]))
        elif i in printed:
            try:
                rec.update(parse_value(name, printed[i]))
            except (ValueError, AttributeError, IndexError):
                rec["error"] = f"cannot read the result {printed[i]!r}"
        recs.append(rec)
    return recs


def run_one(wine, scene, out_dir, shared, offcanvas_text=False):
    path = os.path.join(out_dir, "scene.txt")
    with open(path, "w", newline="\n") as f:
        f.write(scene_script(scene, shared, offcanvas_text))
    out, err, problem = wine.run(path, out_dir)
    return records(scene, out, err, out_dir), problem


def run_scene(args, wine, folder, stem):
    with open(os.path.join(folder, stem + ".json")) as f:
        scene = json.load(f)
    with open(os.path.join(folder, stem + ".results.json")) as f:
        expected = json.load(f)
    shared = windows_path(run_scenes.shared_dir())
    out_dir = tempfile.mkdtemp(prefix=stem + ".", dir=args.scratch)
    recs, problem = run_one(wine, scene, out_dir, shared)
    msgs = [problem] if problem else []
    msgs += run_scenes.compare_results(scene, expected, recs)
    inks = text_colours(scene)
    under_dir = None
    if inks and not problem:
        under_dir = tempfile.mkdtemp(prefix=stem + ".under.", dir=args.scratch)
        _, uproblem = run_one(wine, scene, under_dir, shared, offcanvas_text=True)
        if uproblem:
            msgs.append("drawing the scene without its text: " + uproblem)
    written = {r["call"]: r for r in recs if "written" in r}
    msgs += run_scenes.compare_images(expected, written, bool(problem), folder, out_dir, under_dir,
                                      args.dump, inks)
    if args.dump:
        for name in os.listdir(out_dir):
            if name.endswith(".bmp"):
                shutil.copy(os.path.join(out_dir, name), os.path.join(args.dump, name))
    return msgs, bool(problem)


def run_metrics(args, wine):
    """Every row of text/metrics.json measured in one run."""
    with open(os.path.join(run_scenes.shared_dir(), "reference", "text", "metrics.json")) as f:
        rows = json.load(f)
    calls = [["BeginImage", 16, 16, 0xFFFFFF]]
    for r in rows:
        calls.append(["ImageGetTextSize", r["text"], r["face"], r["size"], r["weight"],
                      r["italic"], r["underline"], r["strikeout"]])
    calls.append(["EndImage"])
    scene = {"name": "metrics", "calls": calls}
    out_dir = tempfile.mkdtemp(prefix="metrics.", dir=args.scratch)
    recs, problem = run_one(wine, scene, out_dir, "")
    msgs = [problem] if problem else []
    bad = [i for i, row in enumerate(rows)
           if (recs[i + 1].get("width"), recs[i + 1].get("height")) != (row["width"], row["height"])]
    if bad:
        faces = {}
        for i in bad:
            faces[rows[i]["face"]] = faces.get(rows[i]["face"], 0) + 1
        msgs.append(f"{len(bad)} of {len(rows)} rows differ ("
                    + ", ".join(f"{face} {n}" for face, n in faces.items()) + ")")
        for i in bad[:run_scenes.SHOW_RESULTS]:
            row, r = rows[i], recs[i + 1]
            msgs.append(f"  row {i}: {row['face']!r} {row['size']} {row['weight']}: want "
                        f"{row['width']} x {row['height']}, got {r.get('width')} x {r.get('height')}")
    return msgs, bool(problem)


def read_expectations(path, build):
    """({family: [scene patterns]} (empty list: the whole family) that must
    pass, {(family, scene)} known to end in a crash of Wine with this build)."""
    wanted, crashes = {}, set()
    if not path:
        return wanted, crashes
    with open(path) as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if words and words[0] == "crashes":
                if len(words) > 3 and words[1] == build:
                    crashes.update((words[2], scene) for scene in words[3:])
            elif words:
                wanted.setdefault(words[0], []).extend(words[1:])
    return wanted, crashes


def expected_to_pass(wanted, family, name):
    if family not in wanted:
        return False
    return not wanted[family] or any(fnmatch.fnmatchcase(name, p) for p in wanted[family])


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                 formatter_class=argparse.RawDescriptionHelpFormatter,
                                 epilog=__doc__.split("\n\n", 2)[2])
    ap.add_argument("families", nargs="*")
    ap.add_argument("--exe", required=True, help="vartelix-run.exe beside its vartelix.dll")
    ap.add_argument("--prefix", help="the Wine prefix (default: wine-prefix beside the build)")
    ap.add_argument("--expect", help="the scenes that must pass")
    ap.add_argument("--dump", metavar="DIR", help="keep the written BMPs and diff pictures here")
    ap.add_argument("-j", "--jobs", type=int, default=min(8, os.cpu_count() or 1))
    ap.add_argument("--timeout", type=float, default=120, help="seconds per run")
    ap.add_argument("-q", "--quiet", action="store_true", help="print failures and figures only")
    args = ap.parse_args()

    prefix = args.prefix or os.path.join(os.path.dirname(os.path.dirname(
        os.path.abspath(args.exe))), "wine-prefix")
    wine = Wine(args.exe, prefix, args.timeout)
    build = os.path.basename(os.path.dirname(os.path.abspath(args.exe)))
    wanted, known_crashes = read_expectations(args.expect, build)
    ref = os.path.join(run_scenes.shared_dir(), "reference")
    families = args.families or [f for f in sorted(os.listdir(ref))
                                 if f != "files" and os.path.isdir(os.path.join(ref, f))]
    jobs = []
    for fam in families:
        folder = os.path.join(ref, fam)
        if not os.path.isdir(folder):
            ap.error(f"no family {fam!r} in {ref}")
        names = run_scenes.scene_names(folder) + (["metrics"] if fam == "text" else [])
        jobs += [(fam, folder, n) for n in names]
    if args.dump:
        os.makedirs(args.dump, exist_ok=True)
    print(f"library {os.path.join(os.path.dirname(os.path.abspath(args.exe)), 'vartelix.dll')}",
          flush=True)

    args.scratch = tempfile.mkdtemp(prefix="vartelix-wine.")
    outcome = {}
    try:
        def work(job):
            fam, folder, name = job
            try:
                if fam == "text" and name == "metrics":
                    return run_metrics(args, wine)
                return run_scene(args, wine, folder, name)
            except (OSError, ValueError, KeyError) as e:
                return [f"cannot run the scene: {e}"], False
        with concurrent.futures.ThreadPoolExecutor(max(1, args.jobs)) as pool:
            for (fam, _, name), (msgs, crashed) in zip(jobs, pool.map(work, jobs)):
                must = expected_to_pass(wanted, fam, name)
                if crashed and (fam, name) in known_crashes:
                    crashed = False
                    msgs[0] = "Wine's own crash, as known: " + msgs[0].split("\n")[0]
                outcome[(fam, name)] = (not msgs, crashed, must)
                label = f"{fam}/{name}"
                if not msgs:
                    if not args.quiet:
                        print(f"PASS {label}", flush=True)
                    continue
                if must or crashed or not args.quiet:
                    tag = "FAIL" if must or crashed else "differs"
                    print(f"{tag} {label}: {msgs[0]}")
                    for m in msgs[1:6]:
                        print("    " + m.replace("\n", "\n    "))
                    sys.stdout.flush()
    finally:
        shutil.rmtree(args.scratch, ignore_errors=True)

    tally = []
    for fam in families:
        mine = [v for (f, _), v in outcome.items() if f == fam]
        tally.append(f"{fam} {sum(1 for ok, _, _ in mine if ok)}/{len(mine)}")
    print("by family: " + ", ".join(tally))
    passed = sum(1 for ok, _, _ in outcome.values() if ok)
    crashed = [f"{f}/{n}" for (f, n), (_, c, _) in outcome.items() if c]
    regressed = [f"{f}/{n}" for (f, n), (ok, _, must) in outcome.items() if must and not ok]
    print(f"{passed} of {len(outcome)} scenes match the references under Wine"
          + (f"; expected to pass but did not: {' '.join(regressed)}" if regressed else "")
          + (f"; did not finish: {' '.join(crashed)}" if crashed else ""))
    return 1 if regressed or crashed else 0


if __name__ == "__main__":
    sys.exit(main())
