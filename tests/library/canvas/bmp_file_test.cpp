// The canvas BMP file: its layout at every display depth, the pieces the rows
// are written in, and what each failure leaves on disk.
#include "fixtures.h"

#include <algorithm>

namespace {

// One expected file. row_size is width times bits, rounded up to whole groups of four bytes;
// image_size is row_size times height; off_bits is 54 header bytes plus four for each table
// colour. For 10x3 at 24 bits, a row of 30 bytes becomes 32, the image is 96 and the file 54 + 96
// = 150.
struct Layout {
    int bits, width, height;
    uint32_t colours, off_bits, row_size, image_size, file_size;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Layout. Without it a failing case would be printed as raw bytes.
void PrintTo(const Layout &l, std::ostream *os) {
    *os << l.bits << " bpp " << l.width << "x" << l.height;
}

class BmpLayoutTest : public CanvasTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(BmpLayoutTest, HeadersFollowTheBitmap) {
    const Layout &l = GetParam();
    // The depth is set before BeginImage, because the canvas takes it from the display when it is
    // made.
    ASSERT_TRUE(vxp::testing::set_display_bits_per_pixel(l.bits));
    ASSERT_NE(BeginImage(l.width, l.height, 0x00FFFFFF), 0);
    PutPixelEx(0, 0, 0);  // top-left black: it is stored in the last row of the file
    EndImage(file("c.bmp").c_str());
    auto b = vxtest::read_file(file("c.bmp"));
    // This has to stop the test on a mismatch, since the checks below index b directly up to the
    // expected size.
    ASSERT_EQ(b.size(), l.file_size);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(vxtest::le32(b, 2), l.file_size);
    EXPECT_EQ(vxtest::le32(b, 6), 0u);
    EXPECT_EQ(vxtest::le32(b, 10), l.off_bits);
    EXPECT_EQ(vxtest::le32(b, 14), 40u);
    EXPECT_EQ(int32_t(vxtest::le32(b, 18)), l.width);
    EXPECT_EQ(int32_t(vxtest::le32(b, 22)), l.height);
    EXPECT_EQ(vxtest::le16(b, 26), 1);
    EXPECT_EQ(vxtest::le16(b, 28), l.bits);
    EXPECT_EQ(vxtest::le32(b, 30), 0u);
    EXPECT_EQ(vxtest::le32(b, 34), l.image_size);
    EXPECT_EQ(vxtest::le32(b, 38), 0u);
    EXPECT_EQ(vxtest::le32(b, 42), 0u);
    EXPECT_EQ(vxtest::le32(b, 46), l.colours);
    EXPECT_EQ(vxtest::le32(b, 50), 0u);
    EXPECT_EQ(l.off_bits + l.image_size, l.file_size);

