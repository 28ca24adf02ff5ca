/*
 * Converts between COLORREF values and the native pixel values of six fixed formats, found by
 * depth through format_for_bits. Formats with a palette go through a nearest-colour search one way
 * and a table lookup the other; the 16-bit format packs and unpacks bits, and the deepest two only
 * swap red and blue. The tables are constant and shared, so callers hold plain pointers to them.
 */
#include "raster/pixel_format.h"

#include <array>

namespace vxp::raster {
namespace {

// RGBQUAD stores blue first, so the red-first arguments are reordered here.
constexpr RGBQUAD q(BYTE r, BYTE g, BYTE b) { return RGBQUAD{b, g, r, 0}; }

const RGBQUAD kMono[2] = {q(0, 0, 0), q(255, 255, 255)};

// The sixteen colours of a 4-bit display, in the platform's order.
const RGBQUAD kVga[16] = {
    q(0, 0, 0),       q(128, 0, 0),   q(0, 128, 0),   q(128, 128, 0),
    q(0, 0, 128),     q(128, 0, 128), q(0, 128, 128), q(192, 192, 192),
    q(128, 128, 128), q(255, 0, 0),   q(0, 255, 0),   q(255, 255, 0),
    q(0, 0, 255),     q(255, 0, 255), q(0, 255, 255), q(255, 255, 255)};

// The 8-bit display palette: the twenty static colours at both ends (as the
// real platform reserves them), a 6 x 6 x 6 colour cube and a grey ramp.
std::array<RGBQUAD, 256> make_palette8() {
    std::array<RGBQUAD, 256> p{};
    const RGBQUAD low[10] = {q(0, 0, 0),     q(128, 0, 0),   q(0, 128, 0),   q(128, 128, 0),
                             q(0, 0, 128),   q(128, 0, 128), q(0, 128, 128), q(192, 192, 192),
                             q(192, 220, 192), q(166, 202, 240)};
    const RGBQUAD high[10] = {q(255, 251, 240), q(160, 160, 164), q(128, 128, 128),
                              q(255, 0, 0),     q(0, 255, 0),     q(255, 255, 0),
                              q(0, 0, 255),     q(255, 0, 255),   q(0, 255, 255),
                              q(255, 255, 255)};
    for (int i = 0; i < 10; ++i) {
        p[i] = low[i];
        p[246 + i] = high[i];
    }
    // The cube takes entries 10 to 225 and the greys 226 to 245, meeting the upper static block at
    // 246; a change to either count must keep the total at 256.
    int k = 10;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) p[k++] = q(BYTE(r * 51), BYTE(g * 51), BYTE(b * 51));
    for (int i = 0; i < 20; ++i) {
        BYTE v = BYTE(8 + i * 12);
        p[k++] = q(v, v, v);
    }
    return p;
}
const std::array<RGBQUAD, 256> kPalette8 = make_palette8();

const PixelFormat kFormats[] = {
    {1, 0x1, kMono, 2},
    {4, 0xF, kVga, 16},
    {8, 0xFF, kPalette8.data(), 256},
    {16, 0xFFFF, nullptr, 0},
    {24, 0xFFFFFF, nullptr, 0},
    {32, 0xFFFFFF, nullptr, 0},
};

}  // namespace

int nearest_palette_index(const RGBQUAD *palette, int size, COLORREF color) {
    int r = int(GetRValue(color)), g = int(GetGValue(color)), b = int(GetBValue(color));
    int best = 0;
    // A negative distance means no entry has been tried, so an empty table yields 0.
    long best_d = -1;
    for (int i = 0; i < size; ++i) {
        long dr = r - palette[i].rgbRed, dg = g - palette[i].rgbGreen, db = b - palette[i].rgbBlue;
        long d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest of equal entries: in the 8-bit palette white
        // gives 225, the cube's last entry, not 255.
        if (best_d < 0 || d < best_d) {
            best_d = d;
            best = i;
            if (d == 0) break;
        }
    }
    return best;
}

uint32_t PixelFormat::from_color(COLORREF c) const {
    c &= 0x00FFFFFF;
    if (palette) return uint32_t(nearest_palette_index(palette, palette_size, c));
    if (bits == 16)
        return ((GetRValue(c) >> 3) << 11) | ((GetGValue(c) >> 2) << 5) | (GetBValue(c) >> 3);
    return rgb_native(c);
}

COLORREF PixelFormat::to_color(uint32_t n) const {
    if (palette) {
        // The remainder keeps the lookup inside the table: value 18 in the 4-bit format reads
        // entry 2.
        const RGBQUAD &e = palette[n % uint32_t(palette_size)];
        return RGB(e.rgbRed, e.rgbGreen, e.rgbBlue);
    }
    if (bits == 16) {
        // Repeating the top bits in the low ones stretches each channel to the full range, so 31
        // becomes 248 | 7 = 255, and from_color gets the same native value back.
        unsigned r = (n >> 11) & 31, g = (n >> 5) & 63, b = n & 31;
        return RGB((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2));
    }
    return native_rgb(n);
}

const PixelFormat *format_for_bits(int bits) {
    for (const PixelFormat &f : kFormats)
        if (f.bits == bits) return &f;
    return nullptr;
}

}  // namespace vxp::raster
