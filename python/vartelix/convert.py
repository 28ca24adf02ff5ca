"""vartelix-convert: EMF, WMF, BMP, icon and cursor files in, one PNG or BMP
picture each out.

    vartelix-convert IN... [-o DIR] [--format png|bmp] [--width W] [--height H]
                     [--keep-aspect] [--background COLOUR] [-j N]

A folder given as IN stands for the picture files under it. Each picture is
written beside its file, or into DIR, as NAME.png (or .bmp), through a
temporary name, so a failed or stopped conversion leaves no half-written
picture. Files are drawn in parallel processes, N of them (default: one per
core), since the library draws on one canvas per process.
"""

import argparse
import concurrent.futures
import os
import sys
import time

EXTENSIONS = (".emf", ".wmf", ".bmp", ".dib", ".ico", ".cur")


def _cores():
    """The cores this process may run on."""
    try:
        return len(os.sched_getaffinity(0))
    except (AttributeError, OSError):
        return os.cpu_count() or 1


def _parser():
    p = argparse.ArgumentParser(
        prog="vartelix-convert",
        description="Draws EMF, WMF, BMP, icon and cursor files as PNG or BMP pictures, one "
                    "picture per file, sized by the file's own frame unless a size is given.")
    p.add_argument("inputs", nargs="+", metavar="IN",
                   help="a picture file, or a folder of them (searched with its subfolders)")
    p.add_argument("-o", "--output", metavar="DIR",
                   help="the folder the pictures go into (made if missing); default: beside "
                        "each file")
    p.add_argument("--format", choices=("png", "bmp"), default="png",
                   help="the pictures' format (default png)")
    p.add_argument("--width", type=int, metavar="W", help="the pictures' width in pixels")
    p.add_argument("--height", type=int, metavar="H", help="the pictures' height in pixels")
    p.add_argument("--keep-aspect", action="store_true",
                   help="with both --width and --height: keep the picture's shape, centred")
    p.add_argument("--background", default="white", metavar="COLOUR",
                   help="the colour under the picture: a name, #rrggbb or r,g,b (default white)")
    p.add_argument("-j", "--jobs", type=int, default=_cores(), metavar="N",
                   help="how many files are drawn at once (default: the number of cores)")
    p.add_argument("-q", "--quiet", action="store_true", help="no progress line or summary")
    return p


def _background(text):
    from .colors import color
    if "," in text and not text.strip().startswith("rgb"):
        parts = text.split(",")
        try:
            return color(tuple(int(v) for v in parts))
        except ValueError:
            pass
    return color(text)


def expand(inputs):
    """[path] of the files named, folders replaced by the picture files under them."""
    files = []
    for name in inputs:
        if os.path.isdir(name):
            for root, dirs, entries in os.walk(name):
                dirs.sort()
                files += [os.path.join(root, e) for e in sorted(entries)
                          if e.lower().endswith(EXTENSIONS)]
        else:
            files.append(name)
    return files


def output_names(files, folder, extension):
    """{input: output path}: NAME.EXT beside the file or in folder; a second file
    of the same name keeps its own extension in the picture's (a.wmf.png)."""
    taken, names = set(), {}
    for path in files:
        where = folder if folder is not None else os.path.dirname(path)
        stem = os.path.splitext(os.path.basename(path))[0]
        out = os.path.join(where, stem + extension)
        if out in taken:
            out = os.path.join(where, os.path.basename(path) + extension)
        taken.add(out)
        names[path] = out
    return names


def convert_one(path, out, size, keep_aspect, background, fmt):
    """Draws one file into out; returns (path, error or None)."""
    from . import picture
    from .canvas import write_atomically
    from .render import render_bmp
    try:
        data = render_bmp(path, size, keep_aspect, background)
        write_atomically(out, picture.to_png(data) if fmt == "png" else data)
    except (OSError, ValueError) as e:
        return path, _reason(e)
    except Exception as e:  # a fault of this program: told, and the other files go on
        return path, f"{type(e).__name__}: {e}"
    return path, None


def _reason(e):
    from .picture_files import UnidentifiedImageError
    if isinstance(e, UnidentifiedImageError) and str(e).startswith("cannot identify"):
        return "cannot identify it as an EMF, WMF, BMP, icon or cursor file"
    if isinstance(e, FileNotFoundError):
        return "no such file"
    if isinstance(e, IsADirectoryError):
        return "is a folder"
    if isinstance(e, PermissionError):
        return f"permission denied ({e.filename})" if e.filename else "permission denied"
    if isinstance(e, OSError) and e.strerror:
        return e.strerror
    return str(e)