    // The first pixel of the top row (the last row of the file) is black and
    // the first of the bottom row white, whatever the depth.
    auto colour_at = [&](size_t row_offset) -> uint32_t {
        size_t at = l.off_bits + row_offset;
        // A table entry is four bytes in the order blue, green, red, zero. The result puts red in
        // the low byte, the same order as the colours passed to BeginImage and PutPixelEx.
        auto entry = [&](size_t i) {
            size_t e = 54 + 4 * i;
            return uint32_t(b[e + 2]) | uint32_t(b[e + 1]) << 8 | uint32_t(b[e]) << 16;
        };
        switch (l.bits) {
            case 32:
            case 24: return uint32_t(b[at + 2]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at]) << 16;
            case 16: {
                uint16_t v = vxtest::le16(b, at);
                // White has its five bits of each colour set, 0x7FFF. A value that is neither
                // white nor black becomes 0x1234567, which matches neither expectation below and
                // so fails.
                return v == 0x7FFF ? 0xFFFFFF : v == 0 ? 0 : 0x1234567;
            }
            case 8: return entry(b[at]);
            // The leftmost pixel sits in the high bits of its byte: the upper four here, the top
            // bit at one bit per pixel.
            case 4: return entry(b[at] >> 4);
            default: return entry(b[at] >> 7);
        }
    };
    // Rows are stored bottom-up, so the top row starts height - 1 rows into the pixels: 2 * 32 =
    // 64 bytes for 10x3 at 24 bits.
    EXPECT_EQ(colour_at(size_t(l.height - 1) * l.row_size), 0u);
    EXPECT_EQ(colour_at(0), 0xFFFFFFu);
    if (l.bits == 16) {
        EXPECT_TRUE(std::all_of(b.begin() + 54, b.begin() + l.off_bits, [](uint8_t v) { return v == 0; }))
            << "the table of a 16-bit file stays zero";
    }
}

// A width of 10 needs row padding at 24, 8, 4 and 1 bits, but not at 16, where 20 bytes already
// divide by four. 128x128 at 32 bits gives 65536 bytes of pixels, one more than a single write
// takes.
INSTANTIATE_TEST_SUITE_P(
    EveryDepth, BmpLayoutTest,
    ::testing::Values(Layout{32, 200, 100, 0, 54, 800, 80000, 80054},
                      Layout{32, 128, 128, 0, 54, 512, 65536, 65590},
                      Layout{24, 10, 3, 0, 54, 32, 96, 150},
                      Layout{16, 10, 3, 65536, 262198, 20, 60, 262258},
                      Layout{8, 10, 3, 256, 1078, 12, 36, 1114},
                      Layout{4, 10, 3, 16, 118, 8, 24, 142},
                      Layout{1, 10, 3, 2, 62, 4, 12, 74}),
    [](const auto &info) {
        // Test names must be unique and hold only letters, digits and underscores. The size is
        // part of the name because 32 bits appears twice.
        return std::to_string(info.param.bits) + "bpp_" + std::to_string(info.param.width) + "x" +
               std::to_string(info.param.height);
    });

TEST_F(CanvasTest, PixelRowsAreBottomUpInBlueGreenRedOrder) {
    ASSERT_NE(BeginImage(3, 2, 0x00102030), 0);
    PutPixelEx(0, 0, 0x000000FF);  // red, top left
    PutPixelEx(2, 1, 0x00FF0000);  // blue, bottom right
    EndImage(file("p.bmp").c_str());
    auto b = vxtest::read_file(file("p.bmp"));
    // Two rows of three four-byte pixels make 24 bytes, so the bottom row starts at 54 and the top
    // row at 66.
    ASSERT_EQ(b.size(), 54u + 24u);
    // Bottom row first: its last pixel is blue.
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 54 + 8, b.begin() + 54 + 12),
              (std::vector<uint8_t>{0xFF, 0, 0, 0}));
    // Top row second: its first pixel is red.
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 66, b.begin() + 70),
              (std::vector<uint8_t>{0, 0, 0xFF, 0}));
    // The pixel beside the red one still has the background 0x00102030. Its low byte is red, so
    // blue-green-red order in the file gives 10 20 30.
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 70, b.begin() + 74),
              (std::vector<uint8_t>{0x10, 0x20, 0x30, 0}));
}

// Keeps only the text after the last comma of each WriteFile record. That is the byte count with
// its closing bracket, which is why the expected sizes read "14)" and not "14".
std::vector<std::string> writes_of(const std::vector<std::string> &calls) {
    std::vector<std::string> w;
    for (const auto &c : calls)
        if (c.rfind("WriteFile(", 0) == 0) w.push_back(c.substr(c.rfind(',') + 1));
    return w;
}

