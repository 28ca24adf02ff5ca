#include "stroke/wide_fill.h"

#include <algorithm>
#include <cmath>

namespace vxp::stroke {
namespace {

struct Run {
    int x0, x1;
};

// The pixel centres of row y inside the convex piece, as [x0, x1).
bool row_run(const Piece &p, double y, int &x0, int &x1) {
    double lo = INFINITY, hi = -INFINITY;
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        const raster::PointF &a = p[i], &b = p[(i + 1) % n];
        if (a.y == b.y) continue;
        double ymin = std::min(a.y, b.y), ymax = std::max(a.y, b.y);
        if (y < ymin || y > ymax) continue;
        double x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    if (!(lo <= hi)) return false;
    double c0 = std::ceil(lo), c1 = std::ceil(hi);
    c0 = std::clamp(c0, -1.0, 1e9);
    c1 = std::clamp(c1, -1.0, 1e9);
    x0 = int(c0);
    x1 = int(c1);
    return x0 < x1;
}

}  // namespace

void fill_pieces(const std::vector<Piece> &pieces, int width, int height, raster::SpanSink &sink) {
    if (pieces.empty() || width <= 0 || height <= 0) return;
    double ymin = INFINITY, ymax = -INFINITY;
    for (const Piece &p : pieces)
        for (const raster::PointF &q : p) {
            ymin = std::min(ymin, q.y);
            ymax = std::max(ymax, q.y);
        }
    if (!(ymin <= ymax)) return;
    // Rows whose centre lies in [ymin, ymax), cut to the surface.
    double r0 = std::max(std::ceil(ymin), 0.0), r1 = std::min(std::ceil(ymax), double(height));
    if (r0 >= r1) return;
    int row0 = int(r0), rows = int(r1) - row0;
    std::vector<std::vector<Run>> runs(static_cast<size_t>(rows));
    for (const Piece &p : pieces) {
        if (p.size() < 3) continue;
        double pmin = INFINITY, pmax = -INFINITY;
        for (const raster::PointF &q : p) {
            pmin = std::min(pmin, q.y);
            pmax = std::max(pmax, q.y);
        }
        int a = int(std::max(std::ceil(pmin), r0)), b = int(std::min(std::ceil(pmax), r1));
        for (int y = a; y < b; ++y) {
            int x0, x1;
            if (!row_run(p, y, x0, x1)) continue;
            x0 = std::max(x0, 0);
            x1 = std::min(x1, width);
            if (x0 < x1) runs[size_t(y - row0)].push_back({x0, x1});
        }
    }
    for (int r = 0; r < rows; ++r) {
        std::vector<Run> &v = runs[size_t(r)];
        if (v.empty()) continue;
        std::sort(v.begin(), v.end(), [](const Run &a, const Run &b) { return a.x0 < b.x0; });
        int s0 = v[0].x0, s1 = v[0].x1;
        for (size_t i = 1; i < v.size(); ++i) {
            if (v[i].x0 <= s1) {
                s1 = std::max(s1, v[i].x1);
            } else {
                sink.span(row0 + r, s0, s1);
                s0 = v[i].x0;
                s1 = v[i].x1;
            }
        }
        sink.span(row0 + r, s0, s1);
    }
}

}  // namespace vxp::stroke
