// Clip regions from paths and region handles: the combinations, the clip box
// and the kinds the calls report, and that every drawing primitive paints
// through the clip region exactly what it paints without one, inside it.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "fixtures.h"
#include "vxp/platform.h"
#include "vxp/testing.h"

namespace {

// Compares what the platform's clip calls report with pixels read back from a 64 by 48 bitmap. A
// test typically records a path or makes a region handle, gives it to the device context, then
// looks at the clip box, a copy of the region or the bitmap. The steps of a test share one
// context, so clip region and path carry over between them. Reading the bitmap drops the clip
// region, so a test that needs it later copies it first or sets it again.
constexpr int W = 64, H = 48;

// Gives each test its own memory context with a 32-bit bitmap selected, plus helpers that work on
// that context.
class ClipCalls : public PlatformCalls {
protected:
    void SetUp() override {
        PlatformCalls::SetUp();
        dc_ = CreateCompatibleDC(0);
        bitmap_ = CreateBitmap(W, H, 1, 32, nullptr);
        previous_ = SelectObject(dc_, bitmap_);
    }
    void TearDown() override {
        // The bitmap has to leave the context before it is deleted, because GDI objects must not
        // be deleted while selected.
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
        PlatformCalls::TearDown();
    }

    // Records only three sides, since turning the path into a region closes the figure. The region
    // then holds l <= x < r and t <= y < b: (10,10)-(40,30) includes pixel (39,29) but not
    // (40,30).
    void rect_path(int l, int t, int r, int b) {
        BeginPath(dc_);
        MoveToEx(dc_, l, t, nullptr);
        LineTo(dc_, r, t);
        LineTo(dc_, r, b);
        LineTo(dc_, l, b);
        EndPath(dc_);
    }
    int clip_box(RECT &box) {
        // The box starts at values no test expects, so a call that fails to write it shows up in
        // the checks, even where zeros are expected.
        box = RECT{-7, -7, -7, -7};
        return GetClipBox(dc_, &box);
    }
    // Returns the bitmap row by row, so pixel (x,y) is at index y * W + x. The clip region is gone
    // afterwards.
    std::vector<COLORREF> pixels() {
        SelectClipRgn(dc_, 0);  // a read through the clip region would refuse
        std::vector<COLORREF> out;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) out.push_back(GetPixel(dc_, x, y));
        return out;
    }
    // Paints through whatever clip region is selected, so it blackens the whole bitmap only when
    // there is none.
    void clear() {
        HGDIOBJ pen = SelectObject(dc_, GetStockObject(NULL_PEN));
        HBRUSH black = CreateSolidBrush(0);
        HGDIOBJ brush = SelectObject(dc_, black);
        // With a null pen a rectangle comes out one pixel narrower and lower, so 65 by 49 is what
        // fills 64 by 48.
        Rectangle(dc_, 0, 0, W + 1, H + 1);
        SelectObject(dc_, pen);
        SelectObject(dc_, brush);
        DeleteObject(black);
    }

    HDC dc_ = 0;
    HBITMAP bitmap_ = 0;
    HGDIOBJ previous_ = 0;
};

TEST_F(ClipCalls, WithoutAClipRegionTheBoxIsTheBitmap) {
    RECT box;
    EXPECT_EQ(clip_box(box), SIMPLEREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, W);
    EXPECT_EQ(box.bottom, H);
    EXPECT_EQ(GetClipBox(dc_, nullptr), ERROR);
}

