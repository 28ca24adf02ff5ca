#!/usr/bin/env python3
"""The README's Windows examples, taken from README.md as written and run
under Wine with one build: the C program that loads vartelix.dll by name,
the C program that calls the exports directly, built with the link line the
README gives, and the vartelix-run.exe line with its folder. The Python
snippet needs a Windows Python, which the check does not run: it reports a
SKIP, after checking that the snippet parses and calls real exports.

    readme_examples.py BUILD      (BUILD is build-windows/win32 or win64)
"""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
README = os.path.join(SOURCE, "README.md")
# The ellipse both C examples fill, at the picture's centre: 0x000080FF.
ORANGE = (0xFF, 0x80, 0x00)


def windows_section(text):
    return re.search(r"^## On Windows\n(.*?)^## ", text, re.M | re.S).group(1)


def indented_blocks(section):
    """The section's code blocks indented by four spaces, without the indent."""
    blocks = re.findall(r"(?:^(?:    [^\n]*|)\n)+", section, re.M)
    out = []
    for b in blocks:
        lines = [l[4:] for l in b.split("\n")]
        code = "\n".join(lines).strip("\n")
        if code:
            out.append(code + "\n")
    return out


def the_examples():
    """(load-by-name C, direct C, link command, host command, Python) as the
    README shows them; AssertionError naming what is missing."""
    with open(README, encoding="utf-8") as f:
        text = f.read()
    section = windows_section(text)
    blocks = indented_blocks(section)

    def one(test, what):
        found = [b for b in blocks if test(b)]
        assert len(found) == 1, f"the README's Windows section has {len(found)} {what}"
        return found[0]

    load_c = one(lambda b: "LoadLibraryA" in b, "C programs that load the DLL")
    host = one(lambda b: b.startswith("vartelix-run.exe "), "vartelix-run.exe lines").strip()
    python = one(lambda b: "import vartelix" in b, "Python snippets")
    link = re.search(r"`(i686-w64-mingw32-gcc [^`]+)`", section)
    assert link, "the README's Windows section names no i686-w64-mingw32-gcc link line"
    direct = re.findall(r"^```c\n(.*?)^```$", text, re.M | re.S)
    assert direct, "the README has no C example that calls the exports directly"
    return load_c, direct[0], " ".join(link.group(1).split()), host, python


