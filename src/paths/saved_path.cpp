// The saved path: one copy of a finished path in two local memory blocks of
// the canvas (points and point types), rebuilt as a finished path on demand.
//
// The copy is made for the exact count GetPath gives and never grows. The
// replay turns the types back into current-position, line and curve calls
// and closes a figure with a line back to its start rather than with
// CloseFigure, so the rebuilt path carries no close flags. It trusts the
// types only as far as the count reaches: a curve cut short by the end of
// the copy draws nothing.
#include "canvas/canvas.h"
#include "canvas/export_boundary.h"
#include "vartelix.h"

using vartelix::g_canvas;

namespace vartelix {
namespace {

void replay_saved_path() {
    const int32_t count = g_canvas.saved_count;
    const POINT *points = g_canvas.saved_points;
    const BYTE *types = g_canvas.saved_types;
    const HDC dc = g_canvas.dc;
    if (!points || !types) return;
    POINT start{0, 0};
    for (int32_t i = 0; i < count; ++i) {
        switch (types[i] & ~PT_CLOSEFIGURE) {
            case PT_LINETO:
                LineTo(dc, points[i].x, points[i].y);
                break;
            case PT_BEZIERTO:
                if (count - i < 3) return;
                PolyBezierTo(dc, points + i, 3);
                i += 2;
                break;
            case PT_MOVETO:
                start = points[i];
                MoveToEx(dc, start.x, start.y, nullptr);
                break;
            default:
                break;
        }
        if (types[i] & PT_CLOSEFIGURE) LineTo(dc, start.x, start.y);
    }
}

}  // namespace
}  // namespace vartelix

extern "C" VX_API int32_t VX_CALL ImageSavePath(void) {
    return vartelix::guarded<int32_t>(0, [&]() -> int32_t {
        vartelix::Canvas &c = g_canvas;
        if (!c.active) return 0;
        int count = GetPath(c.dc, nullptr, nullptr, 0);
        if (count <= 0) return 0;
        if (c.saved_points) LocalFree(c.saved_points);
        if (c.saved_types) LocalFree(c.saved_types);
        c.saved_points = nullptr;
        c.saved_types = nullptr;
        c.saved_points = static_cast<POINT *>(LocalAlloc(LMEM_ZEROINIT, size_t(count) * sizeof(POINT)));
        c.saved_types = static_cast<BYTE *>(LocalAlloc(LMEM_ZEROINIT, size_t(count)));
        // A block that could not be had is null, and the platform writes through
        // neither then; the load refuses for the missing block.
        GetPath(c.dc, c.saved_points, c.saved_types, count);
        c.saved_count = count;
        return 1;
    });
}

extern "C" VX_API int32_t VX_CALL ImageLoadPath(void) {
    return vartelix::guarded<int32_t>(0, [&]() -> int32_t {
        vartelix::Canvas &c = g_canvas;
        if (!c.active || !c.saved_points || !c.saved_types) return 0;
        BeginPath(c.dc);
        // A replay that fails half way leaves no half path behind.
        vartelix::UndoOnFailure abort([&] { AbortPath(c.dc); });
        vartelix::replay_saved_path();
        EndPath(c.dc);
        return 1;
    });
}
