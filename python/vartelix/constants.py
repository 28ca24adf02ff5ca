"""The header's named constants as Python enums: Pen, Hatch, Mix, Clip and
Fonts (a flag set), and each also as a flat name (PEN_SOLID, MIX_XORPEN...)."""

import enum

from . import header

_GROUPS = header.constants()

Pen = enum.IntEnum("Pen", _GROUPS.get("PEN", {}), module=__name__)
Pen.__doc__ = "Pen styles for ImageOutline."
Hatch = enum.IntEnum("Hatch", _GROUPS.get("HATCH", {}), module=__name__)
Hatch.__doc__ = "Hatch styles for ImageHatchFill."
Mix = enum.IntEnum("Mix", _GROUPS.get("MIX", {}), module=__name__)
Mix.__doc__ = "Mix modes for ImageSetROP2."
Clip = enum.IntEnum("Clip", _GROUPS.get("CLIP", {}), module=__name__)
Clip.__doc__ = "Combine modes for ImageSelectClipPath."
Fonts = enum.IntFlag("Fonts", _GROUPS.get("FONTS", {}), module=__name__)
Fonts.__doc__ = "Font kinds for EnumSystemFonts, combined with |; ALL is 0."

ENUMS = {"PEN": Pen, "HATCH": Hatch, "MIX": Mix, "CLIP": Clip, "FONTS": Fonts}

FLAT = {f"{group}_{member.name}": member
        for group, cls in ENUMS.items() for member in cls.__members__.values()}
