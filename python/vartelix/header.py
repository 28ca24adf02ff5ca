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


def constant_notes(text=None):
    """{VX_NAME: its trailing comment, or ""} of the header's constants."""
    text = _read() if text is None else text
    return {m.group(1): (m.group(2) or "").strip()
            for m in re.finditer(r"^#define (VX_(?:PEN|HATCH|MIX|CLIP|FONTS)_\w+) \d+[ \t]*"
                                 r"(?:/\*(.*?)\*/)?", text, re.M)}


def family_notes(text=None):
    """{family: the header's comment over its exports}, from the comments
    written /* ---- family: note ---- more */ (the note and more may be absent)."""
    text = _read() if text is None else text
    notes = {}
    for m in re.finditer(r"/\* ----(.*?)----(.*?)\*/", text, re.S):
        head = _clean_comment(m.group(1))
        family, _, note = head.partition(":")
        more = _clean_comment(m.group(2))
        note = " ".join(p for p in (note.strip(), more) if p)
        notes[family.strip()] = note[:1].upper() + note[1:]
    return notes


def declarations(text=None):
    """{export name: its C declaration on one line}."""
    text = _read() if text is None else text
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return {m.group(2): " ".join(m.group(0).replace("VX_API ", "").replace("VX_CALL ", "").split())
            for m in re.finditer(r"VX_API\s+([\w\s\*]+?)\s+VX_CALL\s+(\w+)\s*\([^)]*\);", text)}
