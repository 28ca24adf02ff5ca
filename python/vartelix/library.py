"""Finding and loading the shared library, and its exports as Python functions.

Each export becomes a function with the export's own parameters (so help()
and inspect.signature show them), its header comment as docstring, and
checks that ctypes leaves out: integers must fit in 32 bits, a point array
must hold at least as many points as its count says.

On Windows the library is vartelix.dll, of the same width as the Python that
loads it (build-windows/win32 or win64 of the source tree), and its exports
use the stdcall convention, so it is loaded as a WinDLL. Strings given as str
are sent in the ANSI code page there.
"""

import ctypes
import glob
import inspect
import os
import textwrap

from . import header
from .exports import EXPORTS, SIGNATURES

WINDOWS = os.name == "nt"
LIBRARY_NAME = "vartelix.dll" if WINDOWS else "libvartelix.so"
# The byte encoding of a str argument: what the library reads ANSI strings as.
ANSI = "mbcs" if WINDOWS else "utf-8"
_PACKAGE_DIR = os.path.dirname(os.path.abspath(__file__))
_SOURCE_ROOT = os.path.dirname(os.path.dirname(_PACKAGE_DIR))

INT32 = (-2**31, 2**31 - 1)
UINT32 = (-2**31, 2**32 - 1)  # colours and masks: -1 reads as well as 0xFFFFFFFF


class MissingExportError(RuntimeError):
    """The loaded library does not export the function that was called."""


class Point(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int32), ("y", ctypes.c_int32)]


def _int32(value, what, bounds=INT32):
    if isinstance(value, bool):
        value = int(value)
    if not isinstance(value, int):
        try:
            value = value.__index__()
        except AttributeError:
            raise TypeError(f"{what} must be an integer, not {type(value).__name__}") from None
    low, high = bounds
    if not low <= value <= high:
        raise OverflowError(f"{what} = {value} does not fit in 32 bits")
    return value


def point_array(pairs):
    """A ctypes array of Point from a sequence of (x, y) pairs."""
    pairs = list(pairs)
    items = []
    for i, pair in enumerate(pairs):
        try:
            x, y = pair
        except (TypeError, ValueError):
            raise TypeError(f"point {i} must be an (x, y) pair, not {pair!r}") from None
        items.append(Point(_int32(x, f"x of point {i}"), _int32(y, f"y of point {i}")))
    return (Point * max(1, len(items)))(*items)


def points(pairs):
    """(count, array) for a point-list argument: ImagePolyline(*points(ps), 1, 0)."""
    pairs = list(pairs)
    return len(pairs), point_array(pairs)


class _String:
    """A char* argument that takes str (sent in the ANSI code page: UTF-8 on Linux,
    the system's own on Windows), bytes, a path or None."""

    @classmethod
    def from_param(cls, value):
        if value is None:
            return None
        if isinstance(value, os.PathLike):
            # Windows keeps file names as text, and the ANSI calls read them in the ANSI code page.
            value = os.fspath(value) if WINDOWS else os.fsencode(value)
        if isinstance(value, str):
            value = value.encode(ANSI)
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
            return ctypes.cast(point_array(value), ctypes.c_void_p)
        raise TypeError(f"expected a point array, got {type(value).__name__}")


def _points_held(value):
    """How many points value holds, or None when it cannot be told (a pointer)."""
    if isinstance(value, (list, tuple)):
        return len(value)
    if isinstance(value, ctypes.Array):
        return ctypes.sizeof(value) // ctypes.sizeof(Point)
    return None


_ARG_TYPES = {
    "i": ctypes.c_int32, "n": ctypes.c_int32,
    "c": ctypes.c_uint32, "u": ctypes.c_uint32,
    "s": _String, "p": _Points,
    "o": ctypes.POINTER(ctypes.c_int32),
    "b": ctypes.POINTER(ctypes.c_void_p),
}
_RES_TYPES = {None: None, "i": ctypes.c_int32}


def c_parameters(signature):
    """The export's C parameters as (name, kind letter): a point list is two."""
    kinds = EXPORTS[signature.name][1]
    names = []
    for p in signature.params:
        names += ["count", p.name] if p.type == "points" else [p.name]
    return list(zip(names, kinds))


def _c_signature(name):
    params = c_parameters(SIGNATURES[name])
    return params, inspect.Signature([inspect.Parameter(n, inspect.Parameter.POSITIONAL_OR_KEYWORD)
                                      for n, _ in params])


def _describe(call, name, sig):
    call.__name__ = call.__qualname__ = name
    call.__signature__ = sig
    call.__doc__ = textwrap.fill(header.comments().get(name, ""), 76)
    return call


