#!/usr/bin/env python3
"""The Python layer as a Pillow user expects it: colours in every common form,
fill/outline/width on the shapes, errors that say what went wrong (missing
and unreadable picture files, wrong keywords, a canvas that has ended or was
lost), pictures saved by their extension and saves that can be tried again,
and whole picture files rendered at their own size."""

import io
import os
import shutil
import struct
import subprocess
import tempfile
import unittest

import e2e_support as support
import vartelix as vx
from vartelix import sanitizer

CORPORA = os.path.join(support.SOURCE_DIR, "tests", "data", "corpora")
EMF = os.path.join(CORPORA, "pillow", "drawing.emf")
WMF = os.path.join(CORPORA, "pillow", "drawing.wmf")
BMP = os.path.join(CORPORA, "pillow", "hopper.bmp")
ICO = os.path.join(CORPORA, "pillow", "hopper.ico")

RED, GREEN, BLUE, WHITE, BLACK = (255, 0, 0), (0, 128, 0), (0, 0, 255), (255, 255, 255), (0, 0, 0)


def read(path):
    with open(path, "rb") as f:
        return f.read()


class TempDirTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="vartelix-pythonic.")
        self.addCleanup(shutil.rmtree, self.dir)
        self.addCleanup(vx.Canvas.end_open)

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)
        return self.path(name)


class ColourTest(unittest.TestCase):
    def test_colours_in_each_form(self):
        for value, expected in [((255, 0, 0), 0x0000FF), ([0, 128, 0], 0x008000),
                                ((1, 2, 3, 255), 0x030201), ("#ff8000", 0x0080FF),
                                ("#F80", 0x0088FF), ("red", 0x0000FF), ("Navy", 0x800000),
                                ("grey", 0x808080), ("rgb(1, 2, 3)", 0x030201),
                                (0x0000FF, 0x0000FF), (0xFF000000, 0xFF000000)]:
            with self.subTest(value=value):
                self.assertEqual(vx.color(value), expected)

    def test_bad_colours_say_why(self):
        for value, error, words in [("#12345", ValueError, "#rrggbb"),
                                    ("blurple", ValueError, "unknown colour name"),
                                    ((256, 0, 0), ValueError, "0..255"),
                                    ((1.0, 0, 0), TypeError, "integer"),
                                    ((1, 2), ValueError, "(r, g, b)"),
                                    ((1, 2, 3, 128), ValueError, "transparency"),
                                    (1.5, TypeError, "not float"), (None, TypeError, "NoneType"),
                                    (2**32, OverflowError, "32 bits")]:
            with self.subTest(value=value):
                with self.assertRaises(error) as caught:
                    vx.color(value)
                self.assertIn(words, str(caught.exception))
        with self.assertRaises(TypeError):
            vx.rgb(1.0, 0, 0)


