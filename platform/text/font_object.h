// The Font GDI object: a logical font as CreateFontA describes it. Which
// installed font it stands for is decided when it is used (font_cache.h),
// so making one costs nothing and never fails for an unknown face.
#pragma once

#include "gdi/objects.h"
#include "vxp/gdi_text.h"

namespace vxp::text {

struct Font : gdi::Object {
    static constexpr gdi::Kind kKind = gdi::Kind::Font;
    explicit Font(const LOGFONTA &l) : Object(kKind), lf(l) {}
    LOGFONTA lf;
};

// The stock fonts, made when the stock table is first built: SYSTEM_FONT
// (13) and DEFAULT_GUI_FONT (17); 0 for any other index.
HGDIOBJ make_stock_font(int index);

// The logical font selected into a device context (the stock system font
// when none is).
const LOGFONTA &selected_logfont(const gdi::DeviceContext &dc);

}  // namespace vxp::text
