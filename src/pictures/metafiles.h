// The target box of a metafile drawn into a box of the canvas.
#pragma once

#include "vxp/platform.h"

namespace vartelix::pictures {

// The box a picture of `bounds` plays into: the given box itself, or with
// `keep_aspect` the largest box of the picture's proportions that fits,
// centred. False when nothing is to be drawn: a picture with no height, or
// with no width where the width decides, has no proportions to keep.
bool fitted_box(const RECT &box, const RECT &bounds, bool keep_aspect, RECT &out);

}  // namespace vartelix::pictures
