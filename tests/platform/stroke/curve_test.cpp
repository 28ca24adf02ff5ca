// Bezier curves from the current position: where they start and end, what
// they leave as the current position, and the flattened points.
#include "line_fixture.h"
#include "stroke/bezier.h"

namespace linetest {
namespace {

TEST_F(LineCanvas, CurveStartsAtThePositionAndMovesItToTheLastEnd) {
    make(100, 80);
    pen(PS_SOLID, 1, kRed);
    MoveToEx(dc_, 5, 5, nullptr);
    const POINT pts[] = {{60, 0}, {0, 70}, {90, 70}, {95, 40}, {50, 10}, {90, 5}};
    EXPECT_TRUE(PolyBezierTo(dc_, pts, 6));
    EXPECT_EQ(at(5, 5), kRed);
    EXPECT_EQ(at(90, 70), kRed) << "a joint between two segments is drawn";
    EXPECT_EQ(at(90, 5), kWhite) << "the very last point is left out";
    POINT pos{};
    GetCurrentPositionEx(dc_, &pos);
    EXPECT_EQ(pos.x, 90);
    EXPECT_EQ(pos.y, 5);
    // Counts that are not whole segments are refused and draw nothing.
    make(100, 80);
    EXPECT_FALSE(PolyBezierTo(dc_, pts, 4));
    EXPECT_FALSE(PolyBezierTo(dc_, pts, 0));
    EXPECT_TRUE(painted().empty());
}

TEST_F(LineCanvas, CurveWithAllPointsEqualIsAZeroLengthLine) {
    const POINT same[] = {{20, 20}, {20, 20}, {20, 20}};
    pen(PS_SOLID, 1, kRed);
    MoveToEx(dc_, 20, 20, nullptr);
    PolyBezierTo(dc_, same, 3);
    EXPECT_TRUE(painted().empty());
    pen(PS_SOLID, 5, kRed);
    PolyBezierTo(dc_, same, 3);
    EXPECT_EQ(at(20, 20), kRed);
    EXPECT_EQ(at(22, 20), kRed);
}

TEST(FlattenBezier, EndsExactlyOnTheEndPointWithNoRepeatsInsideTheHull) {
    struct Case {
        POINT p0, c1, c2, p3;
    };
    const Case cases[] = {
        {{0, 0}, {60, 0}, {0, 70}, {90, 70}},
        {{40, 28}, {104, 80}, {110, 75}, {96, 8}},
        {{5, 5}, {6, 5}, {6, 5}, {6, 5}},
        {{0, 0}, {100, 100}, {-100, 100}, {0, 0}},
        {{-2000000000, 0}, {0, 2000000000}, {2000000000, 0}, {0, -2000000000}},
    };
    for (const Case &c : cases) {
        std::vector<POINT> out;
        vxp::stroke::flatten_bezier(c.p0, c.c1, c.c2, c.p3, out);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back().x, c.p3.x);
        EXPECT_EQ(out.back().y, c.p3.y);
        POINT prev = c.p0;
        for (const POINT &p : out) {
            EXPECT_FALSE(p.x == prev.x && p.y == prev.y) << "repeated point";
            long long lo_x = std::min({c.p0.x, c.c1.x, c.c2.x, c.p3.x});
            long long hi_x = std::max({c.p0.x, c.c1.x, c.c2.x, c.p3.x});
            EXPECT_GE(p.x, lo_x);
            EXPECT_LE(p.x, hi_x);
            prev = p;
        }
    }
    // A closed loop back to its start still ends on its end point.
    std::vector<POINT> loop;
    vxp::stroke::flatten_bezier({0, 0}, {100, 100}, {-100, 100}, {0, 0}, loop);
    EXPECT_GT(loop.size(), 4u);
}

// Two quarters of one ellipse outline, each the other turned by half a turn,
// are flattened differently: the truncating midpoints and slope, the
// one-sided rounding of offsets and the one-sided between-the-ends test do
// not commute with the turn. The platform keeps the first half of one whole
// and splits the first half of the other.
TEST(FlattenBezier, HalfTurnedQuartersAreSplitDifferently) {
    struct Case {
        POINT p0, c1, c2, p3;
        std::vector<POINT> want;
    };
    const Case cases[] = {
        {{130, 82}, {130, 71}, {134, 63}, {140, 63}, {{133, 68}, {136, 64}, {140, 63}}},
        {{192, 82}, {192, 93}, {188, 101}, {182, 101}, {{191, 90}, {189, 96}, {186, 100}, {182, 101}}},
    };
    for (const Case &c : cases) {
        std::vector<POINT> out;
        vxp::stroke::flatten_bezier(c.p0, c.c1, c.c2, c.p3, out);
        ASSERT_EQ(out.size(), c.want.size()) << "curve from (" << c.p0.x << "," << c.p0.y << ")";
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].x, c.want[i].x) << i;
            EXPECT_EQ(out[i].y, c.want[i].y) << i;
        }
    }
}

