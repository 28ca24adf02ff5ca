#!/usr/bin/env python3
"""The Python package as its users meet it: the README's example, the module's
export functions with their signatures, the Pythonic layer (Canvas, rgb, the
constants, point lists, range checks, the picture as an array or image),
installing it with pip, and which library it loads when nobody says."""

import ctypes.util
import glob
import inspect
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import e2e_support as support
import vartelix as vx
from vartelix import sanitizer


def run_python(code, cwd, env=None, python=None):
    return subprocess.run([python or sanitizer.real_interpreter(), "-c", code], cwd=cwd,
                          env=env or support.child_env(), capture_output=True, text=True,
                          timeout=300)


class TempDirTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="vartelix-package.")
        self.addCleanup(shutil.rmtree, self.dir)


class ReadmeTest(TempDirTest):
    def test_the_readme_python_example_runs_as_written(self):
        blocks = support.readme_blocks("python")
        self.assertTrue(blocks, "the README has no ```python block")
        # Pillow keeps interpreter objects where LeakSanitizer does not look.
        env = support.child_env()
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        for i, block in enumerate(blocks):
            with self.subTest(block=i):
                r = run_python(block, self.dir, env)
                self.assertEqual(r.returncode, 0, r.stderr)
        for name in ("picture.bmp", "canvas.png", "picture-large.png"):
            self.assertTrue(os.path.getsize(os.path.join(self.dir, name)) > 0, name)
        # The example prints the green of the triangle it filled.
        first = run_python(blocks[0], self.dir).stdout.split()
        self.assertEqual(first[0], str(0x00FF00))


class ModuleFunctionsTest(unittest.TestCase):
    def tearDown(self):
        vx.EndImage(None)

    def test_the_module_calls_the_exports_of_its_library(self):
        self.assertEqual(vx.default_library().path, support.library_path())
        self.assertNotEqual(vx.BeginImage(8, 8, 0x123456), 0)
        self.assertEqual(vx.GetPixelEx(7, 7), 0x123456)
        self.assertIn("BeginImage", dir(vx))
        with self.assertRaises(AttributeError):
            vx.NoSuchExport

    def test_each_export_shows_its_parameters_and_comment(self):
        for name, sig in vx.SIGNATURES.items():
            with self.subTest(name=name):
                fn = getattr(vx.default_library(), name)
                params = list(inspect.signature(fn).parameters)
                expected = []
                for p in sig.params:
                    expected += ["count", p.name] if p.type == "points" else [p.name]
                self.assertEqual(params, expected)
                self.assertTrue(fn.__doc__, f"{name} has no docstring")
        self.assertEqual(str(inspect.signature(vx.BeginImage)), "(width, height, background)")

    def test_keyword_arguments_and_range_checks(self):
        vx.BeginImage(width=10, height=10, background=0)
        vx.PutPixelEx(x=3, y=4, color=0xFFFFFF)
        self.assertEqual(vx.GetPixelEx(3, 4), 0xFFFFFF)
        for call in (lambda: vx.PutPixelEx(2**31, 0, 0), lambda: vx.PutPixelEx(0, -2**31 - 1, 0),
                     lambda: vx.PutPixelEx(0, 0, 2**32), lambda: vx.ImageSetROP2(1 << 40)):
            with self.assertRaises(OverflowError):
                call()
        with self.assertRaises(TypeError):
            vx.PutPixelEx(1.5, 0, 0)
        # The ends of the range pass unchanged: -1 as a colour is 0xFFFFFFFF.
        vx.PutPixelEx(2**31 - 1, -2**31, -1)

    def test_a_count_beyond_the_points_given_is_refused(self):
        vx.BeginImage(10, 10, 0)
        count, array = vx.points([(0, 0), (5, 5)])
        for args in ((3, array), (3, [(0, 0), (5, 5)]), (1, None)):
            with self.subTest(count=args[0]):
                with self.assertRaises(ValueError):
                    vx.ImagePolylineEx(*args)
        vx.ImagePolylineEx(count, array)
        vx.ImagePolylineEx(0, None)


