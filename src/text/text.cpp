// Drawing and measuring one line of text in a font made for the call.
//
// Both exports make the font from the same six arguments in the same way,
// so the size ImageGetTextSize gives is that of the text ImageTextOut draws.
// The size is handed negated: a positive size asks for that many pixels of
// character height (the em), a negative one for a cell of that height.
#include "canvas/canvas.h"
#include "canvas/export_boundary.h"
#include "canvas/tool_selection.h"
#include "vartelix.h"

using vartelix::g_canvas;

namespace {

HFONT make_font(const char *face, int32_t size, int32_t weight, int32_t italic,
                int32_t underline, int32_t strike_out) {
    // Negating INT32_MIN wraps to itself, as the 32-bit original does.
    int height = int(0u - uint32_t(size));
    return CreateFontA(height, 0, 0, 0, weight, italic ? 1 : 0, underline ? 1 : 0,
                       strike_out ? 1 : 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

}  // namespace

extern "C" VX_API void VX_CALL ImageTextOut(const char *text, int32_t x, int32_t y, const char *face,
                                            int32_t size, int32_t weight, int32_t italic,
                                            int32_t underline, int32_t strike_out, vx_color color) {
    vartelix::guarded([&] {
        if (!g_canvas.active) return;
        int length = lstrlenA(text);
        if (length <= 0) return;
        SetBkMode(g_canvas.dc, TRANSPARENT);
        SetTextColor(g_canvas.dc, color);
        HFONT font = make_font(face, size, weight, italic, underline, strike_out);
        if (!font) return;
        vartelix::ToolSelection tools(g_canvas.dc);
        tools.select_own(font);
        TextOutA(g_canvas.dc, x, y, text, length);
    });
}

extern "C" VX_API void VX_CALL ImageGetTextSize(const char *text, int32_t *width, int32_t *height,
                                                const char *face, int32_t size, int32_t weight,
                                                int32_t italic, int32_t underline,
                                                int32_t strike_out) {
    vartelix::guarded([&] {
        if (!g_canvas.active) return;
        int length = lstrlenA(text);
        // A host may pass null for a side it does not want.
        auto answer = [&](int32_t w, int32_t h) {
            if (width) *width = w;
            if (height) *height = h;
        };
        if (length <= 0) {
            answer(0, 0);
            return;
        }
        HFONT font = make_font(face, size, weight, italic, underline, strike_out);
        if (!font) return;
        vartelix::ToolSelection tools(g_canvas.dc);
        tools.select_own(font);
        // The result is not tested: when the text cannot be measured the size
        // stays zero, so the host reads 0 by 0 rather than stale stack bytes.
        SIZE extent{0, 0};
        GetTextExtentPoint32A(g_canvas.dc, text, length, &extent);
        answer(extent.cx, extent.cy);
    });
}
