#include "stroke/wide_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vxp::stroke {
namespace {

struct RowRun {
    int y, x0, x1;
};

// The pixel centres of each row inside the convex piece, as [x0, x1), for
// the rows [r0, r1) that the caller has cut to the surface. Each edge visits
// only the rows it spans, and a row's x where an edge crosses it is computed
// as a + (y - a.y) * (b.x - a.x) / (b.y - a.y), in that order, whichever loop
// asks for it: the runs must not move by the last bit of a division, since
// ceil() of an exact pixel centre decides a pixel.
void piece_runs(const ConvexPiece &p, int r0, int r1, int width, std::vector<RowRun> &runs) {
    static thread_local std::vector<double> lo, hi;
    const size_t rows = size_t(r1 - r0);
    lo.assign(rows, INFINITY);
    hi.assign(rows, -INFINITY);
    for (int i = 0; i < p.n; ++i) {
        const raster::PointF &a = p.v[i], &b = p.v[(i + 1) % p.n];
        if (a.y == b.y) continue;
        // Rows y with min(a.y, b.y) <= y <= max(a.y, b.y), both ends included.
        double e0 = std::max(std::ceil(std::min(a.y, b.y)), double(r0));
        double e1 = std::min(std::floor(std::max(a.y, b.y)), double(r1 - 1));
        if (e0 > e1) continue;
        const double dx = b.x - a.x, dy = b.y - a.y;
        for (int y = int(e0), last = int(e1); y <= last; ++y) {
            double x = a.x + (double(y) - a.y) * dx / dy;
            size_t k = size_t(y - r0);
            lo[k] = std::min(lo[k], x);
            hi[k] = std::max(hi[k], x);
        }
    }
    for (size_t k = 0; k < rows; ++k) {
        if (!(lo[k] <= hi[k])) continue;
        // Pixels whose centre is in [lo, hi), kept within int range.
        int x0 = int(std::clamp(std::ceil(lo[k]), -1.0, 1e9));
        int x1 = int(std::clamp(std::ceil(hi[k]), -1.0, 1e9));
        x0 = std::max(x0, 0);
        x1 = std::min(x1, width);
        if (x0 < x1) runs.push_back({r0 + int(k), x0, x1});
    }
}

}  // namespace

void fill_pieces(const std::vector<ConvexPiece> &pieces, int width, int height, raster::SpanSink &to) {
    if (pieces.empty() || width <= 0 || height <= 0) return;
    raster::SpanBatch sink(to);
    // Reused from call to call: a wide line costs no allocation once warm.
    static thread_local std::vector<RowRun> runs;
    runs.clear();
    for (const ConvexPiece &p : pieces) {
        if (p.n < 3) continue;
        double pmin = INFINITY, pmax = -INFINITY;
        for (int i = 0; i < p.n; ++i) {
            pmin = std::min(pmin, p.v[i].y);
            pmax = std::max(pmax, p.v[i].y);
        }
        // Rows whose centre lies in [pmin, pmax), cut to the surface.
        double r0 = std::max(std::ceil(pmin), 0.0), r1 = std::min(std::ceil(pmax), double(height));
        if (r0 < r1) piece_runs(p, int(r0), int(r1), width, runs);
    }
    if (runs.empty()) return;
    // Bucket the runs by row (counting sort: a wide line has a few runs per
    // row over many rows), then sort each row's few runs by start and merge.
    int ymin = runs[0].y, ymax = runs[0].y;
    for (const RowRun &r : runs) {
        ymin = std::min(ymin, r.y);
        ymax = std::max(ymax, r.y);
    }
    static thread_local std::vector<uint32_t> start;
    static thread_local std::vector<RowRun> sorted;
    start.assign(size_t(ymax - ymin) + 2, 0);
    for (const RowRun &r : runs) ++start[size_t(r.y - ymin) + 1];
    for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    sorted.resize(runs.size());
    for (const RowRun &r : runs) sorted[start[size_t(r.y - ymin)]++] = r;
    // start[i] now ends row i; row i begins where row i - 1 ended.
    size_t begin = 0;
    for (int y = ymin; y <= ymax; ++y) {
        size_t end = start[size_t(y - ymin)];
        if (begin == end) continue;
        RowRun *row = sorted.data() + begin;
        size_t count = end - begin;
        // A wide line's rows hold a few runs, so insertion sort; a long path
        // crossing itself can pile thousands into one row.
        if (count > 16) {
            std::sort(row, row + count, [](const RowRun &a, const RowRun &b) { return a.x0 < b.x0; });
        } else {
            for (size_t i = 1; i < count; ++i)
                for (size_t j = i; j > 0 && row[j].x0 < row[j - 1].x0; --j) std::swap(row[j], row[j - 1]);
        }
        int x0 = row[0].x0, x1 = row[0].x1;
        for (size_t i = 1; i < count; ++i) {
            if (row[i].x0 <= x1) {
                x1 = std::max(x1, row[i].x1);
            } else {
                sink.add(y, x0, x1);
                x0 = row[i].x0;
                x1 = row[i].x1;
            }
        }
        sink.add(y, x0, x1);
        begin = end;
    }
}

}  // namespace vxp::stroke
