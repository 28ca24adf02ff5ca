#!/usr/bin/env python3
"""The README and docs/ as a newcomer reads them: the README's parts in order,
its command-line host's and converter's examples run as written, every Python
example of docs/ run, and the reference pages it links current. (The
README's Python and C examples are run by test_package.py and test_install.py.)"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import e2e_support as support
from vartelix import sanitizer

README = os.path.join(support.SOURCE_DIR, "README.md")
CORPORA = os.path.join(support.SOURCE_DIR, "tests", "data", "corpora", "pillow")
# The picture files the examples name, beside them when they run.
DOC_FILES = ("drawing.emf", "drawing.wmf", "hopper.bmp")


def run_example(code, folder):
    """Runs a Python example in folder; its standard output. Pillow and NumPy
    keep interpreter objects where LeakSanitizer does not look, so leaks are
    not checked (the library's own are, by the other tests)."""
    env = support.child_env()
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    p = subprocess.run([sanitizer.real_interpreter(), "-c", code], cwd=folder, env=env,
                       capture_output=True, text=True, timeout=300)
    if p.returncode != 0:
        raise AssertionError(f"the example failed:\n{code}\n{p.stderr}")
    return p.stdout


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
        # The canvas's handle, shown as (handle), is any non-zero value.
        handle = re.compile(r"^(BeginImage .* -> )[1-9]\d*$")
        self.assertEqual([handle.sub(r"\1(handle)", l) for l in p.stdout.splitlines()], output)
        written = re.search(r'EndImage "(.+)"', script).group(1)
        for picture in (written, written[:-4] + ".png"):
            self.assertGreater(os.path.getsize(os.path.join(folder, picture)), 0, picture)

    def test_every_python_example_in_docs_runs_and_prints_what_it_says(self):
        pages = sorted(glob.glob(os.path.join(support.SOURCE_DIR, "docs", "*.md")))
        for page in pages:
            with open(page, encoding="utf-8") as f:
                blocks = re.findall(r"^```python\n(.*?)^```$", f.read(), re.M | re.S)
            if not blocks:
                continue
            folder = tempfile.mkdtemp(prefix="vartelix-docs.")
            self.addCleanup(shutil.rmtree, folder)
            for name in DOC_FILES:
                shutil.copy(os.path.join(CORPORA, name), folder)
            for i, block in enumerate(blocks):
                with self.subTest(page=os.path.basename(page), block=i):
                    out = run_example(block, folder)
                    # A printed value's comment starts with what it prints
                    # (up to ": " or " ..." where it goes on to explain).
                    for said in re.findall(r"^\s*print\(.*\)\s+# (.+)$", block, re.M):
                        self.assertIn(said.split(": ")[0].split(" ...")[0], out)

    def test_the_converter_example_runs_as_written(self):
        (command,) = support.readme_blocks("shell")
        words = command.split()
        self.assertEqual(words[0], "tools/vartelix-convert")
        folder = tempfile.mkdtemp(prefix="vartelix-readme.")
        self.addCleanup(shutil.rmtree, folder)
        out = os.path.join(folder, words[words.index("-o") + 1])
        words[words.index("-o") + 1] = out
        p = subprocess.run([sanitizer.real_interpreter(), *words], cwd=support.SOURCE_DIR,
                           env=support.child_env(), capture_output=True, text=True, timeout=300)
        self.assertEqual(p.returncode, 0, p.stderr)
        self.assertIn("converted", p.stderr)
        self.assertTrue(os.listdir(out))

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
