#!/usr/bin/env python3
"""Writes small metafiles of single record rules and their scenes.

    record_cases.py OUTDIR
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from emf_writer import Emf, words, BS_SOLID, STOCK  # noqa: E402

W, H = 120, 90
ETO_OPAQUE, ETO_CLIPPED = 2, 4


def ext_text_out(emf, x, y, rect, options, text=""):
    """EMR_EXTTEXTOUTW: bounds, graphics mode, scales, then the EMRTEXT."""
    chars = text.encode("utf-16-le")
    off = 76
    off_dx = off + len(chars) + (-len(chars) % 4) if text else 0
    dx = words(*[8] * len(text)) if text else b""
    emf.rec("EXTTEXTOUTW", words(*rect), 1, words(0, 0), x, y, len(text), off if text else 0, options,
            words(*rect), off_dx, chars + b"\0" * (-len(chars) % 4), dx)


def opaque_no_text():
    emf = Emf(W, H)
    emf.rec("SETBKCOLOR", 0x00A0FF)
    ext_text_out(emf, 10, 10, (10, 10, 60, 30), ETO_OPAQUE)
    emf.rec("SETBKCOLOR", 0xFF8000)
    ext_text_out(emf, 0, 0, (40, 20, 110, 50), ETO_OPAQUE | ETO_CLIPPED)
    # Neither opaque nor with characters: nothing.
    ext_text_out(emf, 0, 0, (10, 60, 60, 80), 0)
    # A rectangle given the wrong way round.
    emf.rec("SETBKCOLOR", 0x40C040)
    ext_text_out(emf, 0, 0, (110, 85, 70, 60), ETO_OPAQUE)
    return emf


def handle_count():
    # More handles than records: the header's handle count, not its record
    # count, sizes the table.
    emf = Emf(W, H)
    emf.brush(9, BS_SOLID, 0x2040C0)
    emf.select(9)
    emf.rec("RECTANGLE", 10, 10, 100, 70)
    emf.select(STOCK | 0)
    emf.rec("DELETEOBJECT", 9)
    emf.handles = 12
    return emf


def font(emf, ih, height, face):
    """EMR_EXTCREATEFONTINDIRECTW with a LOGFONTW of `height` and `face`."""
    name = face.encode("utf-16-le")[:62].ljust(64, b"\0")
    emf.rec("EXTCREATEFONTINDIRECTW", ih, height, 0, 0, 0, 400, bytes([0, 0, 0, 0, 0, 0, 0, 0]), name)
    emf.handles = max(emf.handles, ih + 1)


def opaque_text():
    # The background mode decides whether text paints its cells.
    emf = Emf(W, H)
    font(emf, 1, -16, "Liberation Sans")
    emf.select(1)
    emf.rec("SETBKCOLOR", 0x60E0FF)
    emf.rec("SETTEXTCOLOR", 0x800000)
    # Before any background mode record: the mode the context had.
    ext_text_out(emf, 60, 8, (0, 0, -1, -1), 0, "As is")
    emf.rec("SETBKMODE", 2)
    ext_text_out(emf, 8, 8, (0, 0, -1, -1), 0, "Opaque")
    emf.rec("SETBKMODE", 1)
    ext_text_out(emf, 8, 34, (0, 0, -1, -1), 0, "Clear")
    emf.rec("SETBKMODE", 2)
    ext_text_out(emf, 8, 60, (4, 58, 100, 86), ETO_OPAQUE, "Box")
    emf.select(STOCK | 13)  # SYSTEM_FONT
    emf.rec("DELETEOBJECT", 1)
    return emf


CASES = {
    "opaque_text": (opaque_text, "EXTTEXTOUTW in the OPAQUE and TRANSPARENT background modes, and with ETO_OPAQUE"),
    "opaque_no_text": (opaque_no_text, "EXTTEXTOUTW with no characters: ETO_OPAQUE fills its rectangle with the background colour"),
    "handle_count": (handle_count, "A brush in handle slot 9 of a picture of 7 records and 12 handles"),
}


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    rel = os.path.relpath(out, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))
    for name, (make, what) in CASES.items():
        with open(os.path.join(out, name + ".emf"), "wb") as f:
            f.write(make().finish())
        scene = {"name": "emf_" + name, "what": what + ", played one to one on a pale canvas.",
                 "calls": [["BeginImage", W, H, 0xE0F0E0],
                           ["ImageDrawEMF", f"{rel}/{name}.emf", 0, 0, W - 1, H - 1, 0],
                           ["EndImage"]]}
        with open(os.path.join(out, "emf_" + name + ".json"), "w") as f:
            json.dump(scene, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
