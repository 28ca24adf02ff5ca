"""The Pythonic layer: a Canvas that is a context manager, with one method per
drawing export, keyword arguments, colours as people write them, point lists
as sequences of (x, y) pairs and out-parameters returned as values.

    with vx.Canvas(200, 100, "white") as c:
        c.ellipse(10, 10, 190, 90, fill="gold", outline="#800000", width=3)
        c.polyline([(10, 90), (100, 10), (190, 90)], fill=(0, 128, 0))
        print(c.getpixel((100, 50)))      # (255, 215, 0)
        c.end("picture.png")              # or end_as_array(), end_as_image()

A method's name is its export's without the Image prefix, in snake case:
ImageFillRect is fill_rect, ImageLineEx line_ex. Shapes that take a colour
name it the way Pillow does: fill for the inside (and for a line's colour),
outline for a closed shape's edge, width for the pen; a closed shape takes
both, and a filled one can have an outline too. The export's own names
(color, pen_width) are still taken as keywords.

The library says nothing when it cannot do what it is asked; this layer
checks first and raises: a picture file that is missing or of another kind,
a file that cannot be written, a call on a canvas that has ended.
"""

import ctypes
import inspect
import os
import re
import tempfile
import textwrap
import weakref

from . import header, picture
from .colors import color as _color, rgb, to_rgb
from .exports import SIGNATURES
from .library import INT32, UINT32, _int32, point_array
from .picture_files import BMP, EMF, ICON, WMF, UnidentifiedImageError, identify

__all__ = ["Canvas", "CanvasEndedError", "rgb"]

_INTEGER_TYPES = frozenset(["int", "coord", "weight", "color", "mask"])
_EMPTY = inspect.Parameter.empty
_POS = inspect.Parameter.POSITIONAL_OR_KEYWORD
_KW = inspect.Parameter.KEYWORD_ONLY

# Parameters that have a value most calls want.
_DEFAULTS = {"weight": 400, "italic": False, "underline": False, "strike_out": False,
             "keep_aspect": True, "use_mask": False, "mask_color": 0xFF000000,
             "x": 0, "y": 0, "width": 0, "height": 0}
_DEFAULTED_IN = {"ImageDrawBitmap": ("x", "y"), "ImageDrawIcon": ("x", "y", "width", "height"),
                 "ImageLoadImageList": ("use_mask", "mask_color"),
                 "ImageDrawEMF": ("keep_aspect",), "ImageDrawWMF": ("keep_aspect",),
                 "ImageTextOut": ("weight", "italic", "underline", "strike_out"),
                 "ImageGetTextSize": ("weight", "italic", "underline", "strike_out")}

# Shapes drawn with a pen of their own: the export's colour is the line's
# (fill, as Pillow names a line's colour) or a closed shape's edge (outline);
# a closed one is filled first by its partner when fill is given.
_OPEN = ("ImageLine", "ImagePolyline", "ImageLineTo", "ImageBezierTo")
_CLOSED = {"ImageRectangle": "ImageFillRect", "ImageRoundRect": "ImageFillRoundRect",
           "ImageEllipse": "ImageFillEllipse"}
# Filled shapes, and the outline drawn round them when outline is given.
_FILLED = {"ImageFillRect": "ImageRectangle", "ImageFillRoundRect": "ImageRoundRect",
           "ImageFillEllipse": "ImageEllipse", "ImageFillPolyline": "ImagePolyline"}
# Other exports whose colour is a fill, as Pillow's text and fills name it.
_FILL_COLOUR = ("ImageTextOut", "ImageSolidFill", "ImageHatchFill", "ImageFillPath")

# The kind of picture file each export reads.
_FILE_KINDS = {"ImageDrawBitmap": (BMP,), "ImageBitmapFill": (BMP,), "ImageLoadImageList": (BMP,),
               "ImageDrawIcon": (ICON,), "ImageDrawEMF": (EMF,), "ImageDrawWMF": (WMF,)}
# Exports whose -1/0 result says yes or no.
_YES_NO = frozenset(["ImageBeginPath", "ImageEndPath", "ImageAbortPath", "ImageSelectClipPath",
                     "ImageSavePath", "ImageLoadPath", "ImageDrawImageList"])

