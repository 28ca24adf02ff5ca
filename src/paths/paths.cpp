// Paths and clipping: each export a thin layer over one platform call on the
// canvas's device context. The path and the clip region live in the device
// context; nothing here keeps a copy of either.
#include "canvas/canvas.h"
#include "canvas/export_boundary.h"
#include "canvas/tool_selection.h"
#include "vartelix.h"

using vartelix::g_canvas;

extern "C" VX_API int32_t VX_CALL ImageBeginPath(void) {
    return vartelix::guarded<int32_t>(0, [&]() -> int32_t {
        if (!g_canvas.active) return 0;
        // Starting a path discards one already held by the device context.
        return BeginPath(g_canvas.dc);
    });
}

extern "C" VX_API int32_t VX_CALL ImageEndPath(void) {
    return vartelix::guarded<int32_t>(0, [&]() -> int32_t {
        if (!g_canvas.active) return 0;
        // Filling, stroking, clipping and ImageSavePath need the path finished by this call; while
        // it is still open they fail.
        return EndPath(g_canvas.dc);
    });
}

extern "C" VX_API void VX_CALL ImageCloseShape(void) {
    vartelix::guarded([&] {
        // Works only on an open path. ImageSavePath later copies the mark this leaves as
        // PT_CLOSEFIGURE.
        if (g_canvas.active) CloseFigure(g_canvas.dc);
    });
}

extern "C" VX_API int32_t VX_CALL ImageAbortPath(void) {
    return vartelix::guarded<int32_t>(0, [&]() -> int32_t {
        if (!g_canvas.active) return 0;
        return AbortPath(g_canvas.dc);
    });
}

extern "C" VX_API void VX_CALL ImageFillPath(vx_color color) {
    vartelix::guarded([&] {
        if (!g_canvas.active) return;
        vartelix::ToolSelection tools(g_canvas.dc);
        tools.select_own(CreateSolidBrush(color));
        // Filling closes open figures and uses the path up, so a stroke after it finds nothing. To
        // do both, call ImageSavePath first and ImageLoadPath in between. The new brush must stay
        // selected until this returns; the destructor of tools then puts the old one back.
        FillPath(g_canvas.dc);
    });
}

extern "C" VX_API void VX_CALL ImageFillPathEx(void) {
    vartelix::guarded([&] {
        if (g_canvas.active) FillPath(g_canvas.dc);
    });
}

extern "C" VX_API void VX_CALL ImageStrokePath(int32_t pen_width, vx_color color) {
    vartelix::guarded([&] {
        if (!g_canvas.active) return;
        vartelix::ToolSelection tools(g_canvas.dc);
        // A pen_width of 0 gives a line one pixel wide.
        tools.select_own(CreatePen(PS_SOLID, pen_width, color));
        StrokePath(g_canvas.dc);
    });
}

extern "C" VX_API void VX_CALL ImageStrokePathEx(void) {
    vartelix::guarded([&] {
        if (g_canvas.active) StrokePath(g_canvas.dc);
    });
}

extern "C" VX_API int32_t VX_CALL ImageSelectClipPath(int32_t combine_mode) {
    return vartelix::guarded<int32_t>(0, [&]() -> int32_t {
        if (!g_canvas.active) return 0;
        // This uses the path up too. The mode reaches the platform unchecked, and one it refuses
        // comes back as 0.
        return SelectClipPath(g_canvas.dc, combine_mode);
    });
}

extern "C" VX_API int32_t VX_CALL ImageGetClipBox(int32_t *left, int32_t *top, int32_t *right,
                                                  int32_t *bottom) {
    return vartelix::guarded<int32_t>(0, [&]() -> int32_t {
        if (!g_canvas.active) return 0;
        RECT box{};
        int kind = GetClipBox(g_canvas.dc, &box);
        // With an empty clip region the caller's variables stay untouched, so they hold a box only
        // when the result is 1. Right and bottom lie just outside it: an unclipped 100 x 50 canvas
        // gives 0, 0, 100, 50.
        if (kind == ERROR || kind == NULLREGION) return 0;
        // A host may pass null for a side it does not want.
        if (left) *left = box.left;
        if (top) *top = box.top;
        if (right) *right = box.right;
        if (bottom) *bottom = box.bottom;
        return 1;
    });
}

extern "C" VX_API void VX_CALL ImageResetClipRegion(void) {
    vartelix::guarded([&] {
        // A null region removes the clipping, so drawing reaches the whole bitmap again.
        if (g_canvas.active) SelectClipRgn(g_canvas.dc, 0);
    });
}
