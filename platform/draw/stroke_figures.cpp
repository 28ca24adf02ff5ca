#include "draw/stroke_figures.h"

#include <algorithm>
#include <cmath>

#include "draw/brush_source.h"
#include "draw/target.h"
#include "raster/painter.h"
#include "stroke/geometric.h"
#include "stroke/line_stepper.h"
#include "draw/pen_painter.h"
#include "stroke/stroker.h"
#include "stroke/wide_fill.h"
#include "vxp/gdi.h"

namespace vxp::draw {

using namespace stroke;

namespace {

constexpr int kDash[] = {18, 6};
constexpr int kDot[] = {3, 3};
constexpr int kDashDot[] = {9, 6, 3, 6};
constexpr int kDashDotDot[] = {9, 3, 3, 3, 3, 3};

// Walks the dash pattern: which pixel of the pattern comes next.
class DashWalker {
public:
    explicit DashWalker(DashPattern p) : p_(p) {}
    // An empty pattern has period 0, so this must be tested before on_at or advance, which both
    // take a remainder by the period.
    bool solid() const { return p_.count == 0; }
    // Whether the pixel `k` pixels after the current one is on.
    bool on_at(int64_t k) const {
        // Even entries are on, odd ones off. With PS_DASHDOT {9, 6, 3, 6}, pos_ 10 and k 7 give
        // pos 17; taking off 9 and then 6 leaves 2, which falls inside the 3 of entry 2, so the
        // pixel is on.
        int64_t pos = (pos_ + k) % p_.period;
        for (int i = 0; i < p_.count; ++i) {
            if (pos < p_.lengths[i]) return i % 2 == 0;
            pos -= p_.lengths[i];
        }
        return false;
    }
    void advance(int64_t k) { pos_ = int((pos_ + k) % p_.period); }

private:
    DashPattern p_;
    int pos_ = 0;
};

// The common case of a solid line with no clip region under COPYPEN, when
// every step in [first, last) lies on the surface: the pixels PixelWriter
// would store, stored by stepping an index through the rows. False, with
// nothing stored, when the steps leave the surface.
bool store_directly(raster::Surface &s, const LineSteps &steps, int64_t first, int64_t last,
                    uint32_t value) {
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, steps.count);
    // An empty range counts as done, so the caller does not fall back to PixelWriter for it.
    if (first >= last) return true;
    int64_t off, err, last_off, last_err;
    steps.at(first, off, err);
    steps.at(last - 1, last_off, last_err);
    const int64_t major_size = steps.x_major ? s.width() : s.height();
    const int64_t minor_size = steps.x_major ? s.height() : s.width();
    // The minor coordinate moves in one direction only along a line, so testing the first and last
    // step covers those between.
    const int64_t m0 = steps.minor0 + steps.minor_step * off;
    const int64_t m1 = steps.minor0 + steps.minor_step * last_off;
    const int64_t major = steps.major0 + steps.major_step * first;
    const int64_t major_end = steps.major0 + steps.major_step * (last - 1);
    if (std::min(m0, m1) < 0 || std::max(m0, m1) >= minor_size) return false;
    if (std::min(major, major_end) < 0 || std::max(major, major_end) >= major_size) return false;
    const int64_t x = steps.x_major ? major : m0, y = steps.x_major ? m0 : major;
    // Rows are taken to lie back to back, so one index reaches the whole surface. On a surface 100
    // pixels wide, a step down is +100 and a step right is +1.
    const int64_t stride = s.width();
    const int64_t along = steps.x_major ? steps.major_step : steps.major_step * stride;
    const int64_t across = steps.x_major ? steps.minor_step * stride : steps.minor_step;
    const int64_t two_n = 2 * steps.n, two_ad = 2 * steps.ad;
    uint32_t *const pixels = s.row(0);
    int64_t at = y * stride + x;
    for (int64_t i = first; i < last; ++i) {
        pixels[at] = value;
        at += along;
        // The error is kept scaled by two to stay in integers. With n = 5 and ad = 2, an err of 8
        // grows to 12, reaches two_n = 10, drops to 2 and moves the index one minor step.
        err += two_ad;
        if (err >= two_n) {
            err -= two_n;
            at += across;
        }
    }
    return true;
}

// The dash pattern a one-pixel line of this pen walks: an extended pen's
// own lengths (in pixels, at least one each), or its style's.
DashPattern cosmetic_dashes(const gdi::Pen &pen) {
    if (!pen.extended) return dash_pattern(pen.style & PS_STYLE_MASK);
    if (pen.dashes.empty()) return {};
    static thread_local std::vector<int> lengths;
    lengths.clear();
    int period = 0;
    for (double d : pen.dashes) {
        lengths.push_back(std::max(1, int(std::lround(std::min(d, 1e6)))));
        period += lengths.back();
    }
    return {lengths.data(), int(lengths.size()), period};
}

void stroke_cosmetic(raster::Surface &s, const gdi::DeviceContext &dc, const gdi::Pen &pen,
                     const POINT *pts, size_t n, bool closed) {
    if (n < 2) return;
    PixelWriter w(s, dc.clip.get(), dc.rop2);
    const uint32_t on = s.format().from_color(pen.color) & s.format().mask;
    const bool direct = !dc.clip && dc.rop2 == R2_COPYPEN;
    // An extended pen leaves the gaps between its dashes alone.
    const bool opaque = dc.bk_mode == OPAQUE && !pen.extended;
    const uint32_t off = s.format().from_color(dc.bk_color);
    DashWalker dash(cosmetic_dashes(pen));
    size_t segs = closed ? n : n - 1;
    for (size_t i = 0; i < segs; ++i) {
        LineSteps steps(pts[i], pts[(i + 1) % n]);
        if (steps.count == 0) continue;
        // Only the steps whose major coordinate is on the surface.
        int64_t first, last;
        steps.major_range(0, steps.x_major ? w.width() : w.height(), first, last);
        if (dash.solid()) {
            if (direct && store_directly(s, steps, first, last, on)) continue;
            steps.run(first, last, [&](int64_t x, int64_t y, int64_t) { w.put(x, y, on); });
        } else {
            steps.run(first, last, [&](int64_t x, int64_t y, int64_t k) {
                if (dash.on_at(k))
                    w.put(x, y, on);
                else if (opaque)
                    w.put(x, y, off);
            });
            dash.advance(steps.count);
        }
    }
}

void paint_pieces(raster::Surface &s, gdi::DeviceContext &dc, const gdi::Pen &pen,
                  const std::vector<ConvexPiece> &pieces) {
    if (pen.brush) {
        // A geometric pen of a hatched or pattern brush paints as that brush.
        raster::PaintSource source;
        if (!brush_source(pen.brush.get(), dc, s, source)) return;
        raster::Painter painter(s, dc.rop2, source);
        Target(dc).paint(painter, [&](raster::SpanSink &sink) { fill_pieces(pieces, s.width(), s.height(), sink); });
        return;
    }
    raster::SolidPainter painter(s, dc.rop2, s.format().from_color(pen.color));
    Target(dc).paint(painter, [&](raster::SpanSink &sink) { fill_pieces(pieces, s.width(), s.height(), sink); });
}

bool drawable(gdi::DeviceContext &dc, const gdi::Pen &pen, raster::Surface *&s) {
    s = dc.surface();
    return s && (pen.style & PS_STYLE_MASK) != PS_NULL && !(pen.brush && pen.brush->style == gdi::kBrushNull);
}

// The pieces of one figure of a pen two pixels wide or more.
void wide_figure(const gdi::DeviceContext &dc, const gdi::Pen &pen, const POINT *pts, size_t n, bool closed,
                 const raster::Surface &s, std::vector<ConvexPiece> &pieces) {
    if (!pen.extended) return wide_pieces(pts, n, closed, pen.width, pieces);
    GeometricPen g;
    g.width = pen.width;
    g.cap = pen.style & PS_ENDCAP_MASK;
    g.join = pen.style & PS_JOIN_MASK;
    g.miter_limit = dc.miter_limit;
    g.dashes = &pen.dashes;
    g.area = RECT{0, 0, s.width(), s.height()};
    geometric_pieces(pts, n, closed, g, pieces);
}

}  // namespace

