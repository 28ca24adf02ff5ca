#include "raster/stretch.h"

#include <algorithm>

namespace vxp::raster {

void gather_row(const uint32_t *src, const int32_t *index, int n, uint32_t *out) {
    for (int i = 0; i < n; ++i) out[i] = src[index[i]];
}

void colors_to_native(const uint32_t *colors, int n, uint32_t *out, const PixelFormat &f) {
    if (f.bits == 24 || f.bits == 32) {
        // The native value of a colour is its 0x00RRGGBB form.
        for (int i = 0; i < n; ++i) out[i] = colors[i] & 0xFFFFFFu;
        return;
    }
    if (f.bits == 16) {
        for (int i = 0; i < n; ++i) {
            const uint32_t c = colors[i];
            out[i] = ((c >> 8) & 0xF800u) | ((c >> 5) & 0x07E0u) | ((c >> 3) & 0x001Fu);
        }
        return;
    }
    // A palette: the nearest entry, looked up once for each run of equal
    // colours, which pictures are made of.
    uint32_t last_color = 0, last = 0;
    bool have = false;
    for (int i = 0; i < n; ++i) {
        const uint32_t c = colors[i] & 0xFFFFFFu;
        if (!have || c != last_color) {
            last = f.from_color(native_rgb(c));
            last_color = c;
            have = true;
        }
        out[i] = last;
    }
}

void stretch_row(const uint32_t *src, const int32_t *index, int n, uint32_t *out, const PixelFormat &f) {
    if (f.bits == 24 || f.bits == 32) {
        for (int i = 0; i < n; ++i) out[i] = src[index[i]] & 0xFFFFFFu;
        return;
    }
    // Gathered into the destination first, then converted there.
    gather_row(src, index, n, out);
    colors_to_native(out, n, out, f);
}

}  // namespace vxp::raster
