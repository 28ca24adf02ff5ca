// Rows of ellipses and rounded rectangles.
//
// The ellipse rule was fitted to the reference pictures (fills and one-pixel
// outlines of boxes from 3 to 61 pixels, circles and flat and tall ellipses)
// and reproduces every row of them. With the centre (cx, cy) and semi-axes
// a, b of the ellipse through the box's outer pixel centres, a pixel at
// distance (dx, dy) from the centre is inside when either
//   - its row reaches it: a * sqrt(1 - (dy/b)^2) > dx - 1/2, or
//   - its column reaches it: b * sqrt(1 - (dx/a)^2) > dy - 1/2,
// by a margin of more than kMargin. That is the shape a midpoint ellipse
// walk gives, stepping in x where the curve is flat and in y where it is
// steep, each step choosing the nearer pixel. The margin (1/128 pixel)
// separates the measured cases: without it a few pixels whose row or column
// passes within 1/200 pixel of a pixel edge come out on the wrong side.
#include "draw/shape_spans.h"

#include <algorithm>
#include <cmath>

namespace vxp::draw {
namespace {

constexpr double kMargin = 1.0 / 128;
constexpr int64_t kFar = int64_t(1) << 30;  // beyond any surface, within int

// The largest half-width of a row at distance dy (grid offset `frac` of 0 or
// 1/2): the number of pixels from the centre reached on each side, as the
// largest grid distance dx inside; -1 when none.
double ellipse_half_width(double a, double a_up, double b, double dy, double frac) {
    double bound = -1;  // dx must be below this
    if (dy <= b) {
        double xv = b > 0 ? a * std::sqrt(std::max(0.0, 1 - (dy / b) * (dy / b))) : a;
        bound = xv + 0.5 - kMargin;
    }
    double q = dy - 0.5 + kMargin;  // the column test needs yv(dx) > q
    if (q < 0) {
        bound = std::max(bound, a_up);
    } else if (q < b) {
        double xq = a > 0 ? a * std::sqrt(std::max(0.0, 1 - (q / b) * (q / b))) : 0;
        bound = std::max(bound, std::min(xq, a_up));
    }
    // The largest frac + n below bound.
    if (bound <= frac) return -1;
    double n = std::ceil(bound - frac) - 1;
    return frac + n;
}

void clip_rows(int64_t &t, int64_t &b, RowWindow win) {
    t = std::max(t, win.y0);
    b = std::min(b, win.y1);
}

}  // namespace

void rect_rows(int64_t l, int64_t t, int64_t r, int64_t b, RowWindow win, RowRuns &out) {
    out.x0.clear();
    out.x1.clear();
    clip_rows(t, b, win);
    out.top = t;
    if (l >= r) return;
    for (int64_t y = t; y < b; ++y) {
        out.x0.push_back(l);
        out.x1.push_back(r - 1);
    }
}

void ellipse_rows(int64_t l, int64_t t, int64_t r, int64_t b, RowWindow win, RowRuns &out) {
    if (r - l <= 2 || b - t <= 2) return rect_rows(l, t, r, b, win, out);
    const double a = double(r - l - 1) / 2, bb = double(b - t - 1) / 2;
    // Twice the centre, so that half-pixel centres stay exact.
    const int64_t cx2 = l + r - 1, cy2 = t + b - 1;
    const double fx = (r - l - 1) % 2 ? 0.5 : 0.0;
    int64_t top = t, bottom = b;
    clip_rows(top, bottom, win);
    out.x0.clear();
    out.x1.clear();
    out.top = top;
    // Rows mirror about the centre row: each half-width is worked out once,
    // for the row nearer the top, and serves its mirror image too.
    const double a_up = std::nextafter(a, a + 1);  // dx <= a, as a strict bound
    out.x0.resize(size_t(std::max<int64_t>(bottom - top, 0)));
    out.x1.resize(out.x0.size());
    for (int64_t y = top; y < bottom; ++y) {
        const int64_t mirror = t + b - 1 - y;
        if (mirror < y && mirror >= top) {
            out.x0[size_t(y - top)] = out.x0[size_t(mirror - top)];
            out.x1[size_t(y - top)] = out.x1[size_t(mirror - top)];
            continue;
        }
        double dy = std::fabs(double(2 * y - cy2) / 2);
        double hw = ellipse_half_width(a, a_up, bb, dy, fx);
        if (hw < 0) {
            out.x0[size_t(y - top)] = 1;
            out.x1[size_t(y - top)] = 0;
            continue;
        }
        int64_t h2 = int64_t(hw * 2 + 0.5);  // twice the half-width, a whole number
        out.x0[size_t(y - top)] = (cx2 - h2) / 2;
        out.x1[size_t(y - top)] = (cx2 + h2) / 2;
    }
}

void round_rect_rows(int64_t l, int64_t t, int64_t r, int64_t b, int64_t w, int64_t h,
                     RowWindow win, RowRuns &out) {
    w = std::min(w < 0 ? -w : w, r - l);
    h = std::min(h < 0 ? -h : h, b - t);
    if (w <= 0 || h <= 0 || r - l <= 2 || b - t <= 2) return rect_rows(l, t, r, b, win, out);
    const int64_t upper = (h - 1) / 2;      // last row of the top half of the corner
    const int64_t lower = h - 1 - upper;    // first row of its bottom half
    const int64_t left_mid = (w - 1) / 2;   // the corner's centre column (left half)
    int64_t top = t, bottom = b;
    clip_rows(top, bottom, win);
    // The rows of the corner ellipse, in a box of its own at the origin; only
    // those the visible rows use, for the top corners and the bottom ones.
    RowRuns upper_rows, lower_rows;
    ellipse_rows(0, 0, w, h, RowWindow{top - t, std::min(bottom - t, upper + 1)}, upper_rows);
    ellipse_rows(0, 0, w, h, RowWindow{std::max(top - (b - h), lower), bottom - (b - h)}, lower_rows);
    out.x0.clear();
    out.x1.clear();
    out.top = top;
    for (int64_t y = top; y < bottom; ++y) {
        const RowRuns *corner = nullptr;
        int64_t cy = -1;
        if (y - t <= upper) {
            corner = &upper_rows;
            cy = y - t;
        } else if (b - 1 - y <= h - 1 - lower) {
            corner = &lower_rows;
            cy = h - (b - y);
        }
        if (!corner) {
            out.x0.push_back(l);
            out.x1.push_back(r - 1);
            continue;
        }
        int i = int(cy - corner->top);
        if (i < 0 || i >= corner->rows() || corner->empty_row(i)) {
            out.x0.push_back(1);
            out.x1.push_back(0);
            continue;
        }
        // The corner's left run starts at x0; its right run ends at x1, which
        // sits at the same distance from the right edge.
        int64_t x0 = std::min(corner->x0[size_t(i)], left_mid);
        int64_t inset_right = (w - 1) - corner->x1[size_t(i)];
        out.x0.push_back(l + x0);
        out.x1.push_back(r - 1 - inset_right);
    }
}

namespace {
int clamp_x(int64_t x) { return int(std::clamp<int64_t>(x, -2, kFar)); }
int clamp_y(int64_t y) { return int(std::clamp<int64_t>(y, -2, 1 << 30)); }
}  // namespace

void paint_rows(const RowRuns &runs, raster::SpanSink &sink) {
    for (int i = 0; i < runs.rows(); ++i) {
        if (runs.empty_row(i)) continue;
        sink.span(clamp_y(runs.top + i), clamp_x(runs.x0[size_t(i)]), clamp_x(runs.x1[size_t(i)] + 1));
    }
}

void paint_outline(const RowRuns &runs, raster::SpanSink &sink) {
    const int n = runs.rows();
    for (int i = 0; i < n; ++i) {
        if (runs.empty_row(i)) continue;
        int64_t x0 = runs.x0[size_t(i)], x1 = runs.x1[size_t(i)];
        int y = clamp_y(runs.top + i);
        bool up = i > 0 && !runs.empty_row(i - 1), down = i + 1 < n && !runs.empty_row(i + 1);
        if (!up || !down) {
            sink.span(y, clamp_x(x0), clamp_x(x1 + 1));
            continue;
        }
        // Pixels not covered by both neighbours, plus the two ends.
        int64_t inner0 = std::max(runs.x0[size_t(i - 1)], runs.x0[size_t(i + 1)]);
        int64_t inner1 = std::min(runs.x1[size_t(i - 1)], runs.x1[size_t(i + 1)]);
        int64_t left_end = std::max(x0, inner0 - 1);    // [x0, left_end]
        int64_t right_start = std::min(x1, inner1 + 1); // [right_start, x1]
        if (left_end + 1 >= right_start) {
            sink.span(y, clamp_x(x0), clamp_x(x1 + 1));
        } else {
            sink.span(y, clamp_x(x0), clamp_x(left_end + 1));
            sink.span(y, clamp_x(right_start), clamp_x(x1 + 1));
        }
    }
}

}  // namespace vxp::draw

namespace vxp::draw {

void paint_interior(const RowRuns &runs, raster::SpanSink &sink) {
    const int n = runs.rows();
    for (int i = 1; i + 1 < n; ++i) {
        if (runs.empty_row(i) || runs.empty_row(i - 1) || runs.empty_row(i + 1)) continue;
        int64_t x0 = std::max({runs.x0[size_t(i)] + 1, runs.x0[size_t(i - 1)], runs.x0[size_t(i + 1)]});
        int64_t x1 = std::min({runs.x1[size_t(i)] - 1, runs.x1[size_t(i - 1)], runs.x1[size_t(i + 1)]});
        if (x0 <= x1) sink.span(clamp_y(runs.top + i), clamp_x(x0), clamp_x(x1 + 1));
    }
}

}  // namespace vxp::draw
