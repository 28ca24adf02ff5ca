// Logical palettes. The surfaces here are true-colour, so a palette changes
// no pixel by being selected or realized: it is a table of colours that
// palette-relative colours (PALETTEINDEX) and DIBs with DIB_PAL_COLORS
// colour tables are looked up in. A context starts with the stock
// DEFAULT_PALETTE, the twenty static colours.
#pragma once

#include "vxp/types.h"

using HPALETTE = uint32_t;

constexpr DWORD OBJ_PAL = 5;
constexpr int DEFAULT_PALETTE = 15;
constexpr UINT DIB_PAL_COLORS = 1;
constexpr UINT GDI_ERROR = 0xFFFFFFFFu;

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

struct LOGPALETTE {
    WORD palVersion;  // 0x300
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];  // palNumEntries of them
};

// A palette of 1 to 1024 entries; 0 for any other count.
HPALETTE CreatePalette(const LOGPALETTE *palette) noexcept;
// The previous palette, or 0 when either handle is not one.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL force_background) noexcept;
// The number of entries that changed in the system palette: none here.
UINT RealizePalette(HDC dc) noexcept;
// Entries from `start` on, as many as fit; the number copied or set (0 on
// failure). With null entries GetPaletteEntries gives the palette's size.
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY *entries) noexcept;
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY *entries) noexcept;
// Grows (new entries black) or shrinks the palette to `count` entries (1 to 1024).
BOOL ResizePalette(HPALETTE palette, UINT count) noexcept;
// The index of the entry nearest to `color` (in RGB distance), or CLR_INVALID.
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) noexcept;
