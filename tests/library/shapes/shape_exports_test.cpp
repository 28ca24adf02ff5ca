// The shape exports over the canvas: which platform calls each makes, in
// what order and with what arguments, what the setters delete, and that no
// pen or brush outlives the call that made it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "fixtures.h"

namespace vartelix::shapes {
// Checks the drawing exports in two ways: by comparing the platform calls they make, joined into
// one line of text, and by reading back what they leave on the canvas, such as path points, pixels
// and selected tools. The fixture opens a white 64 by 48 canvas before each of its tests, and the
// tests reach its device context through g_canvas. A recording runs from start_recording to
// calls(), which ends it, so each comparison needs a fresh start. control_offset is declared here
// so that its rounding can be tested directly, with no canvas.
int32_t control_offset(int32_t d);
}

namespace {

using vartelix::g_canvas;

class ShapeExports : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // canvas.
        ASSERT_NE(BeginImage(64, 48, 0xFFFFFF), 0);
    }
    // The recorded drawing calls with the canvas's device context left out;
    // object handles are left out of SelectObject and DeleteObject, which are
    // kept only by name.
    std::vector<std::string> calls(bool names_only_for_objects = true) {
        // Taking the recording also stops it, so drawing done after this call is not captured
        // until start_recording runs again.
        std::vector<std::string> out;
        const std::string dc = std::to_string(g_canvas.dc);
        for (std::string e : vxp::testing::stop_recording()) {
            size_t open = e.find('(');
            std::string name = e.substr(0, open);
            // Handle values are not fixed by what a test draws, so only the name is kept. Their
            // order still shows whether a tool was put back before it was deleted.
            if (names_only_for_objects && (name == "SelectObject" || name == "DeleteObject")) {
                out.push_back(name);
                continue;
            }
            // The character after the match must end the argument, so a context numbered 12 does
            // not cut the front off 120. With context 12, "LineTo(12,6,0)" becomes "LineTo(6,0)"
            // and "BeginPath(12)" becomes "BeginPath()", the comma going only where one follows.
            if (e.compare(open + 1, dc.size(), dc) == 0 &&
                (e[open + 1 + dc.size()] == ',' || e[open + 1 + dc.size()] == ')'))
                e.erase(open + 1, dc.size() + (e[open + 1 + dc.size()] == ',' ? 1 : 0));
            out.push_back(e);
        }
        return out;
    }
    static std::string join(const std::vector<std::string> &v) {
        std::string s;
        for (size_t i = 0; i < v.size(); ++i) s += (i ? " " : "") + v[i];
        return s;
    }
    // The path the outline leaves, as "M x,y", "L x,y" and "B x,y" entries.
    std::string path_text() {
        // A size of zero asks only for the number of points; the second call fetches them. GetPath
        // needs a closed path, so ImageEndPath must have run first.
        int n = GetPath(g_canvas.dc, nullptr, nullptr, 0);
        // GetPath answers -1 on failure, which would become an enormous size if converted
        // directly. Clamped to zero, it gives an empty string that fails the comparison instead.
        std::vector<POINT> pts(size_t(n > 0 ? n : 0));
        std::vector<BYTE> types(pts.size());
        if (n > 0) GetPath(g_canvas.dc, pts.data(), types.data(), n);
        std::string s;
        for (size_t i = 0; i < pts.size(); ++i) {
            // The close flag is masked off because the platform combines it with the type of a
            // figure's last point. Each curve yields three B entries: two control points, then its
            // end.
            char kind = (types[i] & ~PT_CLOSEFIGURE) == PT_MOVETO ? 'M'
                        : (types[i] & ~PT_CLOSEFIGURE) == PT_LINETO ? 'L' : 'B';
            s += (i ? " " : "") + std::string(1, kind) + std::to_string(pts[i].x) + "," +
                 std::to_string(pts[i].y);
        }
        return s;
    }
};

TEST(ControlOffset, RoundsHalfUpOnTheMagnitude) {
    // The expected values fit 0.56 times the magnitude, rounded: 3 gives 1.68 and so 2, 100 gives
    // 56, and -7 gives 4 because the sign is dropped. The last input is near the 32-bit limit:
    // 38347921 times 56 is 2147483576, just 71 below INT32_MAX.
    const std::pair<int, int> cases[] = {{0, 0},  {1, 1},  {2, 1},  {3, 2},  {4, 2},    {5, 3},
                                         {6, 3},  {7, 4},  {8, 4},  {9, 5},  {10, 6},   {11, 6},
                                         {20, 11}, {100, 56}, {-7, 4}, {-100, 56}, {38347921, 21474836}};
    for (auto [d, want] : cases) EXPECT_EQ(vartelix::shapes::control_offset(d), want) << "d " << d;
}

