#!/usr/bin/env python3
"""The library exports exactly the names of its export list, and the hosts agree
with the header on every export's arguments."""

import os
import re
import subprocess
import unittest

import e2e_support as support
from vartelix import EXPORTS, elf


PARAM_KINDS = [(r"^const char \*", "s"), (r"^const vx_point \*", "p"), (r"^int32_t \*", "o"),
               (r"^vx_bstr \*", "b"), (r"^vx_color\b", "c"), (r"^uint32_t\b", "u"),
               (r"^int32_t\b", "i")]


def header_declarations():
    """{name: (returns a value, parameter kinds)} of the exports in include/vartelix.h,
    in the binding's letters (a count before a point pointer is 'n')."""
    with open(os.path.join(support.SOURCE_DIR, "include", "vartelix.h")) as f:
        text = re.sub(r"/\*.*?\*/", "", f.read(), flags=re.S)
    decls = {}
    for m in re.finditer(r"VX_API\s+([\w\s\*]+?)\s+VX_CALL\s+(\w+)\s*\(([^)]*)\)", text):
        params = " ".join(m.group(3).split())
        kinds = ""
        for param in ([] if params in ("", "void") else params.split(",")):
            kind = next((k for pat, k in PARAM_KINDS if re.match(pat, param.strip())), "?")
            kinds += kind
        kinds = kinds.replace("ip", "np")
        decls[m.group(2)] = (m.group(1).strip() != "void", kinds)
    return decls


class ExportListTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.library = support.library_path()
        cls.symbols = [s for s in elf.ElfFile(cls.library).dynamic_symbols() if s.is_exported]
        cls.listed = support.read_exports_list()

    def test_the_list_names_58_distinct_exports(self):
        self.assertEqual(len(self.listed), 58)
        self.assertEqual(len(set(self.listed)), 58, "a name is listed twice")

    def test_nothing_outside_the_list_is_exported(self):
        extra = sorted({s.name for s in self.symbols} - set(self.listed))
        self.assertEqual(extra, [], f"{self.library} exports names that are not in the list")

    def test_every_exported_name_is_a_function(self):
        data = sorted(s.name for s in self.symbols if not s.is_function)
        self.assertEqual(data, [], "exported symbols that are not functions")

    def test_the_built_exports_are_exported(self):
        exported = {s.name for s in self.symbols}
        for family, names in support.read_built_exports().items():
            with self.subTest(family=family):
                self.assertEqual(sorted(set(names) - set(self.listed)), [],
                                 "built_exports.txt names exports that are not in the list")
                self.assertEqual(sorted(set(names) - exported), [], "not exported")

    def test_the_elf_reader_agrees_with_the_dynamic_loader(self):
        # dlsym finds exactly the names the table gives as defined and exported.
        import ctypes
        dll = ctypes.CDLL(self.library)
        for name in self.listed:
            with self.subTest(name=name):
                self.assertEqual(hasattr(dll, name), name in {s.name for s in self.symbols})


class DeclarationsTest(unittest.TestCase):
    def test_header_list_and_binding_name_the_same_exports(self):
        listed = support.read_exports_list()
        self.assertEqual(sorted(header_declarations()), sorted(listed))
        self.assertEqual(sorted(EXPORTS), sorted(listed))

    def test_binding_gives_each_export_the_header_parameters(self):
        decls = header_declarations()
        for name, (res, kinds) in EXPORTS.items():
            with self.subTest(name=name):
                self.assertEqual((res is not None, kinds), decls[name])

    def test_the_header_marks_exactly_the_exports_not_built(self):
        from vartelix import header
        with open(os.path.join(support.SOURCE_DIR, "include", "vartelix.h")) as f:
            comments = header.comments(f.read())
        exported = {s.name for s in elf.ElfFile(support.library_path()).dynamic_symbols()
                    if s.is_exported}
        for name in support.read_exports_list():
            with self.subTest(name=name):
                self.assertEqual("Not built yet" in comments.get(name, ""), name not in exported,
                                 "the header's comment says Not built yet exactly when the "
                                 "library lacks the export")

    def test_command_line_host_has_the_same_table(self):
        host = support.host_path()
        if not os.path.exists(host):
            self.skipTest(f"no {host}")
        out = subprocess.run([host, "--list-exports"], capture_output=True, text=True,
                             check=True).stdout
        table = {}
        for line in out.splitlines():
            name, _, kinds = line.partition(" ")
            table[name] = kinds.strip()
        self.assertEqual(table, {n: k for n, (_, k) in EXPORTS.items()})


if __name__ == "__main__":
    support.ensure_runtime()
    unittest.main()
