"""Reading the BMP file EndImage writes into a NumPy array or a Pillow image,
in one pass over the file (NumPy and Pillow are imported only when asked for)."""

import struct
import zlib


def bmp_layout(data):
    """(width, height, top_down, bytes per pixel, row stride, pixel offset) of
    an uncompressed 24- or 32-bit BMP file's bytes."""
    if data[:2] != b"BM" or len(data) < 54:
        raise ValueError("not a BMP file")
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    if bits not in (24, 32) or compression not in (0, 3):
        raise ValueError(f"a {bits}-bit BMP (compression {compression}) is not read here")
    top_down = height < 0
    height = abs(height)
    step = bits // 8
    stride = (width * step + 3) & ~3
    if len(data) < offset + stride * height:
        raise ValueError("the BMP file is cut short")
    return width, height, top_down, step, stride, offset


def to_array(data):
    """The picture as a NumPy array of shape (height, width, 3), RGB, uint8."""
    import numpy as np
    width, height, top_down, step, stride, offset = bmp_layout(data)
    raw = np.frombuffer(data, np.uint8, stride * height, offset).reshape(height, stride)
    pixels = raw[:, :width * step].reshape(height, width, step)
    if not top_down:
        pixels = pixels[::-1]
    return np.ascontiguousarray(pixels[:, :, 2::-1])


def to_image(data):
    """The picture as a Pillow image in RGB mode."""
    from PIL import Image
    width, height, top_down, step, stride, offset = bmp_layout(data)
    raw = bytes(data[offset:offset + stride * height])
    mode = "BGRX" if step == 4 else "BGR"
    return Image.frombuffer("RGB", (width, height), raw, "raw", mode, stride,
                            1 if top_down else -1).copy()


def _png_chunk(kind, body):
    return (struct.pack(">I", len(body)) + kind + body +
            struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))


def to_png(data, level=6):
    """The BMP file's picture as the bytes of an 8-bit RGB PNG file."""
    width, height, top_down, step, stride, offset = bmp_layout(data)
    view = memoryview(data)
    rows = []
    for y in range(height):
        at = offset + stride * (y if top_down else height - 1 - y)
        bgr = bytes(view[at:at + width * step])
        row = bytearray(width * 3)
        row[0::3] = bgr[2::step]
        row[1::3] = bgr[1::step]
        row[2::3] = bgr[0::step]
        rows.append(b"\0" + bytes(row))  # filter type 0 on each row
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _png_chunk(b"IHDR", header) +
            _png_chunk(b"IDAT", zlib.compress(b"".join(rows), level)) + _png_chunk(b"IEND", b""))


def scaled(data, size):
    """The BMP file's picture resampled to size (nearest pixel), as a new
    top-down 32-bit BMP file's bytes."""
    width, height, top_down, step, stride, offset = bmp_layout(data)
    new_w, new_h = size
    view = memoryview(data)
    columns = [min(width - 1, x * width // new_w) for x in range(new_w)]
    out = bytearray()
    for y in range(new_h):
        sy = min(height - 1, y * height // new_h)
        at = offset + stride * (sy if top_down else height - 1 - sy)
        src = bytes(view[at:at + width * step])
        row = bytearray(new_w * 4)
        for i, x in enumerate(columns):
            row[4 * i:4 * i + 3] = src[x * step:x * step + 3]
        out += row
    head = struct.pack("<2sIHHI", b"BM", 54 + len(out), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, new_w, -new_h, 1, 32, 0, len(out), 0, 0, 0, 0)
    return head + info + bytes(out)
