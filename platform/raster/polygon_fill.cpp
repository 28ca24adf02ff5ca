// Polygon scan conversion: edges, an active-edge walk, spans.
//
// Points are held in 1/256 pixel (so whole-pixel input is exact) as 64-bit
// integers. Scan line y samples the polygon at the height y exactly (see the
// rule in polygon_fill.h): an edge from y0 to y1 (y0 < y1) crosses the rows
// with y0 <= y < y1, which leaves horizontal edges out and gives shared
// vertices the top-left convention. On a row, an edge's crossing at x_c
// makes the pixels from ceil(x_c) on lie to its right, so a span between
// crossings a and b is [ceil(a), ceil(b)).
//
// Each edge walks down its rows with an exact integer DDA: the crossing is
// N / D with D = 256 * dy, and the edge keeps q = ceil(N / D) and the
// remainder r = N - q * D in (-D, 0]. Stepping a row adds dx / dy as a
// whole quotient and a remainder; no division is made after the set-up, and
// none of the arithmetic rounds. The set-up uses 128-bit products because
// host coordinates may be anywhere in 32 bits.
#include "raster/polygon_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "vxp/gdi.h"

namespace vxp::raster {
namespace {

using i128 = __int128;

// One row's spans on their way to the painter: a span that begins where the
// one before ended extends it, so a run reaches the painter once.
struct RowJoiner {
    SpanBatch &sink;
    int y;
    int a0 = 0, a1 = 0;
    bool pending = false;

    void add(int a, int b) {
        if (a >= b) return;
        if (pending && a == a1) {
            a1 = b;
            return;
        }
        if (pending) sink.add(y, a0, a1);
        a0 = a;
        a1 = b;
        pending = true;
    }
    void flush() {
        if (pending) sink.add(y, a0, a1);
    }
};

constexpr int kFracBits = 8;
constexpr int64_t kOne = int64_t(1) << kFracBits;
// Far beyond any 32-bit host coordinate, small enough for the products.
constexpr double kLimit = 4294967296.0 * 2;

template <class T>
int64_t floor_div(T n, T d) {  // d > 0
    T q = n / d;
    if ((n % d) != 0 && n < 0) --q;
    return int64_t(q);
}
template <class T>
int64_t ceil_div(T n, T d) {  // d > 0
    T q = n / d;
    if ((n % d) != 0 && n > 0) ++q;
    return int64_t(q);
}

// Points within this of the origin (in 1/256 pixel, about four million
// pixels) keep every product of an edge's set-up within 64 bits.
constexpr int64_t kNear = int64_t(1) << 30;

struct Edge {
    int y_start, y_end;  // rows [y_start, y_end) on the canvas
    int dir;             // +1 going down, -1 going up
    int64_t q, r, d, step_q, step_r;  // q on the first row; Active carries it on
};

// An edge on the rows under way: its crossing kept beside the pointer, so
// that sorting, merging and emitting read the crossings from one array
// without going to the edges.
struct Active {
    int64_t q;
    Edge *e;
};

struct FixedPoint {
    int64_t x, y;
};

class EdgeList {
public:
    EdgeList(int width, int height) : width_(width), height_(height) {}
    void reserve(size_t n) { edges_.reserve(n); }

    void add(FixedPoint a, FixedPoint b) {
        x_lo_ = std::min({x_lo_, a.x, b.x});
        x_hi_ = std::max({x_hi_, a.x, b.x});
        if (a.y == b.y) return;
        int dir = 1;
        if (a.y > b.y) {
            std::swap(a, b);
            dir = -1;
        }
        int64_t ys = ceil_div(a.y, kOne), ye = ceil_div(b.y, kOne);
        ys = std::max<int64_t>(ys, 0);
        ye = std::min<int64_t>(ye, height_);
        if (ys >= ye) return;
        int64_t dx = b.x - a.x, dy = b.y - a.y;
        Edge e;
        e.y_start = int(ys);
        e.y_end = int(ye);
        e.dir = dir;
        e.d = kOne * dy;
        if (std::max({std::abs(a.x), std::abs(a.y), std::abs(b.x), std::abs(b.y)}) < kNear) {
            // Each product is below 2^61 (the row offset is below 2^30 too).
            const int64_t n = a.x * dy + (ys * kOne - a.y) * dx;
            e.q = ceil_div(n, e.d);
            e.r = n - e.q * e.d;
            e.step_q = floor_div(kOne * dx, e.d);
            e.step_r = kOne * dx - e.step_q * e.d;
        } else {
            const i128 n = i128(a.x) * dy + i128(ys * kOne - a.y) * dx;
            e.q = ceil_div(n, i128(e.d));
            e.r = int64_t(n - i128(e.q) * e.d);
            e.step_q = floor_div(i128(kOne) * dx, i128(e.d));
            e.step_r = int64_t(i128(kOne) * dx - i128(e.step_q) * e.d);
        }
        edges_.push_back(e);
    }

