// The platform's path: its three states and what each call answers in each,
// and the points and types a finished path gives back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vxp/platform.h"
#include "vxp/testing.h"

namespace {

// Follows a device context's path through its three states, none, open and finished, and checks
// the points and type bytes it hands back. BeginPath opens a path, the drawing calls then record
// into it instead of painting, and EndPath finishes it, after which it can be read, painted or
// made into a region. GetPath leaves the path in place, while painting or converting it uses it
// up. The helpers turn the points into one string, so a whole path is compared at once.
class PathCalls : public ::testing::Test {
protected:
    void SetUp() override {
        vxp::testing::reset();
        dc_ = CreateCompatibleDC(0);
        bitmap_ = CreateBitmap(40, 30, 1, 32, nullptr);
        previous_ = SelectObject(dc_, bitmap_);
    }
    void TearDown() override {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
        vxp::testing::reset();
    }

    struct Entry {
        POINT p;
        BYTE type;
    };
    // Asks for the count with size 0 first, then fetches into buffers of exactly that size. With
    // no finished path the count is -1: the check fails and an empty list comes back, as -1 never
    // becomes a huge size_t.
    std::vector<Entry> path() {
        int n = GetPath(dc_, nullptr, nullptr, 0);
        EXPECT_GE(n, 0);
        std::vector<POINT> pts(size_t(n > 0 ? n : 0));
        std::vector<BYTE> types(pts.size());
        if (n > 0) {
            EXPECT_EQ(GetPath(dc_, pts.data(), types.data(), n), n);
        }
        std::vector<Entry> out;
        for (size_t i = 0; i < pts.size(); ++i) out.push_back({pts[i], types[i]});
        return out;
    }
    // Writes each point as (x,y:type). The types are 6 for a move, 2 for a line and 4 for a curve
    // point, and a closing point adds 1, so 3 is a closing line and 5 a closing curve.
    static std::string show(const std::vector<Entry> &e) {
        std::string s;
        for (const Entry &x : e)
            s += "(" + std::to_string(x.p.x) + "," + std::to_string(x.p.y) + ":" +
                 std::to_string(int(x.type)) + ")";
        return s;
    }

    HDC dc_ = 0;
    HBITMAP bitmap_ = 0;
    HGDIOBJ previous_ = 0;
};

enum class Start { None, Open, Finished };

// Every call in every state: its result and the state it leaves.
TEST_F(PathCalls, ResultsAndTransitionsInEveryState) {
    // GetPath answers -1 both for no path and for an open one, so open_after is needed to tell the
    // two apart.
    struct Case {
        const char *call;
        Start from;
        int result;       // nonzero counts as 1
        int path_after;   // GetPath(size 0) afterwards: -1 none/open, else count
        bool open_after;
    };
    const Case cases[] = {
        {"BeginPath", Start::None, 1, -1, true},
        {"BeginPath", Start::Open, 1, -1, true},
        {"BeginPath", Start::Finished, 1, -1, true},
        {"EndPath", Start::None, 0, -1, false},
        {"EndPath", Start::Open, 1, 2, false},
        {"EndPath", Start::Finished, 0, 2, false},
        {"AbortPath", Start::None, 1, -1, false},
        {"AbortPath", Start::Open, 1, -1, false},
        {"AbortPath", Start::Finished, 1, -1, false},
        {"CloseFigure", Start::None, 0, -1, false},
        {"CloseFigure", Start::Open, 1, -1, true},
        {"CloseFigure", Start::Finished, 0, 2, false},
        {"FillPath", Start::None, 0, -1, false},
        {"FillPath", Start::Open, 0, -1, true},
        {"FillPath", Start::Finished, 1, -1, false},
        {"StrokePath", Start::None, 0, -1, false},
        {"StrokePath", Start::Open, 0, -1, true},
        {"StrokePath", Start::Finished, 1, -1, false},
        {"SelectClipPath", Start::None, 0, -1, false},
        {"SelectClipPath", Start::Open, 0, -1, true},
        {"SelectClipPath", Start::Finished, 1, -1, false},
        {"PathToRegion", Start::None, 0, -1, false},
        {"PathToRegion", Start::Finished, 1, -1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.call) + " from state " + std::to_string(int(c.from)));
        // AbortPath succeeds from each state, which makes it a common starting point. The clip
        // region goes too, because the SelectClipPath case leaves one behind.
        AbortPath(dc_);
        SelectClipRgn(dc_, 0);
        if (c.from != Start::None) {
            BeginPath(dc_);
            MoveToEx(dc_, 2, 2, nullptr);
            LineTo(dc_, 20, 9);
            if (c.from == Start::Finished) EndPath(dc_);
        }
        std::string call = c.call;
        int r = 0;
        if (call == "BeginPath") r = BeginPath(dc_);
        else if (call == "EndPath") r = EndPath(dc_);
        else if (call == "AbortPath") r = AbortPath(dc_);
        else if (call == "CloseFigure") r = CloseFigure(dc_);
        else if (call == "FillPath") r = FillPath(dc_);
        else if (call == "StrokePath") r = StrokePath(dc_);
        else if (call == "SelectClipPath") r = SelectClipPath(dc_, RGN_COPY);
        else if (call == "PathToRegion") {
            HRGN h = PathToRegion(dc_);
            r = h != 0;
            DeleteObject(h);
        }
        EXPECT_EQ(r != 0, c.result != 0);
        // Has to be asked before EndPath below, which would finish an open path and turn the
        // expected -1 into a count.
        EXPECT_EQ(GetPath(dc_, nullptr, nullptr, 0), c.path_after);
        // Whether the path is still open shows in EndPath.
        EXPECT_EQ(EndPath(dc_) != 0, c.open_after);
    }
}

