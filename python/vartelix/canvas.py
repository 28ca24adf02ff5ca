"""The Pythonic layer: a Canvas that is a context manager, with one method per
drawing export, keyword arguments, point lists as sequences of (x, y) pairs
and out-parameters returned as values.

    with vx.Canvas(200, 100, vx.rgb(255, 255, 255)) as c:
        c.outline(vx.Pen.SOLID, 2, color=vx.rgb(255, 0, 0))
        c.fill_polyline([(10, 90), (100, 10), (190, 90)], color=vx.rgb(0, 255, 0))
        picture = c.end_as_array()        # or c.end("picture.bmp"), c.end_as_image()

A method's name is its export's without the Image prefix, in snake case:
ImageFillRect is fill_rect, ImageLineEx line_ex, GetPixelEx get_pixel_ex.
"""

import ctypes
import inspect
import os
import re
import textwrap

from . import header, picture
from .exports import SIGNATURES
from .library import INT32, UINT32, _int32, point_array

_INTEGER_TYPES = frozenset(["int", "coord", "weight", "color", "mask"])

# Parameters that have a value most calls want.
_DEFAULTS = {"weight": 400, "italic": False, "underline": False, "strike_out": False}


def rgb(r, g, b):
    """The colour value (0x00BBGGRR) of red, green and blue, each 0..255."""
    for name, v in (("r", r), ("g", g), ("b", b)):
        if not isinstance(v, int) or not 0 <= v <= 255:
            raise ValueError(f"{name} = {v!r} is not in 0..255")
    return r | g << 8 | b << 16


_MARK_NS = 1  # a modification time no write gives


def _mark(file_name):
    """The times of an existing file, whose modification time is then set to
    the mark: a file written by the call has the time of its writing (a rewrite
    can leave size, inode and a coarse clock's time as they were), one not
    written keeps the mark."""
    try:
        if not os.path.isfile(file_name):
            return None
        st = os.stat(file_name)
        os.utime(file_name, ns=(st.st_atime_ns, _MARK_NS))
        return st.st_atime_ns, st.st_mtime_ns
    except (OSError, TypeError, ValueError):
        return None


def _written(file_name, old_times):
    try:
        if not os.path.isfile(file_name):
            return False
        if old_times is None or os.stat(file_name).st_mtime_ns != _MARK_NS:
            return True
        os.utime(file_name, ns=old_times)
    except (OSError, TypeError, ValueError):
        pass
    return False


def method_name(export):
    name = export[len("Image"):] if export.startswith("Image") else export
    return re.sub(r"(?<=[a-z0-9])(?=[A-Z])|(?<=[A-Z])(?=[A-Z][a-z])", "_", name).lower()


class Canvas:
    """The library's one canvas: made by BeginImage when created, ended by
    EndImage when the with block is left (without writing a file, unless
    end() was called with one). A second Canvas while one is open is refused."""

    _open = None

    def __init__(self, width, height, background=0xFFFFFF, library=None):
        from . import default_library
        self._lib = library or default_library()
        if Canvas._open is not None:
            raise RuntimeError("a canvas is open already: end it first")
        width = _int32(width, "width")
        height = _int32(height, "height")
        self.width, self.height = width, height
        self.handle = self._lib.BeginImage(width, height, background)
        if not self.handle:
            raise ValueError(f"the library cannot make a {width} x {height} canvas")
        Canvas._open = self

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.end()
        return False

    @property
    def ended(self):
        return Canvas._open is not self

    def end(self, file_name=None):
        """Ends the canvas, writing it to file_name as a BMP file when given.
        Raises OSError when the file was not written."""
        if self.ended:
            return
        Canvas._open = None
        # The library tells nothing: a file that is not there, or is the old
        # one untouched, was not written.
        old_times = _mark(file_name) if file_name is not None else None
        self._lib.EndImage(file_name)
        if file_name is not None and not _written(file_name, old_times):
            raise OSError(f"the picture was not written to {os.fsdecode(file_name)}")

    def _end_as_bytes(self):
        import tempfile  # only for handing the picture over
        with tempfile.TemporaryDirectory(prefix="vartelix-") as folder:
            path = os.path.join(folder, "canvas.bmp")
            self.end(path)
            with open(path, "rb") as f:
                return f.read()

    def end_as_array(self):
        """Ends the canvas and gives its picture as a NumPy array of shape
        (height, width, 3), RGB, uint8."""
        return picture.to_array(self._end_as_bytes())

    def end_as_image(self):
        """Ends the canvas and gives its picture as a Pillow image (RGB)."""
        return picture.to_image(self._end_as_bytes())

    def end_as_bmp(self):
        """Ends the canvas and gives the BMP file's bytes."""
        return self._end_as_bytes()


def _make_method(export):
    sig = SIGNATURES[export]
    params = [inspect.Parameter("self", inspect.Parameter.POSITIONAL_ONLY)]
    defaulted = False
    for p in sig.params:
        if p.type == "out":
            continue
        default = _DEFAULTS.get(p.name, inspect.Parameter.empty) if p.type in ("int", "weight") \
            else inspect.Parameter.empty
        if defaulted and default is inspect.Parameter.empty and p.type == "color":
            default = 0  # the text's colour after its style flags: black
        defaulted = default is not inspect.Parameter.empty
        params.append(inspect.Parameter(p.name, inspect.Parameter.POSITIONAL_OR_KEYWORD,
                                        default=default))
    pysig = inspect.Signature(params)
    outs = [p.name for p in sig.params if p.type == "out"]

    plain = all(p.type in _INTEGER_TYPES for p in sig.params)
    count = len(sig.params)

    def method(self, *args, **kwargs):
        if Canvas._open is not self:
            raise RuntimeError(f"{export} on a canvas that has ended")
        if plain and not kwargs and len(args) == count:
            # The library's function checks the values itself and takes the
            # common case (integers in range) at the cost of one test each.
            return getattr(self._lib, export)(*args)
        bound = pysig.bind(self, *args, **kwargs)
        bound.apply_defaults()
        values = bound.arguments
        cargs, cells = [], []
        for p in sig.params:
            if p.type == "out":
                cell = ctypes.c_int32(0)
                cells.append(cell)
                cargs.append(ctypes.byref(cell))
            elif p.type == "points":
                pairs = list(values[p.name])
                cargs += [len(pairs), point_array(pairs)]
            elif p.type in ("color", "mask"):
                cargs.append(_int32(values[p.name], p.name, UINT32))
            elif p.type in ("int", "coord", "weight"):
                cargs.append(_int32(values[p.name], p.name, INT32))
            else:
                cargs.append(values[p.name])
        result = getattr(self._lib, export)(*cargs)
        if export == "ImageGetClipBox":
            return tuple(c.value for c in cells) if result else None
        if cells:
            return tuple(c.value for c in cells)
        return result

    doc = header.comments().get(export, "")
    if outs:
        doc += f" Returns ({', '.join(outs)})."
    method.__name__ = method.__qualname__ = method_name(export)
    method.__signature__ = pysig
    method.__doc__ = textwrap.fill(f"{export}: {doc}", 76)
    return method


# Exports that draw on the canvas or read it; the canvas's own two and the
# ones that need no canvas stay module functions.
for _name, _sig in SIGNATURES.items():
    if _name in ("BeginImage", "EndImage") or _sig.family in ("swatch files", "font list"):
        continue
    setattr(Canvas, method_name(_name), _make_method(_name))
del _name, _sig
