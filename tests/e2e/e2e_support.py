"""What the end-to-end unittest files share: where things are, and a process
that can load the library.

CTest passes VARTELIX_LIBRARY, VARTELIX_RUN, VARTELIX_SHARED_DIR and, for a
sanitized build, the preloaded ASan runtime. Run by hand, a test file finds
the newest build and, when that library needs the runtime and it is not
loaded, starts itself again with the environment the scene runner uses.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.environ.get("VARTELIX_SOURCE_DIR") or os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE_DIR, "python"))

import vartelix  # noqa: E402
from vartelix import sanitizer  # noqa: E402

SHARED_DIR = os.environ.get("VARTELIX_SHARED_DIR") or os.path.join(SOURCE_DIR, "tests", "data")
RUN_SCENES = os.path.join(HERE, "run_scenes.py")


def library_path():
    path = vartelix.find_library()
    if not path:
        raise SystemExit("no libvartelix.so: build it or set VARTELIX_LIBRARY")
    return os.path.abspath(path)


def host_path():
    """The command-line host: VARTELIX_RUN, or the one beside the library's build."""
    env = os.environ.get("VARTELIX_RUN")
    if env:
        return env
    build = os.path.dirname(os.path.dirname(library_path()))
    return os.path.join(build, "tools", "vartelix-run")


def child_env():
    """The environment for a child Python process that loads the library."""
    env = sanitizer.child_environment(library_path())
    env["VARTELIX_LIBRARY"] = library_path()
    env["PYTHONPATH"] = os.path.join(SOURCE_DIR, "python")
    env["PYTHONDONTWRITEBYTECODE"] = "1"
    return env


def ensure_runtime():
    """Restarts this process with the sanitizer runtime preloaded if the library needs it."""
    lib = library_path()
    if sanitizer.sanitizer_runtimes(lib) and "libasan" not in os.environ.get("LD_PRELOAD", ""):
        env = child_env()
        os.execve(sanitizer.real_interpreter(),
                  [sanitizer.real_interpreter(), os.path.abspath(sys.argv[0])] + sys.argv[1:], env)


def load():
    return vartelix.load(library_path())


def read_exports_list():
    """The names in the source tree's export list, in its order."""
    from vartelix.exports import read_list
    return [s.name for s in read_list(os.path.join(SOURCE_DIR, "exports", "vartelix.exports"))]


def read_built_exports():
    """{family header: [names]} from built_exports.txt; a block's header is the
    last comment line above its names."""
    blocks, header = {}, ""
    with open(os.path.join(HERE, "built_exports.txt")) as f:
        for line in f:
            line = line.strip()
            if line.startswith("#"):
                header = line.lstrip("#").strip()
            elif line:
                blocks.setdefault(header, []).extend(line.split())
    return blocks


def readme_blocks(language):
    """The README's fenced code blocks of language (```python ...```), in order."""
    import re
    with open(os.path.join(SOURCE_DIR, "README.md"), encoding="utf-8") as f:
        text = f.read()
    return [m.group(1) for m in re.finditer(r"^```" + language + r"\n(.*?)^```$", text,
                                            re.M | re.S)]


def read_png_rgb(path):
    """(width, height, [rows of (r, g, b)]) of an 8-bit RGB, non-interlaced PNG."""
    import struct
    import zlib
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack_from(">I4s", data, pos)
        body = data[pos + 8:pos + 8 + length]
        if zlib.crc32(kind + body) != struct.unpack_from(">I", data, pos + 8 + length)[0]:
            raise ValueError(f"{path}: bad CRC in {kind!r}")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 2, 0):
        raise ValueError(f"{path}: not 8-bit RGB without interlace")
    raw, stride, rows, prev = zlib.decompress(idat), width * 3, [], bytearray(width * 3)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b, c = prev[i], prev[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * 3:x * 3 + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def read_bmp_rgb(path):
    """(width, height, [rows of (r, g, b)]) of an uncompressed 24- or 32-bit BMP."""
    import struct
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    step, top_down = bits // 8, height < 0
    height = abs(height)
    stride = (width * step + 3) & ~3
    rows = []
    for y in range(height):
        row = data[offset + stride * (y if top_down else height - 1 - y):]
        rows.append([(row[x * step + 2], row[x * step + 1], row[x * step]) for x in range(width)])
    return width, height, rows