TEST_F(PathCalls, AnEmptyBracketIsAFinishedPathOfNoPoints) {
    EXPECT_EQ(GetPath(dc_, nullptr, nullptr, 0), -1);
    BeginPath(dc_);
    EXPECT_EQ(GetPath(dc_, nullptr, nullptr, 0), -1) << "an open path has no points to give";
    EndPath(dc_);
    // 0 means a finished path without points, as opposed to -1 for none to give.
    EXPECT_EQ(GetPath(dc_, nullptr, nullptr, 0), 0);
    EXPECT_NE(FillPath(dc_), 0);
    EXPECT_EQ(GetPath(dc_, nullptr, nullptr, 0), -1);
}

TEST_F(PathCalls, BeginPathDiscardsTheFiguresOfAnOpenPath) {
    BeginPath(dc_);
    MoveToEx(dc_, 1, 1, nullptr);
    LineTo(dc_, 5, 5);
    BeginPath(dc_);
    // The figures are gone but the current position is not, so this line starts a new figure at
    // (5,5).
    LineTo(dc_, 9, 2);
    EndPath(dc_);
    EXPECT_EQ(show(path()), "(5,5:6)(9,2:2)");
}

TEST_F(PathCalls, FiguresAsRecorded) {
    struct Case {
        const char *what;
        void (*draw)(HDC);
        const char *expected;
    };
    const Case cases[] = {
        {"a line after a close starts a new figure at the last point",
         [](HDC dc) {
             MoveToEx(dc, 5, 5, nullptr);
             LineTo(dc, 20, 5);
             LineTo(dc, 20, 15);
             // Closing does not move the current position back to the figure's start: the next
             // line begins at (20,15), not (5,5).
             CloseFigure(dc);
             LineTo(dc, 30, 30);
         },
         "(5,5:6)(20,5:2)(20,15:3)(20,15:6)(30,30:2)"},
        {"a move right after a move replaces it",
         [](HDC dc) {
             MoveToEx(dc, 1, 1, nullptr);
             MoveToEx(dc, 2, 2, nullptr);
             LineTo(dc, 3, 3);
         },
         "(2,2:6)(3,3:2)"},
        {"a move alone at the end is kept",
         [](HDC dc) {
             MoveToEx(dc, 1, 1, nullptr);
             LineTo(dc, 3, 3);
             MoveToEx(dc, 7, 8, nullptr);
         },
         "(1,1:6)(3,3:2)(7,8:6)"},
        {"a line with no move starts from the current position",
         [](HDC dc) { LineTo(dc, 4, 6); },
         "(0,0:6)(4,6:2)"},
        {"curves keep their control points; the close flag sits on the end point",
         [](HDC dc) {
             MoveToEx(dc, 0, 10, nullptr);
             POINT c[3] = {{5, 0}, {15, 0}, {20, 10}};
             PolyBezierTo(dc, c, 3);
             CloseFigure(dc);
         },
         "(0,10:6)(5,0:4)(15,0:4)(20,10:5)"},
        {"a polyline is a figure of its own, the current position left alone",
         [](HDC dc) {
             MoveToEx(dc, 1, 1, nullptr);
             POINT p[3] = {{10, 10}, {20, 10}, {20, 20}};
             Polyline(dc, p, 3);
             // The polyline's own figure replaced the recorded move to (1,1), but the position is
             // still there, so this line opens a second figure from it.
             LineTo(dc, 5, 5);
         },
         "(10,10:6)(20,10:2)(20,20:2)(1,1:6)(5,5:2)"},
        {"closing twice closes once", [](HDC dc) {
             MoveToEx(dc, 1, 1, nullptr);
             LineTo(dc, 9, 1);
             CloseFigure(dc);
             CloseFigure(dc);
         },
         "(1,1:6)(9,1:3)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The current position outlasts a path, so it is reset here; the case with no move expects
        // to start from (0,0).
        MoveToEx(dc_, 0, 0, nullptr);
        BeginPath(dc_);
        c.draw(dc_);
        EndPath(dc_);
        EXPECT_EQ(show(path()), c.expected);
    }
}

TEST_F(PathCalls, GetPathRefusesABufferTooSmallAndLeavesThePath) {
    BeginPath(dc_);
    MoveToEx(dc_, 1, 1, nullptr);
    LineTo(dc_, 5, 1);
    LineTo(dc_, 5, 5);
    EndPath(dc_);
    POINT pts[2] = {{-1, -1}, {-1, -1}};
    BYTE types[2] = {0, 0};
    // Two slots for three points is refused as a whole instead of giving the first two.
    EXPECT_EQ(GetPath(dc_, pts, types, 2), -1);
    EXPECT_EQ(pts[0].x, -1) << "nothing written on refusal";
    // The size matches the count, but null buffers are accepted only with size 0.
    EXPECT_EQ(GetPath(dc_, nullptr, nullptr, 3), -1);
    EXPECT_EQ(GetPath(dc_, nullptr, nullptr, 0), 3);
}

// The path's fill paints what the polygon of its flattened figures covers,
// closing open figures, and uses the brush and mix mode of the context.
TEST_F(PathCalls, FillPathClosesOpenFiguresAndPaintsTheInterior) {
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ old = SelectObject(dc_, brush);
    BeginPath(dc_);
    MoveToEx(dc_, 5, 5, nullptr);
    LineTo(dc_, 15, 5);
    LineTo(dc_, 15, 12);
    LineTo(dc_, 5, 12);  // left open
    EndPath(dc_);
    EXPECT_NE(FillPath(dc_), 0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // The right and bottom edges are left out, so the fill covers x 5 to 14 and y 5 to 11,
            // 70 pixels.
            bool inside = x >= 5 && x < 15 && y >= 5 && y < 12;
            EXPECT_EQ(GetPixel(dc_, x, y), inside ? RGB(0, 0, 255) : 0u) << x << "," << y;
        }
    SelectObject(dc_, old);
    DeleteObject(brush);
}

TEST_F(PathCalls, PolyDrawChecksEveryTypeBeforeDrawing) {
    POINT p[4] = {{1, 1}, {5, 1}, {5, 5}, {9, 9}};
    // The bad type comes third, after two entries that could have been drawn, and cut ends one
    // point short of the three a curve needs.
    BYTE bad[4] = {PT_MOVETO, PT_LINETO, 0x10, PT_LINETO};
    BYTE cut[3] = {PT_MOVETO, PT_BEZIERTO, PT_BEZIERTO};
    BYTE good[4] = {PT_MOVETO, PT_LINETO, PT_LINETO | PT_CLOSEFIGURE, PT_LINETO};
    BeginPath(dc_);
    EXPECT_EQ(PolyDraw(dc_, p, bad, 4), 0);
    EXPECT_EQ(PolyDraw(dc_, p, cut, 3), 0);
    EXPECT_NE(PolyDraw(dc_, p, good, 4), 0);
    EndPath(dc_);
    // Only the good call left points. Its last line follows a closed figure, so it starts a new
    // one at (5,5).
    EXPECT_EQ(show(path()), "(1,1:6)(5,1:2)(5,5:3)(5,5:6)(9,9:2)");
}

}  // namespace

namespace {

// A wide pen draws a segment of length 0 as a dot, but a move with nothing
// after it is no segment at all.
TEST_F(PathCalls, StrokingDrawsNoDotForAMoveAlone) {
    HPEN pen = CreatePen(PS_SOLID, 5, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc_, pen);
    BeginPath(dc_);
    MoveToEx(dc_, 10, 10, nullptr);
    LineTo(dc_, 10, 10);
    MoveToEx(dc_, 30, 20, nullptr);
    EndPath(dc_);
    // The lone move is in the path as its third point, so it is the stroke that has to pass over
    // it.
    ASSERT_EQ(GetPath(dc_, nullptr, nullptr, 0), 3);
    EXPECT_NE(StrokePath(dc_), 0);
    EXPECT_EQ(GetPixel(dc_, 10, 10), RGB(255, 0, 0));
    // The 11 by 11 square around (30,20) is larger than a dot of the 5 pixel pen would be.
    for (int y = 15; y < 26; ++y)
        for (int x = 25; x < 36; ++x) EXPECT_EQ(GetPixel(dc_, x, y), 0u) << x << "," << y;
    SelectObject(dc_, old);
    DeleteObject(pen);
}

}  // namespace
