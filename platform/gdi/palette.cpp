#include "gdi/palette.h"

#include <algorithm>
#include <cstdint>

#include "gdi/objects.h"
#include "gdi/stock.h"
#include "trace/trace.h"

namespace vxp::gdi {

const Palette &selected_palette(HPALETTE selected) {
    if (const Palette *p = get<Palette>(selected)) return *p;
    return *get<Palette>(stock_object(DEFAULT_PALETTE));
}

}  // namespace vxp::gdi

using namespace vxp;
using namespace vxp::gdi;

HPALETTE CreatePalette(const LOGPALETTE *palette) {
    VXP_TRACE("CreatePalette");
    if (!palette || palette->palNumEntries == 0 || palette->palNumEntries > kMaxPaletteEntries ||
        trace::should_fail("CreatePalette"))
        return 0;
    std::vector<PALETTEENTRY> e(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return add(std::make_unique<Palette>(std::move(e)));
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
    VXP_TRACE("SelectPalette", dc, palette);
    DeviceContext *d = dc_of(dc);
    if (!d || !get<Palette>(palette)) return 0;
    HPALETTE previous = get<Palette>(d->palette) ? d->palette : stock_object(DEFAULT_PALETTE);
    d->palette = palette;
    return previous;
}

UINT RealizePalette(HDC dc) {
    VXP_TRACE("RealizePalette", dc);
    return dc_of(dc) ? 0 : GDI_ERROR;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY *entries) {
    const Palette *p = get<Palette>(palette);
    if (!p) return 0;
    const UINT size = UINT(p->entries.size());
    if (!entries) return size;
    if (start >= size) return 0;
    const UINT n = std::min(count, size - start);
    std::copy_n(p->entries.begin() + start, n, entries);
    return n;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY *entries) {
    VXP_TRACE("SetPaletteEntries", palette, start, count);
    Palette *p = get<Palette>(palette);
    if (!p || p->stock || !entries) return 0;
    const UINT size = UINT(p->entries.size());
    if (start >= size) return 0;
    const UINT n = std::min(count, size - start);
    std::copy_n(entries, n, p->entries.begin() + start);
    return n;
}

BOOL ResizePalette(HPALETTE palette, UINT count) {
    VXP_TRACE("ResizePalette", palette, count);
    Palette *p = get<Palette>(palette);
    if (!p || p->stock || count == 0 || count > kMaxPaletteEntries) return FALSE;
    p->entries.resize(count, PALETTEENTRY{0, 0, 0, 0});
    return TRUE;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
    const Palette *p = get<Palette>(palette);
    if (!p) return CLR_INVALID;
    const int r = int(color & 0xFF), g = int((color >> 8) & 0xFF), b = int((color >> 16) & 0xFF);
    UINT best = 0;
    int best_d = INT32_MAX;
    for (size_t i = 0; i < p->entries.size(); ++i) {
        const PALETTEENTRY &e = p->entries[i];
        const int dr = e.peRed - r, dg = e.peGreen - g, db = e.peBlue - b;
        const int dist = dr * dr + dg * dg + db * db;
        if (dist < best_d) best_d = dist, best = UINT(i);
    }
    return best;
}
