// Drawing metafiles on a 1920 x 1080 canvas.
//
//   metafile_bench --benchmark_filter=.
//
// - TwoCanvasCopies: two memcpy of the whole canvas, what a play that
//   copied the canvas would pay before its first record; SmallEmf,
//   MapModeEmf and PlacedWmf are measured beside it.
// - paired_empty_emf: an EMF with no drawing records into a 1200 x 900
//   box, against the two canvas copies in the same rounds (goal: under
//   0.05 ms, far below the copies).
// - paired_records: 2,000 filled rectangles and ellipses played 1:1 by
//   ImageDrawEMF, against the same calls straight onto a memory context of
//   the canvas's size (goal: ratio at most 1.5).
// - paired_box_growth/K: a picture filling its box (a rectangle over the
//   frame and 200 ellipses) into a box of K times the pixels of a 480 x 270
//   one, against the 1x box in the same rounds; the ratio divided by K is
//   the counter per_pixel (goal: about 1, linear in the box's pixels).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <cstring>
#include <string>
#include <vector>

#include "emf_writer.h"
#include "paired.h"
#include "vartelix.h"
#include "vxp/platform.h"

namespace {

constexpr int kW = 1920, kH = 1080;

const char *const kMapModes[] = {"text", "lometric", "himetric", "loenglish", "hienglish",
                                 "twips", "isotropic", "anisotropic"};

std::string data(const std::string &rel) { return std::string(VARTELIX_DATA_DIR) + "/" + rel; }

void BM_TwoCanvasCopies(benchmark::State &s) {
    const size_t n = size_t(kW) * kH * 4;
    std::vector<unsigned char> a(n, 1), b(n, 2);
    for (auto _ : s) {
        std::memcpy(b.data(), a.data(), n);
        benchmark::ClobberMemory();
        std::memcpy(a.data(), b.data(), n);
        benchmark::ClobberMemory();
    }
}

void draw_emf(benchmark::State &s, const std::string &path, int keep) {
    BeginImage(kW, kH, 0xFFFFFF);
    for (auto _ : s) ImageDrawEMF(path.c_str(), 100, 100, 700, 500, keep);
    EndImage(nullptr);
}

void BM_SmallEmf(benchmark::State &s) { draw_emf(s, data("reference/files/bounds_wide_frame_tall.emf"), int(s.range(0))); }

void BM_MapModeEmf(benchmark::State &s) {
    draw_emf(s, data(std::string("corpora/libuemf/test_mm_") + kMapModes[s.range(0)] + "_ref.emf"), 0);
    s.SetLabel(kMapModes[s.range(0)]);
}

void BM_PlacedWmf(benchmark::State &s) {
    BeginImage(kW, kH, 0xFFFFFF);
    const std::string path = data("reference/files/placeable.wmf");
    for (auto _ : s) ImageDrawWMF(path.c_str(), 100, 100, 700, 500, 1);
    EndImage(nullptr);
}

void two_canvas_copies(std::vector<unsigned char> &a, std::vector<unsigned char> &b) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::ClobberMemory();
    std::memcpy(a.data(), b.data(), a.size());
    benchmark::ClobberMemory();
}

constexpr uint32_t kStockNullPen = 0x80000008u;

void paired_empty_emf(benchmark::State &s) {
    const std::string path = bench_emf::Emf(1200, 900).write("empty.emf");
    std::vector<unsigned char> a(size_t(kW) * kH * 4, 1), b(a.size(), 2);
    BeginImage(kW, kH, 0xFFFFFF);
    bench_pair::paired(
        s, [&] { ImageDrawEMF(path.c_str(), 100, 100, 1299, 999, 0); }, [&] { two_canvas_copies(a, b); });
    EndImage(nullptr);
    std::remove(path.c_str());
}

struct Shape {
    bool ellipse;
    int l, t, r, b, brush;
};

std::vector<Shape> shapes(int n, int w, int h, int max_side, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<Shape> v;
    for (int i = 0; i < n; ++i) {
        const int sw = 2 + int(rng() % uint32_t(max_side)), sh = 2 + int(rng() % uint32_t(max_side));
        const int x = int(rng() % uint32_t(w - sw)), y = int(rng() % uint32_t(h - sh));
        v.push_back({rng() % 2 == 0, x, y, x + sw, y + sh, int(rng() % 8)});
    }
    return v;
}

