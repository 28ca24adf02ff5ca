// One-pixel lines: which pixels light, in every octant and both directions,
// and the stepper against a plain model of the rule on random lines.
#include <cstdint>
#include <random>
#include <sstream>

#include "gdi/objects.h"
#include "line_fixture.h"
#include "region/region.h"
#include "stroke/line_stepper.h"
#include "vxp/testing.h"

namespace linetest {
namespace {

// The rule in its plainest form: one pixel per step of the major axis, the
// minor coordinate the exact one rounded to nearest with halves going to the
// smaller coordinate, the last point left out.
std::vector<Pixel> model_line(POINT a, POINT b) {
    std::vector<Pixel> out;
    int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    int64_t n = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    bool x_major = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    for (int64_t i = 0; i < n; ++i) {
        // minor = ceil(exact - 1/2) with exact = minor0 + dminor * i / n, as a
        // ratio over 2n.
        int64_t dmaj = x_major ? dx : dy, dmin = x_major ? dy : dx;
        int64_t maj = (x_major ? a.x : a.y) + (dmaj > 0 ? i : -i);
        int64_t num = 2 * (x_major ? a.y : a.x) * n + 2 * dmin * i - n, den = 2 * n;
        int64_t q = num / den;
        if (num % den != 0 && num > 0) ++q;  // ceiling
        if (x_major)
            out.push_back({int(maj), int(q)});
        else
            out.push_back({int(q), int(maj)});
    }
    return out;
}

std::vector<Pixel> stepped(POINT a, POINT b) {
    std::vector<Pixel> out;
    vxp::stroke::LineSteps s(a, b);
    s.run(0, s.count, [&](int64_t x, int64_t y, int64_t) { out.push_back({int(x), int(y)}); });
    return out;
}

struct LineCase {
    POINT from, to;
    std::vector<Pixel> lit;
};

TEST_F(LineCanvas, OnePixelLinesLightThePlatformsPixels) {
    const LineCase cases[] = {
        // The measured example, then the same line backwards, transposed and
        // mirrored: halves always go to the smaller coordinate.
        {{0, 0}, {10, 3}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 2}, {7, 2}, {8, 2}, {9, 3}}},
        {{10, 3}, {0, 0}, {{10, 3}, {9, 3}, {8, 2}, {7, 2}, {6, 2}, {5, 1}, {4, 1}, {3, 1}, {2, 1}, {1, 0}}},
        {{0, 0}, {3, 10}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 6}, {2, 7}, {2, 8}, {3, 9}}},
        {{0, 3}, {10, 0}, {{0, 3}, {1, 3}, {2, 2}, {3, 2}, {4, 2}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 0}}},
        {{3, 0}, {0, 10}, {{3, 0}, {3, 1}, {2, 2}, {2, 3}, {2, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {0, 9}}},
        // Axis-parallel and diagonal lines in each direction.
        {{5, 5}, {9, 5}, {{5, 5}, {6, 5}, {7, 5}, {8, 5}}},
        {{9, 5}, {5, 5}, {{9, 5}, {8, 5}, {7, 5}, {6, 5}}},
        {{5, 9}, {5, 6}, {{5, 9}, {5, 8}, {5, 7}}},
        {{2, 2}, {5, 5}, {{2, 2}, {3, 3}, {4, 4}}},
        {{5, 2}, {2, 5}, {{5, 2}, {4, 3}, {3, 4}}},
        // One step long: only the first point.
        {{7, 7}, {8, 8}, {{7, 7}}},
        // Zero length: nothing.
        {{7, 7}, {7, 7}, {}},
    };
    for (const LineCase &c : cases) {
        make(16, 16);
        pen(PS_SOLID, 1, kRed);
        MoveToEx(dc_, c.from.x, c.from.y, nullptr);
        EXPECT_TRUE(LineTo(dc_, c.to.x, c.to.y));
        PixelSet want(c.lit.begin(), c.lit.end());
        EXPECT_EQ(painted(), want) << "line (" << c.from.x << "," << c.from.y << ")->(" << c.to.x
                                   << "," << c.to.y << ") lit " << describe(painted());
        POINT pos{};
        GetCurrentPositionEx(dc_, &pos);
        EXPECT_EQ(pos.x, c.to.x);
        EXPECT_EQ(pos.y, c.to.y);
    }
}