// Each combination of the current clip region (a rectangle, or none) with a
// rectangle path, checked pixel by pixel through PtInRegion of the result.
TEST_F(ClipCalls, CombinationsOfAPathWithTheClipRegion) {
    // RGN_DIFF, for example, takes the corner (30,20)-(40,30) out of the clip. The L shape left
    // over still touches all four sides, so the box stays (10,10)-(40,30) while the kind becomes
    // COMPLEXREGION.
    struct Case {
        int mode;
        bool have_clip;
        int kind;
        RECT box;
    };
    // Clip (10,10)-(40,30) first, path (30,20)-(50,40).
    const Case cases[] = {
        {RGN_COPY, true, SIMPLEREGION, {30, 20, 50, 40}},
        {RGN_AND, true, SIMPLEREGION, {30, 20, 40, 30}},
        {RGN_OR, true, COMPLEXREGION, {10, 10, 50, 40}},
        {RGN_XOR, true, COMPLEXREGION, {10, 10, 50, 40}},
        {RGN_DIFF, true, COMPLEXREGION, {10, 10, 40, 30}},
        {RGN_AND, false, SIMPLEREGION, {30, 20, 50, 40}},
        {RGN_OR, false, SIMPLEREGION, {0, 0, W, H}},
        {RGN_XOR, false, COMPLEXREGION, {0, 0, W, H}},
        {RGN_DIFF, false, COMPLEXREGION, {0, 0, W, H}},
    };
    auto in_clip = [](int x, int y) { return x >= 10 && x < 40 && y >= 10 && y < 30; };
    auto in_path = [](int x, int y) { return x >= 30 && x < 50 && y >= 20 && y < 40; };
    // GetClipRgn copies into an existing region, so an empty one is made to receive each result.
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.have_clip ? " with" : " without") + " a clip");
        SelectClipRgn(dc_, 0);
        if (c.have_clip) {
            rect_path(10, 10, 40, 30);
            ASSERT_NE(SelectClipPath(dc_, RGN_COPY), 0);
        }
        rect_path(30, 20, 50, 40);
        ASSERT_NE(SelectClipPath(dc_, c.mode), 0);
        EXPECT_EQ(GetPath(dc_, nullptr, nullptr, 0), -1) << "the path is used up";
        RECT box;
        EXPECT_EQ(clip_box(box), c.kind);
        EXPECT_EQ(box.left, c.box.left);
        EXPECT_EQ(box.top, c.box.top);
        EXPECT_EQ(box.right, c.box.right);
        EXPECT_EQ(box.bottom, c.box.bottom);
        ASSERT_EQ(GetClipRgn(dc_, probe), 1);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // No clip region counts as the whole bitmap, so a is true everywhere. RGN_XOR then
                // drops (35,25), which the path covers, and keeps (0,0).
                bool a = c.have_clip ? in_clip(x, y) : true, b = in_path(x, y);
                bool want = c.mode == RGN_AND ? a && b : c.mode == RGN_OR ? a || b
                          : c.mode == RGN_XOR ? a != b : c.mode == RGN_DIFF ? a && !b : b;
                ASSERT_EQ(PtInRegion(probe, x, y) != 0, want) << x << "," << y;
            }
    }
    DeleteObject(probe);
}

TEST_F(ClipCalls, RefusedModesKeepThePathAndTheClip) {
    rect_path(5, 5, 20, 20);
    // The region modes run from RGN_AND, 1, to RGN_COPY, 5, so 0 and 6 lie just outside on either
    // side.
    for (int mode : {0, 6, -1, 100}) EXPECT_EQ(SelectClipPath(dc_, mode), 0) << mode;
    // Four points, one move and three lines, show that the refusals did not use up the path.
    EXPECT_EQ(GetPath(dc_, nullptr, nullptr, 0), 4);
    RECT box;
    EXPECT_EQ(clip_box(box), SIMPLEREGION);
    EXPECT_EQ(box.right, W);
    HRGN r = CreateRectRgn(0, 0, 5, 5);
    EXPECT_EQ(ExtSelectClipRgn(dc_, r, 7), ERROR);
    EXPECT_EQ(ExtSelectClipRgn(dc_, 0, RGN_AND), ERROR) << "only a copy may name no region";
    DeleteObject(r);
}

