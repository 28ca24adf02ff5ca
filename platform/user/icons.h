// Icons: the objects LoadImageA makes from icon and cursor files, at the
// size asked for.
#pragma once

#include <cstdint>
#include <vector>

#include "codecs/image.h"
#include "vxp/types.h"

namespace vxp::user {

// The system's icon size (SM_CXICON, SM_CYICON).
constexpr int kIconSize = 32;

// An icon from an icon or cursor file at width x height (0: the system size
// with LR_DEFAULTSIZE, else the chosen entry's own), or 0.
HICON load_icon(const std::vector<uint8_t> &file, int width, int height, UINT flags);

}  // namespace vxp::user