class ShapeTest(TempDirTest):
    def test_fill_outline_and_width_on_each_kind_of_shape(self):
        with vx.Canvas(100, 60, "white") as c:
            c.rectangle(2, 2, 30, 30, fill="red", outline="blue", width=3)
            self.assertEqual((c.getpixel((15, 15)), c.getpixel((3, 15))), (RED, BLUE))
            c.ellipse(40, 2, 70, 30, fill=GREEN)  # filled alone: no outline
            self.assertEqual((c.getpixel((55, 16)), c.getpixel((55, 3))), (GREEN, GREEN))
            c.fill_rect(75, 2, 95, 20, "#0000ff", outline="black", width=2)
            self.assertEqual((c.getpixel((85, 10)), c.getpixel((75, 10))), (BLUE, BLACK))
            c.line(0, 40, 100, 40, width=3, fill="red")
            self.assertEqual((c.getpixel((50, 39)), c.getpixel((50, 41))), (RED, RED))
            c.fill_polyline([(10, 45), (30, 45), (30, 58), (10, 58)], fill="blue",
                            outline="red")
            self.assertEqual((c.getpixel((20, 50)), c.getpixel((10, 50))), (BLUE, RED))
            c.rectangle(40, 45, 60, 58)  # nothing given: a black outline
            self.assertEqual((c.getpixel((40, 50)), c.getpixel((50, 50))), (BLACK, WHITE))
            # The export's own names and order still work.
            c.fill_rect(70, 45, 80, 55, color=0x00FF00)
            c.rectangle(82, 45, 95, 55, 1, 0xFF0000)
            self.assertEqual((c.getpixel((75, 50)), c.getpixel((82, 50))), ((0, 255, 0), BLUE))
            c.text_out("Hi", 0, 0, "DejaVu Sans", 12, fill="red")
            # A box as Pillow writes one, in either form.
            c.fill_rect([0, 0, 3, 3], fill="red")
            c.ellipse([(90, 50), (99, 59)], fill="red")
            c.line((0, 59, 99, 59), fill="blue")
            self.assertEqual((c.getpixel((1, 1)), c.getpixel((94, 54)), c.getpixel((50, 59))),
                             (RED, RED, BLUE))
            with self.assertRaises(TypeError):
                c.fill_rect([0, 0, 3], fill="red")

    def test_wrong_arguments_name_the_method_and_the_argument(self):
        with vx.Canvas(10, 10) as c:
            for call, words in [(lambda: c.fill_rect(0, 0, 5, 5, colour="red"),
                                 "fill_rect() got an unexpected keyword argument 'colour'"),
                                (lambda: c.line_ex(0, 0, 1, fill="red"),
                                 "line_ex() got an unexpected keyword argument 'fill'"),
                                (lambda: c.line(0, 0, 1), "line() missing a required argument"),
                                (lambda: c.line(0, 0, 1, 1, color="red", fill="red"),
                                 "line() got both 'color' and 'fill'"),
                                (lambda: c.fill_rect(0, 0, 1.5, 1), "fill_rect(): right must be "
                                 "an integer, not float"),
                                (lambda: c.fill_rect(0, 0, 1, 1, fill=2.0), "not float")]:
                with self.subTest(words=words):
                    with self.assertRaises(TypeError) as caught:
                        call()
                    self.assertIn(words, str(caught.exception))

    def test_pixels_results_and_defaults(self):
        c = vx.Canvas(20, 10, (10, 20, 30))
        self.assertEqual(repr(c), "<vartelix.Canvas 20x10 open>")
        self.assertEqual(c.size, (20, 10))
        c.putpixel((3, 4), "red")
        self.assertEqual((c.getpixel((3, 4)), c.getpixel((0, 0))), (RED, (10, 20, 30)))
        self.assertEqual(c.get_pixel_ex(3, 4), 0x0000FF, "the export's value stays")
        with self.assertRaises(IndexError):
            c.getpixel((20, 0))
        self.assertIs(c.begin_path(), True)
        self.assertIs(c.end_path(), True)
        self.assertIs(c.end_path(), False)
        self.assertIs(c.draw_image_list(0, 0, 0), False)
        c.draw_icon(ICO)  # at (0, 0), the system's size
        c.draw_emf(EMF, 0, 0, 20, 10)  # keeping its shape
        c.end()
        self.assertEqual(repr(c), "<vartelix.Canvas 20x10 ended>")


class PictureFileTest(TempDirTest):
    def test_missing_unreadable_and_wrong_kind_of_files_raise(self):
        text = self.write("notes.txt", b"not a picture at all\n" * 10)
        calls = {"draw_bitmap": lambda c, f: c.draw_bitmap(f, 0, 0),
                 "draw_icon": lambda c, f: c.draw_icon(f, 0, 0, 16, 16),
                 "load_image_list": lambda c, f: c.load_image_list(f, 16),
                 "bitmap_fill": lambda c, f: c.bitmap_fill(f),
                 "draw_emf": lambda c, f: c.draw_emf(f, 0, 0, 10, 10),
                 "draw_wmf": lambda c, f: c.draw_wmf(f, 0, 0, 10, 10)}
        other_kind = {"draw_bitmap": EMF, "draw_icon": BMP, "load_image_list": WMF,
                      "bitmap_fill": ICO, "draw_emf": WMF, "draw_wmf": EMF}
        with vx.Canvas(10, 10) as c:
            for name, call in calls.items():
                for file, error in [(self.path("none.bmp"), FileNotFoundError),
                                    (self.dir, IsADirectoryError),
                                    (text, vx.UnidentifiedImageError),
                                    (other_kind[name], vx.UnidentifiedImageError)]:
                    with self.subTest(call=name, file=os.path.basename(file)):
                        with self.assertRaises(error) as caught:
                            call(c, file)
                        self.assertIn(os.path.basename(file), str(caught.exception))
            self.assertEqual(c.getpixel((5, 5)), WHITE, "nothing was drawn")
        self.assertTrue(issubclass(vx.UnidentifiedImageError, OSError))
        self.assertTrue(issubclass(vx.UnidentifiedImageError, ValueError))

    def test_an_image_list_the_library_refuses_raises(self):
        with vx.Canvas(10, 10) as c:
            with self.assertRaises(vx.UnidentifiedImageError):
                c.load_image_list(BMP, -1)  # no image -1 pixels wide
            self.assertIsNone(c.load_image_list(BMP, 16))
            self.assertIs(c.draw_image_list(0, 0, 0), True)