TEST_F(ClipCalls, DisjointRegionsLeaveAnEmptyClipThatPaintsAndReadsNothing) {
    rect_path(5, 5, 30, 30);
    SelectClipPath(dc_, RGN_COPY);
    rect_path(40, 30, 60, 45);
    EXPECT_NE(SelectClipPath(dc_, RGN_AND), 0);
    RECT box;
    EXPECT_EQ(clip_box(box), NULLREGION);
    // The bitwise OR is 0 only if all four sides are 0, which also rules out the -7 that clip_box
    // filled in.
    EXPECT_EQ(box.left | box.top | box.right | box.bottom, 0);
    EXPECT_EQ(SetPixelV(dc_, 10, 10, RGB(255, 0, 0)), FALSE);
    EXPECT_EQ(GetPixel(dc_, 10, 10), CLR_INVALID);
    SelectClipRgn(dc_, 0);
    // Reading works again without the clip region, and 0 instead of red shows that the refused
    // SetPixelV wrote nothing.
    EXPECT_EQ(GetPixel(dc_, 10, 10), 0u);
}

TEST_F(ClipCalls, TheClipIsTheContextsOwnCopy) {
    HRGN r = CreateRectRgn(30, 20, 10, 5);  // reversed corners are put in order
    EXPECT_EQ(SelectClipRgn(dc_, r), SIMPLEREGION);
    // Changing and then deleting the handle must not reach the context, whose box is still
    // expected at (10,5)-(30,20).
    SetRectRgn(r, 0, 0, 1, 1);
    DeleteObject(r);
    RECT box;
    EXPECT_EQ(clip_box(box), SIMPLEREGION);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 5);
    EXPECT_EQ(box.right, 30);
    EXPECT_EQ(box.bottom, 20);
    // A region reaching past the bitmap is cut to it in the box.
    HRGN big = CreateRectRgn(-50, -50, 500, 30);
    SelectClipRgn(dc_, big);
    DeleteObject(big);
    clip_box(box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, W);
    EXPECT_EQ(box.bottom, 30);
}

// The region of a path holds exactly the pixels its fill paints, under
// both fill modes, for seeded random figures of lines and curves that cross
// themselves, each other and the bitmap's edges.
TEST_F(ClipCalls, APathClipsThePixelsItWouldFill) {
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(dc_, white);
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        std::mt19937 rng(seed);
        auto coord = [&](int lo, int hi) { return lo + int(rng() % uint32_t(hi - lo)); };
        // Restarts its generator from the seed on each call, so both calls in a round record the
        // same path. It is needed twice because FillPath uses up the first one.
        auto figures = [&, seed] {
            std::mt19937 again(seed * 7919u);
            auto c = [&](int lo, int hi) { return lo + int(again() % uint32_t(hi - lo)); };
            BeginPath(dc_);
            for (int f = 0; f < 2; ++f) {
                MoveToEx(dc_, c(-10, W + 10), c(-10, H + 10), nullptr);
                for (int k = 0; k < 4; ++k) {
                    if (again() % 2) {
                        LineTo(dc_, c(-10, W + 10), c(-10, H + 10));
                    } else {
                        POINT q[3] = {{c(-10, W + 10), c(-10, H + 10)},
                                      {c(-10, W + 10), c(-10, H + 10)},
                                      {c(-10, W + 10), c(-10, H + 10)}};
                        PolyBezierTo(dc_, q, 3);
                    }
                }
            }
            EndPath(dc_);
        };
        int mode = coord(0, 2) ? ALTERNATE : WINDING;
        SCOPED_TRACE("seed " + std::to_string(seed) + " fill mode " + std::to_string(mode));
        // Set before both the fill and the clip, because the mode decides which pixels of a
        // self-crossing figure count as inside for either.
        SetPolyFillMode(dc_, mode);
        // The round before left its path as the clip region, and clear would blacken only the
        // inside of it.
        SelectClipRgn(dc_, 0);
        clear();
        figures();
        FillPath(dc_);
        std::vector<COLORREF> filled = pixels();
        figures();
        ASSERT_NE(SelectClipPath(dc_, RGN_COPY), 0);
        GetClipRgn(dc_, probe);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                ASSERT_EQ(PtInRegion(probe, x, y) != 0, filled[size_t(y) * W + x] != 0) << x << "," << y;
    }
    SetPolyFillMode(dc_, ALTERNATE);
    SelectClipRgn(dc_, 0);
    DeleteObject(probe);
    SelectObject(dc_, old);
    DeleteObject(white);
}

