// The canvas's drawing state (current pen and brush, mix mode) and the
// shapes that draw with it.
//
// The state lives in the canvas's device context alone; the library keeps no
// copy and never reads it back. A setter learns which object it replaces
// from the selection's result and deletes it at once, so the canvas holds
// exactly one pen and one brush of its own at any time (the platform ignores
// the deletion of the stock objects a new canvas starts with).
#include "canvas/export_boundary.h"
#include "shapes/shapes_internal.h"

using vartelix::g_canvas;
using vartelix::shapes::as_points;
using vartelix::plus_one;

namespace {

void replace_current(HGDIOBJ made) {
    HGDIOBJ replaced = SelectObject(g_canvas.dc, made);
    DeleteObject(replaced);
}

// The fill members select the null pen so no outline is drawn, and put back
// the pen they found.
template <class Draw>
void without_pen(Draw draw) {
    vartelix::ToolSelection tools(g_canvas.dc);
    tools.select_stock(NULL_PEN);
    draw(g_canvas.dc);
}

}  // namespace

extern "C" VX_API int32_t VX_CALL ImageSetROP2(int32_t mix_mode) {
    return vartelix::guarded<int32_t>(0, [&]() -> int32_t {
        if (!g_canvas.active) return 0;
        return SetROP2(g_canvas.dc, mix_mode);
    });
}

extern "C" VX_API void VX_CALL ImageOutline(int32_t pen_style, int32_t pen_width, vx_color color) {
    vartelix::guarded([&] {
        if (!g_canvas.active) return;
        replace_current(CreatePen(pen_style, pen_width, color));
    });
}

extern "C" VX_API void VX_CALL ImageSolidFill(vx_color color) {
    vartelix::guarded([&] {
        if (!g_canvas.active) return;
        replace_current(CreateSolidBrush(color));
    });
}

extern "C" VX_API void VX_CALL ImageHatchFill(int32_t hatch_style, vx_color color) {
    vartelix::guarded([&] {
        if (!g_canvas.active) return;
        replace_current(CreateHatchBrush(hatch_style, color));
    });
}

extern "C" VX_API void VX_CALL ImageLineEx(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    vartelix::guarded([&] {
        if (!g_canvas.active) return;
        MoveToEx(g_canvas.dc, x1, y1, nullptr);
        LineTo(g_canvas.dc, x2, y2);
    });
}

extern "C" VX_API void VX_CALL ImageRectangleEx(int32_t left, int32_t top, int32_t right,
                                                int32_t bottom) {
    vartelix::guarded([&] {
        if (!g_canvas.active) return;
        // Four lines through the corners as given, no + 1 and no CloseFigure:
        // inside a path this leaves an open figure that ends where it began.
        HDC dc = g_canvas.dc;
        MoveToEx(dc, left, top, nullptr);
        LineTo(dc, right, top);
        LineTo(dc, right, bottom);
        LineTo(dc, left, bottom);
        LineTo(dc, left, top);
    });
}

extern "C" VX_API void VX_CALL ImageFillRectEx(int32_t left, int32_t top, int32_t right,
                                               int32_t bottom) {
    vartelix::guarded([&] {
        if (!g_canvas.active) return;
        without_pen([&](HDC dc) { Rectangle(dc, left, top, plus_one(right), plus_one(bottom)); });
    });
}

extern "C" VX_API void VX_CALL ImageFillRoundRectEx(int32_t left, int32_t top, int32_t right,
                                                    int32_t bottom, int32_t corner_width,
                                                    int32_t corner_height) {
    vartelix::guarded([&] {
        if (!g_canvas.active) return;
        without_pen([&](HDC dc) {
            RoundRect(dc, left, top, plus_one(right), plus_one(bottom), corner_width, corner_height);
        });
    });
}

extern "C" VX_API void VX_CALL ImageFillEllipseEx(int32_t left, int32_t top, int32_t right,
                                                  int32_t bottom) {
    vartelix::guarded([&] {
        if (!g_canvas.active) return;
        without_pen([&](HDC dc) { Ellipse(dc, left, top, plus_one(right), plus_one(bottom)); });
    });
}

extern "C" VX_API void VX_CALL ImagePolylineEx(int32_t count, const vx_point *points) {
    vartelix::guarded([&] {
        if (!g_canvas.active || count < 2) return;
        Polyline(g_canvas.dc, as_points(points), count);
    });
}

extern "C" VX_API void VX_CALL ImageFillPolylineEx(int32_t count, const vx_point *points) {
    vartelix::guarded([&] {
        if (!g_canvas.active || count < 2) return;
        without_pen([&](HDC dc) { vartelix::shapes::fill_polygon_through_path(dc, count, points); });
    });
}

extern "C" VX_API void VX_CALL ImageMoveTo(int32_t x, int32_t y) {
    vartelix::guarded([&] {
        if (g_canvas.active) MoveToEx(g_canvas.dc, x, y, nullptr);
    });
}

extern "C" VX_API void VX_CALL ImageLineToEx(int32_t x, int32_t y) {
    vartelix::guarded([&] {
        if (g_canvas.active) LineTo(g_canvas.dc, x, y);
    });
}

extern "C" VX_API void VX_CALL ImageBezierToEx(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                               int32_t x3, int32_t y3) {
    vartelix::guarded([&] {
        if (!g_canvas.active) return;
        const POINT points[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
        PolyBezierTo(g_canvas.dc, points, 3);
    });
}
