#include "region/rectilinear.h"

#include <algorithm>
#include <climits>
#include <new>
#include <vector>

#include "vxp/gdi.h"

namespace vxp::region {
namespace {

// An edge beginning or ending on a row: the row in the high half and the x
// above the lowest bit, both never negative, so events sort by row, then x.
// The lowest bit set makes the edge count -1 instead of +1.
using Event = uint64_t;

Event event(int row, int x, int weight) {
    return uint64_t(uint32_t(row)) << 32 | uint64_t(uint32_t(x)) << 1 | uint64_t(weight < 0);
}

// Past this many rectangles the region grows as it needs.
constexpr int64_t kMaxReserve = int64_t(1) << 20;

int row_of(Event e) { return int(e >> 32); }
int x_of(Event e) { return int(uint32_t(e) >> 1); }
int32_t weight_of(Event e) { return 1 - 2 * int32_t(e & 1); }

// Least significant digit first, skipping the digits no event sets (the
// direction bit is left out: the order of two events of one row and x does
// not matter): x and the row are three digits each, so a bitmap of up to
// 2048 pixels a side takes two passes, one for x and one for the row.
void sort_events(std::vector<Event> &events) {
    if (events.size() < 64) {
        std::sort(events.begin(), events.end());
        return;
    }
    constexpr int kDigits = 6;
    constexpr int kShift[kDigits] = {1, 12, 23, 32, 43, 54};
    constexpr uint64_t kMask[kDigits] = {2047, 2047, 511, 2047, 2047, 1023};
    constexpr size_t kBuckets = 2048;
    uint64_t any = 0;
    for (Event e : events) any |= e;
    int digits[kDigits], used = 0;
    for (int d = 0; d < kDigits; ++d)
        if ((any >> kShift[d]) & kMask[d]) digits[used++] = d;
    std::vector<uint32_t> counts(size_t(used) * kBuckets, 0);
    for (Event e : events)
        for (int k = 0; k < used; ++k) ++counts[size_t(k) * kBuckets + ((e >> kShift[digits[k]]) & kMask[digits[k]])];
    std::vector<Event> sorted(events.size());
    for (int k = 0; k < used; ++k) {
        const int d = digits[k];
        uint32_t *count = counts.data() + size_t(k) * kBuckets;
        uint32_t sum = 0;
        for (size_t b = 0; b <= kMask[d]; ++b) {
            const uint32_t c = count[b];
            count[b] = sum;
            sum += c;
        }
        for (Event e : events) sorted[count[(e >> kShift[d]) & kMask[d]]++] = e;
        events.swap(sorted);
    }
}

// The crossings at one x, summed; kept only while the sum counts (non-zero,
// or odd for the alternate rule).
struct Crossing {
    int x;
    int32_t weight;
};

}  // namespace

bool rectilinear_region(const int32_t *xy, const int *sizes, int ring_count, int fill_mode,
                        int width, int height, Region &out) try {
    size_t vertical = 0;
    const int32_t *ring = xy;
    for (int k = 0; k < ring_count; ++k) {
        const int n = sizes[k];
        if (n <= 0) continue;
        if (n >= 2) {
            int32_t px = ring[2 * (n - 1)], py = ring[2 * (n - 1) + 1];
            for (int i = 0; i < n; ++i) {
                const int32_t x = ring[2 * i], y = ring[2 * i + 1];
                if (x != px && y != py) return false;
                vertical += x == px && y != py;
                px = x;
                py = y;
            }
        }
        ring += 2 * size_t(n);
    }
    // Summed crossings stay within 32 bits.
    if (vertical > size_t(INT32_MAX)) return false;
    if (width <= 0 || height <= 0) {
        out = Region();
        return true;
    }
    const bool winding = fill_mode == WINDING;
    std::vector<Event> events;
    events.reserve(2 * vertical);
    int64_t edge_rows = 0;
    ring = xy;
    for (int k = 0; k < ring_count; ++k) {
        const int n = sizes[k];
        if (n <= 0) continue;
        if (n >= 2) {
            int32_t py = ring[2 * (n - 1) + 1];
            for (int i = 0; i < n; ++i) {
                const int32_t x = ring[2 * i], y = ring[2 * i + 1];
                if (y != py) {
                    // Rows [top, bottom) as the polygon fill gives an edge:
                    // down counts +1, up -1; a crossing left of the bitmap
                    // counts at its left edge, one right of it at its right.
                    const int dir = y > py ? 1 : -1;
                    const int top = std::max<int>(std::min(y, py), 0);
                    const int bottom = std::min<int>(std::max(y, py), height);
                    if (top < bottom) {
                        edge_rows += bottom - top;
                        const int cx = std::clamp<int32_t>(x, 0, width);
                        events.push_back(event(top, cx, winding ? dir : 1));
                        if (bottom < height) events.push_back(event(bottom, cx, winding ? -dir : 1));
                    }
                }
                py = y;
            }
        }
        ring += 2 * size_t(n);
    }
    sort_events(events);

    RegionBuilder builder;
    // Every row holds at most half its crossings as runs, and rows that
    // repeat share theirs, so the region never needs more rectangles.
    builder.reserve(size_t(std::min<int64_t>(edge_rows / 2, kMaxReserve)));
    // The crossings of the rows under way, in x order, and those of the
    // next event row being merged; only the first n of `active` count.
    std::vector<Crossing> active, next;
    size_t n = 0;
    std::vector<raster::Span> runs;
    for (size_t i = 0; i < events.size();) {
        const int row = row_of(events[i]);
        size_t end = i;
        while (end < events.size() && row_of(events[end]) == row) ++end;
        // The row's events (in x order) merged into the crossings: those
        // between two events are copied as they stand.
        if (next.size() < n + (end - i)) next.resize(n + (end - i));
        const Crossing *a = active.data(), *const a_end = a + n;
        Crossing *to = next.data();
        for (size_t e = i; e < end;) {
            const int x = x_of(events[e]);
            int32_t w = 0;
            for (; e < end && x_of(events[e]) == x; ++e) w += weight_of(events[e]);
            const Crossing *b = a;
            while (b < a_end && b->x < x) ++b;
            to = std::copy(a, b, to);
            a = b;
            if (a < a_end && a->x == x) w += (a++)->weight;
            *to = {x, w};
            to += winding ? w != 0 : (w & 1) != 0;
        }
        to = std::copy(a, a_end, to);
        n = size_t(to - next.data());
        active.swap(next);
        // Rings close, so the crossings of a row sum to nothing and every
        // run has closed by the last of them.
        if (runs.size() < n / 2 + 1) runs.resize(n / 2 + 1);
        size_t m = 0;
        const Crossing *c = active.data();
        if (!winding) {
            // Every crossing kept is odd, so each one flips in and out.
            for (size_t k = 0; k + 1 < n; k += 2) runs[m++] = {row, c[k].x, c[k + 1].x};
        } else {
            int32_t sum = 0;
            int start = 0;
            for (size_t k = 0; k < n; ++k) {
                const bool was_in = sum != 0;
                sum += c[k].weight;
                const bool in = sum != 0;
                runs[m] = {row, start, c[k].x};
                m += size_t(was_in && !in);
                start = in && !was_in ? c[k].x : start;
            }
        }
        const int bottom = end < events.size() ? row_of(events[end]) : height;
        builder.band(row, bottom, runs.data(), m);
        i = end;
    }
    out = builder.finish();
    return true;
} catch (const std::bad_alloc &) {
    out = Region::broken();
    return true;
}

}  // namespace vxp::region