// Every primitive drawn across the edges of a complex clip region paints,
// inside it, what it paints with no clip region, and nothing outside it.
TEST_F(ClipCalls, EveryPrimitivePaintsOnlyInsideTheClipRegion) {
    // draw runs twice per case, without and then with the clip region, so it must give the same
    // picture both times.
    struct Primitive {
        const char *name;
        std::function<void(HDC)> draw;
    };
    // None of the colours is black, since the comparison takes 0 as unpainted.
    HPEN thin = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HPEN wide = CreatePen(PS_SOLID, 7, RGB(0, 255, 0));
    HPEN dashed = CreatePen(PS_DASH, 1, RGB(0, 0, 255));
    HBRUSH solid = CreateSolidBrush(RGB(200, 100, 50));
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(20, 200, 90));
    auto with = [&](HGDIOBJ pen, HGDIOBJ brush, std::function<void(HDC)> f) {
        // Captures by value because pen, brush and f are parameters that are gone once with
        // returns.
        return [=](HDC dc) {
            HGDIOBJ p = SelectObject(dc, pen), b = SelectObject(dc, brush);
            f(dc);
            SelectObject(dc, p);
            SelectObject(dc, b);
        };
    };
    auto across_path = [](HDC dc) {
        BeginPath(dc);
        MoveToEx(dc, 2, 2, nullptr);
        LineTo(dc, 60, 10);
        POINT c[3] = {{70, 50}, {0, 30}, {10, 45}};
        PolyBezierTo(dc, c, 3);
        CloseFigure(dc);
        EndPath(dc);
    };
    const Primitive primitives[] = {
        {"pixels", [](HDC dc) {
             for (int i = 0; i < 60; ++i) SetPixelV(dc, i, (i * 7) % H, RGB(255, 255, 0));
         }},
        {"cosmetic line", with(thin, GetStockObject(NULL_BRUSH), [](HDC dc) {
             MoveToEx(dc, 1, 3, nullptr);
             LineTo(dc, 62, 44);
             LineTo(dc, 3, 40);
         })},
        {"styled line", with(dashed, GetStockObject(NULL_BRUSH), [](HDC dc) {
             MoveToEx(dc, 0, 20, nullptr);
             LineTo(dc, 63, 25);
         })},
        {"wide line", with(wide, GetStockObject(NULL_BRUSH), [](HDC dc) {
             POINT p[4] = {{4, 4}, {58, 20}, {10, 42}, {60, 44}};
             Polyline(dc, p, 4);
         })},
        {"curve", with(wide, GetStockObject(NULL_BRUSH), [](HDC dc) {
             MoveToEx(dc, 2, 40, nullptr);
             POINT c[3] = {{20, -20}, {40, 80}, {62, 5}};
             PolyBezierTo(dc, c, 3);
         })},
        {"rectangle", with(GetStockObject(NULL_PEN), solid, [](HDC dc) { Rectangle(dc, 3, 5, 61, 44); })},
        {"round rect", with(wide, solid, [](HDC dc) { RoundRect(dc, 2, 3, 62, 46, 30, 20); })},
        {"ellipse", with(thin, hatch, [](HDC dc) { Ellipse(dc, -5, 2, 60, 47); })},
        {"text", [](HDC dc) {
             SetTextColor(dc, RGB(255, 255, 255));
             HFONT font = CreateFontA(-20, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
             HGDIOBJ old = SelectObject(dc, font);
             TextOutA(dc, -3, 8, "Wide clip", 9);
             SelectObject(dc, old);
             DeleteObject(font);
         }},
        {"hatched rectangle", with(GetStockObject(NULL_PEN), hatch, [](HDC dc) { Rectangle(dc, 0, 0, 65, 49); })},
        {"path fill", with(GetStockObject(NULL_PEN), solid, [&](HDC dc) {
             across_path(dc);
             FillPath(dc);
         })},
        {"path stroke", with(wide, GetStockObject(NULL_BRUSH), [&](HDC dc) {
             across_path(dc);
             StrokePath(dc);
         })},
        {"cosmetic path stroke", with(thin, GetStockObject(NULL_BRUSH), [&](HDC dc) {
             across_path(dc);
             StrokePath(dc);
         })},
        {"bitmap copy", [](HDC dc) {
             HDC src = CreateCompatibleDC(dc);
             HBITMAP bits = CreateBitmap(W, H, 1, 32, nullptr);
             HGDIOBJ old = SelectObject(src, bits);
             // x * 4 reaches 252 and y * 5 reaches 235, so both fit a byte, and the fixed 200
             // keeps each source pixel from being black.
             for (int y = 0; y < H; ++y)
                 for (int x = 0; x < W; ++x) SetPixelV(src, x, y, RGB(x * 4, y * 5, 200));
             BitBlt(dc, -4, 3, W, H, src, 0, 0, SRCCOPY);
             SelectObject(src, old);
             DeleteObject(bits);
             DeleteDC(src);
         }},
    };
    // The clip: a rectangle XOR a slanted polygon, so spans are cut on
    // both sides, in the middle, and by slanted edges.
    auto set_clip = [&] {
        rect_path(8, 6, 50, 38);
        SelectClipPath(dc_, RGN_COPY);
        BeginPath(dc_);
        MoveToEx(dc_, 20, 0, nullptr);
        LineTo(dc_, 64, 30);
        LineTo(dc_, 30, 48);
        LineTo(dc_, 0, 25);
        EndPath(dc_);
        // XOR keeps what exactly one shape covers: (10,8) is only in the rectangle and stays,
        // (25,20) is in both and drops out.
        SelectClipPath(dc_, RGN_XOR);
    };
    set_clip();
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    // This copy is what the pixels are judged by, because pixels() drops the context's own region
    // in each run.
    GetClipRgn(dc_, clip);
    for (const Primitive &p : primitives) {
        SCOPED_TRACE(p.name);
        SelectClipRgn(dc_, 0);
        clear();
        p.draw(dc_);
        std::vector<COLORREF> free = pixels();
        // Has to come before set_clip. Through the region it would leave the first drawing in
        // place outside, and those pixels would count as wrong.
        clear();
        set_clip();
        p.draw(dc_);
        std::vector<COLORREF> clipped = pixels();
        int inside_painted = 0, wrong = 0;
        std::string first;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                size_t i = size_t(y) * W + x;
                bool in = PtInRegion(clip, x, y) != 0;
                COLORREF want = in ? free[i] : 0;
                // Guards against a case that passes because it draws nothing where the clip lets
                // it through.
                if (in && free[i] != 0) ++inside_painted;
                if (clipped[i] != want) {
                    // Counts the differences and keeps only the first position, so a bad case
                    // gives one message instead of up to 3072.
                    if (!wrong++) first = std::to_string(x) + "," + std::to_string(y);
                }
            }
        EXPECT_GT(inside_painted, 0) << "the case paints nothing inside the clip region";
        EXPECT_EQ(wrong, 0) << "pixels differ, first at " << first;
    }
    SelectClipRgn(dc_, 0);
    DeleteObject(clip);
    for (HGDIOBJ o : {HGDIOBJ(thin), HGDIOBJ(wide), HGDIOBJ(dashed), HGDIOBJ(solid), HGDIOBJ(hatch)})
        DeleteObject(o);
}

}  // namespace
