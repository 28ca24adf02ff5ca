// The round end of a wide pen, its nib: the dot a zero-length line draws and
// the piece laid at every end and joint of a wide figure.
//
// The dot of a pen w pixels wide is the filled ellipse (raster/shape_rows.h)
// of the w by w box that starts w / 2 pixels above and left of its point:
// odd widths centre the dot on the pixel, even widths on the corner above
// and left of it, so a dot is w pixels across either way.
#pragma once

#include <cstdint>

#include "raster/shape_rows.h"
#include "vxp/types.h"

namespace vxp::stroke {

// The first row of the dot of a pen `width` pixels wide (>= 2), relative to
// its point; the dot covers `width` rows from there.
inline int64_t dot_top(int width) { return -int64_t(width / 2); }

// The dot's rows [y0, y1), relative to its point (runs relative to it too).
void dot_rows(int width, int64_t y0, int64_t y1, raster::RowRuns &out);

}  // namespace vxp::stroke