DashPattern dash_pattern(int style) {
    switch (style) {
        case PS_DASH: return {kDash, 2, 24};
        case PS_DOT: return {kDot, 2, 6};
        case PS_DASHDOT: return {kDashDot, 4, 24};
        case PS_DASHDOTDOT: return {kDashDotDot, 6, 24};
        default: return {};
    }
}

void stroke_points(gdi::DeviceContext &dc, const gdi::Pen &pen, const POINT *points, size_t n,
                   bool closed) {
    raster::Surface *s;
    if (!drawable(dc, pen, s) || n == 0) return;
    if (pen.width <= 1 || pen.cosmetic) {
        stroke_cosmetic(*s, dc, pen, points, n, closed);
        return;
    }
    static thread_local std::vector<ConvexPiece> pieces;
    pieces.clear();
    wide_figure(dc, pen, points, n, closed, *s, pieces);
    paint_pieces(*s, dc, pen, pieces);
}

void stroke_figures(gdi::DeviceContext &dc, const gdi::Pen &pen, const std::vector<Figure> &figures) {
    raster::Surface *s;
    if (!drawable(dc, pen, s)) return;
    if (pen.width <= 1 || pen.cosmetic) {
        // Each figure walks its own dash pattern from its first pixel.
        for (const Figure &f : figures) stroke_cosmetic(*s, dc, pen, f.points.data(), f.points.size(), f.closed);
        return;
    }
    // All figures of a wide pen are one shape: where they overlap, once.
    static thread_local std::vector<ConvexPiece> pieces;
    pieces.clear();
    for (const Figure &f : figures) wide_figure(dc, pen, f.points.data(), f.points.size(), f.closed, *s, pieces);
    paint_pieces(*s, dc, pen, pieces);
}

void stroke_figures(gdi::DeviceContext &dc, const std::vector<Figure> &figures) {
    const gdi::Pen *pen = gdi::selected_pen(dc);
    if (pen) stroke_figures(dc, *pen, figures);
}

}  // namespace vxp::draw
