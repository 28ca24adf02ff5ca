// Pixel formats of bitmaps and of the display.
//
// Every bitmap stores one 32-bit "native" value per pixel, whatever its depth:
// a palette index for 1, 4 and 8 bits, a 5-6-5 value for 16 bits, and
// 0x00RRGGBB for 24 and 32 bits (so a 32-bit row in memory is the blue,
// green, red, zero byte order of a 32-bit DIB). Mix modes work on native
// values, as the real platform's do on the bits of the device, and the mask
// keeps the result inside the format: the fourth byte of a 32-bit pixel
// stays 0 through every drawing call.
#pragma once

#include <cstdint>

#include "vxp/types.h"

namespace vxp::raster {

struct PixelFormat {
    int bits;              // 1, 4, 8, 16, 24 or 32
    uint32_t mask;         // the bits a native value may use
    const RGBQUAD *palette;  // for 1, 4 and 8 bits, else null
    int palette_size;

    // The nearest colour the format can hold.
    uint32_t from_color(COLORREF color) const;
    COLORREF to_color(uint32_t native) const;
    bool indexed() const { return palette != nullptr; }
};

// The format of a bitmap of that many bits per pixel; null for other depths.
const PixelFormat *format_for_bits(int bits);

// Nearest entry of a colour table (squared distance, first of equals).
int nearest_palette_index(const RGBQUAD *palette, int size, COLORREF color);

inline uint32_t rgb_native(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF native_rgb(uint32_t n) {
    return ((n & 0xFF) << 16) | (n & 0xFF00) | ((n >> 16) & 0xFF);
}

}  // namespace vxp::raster
