// Single pixels of the canvas.
#include "canvas/canvas.h"
#include "canvas/export_boundary.h"
#include "vartelix.h"

using vartelix::g_canvas;

extern "C" VX_API void VX_CALL PutPixelEx(int32_t x, int32_t y, vx_color color) {
    vartelix::guarded([&] {
        if (g_canvas.active) SetPixelV(g_canvas.dc, x, y, color);
    });
}

extern "C" VX_API int32_t VX_CALL GetPixelEx(int32_t x, int32_t y) {
    return vartelix::guarded<int32_t>(-1, [&]() -> int32_t {
        if (!g_canvas.active) return -1;
        // A point outside the clip region gives CLR_INVALID, 0xFFFFFFFF, which becomes -1 here, so
        // the host gets the same answer as with no canvas.
        return int32_t(GetPixel(g_canvas.dc, x, y));
    });
}