class _Progress:
    """A progress line on a terminal, rewritten in place; nothing elsewhere."""

    def __init__(self, total, quiet):
        self.total, self.done = total, 0
        self.live = not quiet and sys.stderr.isatty()

    def step(self, path):
        self.done += 1
        if self.live:
            name = os.path.basename(path)[:40]
            sys.stderr.write(f"\r\x1b[K[{self.done}/{self.total}] {name}")
            sys.stderr.flush()

    def message(self, text):
        if self.live:
            sys.stderr.write("\r\x1b[K")
        sys.stderr.write(text + "\n")
        sys.stderr.flush()

    def close(self):
        if self.live:
            sys.stderr.write("\r\x1b[K")
            sys.stderr.flush()


def convert_batch(tasks):
    """convert_one of each task, in one process: [(path, error or None)]."""
    return [convert_one(*task) for task in tasks]


def _warm():
    """Loads the library in a new worker before its first file."""
    from . import default_library
    default_library()


def _batches(tasks, jobs):
    """The tasks in batches, the largest files first: each batch costs one
    round trip to a worker, and a large file started last would keep the
    others waiting at the end."""
    def size(task):
        try:
            return os.path.getsize(task[0])
        except OSError:
            return 0
    ordered = sorted(tasks, key=size, reverse=True)
    per = max(1, min(16, len(ordered) // (jobs * 8)))
    return [ordered[i:i + per] for i in range(0, len(ordered), per)]


def _run(tasks, jobs):
    """Runs the conversions; yields (path, error or None) as each ends."""
    if jobs <= 1 or len(tasks) <= 1:
        for task in tasks:
            yield convert_one(*task)
        return
    jobs = min(jobs, len(tasks))
    with concurrent.futures.ProcessPoolExecutor(max_workers=jobs, initializer=_warm) as pool:
        futures = {pool.submit(convert_batch, batch): batch for batch in _batches(tasks, jobs)}
        for future in concurrent.futures.as_completed(futures):
            try:
                yield from future.result()
            except concurrent.futures.process.BrokenProcessPool:
                for task in futures[future]:
                    yield task[0], "the drawing process ended abruptly"


def main(argv=None):
    args = _parser().parse_args(argv)
    prog = "vartelix-convert"
    for name, v in (("--width", args.width), ("--height", args.height)):
        if v is not None and not 1 <= v <= 32767:
            print(f"{prog}: {name} must be 1..32767, not {v}", file=sys.stderr)
            return 2
    if args.jobs < 1:
        print(f"{prog}: -j must be at least 1", file=sys.stderr)
        return 2
    try:
        background = _background(args.background)
    except (TypeError, ValueError) as e:
        print(f"{prog}: --background: {e}", file=sys.stderr)
        return 2
    if args.output is not None:
        try:
            os.makedirs(args.output, exist_ok=True)
        except OSError as e:
            print(f"{prog}: cannot make {args.output}: {e.strerror}", file=sys.stderr)
            return 2
    files = expand(args.inputs)
    if not files:
        print(f"{prog}: no picture files in {' '.join(args.inputs)}", file=sys.stderr)
        return 1
    size = None if args.width is None and args.height is None else (args.width, args.height)
    keep = args.keep_aspect or size is None or None in size
    names = output_names(files, args.output, "." + args.format)
    tasks = [(f, names[f], size, keep, background, args.format) for f in files]
    progress = _Progress(len(tasks), args.quiet)
    failed, start = 0, time.monotonic()
    for path, error in _run(tasks, args.jobs):
        if error:
            failed += 1
            progress.message(f"{prog}: {path}: {error}")
        progress.step(path)
    progress.close()
    seconds = time.monotonic() - start
    if not args.quiet:
        done = len(tasks) - failed
        rate = f", {done / seconds:.1f} files/s" if seconds > 0 and done else ""
        print(f"{prog}: {done} of {len(tasks)} file{'s' if len(tasks) != 1 else ''} converted "
              f"in {seconds:.2f} s{rate}" + (f"; {failed} could not be read" if failed else ""),
              file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
