// Drawing under a mapping mode or world transform lands where drawing the
// mapped coordinates without one lands: each case draws once through a
// transform and once with the device coordinates worked out by hand, and the
// two pictures must be the same.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "fixtures.h"
#include "vxp/platform.h"

namespace {

// Compares pictures drawn through a transform with pictures drawn at device coordinates, each on
// its own white 120 x 90 bitmap in a memory DC. A Case holds a transform and two drawings; the
// main test applies the transform and the logical drawing to one Canvas and the device drawing to
// another, then compares every pixel. The transform has to be set before the drawing, as it acts
// on later calls only. The remaining tests check point mapping, world transform rules, saved
// states and a rotation on a single Canvas.
struct Canvas {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    // Members are initialised in the order they are declared, and old needs both dc and bitmap, so
    // the fields must keep this order. The 32-bit format keeps the drawn colours exact.
    Canvas() : dc(CreateCompatibleDC(0)), bitmap(CreateBitmap(120, 90, 1, 32, nullptr)), old(SelectObject(dc, bitmap)) {
        // White is the value count_changed treats as untouched.
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 120; ++x) SetPixelV(dc, x, y, 0xFFFFFF);
    }
    // The old bitmap goes back first, because a bitmap still selected into a DC is not deleted.
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    std::vector<COLORREF> pixels() const {
        std::vector<COLORREF> out;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 120; ++x) out.push_back(GetPixel(dc, x, y));
        return out;
    }
};

// Doubles x, halves y and moves the origin to (10, 20).
void scale_2_half(HDC dc) {
    // The mode comes first, since MM_TEXT ignores changes to the extents. A point maps to (x * 200
    // / 100 + 10, y * 50 / 100 + 20), so (40, 100) lands on (90, 70).
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 100, 100, nullptr);
    SetViewportExtEx(dc, 200, 50, nullptr);
    SetViewportOrgEx(dc, 10, 20, nullptr);
}

// Moves by (7, -3) and triples both axes through the world transform.
void world_triple(HDC dc) {
    // SetWorldTransform is refused outside the advanced mode. A point maps to (3x + 7, 3y - 3), so
    // (2, 5) lands on (13, 12).
    SetGraphicsMode(dc, GM_ADVANCED);
    XFORM xf{3, 0, 0, 3, 7, -3};
    SetWorldTransform(dc, &xf);
}

struct Case {
    const char *what;
    std::function<void(HDC)> transform;
    std::function<void(HDC)> logical, device;
};

int count_changed(const std::vector<COLORREF> &a) {
    int n = 0;
    for (COLORREF c : a) n += c != 0xFFFFFF;
    return n;
}

class Transforms : public PlatformCalls {};

