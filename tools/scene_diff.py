#!/usr/bin/env python3
"""Draws scenes with the library and with the reference renderer and, where
they differ, finds the first call after which they differ.

    tools/scene_diff.py [--lib LIB] [--renderer DIR] [--data DIR] [--stored]
                        [--windows EXE] [-j N] [--json FILE] [--no-bisect]
                        SCENE.json|DIR ...

Each scene is drawn by the library (as tests/e2e/run_scenes.py draws it: one
child process per scene, text compared by the text rule) and by the
reference renderer (its compare_scene.py, run as a program; its renders are
cached under ORACLE_HOME). With --stored a scene's stored reference
(NAME.results.json and its pictures beside it) stands for the renderer's
first render, so a matching scene needs no renderer at all.

When they differ, the scene is cut to its first k calls (with an EndImage
after them, so the canvas is written) and k is bisected: the call printed is
the first one after which the two pictures or results differ, with the
messages of that cut scene and a window of the pixels around the first
difference (reference above, library below, '......' where equal). A scene
whose difference comes and goes along the calls bisects to one of the calls
where it appears.

--windows names the project's own Windows build (vartelix-run.exe beside its
vartelix.dll, as ./setup.sh windows makes it in build-windows/win64), a
second witness: a differing scene is also run through it under Wine (with
the prefix beside the build) and compared with the same reference. Where
the Windows build matches the reference, the library logic is right and
the difference lies in the platform layer; the witness is known to differ
for image lists, open paths, clip results and metafile text.

LIB is the library or a build folder (default: build-test/ of the repository,
else build/). Metafile text is compared by the text rule only with a build
that has the test controls, as build-test/ (./setup.sh test) has.
DIR for --renderer defaults to VARTELIX_RENDERER, else
../shared/reference-renderer beside the repository. --data is the folder the
scenes' file arguments are relative to (default: the repository's
tests/data, which holds corpora/ and reference/files/ as the shared folder
does). --json writes one record per scene (name, status, first call, pixel
count, first message), which tools/diff_classes.py groups.

Exit status: 0 when every scene matches, 1 when one differs, 2 for bad usage.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import types

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, os.path.join(ROOT, "tests", "windows"))

import run_scenes  # noqa: E402
from scene_pictures import Picture  # noqa: E402

WINDOW = 4  # pixels on each side of the first difference


def renderer_dir(given=None):
    return os.path.abspath(given or os.environ.get("VARTELIX_RENDERER")
                           or os.path.join(os.path.dirname(ROOT), "shared", "reference-renderer"))


def renderer_environment():
    """The renderer pins its own fonts; a font setting meant for the library
    (the tests' FONTCONFIG_FILE) would make it render with others."""
    env = dict(os.environ)
    env.pop("FONTCONFIG_FILE", None)
    return env


def find_scenes(paths):
    out = []
    for p in paths:
        if os.path.isdir(p):
            for base, _, files in os.walk(p):
                out += [os.path.join(base, f) for f in files
                        if f.endswith(".json") and not f.endswith(".results.json")]
        else:
            out.append(p)
    return sorted(out)


class Differ:
    def __init__(self, args):
        self.renderer = renderer_dir(args.renderer)
        self.data = os.path.abspath(args.data)
        default = next((os.path.join(ROOT, b) for b in ("build-test", "build")
                        if os.path.exists(os.path.join(ROOT, b, "src", run_scenes.vartelix.LIBRARY_NAME))),
                       None)
        lib = run_scenes.resolve_library(args.lib or default)
        os.environ["VARTELIX_SHARED_DIR"] = self.data
        self.scratch = tempfile.mkdtemp(prefix="scene-diff.")
        self.ctx = types.SimpleNamespace(lib=lib, timeout=120, scratch=self.scratch,
                                         child_env=run_scenes.child_environment(lib))
        self.windows = None
        if args.windows:
            import wine_scenes
            exe = os.path.abspath(args.windows)
            prefix = os.path.join(os.path.dirname(os.path.dirname(exe)), "wine-prefix")
            self.windows = (wine_scenes, wine_scenes.Wine(exe, prefix, 120))

    def witness(self, folder, stem):
        """What the Windows build says about a scene with a reference beside it."""
        wine_scenes, wine = self.windows
        ctx = types.SimpleNamespace(scratch=self.scratch, dump=None)
        msgs, _ = wine_scenes.run_scene(ctx, wine, folder, stem)
        return msgs

    def render(self, scene_path):
        """Stores the renderer's reference beside the scene; None or why not."""
        p = subprocess.run([sys.executable, os.path.join(self.renderer, "compare_scene.py"),
                            "--store", "--shared", self.data, "-j", "1", scene_path],
                           capture_output=True, text=True, env=renderer_environment())
        if p.returncode != 0 or not p.stdout.startswith("REF"):
            lines = [l for l in (p.stdout + p.stderr).splitlines() if l.strip()]
            return (lines[0] if lines else f"exit status {p.returncode}")
        return None

    def library(self, folder, stem):
        """(matches, messages, folder holding the library's pictures)."""
        dump = tempfile.mkdtemp(prefix=stem + ".lib.", dir=self.scratch)
        self.ctx.dump = dump
        ok, msgs = run_scenes.run_scene(self.ctx, folder, stem)
        return ok, msgs, dump

    def check(self, scene, work, stem, stored_from=None):
        """Draws `scene` both ways in a folder of its own: (status, messages, folder, dump)."""
        folder = os.path.join(work, stem)
        os.makedirs(folder, exist_ok=True)
        scene = dict(scene, name=stem)
        path = os.path.join(folder, stem + ".json")
        with open(path, "w") as f:
            json.dump(scene, f)
        if stored_from:
            for name in os.listdir(stored_from[0]):
                if name.startswith(stored_from[1] + ".") and name != stored_from[1] + ".json":
                    shutil.copy(os.path.join(stored_from[0], name), folder)
        else:
            why = self.render(path)
            if why:
                return "unrendered", [why], folder, None
        ok, msgs, dump = self.library(folder, stem)
        return ("match" if ok else "differ"), msgs, folder, dump

    def diff_scene(self, scene_path, stored, bisect):
        with open(scene_path) as f:
            scene = json.load(f)
        stem = scene["name"]
        work = tempfile.mkdtemp(prefix=stem + ".", dir=self.scratch)
        src = os.path.dirname(os.path.abspath(scene_path))
        has_stored = os.path.exists(os.path.join(src, stem + ".results.json"))
        status, msgs, folder, dump = self.check(scene, work, stem,
                                                (src, stem) if stored and has_stored else None)
        record = {"scene": stem, "path": scene_path, "status": status,
                  "message": msgs[0] if msgs else ""}
        witness = []
        if status == "differ" and self.windows:
            wmsgs = self.witness(folder, stem)
            record["windows"] = "match" if not wmsgs else "differ"
            witness = (["the Windows build matches the reference"] if not wmsgs else
                       ["the Windows build differs too: " + wmsgs[0]])
        if status != "differ" or not bisect:
            return record, msgs, witness
        calls = scene["calls"]
        lo, hi, last = 0, len(calls), (msgs, folder, dump)
        while hi - lo > 1:
            mid = (lo + hi) // 2
            cut = calls[:mid] + ([] if calls[mid - 1][0] == "EndImage" else [["EndImage"]])
            st, m, fo, du = self.check(dict(scene, calls=cut), work, f"{stem}_cut{mid}")
            if st == "differ":
                hi, last = mid, (m, fo, du)
            elif st == "match":
                lo = mid
            else:  # the renderer cannot draw this cut: look further on
                lo = mid
        call = calls[hi - 1]
        record.update(first_call=hi - 1, export=call[0], args=call[1:],
                      message=last[0][0] if last[0] else "",
                      pixels=pixel_count(last[0]))
        lines = [f"call {hi - 1} {call[0]}({', '.join(json.dumps(a) for a in call[1:])})"
                 " is the first after which they differ:"]
        lines += ["  " + m for m in last[0] if not m.lstrip().startswith("diff: ")]
        lines += pixel_window(last[0], last[1], last[2])
        return record, msgs, witness + lines

    def close(self):
        shutil.rmtree(self.scratch, ignore_errors=True)


def pixel_count(msgs):
    for m in msgs:
        hit = re.match(r"\S+: (\d+) pixels differ", m)
        if hit:
            return int(hit.group(1))
    return 0


def pixel_window(msgs, ref_dir, lib_dir):
    """The pixels around the first difference a message names, in hex."""
    name = first = None
    for m in msgs:
        hit = re.match(r"(\S+\.bmp): \d+ pixels differ", m)
        if hit and name is None:
            name = hit.group(1)
            continue
        hit = re.match(r"\s*\((-?\d+),(-?\d+)\) want", m)
        if hit and name and first is None:
            first = int(hit.group(1)), int(hit.group(2))
    if not name or not first or not lib_dir:
        return []
    try:
        ref = Picture(run_scenes.reference_picture(ref_dir, name))
        got = Picture(os.path.join(lib_dir, name))
    except (OSError, ValueError):
        return []
    x0, x1 = max(0, first[0] - WINDOW), min(ref.width, first[0] + WINDOW + 1)
    y0, y1 = max(0, first[1] - WINDOW), min(ref.height, first[1] + WINDOW + 1)
    out = [f"  {name} x {x0}..{x1 - 1}, y {y0}..{y1 - 1}: reference, then library"
           " ('......' where equal)"]
    for y in range(y0, y1):
        out.append(f"  {y:5} " + " ".join(f"{ref.pixel(x, y):06X}" for x in range(x0, x1)))
    out.append("")
    for y in range(y0, y1):
        out.append(f"  {y:5} " + " ".join(
            "......" if got.pixel(x, y) == ref.pixel(x, y) else f"{got.pixel(x, y):06X}"
            for x in range(x0, x1)))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                 formatter_class=argparse.RawDescriptionHelpFormatter,
                                 epilog=__doc__.split("\n\n", 2)[2])
    ap.add_argument("scenes", nargs="+")
    ap.add_argument("--lib")
    ap.add_argument("--renderer")
    ap.add_argument("--data", default=os.path.join(ROOT, "tests", "data"))
    ap.add_argument("--stored", action="store_true", help="check against stored references first")
    ap.add_argument("--no-bisect", action="store_true", help="only say which scenes differ")
    ap.add_argument("--windows", metavar="EXE", help="the Windows build's vartelix-run.exe, a second witness")
    ap.add_argument("-j", type=int, default=6, help="scenes at once (default 6)")
    ap.add_argument("--json", help="write one record per scene to this file")
    args = ap.parse_args()
    scenes = find_scenes(args.scenes)
    if not scenes:
        ap.error("no scenes found")
    differ = Differ(args)
    records, counts = [], {}
    try:
        with concurrent.futures.ThreadPoolExecutor(max(1, args.j)) as pool:
            jobs = [pool.submit(differ.diff_scene, s, args.stored, not args.no_bisect)
                    for s in scenes]
            for scene, job in zip(scenes, jobs):
                try:
                    record, msgs, lines = job.result()
                except Exception as e:  # one broken scene must not end the run
                    record, msgs, lines = ({"scene": os.path.basename(scene), "path": scene,
                                            "status": "error", "message": repr(e)}, [repr(e)], [])
                records.append(record)
                counts[record["status"]] = counts.get(record["status"], 0) + 1
                word = {"match": "SAME", "differ": "DIFF", "unrendered": "NOREF",
                        "error": "ERROR"}[record["status"]]
                print(f"{word} {record['scene']}" + (f": {msgs[0]}" if msgs else ""))
                for line in lines:
                    print("    " + line)
                sys.stdout.flush()
    finally:
        differ.close()
    if args.json:
        with open(args.json, "w") as f:
            for r in records:
                f.write(json.dumps(r) + "\n")
    print(", ".join(f"{n} {k}" for k, n in sorted(counts.items())))
    return 1 if counts.get("differ") or counts.get("error") else 0


if __name__ == "__main__":
    sys.exit(main())
