// The wide pen's outline. A round pen is a convex polygon, its nib; a
// segment stroked with it is the convex hull of the nib placed at both ends,
// and a point (a zero-length figure, or a join) is the nib alone. Because
// every segment's piece already ends in a whole nib, joins and ends come out
// round without a separate join step.
#include "stroke/stroker.h"

#include <algorithm>
#include <cmath>

#include "stroke/nib.h"

namespace vxp::stroke {
namespace {

using raster::PointF;

double cross(const PointF &o, const PointF &a, const PointF &b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain; the hull in counter-clockwise order (y down).
std::vector<PointF> hull(std::vector<PointF> pts) {
    std::sort(pts.begin(), pts.end(),
              [](const PointF &a, const PointF &b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (pts.size() < 3) return pts;
    std::vector<PointF> h(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
        h[k++] = pts[i - 1];
    }
    h.resize(k - 1);
    return h;
}

}  // namespace

void wide_outline(const std::vector<POINT> &points, bool closed, int width,
                  std::vector<std::vector<raster::PointF>> &rings) {
    if (points.empty()) return;
    const Nib &nib = nib_for(width);
    auto placed = [&](POINT p) {
        std::vector<PointF> v;
        v.reserve(nib.vertices.size());
        for (const PointF &q : nib.vertices) v.push_back({p.x + q.x, p.y + q.y});
        return v;
    };
    size_t n = points.size();
    bool any = false;
    size_t segs = closed ? n : n - 1;
    for (size_t i = 0; i < segs; ++i) {
        POINT a = points[i], b = points[(i + 1) % n];
        if (a.x == b.x && a.y == b.y) continue;
        std::vector<PointF> both = placed(a), at_b = placed(b);
        both.insert(both.end(), at_b.begin(), at_b.end());
        rings.push_back(hull(std::move(both)));
        any = true;
    }
    if (!any) rings.push_back(placed(points[0]));
}

}  // namespace vxp::stroke
