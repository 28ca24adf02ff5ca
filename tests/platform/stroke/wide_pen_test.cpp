// Wide pens: round ends and joins, centred on the line, overlaps painted
// once. The expected rows and ends are read off the platform's pictures.
#include "line_fixture.h"
#include <array>
#include <random>

#include "stroke/stroker.h"

namespace linetest {
namespace {

// Rows covered by a long horizontal line of each width, and where the left
// end starts on those rows: relative to the line's y and first x.
struct EndCase {
    int width;
    int top, bottom;             // first and last row, relative to y
    std::vector<int> left_start;  // per row from top: first x relative to x1
};

TEST_F(LineCanvas, WideHorizontalLinesHaveThePlatformsRowsAndRoundEnds) {
    const EndCase cases[] = {
        {4, -2, 1, {-1, -2, -2, -1}},
        {13, -6, 6, {-2, -3, -4, -5, -6, -6, -6, -6, -6, -5, -4, -3, -2}},
    };
    for (const EndCase &c : cases) {
        make(80, 40);
        pen(PS_SOLID, c.width, kRed);
        MoveToEx(dc_, 20, 20, nullptr);
        LineTo(dc_, 60, 20);
        for (int dy = c.top - 2; dy <= c.bottom + 2; ++dy) {
            bool inside = dy >= c.top && dy <= c.bottom;
            EXPECT_EQ(at(40, 20 + dy), inside ? kRed : kWhite) << "width " << c.width << " row " << dy;
            if (!inside) continue;
            int start = c.left_start[size_t(dy - c.top)];
            EXPECT_EQ(at(20 + start, 20 + dy), kRed) << "width " << c.width << " row " << dy;
            EXPECT_EQ(at(20 + start - 1, 20 + dy), kWhite) << "width " << c.width << " row " << dy;
        }
    }
}

TEST_F(LineCanvas, ZeroLengthWideLineIsARoundDot) {
    for (int width : {2, 3, 5, 8, 13}) {
        make(40, 40);
        pen(PS_SOLID, width, kRed);
        MoveToEx(dc_, 20, 20, nullptr);
        LineTo(dc_, 20, 20);
        PixelSet dot = painted();
        ASSERT_FALSE(dot.empty()) << "width " << width;
        int x0 = 99, x1 = -99, y0 = 99, y1 = -99;
        for (const Pixel &p : dot) {
            x0 = std::min(x0, p.first);
            x1 = std::max(x1, p.first);
            y0 = std::min(y0, p.second);
            y1 = std::max(y1, p.second);
        }
        EXPECT_EQ(x1 - x0 + 1, width) << "width " << width;
        EXPECT_EQ(y1 - y0 + 1, width) << "width " << width;
        // Round: the corners of the box stay empty from width 3 on.
        if (width >= 3) {
            EXPECT_EQ(dot.count({x0, y0}), 0u) << "width " << width;
        }
    }
    // A cosmetic pen draws nothing for the same call.
    make(40, 40);
    pen(PS_SOLID, 1, kRed);
    MoveToEx(dc_, 20, 20, nullptr);
    LineTo(dc_, 20, 20);
    EXPECT_TRUE(painted().empty());
}

// The platform's dot of every width is the filled ellipse of the pen's box
// (measured for widths 2 to 40): half the width up and left of the point.
TEST_F(LineCanvas, DotIsTheEllipseOfThePensBox) {
    for (int width = 2; width <= 40; ++width) {
        make(60, 60);
        SelectObject(dc_, GetStockObject(NULL_PEN));
        HBRUSH brush = CreateSolidBrush(kRed);
        HGDIOBJ old = SelectObject(dc_, brush);
        const int l = 30 - width / 2;
        // A null pen leaves a rectangle's last row and column, so a box of
        // 2 is the pen's square only as a rectangle one larger.
        if (width == 2)
            Rectangle(dc_, l, l, l + 3, l + 3);
        else
            Ellipse(dc_, l, l, l + width, l + width);
        SelectObject(dc_, old);
        DeleteObject(brush);
        const PixelSet ellipse = painted();
        make(60, 60);
        pen(PS_SOLID, width, kRed);
        MoveToEx(dc_, 30, 30, nullptr);
        LineTo(dc_, 30, 30);
        EXPECT_EQ(painted(), ellipse) << "width " << width;
    }
}

// At width 9 rows 4 away from the centre are 3 pixels long and rows 3 away
// reach the diagonal pixel (3, 3). A closed triangle's three corners show
// it, the first point's join included; the pixels are the reference picture's.
TEST_F(LineCanvas, WidthNineDotAsMeasured) {
    make(40, 40);
    pen(PS_SOLID, 9, kRed);
    MoveToEx(dc_, 20, 20, nullptr);
    LineTo(dc_, 20, 20);
    PixelSet want;
    const int half[9] = {1, 3, 3, 4, 4, 4, 3, 3, 1};  // per row, from dy = -4
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -half[dy + 4]; dx <= half[dy + 4]; ++dx) want.insert({20 + dx, 20 + dy});
    EXPECT_EQ(painted(), want) << describe(painted());

