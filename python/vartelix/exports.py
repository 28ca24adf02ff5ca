"""The library's exports, read from its one export list (vartelix.exports).

Each line of the list reads `RESULT Name(TYPE name, ...)`; the list's head
explains the types. EXPORTS gives each export as (result, kinds), one letter
per C parameter in order:

    i  signed 32-bit integer          c  colour, unsigned 32-bit (0x00BBGGRR)
    u  unsigned 32-bit mask           s  zero-terminated byte string (str or bytes)
    n  point count                    p  pointer to (x, y) pairs of int32
    o  pointer to an int32 out-param  b  pointer to the host string variable

A result of None means the export returns nothing; 'i' a signed 32-bit value
(a colour, for a result the list calls color).
SIGNATURES gives the same exports as Signature records, with the names and
types of their parameters as the list writes them (a point list is one).
"""

import os
import re
from collections import namedtuple

Param = namedtuple("Param", "type name")
Signature = namedtuple("Signature", "name result params family")

_HOST_KINDS = {"int": "i", "coord": "i", "weight": "i", "color": "c", "mask": "u",
               "text": "s", "face": "s", "file_in": "s", "file_out": "s",
               "points": "np", "out": "o", "bstr": "b"}
_LINE = re.compile(r"^(void|int|color) ([A-Za-z_]\w*)\(([^()]*)\)$")


def list_path():
    """The export list: the copy installed in the package, or the source tree's."""
    here = os.path.dirname(os.path.abspath(__file__))
    beside = os.path.join(here, "vartelix.exports")
    if os.path.exists(beside):
        return beside
    return os.path.join(os.path.dirname(os.path.dirname(here)), "exports", "vartelix.exports")


def read_list(path=None):
    """[Signature] of every line of the list, in its order."""
    path = path or list_path()
    signatures, family = [], ""
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if line.startswith("# ") and "  " not in line:
                family = line[2:]
                continue
            if not line or line.startswith("#"):
                continue
            m = _LINE.match(line)
            if not m:
                raise ValueError(f"{path}:{number}: not RESULT Name(TYPE name, ...): {line}")
            params = []
            for text in filter(None, (p.strip() for p in m.group(3).split(","))):
                type_, _, name = text.partition(" ")
                if type_ not in _HOST_KINDS or not name.isidentifier():
                    raise ValueError(f"{path}:{number}: bad parameter '{text}'")
                params.append(Param(type_, name))
            signatures.append(Signature(m.group(2), m.group(1), tuple(params), family))
    return signatures


def read_types(path=None):
    """{type: what it is} from the list's head, where each type is explained."""
    types = {}
    with open(path or list_path(), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^#   (\w+)\s+(.+)$", line.rstrip())
            if m and m.group(1) in _HOST_KINDS:
                types[m.group(1)] = m.group(2)
    return types


SIGNATURES = {s.name: s for s in read_list()}

EXPORTS = {
    s.name: (None if s.result == "void" else "i", "".join(_HOST_KINDS[p.type] for p in s.params))
    for s in SIGNATURES.values()
}

# Exports whose first argument is a file the library reads.
FILE_FIRST = frozenset(s.name for s in SIGNATURES.values()
                       if s.params and s.params[0].type == "file_in")
