// Shapes drawn with a pen or brush made for the one call.
//
// Each call leaves the canvas's current pen and brush as it found them: it
// selects its own tool (and the stock null brush or pen for the other half
// of a closed shape) for the drawing call alone (canvas/tool_selection.h).
#include "canvas/export_boundary.h"
#include "shapes/shapes_internal.h"

using vartelix::g_canvas;
using vartelix::shapes::as_points;
using vartelix::plus_one;

namespace {

// The outline members: own pen, and for closed figures the null brush.
template <class Draw>
void with_own_pen(int32_t width, vx_color color, bool closed, Draw draw) {
    // Holds the selection for this scope, so draw has to run before the function returns; a
    // drawing call made after that would no longer use the pen made here.
    vartelix::ToolSelection tools(g_canvas.dc);
    tools.select_own(CreatePen(PS_SOLID, width, color));
    // Rectangle, RoundRect and Ellipse also fill their interior with the selected brush, so
    // without the null brush an outline would paint over what it encloses. Lines, polylines and
    // Beziers use no brush, which is why their callers pass false.
    if (closed) tools.select_stock(NULL_BRUSH);
    draw(g_canvas.dc);
}

// The fill members: the null pen and an own solid brush.
template <class Draw>
void with_own_brush(vx_color color, Draw draw) {
    vartelix::ToolSelection tools(g_canvas.dc);
    // The same closed-shape calls would otherwise trace the edge with the canvas's current pen,
    // around a fill that is meant to have no outline.
    tools.select_stock(NULL_PEN);
    tools.select_own(CreateSolidBrush(color));
    draw(g_canvas.dc);
}

}  // namespace

// Leaves the current position at (x2, y2), because LineTo moves it there; a following ImageLineTo
// or ImageBezierTo continues from that point.
extern "C" VX_API void VX_CALL ImageLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                         int32_t pen_width, vx_color color) {
    vartelix::guarded([&] {
        if (!g_canvas.active) return;
        // The move comes before the pen exists, as the platform calls are ordered.
        MoveToEx(g_canvas.dc, x1, y1, nullptr);
        with_own_pen(pen_width, color, false, [&](HDC dc) { LineTo(dc, x2, y2); });
    });
}

extern "C" VX_API void VX_CALL ImageRectangle(int32_t left, int32_t top, int32_t right,
                                              int32_t bottom, int32_t pen_width, vx_color color) {
    vartelix::guarded([&] {
        if (!g_canvas.active) return;
        // The platform leaves out the right and bottom edges of the box it is given, hence the
        // extra one: with left 0, right 9 and a pen one pixel wide, Rectangle gets 10 and the
        // outline runs from column 0 to column 9.
        with_own_pen(pen_width, color, true,
                     [&](HDC dc) { Rectangle(dc, left, top, plus_one(right), plus_one(bottom)); });
    });
}

extern "C" VX_API void VX_CALL ImageFillRect(int32_t left, int32_t top, int32_t right,
                                             int32_t bottom, vx_color color) {
    vartelix::guarded([&] {
        if (!g_canvas.active) return;
        // With a null pen the platform makes the figure one pixel smaller in width and height. For
        // left 0 and right 10, Rectangle gets 11 and fills columns 0 to 9.
        with_own_brush(color, [&](HDC dc) { Rectangle(dc, left, top, plus_one(right), plus_one(bottom)); });
    });
}

extern "C" VX_API void VX_CALL ImageRoundRect(int32_t left, int32_t top, int32_t right,
                                              int32_t bottom, int32_t corner_width,
                                              int32_t corner_height, int32_t pen_width,
                                              vx_color color) {
    vartelix::guarded([&] {
        if (!g_canvas.active) return;
        with_own_pen(pen_width, color, true, [&](HDC dc) {
            // The corner sizes are the full width and height of the corner ellipse, not radii, and
            // go on unchanged; only the box's far edges are extended.
            RoundRect(dc, left, top, plus_one(right), plus_one(bottom), corner_width, corner_height);
        });
    });
}

extern "C" VX_API void VX_CALL ImageFillRoundRect(int32_t left, int32_t top, int32_t right,
                                                  int32_t bottom, int32_t corner_width,
                                                  int32_t corner_height, vx_color color) {
    vartelix::guarded([&] {
        if (!g_canvas.active) return;
        with_own_brush(color, [&](HDC dc) {
            RoundRect(dc, left, top, plus_one(right), plus_one(bottom), corner_width, corner_height);
        });
    });
}

extern "C" VX_API void VX_CALL ImageEllipse(int32_t left, int32_t top, int32_t right,
                                            int32_t bottom, int32_t pen_width, vx_color color) {
    vartelix::guarded([&] {
        if (!g_canvas.active) return;
        // The ellipse is inscribed in the extended box, so its rightmost and lowest points reach
        // right and bottom themselves.
        with_own_pen(pen_width, color, true,
                     [&](HDC dc) { Ellipse(dc, left, top, plus_one(right), plus_one(bottom)); });
    });
}

extern "C" VX_API void VX_CALL ImageFillEllipse(int32_t left, int32_t top, int32_t right,
                                                int32_t bottom, vx_color color) {
    vartelix::guarded([&] {
        if (!g_canvas.active) return;
        with_own_brush(color, [&](HDC dc) { Ellipse(dc, left, top, plus_one(right), plus_one(bottom)); });
    });
}

extern "C" VX_API void VX_CALL ImagePolyline(int32_t count, const vx_point *points,
                                             int32_t pen_width, vx_color color) {
    vartelix::guarded([&] {
        // Fewer than two points make no line; the test also stops zero and negative counts before
        // a pen is made or the points are read.
        if (!g_canvas.active || count < 2) return;
        // Polyline neither starts from the current position nor moves it, unlike ImageLineTo and
        // ImageBezierTo.
        with_own_pen(pen_width, color, false, [&](HDC dc) { Polyline(dc, as_points(points), count); });
    });
}

extern "C" VX_API void VX_CALL ImageFillPolyline(int32_t count, const vx_point *points,
                                                 vx_color color) {
    vartelix::guarded([&] {
        if (!g_canvas.active || count < 2) return;
        // The whole path sequence runs inside the callback because FillPath paints with the brush
        // selected at that moment. The host need not repeat the first point, since filling closes
        // the figure.
        with_own_brush(color, [&](HDC dc) {
            vartelix::shapes::fill_polygon_through_path(dc, count, points);
        });
    });
}

extern "C" VX_API void VX_CALL ImageLineTo(int32_t x, int32_t y, int32_t pen_width,
                                           vx_color color) {
    vartelix::guarded([&] {
        if (!g_canvas.active) return;
        // Starts wherever the last move or line ended and leaves the position at (x, y), so
        // successive calls chain even with different pens.
        with_own_pen(pen_width, color, false, [&](HDC dc) { LineTo(dc, x, y); });
    });
}

extern "C" VX_API void VX_CALL ImageBezierTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                             int32_t x3, int32_t y3, int32_t pen_width,
                                             vx_color color) {
    vartelix::guarded([&] {
        if (!g_canvas.active) return;
        // The first two points are the controls and the third is the end; the curve's start is the
        // current position, which then moves to (x3, y3).
        const POINT points[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
        with_own_pen(pen_width, color, false, [&](HDC dc) { PolyBezierTo(dc, points, 3); });
    });
}
