// Clipping and large paths on a 1920x1080 display-format bitmap.
//
// Shapes: 2,000 filled rectangles and 2,000 filled ellipses at seeded random
// places, drawn with no clip region and through a complex one (an ellipse
// XOR a 12-pointed star, so most rows hold two to four pieces). The goal is
// that the clipped run costs at most 1.5 times the unclipped one.
//
// Large path: a closed figure of 10,000 points (a wobbling spiral crossing
// itself), filled, stroked with a one-pixel and a five-pixel pen, and made
// the clip region. Building the path is left out of the times.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "vxp/platform.h"

namespace {

constexpr int W = 1920, H = 1080;

struct Canvas {
    Canvas() {
        dc = CreateCompatibleDC(0);
        bitmap = CreateBitmap(W, H, 1, 32, nullptr);
        previous = SelectObject(dc, bitmap);
    }
    ~Canvas() {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
};

void ellipse_figure(HDC dc, int l, int t, int r, int b) {
    int cx = (l + r) / 2, cy = (t + b) / 2, kx = (r - l) * 28 / 100, ky = (b - t) * 28 / 100;
    MoveToEx(dc, cx, t, nullptr);
    POINT q[12] = {{cx + kx, t}, {r, cy - ky}, {r, cy}, {r, cy + ky}, {cx + kx, b}, {cx, b},
                   {cx - kx, b}, {l, cy + ky}, {l, cy}, {l, cy - ky}, {cx - kx, t}, {cx, t}};
    PolyBezierTo(dc, q, 12);
    CloseFigure(dc);
}

void set_complex_clip(HDC dc) {
    BeginPath(dc);
    ellipse_figure(dc, 160, 60, 1760, 1020);
    EndPath(dc);
    SelectClipPath(dc, RGN_COPY);
    std::vector<POINT> star;
    for (int i = 0; i < 24; ++i) {
        double a = i * M_PI / 12, r = i % 2 ? 250 : 560;
        star.push_back({LONG(960 + r * std::cos(a)), LONG(540 + r * std::sin(a))});
    }
    BeginPath(dc);
    Polyline(dc, star.data(), int(star.size()));
    EndPath(dc);
    SelectClipPath(dc, RGN_XOR);
}

struct Shape {
    int l, t, r, b;
    COLORREF color;
};

std::vector<Shape> shapes() {
    std::mt19937 rng(20261222);
    std::uniform_int_distribution<int> x(-100, W), y(-100, H), size(4, 240), c(0, 0xFFFFFF);
    std::vector<Shape> out;
    for (int i = 0; i < 4000; ++i) {
        int l = x(rng), t = y(rng);
        out.push_back({l, t, l + size(rng), t + size(rng), COLORREF(c(rng))});
    }
    return out;
}

void draw_shapes(HDC dc, const std::vector<Shape> &list, const std::vector<HBRUSH> &brushes) {
    HGDIOBJ pen = SelectObject(dc, GetStockObject(NULL_PEN));
    for (size_t i = 0; i < list.size(); ++i) {
        const Shape &s = list[i];
        HGDIOBJ old = SelectObject(dc, brushes[i]);
        if (i % 2 == 0) Rectangle(dc, s.l, s.t, s.r, s.b);
        else Ellipse(dc, s.l, s.t, s.r, s.b);
        SelectObject(dc, old);
    }
    SelectObject(dc, pen);
}

void Shapes(benchmark::State &state, bool clipped) {
    Canvas canvas;
    if (clipped) set_complex_clip(canvas.dc);
    std::vector<Shape> list = shapes();
    std::vector<HBRUSH> brushes;
    for (const Shape &s : list) brushes.push_back(CreateSolidBrush(s.color));
    for (auto _ : state) draw_shapes(canvas.dc, list, brushes);
    for (HBRUSH b : brushes) DeleteObject(b);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(list.size()));
}
BENCHMARK_CAPTURE(Shapes, unclipped, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Shapes, complex_clip, true)->Unit(benchmark::kMillisecond);

std::vector<POINT> big_figure() {
    std::vector<POINT> pts;
    for (int i = 0; i < 10000; ++i) {
        double a = i * 0.0125, r = 80 + 440 * (i / 10000.0) + 60 * std::sin(i * 0.37);
        pts.push_back({LONG(960 + 1.6 * r * std::cos(a)), LONG(540 + r * std::sin(a))});
    }
    return pts;
}

void build_path(HDC dc, const std::vector<POINT> &pts) {
    BeginPath(dc);
    Polyline(dc, pts.data(), int(pts.size()));
    CloseFigure(dc);
    EndPath(dc);
}

enum class Use { Fill, Stroke1, Stroke5, Clip };

void LargePath(benchmark::State &state, Use use) {
    Canvas canvas;
    std::vector<POINT> pts = big_figure();
    HBRUSH brush = CreateSolidBrush(RGB(30, 90, 200));
    HPEN pen = CreatePen(PS_SOLID, use == Use::Stroke5 ? 5 : 1, RGB(200, 40, 10));
    HGDIOBJ old_brush = SelectObject(canvas.dc, brush), old_pen = SelectObject(canvas.dc, pen);
    for (auto _ : state) {
        state.PauseTiming();
        build_path(canvas.dc, pts);
        state.ResumeTiming();
        switch (use) {
            case Use::Fill: FillPath(canvas.dc); break;
            case Use::Stroke1:
            case Use::Stroke5: StrokePath(canvas.dc); break;
            case Use::Clip: SelectClipPath(canvas.dc, RGN_COPY); break;
        }
    }
    SelectObject(canvas.dc, old_brush);
    SelectObject(canvas.dc, old_pen);
    DeleteObject(brush);
    DeleteObject(pen);
}
BENCHMARK_CAPTURE(LargePath, fill, Use::Fill)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LargePath, stroke_1px, Use::Stroke1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LargePath, stroke_5px, Use::Stroke5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LargePath, clip_region, Use::Clip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
