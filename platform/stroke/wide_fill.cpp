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
// the rows [r0, r1) that the caller has cut to the surface: row r0 + k into
// x0s[k] and x1s[k], empty (x0 >= x1) where the piece has none. Each edge
// visits only the rows it spans, and a row's x where an edge crosses it is
// computed as a + (y - a.y) * (b.x - a.x) / (b.y - a.y), in that order,
// whichever loop asks for it: the runs must not move by the last bit of a
// division, since ceil() of an exact pixel centre decides a pixel.
void piece_rows(const ConvexPiece &p, int r0, int r1, int width, int *x0s, int *x1s) {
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
        const double dx = b.x - a.x, dy = b.y - a.y, ax = a.x, ay = a.y;
        // Plain arrays and a loop of one form, so the compiler runs it
        // several rows at a time.
        const int y0 = int(e0), count = int(e1) - y0 + 1;
        double *__restrict l = lo.data() + (y0 - r0);
        double *__restrict h = hi.data() + (y0 - r0);
        for (int k = 0; k < count; ++k) {
            double x = ax + (double(y0 + k) - ay) * dx / dy;
            l[k] = x < l[k] ? x : l[k];
            h[k] = h[k] < x ? x : h[k];
        }
    }
    for (size_t k = 0; k < rows; ++k) {
        if (!(lo[k] <= hi[k])) {
            x0s[k] = x1s[k] = 0;
            continue;
        }
        // Pixels whose centre is in [lo, hi), kept within int range.
        int x0 = int(std::clamp(std::ceil(lo[k]), -1.0, 1e9));
        int x1 = int(std::clamp(std::ceil(hi[k]), -1.0, 1e9));
        x0s[k] = std::max(x0, 0);
        x1s[k] = std::min(x1, width);
    }
}

// Rows whose centre lies in the piece's height, cut to the surface; false
// when there are none.
bool piece_row_range(const ConvexPiece &p, int height, int &r0, int &r1) {
    if (p.n < 3) return false;
    double pmin = INFINITY, pmax = -INFINITY;
    for (int i = 0; i < p.n; ++i) {
        pmin = std::min(pmin, p.v[i].y);
        pmax = std::max(pmax, p.v[i].y);
    }
    double a = std::max(std::ceil(pmin), 0.0), b = std::min(std::ceil(pmax), double(height));
    if (!(a < b)) return false;
    r0 = int(a);
    r1 = int(b);
    return true;
}

// Sorts one row's runs by start and hands on their union.
void merge_row(int y, RowRun *row, size_t count, raster::SpanBatch &sink) {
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
}

// A line or a short figure: a handful of pieces, each keeping its rows'
// runs, walked row by row together, so no run is stored, bucketed or
// sorted among more than the few on its row.
constexpr size_t kFewPieces = 8;

void fill_few_pieces(const std::vector<ConvexPiece> &pieces, int width, int height, raster::SpanBatch &sink) {
    struct Rows {
        int r0, r1;
        size_t at;
    } rows[kFewPieces];
    size_t count = 0, total = 0;
    const ConvexPiece *which[kFewPieces];
    int ymin = height, ymax = 0;
    for (const ConvexPiece &p : pieces) {
        int r0, r1;
        if (!piece_row_range(p, height, r0, r1)) continue;
        which[count] = &p;
        rows[count++] = {r0, r1, total};
        total += size_t(r1 - r0);
        ymin = std::min(ymin, r0);
        ymax = std::max(ymax, r1);
    }
    if (count == 0) return;
    static thread_local std::vector<int> xs0, xs1;
    xs0.resize(total);
    xs1.resize(total);
    for (size_t i = 0; i < count; ++i)
        piece_rows(*which[i], rows[i].r0, rows[i].r1, width, xs0.data() + rows[i].at, xs1.data() + rows[i].at);
    RowRun row[kFewPieces];
    for (int y = ymin; y < ymax; ++y) {
        size_t n = 0;
        for (size_t i = 0; i < count; ++i) {
            if (y < rows[i].r0 || y >= rows[i].r1) continue;
            size_t k = rows[i].at + size_t(y - rows[i].r0);
            if (xs0[k] < xs1[k]) row[n++] = {y, xs0[k], xs1[k]};
        }
        if (n > 0) merge_row(y, row, n, sink);
    }
}

}  // namespace

void fill_pieces(const std::vector<ConvexPiece> &pieces, int width, int height, raster::SpanSink &to) {
    if (pieces.empty() || width <= 0 || height <= 0) return;
    raster::SpanBatch sink(to);
    if (pieces.size() <= kFewPieces) return fill_few_pieces(pieces, width, height, sink);
    // Reused from call to call: a wide figure costs no allocation once warm.
    static thread_local std::vector<RowRun> runs;
    static thread_local std::vector<int> xs0, xs1;
    runs.clear();
    for (const ConvexPiece &p : pieces) {
        int r0, r1;
        if (!piece_row_range(p, height, r0, r1)) continue;
        xs0.resize(size_t(r1 - r0));
        xs1.resize(size_t(r1 - r0));
        piece_rows(p, r0, r1, width, xs0.data(), xs1.data());
        for (int k = 0; k < r1 - r0; ++k)
            if (xs0[size_t(k)] < xs1[size_t(k)]) runs.push_back({r0 + k, xs0[size_t(k)], xs1[size_t(k)]});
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
        merge_row(y, sorted.data() + begin, end - begin, sink);
        begin = end;
    }
}

}  // namespace vxp::stroke
