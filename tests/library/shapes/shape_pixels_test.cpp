// The closed shapes' pixels where the platform's rules are known exactly
// (measured on the reference platform), and their figures inside a path.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "canvas/canvas.h"
#include "fixtures.h"

namespace {

using vartelix::g_canvas;

class ShapePixels : public CanvasTest {
protected:
    static constexpr COLORREF kWhite = 0xFFFFFF;
    void SetUp() override {
        CanvasTest::SetUp();
        ASSERT_NE(BeginImage(80, 60, kWhite), 0);
        dc_ = g_canvas.dc;
    }
    std::set<std::pair<int, int>> painted() {
        std::set<std::pair<int, int>> s;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x)
                if (COLORREF(GetPixelEx(x, y)) != kWhite) s.insert({x, y});
        return s;
    }
    static std::pair<int, int> span_x(const std::set<std::pair<int, int>> &s) {
        int lo = 1 << 30, hi = -1;
        for (auto [x, y] : s) lo = std::min(lo, x), hi = std::max(hi, x);
        return {lo, hi};
    }
    static std::pair<int, int> span_y(const std::set<std::pair<int, int>> &s) {
        int lo = 1 << 30, hi = -1;
        for (auto [x, y] : s) lo = std::min(lo, y), hi = std::max(hi, y);
        return {lo, hi};
    }
    HDC dc_ = 0;
};

