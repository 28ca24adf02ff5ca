// Polygons, poly-polygons and poly-polylines, Bezier runs that start at
// their own first point, and the elliptic arcs (Arc, ArcTo, AngleArc, Chord,
// Pie). Each is built as figures in device pixels and then filled with the
// brush by the fill mode and outlined with the pen, or, while the context's
// path is open, recorded into the path instead.
//
// Arcs run counter-clockwise as seen on the screen by default (the arc
// direction), from the ray through the start point to the ray through the
// end point, on the ellipse of the box with its right and bottom edge
// excluded; they are made of Bezier quarters at most, mapped point by point.
#include <algorithm>
#include <cmath>
#include <vector>

#include "draw/brush_source.h"
#include "draw/shape_paint.h"
#include "draw/stroke_figures.h"
#include "draw/target.h"
#include "gdi/objects.h"
#include "path/path_fill.h"
#include "raster/painter.h"
#include "stroke/bezier.h"
#include "trace/trace.h"
#include "vxp/gdi.h"
#include "vxp/gdi_path.h"
#include "vxp/gdi_shapes.h"

using namespace vxp;
using namespace vxp::gdi;

namespace vxp::draw {

// The fill runs before the outline, so the pen's pixels land on top of the brush's where the two
// overlap. A context whose target is not drawable returns before either step.
void fill_and_stroke(DeviceContext &d, const path::Path &shape, bool fill, bool stroke) {
    draw::Target target(d);
    if (!target.drawable()) return;
    raster::Surface &s = target.surface();
    if (fill) {
        raster::PaintSource src;
        // Without a usable brush source only the fill is skipped; the outline below does not
        // depend on it.
        if (draw::selected_brush_source(d, s, src)) {
            raster::Painter painter(s, d.rop2, std::move(src));
            target.paint(painter, [&](raster::SpanSink &sink) {
                path::fill_spans(shape, d.fill_mode, s.width(), s.height(), sink);
            });
        }
    }
    if (stroke) {
        std::vector<Figure> figures;
        for (path::FlatFigure &f : path::flatten(shape)) {
            // A figure with fewer than two points has no segment to stroke, so it never reaches
            // the stroker.
            if (f.points.size() < 2) continue;
            figures.emplace_back();
            figures.back().points = std::move(f.points);
            figures.back().closed = f.closed;
        }
        stroke_figures(d, figures);
    }
}

// Replays the recorded points as calls on the target path. `at` follows the end of the last
// segment, because line_to and bezier_to take their start point explicitly.
void append_path(path::Path &into, const path::Path &shape) {
    const std::vector<POINT> &p = shape.points();
    const std::vector<BYTE> &t = shape.types();
    POINT at{0, 0};
    for (size_t i = 0; i < p.size(); ++i) {
        // The close flag shares the byte with the point type, so it is masked off before the type
        // is compared and tested on its own below.
        BYTE kind = t[i] & ~PT_CLOSEFIGURE;
        if (kind == PT_MOVETO) {
            into.move_to(p[i]);
            at = p[i];
        } else if (kind == PT_BEZIERTO && i + 2 < p.size()) {
            into.bezier_to(at, p[i], p[i + 1], p[i + 2]);
            at = p[i + 2];
            // With the loop's own increment this steps over all three points of the curve. It also
            // leaves i on the curve's end point, whose type byte is the one the close test below
            // must read.
            i += 2;
        } else {
            into.line_to(at, p[i]);
            at = p[i];
        }
        if (t[i] & PT_CLOSEFIGURE) into.close_figure();
    }
}

}  // namespace vxp::draw

