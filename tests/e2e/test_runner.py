#!/usr/bin/env python3
"""The scene runner: what it reports for scenes that pass and fail.

Most cases run small scenes of our own, written into a scratch shared folder
with pictures made here, so that each kind of difference is known exactly.
"""

import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

import e2e_support as support

sys.path.insert(0, support.HERE)
import run_scenes  # noqa: E402

WHITE, RED, BLUE = 0xFFFFFF, 0x0000FF, 0xFF0000


def bmp32(path, width, height, pixels, alpha=0):
    """A 32-bit BMP of the reference kind; pixels maps (x, y) to a COLORREF."""
    rows = []
    for y in range(height - 1, -1, -1):
        for x in range(width):
            c = pixels.get((x, y), WHITE)
            rows.append(struct.pack("<BBBB", (c >> 16) & 255, (c >> 8) & 255, c & 255, alpha))
    data = b"".join(rows)
    head = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 32, 0, len(data), 0, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(head + info + data)


class RunnerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.shared = tempfile.mkdtemp(prefix="vartelix-runner.")
        cls.family = os.path.join(cls.shared, "reference", "mine")
        os.makedirs(cls.family)
        cls.env = dict(os.environ, VARTELIX_SHARED_DIR=cls.shared)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.shared)

    def scene(self, name, calls, results, images, pixels, size=(8, 6), alpha=0):
        with open(os.path.join(self.family, name + ".json"), "w") as f:
            json.dump({"name": name, "what": "test", "calls": calls}, f)
        with open(os.path.join(self.family, name + ".results.json"), "w") as f:
            json.dump({"scene": name, "images": images, "results": results}, f)
        if pixels is not None:
            bmp32(os.path.join(self.family, name + ".bmp"), *size, pixels, alpha)

    def run_cli(self, *args):
        p = subprocess.run([sys.executable, support.RUN_SCENES, "--lib", support.library_path(),
                            *args], capture_output=True, text=True, env=self.env, timeout=300)
        return p.returncode, p.stdout + p.stderr

    CALLS = [["BeginImage", 8, 6, WHITE], ["PutPixelEx", 2, 3, RED], ["GetPixelEx", 2, 3],
             ["EndImage"], ["EndImage"]]
    RESULTS = [{"call": 0, "export": "BeginImage", "args": [8, 6, WHITE], "value": 1},
               {"call": 2, "export": "GetPixelEx", "args": [2, 3], "value": RED}]
    IMAGES = [{"call": 3, "file": "NAME.bmp"}, {"call": 4, "file": None}]

    def images(self, name):
        return [dict(i, file=i["file"] and i["file"].replace("NAME", name)) for i in self.IMAGES]

    def test_a_matching_scene_passes_whatever_the_fourth_byte(self):
        self.scene("good", self.CALLS, self.RESULTS, self.images("good"), {(2, 3): RED},
                   alpha=0x7F)
        code, out = self.run_cli("mine", "good")
        self.assertEqual(code, 0, out)
        self.assertIn("PASS good", out)

    def test_a_differing_pixel_is_reported_with_its_place_and_colours(self):
        self.scene("onepixel", self.CALLS, self.RESULTS, self.images("onepixel"),
                   {(2, 3): RED, (7, 5): BLUE})
        dump = os.path.join(self.shared, "dump")
        code, out = self.run_cli("mine", "onepixel", "--dump", dump)
        self.assertEqual(code, 1, out)
        self.assertIn("FAIL onepixel: onepixel.bmp: 1 pixels differ in (7,5)-(7,5)", out)
        self.assertIn("(7,5) want 0xFF0000 got 0xFFFFFF", out)
        self.assertTrue(os.path.exists(os.path.join(dump, "onepixel.bmp")))
        diff = run_scenes.Picture(os.path.join(dump, "onepixel.diff.bmp"))
        self.assertEqual(diff.pixel(7, 5), 0xFF00FF)
        self.assertNotEqual(diff.pixel(0, 0), 0xFF00FF)

    def test_known_differences_are_skipped_with_their_reason_and_named_when_they_pass(self):
        self.scene("known_good", self.CALLS, self.RESULTS, self.images("known_good"), {(2, 3): RED})
        self.scene("known_bad", self.CALLS, self.RESULTS, self.images("known_bad"), {(1, 1): BLUE})
        known = os.path.join(self.shared, "known.txt")
        with open(known, "w") as f:
            f.write("# comment\nmine/known_good  shape-x  mended since\n"
                    "mine/known_bad shape-y the corner pixel  # trailing comment\n")
        self.env["VARTELIX_KNOWN_DIFFERENCES"] = known
        try:
            code, out = self.run_cli("mine", "known_*")
            self.assertEqual(code, 0, out)
            self.assertIn("SKIP mine/known_bad: known to differ (shape-y: the corner pixel)", out)
            self.assertIn("0 of 0 scenes pass; 2 known to differ skipped", out)
            code, out = self.run_cli("mine", "known_*", "--known")
            self.assertEqual(code, 1, out)
            self.assertIn("FAIL known_bad", out)
            self.assertIn("passing now (remove their lines from known_differences.txt): "
                          "mine/known_good", out)
        finally:
            del self.env["VARTELIX_KNOWN_DIFFERENCES"]

    def test_wrong_results_and_files_are_reported(self):
        results = [dict(self.RESULTS[0]), dict(self.RESULTS[1], value=BLUE)]
        images = [{"call": 3, "file": None}, {"call": 4, "file": None}]
        self.scene("results", self.CALLS, results, images, None)
        code, out = self.run_cli("mine", "results")
        self.assertEqual(code, 1, out)
        self.assertIn("call 2 GetPixelEx(2, 3): want 16711680 (0xFF0000), got 255 (0x0000FF)", out)
        self.assertIn("call 3 EndImage: wrote results.bmp, want no file", out)

    def test_a_picture_of_another_size_is_reported(self):
        self.scene("size", self.CALLS, self.RESULTS, self.images("size"), {}, size=(9, 6))
        code, out = self.run_cli("mine", "size")
        self.assertEqual(code, 1, out)
        self.assertIn("size.bmp: size 8 x 6, want 9 x 6", out)

    def test_unknown_exports_and_bad_arguments_fail_the_scene(self):
        calls = [["BeginImage", 8, 6, WHITE], ["NoSuchExport", 1], ["PutPixelEx", 1],
                 ["EndImage"]]
        self.scene("badcalls", calls, self.RESULTS[:1], [{"call": 3, "file": "badcalls.bmp"}],
                   {})
        code, out = self.run_cli("mine", "badcalls")
        self.assertEqual(code, 1, out)
        self.assertIn("call 1 NoSuchExport: unknown export NoSuchExport", out)
        self.assertIn("call 2 PutPixelEx: too few arguments", out)

    def test_patterns_pick_scenes_and_unknown_names_are_refused(self):
        self.scene("pat_a", self.CALLS, self.RESULTS, self.images("pat_a"), {(2, 3): RED})
        self.scene("pat_b", self.CALLS, self.RESULTS, self.images("pat_b"), {(2, 3): RED})
        code, out = self.run_cli("mine", "pat_*")
        self.assertEqual(code, 0, out)
        self.assertIn("2 of 2 scenes pass", out)
        code, out = self.run_cli("mine", "no_such_scene")
        self.assertEqual(code, 2, out)
        code, out = self.run_cli("no_such_family")
        self.assertEqual(code, 2, out)

    def test_a_real_reference_scene_passes(self):
        env = self.env
        try:
            self.env = dict(os.environ, VARTELIX_SHARED_DIR=support.SHARED_DIR)
            code, out = self.run_cli("canvas", "canvas_random_pixels")
        finally:
            self.env = env
        self.assertEqual(code, 0, out)