class EndTest(TempDirTest):
    def test_the_format_follows_the_extension(self):
        for name, magic in [("a.bmp", b"BM"), ("b.PNG", b"\x89PNG"), ("c.dib", b"BM")]:
            with self.subTest(name=name):
                with vx.Canvas(3, 2, "blue") as c:
                    c.putpixel((0, 0), "red")
                    c.end(self.path(name))
                self.assertEqual(read(self.path(name))[:len(magic)], magic)
        w, h, rows = support.read_png_rgb(self.path("b.PNG"))
        self.assertEqual((w, h, rows[0][0], rows[1][2]), (3, 2, RED, BLUE))
        buffer = io.BytesIO()
        with vx.Canvas(2, 2) as c:
            c.end(buffer, format="png")
        self.assertEqual(buffer.getvalue()[:4], b"\x89PNG")
        self.assertEqual(sorted(os.listdir(self.dir)), ["a.bmp", "b.PNG", "c.dib"],
                         "no temporary file is left")

    def test_a_save_that_cannot_be_made_keeps_the_canvas(self):
        c = vx.Canvas(4, 4, "white")
        for name, error, words in [("x.jpg", ValueError, "unknown file extension '.jpg'"),
                                   ("x", ValueError, "no extension"),
                                   ("no/such/x.png", FileNotFoundError, "No such folder"),
                                   ("", IsADirectoryError, "Is a directory")]:
            with self.subTest(name=name):
                with self.assertRaises(error) as caught:
                    c.end(self.path(name))
                self.assertIn(words, str(caught.exception))
                self.assertFalse(c.ended)
        c.putpixel((1, 1), "red")  # still drawable, and saved at the next try
        c.end(self.path("x.png"))
        self.assertEqual(support.read_png_rgb(self.path("x.png"))[2][1][1], RED)
        for call in (lambda: c.end(self.path("y.png")), lambda: c.end(), c.end_as_bmp,
                     lambda: c.line(0, 0, 1, 1), lambda: c.getpixel((0, 0))):
            with self.assertRaises(vx.CanvasEndedError):
                call()
        self.assertFalse(os.path.exists(self.path("y.png")))

    def test_a_write_that_fails_after_the_end_can_be_tried_again(self):
        import vartelix.canvas as canvas_module
        real = canvas_module.write_atomically

        def disk_full(*args):
            raise OSError(28, "No space left on device")

        c = vx.Canvas(2, 2, "red")
        canvas_module.write_atomically = disk_full
        try:
            with self.assertRaises(OSError):
                c.end(self.path("full.png"))
        finally:
            canvas_module.write_atomically = real
        self.assertEqual(repr(c), "<vartelix.Canvas 2x2 ended, its picture not saved yet>")
        with vx.Canvas(1, 1):  # the library's canvas is free meanwhile
            pass
        c.end(self.path("again.png"))
        self.assertEqual(support.read_png_rgb(self.path("again.png"))[2][0][0], RED)
        self.assertEqual(os.listdir(self.dir), ["again.png"])

    def test_a_lost_canvas_has_a_way_out(self):
        def draws_then_fails():
            c = vx.Canvas(5, 5)
            c.putpixel((0, 0), "red")
            raise KeyError("oops")

        try:
            draws_then_fails()
        except KeyError as e:
            kept = e  # the traceback keeps the lost canvas alive
            with self.assertRaises(RuntimeError) as caught:
                vx.Canvas(5, 5)
            self.assertIn("vartelix.Canvas.end_open()", str(caught.exception))
            self.assertIn("5x5", str(caught.exception))
            self.assertIs(vx.Canvas.end_open(), True)
            self.assertIs(vx.Canvas.end_open(), False)
            del kept
        with vx.Canvas(5, 5):
            pass
        lost = vx.Canvas(6, 6)
        del lost  # a canvas nobody holds ends with its object
        with vx.Canvas(6, 6):
            pass