    void walk(int fill_mode, SpanSink &to) {
        SpanBatch sink(to);
        if (edges_.empty()) return;
        sort_by_first_row();
        if (edges_.size() <= kSmallEdges) {
            // Crossings lie between their edges' ends, so a polygon within
            // the width needs no clamping of its spans.
            const bool inside = x_lo_ >= 0 && x_hi_ <= int64_t(width_) * kOne;
            if (fill_mode == WINDING) {
                if (inside) walk_small<true, false>(sink);
                else walk_small<true, true>(sink);
            } else {
                if (inside) walk_small<false, false>(sink);
                else walk_small<false, true>(sink);
            }
            return;
        }
        std::vector<Active> active, incoming, merged;
        size_t next = 0;
        int y = edges_.front().y_start;
        const bool winding = fill_mode == WINDING;
        // Whether `active` is in the order of the crossings on row y. After
        // a sort gives up the next rows are counted straight away, more of
        // them each time it gives up again in a row.
        bool sorted = true;
        int unsorted_rows = 0, backoff = 1;
        while (y < height_ && (next < edges_.size() || !active.empty())) {
            if (active.empty() && edges_[next].y_start > y) y = edges_[next].y_start;
            incoming.clear();
            while (next < edges_.size() && edges_[next].y_start == y) {
                incoming.push_back(Active{edges_[next].q, &edges_[next]});
                ++next;
            }
            if (sorted) {
                // The edges that begin on this row are sorted among
                // themselves and merged in, rather than each walked in from
                // the end past the whole row.
                if (!incoming.empty()) {
                    auto by_q = [](const Active &a, const Active &b) { return a.q < b.q; };
                    std::sort(incoming.begin(), incoming.end(), by_q);
                    merged.resize(active.size() + incoming.size());
                    std::merge(active.begin(), active.end(), incoming.begin(), incoming.end(), merged.begin(), by_q);
                    active.swap(merged);
                }
                emit_row(y, active, winding, sink);
            } else {
                active.insert(active.end(), incoming.begin(), incoming.end());
                emit_row_counted(y, active, winding, sink);
            }
            bool try_sort = unsorted_rows == 0;
            if (!try_sort) --unsorted_rows;
            if (step_edges(y, active, try_sort)) {
                backoff = 1;
                sorted = true;
            } else {
                if (try_sort) {
                    unsorted_rows = backoff;
                    backoff = std::min(backoff * 2, 64);
                }
                sorted = false;
            }
            ++y;
        }
    }

private:
    // Few edges (the common small polygon): the walk keeps everything in a
    // fixed array on the stack and does one pass per row that emits the
    // row's spans, steps each edge and insertion-sorts it in, so a row costs
    // little more than its edges. With this few edges the sort cannot grow
    // with the square of anything worth a budget.
    static constexpr size_t kSmallEdges = 16;

