#!/usr/bin/env python3
"""cmake --install gives a tree that C programs build on: the README's C
example is built against it with pkg-config and with find_package, and run."""

import os
import shutil
import struct
import subprocess
import tempfile
import unittest

import e2e_support as support

BUILD_DIR = os.environ.get("VARTELIX_BUILD_DIR") or os.path.dirname(
    os.path.dirname(support.library_path()))
CMAKE = os.environ.get("VARTELIX_CMAKE") or shutil.which("cmake")
CC = os.environ.get("VARTELIX_CC") or shutil.which("cc")


def tool_env():
    """The environment for compilers and build tools: without the sanitizer
    runtime the tests preload, which would report the compilers' own leaks."""
    return {k: v for k, v in os.environ.items()
            if k not in ("LD_PRELOAD", "PYTHONMALLOC") and not k.endswith("SAN_OPTIONS")}


def run(args, cwd, env=None):
    r = subprocess.run(args, cwd=cwd, env=env or tool_env(), capture_output=True, text=True,
                       timeout=300)
    if r.returncode != 0:
        raise AssertionError(f"{' '.join(args)} failed:\n{r.stdout}\n{r.stderr}")
    return r.stdout


def bmp_size(path):
    with open(path, "rb") as f:
        head = f.read(26)
    width, height = struct.unpack_from("<ii", head, 18)
    return width, abs(height)


class InstalledTreeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="vartelix-install.")
        cls.prefix = os.path.join(cls.dir, "prefix")
        run([CMAKE, "--install", BUILD_DIR, "--prefix", cls.prefix], cls.dir)
        (c_source,) = support.readme_blocks("c")
        (cls.cmake_lists,) = support.readme_blocks("cmake")
        cls.source = os.path.join(cls.dir, "picture.c")
        with open(cls.source, "w") as f:
            f.write(c_source)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def libdir(self):
        (pc,) = [os.path.join(root, "vartelix.pc") for root, _, files in os.walk(self.prefix)
                 if "vartelix.pc" in files]
        return os.path.dirname(os.path.dirname(pc))

    def run_picture(self, program):
        folder = tempfile.mkdtemp(dir=self.dir)
        env = support.child_env()  # the library may need the sanitizer runtime
        out = run([program], folder, env)
        self.assertEqual(out.split(), [str(0x000080FF)])  # the orange inside the ellipse
        self.assertEqual(bmp_size(os.path.join(folder, "picture.bmp")), (200, 100))

    def test_the_tree_holds_library_header_host_and_package_files(self):
        libdir = self.libdir()
        for path in (os.path.join(libdir, "libvartelix.so"),
                     os.path.join(self.prefix, "include", "vartelix.h"),
                     os.path.join(self.prefix, "bin", "vartelix-run"),
                     os.path.join(libdir, "cmake", "vartelix", "vartelixConfig.cmake"),
                     os.path.join(libdir, "cmake", "vartelix", "vartelixConfigVersion.cmake")):
            self.assertTrue(os.path.isfile(path), path)
        # The usual links: the linker's name, the SONAME, the versioned file.
        lib = os.path.join(libdir, "libvartelix.so")
        self.assertEqual(os.readlink(lib), "libvartelix.so.0")
        self.assertEqual(os.readlink(lib + ".0"), "libvartelix.so." + support.vartelix.__version__)
        dynamic = run(["readelf", "-d", lib], self.dir)
        self.assertIn("Library soname: [libvartelix.so.0]", dynamic)
        out = run([os.path.join(self.prefix, "bin", "vartelix-run"), "--version"], self.dir,
                  support.child_env())
        self.assertIn("vartelix-run", out)

    def test_the_readme_c_example_builds_with_pkg_config(self):
        env = tool_env()
        env["PKG_CONFIG_PATH"] = os.path.join(self.libdir(), "pkgconfig")
        flags = run(["pkg-config", "--cflags", "--libs", "vartelix"], self.dir, env).split()
        self.assertIn("-lvartelix", flags)
        program = os.path.join(self.dir, "picture-pc")
        run([CC, self.source, *flags, f"-Wl,-rpath,{self.libdir()}", "-o", program], self.dir, env)
        self.run_picture(program)

    def test_the_readme_c_example_builds_with_find_package(self):
        project = os.path.join(self.dir, "project")
        os.makedirs(project)
        shutil.copy(self.source, project)
        with open(os.path.join(project, "CMakeLists.txt"), "w") as f:
            f.write(self.cmake_lists)
        build = os.path.join(project, "build")
        run([CMAKE, "-S", project, "-B", build, f"-DCMAKE_PREFIX_PATH={self.prefix}",
             f"-DCMAKE_C_COMPILER={CC}"], project)
        run([CMAKE, "--build", build], project)
        self.run_picture(os.path.join(build, "picture"))


if __name__ == "__main__":
    support.ensure_runtime()
    unittest.main()
