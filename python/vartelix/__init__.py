"""vartelix: a raster drawing library for scripting hosts, from Python.

    import vartelix as vx
    vx.BeginImage(200, 100, 0xFFFFFF)             # the exports, as in C
    vx.ImageOutline(vx.PEN_SOLID, 2, vx.rgb(255, 0, 0))
    vx.ImageLineEx(10, 10, 190, 90)
    vx.EndImage("picture.bmp")

    with vx.Canvas(200, 100, "white") as c:       # or the Pythonic layer
        c.fill_polyline([(10, 90), (100, 10), (190, 90)], fill="lime", outline="black")
        c.end("picture.png")

    image = vx.render("drawing.emf")              # a picture file as a Pillow image

The module's export functions call the library that find_library() names,
loaded at the first call; load(path) loads another one as a Library object
with the same functions. Every export takes and returns 32-bit integers; a
value outside 32 bits raises OverflowError. An export that the loaded library
lacks raises MissingExportError when called; `has(name)` tells beforehand.

The library is found, in this order, at the environment variable
VARTELIX_LIBRARY, beside this package, as the newest build in the source tree
made without sanitizers, or installed on the system.
"""

__version__ = "0.1.0"

from .canvas import Canvas, CanvasEndedError  # noqa: E402
from .colors import color, rgb  # noqa: E402
from .picture_files import UnidentifiedImageError, identify  # noqa: E402
from .render import render, render_array, render_bmp  # noqa: E402
from .constants import FLAT as _FLAT_CONSTANTS, Clip, Fonts, Hatch, Mix, Pen  # noqa: E402
from .exports import EXPORTS, FILE_FIRST, SIGNATURES  # noqa: E402
from .library import (LIBRARY_NAME, Library, MissingExportError, Point,  # noqa: E402
                      decode_ansi, find_library, point_array, points, read_host_string)

globals().update(_FLAT_CONSTANTS)

__all__ = (["load", "find_library", "default_library", "has", "font_names", "points",
            "point_array", "Point", "Library", "MissingExportError", "Canvas", "rgb",
            "color", "CanvasEndedError", "UnidentifiedImageError", "identify", "render",
            "render_array", "render_bmp",
            "Pen", "Hatch", "Mix", "Clip", "Fonts", "EXPORTS", "FILE_FIRST", "SIGNATURES",
            "__version__"] + sorted(_FLAT_CONSTANTS) + list(EXPORTS))

_default = None


def load(path=None):
    """A Library of the shared library at path (or the one find_library() names)."""
    return Library(path)


def default_library():
    """The Library the module's export functions call, loaded at first use."""
    global _default
    if _default is None:
        _default = Library()
    return _default


def has(name):
    """Whether the loaded library exports name."""
    return default_library().has(name)


def font_names(mask=0):
    """The installed font families EnumSystemFonts(mask) lists, as str."""
    return default_library().font_names(mask)


def __getattr__(name):
    if name in EXPORTS:
        return getattr(default_library(), name)
    raise AttributeError(f"module 'vartelix' has no attribute {name!r}")


def __dir__():
    return sorted(set(globals()) | set(EXPORTS))
