#!/usr/bin/env python3
"""Runs bad_input.txt through a Windows build under Wine.

    bad_input.py BUILD/vartelix-run.exe

The script must run to its end: every line is called (vartelix-run.exe
reports nothing but files not written or read and a canvas not there), the last canvas
still draws, and none of the calls that must fail left a file behind.
"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "bad_input.txt")
LAST_RESULT = "GetPixelEx 1 1 -> 255 (0x000000FF)"
# The host's exit status when it reported a line, and the one report expected.
REPORTED = 1
# The reports the script's lines give: files not written or not read, and
# warnings of a canvas that is not there.
EXPECTED_REPORTS = (": EndImage wrote no file ", ": unable to open image ",
                    ": unable to load image list ", ": warning: ")


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.split("\n\n")[1])
    exe = os.path.abspath(sys.argv[1])
    env = dict(os.environ, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    env.setdefault("WINEPREFIX", os.path.join(os.path.dirname(os.path.dirname(exe)), "wine-prefix"))
    env.pop("DISPLAY", None)
    problems = []
    with tempfile.TemporaryDirectory(prefix="vartelix-bad-input.") as out:
        p = subprocess.run(["wine", exe, "--quiet-missing", "-C", windows_path(out),
                            windows_path(SCRIPT)], capture_output=True, timeout=300, env=env)
        stdout = p.stdout.decode("latin-1").replace("\r", "")
        stderr = p.stderr.decode("latin-1").replace("\r", "")
        lines = [l for l in stdout.splitlines() if l.strip()]
        reports = [l for l in stderr.splitlines() if l.strip()]
        others = [l for l in reports if not any(r in l for r in EXPECTED_REPORTS)]
        if p.returncode not in (0, REPORTED) or others:
            tail = (others or reports)[-10:]
            problems.append(f"exit status {p.returncode}" + "".join("\n    | " + l for l in tail))
        if not lines or lines[-1] != LAST_RESULT:
            problems.append(f"the last result is {lines[-1] if lines else 'missing'!r}, "
                            f"want {LAST_RESULT!r}")
        left = sorted(os.listdir(out))
        if left:
            problems.append(f"files written by calls that must fail: {left}")
    label = f"bad input with {os.path.join(os.path.basename(os.path.dirname(exe)), 'vartelix.dll')}"
    if problems:
        print(f"FAIL {label}: " + "; ".join(problems))
    else:
        print(f"PASS {label}: {len(lines)} results, the script ran to its end")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