MISSING_MODULE = """
import sys
sys.modules[sys.argv[1]] = None  # as if it were not installed
import vartelix as vx
c = vx.Canvas(3, 3)
try:
    getattr(c, sys.argv[2])()
except ImportError as e:
    print(e)
assert not c.ended, "the canvas is left as it was"
c.putpixel((0, 0), "red")
assert c.end_as_bmp()[:2] == b"BM"
"""

RENDER = """
import sys
import vartelix as vx
image = vx.render(sys.argv[1], size=None if sys.argv[2] == "-" else eval(sys.argv[2]),
                  background="red")
print(image.mode, image.size, image.getpixel((0, 0)), image.getpixel((image.width // 2, image.height // 2)))
"""


class ChildTest(TempDirTest):
    """NumPy and Pillow keep interpreter objects where LeakSanitizer does not
    look: these run in a child without leak checking."""

    def child(self, code, *args):
        env = support.child_env()
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        r = subprocess.run([sanitizer.real_interpreter(), "-c", code, *args], cwd=self.dir,
                           env=env, capture_output=True, text=True, timeout=300)
        self.assertEqual(r.returncode, 0, r.stderr)
        return r.stdout.strip()

    def test_end_as_array_and_image_name_the_extra_to_install(self):
        for module, method, extra in [("numpy", "end_as_array", "vartelix[arrays]"),
                                      ("PIL", "end_as_image", "vartelix[images]")]:
            with self.subTest(method=method):
                self.assertIn(f"pip install {extra}", self.child(MISSING_MODULE, module, method))

    def test_render_sizes_the_picture_by_its_frame_or_as_asked(self):
        if subprocess.run([sanitizer.real_interpreter(), "-c", "import PIL"]).returncode:
            self.skipTest("no Pillow (./setup.sh installs python3-pil)")
        for path, size, expected in [
                (BMP, "-", "RGB (128, 128)"),
                (BMP, "(64, 32)", "RGB (64, 32) (255, 0, 0)"),  # kept its shape on red
                (ICO, "(48, 48)", "RGB (48, 48)"),
                (EMF, "-", "RGB (110, 110)"),   # its frame, 29.1 mm, at 96 an inch
                (WMF, "(None, 50)", "RGB (50, 50)"),
                (EMF, "(300, 100)", "RGB (300, 100) (255, 0, 0)")]:
            with self.subTest(file=os.path.basename(path), size=size):
                self.assertTrue(self.child(RENDER, path, size).startswith(expected),
                                self.child(RENDER, path, size))


class RenderBmpTest(TempDirTest):
    def test_the_picture_drawn_whole_and_resampled(self):
        for path, size, keep, expected in [(BMP, None, True, (128, 128)),
                                           (BMP, (200, 100), False, (200, 100)),
                                           (WMF, (40, None), True, (40, 40))]:
            with self.subTest(file=os.path.basename(path), size=size):
                data = vx.render_bmp(path, size, keep, background="blue")
                w, h = struct.unpack_from("<ii", data, 18)
                self.assertEqual((w, abs(h)), expected)
        with self.assertRaises(FileNotFoundError):
            vx.render_bmp(self.path("none.emf"))
        self.assertIsNone(vx.Canvas.current(), "a failed render leaves no canvas")


if __name__ == "__main__":
    support.ensure_runtime()
    unittest.main()