    make(80, 80);
    pen(PS_SOLID, 9, kRed);
    BeginPath(dc_);
    MoveToEx(dc_, 15, 65, nullptr);
    LineTo(dc_, 40, 12);
    LineTo(dc_, 65, 65);
    CloseFigure(dc_);
    EndPath(dc_);
    StrokePath(dc_);
    const Pixel corners[] = {{37, 9}, {43, 9}, {12, 68}, {68, 68}};
    for (const Pixel &c : corners) {
        EXPECT_EQ(at(c.first, c.second), kRed) << c.first << "," << c.second;
        EXPECT_EQ(at(c.first + (c.first < 40 ? -1 : 1), c.second), kWhite) << c.first << "," << c.second;
    }
    EXPECT_EQ(at(40, 7), kWhite);
    EXPECT_EQ(at(40, 8), kRed);
}

// Under XOR a pixel painted twice would turn back: a sharp turn of a wide
// polyline, and a figure crossing itself, must paint each pixel once.
TEST_F(LineCanvas, OverlappingPiecesOfAWideFigurePaintOnce) {
    const POINT pts[] = {{5, 5}, {50, 30}, {5, 40}, {40, 5}};
    make(64, 48);
    pen(PS_SOLID, 7, kRed);
    Polyline(dc_, pts, 4);
    PixelSet copied = painted();
    make(64, 48);
    pen(PS_SOLID, 7, kRed);
    SetROP2(dc_, R2_XORPEN);
    Polyline(dc_, pts, 4);
    EXPECT_EQ(painted(), copied);
}

TEST(WideOutline, GivesAPieceForEachSegmentAndADotForEachPoint) {
    std::vector<vxp::stroke::ConvexPiece> pieces;
    const POINT corner[] = {{0, 0}, {10, 0}, {10, 10}};
    vxp::stroke::wide_pieces(corner, 3, false, 4, pieces);
    EXPECT_EQ(pieces.size(), 2u + 3u);
    pieces.clear();
    vxp::stroke::wide_pieces(corner, 3, true, 4, pieces);
    EXPECT_EQ(pieces.size(), 3u + 3u);
    pieces.clear();
    const POINT dot[] = {{3, 3}, {3, 3}};
    vxp::stroke::wide_pieces(dot, 2, false, 6, pieces);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].dot, 6);
    EXPECT_EQ(pieces[0].at.x, 3);
    EXPECT_EQ(pieces[0].at.y, 3);
}

// A handful of pieces (a line, a short polyline) is walked row by row
// without bucketing its runs; it must give exactly the runs of the bucketed
// walk, which the same pieces take once pieces lying wholly off the surface
// pad them past the handful.
TEST(WideFill, FewPiecesGiveTheRunsOfTheBucketedWalk) {
    struct Recorder final : vxp::raster::SpanSink {
        std::vector<std::array<int, 3>> runs;
        void span(int y, int x0, int x1) override { runs.push_back({y, x0, x1}); }
    };
    std::mt19937 rng(20261226);
    const int w = 90, h = 70;
    for (int iter = 0; iter < 600; ++iter) {
        std::vector<POINT> pts(1 + rng() % 4);
        for (POINT &p : pts) p = {LONG(rng() % 130) - 20, LONG(rng() % 110) - 20};
        std::vector<vxp::stroke::ConvexPiece> pieces;
        vxp::stroke::wide_pieces(pts.data(), pts.size(), iter % 3 == 0, 2 + int(rng() % 14), pieces);
        ASSERT_LE(pieces.size(), 8u);
        Recorder few, bucketed;
        vxp::stroke::fill_pieces(pieces, w, h, few);
        vxp::stroke::ConvexPiece off = pieces[0];
        for (int i = 0; i < off.n; ++i) off.v[i].y -= 1000;
        off.at.y -= 1000;
        pieces.resize(9, off);
        vxp::stroke::fill_pieces(pieces, w, h, bucketed);
        ASSERT_EQ(few.runs, bucketed.runs) << "iteration " << iter;
    }
}

