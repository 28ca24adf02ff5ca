#!/usr/bin/env python3
"""Fails when a platform file reaches up a layer, or two files call each other.

The platform's folders are layers. A file may include the public headers
(vxp/), headers of its own layer and headers of lower layers, and may call
the functions of files of its own or lower layers. Calls are seen by name:
each function declared in a header (a public one under vxp/ or a folder's
own) and defined in exactly one .cpp file belongs to that file, and a file
naming it followed by "(" calls it. Methods, function pointers and names
defined twice are out of its sight. Besides reaching up, no two files may
call each other both ways. Each fault is printed and the check exits with 1.

    tools/check_layers.py [platform-dir]
"""
import collections
import pathlib
import re
import sys

# Lowest first; folders on one line form one layer.
LAYERS = [
    ["trace"],                                  # the call record, failures tests ask for
    ["raster"],                                 # pixel formats, surfaces, spans, painters
    ["region", "codecs"],                       # banded regions and the clip sink; file formats
    ["kernel", "oleaut"],                       # files (opened as the readers open them), memory, strings
    ["stroke"],                                 # pen geometry: curves, wide outlines, steps
    ["path"],                                   # path points and their fill
    ["gdi"],                                    # the objects behind handles, device contexts
    ["draw"],                                   # what a drawing call paints, and those calls
    ["calls"],                                  # clip, region and path calls of a context
    ["text"],                                   # fonts and the text calls
    ["metafile"],                               # reading and playing metafiles
    ["user", "comctl"],                         # the window manager's and common controls' calls
    ["testing"],                                # test-only controls over all of the above
]
RANK = {folder: rank for rank, layer in enumerate(LAYERS) for folder in layer}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.M)
DECLARATION = re.compile(r"^(?:[\w:<>,*&]+[ *&]+)+(\w+)\s*\([^;{}]*\)\s*(?:noexcept\s*)?;", re.M)
DEFINITION = re.compile(r"^(?:[\w:<>,*&]+[ *&]+)+(?:\w+::)*(\w+)\s*\([^;{}]*\)\s*(?:const\s*)?(?:noexcept\s*)?\{",
                        re.M)
CALL = re.compile(r"(?<![\w.>])(?:\w+::)*(\w+)\s*\(")


def code_of(text):
    """The text without comments and string literals."""
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r'"(\\.|[^"\\])*"', '""', text)


def include_faults(root, files):
    faults = []
    for f, text in files.items():
        folder = f.parts[len(root.parts)]
        for target in INCLUDE.findall(text):
            if target == "vxp":
                continue
            if target not in RANK:
                faults.append(f"{f.relative_to(root)}: includes from '{target}', which has no layer")
            elif RANK[target] > RANK[folder]:
                faults.append(f"{f.relative_to(root)}: '{folder}' includes from the higher '{target}'")
    return faults


def included(root, files):
    """Each file's headers, as the preprocessor reaches them."""
    direct = {}
    for f, text in files.items():
        direct[f] = {root / "include" / t if t.startswith("vxp/") else root / t
                     for t in re.findall(r'^\s*#\s*include\s+"([^"]+)"', text, re.M)}
    seen = {}

    def reach(f, path=()):
        if f in seen:
            return seen[f]
        out = set()
        for h in direct.get(f, ()):
            if h in path:
                continue
            out.add(h)
            out |= reach(h, path + (f,))
        seen[f] = out
        return out
    return {f: reach(f) | {f} for f in files}


def call_faults(root, files):
    files = dict(files)
    for h in (root / "include" / "vxp").glob("*.h"):
        files[h] = h.read_text(errors="replace")
    code = {f: code_of(t) for f, t in files.items()}
    sees = included(root, files)
    declared_in = collections.defaultdict(set)
    for f, c in code.items():
        if f.suffix == ".h":
            for name in DECLARATION.findall(c):
                declared_in[name].add(f)
    defined_in = collections.defaultdict(set)
    for f, c in code.items():
        if f.suffix == ".cpp":
            for name in DEFINITION.findall(c):
                if name in declared_in:
                    defined_in[name].add(f)
    owner = {name: next(iter(fs)) for name, fs in defined_in.items() if len(fs) == 1}
    calls = collections.defaultdict(set)  # (caller, callee) -> names
    for f, c in code.items():
        for name in CALL.findall(c):
            # A name is a call of that function only where its declaration is seen.
            if name in owner and owner[name] != f and declared_in[name] & sees[f]:
                calls[(f, owner[name])].add(name)
    faults = []
    for (caller, callee), names in sorted(calls.items()):
        if "include" in caller.relative_to(root).parts[:1]:
            continue
        a, b = caller.parts[len(root.parts)], callee.parts[len(root.parts)]
        if RANK[b] > RANK[a]:
            faults.append(f"{caller.relative_to(root)}: '{a}' calls {', '.join(sorted(names))} "
                          f"of the higher '{b}'")
        if (callee, caller) in calls and str(caller) < str(callee):
            back = calls[(callee, caller)]
            faults.append(f"{caller.relative_to(root)} and {callee.relative_to(root)} call each other "
                          f"({', '.join(sorted(names))}; {', '.join(sorted(back))})")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                        pathlib.Path(__file__).resolve().parent.parent / "platform")
    faults = []
    files = {}
    for f in sorted(root.rglob("*")):
        if f.suffix not in (".h", ".cpp") or f.parts[len(root.parts)] == "include":
            continue
        folder = f.parts[len(root.parts)]
        if folder not in RANK:
            faults.append(f"{f.relative_to(root)}: folder '{folder}' has no layer in {__file__}")
            continue
        files[f] = f.read_text(errors="replace")
    faults += include_faults(root, files)
    faults += call_faults(root, files)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
