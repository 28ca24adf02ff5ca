"""Reading the BMP file EndImage writes into a NumPy array or a Pillow image,
in one pass over the file (NumPy and Pillow are imported only when asked for)."""

import struct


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
