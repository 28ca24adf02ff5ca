// Allocations failing inside the exports: each allocation of a scene fails
// in turn, one per run. Every run must end with no exception in the test,
// no GDI object or memory block left behind, and, while the canvas exists,
// a canvas that still draws.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "region/region.h"
#include "test_support.h"
#include "trace/trace.h"
#include "vartelix.h"
#include "vxp/platform.h"
#include "vxp/testing.h"

namespace {

// Made before any allocation is made to fail: the scene itself allocates
// nothing outside the exports.
const std::string kWmf = vxtest::shared_dir() + "/reference/files/placeable.wmf";
const std::string kEmf = vxtest::shared_dir() + "/reference/files/bounds_wide_frame_tall.emf";

struct SceneResult {
    int32_t dc = 0;
    int32_t probe = -1;
};

// Something of every kind of export: shapes with their own tools and with
// the current ones, a path saved, clipped to and replayed, text, the clip
// box, metafiles, the font list, the BMP file and a swatch.
SceneResult scene(const std::string &bmp, const std::string &swatch) {
    SceneResult out;
    out.dc = BeginImage(48, 36, 0xFFFFFF);
    ImageFillRect(2, 2, 30, 20, 0x0000FF);
    ImageEllipse(8, 6, 40, 30, 3, 0x00FF00);
    ImageRoundRect(1, 1, 46, 34, 9, 7, 1, 0x000000);
    const vx_point zigzag[] = {{2, 30}, {12, 4}, {22, 30}, {32, 4}};
    ImagePolyline(4, zigzag, 2, 0x808080);
    ImageFillPolyline(4, zigzag, 0x00FFFF);
    ImageOutline(PS_DASH, 1, 0xFF0000);
    ImageHatchFill(HS_DIAGCROSS, 0x00FF00);
    ImageRectangleEx(4, 4, 20, 16);
    ImageRoundRectEx(6, 6, 40, 30, 10, 8);
    ImageEllipseEx(10, 8, 38, 28);
    ImageSolidFill(0x404040);
    ImageFillEllipseEx(12, 12, 24, 22);

    ImageBeginPath();
    ImageMoveTo(4, 4);
    ImageLineToEx(40, 6);
    ImageBezierToEx(44, 20, 30, 34, 6, 30);
    ImageCloseShape();
    ImageEndPath();
    ImageSavePath();
    ImageSelectClipPath(RGN_COPY);
    ImageFillRect(0, 0, 47, 35, 0xFF00FF);
    int32_t l = 0, t = 0, r = 0, b = 0;
    ImageGetClipBox(&l, &t, &r, &b);
    ImageLoadPath();
    ImageStrokePath(3, 0x000080);
    ImageResetClipRegion();

    ImageTextOut("Hey", 3, 3, "DejaVu Sans", 14, 700, 0, 1, 0, 0x000000);
    int32_t w = 0, h = 0;
    ImageGetTextSize("Hey", &w, &h, "DejaVu Sans", 14, 400, 1, 0, 1);
    ImageSetROP2(R2_XORPEN);
    ImageLine(0, 0, 47, 35, 1, 0xFFFFFF);
    ImageSetROP2(R2_COPYPEN);
    ImageDrawWMF(kWmf.c_str(), 2, 2, 40, 30, 1);
    ImageDrawEMF(kEmf.c_str(), 4, 4, 44, 32, 0);

    // The probe: whatever failed before, a canvas that exists still draws.
    ImageAbortPath();
    ImageSetROP2(R2_COPYPEN);
    PutPixelEx(0, 0, 0x123456);
    out.probe = GetPixelEx(0, 0);

    EnumSystemFonts(0);
    vx_bstr name = nullptr;
    GetFontName(0, &name);
    if (name) SysFreeString(reinterpret_cast<BSTR>(name));
    EndImage(bmp.c_str());
    MakeColor2(swatch.c_str(), 1, 2, 3, 4, 5, 6);
    return out;
}

TEST(FailedAllocation, EveryAllocationOfASceneFailingInTurnLeavesNothingBehind) {
    vxtest::ScratchDir dir;
    const std::string bmp = dir.path("scene.bmp"), swatch = dir.path("swatch.bmp");
    vxp::testing::reset();
    const int baseline = vxp::testing::live_gdi_objects();
    const SceneResult clean = scene(bmp, swatch);
    ASSERT_NE(clean.dc, 0);
    ASSERT_EQ(clean.probe, 0x123456);
    const auto clean_file = vxtest::read_file(bmp);

    int n = 1;
    for (;; ++n) {
        vxp::testing::fail_call("operator new", n);
        const SceneResult run = scene(bmp, swatch);
        const bool failed = !vxp::trace::g_failures_armed;  // a one-time failure disarms itself
        vxp::testing::reset();
        ASSERT_EQ(vxp::testing::live_gdi_objects(), baseline) << "allocation " << n;
        ASSERT_EQ(GetPixelEx(0, 0), -1) << "allocation " << n << ": the canvas outlived EndImage";
        if (run.dc != 0) {
            ASSERT_EQ(run.probe, 0x123456) << "allocation " << n;
        }
        if (!failed) break;
    }
    EXPECT_GT(n, 10) << "the scene allocates, so some runs must have failed";
    RecordProperty("allocations", n - 1);
    // And afterwards everything works as before.
    EXPECT_EQ(scene(bmp, swatch).probe, 0x123456);
    EXPECT_EQ(vxtest::read_file(bmp), clean_file);
}

// Calls left out of the runs below. A failed release leaves what it should
// have released, as it does on the platform. Selecting, restoring a saved
// state and the stock objects fail only for a handle that is not one, and a
// canvas whose own tools could not be put back keeps them: on the platform
// too they outlive their context. The pixel calls are the probe's own.
bool left_out(const std::string &call) {
    static const char *const kLeftOut[] = {
        "DeleteObject", "DeleteDC",     "ReleaseDC",     "DeleteEnhMetaFile", "DeleteMetaFile",
        "CloseHandle",  "GlobalFree",   "LocalFree",     "SysFreeString",     "ImageList_Destroy",
        "DestroyIcon",  "SelectObject", "GetStockObject", "RestoreDC",        "SelectClipRgn",
        "SetPixelV",    "GetPixel"};
    for (const char *name : kLeftOut)
        if (call == name) return true;
    return false;
}

// Every platform call the scene makes fails in turn, one per run, with the
// call's own failure: the exports take it as they take any refusal.
TEST(FailedAllocation, EveryPlatformCallOfASceneFailingInTurnLeavesNothingBehind) {
    vxtest::ScratchDir dir;
    const std::string bmp = dir.path("scene.bmp"), swatch = dir.path("swatch.bmp");
    vxp::testing::reset();
    vxp::testing::start_recording();
    const SceneResult clean = scene(bmp, swatch);
    const std::vector<std::string> calls = vxp::testing::stop_recording();
    ASSERT_EQ(clean.probe, 0x123456);
    ASSERT_GT(calls.size(), 100u);

    std::map<std::string, int> seen;
    int failed_runs = 0;
    for (const std::string &entry : calls) {
        const std::string name = entry.substr(0, entry.find('('));
        const int nth = ++seen[name];
        if (left_out(name)) continue;
        const int before = vxp::testing::live_gdi_objects();
        vxp::testing::fail_call(name, nth);
        const SceneResult run = scene(bmp, swatch);
        vxp::testing::reset();
        ++failed_runs;
        const std::string which = name + " #" + std::to_string(nth);
        ASSERT_EQ(vxp::testing::live_gdi_objects(), before) << which;
        ASSERT_EQ(GetPixelEx(0, 0), -1) << which << ": the canvas outlived EndImage";
        if (run.dc != 0) {
            ASSERT_EQ(run.probe, 0x123456) << which;
        }
    }
    RecordProperty("platform_calls", failed_runs);
    EXPECT_EQ(scene(bmp, swatch).probe, 0x123456);
}

}  // namespace

