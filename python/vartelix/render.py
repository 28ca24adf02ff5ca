"""Drawing a whole picture file on a canvas of its own: render() gives it as a
Pillow image, render_array() as a NumPy array, render_bmp() as BMP bytes.

    image = vx.render("drawing.emf")                     # at its own frame's size
    image = vx.render("drawing.wmf", size=(400, 300), background="white")

EMF and WMF files are played into the box; BMP files are drawn at their own
size and resampled (nearest pixel) to another; icon and cursor files are
drawn at the size asked for from their nearest entry. Without a size the
picture has its frame's size: an EMF's frame, a placeable WMF's bounding box
(both at 96 pixels an inch), a plain WMF's window extent, a bitmap's or the
largest icon's own size; a frame larger than 4096 pixels is shrunk to that.
With keep_aspect the picture keeps its shape, centred in the size asked for.
"""

import os
import tempfile

from . import picture
from .picture_files import BMP, EMF, ICON, WMF, fit, identify

_DRAW = {EMF: "draw_emf", WMF: "draw_wmf"}


def _target(natural, size, keep_aspect):
    """(canvas size, box of the picture on it) for a picture of size natural."""
    if size is None:
        w, h = fit(natural)
        return (w, h), (0, 0, w, h)
    w, h = size
    if w is None and h is None:
        return _target(natural, None, keep_aspect)
    nw, nh = natural
    if w is None:  # one side given: the other follows the picture's shape
        w = max(1, round(h * nw / nh))
    elif h is None:
        h = max(1, round(w * nh / nw))
    if not keep_aspect:
        return (w, h), (0, 0, w, h)
    scale = min(w / nw, h / nh)
    bw, bh = max(1, round(nw * scale)), max(1, round(nh * scale))
    left, top = (w - bw) // 2, (h - bh) // 2
    return (w, h), (left, top, left + bw, top + bh)


def render_bmp(path, size=None, keep_aspect=True, background="white", library=None):
    """The picture file at path drawn on a canvas of its own, as BMP bytes."""
    from .canvas import Canvas
    kind, natural = identify(path)
    (w, h), (left, top, right, bottom) = _target(natural, size, keep_aspect)
    scaled = kind == BMP and (right - left, bottom - top) != tuple(natural)
    with Canvas(w, h, background, library=library) as c:
        if kind in _DRAW:
            # The library fits the picture to its own bounds inside the canvas.
            getattr(c, _DRAW[kind])(path, 0, 0, w, h, keep_aspect=keep_aspect)
            return c.end_as_bmp()
        if kind == ICON:
            c.draw_icon(path, left, top, right - left, bottom - top)
            return c.end_as_bmp()
        if not scaled:
            c.draw_bitmap(path, left, top)
            return c.end_as_bmp()
    # A bitmap at another size: drawn at its own, resampled, then drawn from a
    # file of its own onto the background.
    with Canvas(*natural, background, library=library) as c:
        c.draw_bitmap(path, 0, 0)
        small = picture.scaled(c.end_as_bmp(), (right - left, bottom - top))
    with tempfile.TemporaryDirectory(prefix="vartelix-") as folder:
        resampled = os.path.join(folder, "resampled.bmp")
        with open(resampled, "wb") as f:
            f.write(small)
        with Canvas(w, h, background, library=library) as c:
            c.draw_bitmap(resampled, left, top)
            return c.end_as_bmp()


def render(path, size=None, keep_aspect=True, background="white", library=None):
    """The picture file at path (EMF, WMF, BMP, icon or cursor) as a Pillow
    image in RGB mode. size is (width, height), either may be None to follow
    the picture's shape; without it the picture's own frame gives the size."""
    from .canvas import _needs
    _needs("PIL", "Pillow", "images", "render()")
    return picture.to_image(render_bmp(path, size, keep_aspect, background, library))


def render_array(path, size=None, keep_aspect=True, background="white", library=None):
    """Like render(), as a NumPy array of shape (height, width, 3), RGB, uint8."""
    from .canvas import _needs
    _needs("numpy", "NumPy", "arrays", "render_array()")
    return picture.to_array(render_bmp(path, size, keep_aspect, background, library))
