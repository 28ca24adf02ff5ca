// Dashed and dotted one-pixel pens: the pattern from the first pixel, carried
// over the segments of one figure, gaps in the background colour or left
// alone.
#include <string>

#include "line_fixture.h"

namespace linetest {
namespace {

// The pattern as on/off pixels from the first one: "#" on, "." off.
struct StyleCase {
    int style;
    const char *period;
};

const StyleCase kStyles[] = {
    {PS_DASH, "##################......"},
    {PS_DOT, "###..."},
    {PS_DASHDOT, "#########......###......"},
    {PS_DASHDOTDOT, "#########...###...###..."},
};

bool on_at(const StyleCase &c, int k) {
    std::string p = c.period;
    return p[size_t(k) % p.size()] == '#';
}

TEST_F(LineCanvas, DashPatternsStartAtTheFirstPixelWithOpaqueGaps) {
    for (const StyleCase &c : kStyles) {
        make(64, 4);
        pen(c.style, 1, kRed);
        SetBkColor(dc_, kBlue);  // the background mode of a new context is OPAQUE
        MoveToEx(dc_, 2, 1, nullptr);
        LineTo(dc_, 62, 1);
        for (int k = 0; k < 60; ++k)
            EXPECT_EQ(at(2 + k, 1), on_at(c, k) ? kRed : kBlue) << "style " << c.style << " pixel " << k;
        EXPECT_EQ(at(62, 1), kWhite) << "the last point is left out";
    }
}

TEST_F(LineCanvas, TransparentGapsAreLeftAlone) {
    for (const StyleCase &c : kStyles) {
        make(64, 4);
        pen(c.style, 0, kRed);
        SetBkColor(dc_, kBlue);
        SetBkMode(dc_, TRANSPARENT);
        MoveToEx(dc_, 61, 2, nullptr);
        LineTo(dc_, 1, 2);  // right to left: the pattern still starts at the first pixel
        for (int k = 0; k < 60; ++k)
            EXPECT_EQ(at(61 - k, 2), on_at(c, k) ? kRed : kWhite) << "style " << c.style << " pixel " << k;
    }
}

// A polyline walks the pattern on from one segment to the next, counting
// each segment's pixels (its last point belongs to the next segment).
TEST_F(LineCanvas, PatternCarriesAcrossPolylineSegments) {
    for (const StyleCase &c : kStyles) {
        make(40, 40);
        pen(c.style, 1, kRed);
        SetBkColor(dc_, kBlue);
        const POINT pts[] = {{2, 2}, {9, 2}, {9, 30}, {30, 30}};
        Polyline(dc_, pts, 4);
        int k = 0;
        auto expect = [&](int x, int y) {
            EXPECT_EQ(at(x, y), on_at(c, k) ? kRed : kBlue)
                << "style " << c.style << " at (" << x << "," << y << ") step " << k;
            ++k;
        };
        for (int x = 2; x < 9; ++x) expect(x, 2);
        for (int y = 2; y < 30; ++y) expect(9, y);
        for (int x = 9; x < 30; ++x) expect(x, 30);
    }
}

TEST_F(LineCanvas, StyledPensWiderThanOnePixelDrawSolid) {
    make(64, 12);
    pen(PS_DOT, 3, kRed);
    SetBkColor(dc_, kBlue);
    MoveToEx(dc_, 4, 5, nullptr);
    LineTo(dc_, 60, 5);
    for (int x = 4; x <= 60; ++x)
        for (int y = 4; y <= 6; ++y) EXPECT_EQ(at(x, y), kRed) << x << "," << y;
    EXPECT_TRUE(pixels_of(kBlue).empty());
}

}  // namespace
}  // namespace linetest
