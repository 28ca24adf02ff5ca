#!/usr/bin/env python3
"""The Windows host writes PNG pictures: EndImage "NAME.png" and --png copies.

    png_pictures.py BUILD/vartelix-run.exe
"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "e2e"))

from e2e_support import read_png_rgb  # noqa: E402

SCRIPT = ('BeginImage 3 2 0x00FF0000\nPutPixelEx 0 0 0x000000FF\nEndImage "a.png"\n'
          'BeginImage 2 2 0x0000FF00\nEndImage "b.bmp"\n')
EXPECTED = {"a.png": (3, 2, [[(255, 0, 0), (0, 0, 255), (0, 0, 255)], [(0, 0, 255)] * 3]),
            "b.png": (2, 2, [[(0, 255, 0)] * 2] * 2)}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.split("\n\n")[1])
    exe = os.path.abspath(sys.argv[1])
    env = dict(os.environ, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    env.setdefault("WINEPREFIX", os.path.join(os.path.dirname(os.path.dirname(exe)), "wine-prefix"))
    env.pop("DISPLAY", None)
    problems = []
    with tempfile.TemporaryDirectory(prefix="vartelix-png.") as out:
        with open(os.path.join(out, "s.txt"), "w") as f:
            f.write(SCRIPT)
        p = subprocess.run(["wine", exe, "--png", "s.txt"], cwd=out, capture_output=True,
                           timeout=300, env=env)
        if p.returncode != 0:
            problems.append(f"exit status {p.returncode}: {p.stderr.decode('latin-1')[-300:]}")
        for name, expected in EXPECTED.items():
            try:
                got = read_png_rgb(os.path.join(out, name))
            except (OSError, AssertionError, ValueError) as e:
                problems.append(f"{name}: {e}")
                continue
            if got != expected:
                problems.append(f"{name} is {got}, want {expected}")
        left = sorted(set(os.listdir(out)) - {"s.txt", "a.png", "b.bmp", "b.png"})
        if left:
            problems.append(f"files left behind: {left}")
    label = f"PNG pictures with {os.path.basename(os.path.dirname(exe))}/vartelix-run.exe"
    print(f"FAIL {label}: " + "; ".join(problems) if problems else f"PASS {label}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