// Figures of many pieces are filled a band of rows at a time, merging each
// row by sorting or, where runs crowd, by counting coverage: either way the
// rows must be exactly the union of what each piece paints alone, as
// maximal runs in order. Walks of neighbouring points (as a curve's outline
// is) and random jumps, pens thin and far wider than the surface.
TEST(WideFill, ManyPiecesPaintTheUnionOfThePieces) {
    struct Recorder final : vxp::raster::SpanSink {
        std::vector<std::array<int, 3>> runs;
        void span(int y, int x0, int x1) override { runs.push_back({y, x0, x1}); }
    };
    std::mt19937 rng(20270104);
    const int w = 120, h = 90;
    for (int iter = 0; iter < 400; ++iter) {
        const bool walk = iter % 2 == 0;
        std::vector<POINT> pts(9 + rng() % 120);
        POINT at{LONG(rng() % 140) - 10, LONG(rng() % 110) - 10};
        for (POINT &p : pts) {
            if (walk) {
                at.x += LONG(rng() % 3) - 1;
                at.y += LONG(rng() % 3) - 1;
            } else {
                at = {LONG(rng() % 160) - 20, LONG(rng() % 130) - 20};
            }
            p = at;
        }
        const int width = iter % 4 == 0 ? 2 + int(rng() % 400) : 2 + int(rng() % 40);
        std::vector<vxp::stroke::ConvexPiece> pieces;
        vxp::stroke::wide_pieces(pts.data(), pts.size(), iter % 3 == 0, width, pieces);
        std::vector<char> want(size_t(w * h), 0), got(size_t(w * h), 0);
        for (const auto &piece : pieces) {
            Recorder one;
            vxp::stroke::fill_pieces({piece}, w, h, one);
            for (const auto &r : one.runs)
                for (int x = r[1]; x < r[2]; ++x) want[size_t(r[0] * w + x)] = 1;
        }
        Recorder all;
        vxp::stroke::fill_pieces(pieces, w, h, all);
        for (size_t i = 0; i < all.runs.size(); ++i) {
            const auto &r = all.runs[i];
            ASSERT_LT(r[1], r[2]) << "iteration " << iter;
            if (i > 0 && all.runs[i - 1][0] == r[0]) ASSERT_LT(all.runs[i - 1][2], r[1]) << "iteration " << iter;
            if (i > 0) ASSERT_LE(all.runs[i - 1][0], r[0]) << "iteration " << iter;
            for (int x = r[1]; x < r[2]; ++x) got[size_t(r[0] * w + x)] = 1;
        }
        ASSERT_EQ(got, want) << "iteration " << iter << ", width " << width;
    }
}

// The dots' rows come from a table made once per width and whole-pixel
// pieces (a segment's body) are walked in integers; both must give exactly
// the rows found the general way (a body's in floating point from its
// vertices, a dot's from its ellipse), for every width, wherever the figure
// lies: on the surface, across its edges, far off.
TEST(WideFill, DotTablesAndTheWholePixelWalkGiveTheFloatingPointRows) {
    struct Recorder final : vxp::raster::SpanSink {
        std::vector<std::array<int, 3>> runs;
        void span(int y, int x0, int x1) override { runs.push_back({y, x0, x1}); }
    };
    auto compare = [](const std::vector<vxp::stroke::ConvexPiece> &pieces, int w, int h) {
        Recorder fast, general;
        vxp::stroke::fill_pieces(pieces, w, h, fast);
        vxp::stroke::fill_pieces(pieces, w, h, general, true);
        return fast.runs == general.runs;
    };
    struct Corner {
        double x, y;
    };
    std::mt19937 rng(20261228);
    // Figures on a small surface, now and then with points far out (past
    // where the fast ways apply) or lines coming in from there.
    for (int iter = 0; iter < 3000; ++iter) {
        const int64_t far = iter % 11 == 0 ? (int64_t(1) << (14 + iter % 15)) : 0;
        std::vector<POINT> pts(1 + rng() % 4);
        for (size_t i = 0; i < pts.size(); ++i) {
            const int64_t out = (i == 0 && iter % 2 == 0) ? far : 0;
            pts[i] = {LONG(int64_t(rng() % 130) - 20 + out), LONG(int64_t(rng() % 110) - 20 - out)};
        }
        const int width = iter % 7 == 0 ? 2 + int(rng() % 300) : 2 + int(rng() % 24);
        std::vector<vxp::stroke::ConvexPiece> pieces;
        vxp::stroke::wide_pieces(pts.data(), pts.size(), iter % 3 == 0, width, pieces);
        ASSERT_TRUE(compare(pieces, 90, 70)) << "iteration " << iter << ", width " << width;
    }
    // Whole-pixel pieces of other shapes: triangles either way round,
    // parallelograms, and pieces of no area (a line there and back).
    for (int iter = 0; iter < 2000; ++iter) {
        auto coord = [&](int span) { return double(int(rng() % unsigned(2 * span)) - span / 2 + 40); };
        vxp::stroke::ConvexPiece p;
        const int span = iter % 5 == 0 ? 400 : 60;
        const Corner a{coord(span), coord(span)}, b{coord(span), coord(span)}, c{coord(span), coord(span)};
        switch (iter % 3) {
            case 0: p.v[0] = {a.x, a.y}, p.v[1] = {b.x, b.y}, p.v[2] = {c.x, c.y}, p.n = 3; break;
            case 1:
                p.v[0] = {a.x, a.y}, p.v[1] = {b.x, b.y}, p.v[2] = {b.x + c.x - 40, b.y + c.y - 40};
                p.v[3] = {a.x + c.x - 40, a.y + c.y - 40}, p.n = 4;
                break;
            default: p.v[0] = {a.x, a.y}, p.v[1] = {b.x, b.y}, p.v[2] = {a.x, a.y}, p.v[3] = {b.x, b.y}, p.n = 4;
        }
        ASSERT_TRUE(compare({p}, 90, 70)) << "piece " << iter;
    }
    // Every width's dot at points all over the largest surface (the table
    // is moved by the point, the ellipse's rows are made where they are).
    const int side = 32767;
    for (int width = 2; width <= 300; ++width) {
        for (int k = 0; k < 24; ++k) {
            const POINT at{LONG(int(rng() % (side + 2 * width)) - width), LONG(int(rng() % (side + 2 * width)) - width)};
            std::vector<vxp::stroke::ConvexPiece> pieces;
            vxp::stroke::wide_pieces(&at, 1, false, width, pieces);
            ASSERT_TRUE(compare(pieces, side, side)) << "width " << width << " at " << at.x << "," << at.y;
        }
    }
}

