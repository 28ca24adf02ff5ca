// Rectangle, RoundRect and Ellipse: a closed shape in a box (normalised,
// right and bottom edge excluded), outlined with the pen, filled with the
// brush.
//   - null pen: the brush alone; a rectangle comes out one column and one
//     row short (the documented "one pixel less").
//   - one-pixel pen: the outline is the boundary of the shape's pixels
//     (shape_spans.h) and the brush fills inside it; styled pens walk the
//     outline as a closed figure.
//   - wide pen: a rectangle's outline is a band around its edge; an ellipse's
//     or rounded rectangle's is its one-pixel outline stroked as a wide
//     polyline (wide_curve_outline). PS_INSIDEFRAME keeps the pen inside the box.
// In an open path the shapes are recorded as closed figures on the box's
// last column and row, so filling the path covers the shape's interior.
#include <algorithm>
#include <cmath>
#include <vector>

#include "draw/brush_source.h"
#include "draw/shape_paint.h"
#include "draw/shape_spans.h"
#include "draw/stroke_figures.h"
#include "draw/target.h"
#include "gdi/objects.h"
#include "raster/painter.h"
#include "raster/polygon_fill.h"
#include "stroke/bezier.h"
#include "trace/trace.h"
#include "vxp/gdi.h"

using namespace vxp;
using namespace vxp::gdi;