TEST_F(Transforms, DrawingThroughATransformMatchesTheMappedCoordinates) {
    auto with_pen = [](int width, COLORREF color, std::function<void(HDC)> draw) {
        // Captures by copy, because the returned function runs from the case table long after
        // with_pen's parameters are gone. Pen and brush are made on each run and deselected before
        // they are deleted.
        return [=](HDC dc) {
            HPEN pen = CreatePen(PS_SOLID, width, color);
            HBRUSH brush = CreateSolidBrush(0x00FF00);
            HGDIOBJ op = SelectObject(dc, pen), ob = SelectObject(dc, brush);
            draw(dc);
            SelectObject(dc, op);
            SelectObject(dc, ob);
            DeleteObject(pen);
            DeleteObject(brush);
        };
    };
    // The device numbers are the logical ones mapped by hand. In advanced mode a box includes its
    // right and bottom edge: (30, 25) maps to (97, 72), and the device call, drawn in the default
    // mode, needs 98 and 73 to cover the same pixels. Pen widths scale as well, 2 to 6 under the
    // tripling, and 1 to 2 where only x is doubled.
    const std::vector<Case> cases = {
        {"line, pen width 0 stays one pixel", scale_2_half,
         with_pen(0, 0xFF, [](HDC dc) { MoveToEx(dc, 0, 0, nullptr); LineTo(dc, 40, 100); }),
         with_pen(0, 0xFF, [](HDC dc) { MoveToEx(dc, 10, 20, nullptr); LineTo(dc, 90, 70); })},
        {"rectangle with a wide pen, right and bottom edge in (advanced mode)", world_triple,
         with_pen(2, 0xFF, [](HDC dc) { Rectangle(dc, 2, 5, 30, 25); }),
         with_pen(6, 0xFF, [](HDC dc) { Rectangle(dc, 13, 12, 98, 73); })},
        {"ellipse scaled unevenly", scale_2_half,
         with_pen(1, 0xFF0000, [](HDC dc) { Ellipse(dc, 4, 8, 50, 120); }),
         with_pen(2, 0xFF0000, [](HDC dc) { Ellipse(dc, 18, 24, 110, 80); })},
        {"an ellipse 2 pixels across is its box's rectangle, right and bottom edge in (advanced mode); "
         "an empty one draws nothing",
         [](HDC dc) {
             SetGraphicsMode(dc, GM_ADVANCED);
             XFORM xf{1, 0, 0, 1, 5, 5};
             SetWorldTransform(dc, &xf);
         },
         with_pen(1, 0xFF, [](HDC dc) {
             // Shifted by 5, the box runs from (5, 5) to (7, 14) with both edges in, which is
             // Rectangle(5, 5, 8, 15). The second ellipse has no height and must add nothing.
             Ellipse(dc, 0, 0, 2, 9);
             Ellipse(dc, 10, 0, 12, 0);
         }),
         with_pen(1, 0xFF, [](HDC dc) { Rectangle(dc, 5, 5, 8, 15); })},
        {"polyline and bezier", world_triple,
         with_pen(0, 0, [](HDC dc) {
             const POINT p[3] = {{1, 1}, {20, 4}, {9, 20}};
             Polyline(dc, p, 3);
             MoveToEx(dc, 1, 20, nullptr);
             const POINT b[3] = {{10, 0}, {20, 30}, {30, 10}};
             PolyBezierTo(dc, b, 3);
         }),
         with_pen(0, 0, [](HDC dc) {
             const POINT p[3] = {{10, 0}, {67, 9}, {34, 57}};
             Polyline(dc, p, 3);
             MoveToEx(dc, 10, 57, nullptr);
             const POINT b[3] = {{37, -3}, {67, 87}, {97, 27}};
             PolyBezierTo(dc, b, 3);
         })},
        {"y flipped by a metric-like viewport", [](HDC dc) {
             // Maps y to 89 - y, so 10 and 30 become 79 and 59. The device rectangle keeps them in
             // that order, bottom before top.
             SetMapMode(dc, MM_ANISOTROPIC);
             SetWindowExtEx(dc, 10, 10, nullptr);
             SetViewportExtEx(dc, 10, -10, nullptr);
             SetViewportOrgEx(dc, 0, 89, nullptr);
         },
         with_pen(0, 0, [](HDC dc) { Rectangle(dc, 10, 10, 40, 30); }),
         with_pen(0, 0, [](HDC dc) { Rectangle(dc, 10, 79, 40, 59); })},
    };
    for (const Case &c : cases) {
        // Fresh canvases for each case, so no transform or pixel carries over to the next. Canvas
        // b stays in the default mode.
        Canvas a, b;
        c.transform(a.dc);
        c.logical(a.dc);
        c.device(b.dc);
        // Two blank canvases would compare equal, so the reference picture must contain something.
        EXPECT_GT(count_changed(b.pixels()), 0) << c.what;
        EXPECT_EQ(a.pixels(), b.pixels()) << c.what;
    }
}

TEST_F(Transforms, MetricModesPutYUpAndUseTheDeviceSize) {
    Canvas a;
    SetMapMode(a.dc, MM_LOMETRIC);
    POINT p[2] = {{0, 0}, {254, -254}};  // one inch right, one inch down
    LPtoDP(a.dc, p, 2);
    EXPECT_EQ(p[0].x, 0);
    EXPECT_EQ(p[0].y, 0);
    // 1024 pixels over 271 mm: about 96 pixels an inch.
    EXPECT_NEAR(p[1].x, 96, 1);
    EXPECT_NEAR(p[1].y, 96, 1);
    POINT back = p[1];
    DPtoLP(a.dc, &back, 1);
    // One pixel is about 2.6 units of a tenth of a millimetre, so rounding to whole pixels can
    // cost more than one unit on the way back.
    EXPECT_NEAR(back.x, 254, 2);
    EXPECT_NEAR(back.y, -254, 2);
}

TEST_F(Transforms, IsotropicKeepsUnitsSquare) {
    Canvas a;
    SetMapMode(a.dc, MM_ISOTROPIC);
    // The window extent is set before the viewport extent, which the isotropic mode then shrinks
    // to fit. The scales would be 2 and 0.5; the smaller one is used for both axes, so 100 becomes
    // 50.
    SetWindowExtEx(a.dc, 100, 100, nullptr);
    SetViewportExtEx(a.dc, 200, 50, nullptr);
    POINT p{100, 100};
    LPtoDP(a.dc, &p, 1);
    EXPECT_EQ(p.x, 50);
    EXPECT_EQ(p.y, 50);
}