// One-pixel curves whose every pixel is known from the platform's pictures:
// a quarter of the outline of an ellipse 66 by 46 and the four corners of a
// rounded rectangle with 12-pixel radii, as the library's outlines issue them.
// The curve's own end point is left out, as a line's is.
TEST_F(LineCanvas, CurvesLightThePixelsThePlatformLights) {
    struct Case {
        POINT p0, c1, c2, p3;
        std::vector<Pixel> lit;
    };
    const Case cases[] = {
        {{71, 28}, {71, 41}, {56, 51}, {38, 51},
         {{71, 28}, {71, 29}, {70, 30}, {70, 31}, {70, 32}, {69, 33}, {69, 34}, {69, 35}, {68, 36}, {68, 37},
          {67, 38}, {66, 39}, {66, 40}, {65, 41}, {63, 42}, {64, 42}, {62, 43}, {60, 44}, {61, 44}, {58, 45},
          {59, 45}, {56, 46}, {57, 46}, {54, 47}, {55, 47}, {52, 48}, {53, 48}, {48, 49}, {49, 49}, {50, 49},
          {51, 49}, {42, 50}, {43, 50}, {44, 50}, {45, 50}, {46, 50}, {47, 50}, {39, 51}, {40, 51}, {41, 51}}},
        {{138, 6}, {145, 6}, {150, 11}, {150, 18},
         {{138, 6}, {139, 6}, {140, 6}, {141, 7}, {142, 7}, {143, 7}, {144, 7}, {145, 8}, {146, 8},
          {147, 9}, {147, 10}, {148, 11}, {148, 12}, {149, 13}, {149, 14}, {149, 15}, {150, 16}, {150, 17}}},
        {{150, 38}, {150, 45}, {145, 50}, {138, 50},
         {{150, 38}, {150, 39}, {150, 40}, {149, 41}, {149, 42}, {149, 43}, {148, 44}, {148, 45}, {147, 46},
          {146, 47}, {147, 47}, {144, 48}, {145, 48}, {141, 49}, {142, 49}, {143, 49}, {139, 50}, {140, 50}}},
        {{92, 50}, {85, 50}, {80, 45}, {80, 38},
         {{80, 39}, {80, 40}, {81, 41}, {81, 42}, {81, 43}, {81, 44}, {82, 45}, {82, 46}, {83, 47},
          {84, 47}, {85, 48}, {86, 48}, {87, 49}, {88, 49}, {89, 49}, {90, 50}, {91, 50}, {92, 50}}},
        {{80, 18}, {80, 11}, {85, 6}, {92, 6},
         {{90, 6}, {91, 6}, {86, 7}, {87, 7}, {88, 7}, {89, 7}, {84, 8}, {85, 8}, {83, 9},
          {82, 10}, {82, 11}, {81, 12}, {81, 13}, {81, 14}, {81, 15}, {80, 16}, {80, 17}, {80, 18}}},
    };
    for (const Case &c : cases) {
        make(160, 60);
        pen(PS_SOLID, 1, kRed);
        MoveToEx(dc_, c.p0.x, c.p0.y, nullptr);
        const POINT pts[] = {c.c1, c.c2, c.p3};
        ASSERT_TRUE(PolyBezierTo(dc_, pts, 3));
        const PixelSet want(c.lit.begin(), c.lit.end());
        EXPECT_EQ(painted(), want) << "curve from (" << c.p0.x << "," << c.p0.y << ")\n got  " << describe(painted())
                                   << "\n want " << describe(want);
    }
}

}  // namespace
}  // namespace linetest
