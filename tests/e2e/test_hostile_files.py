#!/usr/bin/env python3
"""Malformed picture files (tests/hostile/make_hostile_files.py) through
every picture export, in one run of the command-line host: none
crashes it, none leaves a sanitizer report or a leak, and a good picture
drawn after all of them is drawn right."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import e2e_support as support

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, "..", "hostile", "make_hostile_files.py")

CALLS = {
    ".bmp": ['ImageDrawBitmap "{f}" -3 -2', 'ImageBitmapFill "{f}"', "ImageFillRectEx 0 0 64 64",
             'ImageLoadImageList "{f}" 7 1 -16777216', "ImageDrawImageList 0 1 1"],
    ".ico": ['ImageDrawIcon "{f}" 2 2 0 0', 'ImageDrawIcon "{f}" -5 3 40 48'],
    ".emf": ['ImageDrawEMF "{f}" 0 0 256 256 0', 'ImageDrawEMF "{f}" 10 -20 90 300 1'],
    ".wmf": ['ImageDrawWMF "{f}" 0 0 256 256 0', 'ImageDrawWMF "{f}" 10 -20 90 300 1'],
}


class HostileFilesTest(unittest.TestCase):
    def setUp(self):
        self.host = support.host_path()
        if not os.path.exists(self.host):
            self.skipTest(f"no {self.host}")
        self.dir = tempfile.mkdtemp(prefix="vartelix-hostile.")
        self.addCleanup(shutil.rmtree, self.dir)

    def test_every_picture_export_survives_every_file(self):
        files = os.path.join(self.dir, "files")
        # The files made to cost much are the benchmark's (hostile_bench):
        # their memory is no test's matter.
        subprocess.run([sys.executable, GENERATOR, files, "--no-costly"], check=True, capture_output=True)
        names = sorted(os.listdir(files))
        lines = ["BeginImage 256 256 0xFFFFFF"]
        for name in names:
            for call in CALLS[os.path.splitext(name)[1]]:
                lines.append(call.format(f=os.path.join(files, name)))
        # A good picture last: the red square at the top left.
        lines += ["ImageSolidFill 0x0000FF", "ImageFillRect 0 0 4 4 0x0000FF", "GetPixelEx 1 1"]
        script = os.path.join(self.dir, "script.txt")
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        p = subprocess.run([self.host, script], cwd=self.dir, capture_output=True, timeout=1200)
        err = p.stderr.decode("latin-1")
        # A file that cannot be read is reported on its line and makes the
        # run end with 1; anything else on stderr is a fault.
        others = [l for l in err.splitlines()
                  if "unable to open image" not in l and "unable to load image list" not in l]
        self.assertIn(p.returncode, (0, 1), err[-2000:])
        self.assertEqual(others, [], err[-2000:])
        self.assertNotIn("Sanitizer", err)
        self.assertEqual(p.stdout.decode().splitlines()[-1], "GetPixelEx 1 1 -> 255 (0x000000FF)")


if __name__ == "__main__":
    support.ensure_runtime()
    unittest.main()
