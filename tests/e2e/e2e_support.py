"""What the end-to-end unittest files share: where things are, and a process
that can load the library.

CTest passes VARTELIX_LIBRARY, VARTELIX_RUN, VARTELIX_SHARED_DIR and, for a
sanitized build, the preloaded ASan runtime. Run by hand, a test file finds
the newest build and, when that library needs the runtime and it is not
loaded, starts itself again with the environment the scene runner uses.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.environ.get("VARTELIX_SOURCE_DIR") or os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE_DIR, "python"))

import vartelix  # noqa: E402
from vartelix import sanitizer  # noqa: E402

SHARED_DIR = os.environ.get("VARTELIX_SHARED_DIR") or os.path.join(SOURCE_DIR, "tests", "data")
RUN_SCENES = os.path.join(HERE, "run_scenes.py")


def library_path():
    path = vartelix.find_library()
    if not path:
        raise SystemExit("no libvartelix.so: build it or set VARTELIX_LIBRARY")
    return os.path.abspath(path)


def host_path():
    """The command-line host: VARTELIX_RUN, or the one beside the library's build."""
    env = os.environ.get("VARTELIX_RUN")
    if env:
        return env
    build = os.path.dirname(os.path.dirname(library_path()))
    return os.path.join(build, "tools", "vartelix-run")


def child_env():
    """The environment for a child Python process that loads the library."""
    env = sanitizer.child_environment(library_path())
    env["VARTELIX_LIBRARY"] = library_path()
    env["PYTHONPATH"] = os.path.join(SOURCE_DIR, "python")
    env["PYTHONDONTWRITEBYTECODE"] = "1"
    return env


def ensure_runtime():
    """Restarts this process with the sanitizer runtime preloaded if the library needs it."""
    lib = library_path()
    if sanitizer.sanitizer_runtimes(lib) and "libasan" not in os.environ.get("LD_PRELOAD", ""):
        env = child_env()
        os.execve(sanitizer.real_interpreter(),
                  [sanitizer.real_interpreter(), os.path.abspath(sys.argv[0])] + sys.argv[1:], env)


def load():
    return vartelix.load(library_path())


def read_exports_list():
    """The names in the source tree's export list, in its order."""
    from vartelix.exports import read_list
    return [s.name for s in read_list(os.path.join(SOURCE_DIR, "exports", "vartelix.exports"))]


def read_built_exports():
    """{family header: [names]} from built_exports.txt; a block's header is the
    last comment line above its names."""
    blocks, header = {}, ""
    with open(os.path.join(HERE, "built_exports.txt")) as f:
        for line in f:
            line = line.strip()
            if line.startswith("#"):
                header = line.lstrip("#").strip()
            elif line:
                blocks.setdefault(header, []).extend(line.split())
    return blocks


def readme_blocks(language):
    """The README's fenced code blocks of language (```python ...```), in order."""
    import re
    with open(os.path.join(SOURCE_DIR, "README.md"), encoding="utf-8") as f:
        text = f.read()
    return [m.group(1) for m in re.finditer(r"^```" + language + r"\n(.*?)^```$", text,
                                            re.M | re.S)]
