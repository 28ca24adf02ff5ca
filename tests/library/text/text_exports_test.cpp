// ImageTextOut and ImageGetTextSize: the calls they make, the state they
// leave, and what they do without a canvas, text or font.
#include <algorithm>

#include "text_fixture.h"

namespace {

std::vector<std::string> calls_named(const std::vector<std::string> &calls, const std::string &name) {
    std::vector<std::string> out;
    for (auto &c : calls)
        if (c.rfind(name + "(", 0) == 0) out.push_back(c);
    return out;
}

}  // namespace

// The size goes negated into the height; flags of any nonzero value are 1;
// character set, precisions, quality and pitch are all 0; both exports make
// the same font.
TEST_F(TextCanvas, BothExportsMakeTheSameFontFromTheirArguments) {
    canvas(100, 30);
    struct Case { int size, weight, italic, underline, strike; const char *args; } cases[] = {
        {12, 400, 0, 0, 0, "-12,0,0,0,400,0,0,0,0,0,0,0,0"},
        {-12, 700, -1, 1, 5, "12,0,0,0,700,1,1,1,0,0,0,0,0"},
        {0, 0, 1, -1, 0, "0,0,0,0,0,1,1,0,0,0,0,0,0"},
        {INT32_MIN, 900, 0, 0, -1, "-2147483648,0,0,0,900,0,0,1,0,0,0,0,0"},
    };
    for (auto c : cases) {
        vxp::testing::start_recording();
        int32_t w = 0, h = 0;
        ImageGetTextSize("Ab", &w, &h, "Arial", c.size, c.weight, c.italic, c.underline, c.strike);
        ImageTextOut("Ab", 1, 1, "Arial", c.size, c.weight, c.italic, c.underline, c.strike, 0);
        auto made = calls_named(vxp::testing::stop_recording(), "CreateFontA");
        ASSERT_EQ(made.size(), 2u);
        EXPECT_EQ(made[0], std::string("CreateFontA(") + c.args + ")");
        EXPECT_EQ(made[1], made[0]);
    }
}

// A host that passes null for the width or the height gets the other.
TEST_F(TextCanvas, TextSizeSkipsNullSides) {
    canvas(100, 30);
    for (const char *text : {"Ab", ""}) {
        int32_t w = -9, h = -9;
        ImageGetTextSize(text, &w, nullptr, "Arial", 16, 400, 0, 0, 0);
        ImageGetTextSize(text, nullptr, &h, "Arial", 16, 400, 0, 0, 0);
        ImageGetTextSize(text, nullptr, nullptr, "Arial", 16, 400, 0, 0, 0);
        EXPECT_EQ(w > 0, *text != 0) << text;
        EXPECT_EQ(h > 0, *text != 0) << text;
    }
}

TEST_F(TextCanvas, TextOutSetsTransparentModeAndItsColourAndReleasesTheFont) {
    canvas(100, 30);
    int before = vxp::testing::live_gdi_objects();
    HGDIOBJ font_before = GetCurrentObject(dc(), OBJ_FONT);
    ImageTextOut("Red", 2, 2, "Arial", 16, 400, 0, 0, 0, 0x0000FF);
    EXPECT_EQ(GetBkMode(dc()), TRANSPARENT);
    EXPECT_EQ(GetTextColor(dc()), 0x0000FFu);
    EXPECT_GT(count(0x0000FF), 10);
    ImageTextOut("Blue", 40, 2, "Arial", 16, 400, 0, 0, 0, 0xFF0000);
    EXPECT_EQ(GetTextColor(dc()), 0xFF0000u);
    EXPECT_GT(count(0xFF0000), 10);
    EXPECT_EQ(GetCurrentObject(dc(), OBJ_FONT), font_before);
    EXPECT_EQ(vxp::testing::live_gdi_objects(), before);

    int32_t w = 0, h = 0;
    ImageGetTextSize("Hello, World", &w, &h, "Arial", 16, 700, 0, 0, 0);
    EXPECT_EQ(w, 92);
    EXPECT_EQ(h, 17);
    EXPECT_EQ(vxp::testing::live_gdi_objects(), before);
}

// An empty (or null) text sets nothing: the background stays opaque, so a
// hatched brush still paints its gaps; the size is 0 by 0, heights first.
TEST_F(TextCanvas, EmptyTextDoesNothingAndMeasuresZero) {
    canvas(40, 20);
    vxp::testing::start_recording();
    ImageTextOut("", 2, 2, "Arial", 16, 400, 0, 0, 0, 0x0000FF);
    ImageTextOut(nullptr, 2, 2, "Arial", 16, 400, 0, 0, 0, 0x0000FF);
    int32_t w = 5, h = 5;
    ImageGetTextSize("", &w, &h, "Arial", 16, 400, 0, 0, 0);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    w = h = 5;
    ImageGetTextSize(nullptr, &w, &h, "Arial", 16, 400, 0, 0, 0);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    auto calls = vxp::testing::stop_recording();
    EXPECT_TRUE(calls_named(calls, "CreateFontA").empty());
    EXPECT_TRUE(calls_named(calls, "SetBkMode").empty());
    EXPECT_EQ(GetBkMode(dc()), OPAQUE);

    ImageHatchFill(HS_CROSS, 0x000000);
    ImageFillRectEx(0, 0, 39, 19);
    EXPECT_GT(count(0xFFFFFF), 100) << "the gaps are painted with the white background";
}

TEST_F(TextCanvas, NothingWithoutACanvasOrAFont) {
    int32_t w = 77, h = 88;
    ImageGetTextSize("abc", &w, &h, "Arial", 16, 400, 0, 0, 0);
    ImageGetTextSize("", &w, &h, "Arial", 16, 400, 0, 0, 0);
    EXPECT_EQ(w, 77);
    EXPECT_EQ(h, 88);
    ImageTextOut("abc", 0, 0, "Arial", 16, 400, 0, 0, 0, 0);

    canvas(60, 20);
    vxp::testing::fail_call("CreateFontA", 1, true);
    ImageGetTextSize("abc", &w, &h, "Arial", 16, 400, 0, 0, 0);
    EXPECT_EQ(w, 77);
    EXPECT_EQ(h, 88);
    ImageTextOut("abc", 2, 2, "Arial", 16, 400, 0, 0, 0, 0x00FF00);
    EXPECT_EQ(GetBkMode(dc()), TRANSPARENT) << "set before the font was asked for";
    EXPECT_EQ(GetTextColor(dc()), 0x00FF00u);
    EXPECT_EQ(count(0xFFFFFF), w_ * h_);
}

// A null face name, an unknown one and a name longer than a face name may
// be all draw in the default face.
TEST_F(TextCanvas, AnyFaceNameDrawsSomething) {
    canvas(200, 30);
    std::string longname(300, 'x');
    for (const char *face : {(const char *)nullptr, "No Such Face", longname.c_str(), "\xFF\xFE"}) {
        clear();
        int32_t w = 0, h = 0;
        ImageGetTextSize("Which face?", &w, &h, face, 16, 400, 0, 0, 0);
        EXPECT_EQ(w, 88);
        EXPECT_EQ(h, 17);
        ImageTextOut("Which face?", 2, 2, face, 16, 400, 0, 0, 0, 0);
        EXPECT_GT(count(0), 20);
    }
}
