// BMP files as the platform's loaders accept them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "codecs/image.h"

namespace vxp::user {

// The file's picture, or false when the reader refuses it or the platform
// does: it takes the core, info, V4 and V5 headers, not the OS/2 2.x ones
// nor the 52- and 56-byte info headers, though the reader can read them.
// `fourth_byte_alpha` as for codecs::read_bmp.
bool read_bitmap_file(const uint8_t *file, size_t size, codecs::Image &out, bool fourth_byte_alpha = false);
inline bool read_bitmap_file(const std::vector<uint8_t> &file, codecs::Image &out, bool fourth_byte_alpha = false) {
    return read_bitmap_file(file.data(), file.size(), out, fourth_byte_alpha);
}

}  // namespace vxp::user
