// Lines and curves from the current position.
//
// While the context's path is open these calls only record their segments
// into it; otherwise they stroke them at once with the selected pen. Either
// way they move the current position as the platform does: LineTo and
// PolyBezierTo to their last point, Polyline not at all.
#include <vector>

#include "draw/stroke_figures.h"
#include "gdi/objects.h"
#include "stroke/bezier.h"
#include "trace/trace.h"
#include "vxp/gdi.h"

using namespace vxp;
using namespace vxp::gdi;

namespace {

// The points in device pixels: the caller's own array when the context maps
// one unit to one pixel, otherwise a mapped copy.
const POINT *device_points(const DeviceContext &d, const POINT *points, size_t n) {
    if (d.xf.identity) return points;
    static thread_local std::vector<POINT> mapped;
    mapped.resize(n);
    for (size_t i = 0; i < n; ++i) mapped[i] = d.xf.to_device(points[i]);
    return mapped.data();
}

}  // namespace

static BOOL LineTo_body(HDC dc, int x, int y) {
    DeviceContext *d = dc_of(dc);
    if (!d) return FALSE;
    POINT from = d->to_device(d->position), to = d->to_device(POINT{x, y});
    d->position = POINT{x, y};
    if (d->path.open()) {
        d->path.line_to(from, to);
        return TRUE;
    }
    if (const Pen *pen = selected_pen(*d)) {
        const POINT pts[2] = {from, to};
        draw::stroke_points(*d, *pen, pts, 2, false);
    }
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) noexcept {
    return vxp::trace::enter("LineTo", BOOL(FALSE), [&] { return LineTo_body(dc, x, y); }, dc, x, y);
}

static BOOL Polyline_body(HDC dc, const POINT *points, int count) {
    DeviceContext *d = dc_of(dc);
    if (!d || !points || count < 2) return FALSE;
    points = device_points(*d, points, size_t(count));
    if (d->path.open()) {
        d->path.move_to(points[0]);
        for (int i = 1; i < count; ++i) d->path.line_to(points[i - 1], points[i]);
        return TRUE;
    }
    if (const Pen *pen = selected_pen(*d)) draw::stroke_points(*d, *pen, points, size_t(count), false);
    return TRUE;
}

BOOL Polyline(HDC dc, const POINT *points, int count) noexcept {
    return vxp::trace::enter("Polyline", BOOL(FALSE),
        [&] { return Polyline_body(dc, points, count); }, dc, count);
}

static BOOL PolyBezierTo_body(HDC dc, const POINT *points, DWORD count) {
    DeviceContext *d = dc_of(dc);
    // Each segment takes three points: two control points and its end.
    if (!d || !points || count == 0 || count % 3 != 0) return FALSE;
    POINT from = d->to_device(d->position);
    d->position = points[count - 1];
    points = device_points(*d, points, count);
    if (d->path.open()) {
        for (DWORD i = 0; i < count; i += 3) {
            d->path.bezier_to(from, points[i], points[i + 1], points[i + 2]);
            from = points[i + 2];
        }
        return TRUE;
    }
    // Reused from call to call: flattening costs no allocation once warm.
    static thread_local std::vector<POINT> pts;
    pts.clear();
    pts.push_back(from);
    for (DWORD i = 0; i < count; i += 3) {
        stroke::flatten_bezier(from, points[i], points[i + 1], points[i + 2], pts);
        from = points[i + 2];
    }
    // A curve that flattens to its start point alone is a zero-length line.
    if (const Pen *pen = selected_pen(*d)) draw::stroke_points(*d, *pen, pts.data(), pts.size(), false);
    return TRUE;
}

BOOL PolyBezierTo(HDC dc, const POINT *points, DWORD count) noexcept {
    return vxp::trace::enter("PolyBezierTo", BOOL(FALSE),
        [&] { return PolyBezierTo_body(dc, points, count); }, dc, count);
}
