#!/usr/bin/env python3
"""The canvas and swatch files through the real library, checked as bytes on disk."""

import os
import shutil
import struct
import tempfile
import unittest

import e2e_support as support

SWATCH_SIZES = {"MakeColor": (1, 1), "MakeColor2": (1, 2), "MakeColor4": (2, 2)}


class CanvasFileTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.lib = support.load()

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="vartelix-canvas.")

    def tearDown(self):
        self.lib.EndImage(None)
        shutil.rmtree(self.dir)

    def path(self, name):
        return os.path.join(self.dir, name)

    def test_a_200_by_100_canvas_is_written_bottom_row_first(self):
        lib = self.lib
        self.assertNotEqual(lib.BeginImage(200, 100, 0x00336699), 0)
        lib.PutPixelEx(0, 0, 0x0000FF)      # top left
        lib.PutPixelEx(199, 99, 0xFF0000)   # bottom right
        lib.EndImage(self.path("c.bmp"))
        with open(self.path("c.bmp"), "rb") as f:
            data = f.read()
        self.assertEqual(len(data), 80054)
        bf_type, bf_size, r1, r2, off = struct.unpack_from("<2sIHHI", data, 0)
        self.assertEqual((bf_type, bf_size, r1, r2, off), (b"BM", 80054, 0, 0, 54))
        size, w, h, planes, bpp, comp, image = struct.unpack_from("<IiiHHII", data, 14)
        self.assertEqual((size, w, h, planes, bpp, comp, image), (40, 200, 100, 1, 32, 0, 80000))
        row = lambda y: data[54 + (99 - y) * 800: 54 + (100 - y) * 800]
        self.assertEqual(row(0)[0:3], b"\x00\x00\xff")
        self.assertEqual(row(99)[199 * 4: 199 * 4 + 3], b"\xff\x00\x00")
        self.assertEqual(row(50)[400:403], b"\x33\x66\x99")
        self.assertEqual(lib.GetPixelEx(0, 0), -1, "EndImage leaves no canvas")

    def test_without_a_canvas_no_file_is_written_or_touched(self):
        lib = self.lib
        lib.EndImage(self.path("none.bmp"))
        self.assertFalse(os.path.exists(self.path("none.bmp")))
        with open(self.path("keep.bmp"), "wb") as f:
            f.write(b"keep")
        lib.EndImage(self.path("keep.bmp"))
        with open(self.path("keep.bmp"), "rb") as f:
            self.assertEqual(f.read(), b"keep")

    def test_an_unwritable_name_still_releases_the_canvas(self):
        lib = self.lib
        self.assertNotEqual(lib.BeginImage(4, 4, 0), 0)
        lib.EndImage(self.path("no/such/folder/x.bmp"))
        self.assertEqual(lib.GetPixelEx(0, 0), -1)
        self.assertNotEqual(lib.BeginImage(2, 2, 0xFFFFFF), 0)
        self.assertEqual(lib.GetPixelEx(1, 1), 0xFFFFFF)

    def test_swatch_files_are_their_templates(self):
        lib = self.lib
        self.assertNotEqual(lib.BeginImage(3, 3, 0x123456), 0)
        for name, (w, h) in SWATCH_SIZES.items():
            with self.subTest(name=name):
                path = self.path(name + ".bmp")
                with open(path, "wb") as f:
                    f.write(b"x" * 500)  # replaced whole, not overwritten in part
                # red, green, blue of each pixel in reading order: 10, 11, 12, 13, ...
                getattr(lib, name)(path, *range(10, 10 + 3 * w * h))
                with open(path, "rb") as f:
                    data = f.read()
                stride = (w * 3 + 3) // 4 * 4
                self.assertEqual(len(data), 54 + stride * h)
                self.assertEqual(len(data), {"MakeColor": 58, "MakeColor2": 62,
                                             "MakeColor4": 70}[name])
                head = struct.pack("<2sIHHI", b"BM", len(data), 0, 0, 54)
                info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, stride * h, 2834, 2834,
                                   0, 0)
                self.assertEqual(data[:54], head + info)
                for k in range(w * h):
                    x, y = k % w, k // w
                    at = 54 + (h - 1 - y) * stride + 3 * x
                    r, g, b = 10 + 3 * k, 11 + 3 * k, 12 + 3 * k
                    self.assertEqual(data[at:at + 3], bytes([b, g, r]), f"pixel {x},{y}")
        self.assertEqual(lib.GetPixelEx(2, 2), 0x123456, "the swatches leave the canvas alone")
        lib.MakeColor(self.path("no/such/folder/s.bmp"), 0, 0, 0)
        self.assertFalse(os.path.exists(self.path("no")))


if __name__ == "__main__":
    support.ensure_runtime()
    unittest.main()
