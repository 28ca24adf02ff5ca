#!/usr/bin/env python3
"""The command-line host vartelix-run: its script language, what it prints and
reports, and that no input makes it crash."""

import os
import re
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

import e2e_support as support
from vartelix import EXPORTS, elf


class HostTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.host = support.host_path()
        if not os.path.exists(cls.host):
            raise unittest.SkipTest(f"no {cls.host}")
        exported = set(elf.exported_names(support.library_path()))
        cls.missing = sorted(set(EXPORTS) - exported)

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="vartelix-host.")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def run_script(self, text, *options, timeout=120):
        path = os.path.join(self.dir, "script.txt")
        with open(path, "wb") as f:
            f.write(text.encode("latin-1") if isinstance(text, str) else text)
        p = subprocess.run([self.host, *options, "script.txt"], cwd=self.dir,
                           capture_output=True, timeout=timeout)
        self.assertGreaterEqual(p.returncode, 0, f"killed by signal {-p.returncode}")
        self.assertNotIn(b"Sanitizer", p.stderr)
        return p.returncode, p.stdout.decode("latin-1"), p.stderr.decode("latin-1")

    def test_values_are_printed_after_the_call(self):
        code, out, err = self.run_script(
            "# a comment line\n"
            "\n"
            "BeginImage 20 10 0xFFFFFF   # white\n"
            "PutPixelEx 5 5 -0x1\r\n"
            "PutPixelEx 6 5 255\n"
            "GetPixelEx 6 5\n"
            "GetPixelEx 5 5\n"
            "GetPixelEx 20 0\n"
            "EndImage \"out \\x41\\\"\\\\.bmp\"\n"
            "GetPixelEx 0 0\n")
        self.assertEqual(code, 0, err)
        lines = out.splitlines()
        self.assertRegex(lines[0], r"^BeginImage 20 10 0xFFFFFF -> [1-9]\d*$")
        self.assertEqual(lines[1:], ["GetPixelEx 6 5 -> 255 (0x000000FF)",
                                     "GetPixelEx 5 5 -> 16777215 (0x00FFFFFF)",
                                     "GetPixelEx 20 0 -> -1", "GetPixelEx 0 0 -> -1"])
        path = os.path.join(self.dir, 'out A"\\.bmp')
        self.assertEqual(os.path.getsize(path), 54 + 20 * 10 * 4)

    def test_numbered_results_start_with_their_line(self):
        # Readers match results to calls by line: comments, blank lines,
        # silent calls and bad lines all count.
        code, out, err = self.run_script(
            "# a comment\n"
            "\n"
            "BeginImage 4 4 0xFF\n"
            "PutPixelEx 1 1 0\n"
            "NoSuchExport 1\n"
            "GetPixelEx 1 1\n"
            "EndImage\n", "--numbered")
        self.assertEqual(code, 1, err)
        lines = out.splitlines()
        self.assertRegex(lines[0], r"^3: BeginImage 4 4 0xFF -> [1-9]\d*$")
        self.assertEqual(lines[1:], ["6: GetPixelEx 1 1 -> 0 (0x00000000)"])
        self.assertIn("script.txt:5:", err)

    def needs(self, *names):
        missing = set(names) & set(self.missing)
        if missing:
            self.skipTest("needs " + ", ".join(sorted(missing)))

    def test_the_clip_box_and_point_lists(self):
        self.needs("ImageGetClipBox", "ImagePolylineEx", "ImageOutline", "ImageSolidFill",
                   "ImageFillPolylineEx")
        code, out, err = self.run_script(
            "ImageGetClipBox\n"
            "BeginImage 40 30 0xFFFFFF\n"
            "ImageGetClipBox\n"
            "ImageOutline 0 1 0xFF\n"
            "ImagePolylineEx [(2,2) (20,2), (20,20)]\n"
            "ImageSolidFill 0xFF0000\n"
            "ImageFillPolylineEx [ (30,5)(38,5)(38,12) ]\n"
            "ImagePolylineEx []\n"
            "ImagePolylineEx null\n"
            "GetPixelEx 10 2\n"
            "GetPixelEx 37 6\n"
            "EndImage\n")
        self.assertEqual(code, 0, err)
        lines = out.splitlines()
        self.assertEqual(lines[0], "ImageGetClipBox -> 0 (untouched)")
        self.assertEqual(lines[2], "ImageGetClipBox -> 1 (0, 0, 40, 30)")
        self.assertEqual(lines[3:], ["GetPixelEx 10 2 -> 255 (0x000000FF)",
                                     "GetPixelEx 37 6 -> 16711680 (0x00FF0000)"])
        self.assertEqual(os.listdir(self.dir), ["script.txt"],
                         "EndImage without a name writes nothing")

    def test_text_sizes(self):
        self.needs("ImageGetTextSize")
        code, out, err = self.run_script(
            'ImageGetTextSize "Hi" "Arial" 16 400 0 0 0\n'
            "BeginImage 40 30 0xFFFFFF\n"
            'ImageGetTextSize "" "Arial" 16 400 0 0 0\n'
            'ImageGetTextSize "Hello, World" "Arial" 12 400 0 0 0\n')
        self.assertEqual(code, 0, err)
        lines = out.splitlines()
        self.assertEqual(lines[0], 'ImageGetTextSize "Hi" "Arial" 16 400 0 0 0 '
                                   '-> untouched x untouched')
        self.assertEqual(lines[2], 'ImageGetTextSize "" "Arial" 16 400 0 0 0 -> 0 x 0')
        # the size the reference platform measures
        self.assertEqual(lines[3], 'ImageGetTextSize "Hello, World" "Arial" 12 400 0 0 0 '
                                   '-> 67 x 14')

    def test_font_names_come_back_quoted(self):
        self.needs("EnumSystemFonts", "GetFontName")
        code, out, err = self.run_script("EnumSystemFonts 0\nGetFontName 0\nGetFontName -1\n")
        self.assertEqual(code, 0, err)
        lines = out.splitlines()
        self.assertRegex(lines[0], r"^EnumSystemFonts 0 -> [1-9]\d*$")
        self.assertRegex(lines[1], r'^GetFontName 0 -> ".+"$')
        self.assertEqual(lines[2], "GetFontName -1 -> null")

    def test_text_after_the_font_list_exits_cleanly(self):
        # The font list starts the font machinery before any text is drawn,
        # so what text then caches is released at exit after it.
        self.needs("EnumSystemFonts", "ImageTextOut")
        code, out, err = self.run_script(
            "EnumSystemFonts 0\nBeginImage 40 20 0xFFFFFF\n"
            "ImageTextOut \"Ab\" 2 2 \"Arial\" 12 400 0 0 0 0\nEndImage null\n")
        self.assertEqual(code, 0, err)

    def test_bad_lines_are_reported_and_skipped(self):
        cases = [
            ("NoSuchExport 1 2", "unknown export 'NoSuchExport'"),
            ("GetPixelEx 1", "GetPixelEx takes 2 arguments (an integer, an integer), the line gives 1"),
            ("GetPixelEx 1 2 3", "the line gives 3"),
            ('GetPixelEx "a" 1', "argument 1 of GetPixelEx must be an integer, not a string"),
            ("EndImage 5", "argument 1 of EndImage must be a string, not a number"),
            ("ImagePolylineEx 5", "must be a point list"),
            ("GetPixelEx 0x100000000 0", "number out of 32-bit range: 0x100000000"),
            ("GetPixelEx -2147483649 0", "number out of 32-bit range"),
            ("GetPixelEx 12abc 0", "bad number: 12abc"),
            ("GetPixelEx 0x 0", "bad number: 0x"),
            ('EndImage "open', "string without its closing quote"),
            ('ImageTextOut "open # no comment in a string', "string without its closing quote"),
            ('EndImage "bad \\q"', "unknown escape \\q"),
            ('EndImage "bad \\x4"', "\\x in a string needs two hexadecimal digits"),
            ("ImagePolylineEx [(1,2) (3 4]", "a point needs its closing ')'"),
            ("ImagePolylineEx [(1,2)", "point list without its closing ']'"),
            ("ImagePolylineEx [1 2]", "a point list holds points written (x, y)"),
            ("GetPixelEx @ 1", "unexpected '@'"),
            ("(1,2)", "expected an export name"),
        ]
        script = "BeginImage 4 4 0\n" + "".join(c + "\n" for c, _ in cases) + "GetPixelEx 0 0\n"
        code, out, err = self.run_script(script)
        self.assertEqual(code, 1)
        errs = err.splitlines()
        self.assertEqual(len(errs), len(cases), err)
        for (line, msg), e in zip(cases, errs):
            with self.subTest(line=line):
                number = 2 + cases.index((line, msg))
                self.assertTrue(e.startswith(f"script.txt:{number}: "), e)
                self.assertIn(msg, e)
        self.assertTrue(out.endswith("GetPixelEx 0 0 -> 0 (0x00000000)\n"), "the run goes on after bad lines")

    def test_missing_exports_warn_unless_strict(self):
        if not self.missing:
            self.skipTest("every export is built")
        name = self.missing[0]
        _, kinds = EXPORTS[name]
        args = " ".join({"s": '"x"', "n": "[(1,1)]"}.get(k, "1") for k in kinds
                        if k not in "pob")
        code, out, err = self.run_script(f"{name} {args}\n")
        self.assertEqual(code, 0, err)
        self.assertIn(f"script.txt:1: warning: {name} is not exported", err)
        code, _, err = self.run_script(f"{name} {args}\n", "--strict")
        self.assertEqual(code, 1, err)

    def test_files_are_relative_to_the_folder_of_minus_C(self):
        sub = os.path.join(self.dir, "sub")
        os.mkdir(sub)
        code, _, err = self.run_script('BeginImage 2 2 0\nEndImage "c.bmp"\n'
                                       'MakeColor "m.bmp" 1 2 3\n', "-C", "sub")
        self.assertEqual(code, 0, err)
        self.assertEqual(sorted(os.listdir(sub)), ["c.bmp", "m.bmp"])
        with open(os.path.join(sub, "m.bmp"), "rb") as f:
            self.assertEqual(struct.unpack_from("<2sI", f.read(6)), (b"BM", 58))

    def test_the_tour_draws_its_picture(self):
        tour = os.path.join(support.SOURCE_DIR, "examples", "tour", "tour.txt")
        p = subprocess.run([self.host, "-C", self.dir, tour], capture_output=True, text=True,
                           timeout=300)
        self.assertEqual(p.returncode, 0, p.stderr)
        for line in p.stderr.splitlines():
            self.assertIn("warning: ", line, "only exports not built yet may be reported")
        self.assertIn("GetPixelEx 800 0 -> -1", p.stdout)
        with open(os.path.join(self.dir, "tour.bmp"), "rb") as f:
            head = f.read(54)
        self.assertEqual(struct.unpack_from("<2sI", head), (b"BM", 54 + 800 * 600 * 4))
        self.assertEqual(struct.unpack_from("<ii", head, 18), (800, 600))
        for name, size in (("tour_swatch1.bmp", 58), ("tour_swatch2.bmp", 62),
                           ("tour_swatch4.bmp", 70)):
            self.assertEqual(os.path.getsize(os.path.join(self.dir, name)), size)

    def test_pictures_are_found_beside_the_script(self):
        self.needs("ImageDrawBitmap")
        scripts, out = os.path.join(self.dir, "scripts"), os.path.join(self.dir, "out")
        os.mkdir(scripts)
        os.mkdir(out)
        script = os.path.join(scripts, "s.txt")
        with open(script, "w") as f:
            f.write('BeginImage 4 4 0xFFFFFF\nImageDrawBitmap "red.bmp" 1 1\nGetPixelEx 1 1\n'
                    'ImageDrawBitmap "nowhere.bmp" 0 0\nGetPixelEx 0 0\n')
        here = self.run_cli_file(script, "-C", out, before='MakeColor "scripts/red.bmp" 255 0 0',
                                 code=1)
        self.assertIn("GetPixelEx 1 1 -> 255 (0x000000FF)", here.stdout)
        self.assertIn("GetPixelEx 0 0 -> 16777215 (0x00FFFFFF)", here.stdout)
        self.assertEqual(here.stderr, f'{script}:4: unable to open image "nowhere.bmp": '
                                      "No such file or directory\n")

    def run_cli_file(self, script, *options, before=None, code=0):
        if before:
            self.run_script(before + "\n")
        p = subprocess.run([self.host, *options, script], cwd=self.dir, capture_output=True,
                           text=True, timeout=120)
        self.assertEqual(p.returncode, code, p.stderr)
        return p if code else p.stdout

    def test_the_tour_pictures_are_those_its_generator_makes(self):
        folder = os.path.join(support.SOURCE_DIR, "examples", "tour")
        subprocess.run([sys.executable, os.path.join(folder, "make_pictures.py"), self.dir],
                       check=True)
        for name in ("tour.ico", "tour_strip.bmp", "tour.wmf", "tour.emf"):
            with self.subTest(name=name):
                with open(os.path.join(folder, name), "rb") as a, \
                        open(os.path.join(self.dir, name), "rb") as b:
                    self.assertEqual(a.read(), b.read())

    def test_lines_from_the_command_line(self):
        p = subprocess.run([self.host, "-e", "BeginImage 3 3 0xFF", "-e", "GetPixelEx 1 1",
                            "-e", "GetPixelEx 1", "-e", "EndImage"], capture_output=True,
                           text=True, timeout=60)
        self.assertEqual(p.returncode, 1)
        self.assertTrue(p.stdout.endswith("GetPixelEx 1 1 -> 255 (0x000000FF)\n"), p.stdout)
        self.assertTrue(p.stderr.startswith("-e 3:1: GetPixelEx takes 2 arguments"), p.stderr)

    def test_command_line_errors(self):
        p = subprocess.run([self.host], capture_output=True)
        self.assertEqual(p.returncode, 2)
        p = subprocess.run([self.host, "/no/such/script"], capture_output=True)
        self.assertEqual(p.returncode, 2)
        p = subprocess.run([self.host, "--help"], capture_output=True, text=True)
        self.assertEqual(p.returncode, 0)
        self.assertIn("-C DIR", p.stdout)

    def test_a_picture_not_written_is_an_error_with_its_line(self):
        os.mkdir(os.path.join(self.dir, "folder"))
        with open(os.path.join(self.dir, "old.bmp"), "wb") as f:
            f.write(b"old")
        os.utime(os.path.join(self.dir, "old.bmp"), ns=(10**18, 10**18))
        code, _, err = self.run_script(
            'BeginImage 2 2 0\nEndImage "/no/such/dir/x.bmp"\n'
            'BeginImage 2 2 0\nEndImage "folder"\n'
            'EndImage "old.bmp"\n'                      # no canvas: nothing written
            'BeginImage 2 2 0\nEndImage "twice.bmp"\nBeginImage 2 2 0\nEndImage "twice.bmp"\n'
            'EndImage\nEndImage null\n')                # no name: nothing to write
        self.assertEqual(code, 1)
        self.assertEqual(err.splitlines(), [
            'script.txt:2: EndImage wrote no file "/no/such/dir/x.bmp": '
            "its folder /no/such/dir does not exist",
            'script.txt:4: EndImage wrote no file "folder": it is a folder',
            'script.txt:5: EndImage wrote no file "old.bmp"'])
        st = os.stat(os.path.join(self.dir, "old.bmp"))
        self.assertEqual(st.st_mtime_ns, 10**18, "the file not written keeps its time")
        self.assertEqual(os.path.getsize(os.path.join(self.dir, "twice.bmp")), 54 + 16)

    def test_picture_files_that_cannot_be_opened_are_errors(self):
        self.needs("ImageDrawBitmap", "ImageDrawEMF", "ImageDrawWMF", "ImageDrawIcon",
                   "ImageLoadImageList")
        with open(os.path.join(self.dir, "text.txt"), "w") as f:
            f.write("no picture here\n" * 20)
        os.mkdir(os.path.join(self.dir, "folder"))
        lines = ["BeginImage 8 8 0xFFFFFF"]
        expected = []
        for call, kind in [('ImageDrawBitmap "{}" 0 0', "a BMP file"),
                           ('ImageBitmapFill "{}"', "a BMP file"),
                           ('ImageLoadImageList "{}" 4 0 0', "a BMP file"),
                           ('ImageDrawIcon "{}" 0 0 8 8', "an icon or cursor file"),
                           ('ImageDrawEMF "{}" 0 0 8 8 1', "an EMF file"),
                           ('ImageDrawWMF "{}" 0 0 8 8 1', "a WMF file")]:
            for name, why in [("gone.pic", "No such file or directory"), ("folder", "it is a folder"),
                              ("text.txt", "not " + kind)]:
                lines.append(call.format(name))
                expected.append(f'script.txt:{len(lines)}: unable to open image "{name}": {why}')
        # A bitmap that opens, as a list of images -1 pixels wide: refused by the library.
        lines += ['MakeColor "one.bmp" 1 2 3', 'ImageLoadImageList "one.bmp" -1 0 0']
        expected.append(f'script.txt:{len(lines)}: unable to load image list "one.bmp" of '
                        "images -1 pixels wide")
        lines.append("GetPixelEx 4 4")
        code, out, err = self.run_script("\n".join(lines) + "\n")
        self.assertEqual(code, 1)
        self.assertEqual(err.splitlines(), expected)
        self.assertIn("GetPixelEx 4 4 -> 16777215", out, "the lines after them still run")

    def test_a_missing_canvas_is_told_at_its_line(self):
        code, out, err = self.run_script(
            "ImageFillRect 0 0 2 2 255\nGetPixelEx 0 0\n"   # before any canvas: told once
            "BeginImage 0 4 0\nImageLineEx 0 0 1 1\n"      # a canvas not made: told there
            "BeginImage 4 4 0\nGetPixelEx 0 0\nEndImage\nPutPixelEx 0 0 0\n")
        self.assertEqual(code, 0, err)
        self.assertEqual(err.splitlines(), [
            "script.txt:1: warning: ImageFillRect has no canvas to work on (BeginImage first)",
            "script.txt:3: warning: BeginImage made no canvas of 0 x 4 pixels: the drawing "
            "after it draws nothing",
            "script.txt:8: warning: PutPixelEx has no canvas to work on (BeginImage first)"])

    def test_the_picture_format_follows_the_name(self):
        code, _, err = self.run_script(
            'BeginImage 3 2 0x00FF0000\nPutPixelEx 0 0 0x000000FF\nEndImage "a.png"\n'
            'BeginImage 3 2 0\nEndImage "b.PNG"\nBeginImage 2 2 0\nEndImage "/no/such/c.png"\n',
            "--png")
        self.assertEqual(code, 1)
        self.assertEqual(err.splitlines(), [
            'script.txt:7: EndImage wrote no file "/no/such/c.png": its folder /no/such does not '
            "exist"])
        _, _, rows = support.read_png_rgb(os.path.join(self.dir, "a.png"))
        self.assertEqual((rows[0][0], rows[1][2]), ((255, 0, 0), (0, 0, 255)))
        self.assertEqual(sorted(os.listdir(self.dir)), ["a.png", "b.PNG", "script.txt"],
                         "no .png.png copy and no temporary file")

    def test_png_copies_of_the_pictures(self):
        code, _, err = self.run_script(
            "BeginImage 7 5 0x00FFFFFF\nPutPixelEx 0 0 0x000000FF\nPutPixelEx 6 4 0x00FF0000\n"
            'ImageFillRect 2 1 4 3 0x0000FF00\nEndImage "p.bmp"\n'
            'BeginImage 3 2 0x00123456\nEndImage "q.picture"\n', "--png")
        self.assertEqual(code, 0, err)
        self.assertEqual(err, 'script.txt:7: warning: EndImage wrote a BMP file named "q.picture" '
                              "(name it .bmp, or .png for a PNG file)\n")
        for bmp, png in (("p.bmp", "p.png"), ("q.picture", "q.picture.png")):
            with self.subTest(png=png):
                self.assertEqual(support.read_png_rgb(os.path.join(self.dir, png)),
                                 support.read_bmp_rgb(os.path.join(self.dir, bmp)))
        _, _, rows = support.read_png_rgb(os.path.join(self.dir, "p.png"))
        self.assertEqual((rows[0][0], rows[4][6], rows[2][3]),
                         ((255, 0, 0), (0, 0, 255), (0, 255, 0)))

    def test_small_fixes_of_the_command_line(self):
        p = subprocess.run([self.host, "--version"], capture_output=True, text=True)
        with open(os.path.join(support.SOURCE_DIR, "CMakeLists.txt")) as f:
            version = re.search(r"project\(vartelix VERSION ([\d.]+)", f.read()).group(1)
        self.assertEqual((p.returncode, p.stdout), (0, f"vartelix-run {version}\n"))
        # A folder as the script is an error, not an empty script.
        p = subprocess.run([self.host, self.dir], capture_output=True, text=True)
        self.assertEqual(p.returncode, 2)
        self.assertIn("is a folder", p.stderr)
        # -C makes its folder; a byte-order mark starts the script.
        script = os.path.join(self.dir, "bom.txt")
        with open(script, "wb") as f:
            f.write(b'\xef\xbb\xbfBeginImage 2 2 0\nEndImage "c.bmp"\n')
        out = os.path.join(self.dir, "new", "deeper")
        p = subprocess.run([self.host, "-C", out, script], capture_output=True, text=True)
        self.assertEqual(p.returncode, 0, p.stderr)
        self.assertTrue(os.path.isfile(os.path.join(out, "c.bmp")))

    def test_huge_arguments_are_not_echoed_whole(self):
        self.needs("ImageGetTextSize")
        code, out, err = self.run_script(
            'ImageGetTextSize "' + "x" * 100000 + '" "Arial" 12 400 0 0 0\n'
            'ImageGetTextSize "' + "\\x41" * 30 + '" "Arial" 12 400 0 0 0\n'
            "No" + "Such" * 50000 + " 1\n")
        self.assertEqual(code, 1)
        first, second = out.splitlines()
        self.assertLess(len(first), 200)
        self.assertTrue(first.startswith('ImageGetTextSize "' + "x" * 48 + '..." (100000 bytes)'),
                        first)
        # Escapes are kept whole when a string is cut.
        self.assertTrue(second.startswith('ImageGetTextSize "' + "\\x41" * 12 + '..." (120 bytes)'),
                        second)
        self.assertLess(len(err), 600)

    def test_skipped_calls_are_all_counted(self):
        if len(self.missing) < 2:
            self.skipTest("fewer than two exports are missing from this build")
        lines = []
        for name, times in ((self.missing[0], 3), (self.missing[1], 1)):
            _, kinds = EXPORTS[name]
            args = " ".join({"s": '"x"', "n": "[(1,1)]"}.get(k, "1") for k in kinds
                            if k not in "pob")
            lines += [f"{name} {args}"] * times
        code, _, err = self.run_script("\n".join(lines) + "\n")
        self.assertEqual(code, 0, err)
        self.assertIn(f"warning: 4 calls skipped, to exports this build lacks "
                      f"({self.missing[0]} 3, {self.missing[1]} 1)", err)

    def test_libraries_are_not_looked_for_in_the_current_folder(self):
        # A planted library of a name the program needs, in the folder it is
        # run from, is never loaded.
        for name in ("libpng16.so.16", "libvartelix.so", "libc.so.6"):
            with open(os.path.join(self.dir, name), "wb") as f:
                f.write(b"not a library")
        code, out, err = self.run_script("BeginImage 2 2 0\nGetPixelEx 0 0\n")
        self.assertEqual((code, out.splitlines()[-1]), (0, "GetPixelEx 0 0 -> 0 (0x00000000)"), err)

    def test_no_input_crashes_it(self):
        # Random lines of the script language's characters after export names,
        # with no canvas, so the calls that do parse cost nothing.
        rnd = random.Random(20261222)
        names = [n for n in EXPORTS if n != "BeginImage"]
        alphabet = '0123456789-+xX abcdefABCDEF"\\[](),#\t' + "\x00\x7f\xff\xe9null"
        lines = []
        for _ in range(3000):
            body = "".join(rnd.choice(alphabet) for _ in range(rnd.randrange(0, 40)))
            lines.append((rnd.choice(names) + " " if rnd.random() < 0.8 else "") + body)
        lines.append("ImagePolylineEx [" + "(1,-1) " * 100000 + "]")
        lines.append("ImageTextOut \"" + "x" * 200000)
        lines.append("".join(chr(rnd.randrange(256)) for _ in range(100000)))
        code, _, err = self.run_script("\n".join(lines).encode("latin-1"), timeout=300)
        self.assertIn(code, (0, 1))
        # Every report names its line.
        for e in err.splitlines():
            self.assertRegex(e, r"^script\.txt:\d+: ")


if __name__ == "__main__":
    support.ensure_runtime()
    unittest.main()
