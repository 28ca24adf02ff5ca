#!/usr/bin/env python3
"""Files per second of vartelix-convert on the test data's corpora (every EMF,
WMF, BMP, icon and cursor file it can read), with 1, 4 and all cores, and in
the same run the floor: the same number of 1 x 1 bitmaps, whose drawing
costs nothing, so that what is left is the per-file cost of the processes,
the canvas and the file writing.

    bench/hosts/convert_scaling.py [--repeat N] [--lib PATH]

Needs a release build (./setup.sh), whose library the converter loads.
"""

import argparse
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "python"))

from vartelix.convert import _cores, expand  # noqa: E402
from vartelix.picture_files import UnidentifiedImageError, identify  # noqa: E402

CONVERT = os.path.join(ROOT, "tools", "vartelix-convert")
# The pictures are written to memory where it can be, so that the file
# system's own speed stays out of the figures.
OUT_ROOT = "/dev/shm" if os.access("/dev/shm", os.W_OK) else None


def readable(files):
    good = []
    for path in files:
        try:
            kind, (w, h) = identify(path)
        except (OSError, UnidentifiedImageError):
            continue
        if w * h <= 4096 * 4096:
            good.append(path)
    return good


def corpus(folder, files, repeat):
    """Copies of files, repeat times, under folder; their count."""
    n = 0
    for r in range(repeat):
        for path in files:
            n += 1
            shutil.copy(path, os.path.join(folder, f"{r}_{n}_{os.path.basename(path)}"))
    return n


def rate(folder, jobs, env):
    """(files per second, CPU milliseconds per file) of one conversion of folder."""
    out = tempfile.mkdtemp(prefix="vartelix-bench-out.", dir=OUT_ROOT)
    try:
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.monotonic()
        r = subprocess.run([sys.executable, CONVERT, folder, "-o", out, "-j", str(jobs), "-q"],
                           env=env, capture_output=True, text=True)
        seconds = time.monotonic() - start
        if r.returncode != 0:
            raise SystemExit(f"the converter failed:\n{r.stderr[-2000:]}")
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = (after.ru_utime + after.ru_stime) - (before.ru_utime + before.ru_stime)
        n = len(os.listdir(out))
        return n / seconds, 1000 * cpu / n
    finally:
        shutil.rmtree(out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--repeat", type=int, default=3)
    ap.add_argument("--lib", default=os.path.join(ROOT, "build", "src", "libvartelix.so"))
    args = ap.parse_args()
    env = dict(os.environ, VARTELIX_LIBRARY=os.path.abspath(args.lib))
    files = readable(expand([os.path.join(ROOT, "tests", "data", "corpora")]))
    cores = _cores()
    with tempfile.TemporaryDirectory(prefix="vartelix-bench.") as work:
        pictures, floor = os.path.join(work, "pictures"), os.path.join(work, "floor")
        os.mkdir(pictures)
        os.mkdir(floor)
        n = corpus(pictures, files, args.repeat)
        tiny = os.path.join(work, "tiny.bmp")
        with open(tiny, "wb") as f:  # a 1 x 1 24-bit bitmap
            f.write(b"BM" + (58).to_bytes(4, "little") + bytes(4) + (54).to_bytes(4, "little") +
                    (40).to_bytes(4, "little") + (1).to_bytes(4, "little") * 2 +
                    (1).to_bytes(2, "little") + (24).to_bytes(2, "little") + bytes(24) + bytes(4))
        corpus(floor, [tiny] * len(files), args.repeat)
        print(f"{n} files ({len(files)} of the corpora, {args.repeat} times); {cores} cores")
        print(f"load average before: {os.getloadavg()[0]:.1f} (other work on the machine "
              "takes cores from the parallel runs)")
        print(f"{'jobs':>5} {'files/s':>9} {'speed-up':>9} {'CPU ms/file':>12} "
              f"{'floor files/s':>14} {'floor CPU ms':>13}")
        base = None
        for jobs in sorted({1, 4, cores}):
            (got, cpu), (least, least_cpu) = rate(pictures, jobs, env), rate(floor, jobs, env)
            base = base or got
            print(f"{jobs:>5} {got:>9.1f} {got / base:>8.2f}x {cpu:>12.2f} {least:>14.1f} "
                  f"{least_cpu:>13.2f}")


if __name__ == "__main__":
    main()