    template <bool kWinding, bool kClamp>
    void walk_small(SpanBatch &sink) {
        // Only the crossing and an edge's slot move in the sort; the rest of
        // an edge stays in its slot, read where the edge is stepped.
        int64_t q[kSmallEdges];
        uint8_t slot[kSmallEdges];
        int64_t r[kSmallEdges], d[kSmallEdges], step_q[kSmallEdges], step_r[kSmallEdges];
        int y_end[kSmallEdges], dir[kSmallEdges];
        const size_t total = edges_.size();
        for (size_t k = 0; k < total; ++k) {
            const Edge &e = edges_[k];
            r[k] = e.r;
            d[k] = e.d;
            step_q[k] = e.step_q;
            step_r[k] = e.step_r;
            y_end[k] = e.y_end;
            dir[k] = e.dir;
        }
        size_t n = 0, next = 0;
        int y = edges_.front().y_start;
        int next_start = y;
        // The first row on which an active edge ends: rows before it step
        // every edge without asking whether it ends.
        int next_end = INT32_MAX;
        for (;;) {
            if (n == 0) {
                if (next == total) break;
                y = next_start;
            }
            if (y == next_start) {
                for (; next < total && edges_[next].y_start == y; ++next) {
                    const int64_t eq = edges_[next].q;
                    size_t j = n++;
                    while (j > 0 && q[j - 1] > eq) {
                        q[j] = q[j - 1];
                        slot[j] = slot[j - 1];
                        --j;
                    }
                    q[j] = eq;
                    slot[j] = uint8_t(next);
                    next_end = std::min(next_end, edges_[next].y_end);
                }
                next_start = next < total ? edges_[next].y_start : INT32_MAX;
            }
            // Position i is read before the sort of the stepped edges can
            // write it, so the row's spans come from the crossings of row y
            // while the arrays are turned into those of row y + 1.
            RowJoiner joined{sink, y};
            auto out = [&](int64_t a64, int64_t b64) {
                if constexpr (kClamp) joined.add(clamp_x(a64), clamp_x(b64));
                else joined.add(int(a64), int(b64));
            };
            size_t keep = 0;
            int64_t last = 0;
            auto row = [&](auto ending) {
                int count = 0;
                int64_t start = 0;
                for (size_t i = 0; i < n; ++i) {
                    const int64_t qi = q[i];
                    const size_t k = slot[i];
                    if constexpr (kWinding) {
                        int before = count;
                        count += dir[k];
                        if (before == 0 && count != 0) start = qi;
                        else if (before != 0 && count == 0) out(start, qi);
                    } else {
                        if (i & 1) out(start, qi);
                        else start = qi;
                    }
                    if constexpr (decltype(ending)::value) {
                        if (y + 1 >= y_end[k]) continue;
                        next_end = std::min(next_end, y_end[k]);
                    }
                    const int64_t rk = r[k] + step_r[k];
                    const int64_t carry = int64_t(rk > 0);
                    const int64_t nq = qi + step_q[k] + carry;
                    r[k] = rk - (d[k] & -carry);
                    // The largest crossing so far stays in a register, so
                    // an edge that keeps its place (nearly every one) does
                    // not wait for the store of the one before it.
                    size_t j = keep++;
                    if (j > 0 && last > nq) {
                        do {
                            q[j] = q[j - 1];
                            slot[j] = slot[j - 1];
                            --j;
                        } while (j > 0 && q[j - 1] > nq);
                    } else {
                        last = nq;
                    }
                    q[j] = nq;
                    slot[j] = uint8_t(k);
                }
            };
            if (y + 1 >= next_end) {
                next_end = INT32_MAX;
                row(std::true_type{});
            } else {
                row(std::false_type{});
            }
            joined.flush();
            n = keep;
            ++y;
        }
    }

    // Edges in the order of their first rows: counted into the rows for
    // many edges (every edge starts on the surface), sorted for few. Edges
    // that start on the same row may come in any order; each row orders
    // them by crossing.
    void sort_by_first_row() {
        if (edges_.size() < 256) {
            std::sort(edges_.begin(), edges_.end(),
                      [](const Edge &a, const Edge &b) { return a.y_start < b.y_start; });
            return;
        }
        std::vector<uint32_t> start(size_t(height_) + 1, 0);
        for (const Edge &e : edges_) ++start[size_t(e.y_start) + 1];
        for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
        std::vector<Edge> sorted(edges_.size());
        for (const Edge &e : edges_) sorted[start[size_t(e.y_start)]++] = e;
        edges_.swap(sorted);
    }

    int clamp_x(int64_t x) const { return int(std::clamp<int64_t>(x, 0, width_)); }

    void emit_row(int y, const std::vector<Active> &active, bool winding, SpanBatch &sink) {
        RowJoiner joined{sink, y};
        auto out = [&](int64_t a64, int64_t b64) { joined.add(clamp_x(a64), clamp_x(b64)); };
        if (!winding) {
            for (size_t i = 0; i + 1 < active.size(); i += 2) out(active[i].q, active[i + 1].q);
        } else {
            int count = 0;
            int64_t start = 0;
            for (const Active &a : active) {
                int before = count;
                count += a.e->dir;
                if (before == 0 && count != 0) start = a.q;
                else if (before != 0 && count == 0) out(start, a.q);
            }
        }
        joined.flush();
    }

