// Enhanced metafiles (EMF) and Windows metafiles (WMF): loading them from
// files or memory, reading the enhanced header, and playing an enhanced
// metafile into a box of a device context.
//
// Every reader is bounded: counts, sizes and offsets are checked against the
// record and the data before they are used. Playback skips records it does
// not know and GDI comments (so EMF+ inside comments plays as its EMF
// records), and ends at the first malformed record, keeping what was drawn.
#pragma once

#include "vxp/types.h"

struct SIZEL {
    LONG cx, cy;
};
using RECTL = RECT;

struct ENHMETAHEADER {
    DWORD iType;
    DWORD nSize;
    RECTL rclBounds;  // device pixels of the reference device, inclusive
    RECTL rclFrame;   // 0.01 mm, inclusive
    DWORD dSignature;
    DWORD nVersion;
    DWORD nBytes;
    DWORD nRecords;
    WORD nHandles;
    WORD sReserved;
    DWORD nDescription;
    DWORD offDescription;
    DWORD nPalEntries;
    SIZEL szlDevice;       // the reference device in pixels
    SIZEL szlMillimeters;  // and in millimetres
    DWORD cbPixelFormat;
    DWORD offPixelFormat;
    DWORD bOpenGL;
    SIZEL szlMicrometers;
};
static_assert(sizeof(ENHMETAHEADER) == 108);

struct METAFILEPICT {
    LONG mm;
    LONG xExt;
    LONG yExt;
    uint32_t hMF;
};

constexpr DWORD ENHMETA_SIGNATURE = 0x464D4520;  // " EMF"

HENHMETAFILE GetEnhMetaFileA(LPCSTR file_name) noexcept;
// With a null buffer, the size of the header; otherwise copies up to `size`
// bytes of it and returns the number copied. 0 for a bad handle.
UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER *header) noexcept;
// Plays the picture with its frame mapped onto `box` (a box given right to
// left or bottom to top mirrors it). The context's state is the same after.
BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT *box) noexcept;
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) noexcept;

HMETAFILE GetMetaFileA(LPCSTR file_name) noexcept;
HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE *bits) noexcept;
// With a null buffer, the size of the metafile's bytes; otherwise copies
// them when `size` holds them all and returns that size; 0 on failure.
UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, void *bits) noexcept;
BOOL DeleteMetaFile(HMETAFILE metafile) noexcept;
// An enhanced metafile made from a Windows metafile's bytes. Without a
// METAFILEPICT the picture is mapped anisotropically onto the whole
// reference device (a 1024 x 768 display of 96 pixels an inch), and the
// header's bounds are the pixels its drawing covers there.
HENHMETAFILE SetWinMetaFileBits(UINT size, const BYTE *bits, HDC reference, const METAFILEPICT *picture) noexcept;
