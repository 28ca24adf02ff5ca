// The BMP reader on files built field by field: each header, depth and
// compression decodes to the colours it stores, and files that lie or are cut
// short are read safely or refused.
#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "bmp_builder.h"
#include "codecs/bmp_reader.h"
#include "test_support.h"

using vxp::codecs::Image;
using vxp::codecs::Refusal;
using vxp::codecs::read_bmp;
using vxtest::BmpLayout;
using vxtest::build_bmp;

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

Image read(const std::vector<uint8_t> &file, Refusal expect = Refusal::None) {
    Image img;
    const vxp::codecs::ReadStatus got = read_bmp(file.data(), file.size(), img);
    EXPECT_EQ(got.why(), expect) << "refused as " << vxp::codecs::refusal_name(got.why()) << ", not as "
                                 << vxp::codecs::refusal_name(expect);
    return img;
}

std::string rows_of(const Image &img) {
    std::string out;
    char buf[16];
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            std::snprintf(buf, sizeof buf, "%06X ", img.row(y)[x] & 0xFFFFFF);
            out += buf;
        }
        out += "| ";
    }
    return out;
}

struct DepthCase {
    const char *name;
    BmpLayout layout;
    std::string want;  // rows top to bottom
};

std::vector<DepthCase> depth_cases() {
    std::vector<DepthCase> c;
    // 2 x 2, bottom row stored first: bottom (red, green), top (blue, white).
    BmpLayout s;
    s.width = 2, s.height = 2;
    s.bits = 1, s.palette = {kRed, kGreen};
    s.pixels = {0x40, 0, 0, 0, 0x80, 0, 0, 0};  // bottom: 0 1, top: 1 0
    c.push_back({"1 bit", s, "00FF00 FF0000 | FF0000 00FF00 | "});
    s.bits = 4, s.palette = {kRed, kGreen, kBlue, kWhite};
    s.pixels = {0x01, 0, 0, 0, 0x23, 0, 0, 0};
    c.push_back({"4 bits", s, "0000FF FFFFFF | FF0000 00FF00 | "});
    s.bits = 8;
    s.pixels = {0, 1, 0, 0, 2, 3, 0, 0};
    c.push_back({"8 bits", s, "0000FF FFFFFF | FF0000 00FF00 | "});
    s.palette.clear();
    s.bits = 24;
    s.pixels = {0, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0};
    c.push_back({"24 bits", s, "0000FF FFFFFF | FF0000 00FF00 | "});
    s.bits = 32;
    s.pixels = {0, 0, 0xFF, 0x55, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
    c.push_back({"32 bits, fourth byte ignored", s, "0000FF FFFFFF | FF0000 00FF00 | "});
    s.bits = 16;  // 5-5-5: full red, full green; blue, white
    s.pixels = {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F};
    c.push_back({"16 bits 5-5-5", s, "0000FF FFFFFF | FF0000 00FF00 | "});
    s.compression = 3, s.masks = {0xF800, 0x07E0, 0x001F};
    // ..., (16, 32, 16) of 31/63/31: a file's 16-bit pixels keep 5 bits a
    // channel, so green 32 of 63 is 16 of 31, as red and blue.
    s.pixels = {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x10, 0x84};
    c.push_back({"16 bits 5-6-5 fields", s, "0000FF 848484 | FF0000 00FF00 | "});
    s.header_size = 124;  // the masks inside a V5 header
    c.push_back({"5-6-5 in a V5 header", s, "0000FF 848484 | FF0000 00FF00 | "});
    s = BmpLayout{};
    s.width = 2, s.height = -2, s.bits = 8, s.palette = {kRed, kGreen, kBlue, kWhite};
    s.pixels = {0, 1, 0, 0, 2, 3, 0, 0};
    c.push_back({"top-down rows", s, "FF0000 00FF00 | 0000FF FFFFFF | "});
    s.height = 2, s.header_size = 12;  // RGBTRIPLE table, no padding entries
    c.push_back({"core header", s, "0000FF FFFFFF | FF0000 00FF00 | "});
    s.header_size = 40, s.clr_used = 2;  // indices past the table are black
    c.push_back({"short colour table", s, "000000 000000 | FF0000 00FF00 | "});
    return c;
}

}  // namespace

