#!/usr/bin/env python3
"""The README as a newcomer reads it: its parts in order, the command-line
host's example run as written, and the reference pages it links current.
(Its Python and C examples are run by test_package.py and test_install.py.)"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import e2e_support as support

README = os.path.join(support.SOURCE_DIR, "README.md")


def read_readme():
    with open(README, encoding="utf-8") as f:
        return f.read()


class ReadmeTest(unittest.TestCase):
    def test_the_parts_come_in_the_order_a_newcomer_needs(self):
        headings = re.findall(r"^(##+) (.+)$", read_readme(), re.M)
        order = ["The two commands", "The hosts", "Python", "C", "The command-line host",
                 "The exports by family", "Limits", "Layout"]
        titles = [t for _, t in headings]
        self.assertEqual([t for t in titles if t in order], order)

    def test_the_command_line_host_example_runs_as_written(self):
        (script,) = support.readme_blocks("vartelix")
        text = read_readme()
        shown = re.search(r"```vartelix\n.*?```\n\n    ([^\n]+)\n((?:    [^\n]+\n)+)", text, re.S)
        command, output = shown.group(1), [l.strip() for l in shown.group(2).splitlines()]
        self.assertTrue(command.startswith("build/tools/vartelix-run "), command)
        folder = tempfile.mkdtemp(prefix="vartelix-readme.")
        self.addCleanup(shutil.rmtree, folder)
        name = command.split()[-1]
        with open(os.path.join(folder, name), "w") as f:
            f.write(script)
        p = subprocess.run([support.host_path(), *command.split()[1:]], cwd=folder,
                           capture_output=True, text=True, timeout=120)
        self.assertEqual(p.returncode, 0, p.stderr)
        # The canvas's handle is any non-zero value.
        handle = re.compile(r"^(BeginImage .* -> )[1-9]\d*$")
        self.assertEqual([handle.sub(r"\1N", l) for l in p.stdout.splitlines()],
                         [handle.sub(r"\1N", l) for l in output])
        written = re.search(r'EndImage "(.+)"', script).group(1)
        for picture in (written, written[:-4] + ".png"):
            self.assertGreater(os.path.getsize(os.path.join(folder, picture)), 0, picture)

    def test_the_reference_pages_are_current_and_linked(self):
        tool = os.path.join(support.SOURCE_DIR, "tools", "make_reference.py")
        p = subprocess.run([sys.executable, tool, "--check"], capture_output=True, text=True,
                           timeout=120)
        self.assertEqual(p.returncode, 0, p.stderr)
        text = read_readme()
        for link in re.findall(r"\]\((docs/[^)]+)\)", text):
            self.assertTrue(os.path.isfile(os.path.join(support.SOURCE_DIR, link)), link)
        pages = [n for n in os.listdir(os.path.join(support.SOURCE_DIR, "docs")) if n != "README.md"]
        self.assertEqual(sorted(pages), sorted(re.findall(r"\]\(docs/([^)]+)\)", text)))


if __name__ == "__main__":
    support.ensure_runtime()
    unittest.main()
