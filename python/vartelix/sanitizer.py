"""Running Python against a library built with AddressSanitizer.

A sanitized shared library can only be loaded into a process whose first
loaded object is the ASan runtime, so a Python host must be started with the
runtime in LD_PRELOAD. `child_environment` gives the environment for such a
child: the runtime the library names in its DT_NEEDED entries, Python's own
allocator switched to plain malloc (so the interpreter's live objects keep
the blocks they point to reachable and LeakSanitizer sees only real leaks),
and the suppression file for the few allocations the interpreter itself
never frees. Leak detection stays on, so a block the library loses fails the
child with LeakSanitizer's report.
"""

import os
import shutil
import subprocess
import sys

from .elf import needed_libraries

SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan_python.supp")


def sanitizer_runtimes(library):
    """The sanitizer runtimes (sonames) the library needs, ASan first."""
    try:
        needed = needed_libraries(library)
    except (OSError, ValueError):
        return []
    asan = [n for n in needed if n.startswith("libasan.")]
    return asan  # the UBSan runtime may be loaded late; only ASan must come first


def _resolve(soname):
    compiler = os.environ.get("CXX") or shutil.which("c++") or shutil.which("g++")
    if compiler:
        try:
            path = subprocess.run([compiler, f"-print-file-name={soname}"], capture_output=True,
                                  text=True, timeout=20).stdout.strip()
            if os.path.isabs(path) and os.path.exists(path):
                return path
        except (OSError, subprocess.SubprocessError):
            pass
    try:
        out = subprocess.run(["ldconfig", "-p"], capture_output=True, text=True,
                             timeout=20).stdout
        for line in out.splitlines():
            if line.strip().startswith(soname + " ") and "=>" in line:
                return line.split("=>", 1)[1].strip()
    except (OSError, subprocess.SubprocessError):
        pass
    return soname  # let the loader search for it


def child_environment(library, base=None):
    env = dict(os.environ if base is None else base)
    runtimes = sanitizer_runtimes(library)
    if not runtimes:
        return env
    preload = env.get("LD_PRELOAD", "")
    if "libasan" not in preload:
        env["LD_PRELOAD"] = " ".join([_resolve(runtimes[0])] + ([preload] if preload else []))
    env.setdefault("PYTHONMALLOC", "malloc")
    # Without intercept_tls_get_addr=0 the leak check can crash on the dynamic
    # TLS of the loaded library (tests/e2e/CMakeLists.txt says more).
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0")
    env.setdefault("LSAN_OPTIONS", f"suppressions={SUPPRESSIONS}:print_suppressions=0")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    return env


def real_interpreter():
    """The interpreter binary itself: a wrapper script (pyenv shims) would carry the
    preloaded runtime into every process it starts on the way."""
    return os.path.realpath(sys.executable)
