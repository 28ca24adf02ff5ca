#!/usr/bin/env python3
"""Writes malformed and costly picture files, made from the corpora.

    make_hostile_files.py OUT_DIR [--corpora DIR] [--small] [--no-costly]

Each file is a good corpus file with one field changed, or a small file made
to cost much:

- BMP header fields (file size, pixel offset, header size, width, height,
  planes, depth, compression, image size, colours used) set to 0, -1,
  2^31-1, 2^31 and 2^16, on files of every depth and on run-length files;
- icon directory and entry fields set the same way;
- EMF and WMF header fields and the size field of records at the start, the
  middle and the end set to 0, -1, 2^31-1, huge and odd values;
- small files that declare huge pictures: run-length BMPs of 16384 x 16384,
  an icon with a PNG entry of 8192 x 8192;
- metafiles whose records each cost a whole canvas: one gradient record of
  300 canvas-sized triangles, 300 canvas-sized alpha blends, 300 flood fills.

The names say what was changed: SOURCE.FIELD=VALUE.EXT. With --small only
one source file of each kind is used; with --no-costly the small files made
to cost much are left out (their cost is the benchmark's matter). Prints the
number of files written.
"""

import argparse
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CORPORA = os.path.join(HERE, "..", "data", "corpora")

VALUES = {"0": 0, "-1": 0xFFFFFFFF, "2p31-1": 0x7FFFFFFF, "2p31": 0x80000000, "2p16": 0x10000}

BMP_SOURCES = ["bmpsuite/g/pal1.bmp", "bmpsuite/g/pal4.bmp", "bmpsuite/g/pal8.bmp",
               "bmpsuite/g/rgb16.bmp", "bmpsuite/g/rgb24.bmp", "bmpsuite/g/rgb32.bmp",
               "bmpsuite/g/rgb32bf.bmp", "bmpsuite/g/pal4rle.bmp", "bmpsuite/g/pal8rle.bmp",
               "bmpsuite/g/pal8os2.bmp", "bmpsuite/g/pal8v5.bmp", "bmpsuite/g/pal8topdown.bmp"]
# (name, offset, size in bytes)
BMP_FIELDS = [("bfSize", 2, 4), ("bfOffBits", 10, 4), ("biSize", 14, 4), ("biWidth", 18, 4),
              ("biHeight", 22, 4), ("biPlanes", 26, 2), ("biBitCount", 28, 2),
              ("biCompression", 30, 4), ("biSizeImage", 34, 4), ("biClrUsed", 46, 4)]
ICO_FIELDS = [("idCount", 4, 2), ("bWidth", 6, 1), ("bHeight", 7, 1), ("wBitCount", 12, 2),
              ("dwBytesInRes", 14, 4), ("dwImageOffset", 18, 4)]
EMF_HEADER = [("nSize", 4, 4), ("nBytes", 48, 4), ("nRecords", 52, 4), ("nHandles", 56, 2),
              ("nDescription", 60, 4), ("offDescription", 64, 4), ("nPalEntries", 68, 4),
              ("szlDevice.cx", 72, 4), ("szlMillimeters.cy", 84, 4),
              ("cbPixelFormat", 88, 4), ("offPixelFormat", 92, 4)]
WMF_HEADER = [("mtHeaderSize", 2, 2), ("mtSize", 6, 4), ("mtNoObjects", 10, 2),
              ("mtMaxRecord", 12, 4)]


def sources(corpora, ext, wanted=None):
    if wanted:
        return [os.path.join(corpora, w) for w in wanted if os.path.exists(os.path.join(corpora, w))]
    found = []
    for root, _, files in sorted(os.walk(corpora)):
        found += [os.path.join(root, f) for f in sorted(files) if f.lower().endswith(ext)]
    return found


def put(data, offset, size, value):
    if offset + size > len(data):
        return None
    out = bytearray(data)
    out[offset:offset + size] = (value & ((1 << (8 * size)) - 1)).to_bytes(size, "little")
    return bytes(out)


def field_variants(data, fields):
    for name, offset, size in fields:
        for label, value in VALUES.items():
            changed = put(data, offset, size, value)
            if changed is not None and changed != data:
                yield f"{name}={label}", changed


def emf_records(data):
    """Offsets of the records of an EMF, header first."""
    at, out = 0, []
    while at + 8 <= len(data):
        out.append(at)
        size = struct.unpack_from("<I", data, at + 4)[0]
        if size < 8 or size % 4:
            break
        at += size
    return out


def wmf_records(data):
    """Offsets of the records of a WMF after its header (and placeable header)."""
    start = 22 if data[:4] == b"\xd7\xcd\xc6\x9a" else 0
    at, out = start + 18, []
    while at + 6 <= len(data):
        out.append(at)
        words = struct.unpack_from("<I", data, at)[0]
        if words < 3:
            break
        at += 2 * words
    return out, start