namespace {

vxp::region::Region stripes(int n, int shift) {
    vxp::region::RegionBuilder b;
    for (int y = 0; y < n; ++y) b.span(y, (y * 7 + shift) % 23, (y * 7 + shift) % 23 + 5 + y % 4);
    return b.finish();
}

// A region operation that runs out of memory gives the broken region, never
// a part of the answer; one that does not gives the whole answer.
TEST(FailedAllocation, RegionOperationsGiveTheWholeAnswerOrABrokenRegion) {
    using vxp::region::Op;
    const vxp::region::Region a = stripes(40, 0), b = stripes(40, 9);
    for (Op op : {Op::And, Op::Or, Op::Xor, Op::Diff}) {
        const vxp::region::Region want = region_op(a, b, op);
        for (int n = 1; n < 64; ++n) {
            vxp::testing::fail_call("operator new", n);
            const vxp::region::Region got = region_op(a, b, op);
            const vxp::region::Region built = stripes(40, 9);
            vxp::testing::reset();
            ASSERT_TRUE(got.is_valid() && built.is_valid()) << int(op) << " allocation " << n;
            ASSERT_TRUE(got.is_broken() || got == want) << int(op) << " allocation " << n;
            ASSERT_TRUE(built.is_broken() || built == b) << int(op) << " allocation " << n;
        }
    }
}

// The calls refuse a broken result and keep what they held.
TEST(FailedAllocation, CombineRgnOutOfMemoryLeavesItsDestination) {
    vxp::testing::reset();
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 20, 20), d = CreateRectRgn(1, 1, 2, 2);
    int refused = 0;
    for (int n = 1; n < 16; ++n) {
        vxp::testing::fail_call("operator new", n);
        const int kind = CombineRgn(d, a, b, RGN_XOR);
        vxp::testing::reset();
        if (kind == ERROR) {
            ++refused;
            EXPECT_TRUE(PtInRegion(d, 1, 1)) << "allocation " << n;
            EXPECT_FALSE(PtInRegion(d, 0, 0)) << "allocation " << n;
        } else {
            EXPECT_EQ(kind, COMPLEXREGION) << "allocation " << n;
            EXPECT_TRUE(PtInRegion(d, 0, 0) && !PtInRegion(d, 7, 7)) << "allocation " << n;
            CombineRgn(d, a, a, RGN_COPY);
            SetRectRgn(d, 1, 1, 2, 2);
        }
    }
    EXPECT_GT(refused, 0) << "the combination allocates, so some must have run out";
    for (HRGN r : {a, b, d}) DeleteObject(r);
}