// Lines of the reference star whose exact path passes halfway between two
// pixels: the pixel lit at that step, in all eight octants, outward and inward.
TEST_F(LineCanvas, HalvesGoToTheSmallerCoordinateInEveryOctant) {
    struct Tie {
        POINT from, to;
        Pixel lit, unlit;
    };
    const Tie ties[] = {
        {{60, 60}, {114, 71}, {87, 65}, {87, 66}}, {{60, 60}, {106, 91}, {83, 75}, {83, 76}},
        {{60, 60}, {91, 106}, {75, 83}, {76, 83}}, {{60, 60}, {71, 114}, {65, 87}, {66, 87}},
        {{60, 60}, {49, 114}, {54, 87}, {55, 87}}, {{60, 60}, {29, 106}, {44, 83}, {45, 83}},
        {{60, 60}, {14, 91}, {37, 75}, {37, 76}},  {{60, 60}, {6, 71}, {33, 65}, {33, 66}},
        {{60, 60}, {6, 49}, {33, 54}, {33, 55}},   {{60, 60}, {14, 29}, {37, 44}, {37, 45}},
        {{60, 60}, {29, 14}, {44, 37}, {45, 37}},  {{60, 60}, {49, 6}, {54, 33}, {55, 33}},
        {{60, 60}, {71, 6}, {65, 33}, {66, 33}},   {{60, 60}, {91, 14}, {75, 37}, {76, 37}},
        {{60, 60}, {106, 29}, {83, 44}, {83, 45}}, {{60, 60}, {114, 49}, {87, 54}, {87, 55}},
        {{88, 63}, {60, 60}, {74, 61}, {74, 62}},  {{63, 88}, {60, 60}, {61, 74}, {62, 74}},
        {{57, 88}, {60, 60}, {58, 74}, {59, 74}},  {{32, 63}, {60, 60}, {46, 61}, {46, 62}},
        {{32, 57}, {60, 60}, {46, 58}, {46, 59}},  {{57, 32}, {60, 60}, {58, 46}, {59, 46}},
        {{63, 32}, {60, 60}, {61, 46}, {62, 46}},  {{88, 57}, {60, 60}, {74, 58}, {74, 59}},
    };
    make(120, 120);
    pen(PS_SOLID, 0, kRed);
    for (const Tie &t : ties) {
        make(120, 120);
        pen(PS_SOLID, 0, kRed);
        MoveToEx(dc_, t.from.x, t.from.y, nullptr);
        LineTo(dc_, t.to.x, t.to.y);
        EXPECT_EQ(at(t.lit.first, t.lit.second), kRed)
            << "(" << t.from.x << "," << t.from.y << ")->(" << t.to.x << "," << t.to.y << ")";
        EXPECT_EQ(at(t.unlit.first, t.unlit.second), kWhite)
            << "(" << t.from.x << "," << t.from.y << ")->(" << t.to.x << "," << t.to.y << ")";
    }
}

// The incremental stepper against the plain model, on seeded random lines of
// every length and direction. A mismatch prints as a case for the table.
TEST(CosmeticLineModel, StepperMatchesThePlainRuleOnRandomLines) {
    std::mt19937 rng(20261222);
    std::uniform_int_distribution<int> coord(-300, 300);
    std::uniform_int_distribution<int> small(-6, 6);
    int mismatches = 0;
    for (int i = 0; i < 20000 && mismatches < 5; ++i) {
        POINT a{coord(rng), coord(rng)};
        POINT b = (i % 4 == 0) ? POINT{a.x + small(rng), a.y + small(rng)}
                               : POINT{coord(rng), coord(rng)};
        if (stepped(a, b) != model_line(a, b)) {
            ++mismatches;
            ADD_FAILURE() << "{{" << a.x << ", " << a.y << "}, {" << b.x << ", " << b.y << "}}";
        }
    }
}

// The same through LineTo on a small canvas, with lines running far outside
// it (skipping the invisible steps must not move the visible ones) and lines
// on it or just off its edges (those lying wholly on it are stored by the
// direct loop, the others pixel by pixel).
TEST_F(LineCanvas, LinesLightTheModelsVisiblePixels) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(-3000, 3000), near(-6, 53);
    int mismatches = 0;
    for (int i = 0; i < 600 && mismatches < 5; ++i) {
        make(48, 40);
        pen(PS_SOLID, 1, kRed);
        POINT a{coord(rng), coord(rng)}, b{coord(rng) / 60 + 24, coord(rng) / 60 + 20};
        if (i % 3 == 2) a = POINT{near(rng), near(rng)}, b = POINT{near(rng), near(rng)};
        if (i % 2) std::swap(a, b);
        MoveToEx(dc_, a.x, a.y, nullptr);
        LineTo(dc_, b.x, b.y);
        PixelSet want;
        for (const Pixel &p : model_line(a, b))
            if (p.first >= 0 && p.second >= 0 && p.first < 48 && p.second < 40) want.insert(p);
        if (painted() != want) {
            ++mismatches;
            ADD_FAILURE() << "{{" << a.x << ", " << a.y << "}, {" << b.x << ", " << b.y << "}}";
        }
    }
}

