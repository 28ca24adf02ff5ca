#!/usr/bin/env python3
"""The ctypes binding: loading, argument conversion, the host string."""

import ctypes
import ctypes.util
import os
import shutil
import struct
import tempfile
import unittest

import e2e_support as support
import vartelix


class LoadingTest(unittest.TestCase):
    def test_every_present_export_is_declared_with_32_bit_arguments(self):
        lib = support.load()
        for name, (res, kinds) in vartelix.EXPORTS.items():
            if not lib.has(name):
                continue
            with self.subTest(name=name):
                fn = getattr(lib.dll, name)
                self.assertEqual(len(fn.argtypes), len(kinds))
                for t, k in zip(fn.argtypes, kinds):
                    if k in "inc":
                        self.assertEqual(ctypes.sizeof(t), 4)
                self.assertIs(fn.restype, None if res is None else ctypes.c_int32)

    def test_a_library_without_the_exports_loads_and_refuses_each_call(self):
        lib = vartelix.Library(ctypes.util.find_library("c") or "libc.so.6")
        self.assertEqual(sorted(lib.missing), sorted(vartelix.EXPORTS))
        self.assertFalse(lib.has("BeginImage"))
        with self.assertRaises(vartelix.MissingExportError) as cm:
            lib.ImageLine(0, 0, 1, 1, 1, 0)
        self.assertIn("ImageLine", str(cm.exception))

    def test_the_environment_names_the_library(self):
        old = os.environ.get("VARTELIX_LIBRARY")
        try:
            os.environ["VARTELIX_LIBRARY"] = "/nowhere/libvartelix.so"
            self.assertEqual(vartelix.find_library(), "/nowhere/libvartelix.so")
        finally:
            if old is None:
                del os.environ["VARTELIX_LIBRARY"]
            else:
                os.environ["VARTELIX_LIBRARY"] = old


class ArgumentsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.lib = support.load()
        cls.dir = tempfile.mkdtemp(prefix="vartelix-binding.")

    @classmethod
    def tearDownClass(cls):
        cls.lib.EndImage(None)
        shutil.rmtree(cls.dir)

    def tearDown(self):
        self.lib.EndImage(None)

    def test_points_are_pairs_of_int32(self):
        count, array = vartelix.points([(1, -2), (2**31 - 1, -2**31), (0, 7)])
        self.assertEqual(count, 3)
        self.assertEqual(bytes(array), struct.pack("<6i", 1, -2, 2**31 - 1, -2**31, 0, 7))
        count, array = vartelix.points([])
        self.assertEqual(count, 0)
        self.assertGreaterEqual(len(array), 1)  # never a null pointer

    def test_string_arguments_take_str_bytes_and_paths(self):
        lib = self.lib
        for i, make in enumerate([str, os.fsencode, lambda p: __import__("pathlib").Path(p)]):
            path = os.path.join(self.dir, f"caf\u00e9 {i}.bmp")
            with self.subTest(kind=i):
                self.assertNotEqual(lib.BeginImage(3, 2, 0xFFFFFF), 0)
                lib.EndImage(make(path))
                self.assertEqual(os.path.getsize(path), 54 + 3 * 2 * 4)
        with self.assertRaises(ctypes.ArgumentError):
            lib.EndImage(42)

    def test_colours_are_unsigned_and_results_signed(self):
        lib = self.lib
        self.assertNotEqual(lib.BeginImage(4, 4, 0xFFFFFF), 0)
        lib.PutPixelEx(1, 1, 0xFF0000)
        self.assertEqual(lib.GetPixelEx(0, 0), 0x00FFFFFF)
        self.assertEqual(lib.GetPixelEx(1, 1), 0x00FF0000)
        self.assertEqual(lib.GetPixelEx(9, 9), -1)


class FontNamesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.lib = support.load()
        if not (cls.lib.has("EnumSystemFonts") and cls.lib.has("GetFontName")):
            raise unittest.SkipTest("the font list is not exported yet")

    def test_names_come_back_as_str_and_the_ends_are_empty(self):
        lib = self.lib
        names = lib.font_names()
        self.assertEqual(len(names), lib.EnumSystemFonts(0))
        self.assertTrue(names, "no font family listed")
        self.assertTrue(all(isinstance(n, str) and n for n in names))
        self.assertIn("DejaVu Sans", names)
        self.assertEqual(lib.font_name(-1), "")
        self.assertEqual(lib.font_name(len(names)), "")
        self.assertEqual(lib.font_name(len(names) - 1), names[-1])

    def test_the_host_string_carries_its_byte_count_and_two_zero_bytes(self):
        lib = self.lib
        self.assertGreater(lib.EnumSystemFonts(0), 0)
        var = ctypes.c_void_p(None)
        lib.GetFontName(0, ctypes.byref(var))
        try:
            self.assertTrue(var.value)
            n = ctypes.c_uint32.from_address(var.value - 4).value
            raw = ctypes.string_at(var.value, n + 2)
            self.assertEqual(raw[n:], b"\0\0")
            self.assertNotIn(b"\0", raw[:n])
            self.assertEqual(vartelix.decode_ansi(raw[:n]), lib.font_name(0))
        finally:
            lib.GetFontName(-1, ctypes.byref(var))  # frees it
        self.assertIsNone(var.value)


if __name__ == "__main__":
    support.ensure_runtime()
    unittest.main()
