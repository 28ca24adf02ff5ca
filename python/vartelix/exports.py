"""The library's exports and the kinds of their arguments.

One letter per argument, in order:

    i  signed 32-bit integer          c  colour, unsigned 32-bit (0x00BBGGRR)
    u  unsigned 32-bit mask           s  zero-terminated byte string (str or bytes)
    n  point count                    p  pointer to (x, y) pairs of int32
    o  pointer to an int32 out-param  b  pointer to the host string variable

A result of None means the export returns nothing; 'i' a signed 32-bit value.
The command-line host keeps the same table in C++ (tools/export_table.cpp);
the export-list test checks both against exports/vartelix.exports.
"""

EXPORTS = {
    # canvas and pixels
    "BeginImage": ("i", "iic"),
    "EndImage": (None, "s"),
    "PutPixelEx": (None, "iic"),
    "GetPixelEx": ("i", "ii"),
    # swatch files
    "MakeColor": (None, "s" + "i" * 3),
    "MakeColor2": (None, "s" + "i" * 6),
    "MakeColor4": (None, "s" + "i" * 12),
    # shapes with a pen or brush of their own
    "ImageLine": (None, "iiiiic"),
    "ImageRectangle": (None, "iiiiic"),
    "ImageFillRect": (None, "iiiic"),
    "ImageRoundRect": (None, "iiiiiiic"),
    "ImageFillRoundRect": (None, "iiiiiic"),
    "ImageEllipse": (None, "iiiiic"),
    "ImageFillEllipse": (None, "iiiic"),
    "ImagePolyline": (None, "npic"),
    "ImageFillPolyline": (None, "npc"),
    "ImageLineTo": (None, "iiic"),
    "ImageBezierTo": (None, "iiiiiiic"),
    # drawing state and the shapes that use it
    "ImageSetROP2": ("i", "i"),
    "ImageOutline": (None, "iic"),
    "ImageSolidFill": (None, "c"),
    "ImageHatchFill": (None, "ic"),
    "ImageBitmapFill": (None, "s"),
    "ImageLineEx": (None, "iiii"),
    "ImageRectangleEx": (None, "iiii"),
    "ImageFillRectEx": (None, "iiii"),
    "ImageFillRoundRectEx": (None, "iiiiii"),
    "ImageFillEllipseEx": (None, "iiii"),
    "ImagePolylineEx": (None, "np"),
    "ImageFillPolylineEx": (None, "np"),
    "ImageMoveTo": (None, "ii"),
    "ImageLineToEx": (None, "ii"),
    "ImageBezierToEx": (None, "iiiiii"),
    # Bezier outlines
    "ImageRoundRectEx": (None, "iiiiii"),
    "ImageEllipseEx": (None, "iiii"),
    # paths and clipping
    "ImageBeginPath": ("i", ""),
    "ImageEndPath": ("i", ""),
    "ImageCloseShape": (None, ""),
    "ImageAbortPath": ("i", ""),
    "ImageFillPath": (None, "c"),
    "ImageFillPathEx": (None, ""),
    "ImageStrokePath": (None, "ic"),
    "ImageStrokePathEx": (None, ""),
    "ImageSelectClipPath": ("i", "i"),
    "ImageGetClipBox": ("i", "oooo"),
    "ImageResetClipRegion": (None, ""),
    # saved path
    "ImageSavePath": ("i", ""),
    "ImageLoadPath": ("i", ""),
    # text
    "ImageTextOut": (None, "siisiiiiic"),
    "ImageGetTextSize": (None, "soosiiiii"),
    # font list
    "EnumSystemFonts": ("i", "u"),
    "GetFontName": (None, "ib"),
    # pictures
    "ImageDrawBitmap": (None, "sii"),
    "ImageDrawIcon": (None, "siiii"),
    "ImageLoadImageList": ("i", "siic"),
    "ImageDrawImageList": ("i", "iii"),
    "ImageDrawEMF": (None, "siiiii"),
    "ImageDrawWMF": (None, "siiiii"),
}

# Exports whose first argument is a file the library reads.
FILE_FIRST = frozenset(
    ["ImageBitmapFill", "ImageDrawBitmap", "ImageDrawIcon", "ImageLoadImageList",
     "ImageDrawEMF", "ImageDrawWMF"])
