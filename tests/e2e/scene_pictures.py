"""The pictures of the scene runner: reading and writing 32-bit BMP files,
comparing a picture with the reference pixel for pixel or by the close rule
for text, and the diff pictures that show where they differ."""

import os
import struct
import zlib

SHOW_PIXELS = 8


def colour(v):
    return f"0x{v & 0xFFFFFF:06X}"


PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_rows(d):
    """(width, height, rows of R, G, B) of an 8-bit RGB PNG whose rows are all
    unfiltered: the form tools/import_reference.py stores pictures in."""
    pos, idat, head = 8, [], None
    while pos + 8 <= len(d):
        n, kind = struct.unpack_from(">I4s", d, pos)
        body = d[pos + 8: pos + 8 + n]
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + n
    if head is None or head[2:] != (8, 2, 0, 0, 0):
        raise ValueError(f"unsupported PNG: {head}")
    w, h = head[:2]
    raw = zlib.decompress(b"".join(idat))
    stride = 1 + 3 * w
    if len(raw) != stride * h or any(raw[y * stride] for y in range(h)):
        raise ValueError("PNG rows are not plain unfiltered rows")
    return w, h, [raw[y * stride + 1:(y + 1) * stride] for y in range(h)]


class Picture:
    """A BMP file (or a reference PNG) as rows of 4 bytes per pixel (B, G, R, 0),
    top row first."""

    def __init__(self, path):
        with open(path, "rb") as f:
            d = f.read()
        if d.startswith(PNG_SIGNATURE):
            self.width, self.height, rgb = png_rows(d)
            self.bpp, self.rows = 24, []
            for row in rgb:
                r = bytearray(self.width * 4)
                r[0::4], r[1::4], r[2::4] = row[2::3], row[1::3], row[0::3]
                self.rows.append(bytes(r))
            return
        if len(d) < 54 or d[:2] != b"BM":
            raise ValueError("not a BMP file")
        off, = struct.unpack_from("<I", d, 10)
        hsize, w, h, planes, bpp, comp = struct.unpack_from("<IiiHHI", d, 14)
        if hsize < 40 or w <= 0 or h == 0:
            raise ValueError(f"bad header (size {hsize}, {w} x {h})")
        if comp not in (0, 3) or bpp not in (24, 32):
            raise ValueError(f"unsupported format: {bpp} bits per pixel, compression {comp}")
        self.width, self.height, self.bpp = w, abs(h), bpp
        stride = (w * bpp + 31) // 32 * 4
        if off + stride * self.height > len(d):
            raise ValueError(f"file too short: {len(d)} bytes for {w} x {abs(h)} at {bpp} bits")
        rows = []
        for y in range(self.height):
            src = y if h < 0 else self.height - 1 - y
            row = d[off + src * stride: off + src * stride + stride]
            if bpp == 32:
                r = bytearray(row[:w * 4])
                r[3::4] = bytes(w)
            else:
                r = bytearray(w * 4)
                r[0::4], r[1::4], r[2::4] = row[0:w * 3:3], row[1:w * 3:3], row[2:w * 3:3]
            rows.append(bytes(r))
        self.rows = rows

    def pixel(self, x, y):
        b, g, r = self.rows[y][x * 4: x * 4 + 3]
        return b << 16 | g << 8 | r  # as a COLORREF, 0x00BBGGRR

    def bgr(self, x, y):
        return self.rows[y][x * 4: x * 4 + 3]


def differing(a, b):
    """(x, y) of every pixel that differs; a and b have the same size."""
    out = []
    for y in range(a.height):
        ra, rb = a.rows[y], b.rows[y]
        if ra == rb:
            continue
        for x in range(a.width):
            if ra[x * 4: x * 4 + 3] != rb[x * 4: x * 4 + 3]:
                out.append((x, y))
    return out


def write_bmp(path, width, height, pixel):
    """A 24-bit BMP; pixel(x, y) gives (b, g, r)."""
    stride = (width * 3 + 3) // 4 * 4
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            row += bytes(pixel(x, y))
        row += bytes(stride - len(row))
        data += row
    head = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2834, 2834, 0, 0)
    with open(path, "wb") as f:
        f.write(head + info + data)


def text_colours(scene):
    return {c[10] & 0xFFFFFF for c in scene["calls"] if c[0] == "ImageTextOut" and len(c) > 10}


GLYPH_MARGIN = 2


