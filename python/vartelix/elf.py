"""Just enough of ELF to list a shared object's dynamic symbols and needed libraries.

The export-list test and the scene runner use it instead of binutils, so they
read exactly what the dynamic loader reads: the .dynsym table for the names a
module defines and exports, the DT_NEEDED entries for its dependencies.
"""

import struct

STB_GLOBAL, STB_WEAK, STB_GNU_UNIQUE = 1, 2, 10
STT_FUNC, STT_GNU_IFUNC = 2, 10
STV_DEFAULT, STV_PROTECTED = 0, 1
SHT_DYNSYM, SHT_DYNAMIC = 11, 6
DT_NEEDED = 1
SHN_UNDEF = 0


class ElfError(ValueError):
    pass


class Symbol:
    __slots__ = ("name", "kind", "binding", "visibility", "defined")

    def __init__(self, name, kind, binding, visibility, defined):
        self.name, self.kind, self.binding = name, kind, binding
        self.visibility, self.defined = visibility, defined

    @property
    def is_function(self):
        return self.kind in (STT_FUNC, STT_GNU_IFUNC)

    @property
    def is_exported(self):
        return (self.defined and self.binding in (STB_GLOBAL, STB_WEAK, STB_GNU_UNIQUE)
                and self.visibility in (STV_DEFAULT, STV_PROTECTED))


class ElfFile:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        d = self.data
        if d[:4] != b"\x7fELF":
            raise ElfError(f"{path} is not an ELF file")
        self.is64 = d[4] == 2
        self.end = "<" if d[5] == 1 else ">"
        if self.is64:
            shoff, = struct.unpack_from(self.end + "Q", d, 0x28)
            shentsize, shnum, shstrndx = struct.unpack_from(self.end + "HHH", d, 0x3A)
        else:
            shoff, = struct.unpack_from(self.end + "I", d, 0x20)
            shentsize, shnum, shstrndx = struct.unpack_from(self.end + "HHH", d, 0x2E)
        self.sections = []
        for i in range(shnum):
            off = shoff + i * shentsize
            if self.is64:
                (name, type_, flags, addr, offset, size, link, info, align,
                 entsize) = struct.unpack_from(self.end + "IIQQQQIIQQ", d, off)
            else:
                (name, type_, flags, addr, offset, size, link, info, align,
                 entsize) = struct.unpack_from(self.end + "IIIIIIIIII", d, off)
            self.sections.append(dict(type=type_, offset=offset, size=size, link=link,
                                      entsize=entsize))

    def _string(self, section, offset):
        base = section["offset"] + offset
        end = self.data.index(b"\0", base)
        return self.data[base:end].decode("utf-8", "replace")

    def dynamic_symbols(self):
        out = []
        for sec in self.sections:
            if sec["type"] != SHT_DYNSYM or not sec["entsize"]:
                continue
            strtab = self.sections[sec["link"]]
            for i in range(1, sec["size"] // sec["entsize"]):
                off = sec["offset"] + i * sec["entsize"]
                if self.is64:
                    name, info, other, shndx, value, size = struct.unpack_from(
                        self.end + "IBBHQQ", self.data, off)
                else:
                    name, value, size, info, other, shndx = struct.unpack_from(
                        self.end + "IIIBBH", self.data, off)
                out.append(Symbol(self._string(strtab, name), info & 0xF, info >> 4,
                                  other & 0x3, shndx != SHN_UNDEF))
        return out

    def needed(self):
        out = []
        for sec in self.sections:
            if sec["type"] != SHT_DYNAMIC:
                continue
            strtab = self.sections[sec["link"]]
            fmt, step = (self.end + "qQ", 16) if self.is64 else (self.end + "iI", 8)
            for off in range(sec["offset"], sec["offset"] + sec["size"], step):
                tag, val = struct.unpack_from(fmt, self.data, off)
                if tag == 0:
                    break
                if tag == DT_NEEDED:
                    out.append(self._string(strtab, val))
        return out


def exported_names(path):
    """Names of the symbols the object defines and exports (functions and data)."""
    return sorted({s.name for s in ElfFile(path).dynamic_symbols() if s.is_exported})


def exported_functions(path):
    return sorted({s.name for s in ElfFile(path).dynamic_symbols()
                   if s.is_exported and s.is_function})


def needed_libraries(path):
    return ElfFile(path).needed()
