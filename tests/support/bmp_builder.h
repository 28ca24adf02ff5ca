// Small BMP files built in memory, field by field, so a test can say exactly
// which header, depth, table and rows a reader is given.
#pragma once

#include <cstdint>
#include <vector>

namespace vxtest {

struct BmpLayout {
    uint32_t header_size = 40;  // 12 for the core header
    int32_t width = 1, height = 1;
    uint16_t planes = 1, bits = 24;
    uint32_t compression = 0;
    uint32_t clr_used = 0;
    std::vector<uint32_t> masks;    // after a 40-byte header, or inside a longer one
    std::vector<uint32_t> palette;  // 0x00RRGGBB
    std::vector<uint8_t> pixels;    // the stored rows, or the RLE stream
    int64_t off_bits = -1;          // the pixel offset field; -1 right after the table
    uint32_t file_size_field = 0;   // 0: the true size
};

std::vector<uint8_t> build_bmp(const BmpLayout &layout);

}  // namespace vxtest