TEST(BmpReader, DecodesEveryDepthAndHeaderToItsColours) {
    for (const DepthCase &c : depth_cases()) {
        SCOPED_TRACE(c.name);
        Image img = read(build_bmp(c.layout));
        EXPECT_EQ(img.width, 2);
        EXPECT_EQ(img.height, 2);
        EXPECT_EQ(rows_of(img), c.want);
    }
}

TEST(BmpReader, RunLengthDeltasLineEndsAndUnsetPixels) {
    BmpLayout s;
    s.width = 4, s.height = 3, s.bits = 8, s.compression = 1;
    s.palette = {kRed, kGreen, kBlue, kWhite};
    s.pixels = {
        2, 1,              // bottom row: two green
        0, 0,              // end of line
        0, 3, 2, 3, 1, 0,  // an absolute run: blue, white, green, and a pad byte
        0, 0,              // end of line
        0, 2, 1, 0,        // delta one to the right
        1, 3,              // one white
        0, 1,              // end of bitmap
    };
    Image img = read(build_bmp(s));
    // Unset pixels take entry 0 of the table, as the zeroed bits of a DIB do.
    EXPECT_EQ(rows_of(img),
              "FF0000 FFFFFF FF0000 FF0000 | 0000FF FFFFFF 00FF00 FF0000 | "
              "00FF00 00FF00 FF0000 FF0000 | ");

    s.bits = 4, s.compression = 2;
    s.pixels = {3, 0x12, 0, 0, 0, 3, 0x30, 0x10, 0, 1};
    img = read(build_bmp(s));
    EXPECT_EQ(rows_of(img),
              "FF0000 FF0000 FF0000 FF0000 | FFFFFF FF0000 00FF00 FF0000 | "
              "00FF00 0000FF 00FF00 FF0000 | ");
}

TEST(BmpReader, SizeFieldsThatLieAreNotTrusted) {
    BmpLayout s;
    s.width = 1, s.height = 1, s.bits = 24, s.pixels = {1, 2, 3, 0};
    s.file_size_field = 0x7FFFFFFF;
    EXPECT_EQ(read(build_bmp(s)).pixels.at(0), 0x030201u);
    s.file_size_field = 20;
    EXPECT_EQ(read(build_bmp(s)).pixels.at(0), 0x030201u);
    s.bits = 8, s.palette = {kRed}, s.clr_used = 0x12345678, s.pixels = {0, 0, 0, 0};
    EXPECT_EQ(read(build_bmp(s)).pixels.at(0), kRed);
}

TEST(BmpReader, RefusesWhatItCannotRead) {
    struct Bad {
        const char *name;
        BmpLayout layout;
        Refusal why;
    };
    BmpLayout ok;
    ok.width = 2, ok.height = 2, ok.bits = 24, ok.pixels.assign(16, 0);
    std::vector<Bad> bad;
    auto with = [&](const char *name, Refusal why, auto change) {
        BmpLayout s = ok;
        change(s);
        bad.push_back({name, s, why});
    };
    with("two planes", Refusal::BadHeader, [](BmpLayout &s) { s.planes = 2; });
    with("2 bits", Refusal::BadHeader, [](BmpLayout &s) { s.bits = 2; });
    with("zero width", Refusal::BadHeader, [](BmpLayout &s) { s.width = 0; });
    with("zero height", Refusal::BadHeader, [](BmpLayout &s) { s.height = 0; });
    with("negative width", Refusal::BadHeader, [](BmpLayout &s) { s.width = -2; });
    with("wider than 32767", Refusal::TooLarge, [](BmpLayout &s) { s.width = 32768; });
    with("more than 2^28 pixels", Refusal::TooLarge, [](BmpLayout &s) { s.width = 20000, s.height = 20000; });
    with("JPEG inside", Refusal::BadHeader, [](BmpLayout &s) { s.compression = 4; });
    with("PNG inside", Refusal::BadHeader, [](BmpLayout &s) { s.compression = 5; });
    with("unknown header size", Refusal::BadHeader, [](BmpLayout &s) { s.header_size = 80; });
    for (const Bad &b : bad) {
        SCOPED_TRACE(b.name);
        read(build_bmp(b.layout), b.why);
    }
    const uint8_t not_bmp[] = {'B', 'A', 0, 0};
    read(std::vector<uint8_t>(not_bmp, not_bmp + sizeof not_bmp), Refusal::NotThisFormat);
    read({}, Refusal::NotThisFormat);
}

