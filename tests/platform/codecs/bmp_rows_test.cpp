// Each row converter against the per-pixel statement of the same rules, on
// seeded random rows of every layout, width and mask, including masks with
// holes, one-bit and very wide fields.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "codecs/bmp_rows.h"

using vxp::codecs::convert_row_per_pixel;
using vxp::codecs::FieldRule;
using vxp::codecs::row_converter;
using vxp::codecs::RowLayout;

namespace {

// A mask of `width` bits from `shift` within `bits`, with a hole punched
// into it now and then.
uint32_t random_mask(std::mt19937 &rng, int bits) {
    const int width = int(rng() % 12);  // 0 gives a missing field
    if (!width) return 0;
    const int shift = int(rng() % uint32_t(bits - std::min(width, bits) + 1));
    uint64_t m = ((uint64_t(1) << std::min(width, bits)) - 1) << shift;
    if (rng() % 4 == 0 && width > 2) m &= ~(uint64_t(1) << (shift + 1));
    return uint32_t(m) & (bits == 16 ? 0xFFFFu : 0xFFFFFFFFu);
}

}  // namespace

TEST(BmpRows, EveryConverterAgreesWithThePerPixelRules) {
    std::mt19937 rng(20240521);
    uint32_t palette[256];
    for (uint32_t &c : palette) c = rng() & 0xFFFFFF;
    struct Fixed {
        int bits;
        uint32_t r, g, b, a;
    };
    std::vector<Fixed> fixed = {
        {1, 0, 0, 0, 0}, {4, 0, 0, 0, 0}, {8, 0, 0, 0, 0}, {24, 0, 0, 0, 0},
        {16, 0x7C00, 0x3E0, 0x1F, 0}, {16, 0xF800, 0x7E0, 0x1F, 0}, {16, 0xF00, 0xF0, 0xF, 0xF000},
        {32, 0xFF0000, 0xFF00, 0xFF, 0}, {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
        {32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000}, {32, 0xFFFFFFFF, 0, 0, 0},
        {32, 0xFF000000, 0xFF0, 0xFF0000, 0}, {32, 0xF0000000, 0xFF00, 0xFF, 0}, {16, 0xFF80, 0x7C, 0, 0},
    };
    for (int i = 0; i < 40; ++i) {
        const int bits = i % 2 ? 16 : 32;
        fixed.push_back({bits, random_mask(rng, bits), random_mask(rng, bits), random_mask(rng, bits),
                         random_mask(rng, bits)});
    }
    for (const Fixed &f : fixed)
        for (bool five : {false, true}) {
            RowLayout l;
            l.bits = f.bits, l.palette = palette, l.five_bit = five;
            l.red = FieldRule(f.r), l.green = FieldRule(f.g), l.blue = FieldRule(f.b), l.alpha = FieldRule(f.a);
            for (int width : {1, 2, 3, 5, 7, 8, 9, 15, 16, 17, 33, 64, 100}) {
                SCOPED_TRACE(testing::Message() << f.bits << " bits " << std::hex << f.r << " " << f.g << " "
                                                << f.b << " " << f.a << std::dec << " five " << five
                                                << " width " << width);
                const size_t bytes = (size_t(width) * size_t(f.bits) + 7) / 8;
                // The row alone in its block, so the sanitizers see any read past it.
                std::vector<uint8_t> row(bytes);
                for (uint8_t &b : row) b = uint8_t(rng());
                std::vector<uint32_t> want(static_cast<size_t>(width)), got(static_cast<size_t>(width) + 1, 0xDEADBEEF);
                convert_row_per_pixel(row.data(), want.data(), width, l);
                row_converter(l)(row.data(), got.data(), width, l);
                EXPECT_EQ(got.back(), 0xDEADBEEF) << "written past the row";
                got.pop_back();
                EXPECT_EQ(got, want);
            }
        }
}
