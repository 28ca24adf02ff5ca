// How the cost of large shapes grows with their size, against Cairo's image
// surface (antialiasing off) doing the same work in the same run:
//
//   fill_polygon/N     one self-intersecting polygon of N random points over
//                      a 1920x1080 canvas, filled even-odd;
//   wide_polyline/N    a polyline of N points wandering in steps of up to 40
//                      pixels, stroked with a pen 8 pixels wide;
//   clip_figures/N     a path of N small random rectangles made the clip
//                      region, then the whole canvas filled through it;
//   combine_regions/N  N random rectangles combined into one region, by
//                      union and by exclusive or in turn.
//
// The paired_ runs time both libraries in turn within each round, so that a
// busy machine slows both alike: their ratios are the figures to trust.
//
// Scan conversion should cost the edges times the rows they cross, so the
// polygon's time grows linearly with N (each random edge crosses a third of
// the rows on average); the others likewise with N.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "vartelix.h"
#include "vxp/platform.h"

namespace {

constexpr int W = 1920, H = 1080;

std::vector<vx_point> random_polygon(int n) {
    std::mt19937 rng(uint32_t(n) * 7919u);
    std::vector<vx_point> v(static_cast<size_t>(n));
    for (auto &p : v) p = {int(rng() % W), int(rng() % H)};
    return v;
}

std::vector<vx_point> wandering_polyline(int n) {
    std::mt19937 rng(uint32_t(n) * 104729u);
    std::vector<vx_point> v(static_cast<size_t>(n));
    int x = W / 2, y = H / 2;
    for (auto &p : v) {
        x = std::clamp(x + int(rng() % 81) - 40, 0, W - 1);
        y = std::clamp(y + int(rng() % 81) - 40, 0, H - 1);
        p = {x, y};
    }
    return v;
}

struct Rect {
    int l, t, r, b;
};

std::vector<Rect> random_rects(int n, int max_side) {
    std::mt19937 rng(uint32_t(n) * 15485863u);
    std::vector<Rect> v(static_cast<size_t>(n));
    for (auto &r : v) {
        int w = 1 + int(rng() % max_side), h = 1 + int(rng() % max_side);
        int x = int(rng() % (W - w)), y = int(rng() % (H - h));
        r = {x, y, x + w, y + h};
    }
    return v;
}

struct Canvas {
    Canvas() { BeginImage(W, H, 0xFFFFFF); }
    ~Canvas() { EndImage(nullptr); }
};

struct Cairo {
    cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t *cr = cairo_create(s);
    Cairo() {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_source_rgb(cr, 0.2, 0.4, 0.8);
    }
    ~Cairo() {
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
    void lines(const std::vector<vx_point> &v) {
        cairo_move_to(cr, v[0].x, v[0].y);
        for (size_t i = 1; i < v.size(); ++i) cairo_line_to(cr, v[i].x, v[i].y);
    }
};

void vartelix_fill_polygon(benchmark::State &st) {
    auto v = random_polygon(int(st.range(0)));
    Canvas c;
    for (auto _ : st) ImageFillPolyline(int32_t(v.size()), v.data(), 0x3366CC);
}
void cairo_fill_polygon(benchmark::State &st) {
    auto v = random_polygon(int(st.range(0)));
    Cairo c;
    cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (auto _ : st) {
        c.lines(v);
        cairo_close_path(c.cr);
        cairo_fill(c.cr);
        cairo_surface_flush(c.s);
    }
}

void vartelix_wide_polyline(benchmark::State &st) {
    auto v = wandering_polyline(int(st.range(0)));
    Canvas c;
    for (auto _ : st) ImagePolyline(int32_t(v.size()), v.data(), 8, 0x3366CC);
}
void cairo_wide_polyline(benchmark::State &st) {
    auto v = wandering_polyline(int(st.range(0)));
    Cairo c;
    cairo_set_line_width(c.cr, 8);
    cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
    for (auto _ : st) {
        c.lines(v);
        cairo_stroke(c.cr);
        cairo_surface_flush(c.s);
    }
}

void vartelix_clip_figures(benchmark::State &st) {
    auto v = random_rects(int(st.range(0)), 40);
    Canvas c;
    for (auto _ : st) {
        ImageBeginPath();
        for (const Rect &r : v) ImageRectangleEx(r.l, r.t, r.r, r.b);
        ImageEndPath();
        ImageSelectClipPath(RGN_COPY);
        ImageFillRect(0, 0, W - 1, H - 1, 0x3366CC);
        ImageResetClipRegion();
    }
}
void cairo_clip_figures(benchmark::State &st) {
    auto v = random_rects(int(st.range(0)), 40);
    Cairo c;
    for (auto _ : st) {
        for (const Rect &r : v) cairo_rectangle(c.cr, r.l, r.t, r.r - r.l, r.b - r.t);
        cairo_clip(c.cr);
        cairo_paint(c.cr);
        cairo_reset_clip(c.cr);
        cairo_surface_flush(c.s);
    }
}

// The clip figures again, vartelix and Cairo in turn round by round, so that
// a busy machine slows both alike (goal: a ratio of at most 1).
void paired_clip_figures(benchmark::State &st) {
    using clock = std::chrono::steady_clock;
    auto v = random_rects(int(st.range(0)), 40);
    Canvas c;
    Cairo k;
    double tv = 0, tc = 0;
    for (auto _ : st) {
        auto t0 = clock::now();
        for (const Rect &r : v) cairo_rectangle(k.cr, r.l, r.t, r.r - r.l, r.b - r.t);
        cairo_clip(k.cr);
        cairo_paint(k.cr);
        cairo_reset_clip(k.cr);
        cairo_surface_flush(k.s);
        auto t1 = clock::now();
        ImageBeginPath();
        for (const Rect &r : v) ImageRectangleEx(r.l, r.t, r.r, r.b);
        ImageEndPath();
        ImageSelectClipPath(RGN_COPY);
        ImageFillRect(0, 0, W - 1, H - 1, 0x3366CC);
        ImageResetClipRegion();
        auto t2 = clock::now();
        tc += std::chrono::duration<double, std::milli>(t1 - t0).count();
        tv += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = double(st.iterations());
    st.counters["vartelix_ms"] = tv / n;
    st.counters["cairo_ms"] = tc / n;
    st.counters["ratio"] = tv / tc;
}

void vartelix_combine_regions(benchmark::State &st) {
    auto v = random_rects(int(st.range(0)), 60);
    for (auto _ : st) {
        HRGN acc = CreateRectRgn(0, 0, 0, 0), piece = CreateRectRgn(0, 0, 0, 0);
        for (size_t i = 0; i < v.size(); ++i) {
            SetRectRgn(piece, v[i].l, v[i].t, v[i].r, v[i].b);
            CombineRgn(acc, acc, piece, i % 2 ? RGN_XOR : RGN_OR);
        }
        DeleteObject(piece);
        DeleteObject(acc);
    }
}
void cairo_combine_regions(benchmark::State &st) {
    auto v = random_rects(int(st.range(0)), 60);
    for (auto _ : st) {
        cairo_region_t *acc = cairo_region_create();
        for (size_t i = 0; i < v.size(); ++i) {
            cairo_rectangle_int_t r{v[i].l, v[i].t, v[i].r - v[i].l, v[i].b - v[i].t};
            if (i % 2) cairo_region_xor_rectangle(acc, &r);
            else cairo_region_union_rectangle(acc, &r);
        }
        cairo_region_destroy(acc);
    }
}

// The combinations again, vartelix and Cairo in turn round by round.
void paired_combine_regions(benchmark::State &st) {
    using clock = std::chrono::steady_clock;
    auto v = random_rects(int(st.range(0)), 60);
    double tv = 0, tc = 0;
    for (auto _ : st) {
        auto t0 = clock::now();
        cairo_region_t *acc = cairo_region_create();
        for (size_t i = 0; i < v.size(); ++i) {
            cairo_rectangle_int_t r{v[i].l, v[i].t, v[i].r - v[i].l, v[i].b - v[i].t};
            if (i % 2) cairo_region_xor_rectangle(acc, &r);
            else cairo_region_union_rectangle(acc, &r);
        }
        cairo_region_destroy(acc);
        auto t1 = clock::now();
        HRGN mine = CreateRectRgn(0, 0, 0, 0), piece = CreateRectRgn(0, 0, 0, 0);
        for (size_t i = 0; i < v.size(); ++i) {
            SetRectRgn(piece, v[i].l, v[i].t, v[i].r, v[i].b);
            CombineRgn(mine, mine, piece, i % 2 ? RGN_XOR : RGN_OR);
        }
        DeleteObject(piece);
        DeleteObject(mine);
        auto t2 = clock::now();
        tc += std::chrono::duration<double, std::milli>(t1 - t0).count();
        tv += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = double(st.iterations());
    st.counters["vartelix_ms"] = tv / n;
    st.counters["cairo_ms"] = tc / n;
    st.counters["ratio"] = tv / tc;
}

}  // namespace

// Sizes doubling from `n`, four of them.
#define GROWTH(f, n) BENCHMARK(f)->Arg(n)->Arg(2 * n)->Arg(4 * n)->Arg(8 * n)->Unit(benchmark::kMillisecond)
GROWTH(vartelix_fill_polygon, 25000);
GROWTH(cairo_fill_polygon, 25000);
GROWTH(vartelix_wide_polyline, 25000);
GROWTH(cairo_wide_polyline, 25000);
GROWTH(vartelix_clip_figures, 2000);
GROWTH(cairo_clip_figures, 2000);
GROWTH(paired_clip_figures, 2000);
GROWTH(vartelix_combine_regions, 1000);
GROWTH(cairo_combine_regions, 1000);
GROWTH(paired_combine_regions, 1000);

BENCHMARK_MAIN();