# Picture formats end() writes, by the file name's extension.
FORMATS = {".bmp": "BMP", ".dib": "BMP", ".png": "PNG"}


class CanvasEndedError(RuntimeError):
    """A call on a Canvas that has ended."""


def method_name(export):
    name = export[len("Image"):] if export.startswith("Image") else export
    return re.sub(r"(?<=[a-z0-9])(?=[A-Z])|(?<=[A-Z])(?=[A-Z][a-z])", "_", name).lower()


def _format_of(file_name, format):
    if format is not None:
        fmt = str(format).upper()
        if fmt not in FORMATS.values():
            raise ValueError(f"unknown picture format {format!r}: write BMP or PNG")
        return fmt
    ext = os.path.splitext(os.fsdecode(file_name))[1].lower()
    if ext in FORMATS:
        return FORMATS[ext]
    known = ", ".join(sorted(FORMATS))
    raise ValueError(f"unknown file extension {ext!r} in {os.fsdecode(file_name)!r}: "
                     f"name it {known}, or give format='BMP' or 'PNG'" if ext else
                     f"{os.fsdecode(file_name)!r} has no extension: name it {known}, "
                     "or give format='BMP' or 'PNG'")


def _check_destination(file_name):
    """Raises what writing file_name would raise, before the canvas is given up."""
    name = os.fsdecode(file_name)
    if os.path.isdir(file_name):
        raise IsADirectoryError(21, "Is a directory", name)
    folder = os.path.dirname(os.path.abspath(name))
    if not os.path.isdir(folder):
        raise FileNotFoundError(2, f"No such folder {folder!r}", name)
    if not os.access(folder, os.W_OK | os.X_OK):
        raise PermissionError(13, f"Permission denied to write in {folder!r}", name)


def write_atomically(file_name, data):
    """Writes data to file_name through a temporary name beside it, so that a
    failed write leaves no half-written file (and an old one whole)."""
    name = os.fsdecode(file_name)
    folder = os.path.dirname(os.path.abspath(name))
    fd, temp = tempfile.mkstemp(prefix=".vartelix-", suffix=".part", dir=folder)
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        umask = os.umask(0)
        os.umask(umask)
        os.chmod(temp, 0o666 & ~umask)
        os.replace(temp, name)
    except BaseException:
        try:
            os.remove(temp)
        except OSError:
            pass
        raise


def _scratch_folder():
    """Where the picture passes through on its way from the library: memory
    (/dev/shm) where there is such a folder, since a file system's removal of
    a large file can cost as much as drawing it; else the temporary folder."""
    shm = "/dev/shm"
    if os.path.isdir(shm) and os.access(shm, os.W_OK | os.X_OK):
        return shm
    return tempfile.gettempdir()


def _needs(module, package, extra, what):
    try:
        __import__(module)
    except ImportError:
        raise ImportError(f"{what} needs {package}: pip install vartelix[{extra}] "
                          f"(or pip install {package})") from None