def close_compare(ref, lib, under, inks, areas=None):
    """The text rule. Returns (failing pixels, tolerated pixels, messages).
    With `areas` (boxes, right and bottom excluded) the reference's glyph
    pixels are looked for only within GLYPH_MARGIN of one of them."""
    w, h = ref.width, ref.height
    allowed = None
    if areas is not None:
        allowed = [bytearray(w) for _ in range(h)]
        for l, t, r, b in areas:
            l, t = max(0, l - GLYPH_MARGIN), max(0, t - GLYPH_MARGIN)
            r, b = min(w, r + GLYPH_MARGIN), min(h, b + GLYPH_MARGIN)
            for y in range(t, b):
                if l < r:
                    allowed[y][l:r] = b"\x01" * (r - l)
    inks_bgr = [((c >> 16) & 255, (c >> 8) & 255, c & 255) for c in inks]

    def inked(p, q, ink):
        """p is q blended towards ink, as smoothed glyph edges are: the same
        fraction of the way (within rounding) on every channel the ink darkens
        and the same on every channel it lightens. The reference's smoothing
        goes further on a lightening channel than on a darkening one (blue
        text on yellow is bluer than it is dark: a twentieth of the way darker
        is two fifths of the way bluer), so that fraction may be the larger,
        though not as large as ten darkenings would make it: a pixel that
        only lightens is no glyph."""
        down, up = [], []
        for i in range(3):
            d = ink[i] - q[i]
            if abs(d) < 24:  # too close to measure a fraction; just stay near
                if not min(q[i], ink[i]) - 3 <= p[i] <= max(q[i], ink[i]) + 3:
                    return False
            else:
                (up if d > 0 else down).append((p[i] - q[i]) / d)
        ts = down + up
        if not ts:
            return True
        if min(ts) < -0.05 or max(ts) > 1.05:
            return False
        if any(max(g) - min(g) > 0.12 for g in (down, up) if g):
            return False
        if not (down and up):
            return True
        d = min(1.0, max(max(down), 0.0))
        return d - 0.12 <= min(up) and max(up) <= 1 - (1 - d) ** 10 + 0.05

    ref_glyph, lib_glyph, pure = set(), set(), []
    for y in range(h):
        rr, rl, ru = ref.rows[y], lib.rows[y], under.rows[y]
        if rr == ru and rl == ru:
            continue
        for x in range(w):
            s = slice(x * 4, x * 4 + 3)
            p, q, u = rr[s], rl[s], ru[s]
            if q != u and any(inked(q, u, ink) for ink in inks_bgr):
                lib_glyph.add((x, y))
            if p != u and (allowed is None or allowed[y][x]) and \
                    any(inked(p, u, ink) for ink in inks_bgr):
                ref_glyph.add((x, y))
                if tuple(p) in inks_bgr:
                    pure.append((x, y))

    def near(points, x, y, r):
        return any((x + dx, y + dy) in points
                   for dy in range(-r, r + 1) for dx in range(-r, r + 1))

    missing = [(x, y) for x, y in pure if not near(lib_glyph, x, y, 1)]
    failing, tolerated = list(missing), []
    seen = set(missing)
    for x, y in differing(ref, lib):
        if (x, y) in seen:
            continue
        if near(ref_glyph, x, y, 2):
            tolerated.append((x, y))
        else:
            failing.append((x, y))
    msgs = []
    if missing:
        msgs.append(f"{len(missing)} pure text pixels of the reference have no glyph pixel "
                    f"within 1: " + ", ".join(f"({x},{y})" for x, y in missing[:SHOW_PIXELS]))
    return failing, tolerated, msgs


def box_of(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return f"({min(xs)},{min(ys)})-({max(xs)},{max(ys)})"


def compare_picture(ref_path, out_path, dump, under_path=None, inks=(), areas=None):
    """Messages for a differing picture; empty when it matches."""
    name = os.path.basename(out_path)
    try:
        ref = Picture(ref_path)
    except (OSError, ValueError) as e:
        return [f"{name}: cannot read the reference: {e}"]
    try:
        got = Picture(out_path)
    except (OSError, ValueError) as e:
        return [f"{name}: {e}"]
    if (got.width, got.height) != (ref.width, ref.height):
        return [f"{name}: size {got.width} x {got.height}, want {ref.width} x {ref.height}"]
    tolerated, msgs = [], []
    if under_path and inks:
        try:
            under = Picture(under_path)
            if (under.width, under.height) != (ref.width, ref.height):
                raise ValueError("the picture under the text has another size")
        except (OSError, ValueError) as e:
            return [f"{name}: no picture under the text to compare by the text rule: {e}"]
        failing, tolerated, msgs = close_compare(ref, got, under, inks, areas)
    else:
        failing = differing(ref, got)
    if not failing:
        return []
    out = [f"{name}: {len(failing)} pixels differ in {box_of(failing)}"
           + (f" ({len(tolerated)} more near text tolerated)" if tolerated else "")]
    out += msgs
    for x, y in failing[:SHOW_PIXELS]:
        out.append(f"  ({x},{y}) want {colour(ref.pixel(x, y))} got {colour(got.pixel(x, y))}")
    if len(failing) > SHOW_PIXELS:
        out.append(f"  ... and {len(failing) - SHOW_PIXELS} more")
    if dump:
        bad, soft = set(failing), set(tolerated)

        def px(x, y):
            if (x, y) in bad:
                return (255, 0, 255)
            if (x, y) in soft:
                return (0, 255, 255)
            return tuple((c + 3 * 255) // 4 for c in ref.bgr(x, y))
        diff = os.path.join(dump, os.path.splitext(name)[0] + ".diff.bmp")
        write_bmp(diff, ref.width, ref.height, px)
        out.append(f"  diff: {diff}")
    return out