namespace {

// Builds figures in device pixels from logical points.
class Builder {
public:
    // The transform is held by reference, so the context must outlive the builder. The shape is
    // begun here and ended in finish(), which makes a builder good for one shape.
    explicit Builder(const DeviceContext &d) : t_(d.xf) { shape_.begin(); }
    POINT map(POINT p) const { return t_.identity ? p : t_.to_device(p); }
    // Takes fractional logical coordinates, so points computed on an ellipse are rounded once,
    // after the transform, and not before it as well.
    POINT map(double x, double y) const { return t_.to_device(x, y); }
    void move(POINT device) { shape_.move_to(at_ = device); }
    void line(POINT device) {
        shape_.line_to(at_, device);
        at_ = device;
    }
    void bezier(POINT a, POINT b, POINT c) {
        shape_.bezier_to(at_, a, b, c);
        at_ = c;
    }
    void close() { shape_.close_figure(); }
    path::Path &finish() {
        shape_.end();
        return shape_;
    }

private:
    const Transform &t_;
    path::Path shape_;
    // Device position where the last move, line or curve ended, and so the start of the next
    // segment. It is separate from the context's own position, which callers update themselves in
    // logical units.
    POINT at_{0, 0};
};

// Common end of the figure calls. An open path takes the shape whole, and then neither brush nor
// pen is used and the fill and stroke flags have no effect.
BOOL finish(DeviceContext &d, Builder &b, bool fill, bool stroke) {
    path::Path &shape = b.finish();
    if (d.path.open()) {
        draw::append_path(d.path, shape);
        return TRUE;
    }
    draw::fill_and_stroke(d, shape, fill, stroke);
    return TRUE;
}

// The points of all figures lie end to end in one array and `at` is the index where the current
// figure starts: with counts {3, 4} the figures start at 0 and 3.
BOOL poly_figures(HDC dc, const POINT *points, const INT *counts, int figures, bool closed) {
    DeviceContext *d = dc_of(dc);
    if (!d || !points || !counts || figures <= 0) return FALSE;
    Builder b(*d);
    size_t at = 0;
    for (int f = 0; f < figures; ++f) {
        // A count that is too small fails the whole call. The figures before it exist only in the
        // local builder, so nothing has been drawn or recorded by then.
        if (counts[f] < (closed ? 2 : 2)) return FALSE;
        b.move(b.map(points[at]));
        for (int i = 1; i < counts[f]; ++i) b.line(b.map(points[at + size_t(i)]));
        if (closed) b.close();
        at += size_t(counts[f]);
    }
    return finish(*d, b, closed, true);
}

// Centre and radii in logical units, kept as doubles because a box with an even number of pixels
// across has its centre between two of them.
struct Oval {
    double cx, cy, rx, ry;
};

// Corners may come in either order. For a box from 0 to 11 the last included pixel is 10, giving
// centre 5 and radius 5. Subtracting 1.0 does the step in double, so it cannot overflow an int.
Oval ellipse_of(int left, int top, int right, int bottom) {
    double l = std::min(left, right), r = std::max(left, right) - 1.0;
    double t = std::min(top, bottom), b = std::max(top, bottom) - 1.0;
    // A box of no width would end one pixel before it starts; it is pulled back to a radius of
    // zero rather than a negative one. The height is treated alike.
    if (r < l) r = l;
    if (b < t) b = t;
    return Oval{(l + r) / 2, (t + b) / 2, (r - l) / 2, (b - t) / 2};
}

// Angle on the screen, counter-clockwise from the right, of the ray from the
// centre through (x, y) in the ellipse's own (circle) parameter.
double angle_to(const Oval &e, double x, double y) {
    // Screen y grows downward, so dy is flipped to make angles grow counter-clockwise. Dividing by
    // the radii turns the ellipse into a unit circle: with radii 20 and 10, the offset (20, 10)
    // becomes (1, 1), or 45 degrees, and the ellipse's point at that parameter lies on the same
    // ray. A zero radius is left undivided.
    double dx = x - e.cx, dy = e.cy - y;
    if (e.rx > 0) dx /= e.rx;
    if (e.ry > 0) dy /= e.ry;
    // A point at the centre gives no direction; it counts as pointing right.
    if (dx == 0 && dy == 0) return 0;
    return std::atan2(dy, dx);
}

// Inverse of angle_to: the device pixel at parameter a, with the sine subtracted because y grows
// downward.
POINT on(const Builder &b, const Oval &e, double a) {
    return b.map(e.cx + e.rx * std::cos(a), e.cy - e.ry * std::sin(a));
}

// The arc from angle a0 sweeping by `sweep` (positive: counter-clockwise),
// continuing the current figure from its point at a0.
void arc_segments(Builder &b, const Oval &e, double a0, double sweep) {
    // One curve per quarter turn or part of it. The small subtraction keeps rounding noise in an
    // exact multiple from adding a curve: three quarters give 3, not 4. The lower bound of 1 keeps
    // the division below valid.
    int n = std::max(1, int(std::ceil(std::fabs(sweep) / (M_PI / 2) - 1e-9)));
    // k is the length of the control arms on the unit circle, about 0.5523 for a full quarter. It
    // takes the sign of the step, so a clockwise sweep turns the arms round without a separate
    // case.
    double step = sweep / n, k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < n; ++i) {
        double s = a0 + step * i, t = s + step;
        double x0 = std::cos(s), y0 = std::sin(s), x1 = std::cos(t), y1 = std::sin(t);
        auto pt = [&](double cx, double cy) { return b.map(e.cx + e.rx * cx, e.cy - e.ry * cy); };
        // The control points lie on the tangents at both ends: forward from the start, backward
        // from the end. Each is mapped to device pixels separately.
        b.bezier(pt(x0 - k * y0, y0 + k * x0), pt(x1 + k * y1, y1 - k * x1), pt(x1, y1));
    }
}

