// PNG pictures, as icon files store their large entries, decoded by libpng
// from a block in memory to 8-bit RGBA with the same limits as every reader.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codecs/image.h"
#include "codecs/read_status.h"

namespace vxp::codecs {

bool is_png(const uint8_t *data, size_t size);
ReadStatus read_png(const uint8_t *data, size_t size, Image &out);

}  // namespace vxp::codecs