// The worked examples and edge cases of the Bezier outlines, through the path
// each leaves: the same points the calls carried, in their order.
TEST_F(ShapeExports, BezierOutlinesIssueTheTabledFigures) {
    struct Case {
        const char *what;
        int kind;  // 0 rounded rectangle, 1 ellipse
        // Left, top, right and bottom, then the corner's width and height. Ellipse rows give only
        // four values; the other two are zero and are not read.
        int args[6];
        const char *path;
    };
    // In the first row the corner height 20 is cut to the box height 5, so the half-corners are
    // 7/2 = 3 and 5/2 = 2. The top edge runs from 3 to 9 - 3 = 6, and the control points lie at 6
    // + 2 = 8 and 2 - 1 = 1, using offsets 2 and 1. The fallback to a rectangle depends on the
    // corner as given: a zero-width box also cuts its corner to 0, yet keeps its curves. For the 9
    // by 5 ellipse the centre is (4,2), while the right and bottom extremes are 10 and 6, one past
    // the box.
    const Case cases[] = {
        {"corner height clamped to the box", 0, {0, 0, 9, 5, 7, 20},
         "M3,0 L6,0 B8,0 B9,1 B9,2 L9,3 B9,4 B8,5 B6,5 L3,5 B1,5 B0,4 B0,3 L0,2 B0,1 B1,0 B3,0"},
        {"the overview's box", 0, {10, 10, 190, 90, 20, 20},
         "M20,10 L180,10 B186,10 B190,14 B190,20 L190,80 B190,86 B186,90 B180,90 L20,90 B14,90 "
         "B10,86 B10,80 L10,20 B10,14 B14,10 B20,10"},
        {"corners larger than the box", 0, {0, 0, 5, 5, 100, 100},
         "M2,0 L3,0 B4,0 B5,1 B5,2 L5,3 B5,4 B4,5 B3,5 L2,5 B1,5 B0,4 B0,3 L0,2 B0,1 B1,0 B2,0"},
        {"zero width keeps the curves, drops top and bottom", 0, {10, 10, 10, 90, 20, 20},
         "M10,10 B10,10 B10,14 B10,20 L10,80 B10,86 B10,90 B10,90 B10,90 B10,86 B10,80 L10,20 "
         "B10,14 B10,10 B10,10"},
        {"zero height drops the sides", 0, {10, 10, 50, 10, 20, 20},
         "M20,10 L40,10 B46,10 B50,10 B50,10 B50,10 B46,10 B40,10 L20,10 B14,10 B10,10 B10,10 "
         "B10,10 B14,10 B20,10"},
        {"a zero corner falls back to the rectangle", 0, {10, 10, 50, 40, 0, 20},
         "M10,10 L50,10 L50,40 L10,40 L10,10"},
        {"ellipse worked example", 1, {0, 0, 9, 5},
         "M4,0 B7,0 B10,1 B10,2 B10,4 B7,6 B4,6 B2,6 B0,4 B0,2 B0,1 B2,0 B4,0"},
        {"ellipse of an even box", 1, {0, 0, 10, 6},
         "M5,0 B8,0 B11,1 B11,3 B11,5 B8,7 B5,7 B2,7 B0,5 B0,3 B0,1 B2,0 B5,0"},
        {"ellipse of one point is still a curve one pixel across", 1, {5, 5, 5, 5},
         "M5,5 B6,5 B6,5 B6,5 B6,6 B6,6 B5,6 B5,6 B5,6 B5,5 B5,5 B5,5 B5,5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(ImageBeginPath(), 0);
        if (c.kind == 0) ImageRoundRectEx(c.args[0], c.args[1], c.args[2], c.args[3], c.args[4], c.args[5]);
        else ImageEllipseEx(c.args[0], c.args[1], c.args[2], c.args[3]);
        ASSERT_NE(ImageEndPath(), 0);
        EXPECT_EQ(path_text(), c.path);
        // Drops the closed path that reading it left in the device context, so each case starts
        // with none.
        ImageAbortPath();
    }
}

TEST_F(ShapeExports, BezierOutlinesCallOnlyTheCurrentPositionLineAndCurveCalls) {
    // The recording shows only the number of points for PolyBezierTo, so this test fixes the kind
    // and order of the calls, while the path test above covers the curve coordinates.
    vxp::testing::start_recording();
    ImageRoundRectEx(0, 0, 9, 5, 7, 20);
    EXPECT_EQ(join(calls()),
              "MoveToEx(3,0) LineTo(6,0) PolyBezierTo(3) LineTo(9,3) PolyBezierTo(3) LineTo(3,5) "
              "PolyBezierTo(3) LineTo(0,2) PolyBezierTo(3)");
    vxp::testing::start_recording();
    ImageRoundRectEx(10, 10, 50, 40, 0, 20);
    EXPECT_EQ(join(calls()), "MoveToEx(10,10) LineTo(50,10) LineTo(50,40) LineTo(10,40) LineTo(10,10)");
    // The outline ends where it began: the current position is its start.
    POINT p{};
    // Nothing is being recorded here. The start is the left end of the top edge, 10 plus half the
    // corner width, which gives (20,10).
    ImageRoundRectEx(10, 10, 190, 90, 20, 20);
    GetCurrentPositionEx(g_canvas.dc, &p);
    EXPECT_EQ(p.x, 20);
    EXPECT_EQ(p.y, 10);
    // An ellipse starts and ends at its top centre, 9/2 = 4 across.
    ImageEllipseEx(0, 0, 9, 5);
    GetCurrentPositionEx(g_canvas.dc, &p);
    EXPECT_EQ(p.x, 4);
    EXPECT_EQ(p.y, 0);
}

TEST_F(ShapeExports, OwnToolCallsSelectDrawRestoreAndDelete) {
    struct Case {
        const char *what;
        // A lambda without captures converts to this plain function pointer, which is why the
        // polygon cases declare their points inside the lambda.
        void (*call)();
        const char *want;
    };
    // Stock object 5 is the null brush and 8 the null pen. A call with its own tool selects two
    // objects, restores two and deletes one, since only the created tool is its to delete, and it
    // must be deselected first. Right and bottom grow by one without the corners being sorted: the
    // ellipse given as 5,6,1,2 reaches the platform as 5,6,2,3.
    const Case cases[] = {
        {"line: the move comes before the pen", [] { ImageLine(1, 2, 30, 40, 3, 255); },
         "MoveToEx(1,2) CreatePen(0,3,255) SelectObject LineTo(30,40) SelectObject DeleteObject"},
        {"rectangle: own pen, null brush, right and bottom plus one",
         [] { ImageRectangle(10, 20, 10, 20, 1, 255); },
         "CreatePen(0,1,255) SelectObject GetStockObject(5) SelectObject Rectangle(10,20,11,21) "
         "SelectObject SelectObject DeleteObject"},
        {"fill: null pen, own brush", [] { ImageFillRect(0, 0, 64, 48, 0x00FF00); },
         "GetStockObject(8) SelectObject CreateSolidBrush(65280) SelectObject Rectangle(0,0,65,49) "
         "SelectObject SelectObject DeleteObject"},
        {"rounded rectangle outline", [] { ImageRoundRect(1, 2, 3, 4, 5, 6, 0, 7); },
         "CreatePen(0,0,7) SelectObject GetStockObject(5) SelectObject RoundRect(1,2,4,5,5,6) "
         "SelectObject SelectObject DeleteObject"},
        {"filled ellipse", [] { ImageFillEllipse(5, 6, 1, 2, 9); },
         "GetStockObject(8) SelectObject CreateSolidBrush(9) SelectObject Ellipse(5,6,2,3) "
         "SelectObject SelectObject DeleteObject"},
        {"filled polygon through a path of its own", [] {
             const vx_point pts[3] = {{1, 1}, {20, 1}, {10, 15}};
             ImageFillPolyline(3, pts, 255);
         },
         "GetStockObject(8) SelectObject CreateSolidBrush(255) SelectObject BeginPath() Polyline(3) "
         "EndPath() SetPolyFillMode(1) FillPath() SelectObject SelectObject DeleteObject"},
        {"bezier from the current position", [] { ImageBezierTo(1, 2, 3, 4, 5, 6, 2, 0); },
         "CreatePen(0,2,0) SelectObject PolyBezierTo(3) SelectObject DeleteObject"},
        {"current-pen rectangle: four lines through the corners",
         [] { ImageRectangleEx(10, 10, 20, 20); },
         "MoveToEx(10,10) LineTo(20,10) LineTo(20,20) LineTo(10,20) LineTo(10,10)"},
        {"current-brush fill swaps only the pen", [] { ImageFillRoundRectEx(1, 2, 3, 4, 5, 6); },
         "GetStockObject(8) SelectObject RoundRect(1,2,4,5,5,6) SelectObject"},
        {"polygon with the current brush", [] {
             const vx_point pts[2] = {{1, 1}, {20, 1}};
             ImageFillPolylineEx(2, pts);
         },
         "GetStockObject(8) SelectObject BeginPath() Polyline(2) EndPath() SetPolyFillMode(1) FillPath() SelectObject"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Counted before the call, so a created tool that is not deleted shows as a difference
        // even if the recorded text matches.
        const int before = vxp::testing::live_gdi_objects();
        vxp::testing::start_recording();
        c.call();
        EXPECT_EQ(join(calls()), c.want);
        EXPECT_EQ(vxp::testing::live_gdi_objects(), before) << "a tool outlived its call";
    }
}

TEST_F(ShapeExports, PointCountsBelowTwoIssueNoCallAtAll) {
    // The array holds two valid points, so the count alone decides that nothing is drawn.
    const vx_point pts[2] = {{1, 1}, {9, 9}};
    for (int count : {1, 0, -5}) {
        SCOPED_TRACE(count);
        vxp::testing::start_recording();
        ImagePolyline(count, pts, 1, 0);
        ImageFillPolyline(count, pts, 0);
        ImagePolylineEx(count, pts);
        ImageFillPolylineEx(count, pts);
        EXPECT_TRUE(calls().empty());
    }
}

TEST_F(ShapeExports, SettersDeleteWhatTheyReplaceAndTheCanvasHoldsOneOfEach) {
    // The count is taken while the canvas still has its starting tools. Setting a pen and a brush
    // then adds exactly two, and replacing them must leave that total unchanged.
    const int base = vxp::testing::live_gdi_objects();
    ImageOutline(PS_DASH, 1, 255);
    ImageSolidFill(0x00FF00);
    EXPECT_EQ(vxp::testing::live_gdi_objects(), base + 2);
    // These handles are kept while they are current so that they can be queried after being
    // replaced; GetObjectType answers 0 for a handle that no longer names an object.
    HGDIOBJ pen = GetCurrentObject(g_canvas.dc, OBJ_PEN), brush = GetCurrentObject(g_canvas.dc, OBJ_BRUSH);
    ImageOutline(PS_SOLID, 4, 0);
    // A hatch brush replaces the solid one, because both kinds of fill use the canvas's single
    // current brush.
    ImageHatchFill(HS_CROSS, 0xFF);
    EXPECT_EQ(vxp::testing::live_gdi_objects(), base + 2);
    EXPECT_EQ(GetObjectType(pen), 0u) << "the replaced pen was not deleted";
    EXPECT_EQ(GetObjectType(brush), 0u) << "the replaced brush was not deleted";
    // A setter whose object cannot be made leaves the current one.
    HGDIOBJ hatch = GetCurrentObject(g_canvas.dc, OBJ_BRUSH);
    vxp::testing::fail_call("CreateSolidBrush");
    ImageSolidFill(0x123456);
    EXPECT_EQ(GetCurrentObject(g_canvas.dc, OBJ_BRUSH), hatch);
    // A call's own tool that cannot be made draws with the current one.
    vxp::testing::fail_call("CreatePen");
    // The call asks for a green line one pixel wide along row 30, so a black pixel at (10,30) can
    // only come from the pen set earlier.
    ImageLine(0, 30, 40, 30, 1, 0x00FF00);
    EXPECT_EQ(GetPixelEx(10, 30), 0) << "the current black pen of width 4 should have drawn";
    EXPECT_EQ(GetCurrentObject(g_canvas.dc, OBJ_PEN) != 0, true);
}

TEST_F(ShapeExports, SetRop2AnswersThePreviousModeOrZero) {
    EXPECT_EQ(ImageSetROP2(R2_XORPEN), R2_COPYPEN);
    EXPECT_EQ(ImageSetROP2(R2_COPYPEN), R2_XORPEN);
    // Valid modes run from 1 to 16, so 0 and 17 are the values just outside each end. As 0 is no
    // mode, it can serve as the failure answer.
    EXPECT_EQ(ImageSetROP2(0), 0);
    EXPECT_EQ(ImageSetROP2(17), 0);
    EXPECT_EQ(ImageSetROP2(R2_NOT), R2_COPYPEN) << "a refused mode leaves the mode unchanged";
    EndImage(nullptr);
    EXPECT_EQ(ImageSetROP2(R2_XORPEN), 0) << "no canvas";
}

TEST_F(ShapeExports, WithoutACanvasNothingIsCalled) {
    EndImage(nullptr);
    const vx_point pts[3] = {{1, 1}, {9, 9}, {1, 9}};
    // Recording starts after EndImage, so the platform calls made while closing the canvas are not
    // counted. Three points are passed so that the polygon calls are not turned away for their
    // count.
    vxp::testing::start_recording();
    ImageLine(0, 0, 5, 5, 1, 0);
    ImageRectangle(0, 0, 5, 5, 1, 0);
    ImageFillRect(0, 0, 5, 5, 0);
    ImageRoundRect(0, 0, 5, 5, 2, 2, 1, 0);
    ImageFillRoundRect(0, 0, 5, 5, 2, 2, 0);
    ImageEllipse(0, 0, 5, 5, 1, 0);
    ImageFillEllipse(0, 0, 5, 5, 0);
    ImagePolyline(3, pts, 1, 0);
    ImageFillPolyline(3, pts, 0);
    ImageLineTo(3, 3, 1, 0);
    ImageBezierTo(1, 2, 3, 4, 5, 6, 1, 0);
    ImageOutline(0, 1, 0);
    ImageSolidFill(0);
    ImageHatchFill(0, 0);
    ImageLineEx(0, 0, 1, 1);
    ImageRectangleEx(0, 0, 1, 1);
    ImageFillRectEx(0, 0, 1, 1);
    ImageFillRoundRectEx(0, 0, 1, 1, 1, 1);
    ImageFillEllipseEx(0, 0, 1, 1);
    ImagePolylineEx(3, pts);
    ImageFillPolylineEx(3, pts);
    ImageMoveTo(1, 1);
    ImageLineToEx(1, 1);
    ImageBezierToEx(1, 2, 3, 4, 5, 6);
    ImageRoundRectEx(0, 0, 9, 5, 7, 20);
    ImageEllipseEx(0, 0, 9, 5);
    EXPECT_TRUE(calls().empty());
}

TEST_F(ShapeExports, FilledPolygonsDiscardTheHostsPathAndLeaveNone) {
    const vx_point pts[3] = {{1, 1}, {20, 1}, {10, 15}};
    ASSERT_NE(ImageBeginPath(), 0);
    // With a path open this line is recorded rather than drawn. The polygon's own BeginPath then
    // throws it away.
    ImageLineEx(0, 0, 30, 30);
    ImageFillPolylineEx(3, pts);
    // Filling uses up the path, so there is nothing left for the host to end.
    EXPECT_EQ(ImageEndPath(), 0) << "no path should be open";
    EXPECT_EQ(GetPolyFillMode(g_canvas.dc), ALTERNATE);
    ASSERT_NE(ImageBeginPath(), 0);
    ImageFillPolyline(3, pts, 255);
    EXPECT_EQ(ImageEndPath(), 0);
    EXPECT_EQ(GetPixelEx(10, 5), 255) << "the polygon was filled";
    // (29,29) is the last pixel the line would have painted, its end point being left out, and it
    // lies outside the triangle.
    EXPECT_EQ(GetPixelEx(29, 29), 0xFFFFFF) << "the discarded line was never drawn";
}

TEST_F(ShapeExports, NewCanvasDrawsWithBlackPenAndWhiteBrush) {
    // A grey ground lets both the black line and the white fill show. ImageFillRect brings its own
    // brush, so the canvas's starting tools are still the ones being tested below.
    ImageFillRect(0, 0, 63, 47, 0x808080);
    ImageLineEx(0, 5, 20, 5);
    ImageFillRectEx(30, 30, 40, 40);
    EXPECT_EQ(GetPixelEx(10, 5), 0);
    EXPECT_EQ(GetPixelEx(35, 35), 0xFFFFFF);
    // The current position of a new canvas is (0, 0).
    EndImage(nullptr);
    ASSERT_NE(BeginImage(64, 48, 0xFFFFFF), 0);
    ImageLineToEx(10, 0);
    EXPECT_EQ(GetPixelEx(0, 0), 0);
    EXPECT_EQ(GetPixelEx(9, 0), 0);
    EXPECT_EQ(GetPixelEx(10, 0), 0xFFFFFF) << "the end point is left out";
}

TEST_F(ShapeExports, HatchGapsFollowTheBackgroundMode) {
    // The red ground tells the two modes apart: an opaque gap turns white, a transparent one stays
    // red.
    ImageFillRect(0, 0, 63, 47, 0x0000FF);
    ImageHatchFill(HS_HORIZONTAL, 0);
    ImageFillRectEx(0, 0, 15, 15);
    EXPECT_EQ(GetPixelEx(4, 3), 0) << "row 3 of each cell is the line";
    EXPECT_EQ(GetPixelEx(4, 4), 0xFFFFFF) << "gaps painted white while opaque";
    SetBkMode(g_canvas.dc, TRANSPARENT);
    ImageFillRectEx(20, 0, 35, 15);
    // Hatch cells are eight rows high, so the line in row 3 comes again in row 11, and row 12 is a
    // gap.
    EXPECT_EQ(GetPixelEx(24, 11), 0);
    EXPECT_EQ(GetPixelEx(24, 12), 0x0000FF) << "gaps left alone once transparent";
}

}  // namespace

namespace {

// A pattern brush keeps its own copy of the bitmap's colours and tiles them
// from the canvas origin, whatever the box.
TEST_F(ShapeExports, PatternBrushOutlivesItsBitmapAndTilesFromTheOrigin) {
    // 3x2, 32 bits: 0x00RRGGBB per pixel, top row first.
    const uint32_t bits[6] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFF00, 0x00FFFF, 0xFF00FF};
    HBITMAP bm = CreateBitmap(3, 2, 1, 32, bits);
    ASSERT_NE(bm, 0u);
    HBRUSH brush = CreatePatternBrush(bm);
    ASSERT_NE(brush, 0u);
    // Deleting the bitmap before the brush is used shows that the brush does not depend on it.
    ASSERT_TRUE(DeleteObject(bm));
    // The null pen leaves only the brush to paint, and makes the rectangle stop one pixel short:
    // columns 7 to 18 and rows 5 to 10.
    HGDIOBJ old_pen = SelectObject(g_canvas.dc, GetStockObject(NULL_PEN));
    HGDIOBJ old_brush = SelectObject(g_canvas.dc, brush);
    Rectangle(g_canvas.dc, 7, 5, 20, 12);
    // The earlier tools go back first, because a brush must not be deleted while it is selected.
    SelectObject(g_canvas.dc, old_pen);
    SelectObject(g_canvas.dc, old_brush);
    DeleteObject(brush);
    // These are the same pixels as COLORREF, which keeps red in the low byte, so red and blue
    // change places. At (7,5) the index is 1 * 3 + 1 = 4, giving 0xFFFF00; tiling from the box's
    // corner would give index 0 there.
    const COLORREF colours[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0x00FFFF, 0xFFFF00, 0xFF00FF};
    for (int y = 5; y < 11; ++y)
        for (int x = 7; x < 19; ++x)
            EXPECT_EQ(COLORREF(GetPixelEx(x, y)), colours[(y % 2) * 3 + x % 3]) << x << "," << y;
    EXPECT_EQ(COLORREF(GetPixelEx(19, 5)), 0xFFFFFFu) << "the null-pen fill stops one short";
}

TEST_F(ShapeExports, HatchBrushesRefuseUnknownStyles) {
    // Hatch styles run from 0 to HS_DIAGCROSS, which is 5, so -1 and 6 are the nearest values
    // outside and the brush made below is the last valid one.
    EXPECT_EQ(CreateHatchBrush(-1, 0), 0u);
    EXPECT_EQ(CreateHatchBrush(6, 0), 0u);
    HBRUSH b = CreateHatchBrush(HS_DIAGCROSS, 0);
    EXPECT_NE(b, 0u);
    DeleteObject(b);
    HGDIOBJ before = GetCurrentObject(g_canvas.dc, OBJ_BRUSH);
    ImageHatchFill(9, 0);
    EXPECT_EQ(GetCurrentObject(g_canvas.dc, OBJ_BRUSH), before) << "a refused brush leaves the current one";
}

}  // namespace