class CanvasTest(TempDirTest):
    def test_drawing_with_keywords_constants_and_point_lists(self):
        with vx.Canvas(40, 30, background=vx.rgb(255, 255, 255)) as c:
            c.outline(vx.Pen.SOLID, 1, color=vx.rgb(255, 0, 0))
            c.line_ex(0, 5, 40, 5)
            c.solid_fill(color=vx.rgb(0, 0, 255))
            c.fill_polyline_ex([(10, 10), (30, 10), (30, 25), (10, 25)])
            self.assertEqual(c.set_rop2(vx.Mix.XORPEN), vx.Mix.COPYPEN)
            self.assertEqual(c.get_pixel_ex(20, 5), vx.rgb(255, 0, 0))
            self.assertEqual(c.get_pixel_ex(20, 15), 0xFF0000)
            self.assertEqual(c.get_clip_box(), (0, 0, 40, 30))
            w, h = c.get_text_size("Hi", "DejaVu Sans", 16)
            self.assertGreater(w, 0)
            self.assertGreater(h, 0)
            c.text_out("Hi", 1, 1, face="DejaVu Sans", size=12, weight=700)
        self.assertTrue(c.ended)
        self.assertEqual(vx.GetPixelEx(0, 0), -1, "leaving the block ends the canvas")
        with self.assertRaises(RuntimeError):
            c.line_ex(0, 0, 1, 1)

    def test_a_second_canvas_and_a_bad_size_are_refused(self):
        with vx.Canvas(4, 4):
            with self.assertRaises(RuntimeError):
                vx.Canvas(4, 4)
        with self.assertRaises(ValueError):
            vx.Canvas(0, 4)
        with self.assertRaises(OverflowError):
            vx.Canvas(2**32, 4)
        with vx.Canvas(2, 2):  # nothing left open by the refusals
            pass

    def test_points_are_pairs_and_out_of_range_values_are_refused(self):
        with vx.Canvas(10, 10) as c:
            for bad in ([(0, 0), (1,)], [(0, 0), (2**31, 0)], [1, 2]):
                with self.subTest(points=bad):
                    with self.assertRaises((TypeError, OverflowError)):
                        c.polyline(bad, 1, 0)
            with self.assertRaises(ValueError):
                vx.rgb(256, 0, 0)
            self.assertEqual(vx.rgb(1, 2, 3), 0x030201)

    def test_end_writes_the_file_or_says_it_did_not(self):
        path = os.path.join(self.dir, "c.bmp")
        with vx.Canvas(3, 2) as c:
            c.end(path)
        self.assertTrue(os.path.isfile(path))
        with vx.Canvas(3, 2) as c:
            with self.assertRaises(OSError):
                c.end(os.path.join(self.dir, "no", "such", "dir.bmp"))
        with vx.Canvas(3, 2) as c:
            with self.assertRaises(OSError):
                c.end(self.dir)
        # The same file written again at once is written, whatever the clock says.
        for _ in range(3):
            with vx.Canvas(3, 2) as c:
                c.end(path)

    def test_the_constants_are_the_headers(self):
        with open(os.path.join(support.SOURCE_DIR, "include", "vartelix.h")) as f:
            defines = dict(re.findall(r"^#define VX_((?:PEN|HATCH|MIX|CLIP|FONTS)_\w+) (\d+)",
                                      f.read(), re.M))
        self.assertEqual({n: int(v) for n, v in defines.items()},
                         {n: int(getattr(vx, n)) for n in defines})
        self.assertEqual((vx.Pen.NULL, vx.Hatch.DIAGCROSS, vx.Mix.WHITE, vx.Clip.COPY),
                         (5, 5, 16, 5))
        self.assertEqual(vx.Fonts.TRUETYPE | vx.Fonts.RASTER, 5)


