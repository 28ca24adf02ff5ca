// Rows of rounded rectangles, and the outline and interior of a shape's rows.
#include "draw/shape_spans.h"

#include <algorithm>

#include "raster/surface.h"

namespace vxp::draw {
namespace {
using raster::kFar;
}  // namespace

void round_rect_rows(int64_t l, int64_t t, int64_t r, int64_t b, int64_t w, int64_t h,
                     RowWindow win, RowRuns &out) {
    w = std::min(w < 0 ? -w : w, r - l);
    h = std::min(h < 0 ? -h : h, b - t);
    if (w <= 0 || h <= 0 || r - l <= 2 || b - t <= 2) return rect_rows(l, t, r, b, win, out);
    const int64_t upper = (h - 1) / 2;      // last row of the top half of the corner
    const int64_t lower = h - 1 - upper;    // first row of its bottom half
    const int64_t left_mid = (w - 1) / 2;   // the corner's centre column (left half)
    const int64_t top = std::max(t, win.y0), bottom = std::min(b, win.y1);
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
int clamp_y(int64_t y) { return int(std::clamp<int64_t>(y, -2, kFar)); }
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

void outline_figure(const RowRuns &runs, std::vector<POINT> &out) {
    out.clear();
    int first = 0, last = runs.rows() - 1;
    while (first <= last && runs.empty_row(first)) ++first;
    while (last >= first && runs.empty_row(last)) --last;
    if (first > last) return;
    const auto &x0 = runs.x0, &x1 = runs.x1;
    // The outline pixels of row i on its left or right side, as paint_outline
    // finds them; a row with no neighbour above or below is outline whole.
    auto side = [&](int i, bool right, int64_t &a, int64_t &b) {
        const size_t k = size_t(i);
        a = x0[k];
        b = x1[k];
        if (runs.empty_row(i - 1) || runs.empty_row(i + 1)) return;
        const int64_t left_end = std::max(a, std::max(x0[k - 1], x0[k + 1]) - 1);
        const int64_t right_start = std::min(b, std::min(x1[k - 1], x1[k + 1]) + 1);
        if (left_end + 1 >= right_start) return;
        if (right)
            a = right_start;
        else
            b = left_end;
    };
    // A run is entered at the end nearer the point before it.
    auto visit = [&](int64_t a, int64_t b, int64_t y) {
        if (!out.empty()) {
            const int64_t from = out.back().x;
            if ((b > from ? b - from : from - b) < (a > from ? a - from : from - a)) std::swap(a, b);
        }
        for (int64_t x : {a, b}) {
            const POINT p{LONG(std::clamp<int64_t>(x, -kFar, kFar)), LONG(y)};
            if (out.empty() || out.back().x != p.x || out.back().y != p.y) out.push_back(p);
        }
    };
    int64_t a, b;
    visit(x0[size_t(first)], x1[size_t(first)], runs.top + first);
    for (int i = first + 1; i < last; ++i) {
        if (runs.empty_row(i)) continue;
        side(i, true, a, b);
        visit(a, b, runs.top + i);
    }
    if (last != first) visit(x1[size_t(last)], x0[size_t(last)], runs.top + last);
    for (int i = last - 1; i > first; --i) {
        if (runs.empty_row(i)) continue;
        side(i, false, a, b);
        visit(a, b, runs.top + i);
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
