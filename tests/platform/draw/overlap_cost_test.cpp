// Calls whose work is bounded by what they cover, not by how many times
// their parts cover it: the pictures are those of the parts drawn in turn.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "fixtures.h"
#include "vxp/platform.h"

namespace {

struct Canvas {
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bitmap;
    HGDIOBJ old;
    int w, h;
    Canvas(int width, int height)
        : bitmap(CreateBitmap(width, height, 1, 32, nullptr)), old(SelectObject(dc, bitmap)), w(width), h(height) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) SetPixelV(dc, x, y, RGB(255, 255, 255));
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    std::vector<COLORREF> pixels() const {
        std::vector<COLORREF> out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) out.push_back(GetPixel(dc, x, y));
        return out;
    }
};

class OverlapCost : public PlatformCalls {};

}  // namespace

// Seeded random meshes over few vertices, so that many overlap, some
// repeat and some run off the canvas, with and without a clip region: one
// call of all of them gives the picture of one call per mesh in turn.
TEST_F(OverlapCost, OneGradientCallIsItsMeshesInTurn) {
    std::mt19937 rnd(20270104);
    for (int round = 0; round < 24; ++round) {
        const uint32_t mode = round % 3 == 0 ? GRADIENT_FILL_TRIANGLE : round % 3 == 1 ? GRADIENT_FILL_RECT_H
                                                                                        : GRADIENT_FILL_RECT_V;
        const uint32_t per = mode == GRADIENT_FILL_TRIANGLE ? 3 : 2;
        std::vector<TRIVERTEX> v(6);
        for (TRIVERTEX &t : v)
            t = TRIVERTEX{int(rnd() % 60) - 10, int(rnd() % 50) - 10, uint16_t(rnd()), uint16_t(rnd()),
                          uint16_t(rnd()), 0};
        std::vector<uint32_t> mesh(per * (1 + rnd() % 12));
        for (uint32_t &m : mesh) m = rnd() % v.size();
        const uint32_t meshes = uint32_t(mesh.size() / per);
        Canvas all(40, 30), each(40, 30);
        if (round % 2) {
            HRGN clip = CreateRectRgn(3, 4, 31, 22);
            SelectClipRgn(all.dc, clip);
            SelectClipRgn(each.dc, clip);
            DeleteObject(clip);
        }
        ASSERT_TRUE(GdiGradientFill(all.dc, v.data(), uint32_t(v.size()), mesh.data(), meshes, mode));
        for (uint32_t i = 0; i < meshes; ++i)
            ASSERT_TRUE(GdiGradientFill(each.dc, v.data(), uint32_t(v.size()), mesh.data() + i * per, 1, mode));
        SelectClipRgn(all.dc, 0);  // GetPixel reads only inside the clip
        SelectClipRgn(each.dc, 0);
        EXPECT_EQ(all.pixels(), each.pixels()) << "round " << round;
    }
}

// A flood fill takes the pixels four-connected to the start that are open
// (not the border colour, or the surface colour) and inside the clip: seeded
// random pictures of few colours, so runs branch and meet, checked against a
// plain search pixel by pixel.
TEST_F(OverlapCost, AFloodFillTakesTheOpenPixelsConnectedToItsStart) {
    std::mt19937 rnd(4);
    const COLORREF colours[3] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 128, 0)};
    const COLORREF paint = RGB(200, 10, 10);
    for (int round = 0; round < 40; ++round) {
        const int w = 5 + int(rnd() % 40), h = 5 + int(rnd() % 30);
        Canvas c(w, h);
        std::vector<COLORREF> before(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                before[size_t(y * w + x)] = colours[rnd() % (round % 4 == 0 ? 3 : 2)];
                SetPixelV(c.dc, x, y, before[size_t(y * w + x)]);
            }
        RECT clip{-1, -1, w + 1, h + 1};
        if (round % 3) {
            clip = RECT{int(rnd() % 6), int(rnd() % 6), w - int(rnd() % 6), h - int(rnd() % 6)};
            if (clip.left > clip.right) std::swap(clip.left, clip.right);  // as the region takes it
            if (clip.top > clip.bottom) std::swap(clip.top, clip.bottom);
        }
        HRGN rgn = CreateRectRgn(clip.left, clip.top, clip.right, clip.bottom);
        HRGN hole = CreateRectRgn(w / 2, 0, w / 2 + 1, h / 2);  // a wall the fill must go round
        CombineRgn(rgn, rgn, hole, RGN_DIFF);
        SelectClipRgn(c.dc, rgn);
        DeleteObject(rgn);
        DeleteObject(hole);
        HBRUSH brush = CreateSolidBrush(paint);
        HGDIOBJ old = SelectObject(c.dc, brush);
        const int sx = int(rnd() % unsigned(w)), sy = int(rnd() % unsigned(h));
        const UINT type = round % 2 ? FLOODFILLSURFACE : FLOODFILLBORDER;
        const COLORREF key = colours[rnd() % 2];

        auto inside = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < w && y < h && x >= clip.left && x < clip.right && y >= clip.top &&
                   y < clip.bottom && !(x == w / 2 && y < h / 2);
        };
        auto open = [&](int x, int y) { return (before[size_t(y * w + x)] == key) == (type == FLOODFILLSURFACE); };
        std::vector<COLORREF> want = before;
        std::vector<char> taken(before.size(), 0);
        std::vector<std::pair<int, int>> todo;
        if (inside(sx, sy) && open(sx, sy)) todo.push_back({sx, sy});
        const bool fills = !todo.empty();
        while (!todo.empty()) {
            auto [x, y] = todo.back();
            todo.pop_back();
            if (!inside(x, y) || taken[size_t(y * w + x)] || !open(x, y)) continue;
            taken[size_t(y * w + x)] = 1;
            want[size_t(y * w + x)] = paint;
            todo.insert(todo.end(), {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}});
        }
        EXPECT_EQ(bool(ExtFloodFill(c.dc, sx, sy, key, type)), fills) << "round " << round;
        SelectClipRgn(c.dc, 0);  // GetPixel reads only inside the clip
        EXPECT_EQ(c.pixels(), want) << "round " << round;
        SelectObject(c.dc, old);
        DeleteObject(brush);
    }
}