PICTURE_CHECK = """
import sys
import vartelix as vx
c = vx.Canvas(23, 17, vx.rgb(10, 20, 30))  # an odd width: rows are padded
c.fill_ellipse(2, 2, 20, 14, color=vx.rgb(200, 100, 50))
c.put_pixel_ex(0, 0, vx.rgb(255, 0, 0))
c.put_pixel_ex(22, 16, vx.rgb(0, 0, 255))
expected = [[c.get_pixel_ex(x, y) for x in range(23)] for y in range(17)]
if sys.argv[1] == "array":
    a = c.end_as_array()
    assert a.shape == (17, 23, 3) and str(a.dtype) == "uint8", (a.shape, a.dtype)
    got = [[int(r) | int(g) << 8 | int(b) << 16 for r, g, b in row] for row in a.tolist()]
else:
    im = c.end_as_image()
    assert (im.mode, im.size) == ("RGB", (23, 17)), (im.mode, im.size)
    got = [[r | g << 8 | b << 16 for r, g, b in (im.getpixel((x, y)) for x in range(23))]
           for y in range(17)]
assert c.ended
assert got == expected, [(x, y, got[y][x], expected[y][x]) for y in range(17) for x in range(23)
                         if got[y][x] != expected[y][x]][:5]
"""


class PictureTest(TempDirTest):
    """The picture handed over agrees with the canvas pixel for pixel.

    NumPy and Pillow keep some interpreter objects where LeakSanitizer does
    not look, so these run in a child without leak checking; what the library
    does in it (drawing, EndImage) is leak-checked by the other tests."""

    def check(self, kind, module, package):
        env = support.child_env()
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        probe = run_python(f"import {module}", self.dir, env)
        if probe.returncode != 0:
            self.skipTest(f"no {module} (./setup.sh installs {package})")
        r = subprocess.run([sanitizer.real_interpreter(), "-c", PICTURE_CHECK, kind], cwd=self.dir,
                           env=env, capture_output=True, text=True, timeout=300)
        self.assertEqual(r.returncode, 0, r.stderr)

    def test_as_a_numpy_array(self):
        self.check("array", "numpy", "python3-numpy")

    def test_as_a_pillow_image(self):
        self.check("image", "PIL", "python3-pil")


class LibraryChoiceTest(TempDirTest):
    def plain_env(self):
        env = {k: v for k, v in os.environ.items()
               if k not in ("VARTELIX_LIBRARY", "LD_PRELOAD") and not k.endswith("SAN_OPTIONS")}
        env["PYTHONPATH"] = os.path.join(support.SOURCE_DIR, "python")
        return env

    def test_a_sanitized_build_is_never_picked_unless_named(self):
        lib = support.library_path()
        if not sanitizer.sanitizer_runtimes(lib):
            self.skipTest("this build is not sanitized")
        # A tree with the package, a sanitized build and an older plain one.
        shutil.copytree(os.path.join(support.SOURCE_DIR, "python", "vartelix"),
                        os.path.join(self.dir, "python", "vartelix"))
        for folder, name in (("exports", "vartelix.exports"), ("include", "vartelix.h")):
            os.makedirs(os.path.join(self.dir, folder))
            shutil.copy(os.path.join(support.SOURCE_DIR, folder, name), os.path.join(self.dir, folder))
        plain = os.path.join(self.dir, "build", "src", "libvartelix.so")
        sanitized = os.path.join(self.dir, "build-test", "src", "libvartelix.so")
        os.makedirs(os.path.dirname(plain))
        os.makedirs(os.path.dirname(sanitized))
        shutil.copy(_real_path("z"), plain)  # any library built without sanitizers
        shutil.copy(lib, sanitized)
        os.utime(plain, (1, 1))
        env = self.plain_env()
        env["PYTHONPATH"] = os.path.join(self.dir, "python")
        code = "import vartelix; print(vartelix.find_library())"
        r = run_python(code, self.dir, env)
        self.assertEqual(r.stdout.strip(), plain, r.stderr)
        os.remove(plain)
        r = run_python(code, self.dir, env)
        self.assertNotEqual(r.stdout.strip(), sanitized, r.stderr)

    def test_plain_python_loads_the_package_after_a_sanitized_build(self):
        r = run_python("import vartelix, sys\npath = vartelix.find_library()\n"
                       "if path: vartelix.load(path)\nprint(path)", self.dir, self.plain_env())
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertNotIn("ASan", r.stderr)