    // Steps the edges from row y to the next, dropping those that end, and
    // when `sort` is set puts them in the order of their new crossings as
    // it goes, in the same pass (an insertion sort). The order changes
    // little from one row to the next, except where edges cross between the
    // rows. A large polygon crossing itself has so many crossings that
    // sorting row after row grows with the square of its edges, so the sort
    // gives up after about as many moves as the row has pixels, the rest
    // being only stepped, and false says the next row must be counted.
    bool step_edges(int y, std::vector<Active> &active, bool sort) const {
        size_t budget = size_t(width_) + 64;
        size_t keep = 0;
        for (size_t i = 0; i < active.size(); ++i) {
            Edge *e = active[i].e;
            if (y + 1 >= e->y_end) continue;
            // Branch-free: whether the remainder passes 0 is a coin toss
            // from row to row.
            int64_t r = e->r + e->step_r;
            int64_t carry = int64_t(r > 0);
            const int64_t q = active[i].q + e->step_q + carry;
            e->r = r - (e->d & -carry);
            size_t j = keep++;
            if (sort) {
                while (j > 0 && active[j - 1].q > q) {
                    active[j] = active[j - 1];
                    --j;
                    if (--budget == 0) {
                        sort = false;
                        break;
                    }
                }
            }
            active[j] = Active{q, e};
        }
        active.resize(keep);
        return sort;
    }

    // A row in any order of its edges: each crossing adds its direction (or
    // flips the parity) at its pixel in a row of counts, and a walk over the
    // counts finds the runs, for the edges plus the row's width. A pixel is
    // inside when the crossings at or left of it sum to non-zero (winding)
    // or are odd (alternate), which is what the sorted walk paints, and the
    // runs come out merged and left to right as there.
    void emit_row_counted(int y, const std::vector<Active> &active, bool winding, SpanBatch &sink) {
        counts_.resize(size_t(width_) + 1);
        int lo = width_, hi = 0;
        for (const Active &a : active) {
            int x = clamp_x(a.q);
            counts_[size_t(x)] += winding ? a.e->dir : 1;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        int sum = 0, start = 0;
        bool inside = false;
        for (int x = lo; x <= hi; ++x) {
            sum += counts_[size_t(x)];
            counts_[size_t(x)] = 0;
            bool now = winding ? sum != 0 : (sum & 1) != 0;
            if (now == inside) continue;
            if (now) start = x;
            else if (x > start) sink.add(y, start, x);
            inside = now;
        }
        // Whatever is still open runs past the last crossing on the surface.
        if (inside && hi > start) sink.add(y, start, hi);
    }

    int width_, height_;
    std::vector<Edge> edges_;
    std::vector<int> counts_;
    int64_t x_lo_ = INT64_MAX, x_hi_ = INT64_MIN;  // over every point added
};

int64_t to_fixed(double v) {
    if (!(v == v)) return 0;  // NaN
    v = std::clamp(v, -kLimit, kLimit);
    return int64_t(std::llround(v * double(kOne)));
}

}  // namespace

void fill_polygon(const std::vector<std::vector<PointF>> &rings, int fill_mode, int width,
                  int height, SpanSink &sink) {
    if (width <= 0 || height <= 0) return;
    EdgeList edges(width, height);
    size_t points = 0;
    for (const auto &ring : rings) points += ring.size();
    edges.reserve(points);
    for (const auto &ring : rings) {
        if (ring.size() < 2) continue;
        FixedPoint prev{to_fixed(ring.back().x), to_fixed(ring.back().y)};
        for (const PointF &p : ring) {
            FixedPoint cur{to_fixed(p.x), to_fixed(p.y)};
            edges.add(prev, cur);
            prev = cur;
        }
    }
    edges.walk(fill_mode, sink);
}

void fill_polygon_int(const int32_t *xy, const int *sizes, int ring_count, int fill_mode,
                      int width, int height, SpanSink &sink) {
    if (width <= 0 || height <= 0) return;
    EdgeList edges(width, height);
    size_t points = 0;
    for (int k = 0; k < ring_count; ++k) points += size_t(std::max(sizes[k], 0));
    edges.reserve(points);
    for (int k = 0; k < ring_count; ++k) {
        int n = sizes[k];
        if (n >= 2) {
            FixedPoint prev{int64_t(xy[2 * (n - 1)]) * kOne, int64_t(xy[2 * (n - 1) + 1]) * kOne};
            for (int i = 0; i < n; ++i) {
                FixedPoint cur{int64_t(xy[2 * i]) * kOne, int64_t(xy[2 * i + 1]) * kOne};
                edges.add(prev, cur);
                prev = cur;
            }
        }
        if (n > 0) xy += 2 * size_t(n);
    }
    edges.walk(fill_mode, sink);
}

}  // namespace vxp::raster