FAKE_LIBRARY = r"""
#include <stdlib.h>
int BeginImage(int width, int height, unsigned colour) {
    if (width == 13) { volatile int *nowhere = 0; *nowhere = 1; }
    if (width == 14) { void *volatile lost = malloc(777); (void)lost; }
    return 1;
}
void EndImage(const char *name) { (void)name; }
"""


class ScriptTest(unittest.TestCase):
    """--script writes scenes the command-line host replays to the same pictures."""

    def test_the_host_draws_the_scene_scripts_as_the_runner_does(self):
        host = support.host_path()
        if not os.path.exists(host):
            self.skipTest(f"no {host}")
        work = tempfile.mkdtemp(prefix="vartelix-script.")
        self.addCleanup(shutil.rmtree, work)
        picks = [("canvas", "canvas_second_canvas"), ("polylines", "poly_fills_1"),
                 ("text", "text_times_styles"), ("clipping", "clip_sequence_1")]
        for family, scene in picks:
            with self.subTest(scene=scene):
                dump, replay = os.path.join(work, scene + ".dump"), os.path.join(work, scene)
                os.mkdir(replay)
                subprocess.run([sys.executable, support.RUN_SCENES, "--lib",
                                support.library_path(), "--dump", dump, family, scene],
                               capture_output=True, timeout=300)
                script = subprocess.run([sys.executable, support.RUN_SCENES, "--script", family,
                                         scene], capture_output=True, text=True, check=True,
                                        timeout=60).stdout
                with open(os.path.join(replay, "s.txt"), "w") as f:
                    f.write(script)
                p = subprocess.run([host, "--quiet-missing", "-C", replay, "s.txt"], cwd=replay,
                                   capture_output=True, text=True, timeout=300)
                self.assertEqual(p.returncode, 0, p.stderr)
                written = sorted(n for n in os.listdir(replay) if n.endswith(".bmp"))
                self.assertTrue(written)
                self.assertEqual(written, sorted(n for n in os.listdir(dump)
                                                 if n.endswith(".bmp") and ".diff." not in n))
                for name in written:
                    with open(os.path.join(replay, name), "rb") as a, \
                            open(os.path.join(dump, name), "rb") as b:
                        self.assertEqual(a.read(), b.read(), name)


