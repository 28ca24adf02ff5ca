#include "stroke/wide_fill.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "stroke/nib.h"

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

// Rows of a piece whose vertices are all whole pixels near the origin, as
// piece_rows finds them, in integers: an edge's x on a row is a fraction
// whose ceiling an exact step gives. piece_rows's division rounds, but
// near the origin it cannot cross a whole number: its result lies within
// 2^-27 of the fraction, and a fraction of denominator dy < 2^25 that is
// not whole lies at least 1 / dy from every whole number.
constexpr double kWholeLimit = double(1 << 24);

bool whole_near_origin(const ConvexPiece &p) {
    for (int i = 0; i < p.n; ++i) {
        const double x = p.v[i].x, y = p.v[i].y;
        if (!(std::fabs(x) < kWholeLimit && std::fabs(y) < kWholeLimit)) return false;
        if (x != std::floor(x) || y != std::floor(y)) return false;
    }
    return true;
}

// One edge's exact walk down its rows: x = tx + (y - ty) * dx / dy has the
// ceiling q and the remainder n - q * dy in (-dy, 0], stepped a row at a
// time. The remainder carries from row to row, so its step is kept to an
// add, a compare and a select.
struct EdgeWalk {
    int64_t q, r, step_q, step_r, dy;
    int64_t first, last;  // rows, as indices from the piece's first row
    int *to;              // where each row's x goes

    void row(int64_t k) {
        to[k] = int(q);
        const int64_t stepped = r + step_r, wrapped = stepped - dy;
        const bool carry = stepped > 0;
        q += step_q + int64_t(carry);
        r = carry ? wrapped : stepped;
    }
    void rows(int64_t from, int64_t to_row) {
        for (int64_t k = from; k <= to_row; ++k) row(k);
    }
};

// Two edges over the rows they share in one loop, so that the steps of
// one overlap those of the other.
void walk_pair(EdgeWalk &a, EdgeWalk &b) {
    const int64_t from = std::max(a.first, b.first), to = std::min(a.last, b.last);
    if (from > to) {
        a.rows(a.first, a.last);
        b.rows(b.first, b.last);
        return;
    }
    a.rows(a.first, from - 1);
    b.rows(b.first, from - 1);
    for (int64_t k = from; k <= to; ++k) {
        a.row(k);
        b.row(k);
    }
    a.rows(to + 1, a.last);
    b.rows(to + 1, b.last);
}

void whole_piece_rows(const ConvexPiece &p, int r0, int r1, int width, int *x0s, int *x1s) {
    // The rows' least and greatest x gather in place.
    const size_t rows = size_t(r1 - r0);
    int *const lo = x0s, *const hi = x1s;
    std::fill(lo, lo + rows, INT32_MAX);
    std::fill(hi, hi + rows, INT32_MIN);
    // Going round a convex piece, the edges that go down are all on one
    // side and those that go up on the other, which the sense of the turn
    // tells: each edge then gives its rows' least or greatest x alone. Two
    // edges of one side meet at a corner, whose x both give exactly.
    int64_t turn = 0;
    for (int i = 0; i < p.n; ++i) {
        const raster::PointF &a = p.v[i], &b = p.v[(i + 1) % p.n];
        turn += int64_t(a.x) * int64_t(b.y) - int64_t(b.x) * int64_t(a.y);
    }
    // A convex piece of no area is a segment, which holds no pixel centre
    // between its least and greatest x on any row.
    if (turn == 0) {
        std::fill(lo, lo + rows, 0);
        std::fill(hi, hi + rows, 0);
        return;
    }
    EdgeWalk walks[8];
    bool used[8] = {};
    for (int i = 0; i < p.n; ++i) {
        const raster::PointF &a = p.v[i], &b = p.v[(i + 1) % p.n];
        if (a.y == b.y) continue;
        const bool down = a.y < b.y;
        const int64_t tx = int64_t(down ? a.x : b.x), ty = int64_t(down ? a.y : b.y);
        const int64_t dx = int64_t(down ? b.x : a.x) - tx, dy = int64_t(down ? b.y : a.y) - ty;
        // Rows from the top end to the bottom end, both included.
        const int64_t y0 = std::max<int64_t>(ty, r0), y1 = std::min<int64_t>(ty + dy, r1 - 1);
        if (y0 > y1) continue;
        EdgeWalk &w = walks[i];
        const int64_t n = tx * dy + (y0 - ty) * dx;
        w.q = n / dy;
        if (n % dy != 0 && n > 0) ++w.q;
        w.r = n - w.q * dy;
        w.step_q = dx / dy;
        if (dx % dy != 0 && dx < 0) --w.step_q;
        w.step_r = dx - w.step_q * dy;
        w.dy = dy;
        w.first = y0 - r0;
        w.last = y1 - r0;
        // Clockwise on the screen (turn > 0) the right side goes down.
        w.to = (turn > 0) == down ? hi : lo;
        used[i] = true;
    }
    // Opposite edges of a segment's body are its two long sides.
    const int half = p.n / 2;
    for (int i = 0; i < p.n; ++i) {
        if (!used[i]) continue;
        const int j = i + half;
        if (p.n % 2 == 0 && i < half && used[j]) {
            walk_pair(walks[i], walks[j]);
            used[j] = false;
        } else {
            walks[i].rows(walks[i].first, walks[i].last);
        }
    }
    for (size_t k = 0; k < rows; ++k) {
        if (lo[k] > hi[k]) {
            lo[k] = hi[k] = 0;
            continue;
        }
        lo[k] = std::max(lo[k], 0);
        hi[k] = std::min(hi[k], width);
    }
}

