// Blending a glyph's coverage over 0x00RRGGBB pixels in the text colour:
// dst + (src - dst) * a / 255, rounded, exact at coverage 0 and 255. One
// scalar way and one four pixels at a time (SSE2), which must give the
// same bits; a test holds them to that on random inputs.
#pragma once

#include <cstdint>

namespace vxp::text {

inline uint32_t mix_pixel(uint32_t dst, uint32_t src, unsigned a) {
    // Red and blue at once, then green; (t + (t >> 8)) >> 8 is t / 255
    // rounded when t carries the + 128.
    uint32_t na = 255 - a;
    uint32_t rb = (dst & 0xFF00FF) * na + (src & 0xFF00FF) * a + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    uint32_t g = (dst & 0xFF00) * na + (src & 0xFF00) * a + 0x8000;
    g = ((g + ((g >> 8) & 0xFF00)) >> 8) & 0xFF00;
    return rb | g;
}

// Blends n pixels of `row` with the coverage `cov`; `vector` allows the
// four-pixel way where the build has it.
void blend_span(uint32_t *row, const uint8_t *cov, int n, uint32_t rgb, bool vector = true);

}  // namespace vxp::text