class Canvas:
    """The library's one canvas: made by BeginImage when created, ended when
    the with block is left (without writing a file, unless end() was called
    with one). A second Canvas while one is open is refused; one that was
    lost open (without with, in a function that raised) is ended by
    Canvas.end_open(), or when it is garbage-collected."""

    _open = None  # a weak reference to the open canvas

    def __init__(self, width, height, background="white", library=None):
        from . import default_library
        self._lib = library or default_library()
        self._kept = None  # a picture whose saving failed, kept for another try
        self._state = "new"
        current = Canvas.current()
        if current is not None:
            raise RuntimeError(
                f"a canvas is open already ({current!r}): end it with its end() or a with "
                "block, or call vartelix.Canvas.end_open() to end it without saving")
        width = _int32(width, "width")
        height = _int32(height, "height")
        background = _color(background, "background")
        self.width, self.height = width, height
        self.handle = self._lib.BeginImage(width, height, background)
        if not self.handle:
            raise ValueError(f"the library cannot make a {width} x {height} canvas "
                             "(each side 1..32767 pixels, 268,435,456 pixels at most)")
        self._state = "open"
        Canvas._open = weakref.ref(self)

    @classmethod
    def current(cls):
        """The open Canvas, or None."""
        c = cls._open() if cls._open is not None else None
        return c if c is not None and c._state == "open" else None

    @classmethod
    def end_open(cls):
        """Ends the open canvas without writing it, if there is one (a Canvas
        lost open); returns whether there was one."""
        c = cls.current()
        if c is None:
            return False
        c._release()
        return True

    @property
    def size(self):
        return self.width, self.height

    @property
    def ended(self):
        return self._state != "open"

    def __repr__(self):
        state = {"open": "open", "kept": "ended, its picture not saved yet"}.get(self._state,
                                                                              "ended")
        return f"<vartelix.Canvas {self.width}x{self.height} {state}>"

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self._release()
        self._kept = None
        return False

    def __del__(self):
        try:
            if self._state == "open":
                self._release()
        except Exception:  # the interpreter shutting down
            pass

    def _release(self):
        if self._state == "open":
            self._state = "ended"
            Canvas._open = None
            self._lib.EndImage(None)

    def _check_open(self, what):
        if self._state != "open":
            raise CanvasEndedError(f"{what} on a canvas that has ended")

    def _take_picture(self, what):
        """The canvas's BMP file bytes: the canvas is ended to get them. A picture
        kept from a failed save is given again."""
        if self._kept is not None:
            return self._kept
        self._check_open(what)
        fd, path = tempfile.mkstemp(prefix="vartelix-", suffix=".bmp", dir=_scratch_folder())
        os.close(fd)
        try:
            self._state = "ended"
            Canvas._open = None
            self._lib.EndImage(path)
            with open(path, "rb") as f:
                data = f.read()
        except OSError as e:
            raise OSError(f"the library wrote no picture ({e})") from None
        finally:
            try:
                os.remove(path)
            except OSError:
                pass
        if data[:2] != b"BM":
            raise OSError("the library wrote no picture")
        self._kept = data
        self._state = "kept"
        return data

    def _done(self):
        self._kept = None
        self._state = "ended"

    def end(self, file_name=None, format=None):
        """Ends the canvas, writing it to file_name when given: a BMP or PNG
        file, by the name's extension (.bmp, .dib, .png) or format ('BMP',
        'PNG'); file_name may also be a binary file object, with format.
        A name that cannot be written raises OSError before the canvas ends,
        so it can be drawn on and saved again; a write that fails after it
        ended keeps the picture for another end(). Without file_name the
        canvas ends unsaved."""
        if file_name is None:
            if self._state == "open":
                self._release()
                return
            if self._kept is not None:
                self._done()
                return
            raise CanvasEndedError("end() on a canvas that has ended")
        if self._kept is None:
            self._check_open("end()")
        writer = getattr(file_name, "write", None)
        if writer is not None:
            fmt = _format_of("", format or "BMP")
        else:
            _check_destination(file_name)
            fmt = _format_of(file_name, format)
        data = self._take_picture("end()")
        out = picture.to_png(data) if fmt == "PNG" else data
        if writer is not None:
            writer(out)
        else:
            write_atomically(file_name, out)
        self._done()

    def end_as_array(self):
        """Ends the canvas and gives its picture as a NumPy array of shape
        (height, width, 3), RGB, uint8."""
        _needs("numpy", "NumPy", "arrays", "end_as_array()")
        array = picture.to_array(self._take_picture("end_as_array()"))
        self._done()
        return array

    def end_as_image(self):
        """Ends the canvas and gives its picture as a Pillow image (RGB)."""
        _needs("PIL", "Pillow", "images", "end_as_image()")
        image = picture.to_image(self._take_picture("end_as_image()"))
        self._done()
        return image

    def end_as_bmp(self):
        """Ends the canvas and gives the BMP file's bytes."""
        data = self._take_picture("end_as_bmp()")
        self._done()
        return data

    def getpixel(self, xy):
        """The colour of the pixel at xy = (x, y) as (r, g, b). Raises
        IndexError outside the canvas."""
        self._check_open("getpixel()")
        x, y = xy
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError(f"pixel ({x}, {y}) is outside the {self.width} x {self.height} canvas")
        return to_rgb(self._lib.GetPixelEx(x, y))

    def putpixel(self, xy, value):
        """Sets the pixel at xy = (x, y) to value, a colour in any form."""
        self._check_open("putpixel()")
        x, y = xy
        self._lib.PutPixelEx(x, y, _color(value))


