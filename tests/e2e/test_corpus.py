#!/usr/bin/env python3
"""The corpus scenes stay whole: every picture file of the test data has its
scenes, as tools/corpus_scenes.py writes them today, stored with a reference
(or named in known_differences.txt as one the renderer cannot draw), and no
stored corpus scene is one the generator no longer writes."""

import json
import os
import sys
import unittest

import e2e_support as support

sys.path.insert(0, os.path.join(support.SOURCE_DIR, "tools"))
sys.path.insert(0, support.HERE)
import corpus_scenes  # noqa: E402
import run_scenes  # noqa: E402

REFERENCE = os.path.join(support.SOURCE_DIR, "tests", "data", "reference")


class CorpusScenesTest(unittest.TestCase):
    def test_every_picture_file_has_its_scenes_stored_as_generated(self):
        data = os.path.join(support.SOURCE_DIR, "tests", "data")
        known = run_scenes.known_differences()
        wanted, problems = set(), []
        for family, name, _, calls in corpus_scenes.scenes(data):
            wanted.add((family, name))
            folder = os.path.join(REFERENCE, family)
            if not os.path.exists(os.path.join(folder, name + ".results.json")):
                if not known.get(f"{family}/{name}", "").startswith("wine-crash"):
                    problems.append(f"{family}/{name}: no stored reference")
                continue
            with open(os.path.join(folder, name + ".json")) as f:
                if json.load(f)["calls"] != calls:
                    problems.append(f"{family}/{name}: stored calls differ from the generator's")
        for family in sorted(os.listdir(REFERENCE)):
            if family.startswith("corpus_"):
                for name in run_scenes.scene_names(os.path.join(REFERENCE, family)):
                    if (family, name) not in wanted:
                        problems.append(f"{family}/{name}: the generator no longer writes it")
        self.assertEqual(problems, [], "render them with tools/store_references.py")


if __name__ == "__main__":
    unittest.main()
