#!/usr/bin/env python3
"""Fails when a platform file includes a header of a higher layer.

The platform's folders are layers. A file may include the public headers
(vxp/), headers of its own layer and headers of lower layers; an include
that reaches up, or a folder missing from the table, is printed and the
check exits with 1.

    tools/check_layers.py [platform-dir]
"""
import pathlib
import re
import sys

# Lowest first; folders on one line form one layer.
LAYERS = [
    ["trace"],                                  # the call record, failures tests ask for
    ["raster"],                                 # pixel formats, surfaces, spans, painters
    ["region"],                                 # banded regions and the clip sink
    ["stroke"],                                 # pen geometry: curves, wide outlines, steps
    ["path", "codecs"],                         # path points and their fill; file formats
    ["gdi"],                                    # the objects behind handles, device contexts
    ["draw", "text"],                           # what a drawing call paints, and those calls
    ["calls", "metafile"],                      # clip, region and path calls of a context
    ["kernel", "user", "comctl", "oleaut"],     # the other libraries' calls
    ["testing"],                                # test-only controls over all of the above
]
RANK = {folder: rank for rank, layer in enumerate(LAYERS) for folder in layer}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.M)


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                        pathlib.Path(__file__).resolve().parent.parent / "platform")
    faults = []
    for f in sorted(root.rglob("*")):
        if f.suffix not in (".h", ".cpp") or f.parts[len(root.parts)] == "include":
            continue
        folder = f.parts[len(root.parts)]
        if folder not in RANK:
            faults.append(f"{f.relative_to(root)}: folder '{folder}' has no layer in {__file__}")
            continue
        for target in INCLUDE.findall(f.read_text(errors="replace")):
            if target == "vxp":
                continue
            if target not in RANK:
                faults.append(f"{f.relative_to(root)}: includes from '{target}', which has no layer")
            elif RANK[target] > RANK[folder]:
                faults.append(f"{f.relative_to(root)}: '{folder}' includes from the higher '{target}'")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