TEST_F(Transforms, WorldTransformNeedsTheAdvancedModeAndAnInvertibleMatrix) {
    Canvas a;
    // The second matrix has determinant 1 * 1 - 1 * 1 = 0 and so has no inverse.
    XFORM xf{2, 0, 0, 2, 0, 0}, singular{1, 1, 1, 1, 0, 0};
    EXPECT_FALSE(SetWorldTransform(a.dc, &xf));
    EXPECT_EQ(SetGraphicsMode(a.dc, GM_ADVANCED), GM_COMPATIBLE);
    EXPECT_TRUE(SetWorldTransform(a.dc, &xf));
    EXPECT_FALSE(SetWorldTransform(a.dc, &singular));
    XFORM shift{1, 0, 0, 1, 5, 6};
    // Multiplying on the right applies the shift after the scaling: (1, 1) becomes (2, 2), then
    // (7, 8). The other order would give (12, 14). It also shows that the refused singular matrix
    // left the scaling in place.
    EXPECT_TRUE(ModifyWorldTransform(a.dc, &shift, MWT_RIGHTMULTIPLY));
    POINT p{1, 1};
    LPtoDP(a.dc, &p, 1);
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, 8);
    EXPECT_EQ(SetGraphicsMode(a.dc, GM_COMPATIBLE), 0) << "not with a world transform set";
    EXPECT_TRUE(ModifyWorldTransform(a.dc, nullptr, MWT_IDENTITY));
    EXPECT_EQ(SetGraphicsMode(a.dc, GM_COMPATIBLE), GM_ADVANCED);
}

TEST_F(Transforms, SaveAndRestoreBringBackStateObjectsAndClip) {
    Canvas a;
    HPEN red = CreatePen(PS_SOLID, 1, 0xFF), blue = CreatePen(PS_SOLID, 1, 0xFF0000);
    HGDIOBJ first = SelectObject(a.dc, red);
    EXPECT_EQ(SaveDC(a.dc), 1);
    SetMapMode(a.dc, MM_ANISOTROPIC);
    SetViewportOrgEx(a.dc, 5, 5, nullptr);
    IntersectClipRect(a.dc, 0, 0, 10, 10);
    SelectObject(a.dc, blue);
    SetROP2(a.dc, R2_XORPEN);
    EXPECT_FALSE(DeleteObject(red)) << "a saved state still holds it";
    EXPECT_EQ(SaveDC(a.dc), 2);
    SetBkColor(a.dc, 0x123456);
    // A negative number counts back from the newest save, so -2 returns to the first one and drops
    // both from the stack.
    EXPECT_TRUE(RestoreDC(a.dc, -2));
    EXPECT_EQ(GetMapMode(a.dc), MM_TEXT);
    EXPECT_EQ(GetROP2(a.dc), R2_COPYPEN);
    EXPECT_EQ(GetCurrentObject(a.dc, OBJ_PEN), red);
    RECT box;
    GetClipBox(a.dc, &box);
    EXPECT_EQ(box.right, 120) << "the clip set after the save is gone";
    EXPECT_FALSE(RestoreDC(a.dc, 1)) << "nothing left to restore";
    // Blue was current only in the states that were dropped, so nothing holds it any more.
    EXPECT_TRUE(DeleteObject(blue));
    SelectObject(a.dc, first);
    EXPECT_TRUE(DeleteObject(red));
}

TEST_F(Transforms, RotatedRectangleFillsTheTurnedBox) {
    Canvas a;
    SetGraphicsMode(a.dc, GM_ADVANCED);
    // A quarter turn about (60, 45).
    XFORM turn{0, 1, -1, 0, 105, -15};
    // Maps (x, y) to (105 - y, x - 15), which leaves (60, 45) in place and turns the box into x 50
    // to 70, y 25 to 65. Of the points read below, (60, 30) is only in the turned box and (75, 45)
    // only in the original one.
    SetWorldTransform(a.dc, &turn);
    SelectObject(a.dc, GetStockObject(NULL_PEN));
    SelectObject(a.dc, GetStockObject(BLACK_BRUSH));
    Rectangle(a.dc, 40, 35, 80, 55);  // 40 x 20, turned to 20 x 40
    EXPECT_EQ(GetPixel(a.dc, 60, 45), 0u);
    EXPECT_EQ(GetPixel(a.dc, 60, 30), 0u);
    EXPECT_EQ(GetPixel(a.dc, 75, 45), 0xFFFFFFu);
    int n = count_changed(a.pixels());
    // The area is 20 x 40. The margin allows for an extra row and column at the edges, 21 x 41 =
    // 861.
    EXPECT_NEAR(n, 800, 80);
    SelectObject(a.dc, GetStockObject(BLACK_PEN));
    SelectObject(a.dc, GetStockObject(WHITE_BRUSH));
}

}  // namespace
