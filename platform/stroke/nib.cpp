/*
 * Works out a pen dot's rows around the origin.
 */
#include "stroke/nib.h"

namespace vxp::stroke {

void dot_rows(int width, int64_t y0, int64_t y1, raster::RowRuns &out) {
    // Left and top alike: width 5 gives -2.
    const int64_t l = dot_top(width);
    raster::ellipse_rows(l, l, l + width, l + width, raster::RowWindow{y0, y1}, out);
}

}  // namespace vxp::stroke
