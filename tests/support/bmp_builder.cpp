/*
 * Serialises a BmpLayout into the bytes of a BMP file. The info header, masks and palette are
 * gathered first, because the pixel offset and total size written into the 14-byte file header
 * depend on their length.
 */
#include "bmp_builder.h"

#include <algorithm>
#include <cstddef>

namespace vxtest {

namespace {
void put16(std::vector<uint8_t> &b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t> &b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
}  // namespace

std::vector<uint8_t> build_bmp(const BmpLayout &s) {
    std::vector<uint8_t> h;
    put32(h, s.header_size);
    if (s.header_size == 12) {
        put16(h, uint32_t(s.width));
        put16(h, uint32_t(s.height));
        put16(h, s.planes);
        put16(h, s.bits);
    } else {
        put32(h, uint32_t(s.width));
        put32(h, uint32_t(s.height));
        put16(h, s.planes);
        put16(h, s.bits);
        put32(h, s.compression);
        put32(h, 0);  // image size: readers must not need it
        put32(h, 2835);
        put32(h, 2835);
        put32(h, s.clr_used);
        put32(h, 0);
        // Masks fill the slots from byte 40 on and zeros the rest; a 40-byte header is already
        // full here, so its masks are appended after it.
        size_t m = 0;
        while (h.size() < s.header_size) put32(h, m < s.masks.size() && h.size() >= 40 ? s.masks[m++] : 0);
        h.resize(s.header_size);
        if (s.header_size == 40)
            for (uint32_t v : s.masks) put32(h, v);
    }
    for (uint32_t c : s.palette) {
        h.push_back(uint8_t(c));
        h.push_back(uint8_t(c >> 8));
        h.push_back(uint8_t(c >> 16));
        if (s.header_size != 12) h.push_back(0);
    }
    std::vector<uint8_t> f = {'B', 'M'};
    // With a 40-byte header and no masks or palette, -1 gives 14 + 40 = 54. An explicit offset
    // beyond the table leaves a zero-filled gap; a smaller one changes just the field, and the
    // pixels still follow the table.
    const size_t off = s.off_bits >= 0 ? size_t(s.off_bits) : 14 + h.size();
    const size_t total = std::max(off, 14 + h.size()) + s.pixels.size();
    put32(f, s.file_size_field ? s.file_size_field : uint32_t(total));
    put32(f, 0);
    put32(f, uint32_t(off));
    f.insert(f.end(), h.begin(), h.end());
    f.resize(std::max(off, f.size()), 0);
    f.insert(f.end(), s.pixels.begin(), s.pixels.end());
    return f;
}

}  // namespace vxtest