def _box(pyname, xy):
    """(x0, y0, x1, y1) of a box written as Pillow writes one: [x0, y0, x1, y1]
    or [(x0, y0), (x1, y1)]."""
    items = list(xy)
    if len(items) == 2 and all(isinstance(p, (tuple, list)) and len(p) == 2 for p in items):
        items = [*items[0], *items[1]]
    if len(items) != 4:
        raise TypeError(f"{pyname}(): a box is [x0, y0, x1, y1] or [(x0, y0), (x1, y1)], "
                        f"not {xy!r}")
    return tuple(items)


def _python_names(export, sig):
    """{export's parameter name: the method's name for it}."""
    names = {p.name: p.name for p in sig.params}
    if export in _OPEN or export in _CLOSED:
        names["pen_width"] = "width"
        names["color"] = "fill" if export in _OPEN else "outline"
    elif export in _FILLED or export in _FILL_COLOUR:
        names["color"] = "fill"
    return names


def _method_signature(export, sig, names):
    params = [inspect.Parameter("self", inspect.Parameter.POSITIONAL_ONLY)]
    defaulted = _DEFAULTED_IN.get(export, ())
    after_default = False
    for p in sig.params:
        if p.type == "out":
            continue
        name = names[p.name]
        default = _EMPTY
        if p.name in defaulted:
            default = _DEFAULTS[p.name]
        elif name == "width" and p.name == "pen_width":
            default = 1
        elif name == "fill" and export not in ("ImageHatchFill", "ImageSolidFill", "ImageFillPath"):
            default = "black"
        elif name == "outline":
            default = None  # black unless the shape is filled
        elif after_default and p.type == "color":
            default = "black"
        after_default = default is not _EMPTY
        params.append(inspect.Parameter(name, _POS, default=default))
    if export in _CLOSED:
        params.append(inspect.Parameter("fill", _KW, default=None))
    if export in _FILLED:
        params += [inspect.Parameter("outline", _KW, default=None),
                   inspect.Parameter("width", _KW, default=1)]
    return inspect.Signature(params)


def _bind(pyname, pysig, aliases, points_names, args, kwargs):
    """The method's arguments by name, with Python's messages naming the method."""
    for old, new in aliases.items():
        if old in kwargs:
            if new in kwargs:
                raise TypeError(f"{pyname}() got both {old!r} and {new!r} (the same argument)")
            kwargs[new] = kwargs.pop(old)
    for key in kwargs:
        if key not in pysig.parameters or key == "self":
            raise TypeError(f"{pyname}() got an unexpected keyword argument {key!r}")
    try:
        bound = pysig.bind(None, *args, **kwargs)
    except TypeError as e:
        raise TypeError(f"{pyname}() {e}") from None
    bound.apply_defaults()
    values = bound.arguments
    for name in points_names:
        values[name] = list(values[name])  # a generator is read once, a shape may need it twice
    return values


def _c_arguments(export, sig, names, values, cells):
    cargs = []
    for p in sig.params:
        what = f"{method_name(export)}(): {names[p.name]}"
        if p.type == "out":
            cell = ctypes.c_int32(0)
            cells.append(cell)
            cargs.append(ctypes.byref(cell))
            continue
        v = values[names[p.name]]
        if p.type == "points":
            pairs = list(v)
            cargs += [len(pairs), point_array(pairs)]
        elif p.type == "color":
            cargs.append(_color(0 if v is None else v, what) & 0xFFFFFFFF)
        elif p.type == "mask":
            cargs.append(_int32(v, what, UINT32))
        elif p.type in ("int", "coord", "weight"):
            cargs.append(_int32(v, what, INT32))
        elif p.type == "file_in":
            kinds = _FILE_KINDS.get(export)
            if kinds:
                identify(v, kinds)
            cargs.append(v)
        else:
            cargs.append(v)
    return cargs