// Runs across slanted wide lines, read off the platform's pictures: the sides
// run through whole pixels, the side toward smaller x rounded from the
// half-width and the other a full (rounded-up) width away, both taken a hair
// farther out than exact.
TEST_F(LineCanvas, SlantedWideLinesCoverThePlatformsRuns) {
    struct Run {
        POINT from, to;
        int width;
        bool column;  // a run down a column (x fixed) or along a row (y fixed)
        int at, first, last;
    };
    const Run runs[] = {
        {{145, 55}, {236, 67}, 13, true, 169, 52, 64},
        {{145, 55}, {236, 67}, 13, true, 175, 52, 65},
        {{145, 55}, {236, 67}, 13, true, 168, 51, 64},
        {{34, 124}, {100, 163}, 13, true, 53, 127, 143},
        {{34, 124}, {100, 163}, 13, true, 54, 128, 143},
        {{286, 44}, {266, 134}, 13, false, 66, 275, 288},
        {{73, 94}, {74, 83}, 13, false, 88, 68, 80},
        {{20, 20}, {60, 60}, 13, false, 30, 20, 39},
        {{70, 20}, {30, 60}, 13, false, 30, 50, 69},
        {{20, 20}, {60, 60}, 4, false, 30, 28, 33},
        {{60, 160}, {104, 131}, 4, true, 80, 145, 150},
        // Sides of 3-4-5 and 5-12-13 triangles at widths their hypotenuse
        // divides: each side a pixel farther out than the exact offset.
        {{128, 129}, {132, 132}, 5, false, 128, 126, 132},
        {{128, 129}, {132, 132}, 5, false, 131, 126, 134},
        {{124, 128}, {136, 133}, 13, false, 129, 118, 140},
        {{124, 128}, {136, 133}, 13, false, 133, 121, 142},
    };
    for (const Run &r : runs) {
        make(320, 240);
        pen(PS_SOLID, r.width, kRed);
        MoveToEx(dc_, r.from.x, r.from.y, nullptr);
        LineTo(dc_, r.to.x, r.to.y);
        auto lit = [&](int i) { return r.column ? at(r.at, i) == kRed : at(i, r.at) == kRed; };
        std::string where = "line (" + std::to_string(r.from.x) + "," + std::to_string(r.from.y) + ")->(" +
                            std::to_string(r.to.x) + "," + std::to_string(r.to.y) + ") width " +
                            std::to_string(r.width) + (r.column ? " column " : " row ") + std::to_string(r.at);
        EXPECT_FALSE(lit(r.first - 1)) << where;
        EXPECT_TRUE(lit(r.first)) << where;
        EXPECT_TRUE(lit(r.last)) << where;
        EXPECT_FALSE(lit(r.last + 1)) << where;
    }
}

}  // namespace
}  // namespace linetest
