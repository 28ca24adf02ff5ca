"""Telling what a picture file is before the library reads it.

The library's picture exports draw nothing when a file is missing or is not
what they read, and say nothing. The Python layer looks at the file first:
a missing one raises FileNotFoundError, a folder IsADirectoryError, one whose
head is no BMP, icon or cursor, EMF or WMF head raises UnidentifiedImageError.
identify() also gives the picture's own size in pixels, which render() and
the converter use when no size is asked for.
"""

import os
import struct

BMP, ICON, EMF, WMF = "bmp", "ico", "emf", "wmf"

# The converter's pictures are sized by the file's own frame, at the screen's
# 96 pixels an inch; a frame larger than this on its longer side is shrunk to it
# (a wrong frame in a damaged file must not ask for a gigapixel canvas).
LARGEST_SIDE = 4096
DEFAULT_SIZE = (512, 512)  # a plain WMF that names no window extent
_PLACEABLE_KEY = 0x9AC6CDD7
_EMF_SIGNATURE = 0x464D4520  # " EMF"


class UnidentifiedImageError(OSError, ValueError):
    """A picture file whose kind cannot be told, or that the call cannot read."""


def check_exists(path):
    """path as given, after making sure it names a file."""
    name = os.fsdecode(path)
    if not os.path.exists(path):
        raise FileNotFoundError(2, "No such file or directory", name)
    if os.path.isdir(path):
        raise IsADirectoryError(21, "Is a directory", name)
    return path


def _head(path, size=4096):
    check_exists(path)
    with open(path, "rb") as f:
        return f.read(size), os.fstat(f.fileno()).st_size


def _bmp_size(data, total):
    if len(data) < 26 or data[:2] != b"BM":
        return None
    header = struct.unpack_from("<I", data, 14)[0]
    if header == 12:
        w, h, planes, bits = struct.unpack_from("<HHHH", data, 18)
    elif header in (40, 52, 56, 64, 108, 124) and len(data) >= 30:
        w, h, planes, bits = struct.unpack_from("<iiHH", data, 18)
    else:
        return None
    offset = struct.unpack_from("<I", data, 10)[0]
    if w <= 0 or h in (0, -2**31) or planes != 1 or bits not in (1, 2, 4, 8, 16, 24, 32):
        return None
    if offset >= total:
        return None
    return w, abs(h)


def _icon_size(data, total):
    if len(data) < 22:
        return None
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if reserved != 0 or kind not in (1, 2) or count == 0 or 6 + 16 * count > total:
        return None
    best = None
    for i in range(min(count, (len(data) - 6) // 16)):
        w, h = data[6 + 16 * i], data[7 + 16 * i]
        size, offset = struct.unpack_from("<II", data, 14 + 16 * i)
        if size == 0 or offset + min(size, 40) > total:
            return None
        w, h = w or 256, h or 256
        if best is None or w * h > best[0] * best[1]:
            best = (w, h)
    return best


def _frame_pixels(width, height, per_inch):
    """A frame width x height in units of 1/per_inch inch, at 96 pixels an inch."""
    return max(1, round(abs(width) * 96 / per_inch)), max(1, round(abs(height) * 96 / per_inch))


def _emf_size(data, total):
    if len(data) < 88:
        return None
    kind, size = struct.unpack_from("<II", data, 0)
    if kind != 1 or size < 88 or struct.unpack_from("<I", data, 40)[0] != _EMF_SIGNATURE:
        return None
    bounds = struct.unpack_from("<iiii", data, 8)
    frame = struct.unpack_from("<iiii", data, 24)  # in hundredths of a millimetre
    if frame[2] > frame[0] and frame[3] > frame[1]:
        return _frame_pixels(frame[2] - frame[0], frame[3] - frame[1], 2540)
    if bounds[2] > bounds[0] and bounds[3] > bounds[1]:
        return bounds[2] - bounds[0], bounds[3] - bounds[1]
    return DEFAULT_SIZE


def _wmf_size(data, total):
    if len(data) < 18:
        return None
    if struct.unpack_from("<I", data, 0)[0] == _PLACEABLE_KEY:
        if len(data) < 40:
            return None
        left, top, right, bottom, per_inch = struct.unpack_from("<hhhhH", data, 6)
        if right != left and bottom != top and per_inch:
            return _frame_pixels(right - left, bottom - top, per_inch)
        start = 22
    else:
        start = 0
    kind, header, version = struct.unpack_from("<HHH", data, start)
    if kind not in (1, 2) or header != 9 or version not in (0x100, 0x300):
        return None
    # A plain metafile's frame is the window extent it sets (META_SETWINDOWEXT).
    at = start + 18
    while at + 10 <= len(data):
        size, function = struct.unpack_from("<IH", data, at)
        if function == 0x020C:
            y, x = struct.unpack_from("<hh", data, at + 6)
            if x and y:
                return abs(x), abs(y)
        if size < 3 or function == 0:
            break
        at += 2 * size
    return DEFAULT_SIZE


_READERS = ((BMP, _bmp_size), (ICON, _icon_size), (EMF, _emf_size), (WMF, _wmf_size))


def identify(path, kinds=None):
    """(kind, (width, height)) of the picture file at path, kind one of bmp,
    ico, emf, wmf; kinds limits what is accepted. Raises FileNotFoundError,
    IsADirectoryError, or UnidentifiedImageError."""
    data, total = _head(path)
    for kind, reader in _READERS:
        if kinds is not None and kind not in kinds:
            continue
        size = reader(data, total)
        if size:
            return kind, size
    wanted = " or ".join(k.upper() for k in kinds) if kinds else "picture"
    raise UnidentifiedImageError(f"cannot identify {wanted} file {os.fsdecode(path)!r}")


def fit(size, largest=LARGEST_SIDE):
    """size shrunk, keeping its shape, so that neither side exceeds largest."""
    w, h = size
    if max(w, h) <= largest:
        return w, h
    scale = largest / max(w, h)
    return max(1, round(w * scale)), max(1, round(h * scale))
