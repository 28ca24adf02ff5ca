// Wide-pen ellipse and rounded-rectangle outlines against the fill of their
// outer box (the box grown by half the pen, cut to the canvas) in the same
// run: an outline should cost at most about twice that fill, and memory in
// proportion to its rows. Peak memory is the most the process held in
// operator new while the outline was drawn, counted by the replacement
// below from before the first call on (so what one call keeps for the next
// counts too), and reported per case as peak_MB. Buffers that an earlier
// case kept may serve a later one, so for exact peaks run one case per
// process (--benchmark_filter=^huge_pen_outline$).
//
//   huge_pen      ImageEllipse(100, 100, 3000, 3000) with a pen 5000 wide on
//                 4000 x 4000: the pen covers the whole canvas.
//   large_pen     the same box with a pen 300 wide.
//   round_rect    ImageRoundRect of the same box, corners 900 x 600, pen 300.
//   small_pens    200 ellipses of 20 to 120 pixels, pens 12 to 40, on 1920 x 1080.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

#include "vartelix.h"

namespace {
std::atomic<size_t> g_live{0}, g_peak{0};
void note_alloc(void *p) {
    if (!p) return;
    const size_t now = g_live += malloc_usable_size(p);
    size_t peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}
}  // namespace

void *operator new(size_t n) {
    void *p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    note_alloc(p);
    return p;
}
void *operator new[](size_t n) { return operator new(n); }
void operator delete(void *p) noexcept {
    if (p) g_live -= malloc_usable_size(p);
    std::free(p);
}
void operator delete[](void *p) noexcept { operator delete(p); }
void operator delete(void *p, size_t) noexcept { operator delete(p); }
void operator delete[](void *p, size_t) noexcept { operator delete(p); }

namespace {

struct Case {
    int canvas_w, canvas_h;
    int l, t, r, b, corner_w, corner_h, pen;
};

const Case kHuge{4000, 4000, 100, 100, 3000, 3000, 0, 0, 5000};
const Case kLarge{4000, 4000, 100, 100, 3000, 3000, 0, 0, 300};
const Case kRoundRect{4000, 4000, 100, 100, 3000, 3000, 900, 600, 300};

void draw(const Case &c) {
    if (c.corner_w)
        ImageRoundRect(c.l, c.t, c.r, c.b, c.corner_w, c.corner_h, c.pen, 255);
    else
        ImageEllipse(c.l, c.t, c.r, c.b, c.pen, 255);
}

// The outer box: the pen reaches half its width beyond the box's pixels.
void fill_outer_box(const Case &c) {
    const int h = c.pen / 2 + 1;
    ImageFillRect(std::max(c.l - h, 0), std::max(c.t - h, 0), std::min(c.r + h, c.canvas_w),
                  std::min(c.b + h, c.canvas_h), 255);
}

// The memory held before a case's first call: the benchmark runs a case
// several times, and what its first call keeps (buffers reused from call to
// call) is part of its cost.
size_t first_call_base(const void *which, bool outline) {
    static const void *last = nullptr;
    static bool last_outline = false;
    static size_t base = 0;
    if (which != last || outline != last_outline) {
        last = which;
        last_outline = outline;
        base = g_live.load();
        g_peak = base;
    }
    return base;
}

void run(benchmark::State &state, const Case &c, bool outline) {
    BeginImage(c.canvas_w, c.canvas_h, 0xFFFFFF);
    const size_t base = first_call_base(&c, outline);
    for (auto _ : state) outline ? draw(c) : fill_outer_box(c);
    state.counters["peak_MB"] = double(g_peak.load() - base) / 1e6;
    EndImage(nullptr);
}

void huge_pen_outline(benchmark::State &s) { run(s, kHuge, true); }
void huge_pen_floor(benchmark::State &s) { run(s, kHuge, false); }
void large_pen_outline(benchmark::State &s) { run(s, kLarge, true); }
void large_pen_floor(benchmark::State &s) { run(s, kLarge, false); }
void round_rect_outline(benchmark::State &s) { run(s, kRoundRect, true); }
void round_rect_floor(benchmark::State &s) { run(s, kRoundRect, false); }

struct Small {
    int l, t, r, b, pen;
};
std::vector<Small> small_cases() {
    std::mt19937 rng(26);
    std::vector<Small> v;
    for (int i = 0; i < 200; ++i) {
        const int w = 20 + int(rng() % 101), h = 20 + int(rng() % 101);
        const int x = 60 + int(rng() % (1920 - 120 - w)), y = 60 + int(rng() % (1080 - 120 - h));
        v.push_back({x, y, x + w, y + h, 12 + int(rng() % 29)});
    }
    return v;
}

void small_pens(benchmark::State &state, bool outline) {
    const std::vector<Small> v = small_cases();
    BeginImage(1920, 1080, 0xFFFFFF);
    static const int tag = 0;
    const size_t base = first_call_base(&tag, outline);
    for (auto _ : state)
        for (const Small &c : v) {
            const int h = c.pen / 2 + 1;
            if (outline)
                ImageEllipse(c.l, c.t, c.r, c.b, c.pen, 255);
            else
                ImageFillRect(c.l - h, c.t - h, c.r + h, c.b + h, 255);
        }
    state.counters["peak_MB"] = double(g_peak.load() - base) / 1e6;
    EndImage(nullptr);
}
void small_pens_outline(benchmark::State &s) { small_pens(s, true); }
void small_pens_floor(benchmark::State &s) { small_pens(s, false); }

}  // namespace

BENCHMARK(huge_pen_outline)->Unit(benchmark::kMillisecond);
BENCHMARK(huge_pen_floor)->Unit(benchmark::kMillisecond);
BENCHMARK(large_pen_outline)->Unit(benchmark::kMillisecond);
BENCHMARK(large_pen_floor)->Unit(benchmark::kMillisecond);
BENCHMARK(round_rect_outline)->Unit(benchmark::kMillisecond);
BENCHMARK(round_rect_floor)->Unit(benchmark::kMillisecond);
BENCHMARK(small_pens_outline)->Unit(benchmark::kMillisecond);
BENCHMARK(small_pens_floor)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
