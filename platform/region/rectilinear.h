// Regions of rings whose every edge is horizontal or vertical (a path of
// rectangles, most often) without scan conversion.
//
// Such a ring's crossings never move from row to row: only its vertical
// edges count, each at a fixed x, so the runs change only on the rows where
// an edge begins or ends. The sweep visits those rows alone, keeps the
// crossings in x order with the sum of the edges at each x, and makes each
// stretch of rows between two of them one band. The pixels are those the
// polygon fill paints for the same rings and fill mode: a pixel is inside
// when the crossings at or left of it sum to non-zero (WINDING) or are odd
// (ALTERNATE).
#pragma once

#include <cstdint>

#include "region/region.h"

namespace vxp::region {

// The rings as fill_polygon_int takes them, cut to [0, width) x [0, height).
// False, with `out` untouched, when an edge is neither horizontal nor
// vertical; a broken region when memory runs out.
bool rectilinear_region(const int32_t *xy, const int *sizes, int ring_count, int fill_mode,
                        int width, int height, Region &out);

}  // namespace vxp::region
