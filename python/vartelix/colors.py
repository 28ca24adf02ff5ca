"""Colours as people write them, turned into the library's 0x00BBGGRR value.

    color((255, 0, 0))  color("#ff0000")  color("#f00")  color("red")
    color("rgb(255, 0, 0)")  color(0x0000FF)      # all red

An integer is taken as it is, 0x00BBGGRR (the library's and Pillow's packed
order: 0x0000FF is red). A name is one of the table below (CSS names, with
gray and grey both), in any case.
"""

import re

# (r, g, b) of the named colours this binding knows.
NAMES = {
    "black": (0, 0, 0), "white": (255, 255, 255), "red": (255, 0, 0),
    "lime": (0, 255, 0), "green": (0, 128, 0), "blue": (0, 0, 255),
    "yellow": (255, 255, 0), "cyan": (0, 255, 255), "aqua": (0, 255, 255),
    "magenta": (255, 0, 255), "fuchsia": (255, 0, 255), "silver": (192, 192, 192),
    "gray": (128, 128, 128), "grey": (128, 128, 128), "maroon": (128, 0, 0),
    "olive": (128, 128, 0), "purple": (128, 0, 128), "teal": (0, 128, 128),
    "navy": (0, 0, 128), "orange": (255, 165, 0), "pink": (255, 192, 203),
    "brown": (165, 42, 42), "gold": (255, 215, 0), "indigo": (75, 0, 130),
    "violet": (238, 130, 238), "coral": (255, 127, 80), "salmon": (250, 128, 114),
    "khaki": (240, 230, 140), "beige": (245, 245, 220), "ivory": (255, 255, 240),
    "lavender": (230, 230, 250), "tan": (210, 180, 140), "crimson": (220, 20, 60),
    "darkred": (139, 0, 0), "darkgreen": (0, 100, 0), "darkblue": (0, 0, 139),
    "darkgray": (169, 169, 169), "darkgrey": (169, 169, 169),
    "lightgray": (211, 211, 211), "lightgrey": (211, 211, 211),
    "lightblue": (173, 216, 230), "lightgreen": (144, 238, 144),
    "skyblue": (135, 206, 235), "steelblue": (70, 130, 180),
    "orangered": (255, 69, 0), "turquoise": (64, 224, 208), "chocolate": (210, 105, 30),
    "firebrick": (178, 34, 34), "forestgreen": (34, 139, 34), "royalblue": (65, 105, 225),
    "slategray": (112, 128, 144), "slategrey": (112, 128, 144),
    "whitesmoke": (245, 245, 245), "gainsboro": (220, 220, 220),
}

_FUNCTION = re.compile(r"^rgb\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*\)$")


def rgb(r, g, b):
    """The colour value (0x00BBGGRR) of red, green and blue, each an integer 0..255."""
    for name, v in (("r", r), ("g", g), ("b", b)):
        if isinstance(v, bool) or not isinstance(v, int):
            raise TypeError(f"{name} must be an integer 0..255, not {type(v).__name__}")
        if not 0 <= v <= 255:
            raise ValueError(f"{name} = {v} is not in 0..255")
    return r | g << 8 | b << 16


def _from_text(text):
    s = text.strip().lower()
    if s.startswith("#"):
        digits = s[1:]
        if re.fullmatch(r"[0-9a-f]{3}", digits):
            return rgb(*(int(d * 2, 16) for d in digits))
        if re.fullmatch(r"[0-9a-f]{6}", digits):
            return rgb(*(int(digits[i:i + 2], 16) for i in (0, 2, 4)))
        raise ValueError(f"colour {text!r}: write it #rgb or #rrggbb")
    m = _FUNCTION.match(s)
    if m:
        return rgb(*(int(v) for v in m.groups()))
    if s in NAMES:
        return rgb(*NAMES[s])
    raise ValueError(f"unknown colour name {text!r} (see vartelix.colors.NAMES, "
                     "or write it '#rrggbb' or (r, g, b))")


def color(value, what="colour"):
    """The library's colour value of value: (r, g, b), '#rrggbb', '#rgb',
    'rgb(r, g, b)', a colour name, or a 0x00BBGGRR integer."""
    if isinstance(value, str):
        return _from_text(value)
    if isinstance(value, (tuple, list)):
        if len(value) not in (3, 4):
            raise ValueError(f"{what} {value!r}: give (r, g, b)")
        if len(value) == 4 and value[3] != 255:
            raise ValueError(f"{what} {value!r}: the canvas has no transparency (alpha must be 255)")
        return rgb(*value[:3])
    if isinstance(value, bool) or not isinstance(value, int):
        if hasattr(value, "__index__") and not isinstance(value, bool):
            value = value.__index__()
        else:
            raise TypeError(f"{what} must be (r, g, b), '#rrggbb', a colour name or an "
                            f"integer 0x00BBGGRR, not {type(value).__name__}")
    if not -2**31 <= value <= 2**32 - 1:
        raise OverflowError(f"{what} = {value} does not fit in 32 bits")
    return value


def to_rgb(value):
    """(r, g, b) of a 0x00BBGGRR value."""
    return value & 0xFF, value >> 8 & 0xFF, value >> 16 & 0xFF