TEST_F(ShapePixels, BoxesAsMeasured) {
    struct Case {
        const char *what;
        int shape;  // 0 rectangle, 1 ellipse, 2 rounded rectangle, 3 one with a zero corner
        bool pen;   // one-pixel black pen and null brush, else null pen and black brush
        int box[4];
        size_t count;
        int x0, x1, y0, y1;
    };
    const Case cases[] = {
        {"null pen: one column and row short", 0, false, {4, 3, 12, 9}, 7 * 5, 4, 10, 3, 7},
        {"the same box given right to left and bottom to top", 0, false, {12, 9, 4, 3}, 7 * 5, 4, 10, 3, 7},
        {"one-pixel pen outlines the whole box", 0, true, {4, 3, 12, 9}, 2 * 8 + 2 * 4, 4, 11, 3, 8},
        {"a one-pixel box has no outline", 0, true, {20, 20, 21, 21}, 0, 0, -1, 0, -1},
        {"a one-pixel-wide box is one column", 0, true, {20, 20, 21, 31}, 11, 20, 20, 20, 30},
        {"ellipse outline lights 44 pixels", 1, true, {10, 10, 31, 21}, 44, 10, 30, 10, 20},
        {"null-pen ellipse keeps its full box", 1, false, {10, 10, 23, 23}, 0, 10, 22, 10, 22},
        {"a 3x3 ellipse is a plus", 1, false, {10, 10, 13, 13}, 5, 10, 12, 10, 12},
        {"a three-pixel-wide ellipse loses two rows at each tip", 1, true, {35, 18, 38, 39}, 32, 35, 37, 20, 36},
        {"a three-pixel-high one keeps its ends", 1, true, {3, 20, 31, 23}, 48, 3, 30, 20, 22},
        {"a 2x2 null-pen ellipse is one pixel, like the rectangle", 1, false, {10, 10, 12, 12}, 1, 10, 10, 10, 10},
        {"a 2x2 ellipse outline is the four pixels", 1, true, {10, 10, 12, 12}, 4, 10, 11, 10, 11},
        {"rounded rectangle with corners larger than the box", 2, false, {10, 10, 30, 20}, 0, 10, 29, 10, 19},
        {"rounded rectangle without a corner is a rectangle, one short", 3, false, {4, 3, 12, 9}, 7 * 5, 4, 10, 3, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ImageFillRect(0, 0, 79, 59, kWhite);
        HGDIOBJ old_pen = SelectObject(dc_, GetStockObject(c.pen ? BLACK_PEN : NULL_PEN));
        HGDIOBJ old_brush = SelectObject(dc_, GetStockObject(c.pen ? NULL_BRUSH : BLACK_BRUSH));
        const int *b = c.box;
        if (c.shape == 0) Rectangle(dc_, b[0], b[1], b[2], b[3]);
        else if (c.shape == 1) Ellipse(dc_, b[0], b[1], b[2], b[3]);
        else if (c.shape == 2) RoundRect(dc_, b[0], b[1], b[2], b[3], 100, 100);
        else RoundRect(dc_, b[0], b[1], b[2], b[3], 0, 6);
        SelectObject(dc_, old_pen);
        SelectObject(dc_, old_brush);
        auto s = painted();
        if (c.count) {
            EXPECT_EQ(s.size(), c.count);
        }
        if (c.x1 >= 0 && !s.empty()) {
            EXPECT_EQ(span_x(s), std::make_pair(c.x0, c.x1));
            EXPECT_EQ(span_y(s), std::make_pair(c.y0, c.y1));
        } else if (c.x1 < 0) {
            EXPECT_TRUE(s.empty());
        }
    }
}

// Width-2 outlines of small boxes, as the platform draws them: not symmetric
// top to bottom (the 7x7 ring has a four-pixel top row and none at the
// bottom).
TEST_F(ShapePixels, WidthTwoOutlinesAsMeasured) {
    struct Case {
        const char *what;
        bool ellipse;
        int box[4];  // handed to the platform, right and bottom excluded
        std::vector<std::string> rows;  // from (box left - 3, box top - 1)
    } cases[] = {
        {"7x7 ellipse", true, {10, 10, 17, 17},
         {"....####.....", "...######....", "..########...", "..###..###...", "..##....##...",
          "..###..###...", "..########...", "...######....", "............."}},
        {"3x3 ellipse", true, {10, 10, 13, 13},
         {"...##....", "..####...", "..####...", "..####...", "........."}},
        {"one-pixel ellipse: the pen's dot", true, {10, 10, 11, 11}, {"..##", "..##"}},
        {"one-pixel rounded rectangle: the same", false, {10, 10, 11, 11}, {"..##", "..##"}},
        {"4x4 rounded rectangle with large corners", false, {10, 10, 14, 14},
         {"...###....", "..#####...", "..#####...", "..#####...", "..#####...", ".........."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ImageFillRect(0, 0, 79, 59, kWhite);
        HPEN pen = CreatePen(PS_SOLID, 2, 0);
        HGDIOBJ old_pen = SelectObject(dc_, pen);
        HGDIOBJ old_brush = SelectObject(dc_, GetStockObject(NULL_BRUSH));
        const int *b = c.box;
        if (c.ellipse) Ellipse(dc_, b[0], b[1], b[2], b[3]);
        else RoundRect(dc_, b[0], b[1], b[2], b[3], 10, 8);
        SelectObject(dc_, old_pen);
        SelectObject(dc_, old_brush);
        DeleteObject(pen);
        std::set<std::pair<int, int>> want;
        for (size_t y = 0; y < c.rows.size(); ++y)
            for (size_t x = 0; x < c.rows[y].size(); ++x)
                if (c.rows[y][x] == '#') want.insert({b[0] - 3 + int(x), b[1] - 1 + int(y)});
        EXPECT_EQ(painted(), want);
    }
}

// A wide rectangle outline is its four corner pixels stroked as a closed
// figure, so each outer corner is rounded by the pen's dot: per row of the
// band from its outer edge, how far in the first pixel lies (the reference
// pictures, widths 2 to 20; 0 past the listed rows). PS_INSIDEFRAME moves
// the corners in until the band's outer edges are the box's.
TEST_F(ShapePixels, WideRectangleCornersAreThePensDot) {
    const std::vector<int> insets[] = {
        {},           {1},          {1},             {1},             {2, 1},          {2, 1},
        {2, 1},       {3, 1, 1},    {3, 2, 1},       {3, 2, 1},       {4, 2, 1, 1},    {4, 3, 2, 1},
        {5, 3, 2, 1, 1}, {5, 3, 2, 1, 1}, {5, 4, 2, 2, 1}, {6, 4, 3, 2, 1, 1}, {6, 4, 3, 2, 1, 1},
        {7, 5, 3, 2, 2, 1, 1}, {7, 5, 4, 3, 2, 1, 1},
    };
    const int l = 20, t = 15, r = 61, b = 46;  // handed to the platform
    for (int style : {PS_SOLID, PS_INSIDEFRAME}) {
        for (int w = 2; w <= 20; ++w) {
            SCOPED_TRACE("width " + std::to_string(w) + (style == PS_SOLID ? " solid" : " inside frame"));
            ImageFillRect(0, 0, 79, 59, kWhite);
            HPEN pen = CreatePen(style, w, 0);
            HGDIOBJ old_pen = SelectObject(dc_, pen);
            HGDIOBJ old_brush = SelectObject(dc_, GetStockObject(NULL_BRUSH));
            Rectangle(dc_, l, t, r, b);
            SelectObject(dc_, old_pen);
            SelectObject(dc_, old_brush);
            DeleteObject(pen);
            // The band's outer edges: the corner dots' boxes.
            const bool inside = style == PS_INSIDEFRAME;
            const int x0 = inside ? l : l - w / 2, x1 = inside ? r - 1 : r - 1 - w / 2 + w - 1;
            const int y0 = inside ? t : t - w / 2, y1 = inside ? b - 1 : b - 1 - w / 2 + w - 1;
            auto lit = [](int x, int y) { return COLORREF(GetPixelEx(x, y)) != kWhite; };
            const std::vector<int> &in = insets[w - 2];
            for (int k = 0; k < w; ++k) {
                const int d = k < int(in.size()) ? in[size_t(k)] : 0;
                for (int y : {y0 + k, y1 - k}) {
                    SCOPED_TRACE("row " + std::to_string(y));
                    EXPECT_FALSE(lit(x0 + d - 1, y));
                    EXPECT_TRUE(lit(x0 + d, y));
                    EXPECT_TRUE(lit(x1 - d, y));
                    EXPECT_FALSE(lit(x1 - d + 1, y));
                }
            }
            EXPECT_FALSE(lit(x0 + 10, y0 - 1));
            EXPECT_FALSE(lit(x0 + 10, y1 + 1));
        }
    }
}

// Wide outlines of ellipses and rounded rectangles, odd and even pens, solid
// and PS_INSIDEFRAME. A solid pen lays its dot on every pixel of the shape's
// one-pixel outline and bands only between neighbouring outline pixels, so
// the outline holds every dot and nothing beyond those bands; an even pen
// reaches a pixel further up and left than down and right. PS_INSIDEFRAME
// is the solid outline of the box shrunk to keep the pen inside: it reaches
// every edge of the box and never beyond. With a brush, fill and outline
// meet with no gap: the shape has no hole in any row.
TEST_F(ShapePixels, WideCurveOutlinesSolidAndInsideFrame) {
    struct Case {
        bool ellipse;
        int box[4];  // handed to the platform, right and bottom excluded
        int width;
        bool inside_frame;
    };
    std::vector<Case> cases;
    for (bool ellipse : {true, false})
        for (int width : {2, 3, 4, 5})
            for (bool inside : {false, true}) {
                cases.push_back({ellipse, {12, 9, 57, 44}, width, inside});
                cases.push_back({ellipse, {30, 20, 37, 26}, width, inside});
            }
    using Pixels = std::set<std::pair<int, int>>;
    auto shape = [&](const Case &c, const int *b, int style, int width, int corner_shrink,
                     int brush = NULL_BRUSH) {
        ImageFillRect(0, 0, 79, 59, kWhite);
        HPEN pen = CreatePen(style, width, 0);
        HGDIOBJ old_pen = SelectObject(dc_, pen);
        HGDIOBJ old_brush = SelectObject(dc_, GetStockObject(brush));
        if (c.ellipse) Ellipse(dc_, b[0], b[1], b[2], b[3]);
        else RoundRect(dc_, b[0], b[1], b[2], b[3], 20 - corner_shrink, 14 - corner_shrink);
        SelectObject(dc_, old_pen);
        SelectObject(dc_, old_brush);
        DeleteObject(pen);
        return painted();
    };
    // Lines of the wide pen from each point to each of `to(point)`.
    auto strokes = [&](const Pixels &from, int width, auto to) {
        ImageFillRect(0, 0, 79, 59, kWhite);
        HPEN pen = CreatePen(PS_SOLID, width, 0);
        HGDIOBJ old_pen = SelectObject(dc_, pen);
        for (auto p : from)
            for (auto q : to(p)) {
                MoveToEx(dc_, p.first, p.second, nullptr);
                LineTo(dc_, q.first, q.second);
            }
        SelectObject(dc_, old_pen);
        DeleteObject(pen);
        return painted();
    };
    for (const Case &c : cases) {
        const int w = c.width, *b = c.box;
        SCOPED_TRACE(std::string(c.ellipse ? "ellipse " : "rounded rectangle ") + std::to_string(b[2] - b[0]) +
                     "x" + std::to_string(b[3] - b[1]) + " width " + std::to_string(w) +
                     (c.inside_frame ? " inside frame" : " solid"));
        const int style = c.inside_frame ? PS_INSIDEFRAME : PS_SOLID;
        const Pixels got = shape(c, b, style, w, 0);
        const Pixels filled = shape(c, b, style, w, 0, GRAY_BRUSH);
        // Each row of the filled shape: no hole, and no wider than the outline's.
        std::map<int, std::vector<int>> rows, outline_rows;
        for (auto [x, y] : filled) rows[y].push_back(x);
        for (auto [x, y] : got) outline_rows[y].push_back(x);
        ASSERT_EQ(rows.size(), outline_rows.size());
        for (const auto &[y, xs] : rows) {
            EXPECT_EQ(xs.back() - xs.front() + 1, int(xs.size())) << "a hole in row " << y;
            EXPECT_EQ(xs.front(), outline_rows[y].front()) << "row " << y;
            EXPECT_EQ(xs.back(), outline_rows[y].back()) << "row " << y;
        }
        if (c.inside_frame) {
            EXPECT_EQ(span_x(got), std::make_pair(b[0], b[2] - 1));
            EXPECT_EQ(span_y(got), std::make_pair(b[1], b[3] - 1));
            const int shrunk[4] = {b[0] + w / 2, b[1] + w / 2, b[2] - (w - 1) / 2, b[3] - (w - 1) / 2};
            EXPECT_EQ(got, shape(c, shrunk, PS_SOLID, w, w - 1));
            continue;
        }
        EXPECT_EQ(span_x(got), std::make_pair(b[0] - w / 2, b[2] - 1 + (w - 1) / 2));
        EXPECT_EQ(span_y(got), std::make_pair(b[1] - w / 2, b[3] - 1 + (w - 1) / 2));
        const Pixels outline = shape(c, b, PS_SOLID, 1, 0);
        const Pixels dots = strokes(outline, w, [](auto p) { return std::vector{p}; });
        const Pixels bands = strokes(outline, w, [&](auto p) {
            std::vector<std::pair<int, int>> next;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (outline.count({p.first + dx, p.second + dy})) next.push_back({p.first + dx, p.second + dy});
            return next;
        });
        for (auto p : dots) EXPECT_TRUE(got.count(p)) << "the dot at (" << p.first << "," << p.second << ")";
        for (auto p : got) EXPECT_TRUE(bands.count(p)) << "beyond the bands: (" << p.first << "," << p.second << ")";
    }
}

// A wide outline cut by the canvas edge keeps the band it has on the canvas:
// the rows beyond the edge still decide where its inner edge runs.
TEST_F(ShapePixels, WideOutlineCutByTheEdgeKeepsItsBand) {
    for (int width : {2, 5}) {
        SCOPED_TRACE(width);
        auto draw = [&](int dy) {
            ImageFillRect(0, 0, 79, 59, kWhite);
            HPEN pen = CreatePen(PS_SOLID, width, 0);
            HGDIOBJ old_pen = SelectObject(dc_, pen);
            HGDIOBJ old_brush = SelectObject(dc_, GetStockObject(NULL_BRUSH));
            Ellipse(dc_, 10, 20 + dy, 60, 50 + dy);
            SelectObject(dc_, old_pen);
            SelectObject(dc_, old_brush);
            DeleteObject(pen);
            return painted();
        };
        auto whole = draw(0), cut = draw(-30);
        std::set<std::pair<int, int>> shifted;
        for (auto [x, y] : whole)
            if (y - 30 >= 0) shifted.insert({x, y - 30});
        EXPECT_EQ(cut, shifted);
    }
}

// The one-pixel outline and the fill of the same box meet without gap or
// overlap: the outline is exactly the fill's border, for every box size.
TEST_F(ShapePixels, OutlineIsTheBorderOfTheFill) {
    for (int shape = 1; shape <= 2; ++shape)
        for (int w = 3; w <= 24; w += 3)
            for (int h = 3; h <= 24; h += 4) {
                SCOPED_TRACE(std::to_string(shape) + " " + std::to_string(w) + "x" + std::to_string(h));
                ImageFillRect(0, 0, 79, 59, kWhite);
                if (shape == 1) ImageFillEllipse(5, 5, 5 + w - 1, 5 + h - 1, 0);
                else ImageFillRoundRect(5, 5, 5 + w - 1, 5 + h - 1, 9, 7, 0);
                auto fill = painted();
                ImageFillRect(0, 0, 79, 59, kWhite);
                if (shape == 1) ImageEllipse(5, 5, 5 + w - 1, 5 + h - 1, 1, 0);
                else ImageRoundRect(5, 5, 5 + w - 1, 5 + h - 1, 9, 7, 1, 0);
                auto outline = painted();
                std::set<std::pair<int, int>> border;
                for (auto [x, y] : fill)
                    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                        if (!fill.count({x + dx, y + dy})) border.insert({x, y});
                EXPECT_EQ(outline, border);
            }
}

// A dashed or dotted one-pixel pen walks the shape's outline: it paints only
// next to the solid outline, leaves gaps in it, and covers much of it.
TEST_F(ShapePixels, StyledOnePixelPensFollowTheOutline) {
    SelectObject(dc_, GetStockObject(NULL_BRUSH));
    for (int style : {PS_DASH, PS_DOT, PS_DASHDOT})
        for (int shape = 0; shape <= 2; ++shape) {
            SCOPED_TRACE(std::to_string(style) + " " + std::to_string(shape));
            auto draw = [&](int pen_style) {
                ImageFillRect(0, 0, 79, 59, kWhite);
                HPEN pen = CreatePen(pen_style, 1, 0);
                HGDIOBJ old = SelectObject(dc_, pen);
                if (shape == 0) Rectangle(dc_, 6, 5, 70, 50);
                else if (shape == 1) Ellipse(dc_, 6, 5, 70, 50);
                else RoundRect(dc_, 6, 5, 70, 50, 30, 20);
                SelectObject(dc_, old);
                DeleteObject(pen);
                return painted();
            };
            const auto solid = draw(PS_SOLID), styled = draw(style);
            for (auto [x, y] : styled) {
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx) near = solid.count({x + dx, y + dy}) != 0;
                EXPECT_TRUE(near) << x << "," << y << " is off the outline";
            }
            EXPECT_LT(styled.size(), solid.size() * 9 / 10) << "no gaps";
            EXPECT_GT(styled.size(), solid.size() / 3) << "too little of the outline";
        }
}

// A corner three pixels wide loses the tips of its ellipse; the platform
// then fills those rows with what the last rounded rectangle left in its
// table of corner rows, at that rectangle's own columns (as measured).
// A rounded rectangle depends on its own call only, never on what was drawn before.
TEST_F(ShapePixels, ThinCornersDoNotDependOnEarlierShapes) {
    ImageFillRoundRect(14, 57, 56, 10, 3, 21, 0);  // the box 11..57, given bottom to top
    const auto alone = painted();
    ImageFillRect(0, 0, 79, 59, kWhite);
    ImageFillRoundRect(16, 2, 59, 36, 19, 21, 0);
    ImageFillRect(0, 0, 79, 59, kWhite);
    ImageFillRoundRect(14, 57, 56, 10, 3, 21, 0);
    EXPECT_EQ(painted(), alone);
    ASSERT_FALSE(alone.empty());
}

TEST_F(ShapePixels, MixModesPaintEachPixelOnce) {
    // Under XOR a pixel painted twice would come back white.
    ImageSetROP2(R2_XORPEN);
    ImageEllipse(5, 5, 40, 30, 1, 0x00FF00);
    ImageRoundRect(42, 5, 78, 40, 20, 14, 1, 0x00FF00);
    ImageRectangle(5, 35, 30, 55, 3, 0x00FF00);
    for (auto [x, y] : painted()) EXPECT_EQ(COLORREF(GetPixelEx(x, y)), 0xFF00FFu) << x << "," << y;
}

TEST_F(ShapePixels, InsideAPathTheShapesAreRecordedNotDrawn) {
    ASSERT_TRUE(BeginPath(dc_));
    Ellipse(dc_, 10, 10, 60, 40);
    ASSERT_TRUE(EndPath(dc_));
    POINT pts[16];
    BYTE types[16];
    ASSERT_EQ(GetPath(dc_, pts, types, 16), 13);
    const POINT want[13] = {{59, 25}, {59, 16}, {48, 10}, {35, 10}, {21, 10}, {10, 16}, {10, 25},
                            {10, 33}, {21, 39}, {35, 39}, {48, 39}, {59, 33}, {59, 24}};
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(pts[i].x, want[i].x) << i;
        EXPECT_EQ(pts[i].y, want[i].y) << i;
    }
    EXPECT_EQ(types[0], PT_MOVETO);
    for (int i = 1; i < 12; ++i) EXPECT_EQ(types[i], PT_BEZIERTO) << i;
    EXPECT_EQ(types[12], PT_BEZIERTO | PT_CLOSEFIGURE);
    EXPECT_TRUE(painted().empty());
    // A rectangle in a path covers what its filled interior covers.
    ASSERT_TRUE(BeginPath(dc_));
    Rectangle(dc_, 5, 5, 20, 20);
    ASSERT_TRUE(EndPath(dc_));
    ASSERT_NE(SelectClipPath(dc_, RGN_COPY), 0);
    RECT box{};
    GetClipBox(dc_, &box);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.top, 5);
    EXPECT_EQ(box.right, 19);
    EXPECT_EQ(box.bottom, 19);
}

}  // namespace