// Brings the difference of the angles to the sign of the arc direction. From 0 to 90 degrees it is
// +90 counter-clockwise and -270 clockwise. Equal angles become a full turn, since zero is also
// adjusted in both directions.
double sweep_of(const DeviceContext &d, double a0, double a1) {
    double sweep = a1 - a0;
    if (d.arc_direction == AD_CLOCKWISE) {
        while (sweep >= 0) sweep -= 2 * M_PI;
    } else {
        while (sweep <= 0) sweep += 2 * M_PI;
    }
    return sweep;
}

enum class ArcKind { Arc, ArcTo, Chord, Pie };

// The four kinds differ in how the figure begins, whether it is closed and filled, and whether the
// current position moves; the arc between is the same.
BOOL arc_call(HDC dc, ArcKind kind, int l, int t, int r, int bot, int xs, int ys, int xe, int ye) {
    DeviceContext *d = dc_of(dc);
    if (!d) return FALSE;
    Oval e = ellipse_of(l, t, r, bot);
    double a0 = angle_to(e, xs, ys), a1 = angle_to(e, xe, ye);
    double sweep = sweep_of(*d, a0, a1);
    Builder b(*d);
    if (kind == ArcKind::ArcTo) {
        // A straight line joins the current position to the arc's start, in the same figure, so
        // the pen strokes them together.
        b.move(b.map(d->position));
        b.line(on(b, e, a0));
    } else if (kind == ArcKind::Pie) {
        // Starting at the centre gives the first radius here; closing the figure later supplies
        // the second.
        b.move(b.map(e.cx, e.cy));
        b.line(on(b, e, a0));
    } else {
        b.move(on(b, e, a0));
    }
    arc_segments(b, e, a0, sweep);
    const bool closed = kind == ArcKind::Chord || kind == ArcKind::Pie;
    if (closed) b.close();
    // The position is kept in logical units, so the end is computed again from the ellipse rather
    // than taken from the builder, which holds device pixels. The line to the old position was
    // added above, before this overwrites it.
    if (kind == ArcKind::ArcTo)
        d->position = POINT{round_to_long(e.cx + e.rx * std::cos(a0 + sweep)),
                            round_to_long(e.cy - e.ry * std::sin(a0 + sweep))};
    return finish(*d, b, closed, true);
}

}  // namespace

static BOOL Polygon_body(HDC dc, const POINT *points, int count) {
    const INT counts[1] = {count};
    return poly_figures(dc, points, counts, 1, true);
}

BOOL Polygon(HDC dc, const POINT *points, int count) noexcept {
    return vxp::trace::enter("Polygon", BOOL(FALSE),
        [&] { return Polygon_body(dc, points, count); }, dc, count);
}

static BOOL PolyPolygon_body(HDC dc, const POINT *points, const INT *counts, int figures) {
    return poly_figures(dc, points, counts, figures, true);
}

BOOL PolyPolygon(HDC dc, const POINT *points, const INT *counts, int figures) noexcept {
    return vxp::trace::enter("PolyPolygon", BOOL(FALSE),
        [&] { return PolyPolygon_body(dc, points, counts, figures); }, dc, figures);
}

static BOOL PolyPolyline_body(HDC dc, const POINT *points, const DWORD *counts, DWORD figures) {
    DeviceContext *d = dc_of(dc);
    if (!d || !points || !counts || figures == 0) return FALSE;
    size_t at = 0;
    for (DWORD f = 0; f < figures; ++f) {
        // Each run goes through Polyline, which handles the mapping, an open path and the pen, and
        // leaves the current position alone. A run of fewer than two points is skipped, but its
        // count still advances the index so later runs stay aligned.
        if (counts[f] >= 2) Polyline(dc, points + at, int(counts[f]));
        at += counts[f];
    }
    return TRUE;
}

BOOL PolyPolyline(HDC dc, const POINT *points, const DWORD *counts, DWORD figures) noexcept {
    return vxp::trace::enter("PolyPolyline", BOOL(FALSE),
        [&] { return PolyPolyline_body(dc, points, counts, figures); }, dc, figures);
}

static BOOL PolylineTo_body(HDC dc, const POINT *points, DWORD count) {
    DeviceContext *d = dc_of(dc);
    if (!d || !points || count == 0) return FALSE;
    Builder b(*d);
    // The old position starts the figure, so even one point gives a segment. It must be read
    // before the assignment below.
    b.move(b.map(d->position));
    for (DWORD i = 0; i < count; ++i) b.line(b.map(points[i]));
    d->position = points[count - 1];
    return finish(*d, b, false, true);
}

