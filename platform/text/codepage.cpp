/*
 * Turns bytes of mixed encoding into code points, and those into UTF-8. decode_ansi tries
 * utf8_sequence at each non-ASCII byte and falls back to cp1252, so no input is rejected.
 * ansi_to_utf8 re-encodes that result through put_utf8.
 */
#include "text/codepage.h"

namespace vxp::text {

uint32_t cp1252(uint8_t b) {
    static constexpr uint16_t kHigh[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    // Outside 0x80 to 0x9F a byte is its own code point.
    return (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : b;
}

namespace {

// Length of the valid UTF-8 sequence at p (at most n bytes), or 0.
int utf8_sequence(const uint8_t *p, int n, uint32_t &cp) {
    uint8_t b = p[0];
    int len;
    uint32_t min;
    // 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 upwards would pass U+10FFFF, so none
    // is accepted as a lead byte.
    if (b >= 0xC2 && b <= 0xDF) { len = 2; cp = b & 0x1F; min = 0x80; }
    else if (b >= 0xE0 && b <= 0xEF) { len = 3; cp = b & 0x0F; min = 0x800; }
    else if (b >= 0xF0 && b <= 0xF4) { len = 4; cp = b & 0x07; min = 0x10000; }
    else return 0;
    // Checked before the loop so that a sequence cut short never reads past n.
    if (len > n) return 0;
    for (int i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // E0 80 80 decodes to 0, below the three-byte minimum 0x800, and is refused.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

void put_utf8(uint32_t cp, std::string &out) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

void decode_ansi(const char *s, int count, std::vector<uint32_t> &out) {
    if (!s || count <= 0) return;
    const auto *p = reinterpret_cast<const uint8_t *>(s);
    for (int i = 0; i < count;) {
        if (p[i] < 0x80) {
            out.push_back(p[i++]);
            continue;
        }
        uint32_t cp;
        int len = utf8_sequence(p + i, count - i, cp);
        if (len) {
            out.push_back(cp);
            i += len;
        } else {
            // Only the lead byte is consumed, and decoding resumes at the next: E2 82 41 gives
            // U+00E2, U+201A and U+0041.
            out.push_back(cp1252(p[i++]));
        }
    }
}

// A null s or a count of zero or less gives an empty string.
std::string ansi_to_utf8(const char *s, int count) {
    std::vector<uint32_t> cps;
    decode_ansi(s, count, cps);
    std::string out;
    for (uint32_t cp : cps) put_utf8(cp, out);
    return out;
}

}  // namespace vxp::text
