"""What the C header tells a Python caller: each export's comment and the
named constants (VX_PEN_*, VX_HATCH_*, VX_MIX_*, VX_CLIP_*, VX_FONTS_*).

The header is read from the copy installed in the package, or from the source
tree's include/vartelix.h.
"""

import os
import re

_HERE = os.path.dirname(os.path.abspath(__file__))


def header_path():
    beside = os.path.join(_HERE, "vartelix.h")
    if os.path.exists(beside):
        return beside
    return os.path.join(os.path.dirname(os.path.dirname(_HERE)), "include", "vartelix.h")


def _read():
    try:
        with open(header_path(), encoding="utf-8") as f:
            return f.read()
    except OSError:
        return ""


def _clean_comment(body):
    lines = [re.sub(r"^\s*\*\s?", "", l).rstrip() for l in body.strip().splitlines()]
    return " ".join(l for l in lines if l).strip()


def comments(text=None):
    """{export name: its comment}: the comment just above each declaration,
    without its leading "Name: "."""
    text = _read() if text is None else text
    found = {}
    for m in re.finditer(r"/\*((?:(?!\*/).)*)\*/\s*VX_API[^;(]*?VX_CALL\s+(\w+)\s*\(", text, re.S):
        comment = _clean_comment(m.group(1))
        name = m.group(2)
        if comment.startswith(name + ":"):
            comment = comment[len(name) + 1:].strip()
            comment = comment[:1].upper() + comment[1:]
        found[name] = comment
    return found


def constants(text=None):
    """{group: {name: value}} of the header's #define VX_GROUP_NAME value lines."""
    text = _read() if text is None else text
    groups = {}
    for m in re.finditer(r"^#define VX_(PEN|HATCH|MIX|CLIP|FONTS)_(\w+) (\d+)", text, re.M):
        groups.setdefault(m.group(1), {})[m.group(2)] = int(m.group(3))
    return groups
