// BMP files as the platform's loaders accept them.
#pragma once

#include <cstdint>
#include <vector>

#include "codecs/image.h"

namespace vxp::user {

// The file's picture, or false when the reader refuses it or the platform
// does: it takes the core, info, V4 and V5 headers, not the OS/2 2.x ones
// nor the 52- and 56-byte info headers, though the reader can read them.
// `fourth_byte_alpha` as for codecs::read_bmp.
bool read_bitmap_file(const std::vector<uint8_t> &file, codecs::Image &out, bool fourth_byte_alpha = false);

}  // namespace vxp::user