namespace {

// Host coordinates anywhere in 32 bits: nothing overflows, hangs or paints
// outside the canvas, and a box covering the canvas fills it.
TEST_F(ShapePixels, ExtremeBoxesStayCheapAndSound) {
    const int M = INT32_MAX, m = INT32_MIN;
    const int boxes[][6] = {{m, m, M, M, M, M}, {M, M, m, m, m, m}, {-5, -5, M, 30, 1 << 30, 7},
                            {m, 10, 70, 11, 3, M}, {0, 0, M, M, 0, 0}, {40, m, 41, M, 2, 2}};
    for (const auto &b : boxes) {
        SCOPED_TRACE(std::to_string(b[0]) + "," + std::to_string(b[1]) + "," + std::to_string(b[2]) +
                     "," + std::to_string(b[3]));
        ImageFillRect(b[0], b[1], b[2], b[3], 0x123456);
        ImageFillEllipse(b[0], b[1], b[2], b[3], 0x123456);
        ImageFillRoundRect(b[0], b[1], b[2], b[3], b[4], b[5], 0x123456);
        ImageRectangle(b[0], b[1], b[2], b[3], 1, 0x654321);
        ImageEllipse(b[0], b[1], b[2], b[3], 1, 0x654321);
        ImageRoundRect(b[0], b[1], b[2], b[3], b[4], b[5], 1, 0x654321);
        ImageRectangle(b[0], b[1], b[2], b[3], 9, 0x654321);
        ImageRoundRectEx(b[0], b[1], b[2], b[3], b[4], b[5]);
        ImageEllipseEx(b[0], b[1], b[2], b[3]);
        for (int width : {2, 9, M}) {
            ImageEllipse(b[0], b[1], b[2], b[3], width, 0x654321);
            ImageRoundRect(b[0], b[1], b[2], b[3], b[4], b[5], width, 0x654321);
            ImageOutline(PS_INSIDEFRAME, width, 0x654321);
            ImageEllipseEx(b[0], b[1], b[2], b[3]);
            ImageRoundRectEx(b[0], b[1], b[2], b[3], b[4], b[5]);
        }
        ImageOutline(PS_SOLID, 1, 0);
    }
    ImageFillRect(0, 0, 80, 60, kWhite);
    // M - 1: the platform is handed M (M + 1 would wrap to an empty box).
    ImageFillEllipse(m, m, M - 1, M - 1, 0);
    EXPECT_EQ(painted().size(), 80u * 60u) << "an ellipse far larger than the canvas covers it";
}

}  // namespace

