#!/usr/bin/env python3
"""Renders the references of new scene families twice and stores them as
test data.

    tools/store_references.py [--renderer DIR] [--data DIR] [-j N] STAGE FAMILY ...

STAGE is a folder laid out like the shared one (STAGE/reference/FAMILY/*.json,
as tools/corpus_scenes.py and tools/random_scenes.py write them). For each
family the reference renderer renders every scene (compare_scene.py --store,
which writes NAME.bmp and NAME.results.json beside it), then renders it again
from an empty cache and compares (--verify-stored): a scene whose two renders
differ is unstable under the renderer and is named in STAGE/unstable.txt. A
scene the renderer cannot render keeps no files and is named in
STAGE/unrendered.txt. The family is then copied into tests/data/reference/
with its pictures as PNG (tools/import_reference.py).

The scenes' file arguments are resolved against --data (default: the
repository's tests/data, which holds every file the scenes name). The
renderer folder is --renderer, else VARTELIX_RENDERER, else
../shared/reference-renderer beside the repository. Its cache lives under
ORACLE_HOME (give each user of the machine their own).
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)

import import_reference  # noqa: E402


def renderer_dir(given=None):
    return os.path.abspath(given or os.environ.get("VARTELIX_RENDERER")
                           or os.path.join(os.path.dirname(ROOT), "shared", "reference-renderer"))


def compare_scene(renderer, *args):
    cmd = [sys.executable, os.path.join(renderer, "compare_scene.py")] + list(args)
    env = dict(os.environ)
    env.pop("FONTCONFIG_FILE", None)  # the renderer pins its own fonts
    return subprocess.run(cmd, capture_output=True, text=True, env=env)


def failing_scenes(output):
    """Scene names on FAIL lines, with the line that follows each."""
    bad, last = {}, None
    for line in output.splitlines():
        m = re.match(r"FAIL (\S+?):? ", line + " ")
        if m:
            last = os.path.basename(m.group(1)).removesuffix(".json")
            bad[last] = line
        elif last and line.startswith("  "):
            bad[last] += " | " + line.strip()
    return bad


def store_family(renderer, stage, family, jobs, data):
    folder = os.path.join(stage, "reference", family)
    first = compare_scene(renderer, "--store", "--shared", data, "-j", str(jobs), folder)
    unrendered = failing_scenes(first.stdout)
    for name in unrendered:
        for suffix in (".json", ".results.json"):
            path = os.path.join(folder, name + suffix)
            if os.path.exists(path):
                os.remove(path)
    other_cache = tempfile.mkdtemp(prefix="second-render.")
    try:
        second = compare_scene(renderer, "--verify-stored", "--shared", data, "--cache",
                               other_cache, "-j", str(jobs), folder)
    finally:
        shutil.rmtree(other_cache, ignore_errors=True)
    unstable = failing_scenes(second.stdout)
    with open(os.path.join(stage, "unrendered.txt"), "a") as f:
        for name, why in sorted(unrendered.items()):
            f.write(f"{family}/{name} {why}\n")
    with open(os.path.join(stage, "unstable.txt"), "a") as f:
        for name, why in sorted(unstable.items()):
            f.write(f"{family}/{name} {why}\n")
    import_reference.import_family(stage, family)
    return unrendered, unstable


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("stage")
    ap.add_argument("families", nargs="+")
    ap.add_argument("--renderer")
    ap.add_argument("-j", type=int, default=6, help="renders at once (default 6)")
    ap.add_argument("--data", default=os.path.join(ROOT, "tests", "data"),
                    help="the folder the scenes' files are relative to (default tests/data)")
    args = ap.parse_args()
    renderer = renderer_dir(args.renderer)
    for family in args.families:
        unrendered, unstable = store_family(renderer, args.stage, family, args.j,
                                           os.path.abspath(args.data))
        print(f"{family}: {len(unrendered)} not rendered, {len(unstable)} unstable")
        for name in sorted(unrendered) + sorted(unstable):
            print("   ", name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
