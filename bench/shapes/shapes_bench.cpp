// Shapes on a 1920x1080 canvas through the exports, as a host calls them (a
// pen or brush made and deleted per call for the own-tool exports), against
// Cairo's image surface with antialiasing off drawing the same geometry from
// the same seed. Each benchmark draws its whole set once per iteration; the
// pairs are named vartelix/... and cairo/... so their times compare directly.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "raster/polygon_fill.h"
#include "vartelix.h"

namespace {

constexpr int W = 1920, H = 1080;

struct Shape {
    int x0, y0, x1, y1;
    uint32_t color;
};

std::vector<Shape> boxes(int n, int max_side, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<Shape> v;
    for (int i = 0; i < n; ++i) {
        int w = 1 + int(rng() % max_side), h = 1 + int(rng() % max_side);
        int x = int(rng() % (W - w)), y = int(rng() % (H - h));
        v.push_back({x, y, x + w, y + h, uint32_t(rng()) & 0xFFFFFF});
    }
    return v;
}

std::vector<Shape> segments(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<Shape> v;
    for (int i = 0; i < n; ++i)
        v.push_back({int(rng() % W), int(rng() % H), int(rng() % W), int(rng() % H),
                     uint32_t(rng()) & 0xFFFFFF});
    return v;
}

struct Canvas {
    Canvas() { BeginImage(W, H, 0xFFFFFF); }
    ~Canvas() { EndImage(nullptr); }
};

struct Cairo {
    cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t *cr = cairo_create(s);
    Cairo() { cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE); }
    ~Cairo() {
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
    void color(uint32_t c) {
        cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
    }
};

// 10,000 filled rectangles up to 200x200.
void vartelix_fill_rects(benchmark::State &st) {
    auto v = boxes(10000, 200, 1);
    Canvas c;
    for (auto _ : st)
        for (const Shape &s : v) ImageFillRect(s.x0, s.y0, s.x1, s.y1, s.color);
}
void cairo_fill_rects(benchmark::State &st) {
    auto v = boxes(10000, 200, 1);
    Cairo c;
    for (auto _ : st) {
        for (const Shape &s : v) {
            c.color(s.color);
            cairo_rectangle(c.cr, s.x0, s.y0, s.x1 - s.x0 + 1, s.y1 - s.y0 + 1);
            cairo_fill(c.cr);
        }
        cairo_surface_flush(c.s);
    }
}

// The floor for the rectangles: the same rows of the same rectangles stored
// with memset (one byte of the colour) into a buffer of the canvas's size.
void floor_fill_rects(benchmark::State &st) {
    auto v = boxes(10000, 200, 1);
    std::unique_ptr<uint32_t[]> p(new uint32_t[size_t(W) * H]());
    for (auto _ : st) {
        for (const Shape &s : v)
            for (int y = s.y0; y <= s.y1; ++y)
                std::memset(p.get() + size_t(y) * W + s.x0, int(s.color & 0xFF), size_t(s.x1 - s.x0 + 1) * 4);
        benchmark::DoNotOptimize(p.get());
        benchmark::ClobberMemory();
    }
}

// The two above in one benchmark, round by round, so that a busy machine
// slows both alike: the counters give each one's mean per round and their
// ratio (the goal is at most 1.2).
void paired_fill_rects(benchmark::State &st) {
    auto v = boxes(10000, 200, 1);
    std::unique_ptr<uint32_t[]> p(new uint32_t[size_t(W) * H]());
    Canvas c;
    using clock = std::chrono::steady_clock;
    double t_vx = 0, t_floor = 0;
    for (auto _ : st) {
        auto t0 = clock::now();
        for (const Shape &s : v)
            for (int y = s.y0; y <= s.y1; ++y)
                std::memset(p.get() + size_t(y) * W + s.x0, int(s.color & 0xFF), size_t(s.x1 - s.x0 + 1) * 4);
        benchmark::DoNotOptimize(p.get());
        benchmark::ClobberMemory();
        auto t1 = clock::now();
        for (const Shape &s : v) ImageFillRect(s.x0, s.y0, s.x1, s.y1, s.color);
        auto t2 = clock::now();
        t_floor += std::chrono::duration<double, std::milli>(t1 - t0).count();
        t_vx += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = double(st.iterations());
    st.counters["vartelix_ms"] = t_vx / n;
    st.counters["floor_ms"] = t_floor / n;
    st.counters["ratio"] = t_vx / t_floor;
}

// 10,000 one-pixel lines.
void vartelix_thin_lines(benchmark::State &st) {
    auto v = segments(10000, 2);
    Canvas c;
    for (auto _ : st)
        for (const Shape &s : v) ImageLine(s.x0, s.y0, s.x1, s.y1, 1, s.color);
}
void cairo_thin_lines(benchmark::State &st) {
    auto v = segments(10000, 2);
    Cairo c;
    cairo_set_line_width(c.cr, 1);
    for (auto _ : st) {
        for (const Shape &s : v) {
            c.color(s.color);
            cairo_move_to(c.cr, s.x0 + 0.5, s.y0 + 0.5);
            cairo_line_to(c.cr, s.x1 + 0.5, s.y1 + 0.5);
            cairo_stroke(c.cr);
        }
        cairo_surface_flush(c.s);
    }
}

// 2,000 lines of width 8 with round ends.
void vartelix_wide_lines(benchmark::State &st) {
    auto v = segments(2000, 3);
    Canvas c;
    for (auto _ : st)
        for (const Shape &s : v) ImageLine(s.x0, s.y0, s.x1, s.y1, 8, s.color);
}
void cairo_wide_lines(benchmark::State &st) {
    auto v = segments(2000, 3);
    Cairo c;
    cairo_set_line_width(c.cr, 8);
    cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
    for (auto _ : st) {
        for (const Shape &s : v) {
            c.color(s.color);
            cairo_move_to(c.cr, s.x0, s.y0);
            cairo_line_to(c.cr, s.x1, s.y1);
            cairo_stroke(c.cr);
        }
        cairo_surface_flush(c.s);
    }
}

// Stores the runs with memset (one byte of the colour) into a buffer of the
// canvas's size: the floor of a shape whose runs are known.
struct Run {
    int y, x0, x1;
    uint32_t color;
};
void store_runs(benchmark::State &st, const std::vector<Run> &runs) {
    std::unique_ptr<uint32_t[]> p(new uint32_t[size_t(W) * H]());
    for (auto _ : st) {
        for (const Run &r : runs)
            std::memset(p.get() + size_t(r.y) * W + r.x0, int(r.color & 0xFF), size_t(r.x1 - r.x0) * 4);
        benchmark::DoNotOptimize(p.get());
        benchmark::ClobberMemory();
    }
}

// The wide lines' floor: each line's runs taken as the rows of a capsule of
// radius 4 around it (close to the pen's pixels, not the same), stored.
void floor_wide_lines(benchmark::State &st) {
    std::vector<Run> runs;
    const double r = 4;
    for (const Shape &s : segments(2000, 3)) {
        double dx = s.x1 - s.x0, dy = s.y1 - s.y0, len = std::hypot(dx, dy);
        int top = int(std::ceil(std::min(s.y0, s.y1) - r)), bottom = int(std::floor(std::max(s.y0, s.y1) + r));
        for (int y = std::max(top, 0); y <= std::min(bottom, H - 1); ++y) {
            double lo = INFINITY, hi = -INFINITY;
            for (auto [cx, cy] : {std::pair{double(s.x0), double(s.y0)}, std::pair{double(s.x1), double(s.y1)}}) {
                double h2 = r * r - (y - cy) * (y - cy);
                if (h2 >= 0) lo = std::min(lo, cx - std::sqrt(h2)), hi = std::max(hi, cx + std::sqrt(h2));
            }
            if (len > 0 && dy != 0) {
                // The band's x range on this row: |cross| <= r * len and the
                // projection within the segment, each a range of x.
                double a = -r * len, b = r * len, t = (y - s.y0) * dx;
                // cross = (x - x0) * dy - (y - y0) * dx
                double c0 = (a + t) / dy + s.x0, c1 = (b + t) / dy + s.x0;
                double blo = std::min(c0, c1), bhi = std::max(c0, c1);
                if (dx != 0) {
                    double p0 = (0 - (y - s.y0) * dy) / dx + s.x0, p1 = (len * len - (y - s.y0) * dy) / dx + s.x0;
                    blo = std::max(blo, std::min(p0, p1));
                    bhi = std::min(bhi, std::max(p0, p1));
                } else if ((y - s.y0) * dy < 0 || (y - s.y0) * dy > len * len) {
                    blo = INFINITY;
                }
                if (blo <= bhi) lo = std::min(lo, blo), hi = std::max(hi, bhi);
            }
            int x0 = std::max(int(std::ceil(lo)), 0), x1 = std::min(int(std::floor(hi)) + 1, W);
            if (x0 < x1) runs.push_back({y, x0, x1, s.color});
        }
    }
    store_runs(st, runs);
}

void cairo_ellipse_path(cairo_t *cr, const Shape &s) {
    double cx = (s.x0 + s.x1 + 1) / 2.0, cy = (s.y0 + s.y1 + 1) / 2.0;
    double rx = (s.x1 - s.x0 + 1) / 2.0, ry = (s.y1 - s.y0 + 1) / 2.0;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// 2,000 filled ellipses up to 200x200.
void vartelix_fill_ellipses(benchmark::State &st) {
    auto v = boxes(2000, 200, 4);
    Canvas c;
    for (auto _ : st)
        for (const Shape &s : v) ImageFillEllipse(s.x0, s.y0, s.x1, s.y1, s.color);
}
void cairo_fill_ellipses(benchmark::State &st) {
    auto v = boxes(2000, 200, 4);
    Cairo c;
    for (auto _ : st) {
        for (const Shape &s : v) {
            c.color(s.color);
            cairo_ellipse_path(c.cr, s);
            cairo_fill(c.cr);
        }
        cairo_surface_flush(c.s);
    }
}

// 2,000 outlined one-pixel ellipses.
void vartelix_outline_ellipses(benchmark::State &st) {
    auto v = boxes(2000, 200, 5);
    Canvas c;
    for (auto _ : st)
        for (const Shape &s : v) ImageEllipse(s.x0, s.y0, s.x1, s.y1, 1, s.color);
}
void cairo_outline_ellipses(benchmark::State &st) {
    auto v = boxes(2000, 200, 5);
    Cairo c;
    cairo_set_line_width(c.cr, 1);
    for (auto _ : st) {
        for (const Shape &s : v) {
            c.color(s.color);
            cairo_ellipse_path(c.cr, s);
            cairo_stroke(c.cr);
        }
        cairo_surface_flush(c.s);
    }
}

// 2,000 filled 12-point polygons, even-odd.
std::vector<std::vector<vx_point>> polygons(unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::vector<vx_point>> v(2000);
    for (auto &p : v) {
        int cx = int(rng() % W), cy = int(rng() % H);
        for (int i = 0; i < 12; ++i)
            p.push_back({cx + int(rng() % 200) - 100, cy + int(rng() % 200) - 100});
    }
    return v;
}
void vartelix_fill_polygons(benchmark::State &st) {
    auto v = polygons(6);
    Canvas c;
    for (auto _ : st)
        for (size_t i = 0; i < v.size(); ++i) ImageFillPolyline(12, v[i].data(), uint32_t(i * 2654435761u) & 0xFFFFFF);
}
void cairo_fill_polygons(benchmark::State &st) {
    auto v = polygons(6);
    Cairo c;
    cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (auto _ : st) {
        for (size_t i = 0; i < v.size(); ++i) {
            c.color(uint32_t(i * 2654435761u) & 0xFFFFFF);
            cairo_move_to(c.cr, v[i][0].x, v[i][0].y);
            for (int k = 1; k < 12; ++k) cairo_line_to(c.cr, v[i][k].x, v[i][k].y);
            cairo_close_path(c.cr);
            cairo_fill(c.cr);
        }
        cairo_surface_flush(c.s);
    }
}

// The polygons' floor: their exact runs, from the platform's scan converter
// before the clock starts, stored.
void floor_fill_polygons(benchmark::State &st) {
    struct Recorder final : vxp::raster::SpanSink {
        std::vector<Run> runs;
        uint32_t color = 0;
        void span(int y, int x0, int x1) override { runs.push_back({y, x0, x1, color}); }
    } rec;
    auto v = polygons(6);
    for (size_t i = 0; i < v.size(); ++i) {
        rec.color = uint32_t(i * 2654435761u) & 0xFFFFFF;
        int n = 12;
        vxp::raster::fill_polygon_int(&v[i][0].x, &n, 1, 1, W, H, rec);
    }
    store_runs(st, rec.runs);
}

// Two ways of drawing the same set in one benchmark, round by round, so
// that a busy machine slows both alike: the counters give each one's mean
// per round and their ratio.
template <class A, class B>
void paired(benchmark::State &st, A &&a, B &&b, const char *name_a, const char *name_b) {
    using clock = std::chrono::steady_clock;
    double ta = 0, tb = 0;
    for (auto _ : st) {
        auto t0 = clock::now();
        b();
        auto t1 = clock::now();
        a();
        auto t2 = clock::now();
        tb += std::chrono::duration<double, std::milli>(t1 - t0).count();
        ta += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = double(st.iterations());
    st.counters[std::string(name_a) + "_ms"] = ta / n;
    st.counters[std::string(name_b) + "_ms"] = tb / n;
    st.counters["ratio"] = ta / tb;
}

// Wide lines and polygons against Cairo, paired (goals: ratio at most 0.5
// and 0.4).
void paired_wide_lines(benchmark::State &st) {
    auto v = segments(2000, 3);
    Canvas c;
    Cairo k;
    cairo_set_line_width(k.cr, 8);
    cairo_set_line_cap(k.cr, CAIRO_LINE_CAP_ROUND);
    paired(
        st, [&] { for (const Shape &s : v) ImageLine(s.x0, s.y0, s.x1, s.y1, 8, s.color); },
        [&] {
            for (const Shape &s : v) {
                k.color(s.color);
                cairo_move_to(k.cr, s.x0, s.y0);
                cairo_line_to(k.cr, s.x1, s.y1);
                cairo_stroke(k.cr);
            }
            cairo_surface_flush(k.s);
        },
        "vartelix", "cairo");
}
void paired_fill_polygons(benchmark::State &st) {
    auto v = polygons(6);
    Canvas c;
    Cairo k;
    cairo_set_fill_rule(k.cr, CAIRO_FILL_RULE_EVEN_ODD);
    paired(
        st,
        [&] {
            for (size_t i = 0; i < v.size(); ++i)
                ImageFillPolyline(12, v[i].data(), uint32_t(i * 2654435761u) & 0xFFFFFF);
        },
        [&] {
            for (size_t i = 0; i < v.size(); ++i) {
                k.color(uint32_t(i * 2654435761u) & 0xFFFFFF);
                cairo_move_to(k.cr, v[i][0].x, v[i][0].y);
                for (int j = 1; j < 12; ++j) cairo_line_to(k.cr, v[i][j].x, v[i][j].y);
                cairo_close_path(k.cr);
                cairo_fill(k.cr);
            }
            cairo_surface_flush(k.s);
        },
        "vartelix", "cairo");
}

// 2,000 one-pixel cubic Bezier curves.
std::vector<std::vector<vx_point>> curves(unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::vector<vx_point>> v(2000);
    for (auto &p : v) {
        int cx = int(rng() % W), cy = int(rng() % H);
        for (int i = 0; i < 4; ++i) p.push_back({cx + int(rng() % 300) - 150, cy + int(rng() % 300) - 150});
    }
    return v;
}
void vartelix_beziers(benchmark::State &st) {
    auto v = curves(7);
    Canvas c;
    for (auto _ : st)
        for (size_t i = 0; i < v.size(); ++i) {
            const auto &p = v[i];
            ImageMoveTo(p[0].x, p[0].y);
            ImageBezierTo(p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, 1, uint32_t(i * 40503u) & 0xFFFFFF);
        }
}
void cairo_beziers(benchmark::State &st) {
    auto v = curves(7);
    Cairo c;
    cairo_set_line_width(c.cr, 1);
    for (auto _ : st) {
        for (size_t i = 0; i < v.size(); ++i) {
            const auto &p = v[i];
            c.color(uint32_t(i * 40503u) & 0xFFFFFF);
            cairo_move_to(c.cr, p[0].x + 0.5, p[0].y + 0.5);
            cairo_curve_to(c.cr, p[1].x + 0.5, p[1].y + 0.5, p[2].x + 0.5, p[2].y + 0.5, p[3].x + 0.5, p[3].y + 0.5);
            cairo_stroke(c.cr);
        }
        cairo_surface_flush(c.s);
    }
}

// A solid fill of the whole canvas against memset of as many bytes.
void vartelix_large_fill(benchmark::State &st) {
    Canvas c;
    uint32_t color = 0;
    for (auto _ : st) ImageFillRect(0, 0, W - 1, H - 1, color++ & 0xFFFFFF);
    st.SetBytesProcessed(int64_t(st.iterations()) * W * H * 4);
}
void memset_large_fill(benchmark::State &st) {
    std::unique_ptr<uint32_t[]> p(new uint32_t[size_t(W) * H]);
    int v = 0;
    for (auto _ : st) {
        std::memset(p.get(), v++ & 0xFF, size_t(W) * H * 4);
        benchmark::DoNotOptimize(p.get());
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * W * H * 4);
}

}  // namespace

BENCHMARK(vartelix_fill_rects)->Unit(benchmark::kMillisecond);
BENCHMARK(cairo_fill_rects)->Unit(benchmark::kMillisecond);
BENCHMARK(floor_fill_rects)->Unit(benchmark::kMillisecond);
BENCHMARK(paired_fill_rects)->Unit(benchmark::kMillisecond);
BENCHMARK(vartelix_thin_lines)->Unit(benchmark::kMillisecond);
BENCHMARK(cairo_thin_lines)->Unit(benchmark::kMillisecond);
BENCHMARK(vartelix_wide_lines)->Unit(benchmark::kMillisecond);
BENCHMARK(cairo_wide_lines)->Unit(benchmark::kMillisecond);
BENCHMARK(floor_wide_lines)->Unit(benchmark::kMillisecond);
BENCHMARK(vartelix_fill_ellipses)->Unit(benchmark::kMillisecond);
BENCHMARK(cairo_fill_ellipses)->Unit(benchmark::kMillisecond);
BENCHMARK(vartelix_outline_ellipses)->Unit(benchmark::kMillisecond);
BENCHMARK(cairo_outline_ellipses)->Unit(benchmark::kMillisecond);
BENCHMARK(vartelix_fill_polygons)->Unit(benchmark::kMillisecond);
BENCHMARK(cairo_fill_polygons)->Unit(benchmark::kMillisecond);
BENCHMARK(floor_fill_polygons)->Unit(benchmark::kMillisecond);
BENCHMARK(paired_wide_lines)->Unit(benchmark::kMillisecond);
BENCHMARK(paired_fill_polygons)->Unit(benchmark::kMillisecond);
BENCHMARK(vartelix_beziers)->Unit(benchmark::kMillisecond);
BENCHMARK(cairo_beziers)->Unit(benchmark::kMillisecond);
BENCHMARK(vartelix_large_fill)->Unit(benchmark::kMicrosecond);
BENCHMARK(memset_large_fill)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
