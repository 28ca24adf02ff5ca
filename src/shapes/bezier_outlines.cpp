// Rounded rectangles and ellipses outlined with the current pen, built by the
// library itself from a move, lines and one cubic Bezier segment per quarter,
// so that they also work inside a path.
//
// The arithmetic is 32-bit integer throughout. A quarter's control points
// lie at control_offset(radius) from its two ends, 0.56 of the radius rounded
// to the nearest integer, halves upwards. The outlines start at the top and
// run clockwise on the canvas; none is closed, so inside a path the figure
// ends where it began and stays open until the host closes it.
#include "canvas/export_boundary.h"
#include "canvas/wrapping.h"
#include "shapes/shapes_internal.h"

using vartelix::g_canvas;

namespace vartelix::shapes {

// Exposed for tests: 0.56 * |d| rounded, halves up. The products wrap as
// 32-bit integers do (far beyond any canvas) instead of being undefined.
int32_t control_offset(int32_t d) {
    uint32_t a = d < 0 ? 0u - uint32_t(d) : uint32_t(d);
    return int32_t(a * 56u + 50u) / 100;
}

}  // namespace vartelix::shapes

namespace {

using vartelix::shapes::control_offset;

int32_t half(int32_t v) { return v / 2; }  // truncates toward zero, as C++ division does

using vartelix::wrapping::add;
using vartelix::wrapping::sub;

// One cubic Bezier segment from the current position.
void cubic_to(HDC dc, POINT c1, POINT c2, POINT end) {
    const POINT points[3] = {c1, c2, end};
    PolyBezierTo(dc, points, 3);
}

}  // namespace

extern "C" VX_API void VX_CALL ImageRoundRectEx(int32_t L, int32_t T, int32_t R, int32_t B,
                                                int32_t W, int32_t H) {
    vartelix::guarded([&] {
        if (!g_canvas.active) return;
        if (W == 0 || H == 0) {
            ImageRectangleEx(L, T, R, B);
            return;
        }
        HDC dc = g_canvas.dc;
        const int32_t dx = sub(R, L), dy = sub(B, T);
        if (W > dx) W = dx;
        if (H > dy) H = dy;
        const int32_t rx = half(W), ry = half(H);
        const int32_t kx = control_offset(rx), ky = control_offset(ry);
        const int32_t left = add(L, rx), right = sub(R, rx), top = add(T, ry), bottom = sub(B, ry);
        MoveToEx(dc, left, T, nullptr);
        if (dx != 0) LineTo(dc, right, T);
        cubic_to(dc, {add(right, kx), T}, {R, sub(top, ky)}, {R, top});
        if (dy != 0) LineTo(dc, R, bottom);
        cubic_to(dc, {R, add(bottom, ky)}, {add(right, kx), B}, {right, B});
        if (dx != 0) LineTo(dc, left, B);
        cubic_to(dc, {sub(left, kx), B}, {L, add(bottom, ky)}, {L, bottom});
        if (dy != 0) LineTo(dc, L, top);
        cubic_to(dc, {L, sub(top, ky)}, {sub(left, kx), T}, {left, T});
    });
}

extern "C" VX_API void VX_CALL ImageEllipseEx(int32_t L, int32_t T, int32_t R, int32_t B) {
    vartelix::guarded([&] {
        if (!g_canvas.active) return;
        HDC dc = g_canvas.dc;
        // The centre comes from R and B as given, the extremes from R + 1 and B + 1.
        const int32_t cx = add(L, half(sub(R, L))), cy = add(T, half(sub(B, T)));
        const int32_t R1 = add(R, 1), B1 = add(B, 1);
        const int32_t kR = control_offset(sub(R1, cx)), kL = control_offset(sub(cx, L));
        const int32_t kT = control_offset(sub(cy, T)), kB = control_offset(sub(B1, cy));
        MoveToEx(dc, cx, T, nullptr);
        cubic_to(dc, {add(cx, kR), T}, {R1, sub(cy, kT)}, {R1, cy});
        cubic_to(dc, {R1, add(cy, kB)}, {add(cx, kR), B1}, {cx, B1});
        cubic_to(dc, {sub(cx, kL), B1}, {L, add(cy, kB)}, {L, cy});
        cubic_to(dc, {L, sub(cy, kT)}, {sub(cx, kL), T}, {cx, T});
    });
}
