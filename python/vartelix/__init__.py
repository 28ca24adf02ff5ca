"""A thin ctypes binding of the vartelix shared library.

    import vartelix
    lib = vartelix.load()                 # or load("/path/to/libvartelix.so")
    lib.BeginImage(200, 100, 0xFFFFFF)
    lib.ImagePolylineEx(*vartelix.points([(10, 10), (50, 40), (90, 10)]))
    lib.EndImage("out.bmp")               # str (UTF-8) or bytes
    print(lib.font_names())

Every export of the header is declared with 32-bit integer arguments and
results. An export that the loaded library lacks does not stop loading;
calling it raises MissingExportError, and `lib.has(name)` tells beforehand.

The library is found, in this order, at the path given to load(), at the
environment variable VARTELIX_LIBRARY, beside this package, or as the most
recently built `build*/src/libvartelix.so` of the source tree.
"""

import ctypes
import glob
import os

from .exports import EXPORTS, FILE_FIRST

__all__ = ["load", "find_library", "points", "Point", "Library", "MissingExportError",
           "EXPORTS", "FILE_FIRST"]

LIBRARY_NAME = "libvartelix.so"
_PACKAGE_DIR = os.path.dirname(os.path.abspath(__file__))
_SOURCE_ROOT = os.path.dirname(os.path.dirname(_PACKAGE_DIR))


class MissingExportError(RuntimeError):
    """The loaded library does not export the function that was called."""


class Point(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int32), ("y", ctypes.c_int32)]


def points(pairs):
    """(count, array) for a point-list argument: lib.ImagePolyline(*points(ps), 1, 0)."""
    pairs = list(pairs)
    array = (Point * max(1, len(pairs)))(*[Point(int(x), int(y)) for x, y in pairs])
    return len(pairs), array


class _String:
    """A char* argument that takes str (sent as UTF-8), bytes, a path or None."""

    @classmethod
    def from_param(cls, value):
        if value is None:
            return None
        if isinstance(value, os.PathLike):
            value = os.fsencode(value)
        if isinstance(value, str):
            value = value.encode("utf-8")
        if isinstance(value, (bytes, bytearray)):
            if b"\0" in value:
                raise ValueError("a string argument cannot hold a zero byte")
            return ctypes.c_char_p(bytes(value))
        raise TypeError(f"expected str or bytes, got {type(value).__name__}")


class _Points:
    """A const vx_point* argument: an array from points(), any ctypes array or pointer
    of Point or c_int32, a sequence of (x, y) pairs, or None."""

    @classmethod
    def from_param(cls, value):
        if value is None:
            return None
        if isinstance(value, (ctypes.Array, ctypes._Pointer)):
            return ctypes.cast(value, ctypes.c_void_p)
        if isinstance(value, (list, tuple)):
            return ctypes.cast(points(value)[1], ctypes.c_void_p)
        raise TypeError(f"expected a point array, got {type(value).__name__}")


_ARG_TYPES = {
    "i": ctypes.c_int32, "n": ctypes.c_int32,
    "c": ctypes.c_uint32, "u": ctypes.c_uint32,
    "s": _String, "p": _Points,
    "o": ctypes.POINTER(ctypes.c_int32),
    "b": ctypes.POINTER(ctypes.c_void_p),
}
_RES_TYPES = {None: None, "i": ctypes.c_int32}


def _missing(name, path):
    def call(*args):
        raise MissingExportError(f"{name} is not exported by {path}")
    call.__name__ = name
    call.missing = True
    return call


def find_library():
    """The path of the library to load, or None."""
    env = os.environ.get("VARTELIX_LIBRARY")
    if env:
        return env
    beside = os.path.join(_PACKAGE_DIR, LIBRARY_NAME)
    if os.path.exists(beside):
        return beside
    built = glob.glob(os.path.join(_SOURCE_ROOT, "build*", "src", LIBRARY_NAME))
    if built:
        return max(built, key=os.path.getmtime)
    return None


class Library:
    """The loaded library: one attribute per export, plus the font-name helpers."""

    def __init__(self, path=None):
        path = path or find_library()
        if not path:
            raise OSError(f"cannot find {LIBRARY_NAME}: build it, or set VARTELIX_LIBRARY")
        # A bare soname is left to the loader's search.
        self.path = os.path.abspath(path) if os.sep in str(path) else str(path)
        self.dll = ctypes.CDLL(self.path)
        self.missing = []
        for name, (res, kinds) in EXPORTS.items():
            try:
                fn = getattr(self.dll, name)
            except AttributeError:
                self.missing.append(name)
                setattr(self, name, _missing(name, self.path))
                continue
            fn.argtypes = [_ARG_TYPES[k] for k in kinds]
            fn.restype = _RES_TYPES[res]
            setattr(self, name, fn)

    def has(self, name):
        return name in EXPORTS and name not in self.missing

    def font_name(self, index):
        """The name GetFontName gives for index, as str ("" for the null string).

        The host string is freed the way the library frees the host's old
        string: a second GetFontName with an index that lists nothing (-1)
        frees it and leaves the variable null."""
        var = ctypes.c_void_p(None)
        self.GetFontName(index, ctypes.byref(var))
        if not var.value:
            return ""
        try:
            data = read_host_string(var.value)
        finally:
            self.GetFontName(-1, ctypes.byref(var))
        return decode_ansi(data)

    def font_names(self, mask=0):
        """Every name of EnumSystemFonts(mask), in the library's order."""
        count = self.EnumSystemFonts(mask)
        return [self.font_name(i) for i in range(count)]


def read_host_string(address):
    """The bytes of a host string (BSTR): a 4-byte byte count precedes the data."""
    length = ctypes.c_uint32.from_address(address - 4).value
    return ctypes.string_at(address, length)


def decode_ansi(data):
    """ANSI bytes as str: UTF-8 where they are valid, Windows-1252 otherwise."""
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return data.decode("cp1252", errors="replace")


def load(path=None):
    return Library(path)
