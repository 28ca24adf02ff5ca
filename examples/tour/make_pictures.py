#!/usr/bin/env python3
"""Writes the picture files that the tour draws: an icon, a strip of images
for an image list, a Windows metafile with the placeable header and an
enhanced metafile, made here byte by byte
(python3 make_pictures.py [FOLDER], default: beside this file).

The two metafiles show the same motif, a frame, a disc and a diamond, so the
tour can put them side by side.
"""

import math
import os
import struct
import sys


def icon():
    """One 32 x 32 entry at 32 bits: a disc from orange to blue, its edge smoothed
    by the alpha channel, a transparent ground; the AND mask agrees."""
    size = 32
    xor, mask_rows = bytearray(), []
    for y in range(size - 1, -1, -1):  # bottom row first
        mask_bits = 0
        for x in range(size):
            d = math.hypot(x + 0.5 - 16, y + 0.5 - 16)
            alpha = max(0.0, min(1.0, 14.5 - d))
            t = x / (size - 1)
            b, g, r = int(255 * t), int(140 * (1 - t) + 60 * t), int(255 * (1 - t))
            if 5 < d < 7:  # a white ring inside the disc
                b = g = r = 255
            xor += bytes([b, g, r, int(alpha * 255)])
            if alpha == 0:
                mask_bits |= 1 << (31 - x)
        mask_rows.append(struct.pack(">I", mask_bits))
    pixels = bytes(xor) + b"".join(mask_rows)
    image = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels), 0, 0, 0, 0)
    image += pixels
    head = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 6 + 16)
    return head + entry + image


def strip():
    """A 24-bit strip of four 16 x 16 images for an image list, on magenta (the
    mask colour): a frame, a diagonal, a disc and a cross."""
    w, h = 64, 16
    magenta, colours = (255, 0, 255), [(220, 0, 0), (0, 0, 220), (255, 128, 0), (0, 0, 0)]

    def figure(cell, x, y):
        if cell == 0:
            return x in (1, 14) or y in (1, 14)
        if cell == 1:
            return abs(x - y) <= 1
        if cell == 2:
            return math.hypot(x - 7.5, y - 7.5) <= 6
        return abs(x - 7.5) <= 1.5 or abs(y - 7.5) <= 1.5

    stride = w * 3
    rows = []
    for y in range(h - 1, -1, -1):
        row = bytearray()
        for x in range(w):
            cell = x // 16
            r, g, b = colours[cell] if figure(cell, x % 16, y) else magenta
            row += bytes([b, g, r])
        rows.append(bytes(row))
    data = b"".join(rows)
    return (struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
            + struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2834, 2834, 0, 0) + data)


def wmf():
    """A placeable Windows metafile of 200 x 150 units."""
    records = []

    def rec(function, *words):
        records.append(struct.pack("<IH", 3 + len(words), function)
                       + struct.pack(f"<{len(words)}h", *words))

    def colour(c):
        return (c & 0xFFFF) - (0x10000 if c & 0x8000 else 0), c >> 16

    rec(0x0103, 8)                      # SETMAPMODE MM_ANISOTROPIC
    rec(0x020B, 0, 0)                   # SETWINDOWORG y, x
    rec(0x020C, 150, 200)               # SETWINDOWEXT y, x
    rec(0x02FC, 0, *colour(0xF0D0A0), 0)    # CREATEBRUSHINDIRECT solid  -> object 0
    rec(0x02FA, 0, 6, 0, *colour(0x804000))  # CREATEPENINDIRECT width 6 -> object 1
    rec(0x012D, 0)                      # SELECTOBJECT brush
    rec(0x012D, 1)                      # SELECTOBJECT pen
    rec(0x041B, 145, 195, 5, 5)         # RECTANGLE bottom, right, top, left
    rec(0x02FC, 0, *colour(0x30B030), 0)    # green brush -> object 2
    rec(0x012D, 2)
    rec(0x0418, 130, 170, 20, 30)       # ELLIPSE
    rec(0x02FC, 0, *colour(0x2020E0), 0)    # red brush -> object 3
    rec(0x012D, 3)
    pts = [(100, 40), (140, 75), (100, 110), (60, 75)]
    rec(0x0324, len(pts), *[v for p in pts for v in p])  # POLYGON
    rec(0x0000)                         # EOF
    body = b"".join(records)
    words = (18 + len(body)) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, words, 4, max(len(r) for r in records) // 2, 0)
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 200, 150, 1440, 0)
    checksum = 0
    for (w,) in struct.iter_unpack("<H", placeable[:20]):
        checksum ^= w
    return placeable + struct.pack("<H", checksum) + header + body


def emf():
    """An enhanced metafile of 200 x 150 pixels on a 1024 x 768, 271 x 203 mm device."""
    records = []

    def rec(kind, data):
        records.append(struct.pack("<II", kind, 8 + len(data)) + data)

    rec(39, struct.pack("<IIII", 1, 0, 0xA0D0F0, 0))      # CREATEBRUSHINDIRECT 1
    rec(38, struct.pack("<IIiiI", 2, 0, 6, 0, 0x004080))  # CREATEPEN 2, width 6
    rec(37, struct.pack("<I", 1))                         # SELECTOBJECT
    rec(37, struct.pack("<I", 2))
    rec(43, struct.pack("<iiii", 5, 5, 194, 144))         # RECTANGLE
    rec(39, struct.pack("<IIII", 3, 0, 0xB03030, 0))      # blue brush 3
    rec(37, struct.pack("<I", 3))
    rec(42, struct.pack("<iiii", 30, 20, 169, 129))       # ELLIPSE
    rec(39, struct.pack("<IIII", 4, 0, 0x20C0E0, 0))      # yellow brush 4
    rec(37, struct.pack("<I", 4))
    pts = [(100, 40), (140, 75), (100, 110), (60, 75)]
    rec(86, struct.pack("<iiiiI", 60, 40, 140, 110, len(pts))
        + b"".join(struct.pack("<hh", *p) for p in pts))  # POLYGON16
    rec(37, struct.pack("<I", 0x80000000))                # SELECTOBJECT WHITE_BRUSH
    rec(37, struct.pack("<I", 0x80000007))                # SELECTOBJECT BLACK_PEN
    for h in (1, 2, 3, 4):
        rec(40, struct.pack("<I", h))                     # DELETEOBJECT
    rec(14, struct.pack("<III", 0, 16, 20))               # EOF
    body = b"".join(records)
    frame = (0, 0, round(199 * 27100 / 1024), round(149 * 20300 / 768))
    header = struct.pack("<II", 1, 88) + struct.pack("<iiii", 0, 0, 199, 149) \
        + struct.pack("<iiii", *frame) \
        + struct.pack("<IIIIHHIIIiiii", 0x464D4520, 0x10000, 88 + len(body), len(records) + 1,
                      5, 0, 0, 0, 0, 1024, 768, 271, 203)
    return header + body


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, data in (("tour.ico", icon()), ("tour_strip.bmp", strip()), ("tour.wmf", wmf()),
                       ("tour.emf", emf())):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
