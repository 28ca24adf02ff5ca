// Turning one stored row of an uncompressed DIB into 0xAARRGGBB pixels.
//
// Each source layout has its own row converter, written so that the
// compiler can vector it; `convert_row_per_pixel` is the plain per-pixel
// statement of the same rules, kept as the measure the converters are
// tested against.
//
// Channel rules:
// - Colour-table depths (1, 4, 8): the table entry, whose fourth byte is 0.
// - 24 bits: blue, green, red bytes.
// - 32 bits and other bit fields: each field widened to 8 bits by repeating
//   its bits from the top (a 1-bit field gives 0 or 255), or narrowed to its
//   top 8 bits.
// - 16 bits in a bitmap file (`five_bit`): the platform keeps 16-bit bitmaps
//   as 5-5-5, so each field goes to 8 bits by one repetition of its top bits,
//   is cut to its top 5, and those are widened to 8 again. A 6-bit green of
//   8 becomes 33, not 32; a 1-bit field gives 0 or 198.
#pragma once

#include <cstdint>

namespace vxp::codecs {

// One field of a pixel of 16 or 32 bits, and how it becomes 8 bits.
struct FieldRule {
    uint32_t mask = 0;
    int shift = 0;  // of the lowest bit of the mask
    int width = 0;  // from the lowest to the highest bit, holes included

    FieldRule() = default;
    explicit FieldRule(uint32_t m);
};

struct RowLayout {
    int bits = 24;
    const uint32_t *palette = nullptr;  // 256 entries, for 1, 4 and 8 bits
    FieldRule red, green, blue, alpha;  // for 16 and 32 bits
    bool five_bit = false;              // the 16-bit rule of bitmap files
};

using RowConverter = void (*)(const uint8_t *src, uint32_t *dst, int width, const RowLayout &layout);

// The fastest converter for the layout.
RowConverter row_converter(const RowLayout &layout);

// The same rules a pixel at a time.
void convert_row_per_pixel(const uint8_t *src, uint32_t *dst, int width, const RowLayout &layout);

}  // namespace vxp::codecs
