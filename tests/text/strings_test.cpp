// The string calls the font list relies on: the locale-aware comparison that
// orders it, and the host strings that carry its names.
#include <gtest/gtest.h>

#include <cstring>

#include "vxp/platform.h"
#include "vxp/testing.h"

TEST(AnsiCompare, SortsLikeTheWordSortOfTheOriginal) {
    struct Case { const char *a, *b; int sign; } cases[] = {
        {"Arial", "Arial", 0},
        {"arial", "Arial", -1},          // same letters: lower case first
        {"Arial", "arial Black", -1},    // letters decide before case
        {"abc", "ABD", -1},              // not byte order, where 'A' < 'a'
        {"Zapf", "aardvark", 1},
        {"Font_2", "Font2", -1},         // punctuation before digits
        {"Font 9", "Font9", -1},
        {"Font9", "FontA", -1},          // digits before letters
        {"co-op", "coop", 1},            // the hyphen only breaks the tie
        {"co-op", "coq", -1},
        {"DejaVu Sans", "DejaVu Sans Mono", -1},
        {"", "a", -1},
        {nullptr, "", 0},
    };
    for (auto c : cases) {
        int r = lstrcmpA(c.a, c.b), back = lstrcmpA(c.b, c.a);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << (c.a ? c.a : "null") << " vs " << c.b;
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    }
}

TEST(HostStrings, CarryTheirByteCountAndTwoZeroBytes) {
    BSTR s = SysAllocStringByteLen("abc\0d", 5);
    ASSERT_NE(s, nullptr);
    const char *bytes = reinterpret_cast<const char *>(s);
    uint32_t n;
    std::memcpy(&n, bytes - 4, 4);
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(SysStringByteLen(s), 5u);
    EXPECT_EQ(std::memcmp(bytes, "abc\0d\0\0", 7), 0);
    SysFreeString(s);

    BSTR raw = SysAllocStringByteLen(nullptr, 3);  // uninitialised, but terminated
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(SysStringByteLen(raw), 3u);
    EXPECT_EQ(reinterpret_cast<const char *>(raw)[3], 0);
    EXPECT_EQ(reinterpret_cast<const char *>(raw)[4], 0);
    SysFreeString(raw);
    SysFreeString(nullptr);

    EXPECT_EQ(SysAllocStringByteLen("x", 0xFFFFFFFFu), nullptr) << "too long to be prefixed";
    vxp::testing::fail_call("SysAllocStringByteLen");
    EXPECT_EQ(SysAllocStringByteLen("x", 1), nullptr);
    vxp::testing::reset();
}