class BrokenLibraryTest(unittest.TestCase):
    """A library of our own that crashes or leaks on request, built here."""

    @classmethod
    def setUpClass(cls):
        cc = shutil.which("cc") or shutil.which("gcc")
        if not cc:
            raise unittest.SkipTest("no C compiler")
        cls.dir = tempfile.mkdtemp(prefix="vartelix-broken.")
        src = os.path.join(cls.dir, "broken.c")
        with open(src, "w") as f:
            f.write(FAKE_LIBRARY)
        cls.lib = os.path.join(cls.dir, "libbroken.so")
        env = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}
        subprocess.run([cc, "-shared", "-fPIC", "-O0", "-o", cls.lib, src], check=True, env=env)
        cls.family = os.path.join(cls.dir, "reference", "broken")
        os.makedirs(cls.family)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def run_scene(self, name, width):
        calls = [["GetPixelEx", 0, 0], ["BeginImage", width, 1, 0], ["EndImage"]]
        with open(os.path.join(self.family, name + ".json"), "w") as f:
            json.dump({"name": name, "calls": calls}, f)
        with open(os.path.join(self.family, name + ".results.json"), "w") as f:
            json.dump({"scene": name, "images": [], "results": []}, f)
        p = subprocess.run([sys.executable, support.RUN_SCENES, "--lib", self.lib, "broken", name],
                           capture_output=True, text=True, timeout=300,
                           env=dict(os.environ, VARTELIX_SHARED_DIR=self.dir))
        return p.returncode, p.stdout + p.stderr

    def test_a_crash_names_the_call_it_happened_in(self):
        code, out = self.run_scene("crash", 13)
        self.assertEqual(code, 1, out)
        self.assertIn("FAIL crash: the child process failed during call 1 BeginImage", out)
        self.assertIn("not exported: GetPixelEx (call 0)", out)

    def test_a_leak_fails_the_scene(self):
        if "libasan" not in os.environ.get("LD_PRELOAD", ""):
            self.skipTest("leaks are detected with the ASan runtime preloaded")
        code, out = self.run_scene("leak", 14)
        self.assertEqual(code, 1, out)
        self.assertIn("FAIL leak: the child process failed", out)
        self.assertIn("Direct leak of 777 byte(s)", out)


