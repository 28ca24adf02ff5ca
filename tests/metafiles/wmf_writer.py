"""Writing small Windows metafiles record by record, by record name.

    wmf = Wmf()
    wmf.rec("SETBKMODE", 2)
    data = wmf.finish()

A record is its size in 16-bit words, its function, then its parameters as
16-bit words in the order the format stores them (for most records the
last argument of the call first). Objects take the lowest free slot of the
table, as the format numbers them.
"""
import struct

WMR = {
    "SAVEDC": 0x001E, "SETBKMODE": 0x0102, "SETMAPMODE": 0x0103, "SETROP2": 0x0104, "SETPOLYFILLMODE": 0x0106,
    "RESTOREDC": 0x0127, "SELECTOBJECT": 0x012D, "SETTEXTALIGN": 0x012E, "DELETEOBJECT": 0x01F0,
    "SETBKCOLOR": 0x0201, "SETTEXTCOLOR": 0x0209, "SETWINDOWORG": 0x020B, "SETWINDOWEXT": 0x020C,
    "SETVIEWPORTORG": 0x020D, "SETVIEWPORTEXT": 0x020E, "LINETO": 0x0213, "MOVETO": 0x0214,
    "CREATEPENINDIRECT": 0x02FA, "CREATEBRUSHINDIRECT": 0x02FC, "POLYGON": 0x0324, "POLYLINE": 0x0325,
    "EXCLUDECLIPRECT": 0x0415, "INTERSECTCLIPRECT": 0x0416, "ELLIPSE": 0x0418, "RECTANGLE": 0x041B,
    "SETPIXEL": 0x041F, "ROUNDRECT": 0x061C, "PATBLT": 0x061D, "ARC": 0x0817, "PIE": 0x081A, "CHORD": 0x0830,
}


def colour_words(c):
    return [c & 0xFFFF, (c >> 16) & 0xFFFF]


class Wmf:
    def __init__(self):
        self.records = []
        self.slots = []
        self.most = 0

    def rec(self, name, *params):
        self.records.append([WMR[name]] + [p & 0xFFFF for p in params])
        return self

    def create(self, name, *params):
        """Makes an object in the lowest free slot; returns the slot."""
        slot = self.slots.index(False) if False in self.slots else len(self.slots)
        if slot == len(self.slots):
            self.slots.append(True)
        self.slots[slot] = True
        self.most = max(self.most, len(self.slots))
        self.rec(name, *params)
        return slot

    def delete(self, slot):
        self.slots[slot] = False
        return self.rec("DELETEOBJECT", slot)

    def finish(self):
        body = b""
        biggest = 3
        for r in self.records:
            size = len(r) + 2
            biggest = max(biggest, size)
            body += struct.pack("<I", size) + struct.pack("<%dH" % len(r), *r)
        body += struct.pack("<IH", 3, 0)
        total = 9 + len(body) // 2
        return struct.pack("<HHHIHIH", 1, 9, 0x300, total, self.most, biggest, 0) + body