def picked(offsets):
    if not offsets:
        return []
    return sorted({offsets[0], offsets[len(offsets) // 2], offsets[-1]})


def rle_bmp(width, height, bits):
    """A tiny run-length BMP declaring width x height: one run, then the end."""
    colours = 1 << bits
    pixels = bytes([0, 0, 0, 1])  # end of line, end of picture
    palette = b"".join(struct.pack("<BBBB", i * 37 % 256, 255 - i, i * 11 % 256, 0) for i in range(colours))
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 1 if bits == 8 else 2,
                       len(pixels), 2835, 2835, colours, 0)
    return struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset) + info + palette + pixels


def png_icon(side):
    """An icon of one PNG entry of side x side, all transparent, its rows deflated."""
    raw = zlib.compressobj(9)
    row = b"\x00" + b"\x00" * (4 * side)
    body = b"".join(raw.compress(row) for _ in range(side)) + raw.flush()

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", body) + chunk(b"IEND", b""))
    return struct.pack("<HHHBBBBHHII", 0, 1, 1, 0, 0, 0, 0, 1, 32, len(png), 22) + png


def emf_file(records, bounds=(0, 0, 999, 999)):
    recs = list(records) + [struct.pack("<IIIII", 14, 20, 0, 16, 20)]
    total = 88 + sum(map(len, recs))
    l, t, r, b = bounds
    head = struct.pack("<II4i4i", 1, 88, l, t, r, b, 0, 0, (r - l) * 26, (b - t) * 26)
    head += struct.pack("<IIIIHHIII", 0x464D4520, 0x10000, total, len(recs) + 1, 2, 0, 0, 0, 0)
    head += struct.pack("<2i2i", 1000, 1000, 260, 260)
    return head + b"".join(recs)


def record(kind, body):
    return struct.pack("<II", kind, 8 + len(body)) + body


def costly_metafiles():
    corners = b"".join(struct.pack("<iiHHHH", x, y, 0xFF00, 0x8000, 0, 0)
                       for x, y in ((0, 0), (2000, 0), (0, 2000)))
    yield "gradient_300_meshes.emf", emf_file(
        [record(118, struct.pack("<4iIII", 0, 0, 999, 999, 3, 300, 2) + corners +
                struct.pack("<III", 0, 1, 2) * 300)])
    bmi = struct.pack("<IiiHHIIiiII", 40, 1, 1, 1, 32, 0, 0, 0, 0, 0, 0)
    body = (struct.pack("<4i4iI", 0, 0, 1000, 1000, 0, 0, 1000, 1000, 0x00800000) +
            struct.pack("<ii6fII", 0, 0, 1, 0, 0, 1, 0, 0, 0, 0) +
            struct.pack("<IIIIii", 108, 40, 148, 4, 1, 1))
    yield "alpha_blend_300.emf", emf_file([record(114, body + bmi + b"\x00\x00\x80\x80")] * 300)
    brush = [record(39, struct.pack("<IIII", 1, 0, 0x0000FF, 0)), record(37, struct.pack("<I", 1))]
    yield "flood_fill_300.emf", emf_file(brush + [record(53, struct.pack("<iiII", 500, 500, 0x123456, 0))] * 300)


def generate(out, corpora, small, costly=True):
    written = 0

    def write(name, data):
        nonlocal written
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
        written += 1

    bmps = sources(corpora, ".bmp", BMP_SOURCES)
    icos = sources(corpora, ".ico")
    emfs = sources(corpora, ".emf")
    wmfs = sources(corpora, ".wmf")
    if small:
        bmps, icos, emfs, wmfs = bmps[:1] + bmps[7:8], icos[:1], emfs[:2], wmfs[:2]
    for path in bmps:
        data = open(path, "rb").read()
        base = os.path.splitext(os.path.basename(path))[0]
        for label, changed in field_variants(data, BMP_FIELDS):
            write(f"{base}.{label}.bmp", changed)
    for path in icos:
        data = open(path, "rb").read()
        base = os.path.splitext(os.path.basename(path))[0]
        for label, changed in field_variants(data, ICO_FIELDS):
            write(f"{base}.{label}.ico", changed)
    for path in emfs:
        data = open(path, "rb").read()
        if len(data) > 1 << 20:
            continue
        base = os.path.splitext(os.path.basename(path))[0]
        for label, changed in field_variants(data, EMF_HEADER):
            write(f"{base}.{label}.emf", changed)
        for at in picked(emf_records(data)[1:]):
            for label, value in VALUES.items():
                changed = put(data, at + 4, 4, value)
                if changed != data:
                    write(f"{base}.record@{at}.nSize={label}.emf", changed)
    for path in wmfs:
        data = open(path, "rb").read()
        base = os.path.splitext(os.path.basename(path))[0]
        offsets, start = wmf_records(data)
        header = [(n, o + start, s) for n, o, s in WMF_HEADER]
        for label, changed in field_variants(data, header):
            write(f"{base}.{label}.wmf", changed)
        for at in picked(offsets):
            for label, value in VALUES.items():
                changed = put(data, at, 4, value)
                if changed != data:
                    write(f"{base}.record@{at}.rdSize={label}.wmf", changed)
    if costly:
        for bits in (4, 8):
            write(f"rle{bits}_16384x16384.bmp", rle_bmp(16384, 16384, bits))
        write("png_entry_8192.ico", png_icon(8192 if not small else 2048))
        for name, data in costly_metafiles():
            write(name, data)
    return written


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("out")
    ap.add_argument("--corpora", default=CORPORA)
    ap.add_argument("--small", action="store_true", help="one source file of each kind")
    ap.add_argument("--no-costly", action="store_true", help="leave out the files made to cost much")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    print(generate(args.out, args.corpora, args.small, not args.no_costly))


if __name__ == "__main__":
    main()
