#!/usr/bin/env python3
"""Fails when an export's body does not run inside the error boundary.

Every `extern "C" VX_API` function in src/ must begin with vartelix::guarded
(src/canvas/export_boundary.h), so that no exception reaches a host.

    tools/check_export_boundary.py [src-dir]
"""
import pathlib
import re
import sys

EXPORT = re.compile(r'extern "C" VX_API \w+ VX_CALL (\w+)\([^{]*\{\s*\n\s*(.*)')


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                        pathlib.Path(__file__).resolve().parent.parent / "src")
    faults = []
    for f in sorted(root.rglob("*.cpp")):
        for m in EXPORT.finditer(f.read_text(errors="replace")):
            if not re.match(r"(return )?vartelix::guarded\b", m.group(2)):
                faults.append(f"{f.relative_to(root)}: {m.group(1)} does not start with vartelix::guarded")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
