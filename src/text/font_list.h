// The process-wide list of font family names.
#pragma once

#include <cstdint>

#include "vxp/platform.h"

namespace vartelix {

constexpr int MaxFonts = 1000;
constexpr int FontNameSize = 64;

struct FontTable {
    char names[MaxFonts][FontNameSize];
    int32_t count;
};

extern FontTable g_fonts;

// The enumeration callback: keeps the family when the mask (read through
// `value`) accepts its kind. Always 1, so the enumeration runs to its end.
int CALLBACK font_enum_proc(const LOGFONTA *logical_font, const TEXTMETRICA *metrics, DWORD font_type,
                 LPARAM value);

}  // namespace vartelix
