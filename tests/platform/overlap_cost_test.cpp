// Calls whose work is bounded by what they cover, not by how many times
// their parts cover it: the pictures are those of the parts drawn in turn.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform_fixture.h"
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
        EXPECT_EQ(all.pixels(), each.pixels()) << "round " << round;
    }
}
