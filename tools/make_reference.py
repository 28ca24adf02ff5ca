#!/usr/bin/env python3
"""Writes the exports' reference: docs/<family>.md for each family of the
export list, docs/README.md listing them, and the table of families in the
README between its <!-- exports --> marks. Everything comes from
exports/vartelix.exports (names, parameters, families) and include/vartelix.h
(the comments and constants), so the pages say what the header says.

    tools/make_reference.py           write the files
    tools/make_reference.py --check   write nothing; exit 1 naming the files
                                      that are not what this would write
"""

import argparse
import inspect
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "python"))

from vartelix import canvas, exports, header  # noqa: E402

# Which constants each family's page lists.
CONSTANTS = {"drawing state and the shapes that use it": ["PEN", "HATCH", "MIX"],
             "paths and clipping": ["CLIP"], "font list": ["FONTS"]}
ENUM_NAMES = {"PEN": "Pen", "HATCH": "Hatch", "MIX": "Mix", "CLIP": "Clip", "FONTS": "Fonts"}


def slug(family):
    return re.sub(r"[^a-z0-9]+", "-", family.lower()).strip("-")


def families(signatures):
    out = {}
    for s in signatures:
        out.setdefault(s.family, []).append(s)
    return out


def python_call(sig):
    params = []
    for p in sig.params:
        params += ["count", p.name] if p.type == "points" else [p.name]
    return f"vx.{sig.name}({', '.join(params)})"


def canvas_call(sig):
    name = canvas.method_name(sig.name)
    method = getattr(canvas.Canvas, name, None)
    if method is None:
        return None
    sig_ = inspect.signature(method)
    params = list(sig_.parameters.values())[1:]
    text = str(sig_.replace(parameters=params))[1:-1]  # with the * before keyword-only ones
    outs = [p.name for p in sig.params if p.type == "out"]
    returns = f" -> ({', '.join(outs)})" if outs else ""
    return f"c.{name}({text}){returns}"


def page(family, sigs, notes, comments, decls, types, text):
    lines = [f"# {family[:1].upper() + family[1:]}", ""]
    if notes.get(family):
        lines += [notes[family], ""]
    lines += ["| export | what it does |", "| --- | --- |"]
    for s in sigs:
        first = re.split(r"(?<=\.)\s", comments.get(s.name, ""), 1)[0]
        lines.append(f"| [`{s.name}`](#{s.name.lower()}) | {first.replace('|', chr(92) + '|')} |")
    lines.append("")
    for s in sigs:
        lines += [f"## {s.name}", "", "```c", decls.get(s.name, f"{s.name}(...);"), "```", ""]
        lines.append(f"Python: `{python_call(s)}`")
        if s.name == "GetFontName":
            # The export writes through the address of a host string variable.
            lines[-1] = ("Python: `vx.font_names(mask=0)` gives every name of the list as `str`, "
                         "`vx.default_library().font_name(index)` one of them (the export "
                         "itself takes the address of a host string variable)")
        call = canvas_call(s)
        if call:
            lines[-1] += f"; on a `Canvas`: `{call}`"
        elif s.name == "BeginImage":
            lines[-1] += "; `vx.Canvas(width, height, background)` makes a canvas with it"
        elif s.name == "EndImage":
            lines[-1] += ("; a `Canvas` ends with `c.end(file_name)`, `c.end_as_array()`, "
                          "`c.end_as_image()` or at the end of its `with` block")
        lines[-1] += "."
        lines += ["", comments.get(s.name, ""), ""]
        if s.params:
            lines += ["| parameter | type |", "| --- | --- |"]
            lines += [f"| `{p.name}` | {p.type}: {types.get(p.type, '')} |" for p in s.params]
            lines.append("")
    groups = header.constants(text)
    constant_notes = header.constant_notes(text)
    for group in CONSTANTS.get(family, []):
        lines += [f"## Constants: `VX_{group}_*`, `vx.{ENUM_NAMES[group]}`", "",
                  "| C | Python | value | |", "| --- | --- | --- | --- |"]
        for name, value in groups.get(group, {}).items():
            note = constant_notes.get(f"VX_{group}_{name}", "").replace("|", "\\|")
            lines.append(f"| `VX_{group}_{name}` | `vx.{ENUM_NAMES[group]}.{name}` | {value} | "
                         f"{note} |")
        lines.append("")
    return "\n".join(lines).rstrip() + "\n"


def outputs():
    """{path: text} of every file this writes."""
    sigs = exports.read_list(os.path.join(ROOT, "exports", "vartelix.exports"))
    types = exports.read_types(os.path.join(ROOT, "exports", "vartelix.exports"))
    with open(os.path.join(ROOT, "include", "vartelix.h"), encoding="utf-8") as f:
        text = f.read()
    notes, comments, decls = header.family_notes(text), header.comments(text), \
        header.declarations(text)
    files, index = {}, ["# The exports by family", "",
                        "One page per family, made by tools/make_reference.py from the export "
                        "list and the header.", ""]
    table = ["| family | exports |", "| --- | --- |"]
    for family, members in families(sigs).items():
        name = f"{slug(family)}.md"
        files[os.path.join(ROOT, "docs", name)] = page(family, members, notes, comments, decls,
                                                       types, text)
        index.append(f"- [{family}]({name})")
        table.append(f"| [{family}](docs/{name}) | "
                     + ", ".join(f"`{s.name}`" for s in members) + " |")
    index += ["", "[The Python layer](python.md): the `Canvas`, colours, picture files, "
              "`render` and the converter."]
    files[os.path.join(ROOT, "docs", "README.md")] = "\n".join(index) + "\n"
    readme_path = os.path.join(ROOT, "README.md")
    with open(readme_path, encoding="utf-8") as f:
        readme = f.read()
    marked = re.compile(r"(<!-- exports -->\n).*?(<!-- /exports -->)", re.S)
    if not marked.search(readme):
        raise SystemExit("README.md lacks the <!-- exports --> ... <!-- /exports --> marks")
    files[readme_path] = marked.sub(lambda m: m.group(1) + "\n".join(table) + "\n" + m.group(2),
                                    readme)
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 if a file is not current")
    args = parser.parse_args()
    stale = []
    for path, text in outputs().items():
        try:
            with open(path, encoding="utf-8") as f:
                current = f.read()
        except OSError:
            current = None
        if current == text:
            continue
        stale.append(os.path.relpath(path, ROOT))
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if args.check and stale:
        print("not current (run tools/make_reference.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