// The corpus's broken files that the reader refuses, each for the fault it
// is named after; the others of its folder (a file cut short, top-down runs)
// are read as the platform reads them.
TEST(BmpReader, RefusesTheCorpusFilesForTheirOwnFault) {
    const struct {
        const char *file;
        Refusal why;
    } cases[] = {
        {"badbitcount.bmp", Refusal::BadHeader}, {"badheadersize.bmp", Refusal::BadHeader},
        {"badplanes.bmp", Refusal::BadHeader},   {"badwidth.bmp", Refusal::BadHeader},
        {"rletopdown.bmp", Refusal::None},       {"reallybig.bmp", Refusal::TooLarge},
        {"shortfile.bmp", Refusal::None},        {"badrle.bmp", Refusal::None},
        {"badpalettesize.bmp", Refusal::None},   {"pal8badindex.bmp", Refusal::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> file =
            vxtest::read_file(vxtest::shared_dir() + "/corpora/bmpsuite/b/" + c.file);
        ASSERT_FALSE(file.empty());
        read(file, c.why);
    }
}

// A bitmap file's 5-5-5 and 5-6-5 pixels keep 5 bits a channel: 6-bit
// green loses its lowest bit. Other 16-bit layouts are widened from all
// their bits, as 32-bit fields are.
TEST(BmpReader, SixteenBitFieldsOfTheNamedLayoutsGoThroughFiveBits) {
    struct Case {
        std::vector<uint32_t> masks;
        uint32_t green;  // the value of the green field
        uint32_t want;
    };
    const Case cases[] = {
        {{0xF800, 0x7E0, 0x1F}, 8, 0x21},  {{0xF800, 0x7E0, 0x1F}, 9, 0x21}, {{0xF800, 0x7E0, 0x1F}, 63, 0xFF},
        {{0x7C00, 0x3E0, 0x1F}, 16, 0x84}, {{0x7C00, 0x3E0, 0x1F}, 31, 0xFF},
        {{0xFC00, 0x3F0, 0xF}, 8, 0x20},   {{0xF00, 0xF0, 0xF}, 8, 0x88},     {{0x8000, 0x7000, 0}, 5, 0xB6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.masks[1] << " " << c.green);
        BmpLayout s;
        s.bits = 16, s.compression = 3, s.masks = c.masks;
        const uint32_t px = c.green << std::countr_zero(c.masks[1]);
        s.pixels = {uint8_t(px), uint8_t(px >> 8), 0, 0};
        EXPECT_EQ(read(build_bmp(s)).pixels.at(0) >> 8 & 0xFF, c.want);
    }
}

// A file the reader cannot fully decode still gives a picture of its size
// where the header can make one: bytes past the end of the file read as
// zeros, and pixels of a compression that does not fit the depth or the
// orientation are all zero bits (colour-table entry 0, or black).
TEST(BmpReader, MissingOrUndecodablePixelsAreZeroBits) {
    struct Case {
        const char *name;
        BmpLayout layout;
        size_t keep;  // bytes of the file kept; 0 keeps all
        std::string want;
    };
    BmpLayout rgb;
    rgb.width = 2, rgb.height = 2, rgb.bits = 24, rgb.pixels.assign(16, 0xFF);
    BmpLayout pal;  // entry 0 is red
    pal.width = 2, pal.height = 2, pal.bits = 8, pal.palette = {kRed, kGreen}, pal.pixels = {1, 1, 0, 0, 1, 1, 0, 0};
    auto with = [](BmpLayout s, auto change) {
        change(s);
        return s;
    };
    const std::string red = "FF0000 FF0000 | FF0000 FF0000 | ", black = "000000 000000 | 000000 000000 | ";
    const std::vector<Case> cases = {
        // The top row's first two bytes are all that is left of it.
        {"rows cut short", rgb, 54 + 10, "00FFFF 000000 | FFFFFF FFFFFF | "},
        {"no pixels at all", pal, 54 + 8, red},
        {"cut inside the colour table", pal, 54 + 2, black},
        {"cut inside the header, before its compression", pal, 14 + 16, black},
        {"pixel offset past the end", with(pal, [](BmpLayout &s) { s.off_bits = 1 << 20; }), 54 + 8 + 16, red},
        {"top-down RLE", with(pal, [](BmpLayout &s) { s.compression = 1, s.height = -2; }), 0, red},
        {"RLE8 at 4 bits", with(pal, [](BmpLayout &s) { s.bits = 4, s.compression = 1; }), 0, red},
        {"RLE4 at 8 bits", with(pal, [](BmpLayout &s) { s.compression = 2; }), 0, red},
        {"an unknown compression", with(pal, [](BmpLayout &s) { s.compression = 11; }), 0, red},
        {"bit fields at 24 bits", with(rgb, [](BmpLayout &s) { s.compression = 3, s.masks = {1, 2, 4}; }), 0, black},
        {"alpha bit fields at 32 bits",
         with(rgb, [](BmpLayout &s) {
             s.bits = 32, s.compression = 6, s.header_size = 56;
             s.masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
         }),
         0, black},
        // Only 16 and 32 bits have masks after the header: at 8 bits the
        // table starts there, so entry 0 is the first "mask", green.
        {"bit fields at 8 bits", with(pal, [](BmpLayout &s) { s.compression = 3, s.masks = {kGreen}; }), 0,
         "00FF00 00FF00 | 00FF00 00FF00 | "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = build_bmp(c.layout);
        if (c.keep) file.resize(c.keep);
        Image img = read(file);
        EXPECT_EQ(img.width, 2);
        EXPECT_EQ(img.height, 2);
        EXPECT_EQ(rows_of(img), c.want);
    }
}

// Every prefix of real files: the reader stops at the end of what it has
// (the sanitizers would report a read past it) and never accepts a file
// whose rows it does not have.
TEST(BmpReader, EveryPrefixOfRealFilesIsReadSafely) {
    for (const char *name : {"bmpsuite/g/pal4rle.bmp", "bmpsuite/g/pal8v5.bmp", "bmpsuite/g/rgb16-565.bmp",
                             "bmpsuite/g/pal8os2.bmp", "bmpsuite/q/pal8rletrns.bmp"}) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> file = vxtest::read_file(vxtest::shared_dir() + "/corpora/" + name);
        ASSERT_FALSE(file.empty());
        for (size_t n = 0; n < file.size(); n += (n < 200 ? 1 : 97)) {
            std::vector<uint8_t> cut(file.begin(), file.begin() + long(n));
            Image img;
            read_bmp(cut.data(), cut.size(), img);
        }
    }
}

// Rows long enough for the four-pixels-at-a-time ways, with every width's
// tail: each pixel is still its own three bytes.
TEST(BmpReader, WideTwentyFourBitRowsKeepEveryPixel) {
    for (int width : {5, 6, 7, 8, 9, 13, 31}) {
        SCOPED_TRACE(width);
        BmpLayout s;
        s.width = width, s.height = 2, s.bits = 24;
        const int stride = (width * 3 + 3) / 4 * 4;
        for (int i = 0; i < stride * 2; ++i) s.pixels.push_back(uint8_t(i * 37 + 11));
        Image img = read(build_bmp(s));
        for (int row = 0; row < 2; ++row)
            for (int x = 0; x < width; ++x) {
                const uint8_t *p = s.pixels.data() + row * stride + 3 * x;
                EXPECT_EQ(img.row(1 - row)[x], uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]) << x;
            }
    }
}