TEST_F(LineCanvas, LinesAcrossTheWholeCoordinateRangeStayOnTheDiagonal) {
    make(32, 32);
    pen(PS_SOLID, 0, kRed);
    MoveToEx(dc_, -2000000000, -2000000000, nullptr);
    LineTo(dc_, 2000000000, 2000000000);
    PixelSet want;
    for (int i = 0; i < 32; ++i) want.insert({i, i});
    EXPECT_EQ(painted(), want);
}

TEST_F(LineCanvas, PolylineJoinsSegmentsWithoutMovingThePosition) {
    pen(PS_SOLID, 1, kRed);
    MoveToEx(dc_, 40, 40, nullptr);
    const POINT pts[] = {{2, 2}, {6, 2}, {6, 5}};
    EXPECT_TRUE(Polyline(dc_, pts, 3));
    PixelSet want{{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {6, 3}, {6, 4}};
    EXPECT_EQ(painted(), want) << describe(painted());
    POINT pos{};
    GetCurrentPositionEx(dc_, &pos);
    EXPECT_EQ(pos.x, 40);
    EXPECT_EQ(pos.y, 40);
    EXPECT_FALSE(Polyline(dc_, pts, 1));
}

TEST_F(LineCanvas, EveryPixelGoesThroughTheMixModeAndTheClipRegion) {
    pen(PS_SOLID, 1, kRed);
    SetROP2(dc_, R2_XORPEN);
    vxp::gdi::dc_of(dc_)->clip = std::make_unique<vxp::region::Region>(RECT{0, 0, 4, 64});
    MoveToEx(dc_, 0, 1, nullptr);
    LineTo(dc_, 8, 1);
    // White xor red is cyan; the clip keeps x 0..3. Pixels are read with the
    // clip removed, since reads are clipped too.
    PixelSet want{{0, 1}, {1, 1}, {2, 1}, {3, 1}};
    auto clip = std::move(vxp::gdi::dc_of(dc_)->clip);
    EXPECT_EQ(pixels_of(0xFFFF00), want) << describe(painted());
    EXPECT_EQ(painted(), want);
    // Drawn again, xor gives the white back.
    vxp::gdi::dc_of(dc_)->clip = std::move(clip);
    MoveToEx(dc_, 0, 1, nullptr);
    LineTo(dc_, 8, 1);
    vxp::gdi::dc_of(dc_)->clip.reset();
    EXPECT_TRUE(painted().empty());
}

TEST_F(LineCanvas, NullPenAndOpenPathPaintNothing) {
    pen(PS_NULL, 1, kRed);
    MoveToEx(dc_, 0, 0, nullptr);
    LineTo(dc_, 20, 20);
    EXPECT_TRUE(painted().empty());

    pen(PS_SOLID, 1, kRed);
    vxp::gdi::dc_of(dc_)->path.begin();
    MoveToEx(dc_, 0, 0, nullptr);
    LineTo(dc_, 20, 20);
    const POINT pts[] = {{1, 1}, {9, 1}};
    Polyline(dc_, pts, 2);
    const POINT bez[] = {{5, 0}, {10, 5}, {12, 12}};
    PolyBezierTo(dc_, bez, 3);
    EXPECT_TRUE(painted().empty());
    const vxp::path::Path &path = vxp::gdi::dc_of(dc_)->path;
    // The curve starts from the current position (20,20), not where the
    // polyline ended, so it opens a figure of its own.
    ASSERT_EQ(path.types().size(), 8u);
    EXPECT_EQ(path.types()[1], PT_LINETO);
    EXPECT_EQ(path.types()[2], PT_MOVETO);
    EXPECT_EQ(path.types()[3], PT_LINETO);
    EXPECT_EQ(path.types()[4], PT_MOVETO);
    EXPECT_EQ(path.types()[5], PT_BEZIERTO);
    POINT pos{};
    GetCurrentPositionEx(dc_, &pos);
    EXPECT_EQ(pos.x, 12);
    EXPECT_EQ(pos.y, 12);
}

TEST(CreatePenCall, MakesPensAndFailsWhenAsked) {
    HPEN p = CreatePen(PS_DASH, 0, kRed);
    ASSERT_NE(p, HPEN(0));
    EXPECT_EQ(GetObjectType(p), OBJ_PEN);
    EXPECT_TRUE(DeleteObject(p));
    vxp::testing::fail_call("CreatePen");
    EXPECT_EQ(CreatePen(PS_SOLID, 1, kRed), HPEN(0));
    HPEN next = CreatePen(PS_SOLID, 1, kRed);  // only the first call fails
    EXPECT_NE(next, HPEN(0));
    DeleteObject(next);
    vxp::testing::reset();
}

}  // namespace
}  // namespace linetest