namespace {

constexpr double kKappa = 0.5522847498;  // control points of a quarter ellipse

struct Box {
    int64_t l, t, r, b;  // r and b excluded
};

Box normalise(int left, int top, int right, int bottom) {
    return Box{std::min<int64_t>(left, right), std::min<int64_t>(top, bottom),
               std::max<int64_t>(left, right), std::max<int64_t>(top, bottom)};
}

// A closed figure of lines and Bezier segments, for a path or a stroke.
struct CurveFigure {
    POINT start{};
    struct Segment {
        bool bezier;
        POINT p[3];  // a line uses p[0]
    };
    std::vector<Segment> segments;
    void line(POINT p) { segments.push_back({false, {p, p, p}}); }
    void bezier(POINT a, POINT b, POINT c) { segments.push_back({true, {a, b, c}}); }
};

// To whole pixels, kept in the 32-bit range: a box at the end of the range
// records its edges one past it (right and bottom less one).
LONG to_long(double v) { return LONG(std::clamp(v, double(INT32_MIN), double(INT32_MAX))); }
LONG rnd(double v) { return to_long(std::floor(v + 0.5)); }
LONG clamp_coord(int64_t v) { return LONG(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The ellipse of the box's pixels, starting at the right extreme and running
// counter-clockwise on the screen, as the platform records it.
CurveFigure ellipse_figure(double L, double T, double R, double B) {
    // The control offsets come from the whole box (right and bottom
    // excluded), half a pixel more than the radii of the points.
    double cx = (L + R) / 2, cy = (T + B) / 2, kx = kKappa * (R - L + 1) / 2, ky = kKappa * (B - T + 1) / 2;
    LONG l = rnd(L), t = rnd(T), r = rnd(R), b = rnd(B);
    CurveFigure f;
    f.start = {r, rnd(cy)};
    f.bezier({r, rnd(cy - ky)}, {rnd(cx + kx), t}, {rnd(cx), t});
    f.bezier({rnd(cx - kx), t}, {l, rnd(cy - ky)}, {l, rnd(cy)});
    f.bezier({l, rnd(cy + ky)}, {rnd(cx - kx), b}, {rnd(cx), b});
    // The last quarter ends half a pixel above where the first began, as a
    // recorded path holds it; the close line joins them.
    f.bezier({rnd(cx + kx), b}, {r, rnd(cy + ky)}, {r, to_long(std::floor(cy))});
    return f;
}

CurveFigure round_rect_figure(double L, double T, double R, double B, double w, double h) {
    w = std::min(std::fabs(w), R - L);
    h = std::min(std::fabs(h), B - T);
    double rx = w / 2, ry = h / 2, kx = kKappa * rx, ky = kKappa * ry;
    LONG l = rnd(L), t = rnd(T), r = rnd(R), b = rnd(B);
    CurveFigure f;
    f.start = {r, rnd(T + ry)};
    f.bezier({r, rnd(T + ry - ky)}, {rnd(R - rx + kx), t}, {rnd(R - rx), t});
    f.line({rnd(L + rx), t});
    f.bezier({rnd(L + rx - kx), t}, {l, rnd(T + ry - ky)}, {l, rnd(T + ry)});
    f.line({l, rnd(B - ry)});
    f.bezier({l, rnd(B - ry + ky)}, {rnd(L + rx - kx), b}, {rnd(L + rx), b});
    f.line({rnd(R - rx), b});
    f.bezier({rnd(R - rx + kx), b}, {r, rnd(B - ry + ky)}, {r, rnd(B - ry)});
    return f;
}

CurveFigure rect_figure(const Box &box) {
    LONG l = clamp_coord(box.l), t = clamp_coord(box.t), r = clamp_coord(box.r - 1),
         b = clamp_coord(box.b - 1);
    CurveFigure f;
    f.start = {l, t};
    f.line({l, b});
    f.line({r, b});
    f.line({r, t});
    return f;
}

void record(path::Path &p, const CurveFigure &f) {
    p.move_to(f.start);
    POINT at = f.start;
    for (const auto &s : f.segments) {
        if (s.bezier) {
            p.bezier_to(at, s.p[0], s.p[1], s.p[2]);
            at = s.p[2];
        } else {
            p.line_to(at, s.p[0]);
            at = s.p[0];
        }
    }
    p.close_figure();
}

draw::Figure flatten(const CurveFigure &f) {
    draw::Figure out;
    out.closed = true;
    out.points.push_back(f.start);
    POINT at = f.start;
    for (const auto &s : f.segments) {
        if (s.bezier) {
            stroke::flatten_bezier(at, s.p[0], s.p[1], s.p[2], out.points);
            at = s.p[2];
        } else {
            if (s.p[0].x != at.x || s.p[0].y != at.y) out.points.push_back(s.p[0]);
            at = s.p[0];
        }
    }
    // The figure closes itself; a last point equal to the first adds nothing.
    if (out.points.size() > 1 && out.points.back().x == f.start.x && out.points.back().y == f.start.y)
        out.points.pop_back();
    return out;
}

enum class Shape { Rect, RoundRect, Ellipse };

struct ShapeCall {
    Shape shape;
    Box box;
    int64_t corner_w = 0, corner_h = 0;
};

// A corner three pixels wide loses its tips (shape_spans.cpp), and those rows
// stay empty. What fills them on the platform depends on the rows an earlier
// rounded rectangle left in a table, the history of the process rather than
// the call, so it is left out here.

void build_rows(const ShapeCall &c, const Box &box, draw::RowWindow win, draw::RowRuns &rows) {
    switch (c.shape) {
        case Shape::Rect: draw::rect_rows(box.l, box.t, box.r, box.b, win, rows); break;
        case Shape::Ellipse: draw::ellipse_rows(box.l, box.t, box.r, box.b, win, rows); break;
        case Shape::RoundRect:
            draw::round_rect_rows(box.l, box.t, box.r, box.b, c.corner_w, c.corner_h, win, rows);
            break;
    }
}

// The curve through the box's outer pixels (or `inset` pixels inside them),
// which a dashed or dotted pen walks.
CurveFigure curve_of(const ShapeCall &c, double inset) {
    double L = double(c.box.l) + inset, T = double(c.box.t) + inset;
    double R = double(c.box.r - 1) - inset, B = double(c.box.b - 1) - inset;
    if (R < L) L = R = (L + R) / 2;
    if (B < T) T = B = (T + B) / 2;
    if (c.shape == Shape::Ellipse) return ellipse_figure(L, T, R, B);
    return round_rect_figure(L, T, R, B, double(c.corner_w) - 2 * inset, double(c.corner_h) - 2 * inset);
}

// A box of the brush, cut to the surface: with no clip region, straight into
// the painter, row after row with no call between.
void fill_box(raster::Surface &, int l, int t, int r, int b, raster::Painter &painter) {
    painter.rect(l, t, r, b);
}
void fill_box(raster::Surface &s, int l, int t, int r, int b, raster::SpanSink &sink) {
    raster::fill_rect(s, l, t, r, b, sink);
}

void fill_rows_with_brush(DeviceContext &d, raster::Surface &s, const draw::RowRuns &rows,
                          void (*paint)(const draw::RowRuns &, raster::SpanSink &)) {
    raster::PaintSource src;
    if (!draw::selected_brush_source(d, s, src)) return;
    raster::Painter painter(s, d.rop2, std::move(src));
    draw::Target(d).paint(painter, [&](raster::SpanSink &sink) { paint(rows, sink); });
}

// The wide outline of a rectangle: the band between the pixel outline grown
// and shrunk by half the pen, filled as two rings by the even-odd rule.
void wide_rect_outline(DeviceContext &d, raster::Surface &s, const Pen &pen, const Box &box,
                       bool inside_frame) {
    double half = double(pen.width) / 2;
    double L = double(box.l), T = double(box.t), R = double(box.r - 1), B = double(box.b - 1);
    if (inside_frame) {
        L += half;
        T += half;
        R = double(box.r) - half;
        B = double(box.b) - half;
        if (R < L) L = R = (L + R) / 2;
        if (B < T) T = B = (T + B) / 2;
    }
    std::vector<std::vector<raster::PointF>> rings;
    rings.push_back({{L - half, T - half}, {R + half, T - half}, {R + half, B + half}, {L - half, B + half}});
    if (R - L > 2 * half && B - T > 2 * half)
        rings.push_back({{L + half, T + half}, {R - half, T + half}, {R - half, B - half}, {L + half, B - half}});
    raster::SolidPainter painter(s, d.rop2, s.format().from_color(pen.color));
    draw::Target(d).paint(painter, [&](raster::SpanSink &sink) {
        raster::fill_polygon(rings, ALTERNATE, s.width(), s.height(), sink);
    });
}

// The wide outline of an ellipse or rounded rectangle: the shape's one-pixel
// outline taken as a closed figure through its pixels and stroked as a wide
// polyline is, a dot on every point and a band along every step, so the
// outline is as asymmetric top to bottom as an even pen's dot (up and left
// of its point, as on lines); odd pens follow the same rule, as lines do. On
// much wider pens the outline's steps show: each band is rounded to whole
// pixels by its own direction, so the edges come out ragged, as on a
// polyline through those points. Checked pixel for pixel on pens 2 wide
// around boxes of 1 to 41 pixels, round corners large and small.
//
// Only the rows from which the pen can reach the surface take part. Beyond
// twice the surface's height a pen is taken to reach no farther, which
// bounds the work a huge pen costs.
void wide_curve_outline(DeviceContext &d, const Pen &pen, const ShapeCall &c, int height) {
    const int64_t reach = std::min<int64_t>(pen.width / 2 + 2, 2 * int64_t(height) + 2);
    static thread_local draw::RowRuns rows;
    static thread_local std::vector<POINT> figure;
    build_rows(c, c.box, draw::RowWindow{-reach, height + reach}, rows);
    draw::outline_figure(rows, figure);
    draw::stroke_points(d, pen, figure.data(), figure.size(), true);
}

// With PS_INSIDEFRAME an ellipse or rounded rectangle is drawn whole, fill
// and outline, in the box shrunk so that the pen stays inside it: by w / 2 on
// the left and top and by (w - 1) / 2 on the right and bottom (an even pen
// reaches a pixel less that way), its corners by as much as the box. The fill
// then meets the pen as it does on the unshrunk shape, with no gap between.
ShapeCall inside_frame_of(const ShapeCall &c, int64_t w) {
    ShapeCall inner = c;
    Box &b = inner.box;
    b = {b.l + w / 2, b.t + w / 2, b.r - (w - 1) / 2, b.b - (w - 1) / 2};
    // A box narrower than the pen keeps its middle column or row.
    if (b.r <= b.l) {
        b.l = (b.l + b.r) / 2;
        b.r = b.l + 1;
    }
    if (b.b <= b.t) {
        b.t = (b.t + b.b) / 2;
        b.b = b.t + 1;
    }
    inner.corner_w = std::max<int64_t>(std::abs(c.corner_w) - (w - 1), 0);
    inner.corner_h = std::max<int64_t>(std::abs(c.corner_h) - (w - 1), 0);
    if (c.shape == Shape::RoundRect && (inner.corner_w == 0 || inner.corner_h == 0)) inner.shape = Shape::Rect;
    return inner;
}

// Records the shape's figure into the open path.
void record_shape(path::Path &into, const ShapeCall &c) {
    const Box &box = c.box;
    if (c.shape == Shape::Rect) {
        record(into, rect_figure(box));
        return;
    }
    CurveFigure f = c.shape == Shape::Ellipse
                        ? ellipse_figure(double(box.l), double(box.t), double(box.r - 1), double(box.b - 1))
                        : round_rect_figure(double(box.l), double(box.t), double(box.r - 1), double(box.b - 1),
                                            double(c.corner_w), double(c.corner_h));
    record(into, f);
}

// The shape with the null pen: its fill alone, one pixel less each way.
void paint_without_pen(DeviceContext &d, raster::Surface &s, const ShapeCall &c, draw::RowWindow win,
                       draw::RowRuns &rows) {
    const Box &box = c.box;
    // The documented one pixel less, which only the rectangle shows.
    if (c.shape == Shape::Rect || box.r - box.l <= 2 || box.b - box.t <= 2) {
        raster::PaintSource src;
        if (!draw::selected_brush_source(d, s, src)) return;
        raster::Painter painter(s, d.rop2, std::move(src));
        auto clamp = [](int64_t v) { return int(std::clamp<int64_t>(v, -1, raster::kFar)); };
        const int l = clamp(box.l), t = clamp(box.t), r = clamp(box.r - 1), b = clamp(box.b - 1);
        draw::Target(d).paint(painter, [&](auto &sink) { fill_box(s, l, t, r, b, sink); });
        return;
    }
    build_rows(c, box, win, rows);
    fill_rows_with_brush(d, s, rows, draw::paint_rows);
}

// The shape with a pen one pixel wide: the fill, then the outline, solid
// from the shape's own rows or styled along its figure. `rows` holds the
// shape's rows.
void paint_with_thin_pen(DeviceContext &d, raster::Surface &s, const Pen &pen, const ShapeCall &c,
                         draw::RowWindow win, const draw::RowRuns &rows) {
    const Box &box = c.box;
    const int style = pen.style & PS_STYLE_MASK;
    // In the advanced graphics mode the brush covers the rectangle without
    // the right and bottom edge the pen takes in, but at least a pixel each
    // way, before the pen draws the frame: mix modes that read the
    // destination then act twice on the frame's top and left.
    const bool dot = box.r - box.l == 1 && box.b - box.t == 1;
    if (c.shape == Shape::Rect && d.xf.graphics_mode == GM_ADVANCED && !dot) {
        static thread_local draw::RowRuns brushed;
        const Box under{box.l, box.t, std::max(box.r - 1, box.l + 1), std::max(box.b - 1, box.t + 1)};
        build_rows(c, under, win, brushed);
        fill_rows_with_brush(d, s, brushed, draw::paint_rows);
    } else {
        fill_rows_with_brush(d, s, rows, draw::paint_interior);
    }
    if (dot) return;  // no outline at all
    if (style == PS_SOLID || style == PS_INSIDEFRAME) {
        raster::SolidPainter painter(s, d.rop2, s.format().from_color(pen.color));
        draw::Target(d).paint(painter, [&](raster::SpanSink &sink) { draw::paint_outline(rows, sink); });
    } else {
        std::vector<draw::Figure> figures;
        figures.push_back(flatten(c.shape == Shape::Rect ? rect_figure(box) : curve_of(c, 0)));
        draw::stroke_figures(d, figures);
    }
}

// The shape with a wide pen: the fill, then the wide outline. `rows` holds
// the shape's rows on entry.
void paint_with_wide_pen(DeviceContext &d, raster::Surface &s, const Pen &pen, const ShapeCall &c,
                         draw::RowWindow win, draw::RowRuns &rows) {
    const bool inside_frame = (pen.style & PS_STYLE_MASK) == PS_INSIDEFRAME;
    if (pen.extended && (c.shape != Shape::Rect || !pen.dashes.empty() || pen.brush ||
                         (pen.style & PS_JOIN_MASK) != PS_JOIN_MITER)) {
        // An extended pen's own joins, dashes and brush: the outline as a
        // closed figure through the pen's stroke.
        const ShapeCall figure = inside_frame ? inside_frame_of(c, pen.width) : c;
        if (inside_frame) build_rows(figure, figure.box, win, rows);
        fill_rows_with_brush(d, s, rows, draw::paint_interior);
        std::vector<draw::Figure> figures;
        figures.push_back(flatten(c.shape == Shape::Rect ? rect_figure(figure.box) : curve_of(figure, 0)));
        draw::stroke_figures(d, figures);
        return;
    }
    if (c.shape == Shape::Rect) {
        fill_rows_with_brush(d, s, rows, draw::paint_interior);
        wide_rect_outline(d, s, pen, c.box, inside_frame);
        return;
    }
    const ShapeCall figure = inside_frame ? inside_frame_of(c, pen.width) : c;
    if (inside_frame) build_rows(figure, figure.box, win, rows);
    fill_rows_with_brush(d, s, rows, draw::paint_interior);
    // A curve around a single pixel is a figure of one point: the pen's dot.
    wide_curve_outline(d, pen, figure, s.height());
}

BOOL draw_shape(DeviceContext *d, const ShapeCall &c) {
    const Box &box = c.box;
    if (d->path.open()) {
        record_shape(d->path, c);
        return TRUE;
    }
    raster::Surface *s = d->surface();
    if (!s || box.l >= box.r || box.t >= box.b) return TRUE;
    const draw::RowWindow win{-1, int64_t(s->height()) + 1};
    Pen *pen = selected_pen(*d);
    // Reused from call to call: a shape costs no allocation once warm.
    static thread_local draw::RowRuns rows;
    if (!pen || (pen->style & PS_STYLE_MASK) == PS_NULL) {
        paint_without_pen(*d, *s, c, win, rows);
        return TRUE;
    }
    build_rows(c, box, win, rows);
    if (pen->width <= 1) paint_with_thin_pen(*d, *s, *pen, c, win, rows);
    else paint_with_wide_pen(*d, *s, *pen, c, win, rows);
    return TRUE;
}

// A shape under a rotating or shearing transform: its outline built in
// logical units, each point mapped, then filled and stroked as a polygon.
BOOL draw_turned_shape(DeviceContext &d, const ShapeCall &c) {
    const Box &b = c.box;
    CurveFigure f = c.shape == Shape::Rect ? rect_figure(Box{b.l, b.t, b.r + 1, b.b + 1})
                    : c.shape == Shape::Ellipse
                        ? ellipse_figure(double(b.l), double(b.t), double(b.r), double(b.b))
                        : round_rect_figure(double(b.l), double(b.t), double(b.r), double(b.b),
                                            double(c.corner_w), double(c.corner_h));
    path::Path shape;
    shape.begin();
    const Transform &t = d.xf;
    POINT at = t.to_device(f.start);
    shape.move_to(at);
    for (const auto &seg : f.segments) {
        if (seg.bezier) {
            POINT p1 = t.to_device(seg.p[0]), p2 = t.to_device(seg.p[1]), p3 = t.to_device(seg.p[2]);
            shape.bezier_to(at, p1, p2, p3);
            at = p3;
        } else {
            POINT p = t.to_device(seg.p[0]);
            shape.line_to(at, p);
            at = p;
        }
    }
    shape.close_figure();
    shape.end();
    if (d.path.open()) {
        draw::append_path(d.path, shape);
        return TRUE;
    }
    draw::fill_and_stroke(d, shape, true, true);
    return TRUE;
}

// The logical box and corners in device pixels, for transforms that keep
// boxes boxes.
BOOL draw_mapped_shape(DeviceContext *d, ShapeCall c, int left, int top, int right, int bottom) {
    if (!d->xf.axis_aligned()) {
        c.box = Box{left, top, right, bottom};
        return draw_turned_shape(*d, c);
    }
    POINT a = d->xf.to_device(POINT{left, top}), b = d->xf.to_device(POINT{right, bottom});
    c.box = normalise(a.x, a.y, b.x, b.y);
    // In the advanced graphics mode a rectangle takes in its right and bottom
    // edge; ellipses do not,
    // except those of 2 pixels or less across, which are drawn as the
    // rectangles they are (a plot's markers shrunk to a dot or a bar). An
    // ellipse whose box is empty stays empty.
    if (d->xf.graphics_mode == GM_ADVANCED) {
        if (c.shape == Shape::Ellipse && c.box.r > c.box.l && c.box.b > c.box.t &&
            (c.box.r - c.box.l <= 2 || c.box.b - c.box.t <= 2))
            c.shape = Shape::Rect;
        if (c.shape != Shape::Ellipse) ++c.box.r, ++c.box.b;
    }
    // Corners past the 32-bit range are as good as the whole box.
    auto corner = [](double v) {
        v = std::fabs(v);
        return v == v ? int64_t(std::llround(std::min(v, 4294967296.0))) : int64_t(0);
    };
    c.corner_w = corner(double(c.corner_w) * d->xf.full.m11);
    c.corner_h = corner(double(c.corner_h) * d->xf.full.m22);
    if (c.shape == Shape::RoundRect && (c.corner_w == 0 || c.corner_h == 0)) c.shape = Shape::Rect;
    return draw_shape(d, c);
}

[[gnu::always_inline]] inline BOOL shape_call(HDC dc, ShapeCall c, int left, int top, int right, int bottom) {
    DeviceContext *d = dc_of(dc);
    if (!d) return FALSE;
    // The advanced graphics mode's rectangles take in their right and bottom
    // edge even where one unit is one pixel.
    if (!d->xf.identity || d->xf.graphics_mode == GM_ADVANCED) return draw_mapped_shape(d, c, left, top, right, bottom);
    c.box = normalise(left, top, right, bottom);
    return draw_shape(d, c);
}

}  // namespace

static BOOL Rectangle_body(HDC dc, int left, int top, int right, int bottom) {
    return shape_call(dc, ShapeCall{Shape::Rect, {}}, left, top, right, bottom);
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) noexcept {
    return vxp::trace::enter("Rectangle", BOOL(FALSE),
        [&] { return Rectangle_body(dc, left, top, right, bottom); }, dc, left, top, right, bottom);
}

static BOOL RoundRect_body(HDC dc, int left, int top, int right, int bottom, int corner_width, int corner_height) {
    // Without a corner it is a rectangle, the null pen's one pixel less included.
    if (corner_width == 0 || corner_height == 0)
        return shape_call(dc, ShapeCall{Shape::Rect, {}}, left, top, right, bottom);
    return shape_call(dc, ShapeCall{Shape::RoundRect, {}, corner_width, corner_height}, left, top, right,
                      bottom);
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int corner_width, int corner_height) noexcept {
    return vxp::trace::enter("RoundRect", BOOL(FALSE),
        [&] { return RoundRect_body(dc, left, top, right, bottom, corner_width, corner_height); },
        dc, left, top, right, bottom, corner_width, corner_height);
}

static BOOL Ellipse_body(HDC dc, int left, int top, int right, int bottom) {
    return shape_call(dc, ShapeCall{Shape::Ellipse, {}}, left, top, right, bottom);
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) noexcept {
    return vxp::trace::enter("Ellipse", BOOL(FALSE),
        [&] { return Ellipse_body(dc, left, top, right, bottom); }, dc, left, top, right, bottom);
}
