// Pattern brushes made from device-independent bitmaps held in memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vxp/types.h"

namespace vxp::draw {

// A pattern brush from the DIB in [dib, dib + size): the header and colours,
// then the pixels at `bits_offset` from `dib` (straight after the colours
// when negative). 0 when the DIB does not decode inside those bytes.
HBRUSH dib_pattern_brush(const uint8_t *dib, size_t size, int64_t bits_offset);

}  // namespace vxp::draw
