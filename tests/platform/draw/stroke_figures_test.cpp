// The entry other parts stroke with: figures of points, open or closed, with
// the context's pen.
#include "draw/stroke_figures.h"
#include "gdi/objects.h"
#include "line_fixture.h"
#include "stroke/line_stepper.h"

namespace linetest {
namespace {

using vxp::draw::Figure;

TEST_F(LineCanvas, ClosedFigureAddsTheClosingSegmentAndCarriesTheDashes) {
    // Solid: a closed figure is its polyline plus the segment back to the start.
    pen(PS_SOLID, 1, kRed);
    std::vector<Figure> closed{{{{4, 4}, {20, 4}, {20, 14}}, true}};
    vxp::draw::stroke_figures(*vxp::gdi::dc_of(dc_), closed);
    PixelSet fig = painted();
    make(64, 64);
    pen(PS_SOLID, 1, kRed);
    const POINT pts[] = {{4, 4}, {20, 4}, {20, 14}, {4, 4}};
    Polyline(dc_, pts, 4);
    EXPECT_EQ(fig, painted());

    // Dotted: the pattern (3 on, 3 off from the first pixel) runs on over
    // every segment, the closing one included.
    make(64, 64);
    pen(PS_DOT, 1, kRed);
    SetBkColor(dc_, kBlue);
    vxp::draw::stroke_figures(*vxp::gdi::dc_of(dc_), closed);
    int k = 0;
    const POINT ring[] = {{4, 4}, {20, 4}, {20, 14}, {4, 4}};
    for (int seg = 0; seg < 3; ++seg) {
        vxp::stroke::LineSteps steps(ring[seg], ring[seg + 1]);
        steps.run(0, steps.count, [&](int64_t x, int64_t y, int64_t) {
            EXPECT_EQ(at(int(x), int(y)), (k % 6) < 3 ? kRed : kBlue) << "step " << k << " at " << x << "," << y;
            ++k;
        });
    }
    EXPECT_EQ(k, 16 + 10 + 16);
}

TEST_F(LineCanvas, WideFiguresArePaintedAsOneShape) {
    // Two figures crossing each other: under XOR the crossing is painted once.
    std::vector<Figure> figs{{{{5, 30}, {58, 30}}, false}, {{{30, 5}, {30, 58}}, false}};
    pen(PS_SOLID, 6, kRed);
    vxp::draw::stroke_figures(*vxp::gdi::dc_of(dc_), figs);
    PixelSet copied = painted();
    make(64, 64);
    pen(PS_SOLID, 6, kRed);
    SetROP2(dc_, R2_XORPEN);
    vxp::draw::stroke_figures(*vxp::gdi::dc_of(dc_), figs);
    EXPECT_EQ(painted(), copied);
    EXPECT_EQ(at(30, 30), 0xFFFF00u);  // white xor red, once
}

TEST_F(LineCanvas, FiguresOfOnePointAndEmptyFiguresAreHarmless) {
    std::vector<Figure> figs{{{}, false}, {{{10, 10}}, false}, {{{10, 10}}, true}};
    pen(PS_SOLID, 1, kRed);
    vxp::draw::stroke_figures(*vxp::gdi::dc_of(dc_), figs);
    EXPECT_TRUE(painted().empty());
    pen(PS_SOLID, 4, kRed);
    vxp::draw::stroke_figures(*vxp::gdi::dc_of(dc_), figs);
    EXPECT_EQ(at(10, 10), kRed);  // the dot of a zero-length wide line
    EXPECT_EQ(at(9, 9), kRed);
    EXPECT_EQ(at(12, 10), kWhite);
}

}  // namespace
}  // namespace linetest