namespace {

// Seeded random calls of every shape export, with random pens, brushes and
// mix modes, boxes from tiny to far outside, at every depth and through a
// clip region: under the sanitizers this catches overflow, out-of-bounds
// writes and leaks that no hand-picked case reaches.
TEST_F(ShapePixels, RandomCallsStaySound) {
    std::mt19937 rng(99);
    auto coord = [&]() -> int {
        switch (rng() % 8) {
            case 0: return int(rng());                       // anywhere in 32 bits
            case 1: return int(rng() % 2000) - 1000;
            default: return int(rng() % 100) - 10;
        }
    };
    for (int depth : {32, 16, 8, 1}) {
        EndImage(nullptr);
        ASSERT_TRUE(vxp::testing::set_display_bits_per_pixel(depth));
        ASSERT_NE(BeginImage(70, 50, 0x808080), 0);
        const int base = vxp::testing::live_gdi_objects();
        for (int i = 0; i < 2000; ++i) {
            if (i == 1000) {  // the second half through a clip region
                ImageBeginPath();
                ImageEllipseEx(5, 5, 60, 40);
                ImageEndPath();
                ImageSelectClipPath(RGN_COPY);
            }
            int a = coord(), b = coord(), c = coord(), d = coord();
            int w = int(rng() % 12) - 1, cw = coord(), ch = coord();
            uint32_t col = uint32_t(rng()) & 0xFFFFFF;
            switch (rng() % 12) {
                case 0: ImageRectangle(a, b, c, d, w, col); break;
                case 1: ImageFillRect(a, b, c, d, col); break;
                case 2: ImageRoundRect(a, b, c, d, cw, ch, w, col); break;
                case 3: ImageFillRoundRect(a, b, c, d, cw, ch, col); break;
                case 4: ImageEllipse(a, b, c, d, w, col); break;
                case 5: ImageFillEllipse(a, b, c, d, col); break;
                case 6: ImageFillEllipseEx(a, b, c, d); break;
                case 7: ImageFillRoundRectEx(a, b, c, d, cw, ch); break;
                case 8: ImageOutline(int(rng() % 8), w, col); break;
                case 9: ImageHatchFill(int(rng() % 7), col); break;
                case 10: ImageSetROP2(int(rng() % 18)); break;
                default: {
                    vx_point pts[7];
                    for (auto &p : pts) p = {coord(), coord()};
                    ImageFillPolylineEx(int(rng() % 8), pts);
                }
            }
        }
        // The canvas holds its current pen and brush, nothing more.
        EXPECT_LE(vxp::testing::live_gdi_objects(), base + 2) << "depth " << depth;
    }
}

}  // namespace
