// The metafile exports: the keep-aspect box, the placeable header's checks,
// and what playing leaves of the canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "fixtures.h"
#include "pictures/metafiles.h"

namespace {

struct BoxCase {
    RECT box, bounds;
    bool keep;
    bool draws;
    RECT target;
};

TEST(MetafileBox, KeepAspectCentresTheLargestBoxThatFits) {
    const BoxCase cases[] = {
        {{0, 0, 200, 100}, {0, 0, 400, 100}, true, true, {0, 25, 200, 75}},
        {{10, 10, 110, 210}, {0, 0, 50, 50}, true, true, {10, 60, 110, 160}},
        {{0, 0, 101, 50}, {0, 0, 50, 50}, true, true, {25, 0, 75, 50}},
        {{0, 0, 7, 3}, {0, 0, 3, 7}, true, true, {3, 0, 4, 3}},
        {{0, 0, 10, 100}, {0, 0, 0, 50}, true, true, {5, 0, 5, 100}},
        {{0, 0, 200, 100}, {0, 0, 0, 0}, false, true, {0, 0, 200, 100}},
        // No height: nothing to keep the proportions of.
        {{0, 0, 200, 100}, {5, 40, 90, 40}, true, false, {}},
        // No width where the width decides: a box given right to left.
        {{10, 0, 0, 100}, {0, 0, 0, 50}, true, false, {}},
        // Sizes past the 32-bit range wrap (a fuzzer's header: bounds from
        // INT32_MIN to 199), and a height of -1 divides without a trap.
        {{0, 0, 200, 100}, {INT32_MIN, 0, 199, 100}, true, true, {0, 0, 199, 100}},
        {{0, 0, 200, 100}, {0, 1, INT32_MIN, 0}, true, true, {100, 0, 100, 100}},
    };
    for (const BoxCase &c : cases) {
        RECT out{};
        const bool draws = vartelix::pictures::fitted_box(c.box, c.bounds, c.keep, out);
        EXPECT_EQ(draws, c.draws) << c.box.left << "," << c.box.top << "," << c.box.right << "," << c.box.bottom;
        if (!draws || !c.draws) continue;
        EXPECT_EQ(out.left, c.target.left);
        EXPECT_EQ(out.top, c.target.top);
        EXPECT_EQ(out.right, c.target.right);
        EXPECT_EQ(out.bottom, c.target.bottom);
    }
}

std::string data(const std::string &rel) { return vxtest::shared_dir() + "/" + rel; }

class MetafileExports : public CanvasTest {};

TEST_F(MetafileExports, AnAbsurdPlaceableSizeAllocatesNothing) {
    std::vector<uint8_t> bytes = vxtest::read_file(data("reference/files/placeable.wmf"));
    ASSERT_GT(bytes.size(), 40u);
    for (uint32_t mt : {0x7FFFFFFFu, 0x40000000u, uint32_t(bytes.size())}) {
        std::memcpy(bytes.data() + 28, &mt, 4);
        vxtest::write_file(file("big.wmf"), bytes);
        BeginImage(40, 30, 0xFFFFFF);
        vxp::testing::start_recording();
        ImageDrawWMF(file("big.wmf").c_str(), 0, 0, 40, 30, 0);
        std::vector<std::string> calls = vxp::testing::stop_recording();
        EXPECT_TRUE(std::none_of(calls.begin(), calls.end(),
                                 [](const std::string &c) { return c.rfind("GlobalAlloc", 0) == 0; }))
            << "mtSize " << mt;
        EXPECT_EQ(GetPixelEx(20, 15), 0xFFFFFF);
        EndImage(nullptr);
    }
}

TEST_F(MetafileExports, PlacingKeepsTheCanvasStateAndTheUndrawnPixels) {
    BeginImage(200, 100, 0x00FF00);
    ImageOutline(0, 5, 0x0000FF);
    ImageSetROP2(R2_XORPEN);
    ImageDrawWMF(data("reference/files/placeable.wmf").c_str(), 50, 10, 150, 90, 0);
    // Outside the box the canvas is as it was; inside, the picture's own
    // colours, unmixed by the canvas's XOR mode.
    EXPECT_EQ(GetPixelEx(10, 50), 0x00FF00);
    EXPECT_EQ(GetPixelEx(190, 50), 0x00FF00);
    EXPECT_EQ(GetPixelEx(100, 50), 0x0000FF);  // the red rectangle in the middle
    EXPECT_EQ(GetPixelEx(56, 14), 0xFFC0C0);   // the pale fill inside the outline
    // The canvas's own pen and mix mode are still there.
    EXPECT_EQ(ImageSetROP2(R2_COPYPEN), R2_XORPEN);
    ImageLineEx(0, 95, 199, 95);
    EXPECT_EQ(GetPixelEx(100, 95), 0x0000FF);
    EndImage(nullptr);
}

TEST_F(MetafileExports, APathOpenOnTheCanvasNeitherTakesThePictureNorLosesItsFigures) {
    BeginImage(200, 100, 0x00FF00);
    ImageBeginPath();
    ImageFillRect(0, 0, 19, 19, 0);
    ImageDrawWMF(data("reference/files/placeable.wmf").c_str(), 50, 10, 150, 90, 0);
    // The picture is drawn while the path is open, and the path is the
    // canvas's own square alone.
    EXPECT_EQ(GetPixelEx(100, 50), 0x0000FF);
    EXPECT_EQ(ImageEndPath(), 1);
    ImageFillPath(0xFF0000);
    EXPECT_EQ(GetPixelEx(10, 10), 0xFF0000);
    EXPECT_EQ(GetPixelEx(30, 30), 0x00FF00);
    EXPECT_EQ(GetPixelEx(100, 50), 0x0000FF);
    EndImage(nullptr);
}

TEST_F(MetafileExports, FailuresDrawNothingAndLeakNothing) {
    const std::string wmf = data("reference/files/placeable.wmf"), plain = data("reference/files/plain.wmf");
    const std::string emf = data("corpora/pillow/drawing.emf");
    struct Failure {
        const char *call;
        bool keep;
        int which;    // 0 EMF, 1 placeable WMF, 2 plain WMF
        int nth = 1;  // the call that fails: that one and every later one when 1, else that one alone
    };
    const Failure failures[] = {
        {"GetEnhMetaFileA", false, 0}, {"GetEnhMetaFileHeader", true, 0}, {"GlobalAlloc", true, 0},
        {"CreateFileA", false, 1},     {"GlobalAlloc", false, 1},         {"SetMetaFileBitsEx", false, 1},
        {"GetMetaFileA", false, 2},    {"SetWinMetaFileBits", false, 2},  {"GlobalAlloc", false, 2},
        {"CreateCompatibleDC", false, 0}, {"SelectObject", false, 0},     {"SelectObject", false, 0, 2},
    };
    for (const Failure &f : failures) {
        SCOPED_TRACE(std::string(f.call) + " #" + std::to_string(f.nth));
        BeginImage(60, 40, 0xABCDEF);
        vxp::testing::fail_call(f.call, f.nth, f.nth == 1);
        if (f.which == 0) ImageDrawEMF(emf.c_str(), 0, 0, 60, 40, f.keep);
        else ImageDrawWMF((f.which == 1 ? wmf : plain).c_str(), 0, 0, 60, 40, f.keep);
        vxp::testing::reset();
        for (int y = 0; y < 40; y += 3)
            for (int x = 0; x < 60; x += 3) ASSERT_EQ(GetPixelEx(x, y), 0xABCDEF) << x << "," << y;
        EndImage(nullptr);
    }
    // And with no canvas at all.
    ImageDrawEMF(emf.c_str(), 0, 0, 60, 40, 1);
    ImageDrawWMF(wmf.c_str(), 0, 0, 60, 40, 1);
}

TEST_F(MetafileExports, ZeroHeightBoundsWithKeepAspectDrawNothing) {
    // The reference EMF with zero-width bounds, and its header changed to
    // zero height: stretched it plays; kept in proportion, nothing.
    std::vector<uint8_t> bytes = vxtest::read_file(data("reference/files/bounds_zero_width.emf"));
    ASSERT_GT(bytes.size(), 108u);
    const int32_t flat[4] = {0, 40, 99, 40};
    std::memcpy(bytes.data() + 8, flat, 16);
    vxtest::write_file(file("flat.emf"), bytes);
    BeginImage(100, 50, 0xFFFFFF);
    ImageDrawEMF(file("flat.emf").c_str(), 0, 0, 100, 50, 1);
    int changed = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) changed += GetPixelEx(x, y) != 0xFFFFFF;
    EXPECT_EQ(changed, 0);
    ImageDrawEMF(file("flat.emf").c_str(), 0, 0, 100, 50, 0);
    EXPECT_NE(GetPixelEx(50, 25), 0xFFFFFF);
    EndImage(nullptr);
}

}  // namespace
