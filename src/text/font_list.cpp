// The sorted list of installed font families, and handing its names to the
// host one at a time.
//
// The table is a fixed array in static data: enumerating, filtering,
// sorting and reading it allocate nothing. The sort is a plain exchange sort
// by the platform's string comparison; with at most 1000 names that is at
// most 499,500 comparisons, and equal names keep the order this loop leaves
// them in.
#include "text/font_list.h"

#include "canvas/export_boundary.h"
#include "vartelix.h"

namespace vartelix {

FontTable g_fonts;

namespace {

enum class FamilyKind { Device, Raster, TrueType, Unmarked };

FamilyKind kind_of(DWORD type) {
    if (type & DEVICE_FONTTYPE) return FamilyKind::Device;
    if (type & RASTER_FONTTYPE) return FamilyKind::Raster;
    if (type & TRUETYPE_FONTTYPE) return FamilyKind::TrueType;
    return FamilyKind::Unmarked;
}

bool accepted(uint32_t mask, FamilyKind kind) {
    if (mask == 0) return true;
    return ((mask & 1) && kind == FamilyKind::TrueType) || ((mask & 2) && kind == FamilyKind::Device) ||
           ((mask & 4) && kind == FamilyKind::Raster);
}

void sort_names() {
    char temp[FontNameSize];
    for (int a = 0; a + 1 < g_fonts.count; ++a)
        for (int b = a + 1; b < g_fonts.count; ++b)
            if (lstrcmpA(g_fonts.names[a], g_fonts.names[b]) > 0) {
                lstrcpyA(temp, g_fonts.names[b]);
                lstrcpyA(g_fonts.names[b], g_fonts.names[a]);
                lstrcpyA(g_fonts.names[a], temp);
            }
}

}  // namespace

int CALLBACK font_enum_proc(const LOGFONTA *logical_font, const TEXTMETRICA *, DWORD font_type, LPARAM value) {
    if (g_fonts.count >= MaxFonts) return 1;
    uint32_t mask = *reinterpret_cast<const uint32_t *>(value);
    if (!accepted(mask, kind_of(font_type))) return 1;
    char *slot = g_fonts.names[g_fonts.count];
    ++g_fonts.count;
    lstrcpynA(slot, logical_font->lfFaceName, FontNameSize);
    return 1;
}

}  // namespace vartelix

using vartelix::g_fonts;

extern "C" VX_API int32_t VX_CALL EnumSystemFonts(uint32_t filter_mask) {
    return vartelix::guarded<int32_t>(0, [&]() -> int32_t {
        HDC desktop_dc = GetDC(GetDesktopWindow());
        g_fonts.count = 0;
        {
            vartelix::AtExit release([&] { ReleaseDC(GetDesktopWindow(), desktop_dc); });
            // A listing cut short lists nothing, as the result of 0 says.
            vartelix::UndoOnFailure forget([] { g_fonts.count = 0; });
            EnumFontFamiliesA(desktop_dc, nullptr, vartelix::font_enum_proc,
                              reinterpret_cast<LPARAM>(&filter_mask));
        }
        if (g_fonts.count < 2) return g_fonts.count;
        vartelix::sort_names();
        return g_fonts.count;
    });
}

extern "C" VX_API void VX_CALL GetFontName(int32_t index, vx_bstr *name) {
    vartelix::guarded([&] {
        if (!name) return;  // nowhere to store it: making the string would only leak it
        const char *source = (index >= 0 && index < g_fonts.count) ? g_fonts.names[index] : "";
        int length = lstrlenA(source);
        BSTR fresh = nullptr;
        if (length > 0) {
            fresh = SysAllocStringByteLen(source, UINT(length));
            if (!fresh) return;
        }
        if (*name) SysFreeString(reinterpret_cast<BSTR>(*name));
        *name = reinterpret_cast<vx_bstr>(fresh);
    });
}