def _wrap(name, fn):
    """fn, the ctypes function, as a Python function of the export's C parameters.

    Scripts call exports such as GetPixelEx in tight loops, so the common
    case (positional integers in range) costs one test per argument."""
    params, sig = _c_signature(name)
    kinds = [k for _, k in params]
    count = len(params)
    plain = all(k in "icu" for k in kinds)  # nothing but integers
    lows = [INT32[0] if k == "i" else UINT32[0] for k in kinds]
    highs = [INT32[1] if k == "i" else UINT32[1] for k in kinds]

    def checked(args):
        values = []
        for i, ((pname, kind), v) in enumerate(zip(params, args)):
            if kind in "in":
                v = _int32(v, f"{name}: {pname}")
            elif kind in "cu":
                v = _int32(v, f"{name}: {pname}", UINT32) & 0xFFFFFFFF
            elif kind == "p":
                held = _points_held(v)
                n = values[i - 1]
                if v is None and n > 0:
                    raise ValueError(f"{name}: {n} points counted, none given")
                if held is not None and n > held:
                    raise ValueError(f"{name}: {n} points counted, {held} given")
            values.append(v)
        return fn(*values)

    def call(*args, **kwargs):
        if plain and not kwargs and len(args) == count:
            for v, low, high in zip(args, lows, highs):
                if type(v) is not int or not low <= v <= high:
                    return checked(args)
            return fn(*args)
        if kwargs or len(args) != count:
            args = tuple(sig.bind(*args, **kwargs).arguments.values())
        return checked(args)

    return _describe(call, name, sig)


def _missing(name, path):
    def call(*args, **kwargs):
        raise MissingExportError(f"{name} is not exported by {path}")
    call.missing = True
    return _describe(call, name, _c_signature(name)[1])


def _built_without_sanitizers(path):
    # Imported when needed: its modules load extension libraries that a
    # process loading a library at a fixed path has no use for.
    from . import sanitizer
    return not sanitizer.sanitizer_runtimes(path)


def find_library():
    """The path of the library to load, or None: VARTELIX_LIBRARY, the library
    beside this package, the newest build of the source tree that was built
    without sanitizers (a sanitized one only loads into a process started for
    it, so it is used only when named), or the system's installed one."""
    env = os.environ.get("VARTELIX_LIBRARY")
    if env:
        return env
    beside = os.path.join(_PACKAGE_DIR, LIBRARY_NAME)
    if os.path.exists(beside):
        return beside
    if WINDOWS:
        bits = 8 * ctypes.sizeof(ctypes.c_void_p)
        built = glob.glob(os.path.join(_SOURCE_ROOT, "build-windows", f"win{bits}", LIBRARY_NAME))
    else:
        built = glob.glob(os.path.join(_SOURCE_ROOT, "build*", "src", LIBRARY_NAME))
    for path in sorted(built, key=os.path.getmtime, reverse=True):
        if _built_without_sanitizers(path):
            return path
    import ctypes.util
    return ctypes.util.find_library("vartelix")


def _not_found():
    sanitized = glob.glob(os.path.join(_SOURCE_ROOT, "build*", "src", LIBRARY_NAME))
    if sanitized:
        return (f"only builds with sanitizers were found ({', '.join(sorted(sanitized))}), "
                "which load only into a process started with the ASan runtime preloaded: "
                "build a plain one with ./setup.sh, or set VARTELIX_LIBRARY to one of them "
                "and LD_PRELOAD to the runtime")
    return (f"cannot find {LIBRARY_NAME}: build it (./setup.sh), install it, "
            "or set VARTELIX_LIBRARY to its path")


def _open(path):
    # stdcall exports on Windows: WinDLL (on 64-bit Windows the same as CDLL).
    return (ctypes.WinDLL if WINDOWS else ctypes.CDLL)(path)


class Library:
    """The loaded library: one function per export, plus the font-name helpers."""

    def __init__(self, path=None):
        path = path or find_library()
        if not path:
            raise OSError(_not_found())
        # A bare soname is left to the loader's search.
        self.path = os.path.abspath(path) if os.sep in str(path) else str(path)
        self.dll = _open(self.path)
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
            setattr(self, name, _wrap(name, fn))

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
    """ANSI bytes as str: UTF-8 where they are valid, Windows-1252 otherwise
    (on Windows: the ANSI code page)."""
    if WINDOWS:
        return data.decode(ANSI, errors="replace")
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return data.decode("cp1252", errors="replace")
