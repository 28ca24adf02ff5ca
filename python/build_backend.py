"""Builds the vartelix wheel (and source archive) for pip with the standard
library alone.

The wheel carries, beside the package's modules, what the package reads from
the source tree when it runs from there: the export list and the C header
(the exports' parameters, comments and constants). It also carries the
shared library when one is at hand, so that an installed package needs
nothing else: the one VARTELIX_LIBRARY names, or the source tree's
build/src/libvartelix.so (the one ./setup.sh builds), if built without
sanitizers; on Windows build-windows/win32 or win64/vartelix.dll (./setup.sh
windows), of the installing Python's width. Without one, the installed package finds the library on the
system or through VARTELIX_LIBRARY when it runs.
"""

import base64
import hashlib
import io
import os
import re
import sys
import sysconfig
import tarfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
NAME = "vartelix"
SUMMARY = "Python binding of vartelix, a raster drawing library for scripting hosts"
# The commands pip installs with the package.
ENTRY_POINTS = "[console_scripts]\nvartelix-convert = vartelix.convert:main\n"
TREE_FILES = [os.path.join(ROOT, "exports", "vartelix.exports"),
              os.path.join(ROOT, "include", "vartelix.h")]


def _version():
    with open(os.path.join(HERE, NAME, "__init__.py"), encoding="utf-8") as f:
        return re.search(r'^__version__ = "([^"]+)"', f.read(), re.M).group(1)


def _library():
    sys.path.insert(0, HERE)
    try:
        from vartelix import sanitizer
    finally:
        sys.path.pop(0)
    if os.name == "nt":
        bits = 64 if sys.maxsize > 2**32 else 32
        built = os.path.join(ROOT, "build-windows", f"win{bits}", "vartelix.dll")
    else:
        built = os.path.join(ROOT, "build", "src", "libvartelix.so")
    path = os.environ.get("VARTELIX_LIBRARY") or built
    if os.path.isfile(path) and not sanitizer.sanitizer_runtimes(path):
        return path
    return None


def _package_files():
    """[(name in the wheel, path on disk)]."""
    files = []
    for entry in sorted(os.listdir(os.path.join(HERE, NAME))):
        path = os.path.join(HERE, NAME, entry)
        if os.path.isfile(path) and not entry.endswith(".pyc"):
            files.append((f"{NAME}/{entry}", path))
    names = {name for name, _ in files}
    for path in TREE_FILES + [_library()]:
        if path and os.path.isfile(path) and f"{NAME}/{os.path.basename(path)}" not in names:
            files.append((f"{NAME}/{os.path.basename(path)}", path))
    return files


def _metadata(version):
    return (f"Metadata-Version: 2.1\nName: {NAME}\nVersion: {version}\n"
            f"Summary: {SUMMARY}\nRequires-Python: >=3.8\n"
            "Provides-Extra: arrays\nRequires-Dist: numpy; extra == \"arrays\"\n"
            "Provides-Extra: images\nRequires-Dist: Pillow; extra == \"images\"\n")


def _record_line(name, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{name},sha256={digest},{len(data)}\n"


def get_requires_for_build_wheel(config_settings=None):
    return []


def get_requires_for_build_sdist(config_settings=None):
    return []


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    version = _version()
    files = _package_files()
    # A wheel that carries the library only fits machines like this one.
    binary = any(name.endswith((".so", ".dll")) for name, _ in files)
    tag = "py3-none-" + (re.sub(r"[-.]", "_", sysconfig.get_platform()) if binary else "any")
    info = f"{NAME}-{version}.dist-info"
    wheel_name = f"{NAME}-{version}-{tag}.whl"
    record = ""
    with zipfile.ZipFile(os.path.join(wheel_directory, wheel_name), "w",
                         zipfile.ZIP_DEFLATED) as z:
        def add(name, data):
            nonlocal record
            z.writestr(name, data)
            record += _record_line(name, data)

        for name, path in files:
            with open(path, "rb") as f:
                add(name, f.read())
        add(f"{info}/METADATA", _metadata(version).encode())
        add(f"{info}/entry_points.txt", ENTRY_POINTS.encode())
        add(f"{info}/WHEEL", (f"Wheel-Version: 1.0\nGenerator: {NAME}-build_backend\n"
                              f"Root-Is-Purelib: true\nTag: {tag}\n").encode())
        record += f"{info}/RECORD,,\n"
        z.writestr(f"{info}/RECORD", record)
    return wheel_name


def build_sdist(sdist_directory, config_settings=None):
    version = _version()
    base = f"{NAME}-{version}"
    name = f"{base}.tar.gz"
    with tarfile.open(os.path.join(sdist_directory, name), "w:gz") as t:
        for entry in ("pyproject.toml", "build_backend.py", "README.md", NAME):
            t.add(os.path.join(HERE, entry), f"{base}/{entry}",
                  filter=lambda i: None if i.name.endswith(".pyc") or "__pycache__" in i.name
                  else i)
        # What the package reads from the source tree goes into the package
        # itself, so that the archive alone builds the wheel.
        for path in TREE_FILES:
            t.add(path, f"{base}/{NAME}/{os.path.basename(path)}")
        pkg_info = _metadata(version).encode()
        member = tarfile.TarInfo(f"{base}/PKG-INFO")
        member.size = len(pkg_info)
        t.addfile(member, io.BytesIO(pkg_info))
    return name
