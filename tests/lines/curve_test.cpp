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

}  // namespace
}  // namespace linetest