class PicturesTest(unittest.TestCase):
    """The text rule, on pictures made here: a glyph is a 2x3 block of ink."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="vartelix-pictures.")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def picture(self, name, pixels, size=(12, 10)):
        path = os.path.join(self.dir, name)
        bmp32(path, *size, pixels)
        return run_scenes.Picture(path)

    def glyph(self, x0, y0, ink=0, edge=None):
        px = {(x, y): ink for x in range(x0, x0 + 2) for y in range(y0, y0 + 3)}
        if edge is not None:
            px[(x0 + 2, y0 + 1)] = edge
        return px

    def check(self, lib_pixels, extra_ref=None, areas=None):
        under = self.picture("under.bmp", {(0, 0): BLUE})
        ref_px = dict(self.glyph(4, 3, edge=0x808080))
        ref_px[(0, 0)] = BLUE
        ref_px.update(extra_ref or {})
        ref = self.picture("ref.bmp", ref_px)
        lib_px = {(0, 0): BLUE}
        lib_px.update(lib_pixels)
        lib = self.picture("lib.bmp", lib_px)
        failing, tolerated, _ = run_scenes.close_compare(ref, lib, under, {0}, areas)
        return failing, tolerated

    def test_glyphs_count_only_near_the_boxes_the_text_covers(self):
        moved = self.glyph(5, 3, edge=0xC0C0C0)
        self.assertEqual(self.check(moved, areas=[(4, 3, 6, 6)])[0], [])
        # Two pixels off the box is still near.
        self.assertEqual(self.check(moved, areas=[(7, 6, 9, 8)])[0], [])
        failing, tolerated = self.check(moved, areas=[(9, 7, 12, 10)])
        self.assertEqual(tolerated, [])
        self.assertEqual(len(failing), 7)

    def test_text_notes_give_inks_and_each_pictures_boxes(self):
        path = os.path.join(self.dir, "notes")
        with open(path, "w") as f:
            f.write("ink 0x0000FF\nbox 1 2 3 4\nend\nink 0x123456\nbox -5 0 7 9\n"
                    "box 0 0 1 1\nend\n")
        inks, areas = run_scenes.read_text_notes(path, {0xFF0000})
        self.assertEqual(inks, {0xFF0000, 0x0000FF, 0x123456})
        self.assertEqual(areas, [[(1, 2, 3, 4)], [(-5, 0, 7, 9), (0, 0, 1, 1)], []])
        self.assertEqual(run_scenes.read_text_notes(path + ".none", set()), (set(), None))

    def test_a_glyph_moved_by_one_pixel_and_smoothed_otherwise_passes(self):
        failing, tolerated = self.check(self.glyph(5, 3, edge=0xC0C0C0))
        self.assertEqual(failing, [])
        self.assertTrue(tolerated)

    def test_a_missing_glyph_fails(self):
        failing, _ = self.check({})
        self.assertEqual(len(failing), 6)

    def test_a_glyph_two_pixels_away_fails(self):
        failing, _ = self.check(self.glyph(6, 3))
        self.assertTrue(failing)

    def test_a_glyph_in_another_colour_fails(self):
        # Only the grey edge pixel counts as the library's glyph: the ink pixels
        # beside it are covered, the far column is not.
        failing, _ = self.check(self.glyph(4, 3, ink=BLUE, edge=0x808080))
        self.assertEqual(sorted(failing), [(4, 3), (4, 4), (4, 5)])

    def test_smoothing_that_goes_further_on_a_lightening_channel_is_glyph(self):
        # Blue text on yellow, as the reference smooths it: red and green a
        # quarter of the way down, blue three quarters of the way up. The
        # library's evenly blended glyph a pixel to the right is tolerated. A
        # pixel that only lightens (white on yellow) is no glyph and fails.
        yellow, blue = 0xADFFFF, 0xFF0000
        def block(x0, colour):
            return {(x, y): colour for x in range(x0, x0 + 2) for y in range(3, 6)}
        under_px = {(x, y): yellow for x in range(12) for y in range(10)}
        under = self.picture("under.bmp", under_px)
        lib = dict(under_px)
        lib.update(block(5, 0xC2BEBE))
        lib = self.picture("lib.bmp", lib)
        for colour, passes in ((0xEABDBD, True), (0xFFFFFF, False)):
            ref = dict(under_px)
            ref.update(block(4, colour))
            ref = self.picture("ref.bmp", ref)
            failing, tolerated, _ = run_scenes.close_compare(ref, lib, under, {blue}, [(3, 2, 8, 7)])
            self.assertEqual(failing == [], passes, hex(colour))
            self.assertEqual(bool(tolerated), passes, hex(colour))

    def test_pixels_far_from_the_text_must_match(self):
        px = self.glyph(4, 3, edge=0x808080)
        px[(11, 9)] = RED
        failing, _ = self.check(px)
        self.assertEqual(failing, [(11, 9)])


class ResultsTest(unittest.TestCase):
    """compare_results on recorded values, for the exports no library build may have yet."""

    S = run_scenes.SENTINEL

    def compare(self, expected, record):
        name = expected["export"]
        rec = dict(record, call=0, export=name)
        return run_scenes.compare_results({"calls": []}, {"results": [dict(expected, call=0)]},
                                          [rec])

    def test_cases(self):
        S = self.S
        clip = {"export": "ImageGetClipBox", "args": []}
        text = {"export": "ImageGetTextSize", "args": ["Hi", "Arial", 16, 400, 0, 0, 0]}
        cases = [
            # (expected, recorded, passes)
            (dict(clip, value=1, box=[5, 5, 19, 19]), {"value": 1, "box": [5, 5, 19, 19]}, True),
            (dict(clip, value=1, box=[5, 5, 19, 19]), {"value": 1, "box": [5, 5, 20, 19]}, False),
            (dict(clip, value=0, box=None), {"value": 0, "box": [S, S, S, S]}, True),
            (dict(clip, value=0, box=None), {"value": 0, "box": [0, 0, 0, 0]}, False),
            (dict(clip, value=0, box=None), {"value": 0, "box": [S, S, S, 0]}, False),
            (dict(text, width=13, height=17), {"width": 13, "height": 17}, True),
            (dict(text, width=13, height=17), {"width": 13, "height": S}, False),
            (dict(text, width=None, height=None), {"width": S, "height": S}, True),
            (dict(text, width=None, height=None), {"width": 0, "height": 0}, False),
            ({"export": "BeginImage", "args": [1, 1, 0], "value": 1}, {"value": 805306380}, True),
            ({"export": "BeginImage", "args": [0, 1, 0], "value": 0}, {"value": 0}, True),
            ({"export": "ImageEndPath", "args": [], "value": 1}, {"value": -7}, True),
            ({"export": "ImageSavePath", "args": [], "value": 1}, {"value": 2}, False),
            ({"export": "GetPixelEx", "args": [0, 0], "value": -1}, {"value": -1}, True),
            # a host that printed no value for the call (the Windows build's runner)
            ({"export": "GetPixelEx", "args": [0, 0], "value": 255}, {}, False),
            (dict(clip, value=0, box=None), {"value": 0}, False),
            ({"export": "GetPixelEx", "args": [0, 0], "value": 4294967295}, {"value": -1}, True),
            ({"export": "GetPixelEx", "args": [0, 0], "value": -1}, {"value": 0xFFFFFF}, False),
            ({"export": "ImageSetROP2", "args": [6], "value": 13}, {"value": 13}, True),
        ]
        for expected, record, passes in cases:
            with self.subTest(expected=expected, record=record):
                msgs = self.compare(expected, record)
                self.assertEqual(msgs == [], passes, msgs)

    def test_messages_say_untouched(self):
        msgs = self.compare({"export": "ImageGetClipBox", "args": [], "value": 0, "box": None},
                            {"value": 0, "box": [1, 2, 3, 4]})
        self.assertEqual(msgs, ["call 0 ImageGetClipBox(): want 0 box untouched, got 0 (1, 2, 3, 4)"])
        msgs = self.compare({"export": "ImageGetTextSize", "args": [], "width": 4, "height": 9},
                            {"width": self.S, "height": 9})
        self.assertEqual(msgs, ["call 0 ImageGetTextSize(): want 4 x 9, got untouched x 9"])


if __name__ == "__main__":
    support.ensure_runtime()
    unittest.main()
