// The system code page on random bytes: the decoder stays inside the count
// it is given (the buffers here have no terminator, so the address checker
// sees any read past it), takes every valid UTF-8 sequence whole and every
// other byte as one Windows-1252 character, and its UTF-8 is valid.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "text/codepage.h"

namespace {

// A plain, slow UTF-8 validator: the length of the valid sequence at p, or 0.
int valid_sequence(const uint8_t *p, size_t n) {
    auto cont = [&](size_t i) { return i < n && (p[i] & 0xC0) == 0x80; };
    if (p[0] < 0x80) return 1;
    if (p[0] >= 0xC2 && p[0] <= 0xDF) return cont(1) ? 2 : 0;
    if (p[0] >= 0xE0 && p[0] <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        uint32_t cp = (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
        return cp >= 0x800 && !(cp >= 0xD800 && cp <= 0xDFFF) ? 3 : 0;
    }
    if (p[0] >= 0xF0 && p[0] <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        uint32_t cp = (p[0] & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
        return cp >= 0x10000 && cp <= 0x10FFFF ? 4 : 0;
    }
    return 0;
}

}  // namespace

TEST(CodePage, RandomBytesDecodeOneCharacterPerSequenceOrByte) {
    std::mt19937 rng(5);
    for (int round = 0; round < 3000; ++round) {
        size_t n = rng() % 12;
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[n ? n : 1]);
        for (size_t i = 0; i < n; ++i) {
            // Mostly the bytes that make and break UTF-8.
            static const uint8_t pick[] = {0x41, 0x80, 0xA9, 0xBF, 0xC0, 0xC3, 0xDF, 0xE0, 0xE2,
                                           0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0x09};
            bytes[i] = (rng() % 3) ? pick[rng() % sizeof pick] : uint8_t(rng());
        }
        std::vector<uint32_t> got;
        vxp::text::decode_ansi(reinterpret_cast<const char *>(bytes.get()), int(n), got);
        std::vector<uint32_t> want;
        for (size_t i = 0; i < n;) {
            int len = valid_sequence(bytes.get() + i, n - i);
            if (len <= 1) {
                want.push_back(len == 1 ? bytes[i] : vxp::text::cp1252(bytes[i]));
                ++i;
                continue;
            }
            std::vector<uint32_t> one;
            vxp::text::decode_ansi(reinterpret_cast<const char *>(bytes.get() + i), len, one);
            ASSERT_EQ(one.size(), 1u);
            want.push_back(one[0]);
            i += size_t(len);
        }
        ASSERT_EQ(got, want) << "round " << round;

        std::string utf8 = vxp::text::ansi_to_utf8(reinterpret_cast<const char *>(bytes.get()), int(n));
        const auto *u = reinterpret_cast<const uint8_t *>(utf8.data());
        for (size_t i = 0; i < utf8.size();) {
            int len = valid_sequence(u + i, utf8.size() - i);
            ASSERT_GT(len, 0) << "invalid UTF-8 out, round " << round;
            i += size_t(len);
        }
    }
    EXPECT_EQ(vxp::text::cp1252(0x80), 0x20ACu);
    EXPECT_EQ(vxp::text::cp1252(0x9F), 0x0178u);
    EXPECT_EQ(vxp::text::cp1252(0x81), 0x0081u);
    EXPECT_EQ(vxp::text::cp1252(0xE9), 0x00E9u);
}