// The pen's dot: its rows relative to its point, made once per width up to
// kMaxTableWidth and shared by every thread; a wider one up to
// kMaxKeptWidth is kept by each thread for the pen it last drew with, and
// wider ones still are worked out for the rows asked. All give the same rows.
constexpr int kMaxTableWidth = 256;
constexpr int kMaxKeptWidth = 1 << 16;

const raster::RowRuns &dot_table(int width) {
    static raster::RowRuns tables[kMaxTableWidth + 1];
    static std::once_flag made[kMaxTableWidth + 1];
    raster::RowRuns &t = tables[width];
    std::call_once(made[width], [&] { dot_rows(width, dot_top(width), dot_top(width) + width, t); });
    return t;
}

// The rows [r0, r1) of the dot.
void dot_piece_rows(const ConvexPiece &p, int r0, int r1, int width, bool general_only, int *x0s, int *x1s) {
    static thread_local raster::RowRuns direct;
    const raster::RowRuns *t;
    static thread_local raster::RowRuns kept;
    static thread_local int kept_width = 0;
    if (!general_only && p.dot <= kMaxTableWidth) {
        t = &dot_table(p.dot);
    } else if (!general_only && p.dot <= kMaxKeptWidth) {
        if (kept_width != p.dot) {
            dot_rows(p.dot, dot_top(p.dot), dot_top(p.dot) + p.dot, kept);
            kept_width = p.dot;
        }
        t = &kept;
    } else {
        dot_rows(p.dot, int64_t(r0) - p.at.y, int64_t(r1) - p.at.y, direct);
        t = &direct;
    }
    for (int y = r0; y < r1; ++y) {
        const size_t k = size_t(int64_t(y) - p.at.y - t->top);
        const size_t out = size_t(y - r0);
        if (k >= size_t(t->rows()) || t->empty_row(int(k))) {
            x0s[out] = x1s[out] = 0;
            continue;
        }
        x0s[out] = int(std::clamp<int64_t>(t->x0[k] + p.at.x, 0, width));
        x1s[out] = int(std::clamp<int64_t>(t->x1[k] + 1 + p.at.x, 0, width));
    }
}

// The rows of any piece, the fastest way that gives piece_rows's.
void rows_of(const ConvexPiece &p, int r0, int r1, int width, bool general_only, int *x0s, int *x1s) {
    if (p.dot) return dot_piece_rows(p, r0, r1, width, general_only, x0s, x1s);
    if (!general_only && whole_near_origin(p)) return whole_piece_rows(p, r0, r1, width, x0s, x1s);
    piece_rows(p, r0, r1, width, x0s, x1s);
}

