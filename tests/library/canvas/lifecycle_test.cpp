// The canvas's lifecycle: making, refilling, failing and releasing it, and
// single pixels.
#include "fixtures.h"

#include <algorithm>

namespace {

// A zero side is refused with or without a canvas. With one, the refusal has to come before any
// painting, or the white pixel read at the end would have turned black.
TEST_F(CanvasTest, ZeroSizeIsRefusedAndLeavesAnExistingCanvasAlone) {
    EXPECT_EQ(BeginImage(0, 100, 0xFF), 0);
    EXPECT_EQ(BeginImage(100, 0, 0xFF), 0);
    EXPECT_EQ(GetPixelEx(0, 0), -1);

    ASSERT_NE(BeginImage(20, 10, 0x00FFFFFF), 0);
    EXPECT_EQ(BeginImage(0, 10, 0), 0);
    EXPECT_EQ(BeginImage(10, 0, 0), 0);
    EXPECT_EQ(GetPixelEx(0, 0), 0x00FFFFFF);
}

TEST_F(CanvasTest, SecondBeginImageRefillsWithoutMakingANewCanvas) {
    int32_t dc = BeginImage(200, 100, 0x00FFFFFF);
    ASSERT_NE(dc, 0);
    // The same handle comes back because the canvas is kept. Only the 50x50 top-left part is
    // painted, so the pixels just right of it and just below it still show the first colour.
    EXPECT_EQ(BeginImage(50, 50, 0x00000000), dc);
    EXPECT_EQ(GetPixelEx(49, 49), 0);
    EXPECT_EQ(GetPixelEx(50, 49), 0x00FFFFFF);
    EXPECT_EQ(GetPixelEx(49, 50), 0x00FFFFFF);
    EXPECT_EQ(GetPixelEx(199, 99), 0x00FFFFFF);
    EndImage(file("a.bmp").c_str());
    auto bytes = vxtest::read_file(file("a.bmp"));
    ASSERT_EQ(bytes.size(), 80054u);
    EXPECT_EQ(int32_t(vxtest::le32(bytes, 18)), 200);
    EXPECT_EQ(int32_t(vxtest::le32(bytes, 22)), 100);
}

TEST_F(CanvasTest, LargerRefillCoversTheWholeSmallerCanvas) {
    ASSERT_NE(BeginImage(50, 50, 0x112233), 0);
    // The larger rectangle is cut off at the 50x50 canvas instead of enlarging it.
    ASSERT_NE(BeginImage(200, 100, 0x445566), 0);
    EXPECT_EQ(GetPixelEx(0, 0), 0x445566);
    EXPECT_EQ(GetPixelEx(49, 49), 0x445566);
    EXPECT_EQ(GetPixelEx(50, 0), -1) << "the canvas keeps its first size";
}

TEST_F(CanvasTest, NegativeRefillPaintsNothingInside) {
    ASSERT_NE(BeginImage(100, 80, 0xEBCD87), 0);
    // On an existing canvas a negative side still succeeds, unlike zero, but it paints nothing
    // visible. Without a canvas the same kind of size fails, as FailedCanvasLeavesNothingBehind
    // checks.
    EXPECT_NE(BeginImage(-10, 20, 0xFF), 0);
    EXPECT_NE(BeginImage(30, -5, 0xFF00), 0);
    EXPECT_NE(BeginImage(-1, -1, 0), 0);
    EXPECT_EQ(GetPixelEx(0, 0), 0xEBCD87);
    // A pixel within the first 30 columns, where the refill of width 30 and height -5 would show
    // if its sign were dropped.
    EXPECT_EQ(GetPixelEx(29, 3), 0xEBCD87);
}

TEST_F(CanvasTest, PixelsReadBackAndOutsideIsMinusOne) {
    ASSERT_NE(BeginImage(200, 100, 0x00C0FFEE), 0);
    EXPECT_EQ(GetPixelEx(0, 0), 0x00C0FFEE);
    EXPECT_EQ(GetPixelEx(199, 99), 0x00C0FFEE);
    // Valid coordinates run from 0 to 199 and from 0 to 99, so 200 and 100 are the first ones
    // outside.
    for (auto [x, y] : {std::pair{200, 0}, {0, 100}, {-1, 0}, {0, -1}, {INT32_MIN, INT32_MAX}})
        EXPECT_EQ(GetPixelEx(x, y), -1) << x << "," << y;
    PutPixelEx(10, 10, 0x000000FF);
    EXPECT_EQ(GetPixelEx(10, 10), 0x000000FF);
    PutPixelEx(10, 11, 0x00FFFFFF);
    EXPECT_EQ(GetPixelEx(10, 11), 0x00FFFFFF) << "white is not the failure value";
    PutPixelEx(-5, 3, 0xFF);  // outside: nothing happens
    PutPixelEx(12, 12, 0xFF123456);
    EXPECT_EQ(GetPixelEx(12, 12), 0x123456) << "the fourth byte of a colour is not stored";
}

TEST_F(CanvasTest, WithoutACanvasNothingHappens) {
    EXPECT_EQ(GetPixelEx(0, 0), -1);
    PutPixelEx(0, 0, 0xFF);
    // The existing file shows that EndImage without a canvas does not even open its target, since
    // opening it for a save would empty it.
    vxtest::write_file(file("keep.bmp"), {1, 2, 3});
    EndImage(file("keep.bmp").c_str());
    EndImage(file("new.bmp").c_str());
    EXPECT_EQ(vxtest::read_file(file("keep.bmp")), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(vxtest::file_exists(file("new.bmp")));
}

TEST_F(CanvasTest, EndImageReleasesWhateverBecomesOfTheFile) {
    ASSERT_NE(BeginImage(10, 10, 0), 0);
    // The save does not make missing folders, and its failure still releases the canvas.
    EndImage(file("no/such/folder/x.bmp").c_str());
    EXPECT_EQ(GetPixelEx(0, 0), -1);
    EXPECT_FALSE(vxtest::file_exists(file("no")));

    ASSERT_NE(BeginImage(10, 10, 0), 0);
    EndImage(nullptr);  // a null name is a file that cannot be made
    EXPECT_EQ(GetPixelEx(0, 0), -1);

    ASSERT_NE(BeginImage(10, 10, 0), 0);
    EndImage(file("a.bmp").c_str());
    EndImage(file("b.bmp").c_str());
    EXPECT_TRUE(vxtest::file_exists(file("a.bmp")));
    EXPECT_FALSE(vxtest::file_exists(file("b.bmp"))) << "the second EndImage writes nothing";
}

TEST_F(CanvasTest, NewCanvasAfterEndStartsFromScratch) {
    int32_t first = BeginImage(30, 20, 0xFF);
    ASSERT_NE(first, 0);
    EndImage(nullptr);
    ASSERT_NE(BeginImage(40, 30, 0xFF00), 0);
    // This pixel lies outside the first 30x20 canvas, so reading the new colour here proves that
    // the second one was made at its own size.
    EXPECT_EQ(GetPixelEx(39, 29), 0xFF00);
    EXPECT_EQ(GetPixelEx(40, 0), -1);
}

// Every way of failing to make the canvas leaves no canvas and nothing alive.
TEST_F(CanvasTest, FailedCanvasLeavesNothingBehind) {
    // Each creation call fails in turn. The count of live GDI objects must then return to the
    // fixture's baseline, which would catch a device context or bitmap left over from the steps
    // before the failure.
    for (const char *call : {"CreateDCA", "CreateCompatibleDC", "CreateCompatibleBitmap", "SelectObject"}) {
        vxp::testing::fail_call(call);
        EXPECT_EQ(BeginImage(10, 10, 0xFF), 0) << call;
        vxp::testing::reset();
        EXPECT_EQ(GetPixelEx(0, 0), -1) << call;
        EXPECT_EQ(vxp::testing::live_gdi_objects(), baseline_objects_) << call;
    }
    // Sizes the platform cannot hold.
    for (auto [w, h] : {std::pair{-10, 10}, {10, -10}, {40000, 10}, {20000, 20000}, {INT32_MAX, INT32_MAX}}) {
        // No canvas exists at this point, so these sizes are used to make one and not to refill.
        // 20000x20000 at four bytes a pixel would already need 1,600,000,000 bytes.
        EXPECT_EQ(BeginImage(w, h, 0), 0) << w << "x" << h;
        EXPECT_EQ(vxp::testing::live_gdi_objects(), baseline_objects_);
    }
    ASSERT_NE(BeginImage(5, 5, 0xFF), 0) << "a later BeginImage still works";
}

TEST_F(CanvasTest, BackgroundBrushThatCannotBeMadeFallsBackToTheDefaultWhite) {
    // A missing brush is not fatal: BeginImage still returns a canvas, but it is white and not the
    // red that was asked for.
    vxp::testing::fail_call("CreateSolidBrush");
    ASSERT_NE(BeginImage(4, 4, 0xFF), 0);
    EXPECT_EQ(GetPixelEx(3, 3), 0x00FFFFFF);
}

TEST_F(CanvasTest, BeginImageMakesTheDocumentedCalls) {
    vxp::testing::start_recording();
    int32_t dc = BeginImage(8, 6, 0x0000FF);
    auto calls = vxp::testing::stop_recording();
    ASSERT_NE(dc, 0);
    // Matches only the start of a record, so arguments that are not known beforehand can be left
    // out. The order of the calls is not checked.
    auto has = [&](const std::string &prefix) {
        return std::any_of(calls.begin(), calls.end(),
                           [&](const std::string &c) { return c.rfind(prefix, 0) == 0; });
    };
    EXPECT_TRUE(has("CreateDCA("));
    EXPECT_TRUE(has("SetMapMode(" + std::to_string(dc) + ",1)"));
    // The rectangle is one larger than the 8x6 canvas each way. GDI leaves out the right and
    // bottom coordinates, so its last column is 8 and its last row 6, both just off the canvas.
    EXPECT_TRUE(has("Rectangle(" + std::to_string(dc) + ",0,0,9,7)"));
    EXPECT_TRUE(has("DeleteObject("));
}

}  // namespace