def _make_method(export):
    sig = SIGNATURES[export]
    names = _python_names(export, sig)
    aliases = {old: new for old, new in names.items() if old != new}
    pysig = _method_signature(export, sig, names)
    pyname = method_name(export)
    outs = [p.name for p in sig.params if p.type == "out"]
    points_names = [names[p.name] for p in sig.params if p.type == "points"]
    plain = all(p.type in _INTEGER_TYPES for p in sig.params)
    count = len(sig.params)
    call = getattr  # the library's function is looked up at each call: load() may replace it
    fill_partner = _CLOSED.get(export)
    outline_partner = _FILLED.get(export)
    # A shape whose first four parameters are a box or a line's two ends also
    # takes them as one sequence, as Pillow's shapes do.
    boxed = len(sig.params) >= 4 and all(p.type == "coord" for p in sig.params[:4])

    def method(self, *args, **kwargs):
        if self._state != "open":
            raise CanvasEndedError(f"{pyname}() on a canvas that has ended")
        if boxed and args and isinstance(args[0], (tuple, list)):
            args = _box(pyname, args[0]) + args[1:]
        if plain and not kwargs and len(args) == count and all(type(a) is int for a in args):
            # The library's function checks the values itself and takes the
            # common case (integers in range) at the cost of one test each.
            result = call(self._lib, export)(*args)
            return bool(result) if export in _YES_NO else result
        values = _bind(pyname, pysig, aliases, points_names, args, dict(kwargs))
        if fill_partner and values.get("fill") is not None:
            filled = {**values, "color": values["fill"]}
            fsig = SIGNATURES[fill_partner]
            fargs = _c_arguments(fill_partner, fsig, {p.name: p.name for p in fsig.params},
                                 filled, [])
            call(self._lib, fill_partner)(*fargs)
            if values["outline"] is None:
                return None
        cells = []
        cargs = _c_arguments(export, sig, names, values, cells)
        result = call(self._lib, export)(*cargs)
        if outline_partner and values.get("outline") is not None:
            _outline(self, outline_partner, values)
        if export == "ImageLoadImageList":
            if not result:
                raise UnidentifiedImageError(
                    f"cannot load {os.fsdecode(values['file_name'])!r} as an image list of "
                    f"images {values['image_width']} pixels wide")
            return None
        if export == "ImageGetClipBox":
            return tuple(c.value for c in cells) if result else None
        if cells:
            return tuple(c.value for c in cells)
        if export in _YES_NO:
            return bool(result)
        return result

    doc = header.comments().get(export, "")
    if outs:
        doc += f" Returns ({', '.join(outs)})."
    if export in _FILE_KINDS:
        doc += (" Raises FileNotFoundError for a file that is not there and "
                "UnidentifiedImageError for one of another kind.")
    method.__name__ = method.__qualname__ = pyname
    method.__signature__ = pysig
    method.__doc__ = textwrap.fill(f"{export}: {doc}", 76)
    return method


def _outline(canvas, export, values):
    """The outline of a filled shape, drawn by the outline export."""
    args = dict(values)
    args["color"], args["pen_width"] = values["outline"], values["width"]
    if export == "ImagePolyline":
        pts = list(values["points"])
        args["points"] = pts + pts[:1]  # closed: back to the first point
    osig = SIGNATURES[export]
    cargs = _c_arguments(export, osig, {p.name: p.name for p in osig.params}, args, [])
    getattr(canvas._lib, export)(*cargs)


# Exports that draw on the canvas or read it; the canvas's own two and the
# ones that need no canvas stay module functions.
for _name, _sig in SIGNATURES.items():
    if _name in ("BeginImage", "EndImage") or _sig.family in ("swatch files", "font list"):
        continue
    setattr(Canvas, method_name(_name), _make_method(_name))
del _name, _sig