// Rows whose centre lies in the piece's height, cut to the surface; false
// when there are none.
bool piece_row_range(const ConvexPiece &p, int height, int &r0, int &r1) {
    if (p.dot) {
        const int64_t top = int64_t(p.at.y) + dot_top(p.dot);
        const int64_t a = std::max<int64_t>(top, 0), b = std::min<int64_t>(top + p.dot, height);
        if (a >= b) return false;
        r0 = int(a);
        r1 = int(b);
        return true;
    }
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

void fill_few_pieces(const std::vector<ConvexPiece> &pieces, int width, int height, bool general_only,
                     raster::SpanBatch &sink) {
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
    static thread_local std::vector<int> xs0_store, xs1_store;
    xs0_store.resize(total);
    xs1_store.resize(total);
    // Plain pointers: each use of a thread-local costs a call in a shared
    // library.
    int *const xs0 = xs0_store.data(), *const xs1 = xs1_store.data();
    for (size_t i = 0; i < count; ++i)
        rows_of(*which[i], rows[i].r0, rows[i].r1, width, general_only, xs0 + rows[i].at, xs1 + rows[i].at);
    // The rows go by in stretches over which the same pieces are present:
    // where one piece alone is (the middle of a line, between its ends),
    // its runs go straight out.
    int bounds[2 * kFewPieces];
    size_t nb = 0;
    for (size_t i = 0; i < count; ++i) {
        bounds[nb++] = rows[i].r0;
        bounds[nb++] = rows[i].r1;
    }
    std::sort(bounds, bounds + nb);
    RowRun row[kFewPieces];
    for (size_t b = 0; b + 1 < nb; ++b) {
        const int s0 = bounds[b], s1 = bounds[b + 1];
        if (s0 == s1) continue;
        // Row y of a piece is at y + its offset.
        ptrdiff_t offset[kFewPieces];
        size_t present = 0;
        for (size_t i = 0; i < count; ++i)
            if (rows[i].r0 < s1 && rows[i].r1 > s0) offset[present++] = ptrdiff_t(rows[i].at) - rows[i].r0;
        if (present == 1) {
            const int *a = xs0 + (offset[0] + s0), *c = xs1 + (offset[0] + s0);
            for (int k = 0; k < s1 - s0; ++k)
                if (a[k] < c[k]) sink.add(s0 + k, a[k], c[k]);
            continue;
        }
        for (int y = s0; y < s1; ++y) {
            size_t n = 0;
            for (size_t i = 0; i < present; ++i) {
                const ptrdiff_t k = offset[i] + y;
                if (xs0[k] < xs1[k]) row[n++] = {y, xs0[k], xs1[k]};
            }
            if (n == 1) sink.add(y, row[0].x0, row[0].x1);
            else if (n > 1) merge_row(y, row, n, sink);
        }
    }
}

// Many pieces (a long polyline, a wide curve outline): rows are taken a
// band at a time, from the pieces present in the band, so memory follows
// the pieces and the band rather than every run of the figure. A row's runs
// are merged by sorting when they are few for the row's extent, and by
// counting coverage along the row when they are many (a wide pen on a
// curve lays hundreds of overlapping runs on each row). Where the last band
// was dense that way, the next band counts its runs' coverage as they come,
// without storing them.
constexpr int kBandRows = 16;

// Hands on the runs where `c[lo..hi]` (starts counted up, ends down) covers,
// and clears them.
void emit_covered(int y, int *c, int lo, int hi, raster::SpanBatch &sink) {
    int depth = 0, from = 0;
    for (int x = lo; x <= hi; ++x) {
        const int was = depth;
        depth += c[x];
        c[x] = 0;
        if (was == 0 && depth > 0) from = x;
        else if (was > 0 && depth == 0) sink.add(y, from, x);
    }
}

void fill_many_pieces(const std::vector<ConvexPiece> &pieces, int width, int height, bool general_only,
                      raster::SpanBatch &sink) {
    struct Extent {
        int r0, r1;
        const ConvexPiece *p;
    };
    static thread_local std::vector<Extent> order, active;
    static thread_local std::vector<RowRun> runs, sorted;
    static thread_local std::vector<int> xs0, xs1, cover;
    static thread_local std::vector<uint32_t> start;
    order.clear();
    active.clear();
    for (const ConvexPiece &p : pieces) {
        int r0, r1;
        if (piece_row_range(p, height, r0, r1)) order.push_back({r0, r1, &p});
    }
    if (order.empty()) return;
    std::sort(order.begin(), order.end(), [](const Extent &a, const Extent &b) { return a.r0 < b.r0; });
    const size_t stride = size_t(width) + 1;
    bool dense = false;
    size_t next = 0;
    for (int y0 = order[0].r0; y0 < height && (next < order.size() || !active.empty()); y0 += kBandRows) {
        const int y1 = std::min(y0 + kBandRows, height);
        while (next < order.size() && order[next].r0 < y1) active.push_back(order[next++]);
        int lo[kBandRows], hi[kBandRows];
        size_t count[kBandRows] = {};
        if (dense && cover.size() < stride * kBandRows) cover.assign(stride * kBandRows, 0);
        runs.clear();
        for (size_t i = 0; i < active.size();) {
            const Extent &e = active[i];
            if (e.r1 <= y0) {
                active[i] = active.back();
                active.pop_back();
                continue;
            }
            const int a = std::max(e.r0, y0), b = std::min(e.r1, y1);
            xs0.resize(size_t(b - a));
            xs1.resize(size_t(b - a));
            rows_of(*e.p, a, b, width, general_only, xs0.data(), xs1.data());
            for (int k = 0; k < b - a; ++k) {
                const int x0 = xs0[size_t(k)], x1 = xs1[size_t(k)];
                if (x0 >= x1) continue;
                if (!dense) {
                    runs.push_back({a + k, x0, x1});
                    continue;
                }
                const int row = a + k - y0;
                int *c = cover.data() + size_t(row) * stride;
                ++c[x0];
                --c[x1];
                lo[row] = count[row] ? std::min(lo[row], x0) : x0;
                hi[row] = count[row] ? std::max(hi[row], x1) : x1;
                ++count[row];
            }
            ++i;
        }
        size_t band_runs = 0, band_extent = 0;
        if (dense) {
            for (int row = 0; row < y1 - y0; ++row) {
                if (!count[row]) continue;
                band_runs += count[row];
                band_extent += size_t(hi[row] - lo[row]);
                emit_covered(y0 + row, cover.data() + size_t(row) * stride, lo[row], hi[row], sink);
            }
        } else if (!runs.empty()) {
            // The band's runs by row (counting sort), then each row merged.
            start.assign(size_t(y1 - y0) + 1, 0);
            for (const RowRun &r : runs) ++start[size_t(r.y - y0) + 1];
            for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
            sorted.resize(runs.size());
            for (const RowRun &r : runs) sorted[start[size_t(r.y - y0)]++] = r;
            size_t begin = 0;
            for (int y = y0; y < y1; ++y) {
                const size_t end = start[size_t(y - y0)];
                const size_t n = end - begin;
                RowRun *row = sorted.data() + begin;
                begin = end;
                if (n == 0) continue;
                int l = row[0].x0, h = row[0].x1;
                for (size_t i = 1; i < n; ++i) {
                    l = std::min(l, row[i].x0);
                    h = std::max(h, row[i].x1);
                }
                band_runs += n;
                band_extent += size_t(h - l);
                if (n <= 16 || n * 8 < size_t(h - l)) {
                    merge_row(y, row, n, sink);
                    continue;
                }
                if (cover.size() < stride) cover.assign(stride, 0);
                for (size_t i = 0; i < n; ++i) {
                    ++cover[size_t(row[i].x0)];
                    --cover[size_t(row[i].x1)];
                }
                emit_covered(y, cover.data(), l, h, sink);
            }
        }
        if (band_runs == 0) {
            // Nothing in this band: go on from the next piece's first row.
            if (active.empty() && next < order.size()) y0 = order[next].r0 - kBandRows;
            continue;
        }
        dense = band_runs > 16 * size_t(y1 - y0) && band_runs * 8 >= band_extent;
    }
}

}  // namespace

void fill_pieces(const std::vector<ConvexPiece> &pieces, int width, int height, raster::SpanSink &to,
                 bool general_only) {
    if (pieces.empty() || width <= 0 || height <= 0) return;
    raster::SpanBatch sink(to);
    if (pieces.size() <= kFewPieces) return fill_few_pieces(pieces, width, height, general_only, sink);
    fill_many_pieces(pieces, width, height, general_only, sink);
}

}  // namespace vxp::stroke