def wine_env(build):
    env = dict(os.environ, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    env.setdefault("WINEPREFIX", os.path.join(os.path.dirname(build), "wine-prefix"))
    env.pop("DISPLAY", None)
    return env


def run(cmd, cwd, env=None, timeout=300):
    p = subprocess.run(cmd, cwd=cwd, env=env, capture_output=True, timeout=timeout)
    said = (p.stdout + p.stderr).decode("latin-1")
    assert p.returncode == 0, f"{' '.join(cmd)}: exit status {p.returncode}: {said[-400:]}"
    return p.stdout.decode("latin-1")


def bmp_pixel(path, x, y):
    """(r, g, b) at x, y of an uncompressed 24- or 32-bit BMP."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:2] == b"BM", f"{path} is not a BMP file"
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    assert bits in (24, 32) and compression in (0, 3), f"{path}: {bits} bits, compression {compression}"
    stride = (width * bits // 8 + 3) & ~3
    row = height - 1 - y if height > 0 else y
    b, g, r = data[offset + row * stride + x * bits // 8:][:3]
    return r, g, b


def check_c(name, source, compile_cmd, build, env, expect_output=None):
    """Builds one C example with compile_cmd (run in the source tree, the
    program's file name replaced by a scratch path), runs it beside the DLL
    and reads the centre of the picture it writes."""
    with tempfile.TemporaryDirectory(prefix="vartelix-readme-win.") as work:
        c_file = os.path.join(work, "picture.c")
        with open(c_file, "w") as f:
            f.write(source)
        cmd = [c_file if a == "picture.c" else a for a in compile_cmd]
        run(cmd + ["-o", os.path.join(work, "picture.exe")], SOURCE)
        shutil.copy(os.path.join(build, "vartelix.dll"), work)
        printed = run(["wine", os.path.join(work, "picture.exe")], work, env)
        if expect_output is not None:
            assert printed.split() == expect_output, f"{name} printed {printed!r}"
        centre = bmp_pixel(os.path.join(work, "picture.bmp"), 100, 50)
        assert centre == ORANGE, f"{name}: picture.bmp is {centre} at the centre, want {ORANGE}"


def check_host(host, exe, env):
    """The vartelix-run.exe line, run in a folder holding the tour, with
    C:\\pictures a link in the Wine prefix's drive C to a scratch folder."""
    args = host.split()[1:]
    assert args[:2] == ["-C", "C:\\pictures"], host
    link = os.path.join(env["WINEPREFIX"], "drive_c", "pictures")
    with tempfile.TemporaryDirectory(prefix="vartelix-readme-tour.") as work, \
            tempfile.TemporaryDirectory(prefix="vartelix-readme-pictures.") as pictures:
        for name in os.listdir(os.path.join(SOURCE, "examples", "tour")):
            shutil.copy(os.path.join(SOURCE, "examples", "tour", name), work)
        if os.path.lexists(link):
            os.remove(link)
        os.symlink(pictures, link)
        try:
            run(["wine", exe, *args], work, env)
        finally:
            os.remove(link)
        tour = os.path.join(pictures, "tour.bmp")
        assert os.path.exists(tour), f"{host} wrote no tour.bmp into C:\\pictures"
        assert os.path.getsize(tour) > 800 * 600 * 3, f"tour.bmp is {os.path.getsize(tour)} bytes"


def check_python_calls(snippet):
    sys.path.insert(0, os.path.join(SOURCE, "python"))
    from vartelix.exports import EXPORTS
    compile(snippet, "README.md", "exec")
    calls = re.findall(r"\blib\.(\w+)\(([^)]*)\)", snippet)
    assert calls, "the Python snippet calls no export"
    for name, args in calls:
        assert name in EXPORTS, f"the Python snippet calls {name}, which is no export"
        count = len([a for a in args.split(",") if a.strip()])
        assert count == len(EXPORTS[name][1]), f"the Python snippet gives {name} {count} arguments"


def windows_python(env):
    """A python.exe in the Wine prefix, or None."""
    drive_c = os.path.join(env["WINEPREFIX"], "drive_c")
    for top, dirs, files in os.walk(drive_c):
        if "python.exe" in (f.lower() for f in files) and "windows" not in top.lower():
            return os.path.join(top, "python.exe")
    return None


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.split("\n\n")[1])
    build = os.path.abspath(sys.argv[1])
    win64 = os.path.basename(build) == "win64"
    label = f"README Windows examples with {os.path.basename(build)}"
    env = wine_env(build)
    results = []
    try:
        load_c, direct_c, link, host, python = the_examples()
    except AssertionError as e:
        print(f"FAIL {label}: {e}")
        return 1
    link_cmd = link.split()
    if win64:
        link_cmd = [a.replace("i686-w64-mingw32", "x86_64-w64-mingw32").replace("/win32/", "/win64/")
                    for a in link_cmd]
    gcc = link_cmd[0]
    checks = [
        ("the C program that loads vartelix.dll",
         lambda: check_c("the load-by-name C program", load_c, [gcc, "picture.c", "-Iinclude"],
                         build, env)),
        ("the C program linked with the import library",
         lambda: check_c("the directly linked C program", direct_c, link_cmd, build, env,
                         expect_output=[str(ORANGE[0] | ORANGE[1] << 8 | ORANGE[2] << 16)])),
        (host, lambda: check_host(host, os.path.join(build, "vartelix-run.exe"), env)),
    ]
    for name, check in checks:
        try:
            check()
            results.append(f"PASS {name}")
        except (AssertionError, OSError, subprocess.TimeoutExpired) as e:
            results.append(f"FAIL {name}: {e}")
    # Without a Windows Python the snippet cannot run; what can be checked
    # here is that it parses and that each call names an export with as
    # many arguments as the export takes.
    try:
        check_python_calls(python)
        checked = "it parses and its calls match the export table"
    except (AssertionError, SyntaxError) as e:
        results.append(f"FAIL the Python snippet: {e}")
        checked = None
    if checked:
        found = windows_python(env)
        why = ("no Windows Python is installed in the Wine prefix" if found is None else
               f"this check does not lay out its C:\\vartelix folder for {found}")
        results.append(f"SKIP running the Python snippet: {why} ({checked})")
    for r in results:
        print(f"{label}: {r}")
    return 1 if any(r.startswith("FAIL") for r in results) else 0


if __name__ == "__main__":
    sys.exit(main())
