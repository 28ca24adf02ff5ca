// The string calls the font list relies on: the locale-aware comparison that
// orders it, and the host strings that carry its names.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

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

// The sort of the font list needs a total order: on random strings of
// letters of both cases, digits, spaces, hyphens and apostrophes the
// comparison is antisymmetric, transitive, and 0 only for equal strings.
TEST(AnsiCompare, IsATotalOrderOnRandomStrings) {
    std::mt19937 rng(1234);
    const char alphabet[] = "aAbB0 -'_z";
    std::vector<std::string> s(300);
    for (auto &x : s) {
        int n = int(rng() % 6);
        for (int i = 0; i < n; ++i) x += alphabet[rng() % (sizeof alphabet - 1)];
    }
    auto sgn = [](int v) { return (v > 0) - (v < 0); };
    for (size_t i = 0; i < s.size(); ++i)
        for (size_t j = 0; j < s.size(); ++j) {
            int ij = sgn(lstrcmpA(s[i].c_str(), s[j].c_str()));
            ASSERT_EQ(ij, -sgn(lstrcmpA(s[j].c_str(), s[i].c_str()))) << s[i] << "|" << s[j];
            ASSERT_EQ(ij == 0, s[i] == s[j]) << s[i] << "|" << s[j];
        }
    for (int t = 0; t < 20000; ++t) {
        const std::string &a = s[rng() % s.size()], &b = s[rng() % s.size()], &c = s[rng() % s.size()];
        if (lstrcmpA(a.c_str(), b.c_str()) < 0 && lstrcmpA(b.c_str(), c.c_str()) < 0) {
            ASSERT_LT(lstrcmpA(a.c_str(), c.c_str()), 0) << a << "|" << b << "|" << c;
        }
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
