#!/usr/bin/env python3
"""vartelix-convert on real files: one picture per file, sized by the file's
frame or as asked, a message and a failing exit for each file it cannot
read, nothing half-written left, the same pictures with one process or many."""

import os
import shutil
import struct
import subprocess
import tempfile
import unittest

import e2e_support as support
from vartelix import sanitizer

CONVERT = os.path.join(support.SOURCE_DIR, "tools", "vartelix-convert")
PILLOW = os.path.join(support.SOURCE_DIR, "tests", "data", "corpora", "pillow")
FILES = ["drawing.emf", "drawing.wmf", "hopper.bmp", "hopper.ico"]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", head[16:24])


class ConvertTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="vartelix-convert.")
        self.addCleanup(shutil.rmtree, self.dir)
        self.inputs = os.path.join(self.dir, "in")
        os.mkdir(self.inputs)
        for name in FILES:
            shutil.copy(os.path.join(PILLOW, name), self.inputs)

    def convert(self, *args):
        return subprocess.run([sanitizer.real_interpreter(), CONVERT, *args], cwd=self.dir,
                              env=support.child_env(), capture_output=True, text=True,
                              timeout=300)

    def test_a_folder_becomes_one_picture_per_file(self):
        with open(os.path.join(self.inputs, "broken.emf"), "wb") as f:
            f.write(b"\x01\0\0\0 not really")
        r = self.convert(self.inputs, "missing.wmf", "-o", "out", "-j", "3")
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertIn("broken.emf: cannot identify", r.stderr)
        self.assertIn("missing.wmf: no such file", r.stderr)
        self.assertIn("4 of 6 files converted", r.stderr)
        out = os.path.join(self.dir, "out")
        self.assertEqual(sorted(os.listdir(out)),
                         ["drawing.png", "drawing.wmf.png", "hopper.ico.png", "hopper.png"])
        self.assertEqual(png_size(os.path.join(out, "hopper.png")), (128, 128))
        self.assertEqual(png_size(os.path.join(out, "drawing.png")), (110, 110))

    def test_sizes_formats_and_one_process_or_many_agree(self):
        pictures = {}
        for jobs in ("1", "4"):
            out = os.path.join(self.dir, f"j{jobs}")
            r = self.convert(self.inputs, "-o", out, "-j", jobs, "--format", "bmp",
                             "--width", "60", "--height", "40", "--background", "0,0,255")
            self.assertEqual(r.returncode, 0, r.stderr)
            pictures[jobs] = {}
            for name in sorted(os.listdir(out)):
                with open(os.path.join(out, name), "rb") as f:
                    data = f.read()
                self.assertEqual(data[:2], b"BM")
                self.assertEqual(struct.unpack_from("<i", data, 18)[0], 60, name)
                pictures[jobs][name] = data
        self.assertEqual(pictures["1"], pictures["4"])
        self.assertEqual(len(pictures["1"]), 4)

    def test_a_terminal_shows_a_progress_line(self):
        import pty
        leader, follower = pty.openpty()
        self.addCleanup(os.close, leader)
        p = subprocess.Popen([sanitizer.real_interpreter(), CONVERT, self.inputs, "-o", "out",
                              "-j", "2"], cwd=self.dir, env=support.child_env(),
                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=follower)
        os.close(follower)
        shown = b""
        while True:
            try:
                chunk = os.read(leader, 4096)
            except OSError:  # the terminal closed with the process
                break
            if not chunk:
                break
            shown += chunk
        self.assertEqual(p.wait(timeout=300), 0)
        text = shown.decode()
        self.assertIn("\r\x1b[K[4/4] ", text)
        self.assertIn("4 of 4 files converted", text)

    def test_bad_command_lines(self):
        for args, words in [(["--width", "0", "x.emf"], "--width must be 1..32767"),
                            (["--background", "nocolour", "x.emf"], "unknown colour name"),
                            (["--format", "gif", "x.emf"], "invalid choice"),
                            (["-j", "0", "x.emf"], "-j must be at least 1")]:
            with self.subTest(args=args):
                r = self.convert(*args)
                self.assertEqual(r.returncode, 2, r.stderr)
                self.assertIn(words, r.stderr)

    def test_a_picture_that_cannot_be_written_leaves_nothing_behind(self):
        out = os.path.join(self.dir, "out")
        os.makedirs(os.path.join(out, "hopper.png"))  # a folder where the picture would go
        r = self.convert(os.path.join(self.inputs, "hopper.bmp"), "-o", out)
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertIn("hopper.bmp:", r.stderr)
        self.assertEqual(os.listdir(out), ["hopper.png"])


if __name__ == "__main__":
    support.ensure_runtime()
    unittest.main()