def _real_path(name):
    soname = ctypes.util.find_library(name)
    for folder in ("/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/lib64", "/usr/lib"):
        if soname and os.path.exists(os.path.join(folder, soname)):
            return os.path.join(folder, soname)
    return sys.executable


class InstallTest(TempDirTest):
    def test_pip_installs_the_package_into_a_clean_virtual_environment(self):
        plain = {k: v for k, v in os.environ.items()
                 if k not in ("VARTELIX_LIBRARY", "LD_PRELOAD", "PYTHONPATH", "PYTHONMALLOC")}
        venv = os.path.join(self.dir, "venv")
        r = subprocess.run([sanitizer.real_interpreter(), "-m", "venv", venv],
                           capture_output=True, text=True, env=plain, timeout=300)
        if r.returncode != 0:
            self.skipTest(f"no venv here (./setup.sh installs python3-venv): {r.stderr[-200:]}")
        python = os.path.join(venv, "bin", "python")
        # The package's build needs no index: nothing to fetch.
        r = subprocess.run([python, "-m", "pip", "install", "--no-index", "-q",
                            os.path.join(support.SOURCE_DIR, "python")],
                           capture_output=True, text=True, env=plain, timeout=300, cwd=self.dir)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        site = glob.glob(os.path.join(venv, "lib", "python*", "site-packages", "vartelix"))
        self.assertEqual(len(site), 1)
        for name in ("vartelix.exports", "vartelix.h", "canvas.py"):
            self.assertTrue(os.path.isfile(os.path.join(site[0], name)), name)
        env = support.child_env()
        del env["PYTHONPATH"]
        code = ("import vartelix, inspect\n"
                "assert vartelix.__file__.startswith(%r), vartelix.__file__\n"
                "print(vartelix.__version__)\n"
                "print(inspect.signature(vartelix.ImageLine))\n" % venv)
        # The virtual environment has no Pillow: the examples that need none.
        plain_blocks = [b for b in support.readme_blocks("python") if "render(" not in b]
        r = run_python(code + "\n".join(plain_blocks), self.dir, env, python)
        self.assertEqual(r.returncode, 0, r.stderr)
        lines = r.stdout.splitlines()
        self.assertEqual(lines[0], vx.__version__)
        self.assertEqual(lines[1], "(x1, y1, x2, y2, pen_width, color)")
        # The converter comes as a command.
        r = subprocess.run([os.path.join(venv, "bin", "vartelix-convert"), "--help"],
                           capture_output=True, text=True, env=env, timeout=120)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("usage: vartelix-convert", r.stdout)

    def test_the_source_archive_builds_a_wheel_by_itself(self):
        sys.path.insert(0, os.path.join(support.SOURCE_DIR, "python"))
        try:
            import build_backend
        finally:
            sys.path.pop(0)
        import tarfile
        import zipfile
        archive = os.path.join(self.dir, build_backend.build_sdist(self.dir))
        with tarfile.open(archive) as t:
            t.extractall(os.path.join(self.dir, "unpacked"))  # our own archive
        (tree,) = glob.glob(os.path.join(self.dir, "unpacked", "vartelix-*"))
        out = os.path.join(self.dir, "wheel")
        os.mkdir(out)
        plain = {k: v for k, v in os.environ.items() if k != "VARTELIX_LIBRARY"}
        r = subprocess.run([sanitizer.real_interpreter(), "-c",
                            "import build_backend, sys; print(build_backend.build_wheel(sys.argv[1]))",
                            out], cwd=tree, env=plain, capture_output=True, text=True, timeout=300)
        self.assertEqual(r.returncode, 0, r.stderr)
        with zipfile.ZipFile(os.path.join(out, r.stdout.strip())) as z:
            names = z.namelist()
        for name in ("vartelix/vartelix.exports", "vartelix/vartelix.h", "vartelix/convert.py"):
            self.assertIn(name, names)

    def test_the_version_is_the_projects(self):
        with open(os.path.join(support.SOURCE_DIR, "CMakeLists.txt")) as f:
            version = re.search(r"project\(vartelix VERSION ([\d.]+)", f.read()).group(1)
        self.assertEqual(vx.__version__, version)


if __name__ == "__main__":
    support.ensure_runtime()
    unittest.main()