TEST_F(CanvasTest, RowsAreWrittenInPiecesOf65535Bytes) {
    struct Case {
        int w, h;
        std::vector<std::string> sizes;
    };
    // The headers go out as 14 and 40 bytes, then the pixels in pieces. 200x100 has 80000 bytes,
    // 65535 + 14465; 128x128 has 65536, which leaves a last piece of one byte.
    for (const Case &c : {Case{200, 100, {"14)", "40)", "65535)", "14465)"}},
                          Case{128, 128, {"14)", "40)", "65535)", "1)"}},
                          Case{10, 10, {"14)", "40)", "400)"}}}) {
        ASSERT_NE(BeginImage(c.w, c.h, 0), 0);
        vxp::testing::start_recording();
        EndImage(file("w.bmp").c_str());
        EXPECT_EQ(writes_of(vxp::testing::stop_recording()), c.sizes) << c.w << "x" << c.h;
    }
}

// What each failing step leaves on disk: the table of the save's failures.
TEST_F(CanvasTest, EachFailureLeavesWhatWasWrittenBeforeIt) {
    struct Case {
        const char *call;
        int nth;
        long long expected_size;  // -1: the old file is left untouched
    };
    // The first three calls fail before the old file is touched. Once CreateFileA has succeeded
    // the file is empty, and a failed write adds nothing, so a failure at the third WriteFile
    // leaves 14 + 40 = 54 bytes.
    const Case cases[] = {
        {"GetObjectW", 1, -1},  {"LocalAlloc", 1, -1},  {"CreateFileA", 1, -1},
        {"GlobalAlloc", 1, 0},  {"GetDIBits", 1, 0},    {"WriteFile", 1, 0},
        {"WriteFile", 2, 14},   {"WriteFile", 3, 54},   {"WriteFile", 4, 54 + 65535},
        {"WriteFile", 5, 54 + 2 * 65535},  // the last piece: nothing depends on it
    };
    for (const Case &c : cases) {
        std::string name = file(std::string(c.call) + std::to_string(c.nth) + ".bmp");
        // Seven known bytes tell an untouched file from one that was emptied or partly written.
        vxtest::write_file(name, std::vector<uint8_t>(7, 0xAB));
        // 200x200 at four bytes a pixel is 160000 bytes: 65535, 65535 and 28930. With the two
        // headers that makes five writes.
        ASSERT_NE(BeginImage(200, 200, 0xFF), 0);  // rows in three pieces
        // Armed after BeginImage, so that the count covers the save's calls and not those that
        // make the canvas.
        vxp::testing::fail_call(c.call, c.nth);
        EndImage(name.c_str());
        vxp::testing::reset();
        auto bytes = vxtest::read_file(name);
        if (c.expected_size < 0)
            EXPECT_EQ(bytes, std::vector<uint8_t>(7, 0xAB)) << c.call;
        else
            EXPECT_EQ((long long)bytes.size(), c.expected_size) << c.call << " #" << c.nth;
        EXPECT_EQ(GetPixelEx(0, 0), -1) << "the canvas is released after a failed " << c.call;
    }
}

TEST_F(CanvasTest, SavingReplacesALongerFileAndHonoursSharing) {
    vxtest::write_file(file("r.bmp"), std::vector<uint8_t>(100000, 1));
    ASSERT_NE(BeginImage(2, 2, 0), 0);
    EndImage(file("r.bmp").c_str());
    EXPECT_EQ(vxtest::read_file(file("r.bmp")).size(), 54u + 16u);

    // A file held open without sharing cannot be replaced.
    HANDLE held = CreateFileA(file("r.bmp").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, 0);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ASSERT_NE(BeginImage(3, 3, 0), 0);
    EndImage(file("r.bmp").c_str());
    CloseHandle(held);
    // The 3x3 image would have given 54 + 36 = 90 bytes, so a size of 70 shows the earlier 2x2
    // file still in place.
    EXPECT_EQ(vxtest::read_file(file("r.bmp")).size(), 54u + 16u);
}

TEST_F(CanvasTest, AFolderIsNotAFile) {
    ASSERT_NE(BeginImage(2, 2, 0), 0);
    EndImage(dir_.path("").c_str());
    EXPECT_EQ(GetPixelEx(0, 0), -1);
}

}  // namespace
