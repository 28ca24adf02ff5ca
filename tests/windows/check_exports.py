#!/usr/bin/env python3
"""Checks the Windows builds' export tables and calling convention.

    check_exports.py WIN32_BUILD WIN64_BUILD

Each build folder holds vartelix.dll and the library's archive
(src/libvartelix_core.a). For each DLL:

- its export table (objdump -p) names exactly the names of
  exports/vartelix.exports that the sources define, undecorated, and among
  them every export tests/e2e/built_exports.txt lists;
- it imports only from system DLLs: none of the compiler's runtime DLLs;
- vartelix-run.exe beside it imports only from system DLLs too, and not
  from vartelix.dll, which it loads by name as a script host does.

For the 32-bit build, every exported function is stdcall with the argument
size its declaration in include/vartelix.h gives (4 bytes a parameter): the
archive's symbols carry the size as the compiler decorated them
(_BeginImage@12) before the module definition file strips it.
"""

import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "python"))

from vartelix.exports import EXPORTS  # noqa: E402
SYSTEM_DLLS = {"kernel32.dll", "gdi32.dll", "user32.dll", "comctl32.dll", "oleaut32.dll",
               "msvcrt.dll"}
TOOLS = {"win32": "i686-w64-mingw32", "win64": "x86_64-w64-mingw32"}
# Parameter types the header may use: each is 32 bits wide, or a pointer.
WORD_TYPES = {"int32_t", "uint32_t", "vx_color"}


def names_in(path):
    with open(path) as f:
        return [w for w in (l.split("#", 1)[0].strip() for l in f) if w]


def header_parameters():
    """{export: [parameter declarations]} from the public header."""
    with open(os.path.join(ROOT, "include", "vartelix.h")) as f:
        text = f.read()
    decls = {}
    for m in re.finditer(r"VX_API\s+[\w\s\*]+?\s+VX_CALL\s+(\w+)\s*\(([^)]*)\)\s*;", text):
        params = [p.strip() for p in m.group(2).replace("\n", " ").split(",")]
        decls[m.group(1)] = [] if params in ([""], ["void"]) else params
    return decls


def run(cmd):
    return subprocess.run(cmd, check=True, capture_output=True, text=True).stdout


def export_table(tool, dll):
    """(names in the export table, names of the DLLs it imports from)."""
    text = run([f"{tool}-objdump", "-p", dll])
    names, imports, in_names = [], [], False
    for line in text.splitlines():
        if "[Ordinal/Name Pointer] Table" in line:
            in_names = True
            continue
        if in_names:
            m = re.match(r"\s+\[\s*\d+\]\s+(\S+)", line)
            if m:
                names.append(m.group(1))
                continue
            in_names = False
        m = re.match(r"\s+DLL Name:\s+(\S+)", line)
        if m:
            imports.append(m.group(1))
    return names, imports


def archive_symbols(tool, archive):
    """{plain name: symbol as compiled} for the archive's defined functions."""
    out = run([f"{tool}-nm", "--defined-only", "-g", archive])
    symbols = {}
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[1] == "T":
            symbol = parts[2]
            symbols[re.sub(r"@\d+$", "", symbol.lstrip("_"))] = symbol
    return symbols


class Checks:
    def __init__(self):
        self.passed = self.failed = 0

    def check(self, ok, label, detail=""):
        if ok:
            self.passed += 1
            print(f"PASS {label}")
        else:
            self.failed += 1
            print(f"FAIL {label}" + (f": {detail}" if detail else ""))


def check_build(checks, kind, folder):
    tool = TOOLS[kind]
    listed = list(EXPORTS)
    built = names_in(os.path.join(ROOT, "tests", "e2e", "built_exports.txt"))
    symbols = archive_symbols(tool, os.path.join(folder, "src", "libvartelix_core.a"))
    names, imports = export_table(tool, os.path.join(folder, "vartelix.dll"))
    want = [n for n in listed if n in symbols]
    print(f"{kind}: {len(names)} names exported, {len(want)} of the {len(listed)} listed "
          f"are in the sources")

    extra = sorted(set(names) - set(want))
    lacking = [n for n in want if n not in names]
    checks.check(not extra and not lacking and len(names) == len(set(names)),
                 f"{kind} export table is the list's defined names",
                 f"not listed or decorated: {extra}; missing: {lacking}")
    unbuilt = [n for n in built if n not in names]
    checks.check(not unbuilt, f"{kind} exports every built export", f"missing {unbuilt}")
    foreign = [d for d in imports if d.lower() not in SYSTEM_DLLS]
    checks.check(not foreign, f"{kind} imports from system DLLs only ({', '.join(imports)})",
                 f"also from {foreign}")

    _, host_imports = export_table(tool, os.path.join(folder, "vartelix-run.exe"))
    foreign = [d for d in host_imports if d.lower() not in SYSTEM_DLLS]
    checks.check(not foreign, f"{kind} vartelix-run.exe links no DLL but the system's "
                 f"({', '.join(host_imports)})", f"also {foreign}")

    if kind != "win32":
        return
    decls = header_parameters()
    wrong = []
    for name in want:
        params = decls.get(name)
        m = re.search(r"@(\d+)$", symbols[name])
        if params is None:
            wrong.append(f"{name}: not declared in vartelix.h")
        elif not m:
            wrong.append(f"{name}: not stdcall ({symbols[name]})")
        else:
            odd = [p for p in params if "*" not in p and p.rsplit(None, 1)[0] not in WORD_TYPES]
            if odd:
                wrong.append(f"{name}: parameters not 32 bits wide: {odd}")
            elif int(m.group(1)) != 4 * len(params):
                wrong.append(f"{name}: {m.group(1)} bytes of arguments, the header has "
                             f"{len(params)} parameters")
    checks.check(not wrong, f"win32 stdcall argument sizes match the header ({len(want)} exports)",
                 "; ".join(wrong))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.split("\n\n")[1])
    checks = Checks()
    for kind, folder in zip(("win32", "win64"), sys.argv[1:]):
        check_build(checks, kind, folder)
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
