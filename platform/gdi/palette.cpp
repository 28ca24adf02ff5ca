/*
 * Implements the palette calls on Palette objects held in the handle table. Each public call
 * passes its name, its failure value and a lambda to trace::enter, and the matching _body function
 * does the work. Handles are resolved again through get<Palette> at each call, so a stale handle
 * or one of another kind takes the failure path. A device context stores just the handle, which is
 * why a deleted palette can still be named there and the default palette has to stand in for it.
 */
#include "gdi/palette.h"

#include <algorithm>
#include <cstdint>

#include "gdi/objects.h"
#include "gdi/stock.h"
#include "trace/trace.h"

namespace vxp::gdi {

// The reference points into the object table, so don't keep it past a call that may delete the
// palette. The fallback is dereferenced unchecked because stock objects are never removed.
const Palette &selected_palette(HPALETTE selected) {
    if (const Palette *p = get<Palette>(selected)) return *p;
    return *get<Palette>(stock_object(DEFAULT_PALETTE));
}

}  // namespace vxp::gdi

using namespace vxp;
using namespace vxp::gdi;

static HPALETTE CreatePalette_body(const LOGPALETTE *palette) {
    // The count is checked before the array is read; the caller must supply that many entries
    // after the header.
    if (!palette || palette->palNumEntries == 0 || palette->palNumEntries > kMaxPaletteEntries)
        return 0;
    std::vector<PALETTEENTRY> e(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return add(std::make_unique<Palette>(std::move(e)));
}

HPALETTE CreatePalette(const LOGPALETTE *palette) noexcept {
    return vxp::trace::enter("CreatePalette", HPALETTE(0), [&] { return CreatePalette_body(palette); });
}

static HPALETTE SelectPalette_body(HDC dc, HPALETTE palette, BOOL) {
    DeviceContext *d = dc_of(dc);
    if (!d || !get<Palette>(palette)) return 0;
    // A context starts with palette 0 and may hold a deleted one; both are reported as the
    // default, so the result can be selected back.
    HPALETTE previous = get<Palette>(d->palette) ? d->palette : stock_object(DEFAULT_PALETTE);
    d->palette = palette;
    return previous;
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL arg3) noexcept {
    return vxp::trace::enter("SelectPalette", HPALETTE(0),
        [&] { return SelectPalette_body(dc, palette, arg3); }, dc, palette);
}

static UINT RealizePalette_body(HDC dc) {
    return dc_of(dc) ? 0 : GDI_ERROR;
}

UINT RealizePalette(HDC dc) noexcept {
    return vxp::trace::enter("RealizePalette", UINT(GDI_ERROR), [&] { return RealizePalette_body(dc); }, dc);
}

static UINT GetPaletteEntries_body(HPALETTE palette, UINT start, UINT count, PALETTEENTRY *entries) {
    const Palette *p = get<Palette>(palette);
    if (!p) return 0;
    const UINT size = UINT(p->entries.size());
    // A null buffer asks for the size, whatever start is.
    if (!entries) return size;
    // Without this test, size - start would wrap round, as both are unsigned.
    if (start >= size) return 0;
    // With 20 entries, start 16 and count 10 give min(10, 4) = 4.
    const UINT n = std::min(count, size - start);
    std::copy_n(p->entries.begin() + start, n, entries);
    return n;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY *entries) noexcept {
    return vxp::trace::enter("GetPaletteEntries", UINT(0),
        [&] { return GetPaletteEntries_body(palette, start, count, entries); }, palette, start, count);
}

static UINT SetPaletteEntries_body(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY *entries) {
    Palette *p = get<Palette>(palette);
    // Stock palettes are shared by every context, so they can't be changed.
    if (!p || p->stock || !entries) return 0;
    const UINT size = UINT(p->entries.size());
    if (start >= size) return 0;
    const UINT n = std::min(count, size - start);
    std::copy_n(entries, n, p->entries.begin() + start);
    return n;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY *entries) noexcept {
    return vxp::trace::enter("SetPaletteEntries", UINT(0),
        [&] { return SetPaletteEntries_body(palette, start, count, entries); }, palette, start, count);
}

static BOOL ResizePalette_body(HPALETTE palette, UINT count) {
    Palette *p = get<Palette>(palette);
    if (!p || p->stock || count == 0 || count > kMaxPaletteEntries) return FALSE;
    // Growing appends black entries; shrinking drops the tail and keeps the rest.
    p->entries.resize(count, PALETTEENTRY{0, 0, 0, 0});
    return TRUE;
}

BOOL ResizePalette(HPALETTE palette, UINT count) noexcept {
    return vxp::trace::enter("ResizePalette", BOOL(FALSE),
        [&] { return ResizePalette_body(palette, count); }, palette, count);
}

static UINT GetNearestPaletteIndex_body(HPALETTE palette, COLORREF color) {
    const Palette *p = get<Palette>(palette);
    if (!p) return CLR_INVALID;
    // Red is the low byte: 0x00FF8000 gives r 0, g 128, b 255.
    const int r = int(color & 0xFF), g = int((color >> 8) & 0xFF), b = int((color >> 16) & 0xFF);
    UINT best = 0;
    int best_d = INT32_MAX;
    for (size_t i = 0; i < p->entries.size(); ++i) {
        const PALETTEENTRY &e = p->entries[i];
        const int dr = e.peRed - r, dg = e.peGreen - g, db = e.peBlue - b;
        const int dist = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index on a tie: in the default palette, red 0x40
        // alone is 4096 from both entry 0 and entry 1, and 0 wins.
        if (dist < best_d) best_d = dist, best = UINT(i);
    }
    return best;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) noexcept {
    return vxp::trace::enter("GetNearestPaletteIndex", UINT(CLR_INVALID),
        [&] { return GetNearestPaletteIndex_body(palette, color); }, palette, color);
}