// The same with the destination its own first operand, which is changed in
// place: bands above, below and beside the piece, and a piece that joins
// them.
TEST(FailedAllocation, CombineRgnIntoItsFirstOperandOutOfMemoryLeavesIt) {
    vxp::testing::reset();
    HRGN piece = CreateRectRgn(4, 4, 8, 8), d = CreateRectRgn(0, 0, 0, 0), box = CreateRectRgn(0, 0, 0, 0);
    auto fill = [&] {
        SetRectRgn(d, 0, 0, 12, 3);
        for (int k = 0; k < 4; ++k) {
            SetRectRgn(box, 3 * k, 3 + 2 * k, 3 * k + 2, 12);
            CombineRgn(d, d, box, RGN_OR);
        }
    };
    int refused = 0;
    for (int n = 1; n < 16; ++n) {
        fill();
        vxp::testing::fail_call("operator new", n);
        const int kind = CombineRgn(d, d, piece, RGN_XOR);
        vxp::testing::reset();
        if (kind == ERROR) {
            ++refused;
            EXPECT_TRUE(PtInRegion(d, 4, 6) && !PtInRegion(d, 5, 6) && PtInRegion(d, 0, 11)) << "allocation " << n;
        } else {
            EXPECT_EQ(kind, COMPLEXREGION) << "allocation " << n;
            EXPECT_TRUE(!PtInRegion(d, 4, 6) && PtInRegion(d, 5, 6) && PtInRegion(d, 0, 11)) << "allocation " << n;
        }
    }
    EXPECT_GT(refused, 0) << "the combination allocates, so some must have run out";
    for (HRGN r : {piece, d, box}) DeleteObject(r);
}

}  // namespace