BOOL PolylineTo(HDC dc, const POINT *points, DWORD count) noexcept {
    return vxp::trace::enter("PolylineTo", BOOL(FALSE),
        [&] { return PolylineTo_body(dc, points, count); }, dc, count);
}

static BOOL PolyBezier_body(HDC dc, const POINT *points, DWORD count) {
    DeviceContext *d = dc_of(dc);
    // One start point plus three per curve: 4, 7, 10 and so on. The current position is neither
    // read nor moved.
    if (!d || !points || count < 4 || (count - 1) % 3 != 0) return FALSE;
    Builder b(*d);
    b.move(b.map(points[0]));
    for (DWORD i = 1; i + 2 < count; i += 3) b.bezier(b.map(points[i]), b.map(points[i + 1]), b.map(points[i + 2]));
    return finish(*d, b, false, true);
}

BOOL PolyBezier(HDC dc, const POINT *points, DWORD count) noexcept {
    return vxp::trace::enter("PolyBezier", BOOL(FALSE),
        [&] { return PolyBezier_body(dc, points, count); }, dc, count);
}

static BOOL Arc_body(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return arc_call(dc, ArcKind::Arc, l, t, r, b, xs, ys, xe, ye);
}

BOOL Arc(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) noexcept {
    return vxp::trace::enter("Arc", BOOL(FALSE),
        [&] { return Arc_body(dc, l, t, r, b, xs, ys, xe, ye); }, dc, l, t, r, b);
}
static BOOL ArcTo_body(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return arc_call(dc, ArcKind::ArcTo, l, t, r, b, xs, ys, xe, ye);
}

BOOL ArcTo(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) noexcept {
    return vxp::trace::enter("ArcTo", BOOL(FALSE),
        [&] { return ArcTo_body(dc, l, t, r, b, xs, ys, xe, ye); }, dc, l, t, r, b);
}
static BOOL Chord_body(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return arc_call(dc, ArcKind::Chord, l, t, r, b, xs, ys, xe, ye);
}

BOOL Chord(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) noexcept {
    return vxp::trace::enter("Chord", BOOL(FALSE),
        [&] { return Chord_body(dc, l, t, r, b, xs, ys, xe, ye); }, dc, l, t, r, b);
}
static BOOL Pie_body(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return arc_call(dc, ArcKind::Pie, l, t, r, b, xs, ys, xe, ye);
}

BOOL Pie(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) noexcept {
    return vxp::trace::enter("Pie", BOOL(FALSE),
        [&] { return Pie_body(dc, l, t, r, b, xs, ys, xe, ye); }, dc, l, t, r, b);
}

static BOOL AngleArc_body(HDC dc, int x, int y, DWORD radius, float start, float sweep) {
    DeviceContext *d = dc_of(dc);
    // Infinite or NaN angles are refused before they reach the clamp and the trigonometry.
    if (!d || radius > 0x7FFFFFFF || !std::isfinite(start) || !std::isfinite(sweep)) return FALSE;
    Oval e{double(x), double(y), double(radius), double(radius)};
    // Degrees become radians, and the sweep is held to ten turns either way, which bounds the work
    // at 40 curves. The sign of the sweep alone gives the direction; the context's arc direction
    // is not consulted.
    double a0 = double(start) * M_PI / 180, sw = std::clamp(double(sweep), -3600.0, 3600.0) * M_PI / 180;
    Builder b(*d);
    b.move(b.map(d->position));
    b.line(on(b, e, a0));
    // With no sweep, only the line to the start point is drawn; arc_segments would add a
    // degenerate curve.
    if (sw != 0) arc_segments(b, e, a0, sw);
    d->position = POINT{round_to_long(e.cx + e.rx * std::cos(a0 + sw)), round_to_long(e.cy - e.ry * std::sin(a0 + sw))};
    return finish(*d, b, false, true);
}

BOOL AngleArc(HDC dc, int x, int y, DWORD radius, float start, float sweep) noexcept {
    return vxp::trace::enter("AngleArc", BOOL(FALSE),
        [&] { return AngleArc_body(dc, x, y, radius, start, sweep); }, dc, x, y, radius);
}

static int SetArcDirection_body(HDC dc, int direction) {
    DeviceContext *d = dc_of(dc);
    // Zero means failure and is neither of the two direction values, so a caller can tell it from
    // a previous direction. sweep_of reads the setting at each arc call.
    if (!d || (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE)) return 0;
    int old = d->arc_direction;
    d->arc_direction = direction;
    return old;
}

int SetArcDirection(HDC dc, int direction) noexcept {
    return vxp::trace::enter("SetArcDirection", int(0),
        [&] { return SetArcDirection_body(dc, direction); }, dc, direction);
}
