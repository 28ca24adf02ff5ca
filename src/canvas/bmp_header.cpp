/*
 * Each header is written through a cursor that puts a value's low byte first and moves on, so the
 * order of the chained calls is the file layout and their widths must add up to 14 and 40 bytes.
 */
#include "canvas/bmp_header.h"

#include <cstdint>

namespace vartelix {
namespace {

class LittleEndian {
public:
    explicit LittleEndian(BYTE *out) : at_(out) {}
    LittleEndian &put(uint32_t v, int bytes) {
        // put(0x4D42, 2) stores 0x42, then 0x4D.
        for (int i = 0; i < bytes; ++i) *at_++ = BYTE(v >> (8 * i));
        return *this;
    }

private:
    BYTE *at_;
};

}  // namespace

void pack_bmp_file_header(const BITMAPFILEHEADER &h, BYTE *out) {
    LittleEndian(out).put(h.bfType, 2).put(h.bfSize, 4).put(h.bfReserved1, 2).put(h.bfReserved2, 2)
        .put(h.bfOffBits, 4);
}

void pack_bmp_info_header(const BITMAPINFOHEADER &h, BYTE *out) {
    LittleEndian(out)
        .put(h.biSize, 4)
        .put(uint32_t(h.biWidth), 4)
        .put(uint32_t(h.biHeight), 4)
        .put(h.biPlanes, 2)
        .put(h.biBitCount, 2)
        .put(h.biCompression, 4)
        .put(h.biSizeImage, 4)
        .put(uint32_t(h.biXPelsPerMeter), 4)
        .put(uint32_t(h.biYPelsPerMeter), 4)
        .put(h.biClrUsed, 4)
        .put(h.biClrImportant, 4);
}

}  // namespace vartelix
