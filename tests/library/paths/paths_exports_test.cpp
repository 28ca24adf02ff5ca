// The path, clip and saved-path exports over the canvas: the platform calls
// each makes and in what order, what each answers, and the saved copy's
// replay, including copies whose types break every promise of GetPath.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "fixtures.h"

namespace {

using vartelix::g_canvas;

// Adds helpers that compare recorded platform calls as text and read or replace the saved path.
// They use g_canvas directly, so a test has to make a canvas with BeginImage before using them.
class PathExports : public CanvasTest {
protected:
    // The recorded calls, with the canvas's device context left out of the
    // argument lists; allocation bookkeeping is left out altogether.
    std::vector<std::string> calls() {
        // Ends the recording, so each use needs its own start_recording before it. The canvas must
        // still be the one that was recorded, because its current handle is what gets removed.
        std::vector<std::string> out;
        const std::string dc = std::to_string(g_canvas.dc);
        for (std::string e : vxp::testing::stop_recording()) {
            size_t open = e.find('(');
            // The handle's digits must be followed by a comma or bracket, so that handle 12 is not
            // cut out of an argument such as 123.
            if (e.compare(open + 1, dc.size(), dc) == 0 &&
                (e[open + 1 + dc.size()] == ',' || e[open + 1 + dc.size()] == ')')) {
                // The comma goes along with the handle: with handle 12, "MoveToEx(12,15,50)"
                // becomes "MoveToEx(15,50)" and "BeginPath(12)" becomes "BeginPath()".
                size_t cut = dc.size() + (e[open + 1 + dc.size()] == ',' ? 1 : 0);
                e.erase(open + 1, cut);
            }
            out.push_back(e);
        }
        return out;
    }
    // Each entry is followed by a space, the last one too, so the expected strings in the tests
    // end with a space.
    static std::string join(const std::vector<std::string> &v) {
        std::string s;
        for (const std::string &e : v) s += e + " ";
        return s;
    }
    struct Entry {
        POINT p;
        BYTE type;
    };
    // A first GetPath with a size of 0 asks only for the number of points. It answers -1 when
    // there is no finished path, so an empty result can mean either no path or one without points.
    std::vector<Entry> canvas_path() {
        int n = GetPath(g_canvas.dc, nullptr, nullptr, 0);
        std::vector<POINT> pts(size_t(n > 0 ? n : 0));
        std::vector<BYTE> types(pts.size());
        if (n > 0) GetPath(g_canvas.dc, pts.data(), types.data(), n);
        std::vector<Entry> out;
        for (size_t i = 0; i < pts.size(); ++i) out.push_back({pts[i], types[i]});
        return out;
    }
    // Puts a copy in place as ImageSavePath leaves one: exact-size blocks.
    void plant_copy(const std::vector<POINT> &pts, const std::vector<BYTE> &types) {
        ASSERT_EQ(pts.size(), types.size());
        // An earlier copy is freed first, because the replay test plants six copies one after
        // another on the same canvas.
        if (g_canvas.saved_points) LocalFree(g_canvas.saved_points);
        if (g_canvas.saved_types) LocalFree(g_canvas.saved_types);
        g_canvas.saved_points = static_cast<POINT *>(LocalAlloc(LMEM_ZEROINIT, pts.size() * sizeof(POINT)));
        g_canvas.saved_types = static_cast<BYTE *>(LocalAlloc(LMEM_ZEROINIT, types.size()));
        std::memcpy(g_canvas.saved_points, pts.data(), pts.size() * sizeof(POINT));
        std::memcpy(g_canvas.saved_types, types.data(), types.size());
        // The count is in points, not bytes, and there is one type byte for each point.
        g_canvas.saved_count = int32_t(pts.size());
    }
};

TEST_F(PathExports, WithoutACanvasNothingIsCalledAndNothingWritten) {
    vxp::testing::start_recording();
    EXPECT_EQ(ImageBeginPath(), 0);
    EXPECT_EQ(ImageEndPath(), 0);
    ImageCloseShape();
    EXPECT_EQ(ImageAbortPath(), 0);
    ImageFillPath(255);
    ImageFillPathEx();
    ImageStrokePath(3, 255);
    ImageStrokePathEx();
    EXPECT_EQ(ImageSelectClipPath(RGN_COPY), 0);
    // -9 cannot be a side of a clip box here, so finding it afterwards proves that nothing was
    // stored.
    int32_t box[4] = {-9, -9, -9, -9};
    EXPECT_EQ(ImageGetClipBox(&box[0], &box[1], &box[2], &box[3]), 0);
    ImageResetClipRegion();
    EXPECT_EQ(ImageSavePath(), 0);
    EXPECT_EQ(ImageLoadPath(), 0);
    // An empty recording shows that each export above returned before reaching the platform, not
    // merely that its platform call failed.
    EXPECT_TRUE(vxp::testing::stop_recording().empty());
    for (int v : box) EXPECT_EQ(v, -9);
}

// A host that passes null for a side gets the others.
TEST_F(PathExports, ClipBoxSkipsNullSides) {
    ASSERT_NE(BeginImage(37, 21, 0), 0);
    int32_t t = -9, b = -9;
    EXPECT_EQ(ImageGetClipBox(nullptr, &t, nullptr, &b), 1);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(b, 21);
    // Null for all four sides is still a success; the result tells whether there is a box, not
    // whether anything was stored.
    EXPECT_EQ(ImageGetClipBox(nullptr, nullptr, nullptr, nullptr), 1);
}

TEST_F(PathExports, ClipBoxOfANewCanvasIsTheWholeCanvas) {
    ASSERT_NE(BeginImage(37, 21, 0), 0);
    int32_t l = -9, t = -9, r = -9, b = -9;
    EXPECT_EQ(ImageGetClipBox(&l, &t, &r, &b), 1);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(t, 0);
    // Right and bottom are exclusive, so they equal the canvas's width and height.
    EXPECT_EQ(r, 37);
    EXPECT_EQ(b, 21);
}

TEST_F(PathExports, FillAndStrokeMakeTheirToolAndPutTheOldOneBack) {
    ASSERT_NE(BeginImage(40, 30, 0xFFFFFF), 0);
    // Remembered before the exports run, to check later that the same pen and brush are selected
    // again.
    HGDIOBJ pen = GetCurrentObject(g_canvas.dc, OBJ_PEN), brush = GetCurrentObject(g_canvas.dc, OBJ_BRUSH);
    ImageBeginPath();
    MoveToEx(g_canvas.dc, 2, 2, nullptr);
    LineTo(g_canvas.dc, 20, 2);
    LineTo(g_canvas.dc, 20, 20);
    ImageEndPath();
    vxp::testing::start_recording();
    ImageFillPath(0x0000FF);
    std::vector<std::string> fill = calls();
    // Has to stop the test if the count is wrong, since the entries are indexed below. The new
    // brush's handle is not known, so the two records that name it are compared by their start
    // only.
    ASSERT_EQ(fill.size(), 5u) << join(fill);
    EXPECT_EQ(fill[0], "CreateSolidBrush(255)");
    EXPECT_EQ(fill[1].rfind("SelectObject(", 0), 0u);
    EXPECT_EQ(fill[2], "FillPath()");
    EXPECT_EQ(fill[3], "SelectObject(" + std::to_string(brush) + ")");
    EXPECT_EQ(fill[4].rfind("DeleteObject(", 0), 0u);
    // The triangle has corners (2,2), (20,2) and (20,20), so (15,5) lies well inside it.
    EXPECT_EQ(GetPixel(g_canvas.dc, 15, 5), 0x0000FFu);
    EXPECT_EQ(GetCurrentObject(g_canvas.dc, OBJ_BRUSH), brush);

    vxp::testing::start_recording();
    // FillPath consumed the path, yet the pen is still made, selected, put back and deleted around
    // a StrokePath that has nothing to draw.
    ImageStrokePath(0, 0x00FF00);  // the path is used up: nothing drawn
    std::vector<std::string> stroke = calls();
    ASSERT_EQ(stroke.size(), 5u) << join(stroke);
    // Style 0 is a solid pen and width 0 is passed on unchanged; 0x00FF00 is 65280 in decimal.
    EXPECT_EQ(stroke[0], "CreatePen(0,0,65280)");
    EXPECT_EQ(stroke[2], "StrokePath()");
    EXPECT_EQ(stroke[3], "SelectObject(" + std::to_string(pen) + ")");
    EXPECT_EQ(GetCurrentObject(g_canvas.dc, OBJ_PEN), pen);
    // Row 2 holds the top edge of the triangle, where a stroke would have left green pixels.
    for (int x = 0; x < 40; ++x) EXPECT_NE(GetPixel(g_canvas.dc, x, 2), 0x00FF00u);
}

TEST_F(PathExports, ResetClipRegionRemovesTheClip) {
    ASSERT_NE(BeginImage(50, 40, 0), 0);
    ImageBeginPath();
    MoveToEx(g_canvas.dc, 10, 10, nullptr);
    LineTo(g_canvas.dc, 30, 10);
    LineTo(g_canvas.dc, 30, 20);
    LineTo(g_canvas.dc, 10, 20);
    ImageEndPath();
    // The path has only three of the rectangle's sides. Turning it into a region closes the
    // figure, so the box below is the full 10 to 30 by 10 to 20.
    EXPECT_NE(ImageSelectClipPath(RGN_COPY), 0);
    int32_t l, t, r, b;
    EXPECT_EQ(ImageGetClipBox(&l, &t, &r, &b), 1);
    EXPECT_EQ(l, 10);
    EXPECT_EQ(t, 10);
    EXPECT_EQ(r, 30);
    EXPECT_EQ(b, 20);
    // A pixel outside the clip reads as -1 although it lies on the canvas. The same pixel reads as
    // the black background once the clip is removed.
    EXPECT_EQ(GetPixelEx(5, 5), -1);
    vxp::testing::start_recording();
    ImageResetClipRegion();
    EXPECT_EQ(join(calls()), "SelectClipRgn(0) ");
    EXPECT_EQ(GetPixelEx(5, 5), 0);
    EXPECT_EQ(ImageGetClipBox(&l, &t, &r, &b), 1);
    EXPECT_EQ(r, 50);
    EXPECT_EQ(b, 40);
}

TEST_F(PathExports, EmptyClipRegionLeavesTheBoxUnwritten) {
    ASSERT_NE(BeginImage(50, 40, 0), 0);
    ImageBeginPath();
    ImageEndPath();  // a finished path of no points: an empty region
    // Selecting an empty region counts as a success, but then there is no box to report:
    // ImageGetClipBox answers 0 and stores no side.
    EXPECT_NE(ImageSelectClipPath(RGN_COPY), 0);
    int32_t box[4] = {-9, -9, -9, -9};
    EXPECT_EQ(ImageGetClipBox(&box[0], &box[1], &box[2], &box[3]), 0);
    for (int v : box) EXPECT_EQ(v, -9);
}

TEST_F(PathExports, AClosedTriangleReplaysAsLinesBackToItsStart) {
    ASSERT_NE(BeginImage(80, 60, 0xFFFFFF), 0);
    ImageBeginPath();
    MoveToEx(g_canvas.dc, 15, 50, nullptr);
    LineTo(g_canvas.dc, 40, 5);
    LineTo(g_canvas.dc, 65, 50);
    ImageCloseShape();
    ImageEndPath();
    ASSERT_EQ(ImageSavePath(), 1);
    EXPECT_EQ(g_canvas.saved_count, 3);
    // Drops the canvas's own path, so that what is read after the load can only come from the
    // saved copy.
    ImageAbortPath();
    vxp::testing::start_recording();
    ASSERT_EQ(ImageLoadPath(), 1);
    // The close flag on (65,50) is replayed as an explicit line to the figure's start at (15,50).
    // That adds a point, so the three saved points become four.
    EXPECT_EQ(join(calls()),
              "BeginPath() MoveToEx(15,50) LineTo(40,5) LineTo(65,50) LineTo(15,50) EndPath() ");
    std::vector<Entry> again = canvas_path();
    ASSERT_EQ(again.size(), 4u);
    EXPECT_EQ(again[3].p.x, 15);
    EXPECT_EQ(again[3].p.y, 50);
    EXPECT_EQ(again[3].type, PT_LINETO) << "the close flag is not carried over";
    ASSERT_EQ(ImageSavePath(), 1);
    // The new copy holds four plain points. With no close flag left, replaying it again would add
    // no further line.
    EXPECT_EQ(g_canvas.saved_count, 4);
}

TEST_F(PathExports, AClosedCurveReplaysWithTheCloseTestOnItsEndPoint) {
    ASSERT_NE(BeginImage(80, 60, 0xFFFFFF), 0);
    // A curve takes three points, and the close flag sits on the last of them. The flag has to be
    // looked for there and not on the first, or the line back to (5,50) would be missed.
    plant_copy({{5, 50}, {10, 0}, {60, 0}, {70, 50}},
               {PT_MOVETO, PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO | PT_CLOSEFIGURE});
    vxp::testing::start_recording();
    ASSERT_EQ(ImageLoadPath(), 1);
    EXPECT_EQ(join(calls()), "BeginPath() MoveToEx(5,50) PolyBezierTo(3) LineTo(5,50) EndPath() ");
    POINT pos;
    // The closing line leaves the current position at the figure's start, where a later line would
    // begin.
    GetCurrentPositionEx(g_canvas.dc, &pos);
    EXPECT_EQ(pos.x, 5);
    EXPECT_EQ(pos.y, 50);
}

// Whatever the types say, the replay reads no point or type past the count
// (the blocks are exact-size heap blocks, so the sanitizer sees any overrun).
TEST_F(PathExports, ReplayNeverReadsPastTheCopy) {
    ASSERT_NE(BeginImage(40, 30, 0), 0);
    struct Case {
        std::vector<BYTE> types;
        const char *replay;
    };
    // A curve with fewer than three points left is dropped together with its close flag. Where no
    // move came first, closing goes back to (0,0). Types 0 and 0x80 draw nothing, while
    // PT_CLOSEFIGURE and 0xFF each have the close bit and give one line to the start.
    const Case cases[] = {
        {{PT_MOVETO, PT_BEZIERTO}, "MoveToEx(1,1) "},
        {{PT_MOVETO, PT_BEZIERTO, PT_BEZIERTO}, "MoveToEx(1,1) "},
        {{PT_BEZIERTO | PT_CLOSEFIGURE}, ""},
        {{PT_LINETO, PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO | PT_CLOSEFIGURE}, "LineTo(1,1) PolyBezierTo(3) LineTo(0,0) "},
        {{0, 0x80, PT_CLOSEFIGURE, 0xFF}, "LineTo(0,0) LineTo(0,0) "},
        {{PT_MOVETO, PT_LINETO | PT_CLOSEFIGURE, PT_BEZIERTO, PT_BEZIERTO | PT_CLOSEFIGURE},
         "MoveToEx(1,1) LineTo(2,2) LineTo(1,1) "},
    };
    for (const Case &c : cases) {
        std::vector<POINT> pts;
        // Point i is (i+1,i+1), so the coordinates in the replay show which entry each call took.
        for (size_t i = 0; i < c.types.size(); ++i) pts.push_back({LONG(i + 1), LONG(i + 1)});
        plant_copy(pts, c.types);
        vxp::testing::start_recording();
        EXPECT_EQ(ImageLoadPath(), 1);
        std::string got = join(calls());
        EXPECT_EQ(got, std::string("BeginPath() ") + c.replay + "EndPath() ");
    }
}

TEST_F(PathExports, SaveRefusesWithoutAFinishedPathAndKeepsTheOldCopy) {
    ASSERT_NE(BeginImage(40, 30, 0), 0);
    EXPECT_EQ(ImageLoadPath(), 0) << "no copy yet";
    ImageBeginPath();
    MoveToEx(g_canvas.dc, 1, 1, nullptr);
    LineTo(g_canvas.dc, 9, 9);
    ImageEndPath();
    ASSERT_EQ(ImageSavePath(), 1);
    // The three refused saves below must leave this very block in place, so the pointer is
    // compared as well as the count.
    POINT *kept = g_canvas.saved_points;
    ImageBeginPath();
    LineTo(g_canvas.dc, 20, 20);
    EXPECT_EQ(ImageSavePath(), 0) << "an open path";
    ImageEndPath();
    // Filling consumes the finished path, which leaves nothing to save.
    ImageFillPathEx();
    EXPECT_EQ(ImageSavePath(), 0) << "a used-up path";
    ImageBeginPath();
    ImageEndPath();
    EXPECT_EQ(ImageSavePath(), 0) << "a path of no points";
    EXPECT_EQ(g_canvas.saved_points, kept);
    EXPECT_EQ(g_canvas.saved_count, 2);
    EXPECT_EQ(ImageLoadPath(), 1);
    EXPECT_EQ(canvas_path().size(), 2u);
    EndImage(nullptr);
    // EndImage must clear the pointer as well as release the copy, or the next canvas would start
    // with a stale one.
    EXPECT_EQ(g_canvas.saved_points, nullptr);
    ASSERT_NE(BeginImage(40, 30, 0), 0);
    EXPECT_EQ(ImageLoadPath(), 0) << "a copy never passes to the next canvas";
}

TEST_F(PathExports, AMissingBlockStillCountsAsSavedButCannotBeLoaded) {
    ASSERT_NE(BeginImage(40, 30, 0), 0);
    ImageBeginPath();
    MoveToEx(g_canvas.dc, 1, 1, nullptr);
    LineTo(g_canvas.dc, 9, 9);
    LineTo(g_canvas.dc, 1, 9);
    ImageEndPath();
    // Set to the second allocation: the points block is obtained, and the one for the types fails.
    vxp::testing::fail_call("LocalAlloc", 2);  // the types block
    EXPECT_EQ(ImageSavePath(), 1);
    EXPECT_NE(g_canvas.saved_points, nullptr);
    EXPECT_EQ(g_canvas.saved_types, nullptr);
    // The count is stored in spite of the missing block, so a count above zero does not prove that
    // a copy can be used. ImageLoadPath has to look at both pointers.
    EXPECT_EQ(g_canvas.saved_count, 3);
    // The first point of the path is (1,1), so a zero here shows that the points were not copied.
    EXPECT_EQ(g_canvas.saved_points[0].x, 0) << "nothing is written into either block";
    EXPECT_EQ(ImageLoadPath(), 0);
    EXPECT_EQ(GetPath(g_canvas.dc, nullptr, nullptr, 0), 3) << "the canvas's path is only read";
}

TEST_F(PathExports, TwoLoadsFillTheSameAreaTwice) {
    ASSERT_NE(BeginImage(40, 30, 0x00FF00), 0);
    ImageBeginPath();
    POINT tri[3] = {{2, 2}, {35, 8}, {8, 28}};
    Polyline(g_canvas.dc, tri, 3);
    ImageEndPath();
    ASSERT_EQ(ImageSavePath(), 1);
    // Kept to check at the end that two replays did not change the saved types.
    std::vector<BYTE> types(g_canvas.saved_types, g_canvas.saved_types + g_canvas.saved_count);
    HBRUSH brush = CreateSolidBrush(0x00FFFF);
    HGDIOBJ old = SelectObject(g_canvas.dc, brush);
    // With XOR the green background becomes 0x00FF00 ^ 0x00FFFF = 0x0000FF, and a second fill of
    // exactly the same pixels gives 0x00FF00 back. A pixel covered by only one of the fills would
    // stay changed.
    SetROP2(g_canvas.dc, R2_XORPEN);
    EXPECT_EQ(ImageLoadPath(), 1);
    ImageFillPathEx();
    EXPECT_NE(GetPixelEx(10, 8), 0x00FF00);
    // The first fill used up the path, so it has to be loaded again; the saved copy survives a
    // load.
    EXPECT_EQ(ImageLoadPath(), 1);
    ImageFillPathEx();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(GetPixelEx(x, y), 0x00FF00) << x << "," << y;
    EXPECT_EQ(std::vector<BYTE>(g_canvas.saved_types, g_canvas.saved_types + g_canvas.saved_count), types);
    // The brush must be out of the device context before it is deleted.
    SelectObject(g_canvas.dc, old);
    DeleteObject(brush);
}

}  // namespace