const COLORREF kColours[8] = {0x3060C0, 0xC06030, 0x30C060, 0x808080, 0x0000FF, 0xFF00FF, 0x00FFFF, 0x404000};

// The shapes as records: eight brushes made, a null pen, each shape with
// its brush selected.
std::string shapes_emf(const std::vector<Shape> &v, int w, int h, const char *name) {
    bench_emf::Emf emf(w, h);
    for (int i = 0; i < 8; ++i) emf.rec(39, {1 + i, 0, int32_t(kColours[i]), 0});  // CREATEBRUSHINDIRECT
    emf.rec(37, {int32_t(kStockNullPen)});                                           // SELECTOBJECT
    for (const Shape &sh : v) {
        emf.rec(37, {1 + sh.brush});
        emf.rec(sh.ellipse ? 42 : 43, {sh.l, sh.t, sh.r, sh.b});  // ELLIPSE, RECTANGLE
    }
    return emf.write(name);
}

// A memory context with a bitmap of the canvas's format and size.
struct MemoryCanvas {
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(display);
    HBITMAP bitmap = CreateCompatibleBitmap(display, kW, kH);
    HGDIOBJ old = SelectObject(dc, bitmap);
    ~MemoryCanvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        DeleteDC(display);
    }
};

// The records' calls made straight: the same brushes made and selected.
void draw_straight(HDC dc, const std::vector<Shape> &v) {
    HBRUSH brushes[8];
    for (int i = 0; i < 8; ++i) brushes[i] = CreateSolidBrush(kColours[i]);
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ old_brush = SelectObject(dc, brushes[0]);
    for (const Shape &sh : v) {
        SelectObject(dc, brushes[sh.brush]);
        if (sh.ellipse) Ellipse(dc, sh.l, sh.t, sh.r, sh.b);
        else Rectangle(dc, sh.l, sh.t, sh.r, sh.b);
    }
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    for (HBRUSH b : brushes) DeleteObject(b);
}

void paired_records(benchmark::State &s) {
    const std::vector<Shape> v = shapes(2000, kW, kH, 120, 11);
    const std::string path = shapes_emf(v, kW, kH, "records.emf");
    MemoryCanvas straight;
    BeginImage(kW, kH, 0xFFFFFF);
    bench_pair::paired(
        s, [&] { ImageDrawEMF(path.c_str(), 0, 0, kW - 1, kH - 1, 0); }, [&] { draw_straight(straight.dc, v); });
    EndImage(nullptr);
    std::remove(path.c_str());
}

// A picture that fills its frame: a rectangle over all of it and 200
// ellipses of up to a quarter of its width.
std::string filling_emf() {
    constexpr int w = 480, h = 270;
    std::vector<Shape> v = shapes(200, w, h, w / 4, 5);
    v.insert(v.begin(), Shape{false, 0, 0, w, h, 3});
    return shapes_emf(v, w, h, "filling.emf");
}

void paired_box_growth(benchmark::State &s) {
    const std::string path = filling_emf();
    const double k = double(s.range(0)), side = std::sqrt(k);
    const int w = int(std::lround(480 * side)), h = int(std::lround(270 * side));
    BeginImage(kW, kH, 0xFFFFFF);
    bench_pair::paired(
        s, [&] { ImageDrawEMF(path.c_str(), 0, 0, w - 1, h - 1, 0); },
        [&] { ImageDrawEMF(path.c_str(), 0, 0, 479, 269, 0); });
    EndImage(nullptr);
    s.counters["per_pixel"] = s.counters["ratio"] / k;
    std::remove(path.c_str());
}

}  // namespace

BENCHMARK(paired_empty_emf)->Unit(benchmark::kMicrosecond);
BENCHMARK(paired_records)->Unit(benchmark::kMillisecond);
BENCHMARK(paired_box_growth)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoCanvasCopies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmallEmf)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapModeEmf)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlacedWmf)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
