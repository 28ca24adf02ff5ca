"""Writing small enhanced metafiles record by record, by record name.

    emf = Emf(200, 150)            # a 200 x 150 pixel picture, 1 mm a pixel
    emf.rec("SETBKMODE", 2)
    emf.ext_create_pen(1, PS_GEOMETRIC | PS_DASH, 6, BS_SOLID, 0x0000FF)
    data = emf.finish()

Each record is its type and size, then 32-bit little-endian values; `rec`
takes the values as integers (or bytes, for pieces that are not words).
The reference device is as many pixels as the picture and one millimetre a
pixel, and the frame covers the picture exactly, so a box of 0 to width - 1
and 0 to height - 1 plays it one to one.
"""
import struct

EMR = {
    "HEADER": 1, "POLYBEZIER": 2, "POLYGON": 3, "POLYLINE": 4, "POLYBEZIERTO": 5, "POLYLINETO": 6,
    "POLYPOLYLINE": 7, "POLYPOLYGON": 8, "SETWINDOWEXTEX": 9, "SETWINDOWORGEX": 10,
    "SETVIEWPORTEXTEX": 11, "SETVIEWPORTORGEX": 12, "SETBRUSHORGEX": 13, "EOF": 14, "SETPIXELV": 15,
    "SETMAPMODE": 17, "SETBKMODE": 18, "SETPOLYFILLMODE": 19, "SETROP2": 20,
    "SETSTRETCHBLTMODE": 21, "SETTEXTALIGN": 22, "SETTEXTCOLOR": 24, "SETBKCOLOR": 25,
    "OFFSETCLIPRGN": 26, "MOVETOEX": 27, "EXCLUDECLIPRECT": 29, "INTERSECTCLIPRECT": 30,
    "SCALEVIEWPORTEXTEX": 31, "SCALEWINDOWEXTEX": 32, "SAVEDC": 33, "RESTOREDC": 34,
    "SETWORLDTRANSFORM": 35, "MODIFYWORLDTRANSFORM": 36, "SELECTOBJECT": 37, "CREATEPEN": 38,
    "CREATEBRUSHINDIRECT": 39, "DELETEOBJECT": 40, "ANGLEARC": 41, "ELLIPSE": 42, "RECTANGLE": 43,
    "ROUNDRECT": 44, "ARC": 45, "CHORD": 46, "PIE": 47, "SELECTPALETTE": 48, "CREATEPALETTE": 49,
    "LINETO": 54, "ARCTO": 55, "POLYDRAW": 56, "SETARCDIRECTION": 57, "SETMITERLIMIT": 58,
    "BEGINPATH": 59, "ENDPATH": 60, "CLOSEFIGURE": 61, "FILLPATH": 62, "STROKEANDFILLPATH": 63,
    "STROKEPATH": 64, "FLATTENPATH": 65, "WIDENPATH": 66, "SELECTCLIPPATH": 67, "ABORTPATH": 68,
    "GDICOMMENT": 70, "FILLRGN": 71, "FRAMERGN": 72, "INVERTRGN": 73, "PAINTRGN": 74,
    "EXTSELECTCLIPRGN": 75, "BITBLT": 76, "STRETCHBLT": 77, "MASKBLT": 78, "PLGBLT": 79,
    "SETDIBITSTODEVICE": 80, "STRETCHDIBITS": 81, "EXTCREATEFONTINDIRECTW": 82, "EXTTEXTOUTA": 83,
    "EXTTEXTOUTW": 84, "POLYBEZIER16": 85, "POLYGON16": 86, "POLYLINE16": 87, "POLYBEZIERTO16": 88,
    "POLYLINETO16": 89, "POLYPOLYLINE16": 90, "POLYPOLYGON16": 91, "POLYDRAW16": 92,
    "CREATEMONOBRUSH": 93, "CREATEDIBPATTERNBRUSHPT": 94, "EXTCREATEPEN": 95, "POLYTEXTOUTA": 96,
    "POLYTEXTOUTW": 97, "SMALLTEXTOUT": 108, "ALPHABLEND": 114, "TRANSPARENTBLT": 116,
    "GRADIENTFILL": 118,
}

PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME = range(7)
PS_USERSTYLE, PS_ALTERNATE = 7, 8
PS_ENDCAP_ROUND, PS_ENDCAP_SQUARE, PS_ENDCAP_FLAT = 0, 0x100, 0x200
PS_JOIN_ROUND, PS_JOIN_BEVEL, PS_JOIN_MITER = 0, 0x1000, 0x2000
PS_COSMETIC, PS_GEOMETRIC = 0, 0x10000
BS_SOLID, BS_NULL, BS_HATCHED, BS_PATTERN, BS_DIBPATTERN, BS_DIBPATTERNPT = 0, 1, 2, 3, 5, 6
STOCK = 0x80000000


def words(*values):
    return b"".join(struct.pack("<I", v & 0xFFFFFFFF) for v in values)


def dib32(w, h, pixels):
    """A bottom-up 32-bit DIB (header and bits) of 0x00RRGGBB pixels, top row first."""
    head = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = [pixels[y * w:(y + 1) * w] for y in range(h)]
    bits = b"".join(words(*row) for row in reversed(rows))
    return head, bits


class Emf:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.body = []
        self.handles = 1

    def rec(self, name, *values):
        payload = b"".join(v if isinstance(v, bytes) else words(v) for v in values)
        payload += b"\0" * (-len(payload) % 4)
        self.body.append(words(EMR[name], 8 + len(payload)) + payload)
        return self

    def _slot(self, ih):
        self.handles = max(self.handles, ih + 1)
        return ih

    def ext_create_pen(self, ih, style, width, brush_style, color, hatch=0, entries=(), dib=None):
        """EMR_EXTCREATEPEN: the LOGPEN_EX after the DIB's place, the DIB (header, bits) after it."""
        entries = list(entries)
        fixed = 52 + 4 * len(entries)
        head, bits = dib if dib else (b"", b"")
        off_bmi, off_bits = (fixed, fixed + len(head)) if dib else (0, 0)
        return self.rec("EXTCREATEPEN", self._slot(ih), off_bmi, len(head), off_bits, len(bits),
                        style, width, brush_style, color, hatch, len(entries), *entries, head, bits)

    def create_pen(self, ih, style, width, color):
        return self.rec("CREATEPEN", self._slot(ih), style, width, 0, color)

    def brush(self, ih, style, color, hatch=0):
        return self.rec("CREATEBRUSHINDIRECT", self._slot(ih), style, color, hatch)

    def select(self, ih):
        return self.rec("SELECTOBJECT", ih)

    def polyline(self, pts, name="POLYLINE16"):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        bounds = words(min(xs), min(ys), max(xs), max(ys))
        if name.endswith("16"):
            data = b"".join(struct.pack("<hh", x, y) for x, y in pts)
        else:
            data = words(*[c for p in pts for c in p])
        return self.rec(name, bounds, len(pts), data)

    def finish(self):
        body = b"".join(self.body) + words(EMR["EOF"], 20, 0, 16, 20)
        size = 108 + len(body)
        w, h = self.width, self.height
        head = words(1, 108, 0, 0, w - 1, h - 1, 0, 0, (w - 1) * 100, (h - 1) * 100,
                     0x464D4520, 0x10000, size, len(self.body) + 2)
        head += struct.pack("<HH", self.handles, 0) + words(0, 0, 0, w, h, w, h, 0, 0, 0, w * 1000, h * 1000)
        return head + body
