// The swatch files.
#include "fixtures.h"

namespace {

// The headers as a BMP reader expects them, byte by byte: "BM", file size,
// reserved, pixel offset 54; info header size 40, width, height, one plane,
// 24 bits, no compression, image size, 2834 pixels per metre both ways, no
// colour table.
const std::vector<uint8_t> kHeader1x1 = {
    0x42, 0x4D, 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0,
    0x28, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0x18, 0, 0, 0, 0, 0,
    4, 0, 0, 0, 0x12, 0x0B, 0, 0, 0x12, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const std::vector<uint8_t> kHeader1x2 = {
    0x42, 0x4D, 0x3E, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0,
    0x28, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0x18, 0, 0, 0, 0, 0,
    8, 0, 0, 0, 0x12, 0x0B, 0, 0, 0x12, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const std::vector<uint8_t> kHeader2x2 = {
    0x42, 0x4D, 0x46, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0,
    0x28, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0x18, 0, 0, 0, 0, 0,
    16, 0, 0, 0, 0x12, 0x0B, 0, 0, 0x12, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

std::vector<uint8_t> concat(std::vector<uint8_t> a, const std::vector<uint8_t> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(CanvasTest, SwatchesHoldTheColoursGivenInReadingOrder) {
    MakeColor(file("1.bmp").c_str(), 0x12, 0x34, 0x56);
    EXPECT_EQ(vxtest::read_file(file("1.bmp")), concat(kHeader1x1, {0x56, 0x34, 0x12, 0}));

    // The templates' own colours give the templates (padding zero).
    MakeColor2(file("2.bmp").c_str(), 255, 31, 31, 255, 255, 31);
    EXPECT_EQ(vxtest::read_file(file("2.bmp")),
              concat(kHeader1x2, {0x1F, 0xFF, 0xFF, 0, 0x1F, 0x1F, 0xFF, 0}));

    MakeColor4(file("4.bmp").c_str(), 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
    EXPECT_EQ(vxtest::read_file(file("4.bmp")),
              concat(kHeader2x2, {9, 8, 7, 12, 11, 10, 0, 0,  // bottom row: pixels 3 and 4
                                        3, 2, 1, 6, 5, 4, 0, 0}));  // top row: pixels 1 and 2
}

TEST_F(CanvasTest, SwatchValuesAreClampedToAByte) {
    MakeColor(file("c.bmp").c_str(), -5, 300, 128);
    auto b = vxtest::read_file(file("c.bmp"));
    ASSERT_EQ(b.size(), 58u);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 54, b.end()), (std::vector<uint8_t>{128, 255, 0, 0}));
}

TEST_F(CanvasTest, SwatchesReplaceFilesAndLeaveTheCanvasAlone) {
    vxtest::write_file(file("s.bmp"), std::vector<uint8_t>(500, 7));
    ASSERT_NE(BeginImage(4, 4, 0x123456), 0);
    MakeColor4(file("s.bmp").c_str(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(vxtest::read_file(file("s.bmp")).size(), 70u);
    EXPECT_EQ(GetPixelEx(3, 3), 0x123456);
    EndImage(nullptr);
    MakeColor2(file("after.bmp").c_str(), 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(vxtest::read_file(file("after.bmp")).size(), 62u);

    MakeColor(file("missing/x.bmp").c_str(), 0, 0, 0);
    MakeColor(nullptr, 0, 0, 0);
    EXPECT_FALSE(vxtest::file_exists(file("missing")));
}

}  // namespace
