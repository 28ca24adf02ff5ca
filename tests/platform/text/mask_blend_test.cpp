// The four-pixel blend against the scalar one on random pixels and
// coverage, every length from 0 to 19 so each tail is seen; and the ends of
// the coverage scale.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "text/mask_blend.h"

TEST(MaskBlend, VectorWayGivesTheScalarBits) {
    std::mt19937 rng(99);
    for (int round = 0; round < 2000; ++round) {
        int n = round % 20;
        std::vector<uint32_t> a(size_t(n) + 1), b;
        std::vector<uint8_t> cov(size_t(n) + 1);
        for (int i = 0; i < n; ++i) {
            a[size_t(i)] = rng() & 0xFFFFFF;
            unsigned r = rng() % 4;  // runs of empty and full coverage too
            cov[size_t(i)] = uint8_t(r == 0 ? 0 : r == 1 ? 255 : rng() & 0xFF);
        }
        b = a;
        uint32_t rgb = rng() & 0xFFFFFF;
        vxp::text::blend_span(a.data(), cov.data(), n, rgb, true);
        vxp::text::blend_span(b.data(), cov.data(), n, rgb, false);
        ASSERT_EQ(a, b) << "round " << round;
    }
    for (uint32_t d : {0x000000u, 0xFFFFFFu, 0x123456u})
        for (uint32_t s : {0x000000u, 0xFFFFFFu, 0xABCDEFu}) {
            EXPECT_EQ(vxp::text::mix_pixel(d, s, 0), d);
            EXPECT_EQ(vxp::text::mix_pixel(d, s, 255), s);
        }
    EXPECT_EQ(vxp::text::mix_pixel(0x000000, 0xFFFFFF, 128), 0x808080u);
}
