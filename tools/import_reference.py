#!/usr/bin/env python3
"""Copies reference data into the repository's test data (tests/data).

    tools/import_reference.py [--from SHARED] FAMILY ...     copy scene families
    tools/import_reference.py [--from SHARED] --corpus PATH ...  copy corpus files
    tools/import_reference.py --all                          every family and corpus file

SHARED is the folder that holds reference/ and corpora/ (default: `shared`
beside the checkout). A family is copied whole into tests/data/reference/,
with each scene's pictures (the BMPs its results file names) stored as PNG:
lossless for blue, green and red, which is all a scene compares. Everything
else (scene scripts, results, the text tables, the input files of `files/`)
is copied byte for byte. A corpus PATH (a file or a folder, relative to
corpora/) is copied byte for byte into tests/data/corpora/.

Run it again when new families or files appear; it replaces what it copies.
"""

import argparse
import json
import os
import shutil
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "tests", "data")
# PNG decoding is libpng's own business; icons carry the PNGs they use.
CORPUS_SKIP = ("pngsuite",)


def bmp_to_rgb(data):
    """(width, height, rows of R, G, B bytes, top row first) of a 24/32-bit BMP."""
    if data[:2] != b"BM":
        raise ValueError("not a BMP file")
    off, = struct.unpack_from("<I", data, 10)
    _, w, h, _, bpp, comp = struct.unpack_from("<IiiHHI", data, 14)
    if bpp not in (24, 32) or comp not in (0, 3) or w <= 0 or h == 0:
        raise ValueError(f"unsupported picture: {bpp} bits, compression {comp}")
    step, stride = bpp // 8, (w * bpp + 31) // 32 * 4
    rows = []
    for y in range(abs(h)):
        src = y if h < 0 else abs(h) - 1 - y
        row = data[off + src * stride: off + src * stride + w * step]
        rgb = bytearray(w * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = row[2::step], row[1::step], row[0::step]
        rows.append(bytes(rgb))
    return w, abs(h), rows


def png_bytes(width, height, rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    # Filter 0 on every row keeps the reader a plain slice; zlib still finds
    # the long flat runs these pictures are made of.
    raw = b"".join(b"\0" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def scene_pictures(folder):
    """Names of the BMP files that the family's results files name as pictures."""
    names = set()
    for f in os.listdir(folder):
        if f.endswith(".results.json"):
            with open(os.path.join(folder, f)) as fh:
                for img in json.load(fh).get("images", []):
                    if img and img.get("file"):
                        names.add(img["file"])
    return names


def import_family(shared, family):
    src = os.path.join(shared, "reference", family)
    if not os.path.isdir(src):
        raise SystemExit(f"no family {family!r} in {os.path.join(shared, 'reference')}")
    dst = os.path.join(DATA, "reference", family)
    shutil.rmtree(dst, ignore_errors=True)
    os.makedirs(dst)
    pictures = scene_pictures(src)
    before = after = 0
    for name in sorted(os.listdir(src)):
        path = os.path.join(src, name)
        if not os.path.isfile(path):
            continue
        before += os.path.getsize(path)
        if name in pictures:
            with open(path, "rb") as f:
                out = png_bytes(*bmp_to_rgb(f.read()))
            target = os.path.join(dst, os.path.splitext(name)[0] + ".png")
            with open(target, "wb") as f:
                f.write(out)
        else:
            target = os.path.join(dst, name)
            shutil.copyfile(path, target)
        after += os.path.getsize(target)
    print(f"{family}: {before // 1024} KiB -> {after // 1024} KiB")


def import_corpus(shared, rel):
    src = os.path.join(shared, "corpora", rel)
    if os.path.isdir(src):
        for base, _, files in os.walk(src):
            for name in sorted(files):
                full = os.path.join(base, name)
                import_corpus(shared, os.path.relpath(full, os.path.join(shared, "corpora")))
        return
    if not os.path.isfile(src):
        raise SystemExit(f"no corpus file {rel!r}")
    dst = os.path.join(DATA, "corpora", rel)
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    shutil.copyfile(src, dst)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--from", dest="shared", default=os.path.join(os.path.dirname(ROOT), "shared"))
    ap.add_argument("--corpus", action="store_true", help="the names are corpus paths")
    ap.add_argument("--all", action="store_true", help="every family and every corpus")
    ap.add_argument("names", nargs="*")
    args = ap.parse_args()
    if args.all:
        ref = os.path.join(args.shared, "reference")
        for fam in sorted(os.listdir(ref)):
            if os.path.isdir(os.path.join(ref, fam)):
                import_family(args.shared, fam)
        for f in sorted(os.listdir(ref)):
            if os.path.isfile(os.path.join(ref, f)):
                shutil.copyfile(os.path.join(ref, f), os.path.join(DATA, "reference", f))
        for c in sorted(os.listdir(os.path.join(args.shared, "corpora"))):
            if c not in CORPUS_SKIP:
                import_corpus(args.shared, c)
        return 0
    if not args.names:
        ap.error("name families, or --corpus paths, or --all")
    for n in args.names:
        (import_corpus if args.corpus else import_family)(args.shared, n)
    return 0


if __name__ == "__main__":
    sys.exit(main())
